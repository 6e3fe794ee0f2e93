#!/usr/bin/env python3
"""Writes the menu scene, the pause panel template, the two cutscenes' animations and the
menu's own sprites.

Run from the repository root: python3 tools/menu/build_menu.py
The Hud and Result screens are their own templates (templates/screens/); the menu scene only
places them in its view group.
"""
import copy
import json
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets")

TEXT = [0.93, 0.95, 1, 1]
WARM = [1, 0.82, 0.55, 1]
BUTTON = [0.25, 0.34, 0.45, 1]
PLAY = [0.85, 0.38, 0.12, 1]
NIGHT = [0.04, 0.06, 0.11, 1]
TOWN = [0.078, 0.129, 0.227, 1]  # the night sky picture's bottom: the town's roofs


def rect(amin, amax, pivot=(0.5, 0.5), pos=(0, 0), size=(0, 0)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch():
    return rect((0, 0), (1, 1))


def centred(pos, size):
    return rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), pos, size)


def text(s, size, color=TEXT, bold=False, align="MiddleCenter"):
    t = {"type": "Text", "text": s, "fontSize": size, "alignment": align, "color": color}
    if bold:
        t["fontStyle"] = "Bold"
    return t


def image(sprite=None, color=(1, 1, 1, 1), sliced=False, raycast=True):
    i = {"type": "Image", "color": list(color)}
    if sprite:
        i["sprite"] = {"asset": "sprites/" + sprite}
    if sliced:
        i.update({"imageType": "Sliced", "sliceBorder": 20, "pixelsPerUnitMultiplier": 1.0})
    if not raycast:
        i["raycastTarget"] = False
    return i


def state(name, pos=(0, 0), alpha=1, scale=1, delay=0, duration=0):
    return {"Name": name, "Position": [pos[0], pos[1], 0], "Scale": scale, "Delay": delay,
            "Duration": duration, "Alpha": alpha}


def fade(enter=0, leave=0, extra=(), show_delay=0, leave_delay=0, leave_duration=0):
    """A whole-view fade: alpha only, so the elements keep their layout."""
    return [{"type": "CanvasGroup"},
            {"type": "Transition", "easing": "InOutQuad", "UseAlpha": True,
             "UsePosition": False, "UseScale": False,
             "states": [state("Enter", alpha=enter), state("Show", delay=show_delay),
                        state("Leave", alpha=leave, delay=leave_delay,
                              duration=leave_duration)] + list(extra)}]


def slide(pos, enter_offset, leave_offset, repair_offset=None, delay=0):
    """An element that slides and fades in and out around its place `pos`."""
    states = [state("Enter", (pos[0] + enter_offset[0], pos[1] + enter_offset[1]), alpha=0),
              state("Show", pos, delay=delay),
              state("Leave", (pos[0] + leave_offset[0], pos[1] + leave_offset[1]), alpha=0)]
    if repair_offset is not None:
        states.append(state("FromRepair", (pos[0] + repair_offset[0], pos[1] + repair_offset[1]),
                            alpha=0, scale=0.6))
    return [{"type": "CanvasGroup"},
            {"type": "Transition", "easing": "OutQuad", "UseAlpha": True, "states": states}]


def call(target, component, method):
    return {"target": {"ref": target}, "component": component, "method": method}


def button(name, label, pos, size, color, extra_components=(), calls=(), anchor=(0.5, 0.5),
           default=False):
    """A button placed at `pos` from its `anchor` (the middle of its parent unless given; a
    corner keeps it on screen on every window shape). The `default` one of a screen is what
    Enter or Space press while no control has the focus."""
    b = {"type": "Button", "targetGraphic": {"ref": "."}, "onClickCalls": list(calls)}
    if default:
        b["isDefault"] = True
    return {"name": name,
            "components": [rect(anchor, anchor, anchor, pos, size),
                           image("UiRounded", color, sliced=True), b]
            + list(extra_components),
            "children": [{"name": "Label",
                          "components": [stretch(), text(label, 40, TEXT, bold=True)]}]}


# The night outside the school hums under the intro, the menu and the cutscenes; inside, during
# a round, the HUD cross-fades it to the school's own ambience (screens without one keep what
# plays).
OUTSIDE = ["AmbienceNight"]


def view(name, components, children, ambience=None):
    v = {"type": "View"}
    if ambience is not None:
        v.update(ChangeAmbience=True, Ambience=ambience)
    return {"name": name, "components": [stretch(), v] + components, "children": children}


def backdrop():
    # The sky sprite is partly see-through (it is a parallax layer in the game): an opaque
    # night under it keeps the game scene from showing through the menu.
    # Under the sky its own bottom colour, so a tall phone sees no seam where the picture ends.
    # The sky keeps its shape: a square-ish picture hung from the top (a tall phone sees its
    # middle, the night colour below it), with a starry copy on either side for a window wider
    # than 16:9, so that the town's roofs run on to its edges.
    def sky(name, x, picture):
        return {"name": name, "components": [rect((0.5, 1), (0.5, 1), (0.5, 1), (x, 0),
                                                  (1920, 1824)),
                                             image(picture, raycast=False)]}
    return {"name": "Backdrop", "components": [stretch(), image(color=TOWN)],
            "children": [sky("SkyLeft", -1920, "NightSkyStars"),
                         sky("Sky", 0, "NightSky"),
                         sky("SkyRight", 1920, "NightSkyStars")]}


# ---- the screens ---------------------------------------------------------------------------

def intro():
    # Fades in slowly (the view group waits while it does), then leaves as quickly as the main
    # menu enters: a leave state's delay and duration also apply when the view is hidden, and
    # while the intro hides, the view group refuses the next screen.
    title = {"name": "Title", "components": [centred((0, 60), (1400, 200)),
                                             text("Glöd", 150, WARM, bold=True)]
             + slide((0, 60), (0, -40), (0, 80))}
    title["components"][-1]["states"][1]["Duration"] = 1.6
    sub = {"name": "Subtitle", "components": [centred((0, -90), (1400, 80)),
                                              text("En natt i skolan", 44, TEXT)]
           + slide((0, -90), (0, -40), (0, -40))}
    sub["components"][-1]["states"][1].update({"Delay": 0.4, "Duration": 1.2})
    flame = {"name": "Flame", "components": [centred((0, 260), (100, 130)),
                                             image("Flame", raycast=False)]
             + slide((0, 260), (0, -60), (0, 40))}
    flame["components"][-1]["states"][1]["Duration"] = 1.2
    return view("Intro", [{"type": "Intro"}],
                [{"name": "Backdrop", "components": [stretch(), image(color=NIGHT)]},
                 flame, title, sub], OUTSIDE)


# The school stands in one place on the menu and in both cutscenes, so that nothing jumps when
# one gives way to another (and a cross-fade shows one school, not two side by side).
SCHOOL_AT = (0, -40)
SCHOOL_SIZE = (1536, 640)  # the picture's 1920 x 800 at 0.8


def school_picture(name, sprite, alpha=1):
    return {"name": name, "components": [centred(SCHOOL_AT, SCHOOL_SIZE),
                                         image(sprite, (1, 1, 1, alpha), raycast=False)]}


def main_menu():
    school = school_picture("School", "SchoolExterior")
    burnt = school_picture("SchoolBurnt", "SchoolExteriorBurnt")
    # Hung from 85 % of the height: near the top edge on a wide window (where 16:9 puts it,
    # 50 below), and on a tall phone low enough to leave the settings button its corner.
    title_at = (0, 112)
    title = {"name": "Title", "components": [rect((0.5, 0.85), (0.5, 0.85), (0.5, 1), title_at,
                                                  (1400, 150)),
                                             text("Glöd", 120, WARM, bold=True)]
             + slide(title_at, (0, 60), (0, 60), (0, 120))}
    # The buttons ride on one sliding holder: a transition switches its own object on, and the
    # menu alone decides which of the two buttons shows.
    buttons = {"name": "Buttons",
               "components": [centred((0, -400), (640, 110))]
               + slide((0, -400), (0, -80), (0, -80), (0, -200), 0.05),
               "children": [button("PlayButton", "Spela", (0, 0), (420, 110), PLAY,
                                   calls=[call("/Menu", "Menus", "PlayGame")], default=True),
                            button("RepairButton", "Bygg upp skolan igen", (0, 0), (640, 110),
                                   PLAY, calls=[call("/Menu", "Menus", "RepairSchool")],
                                   default=True)]}
    # In the top-left corner of every window shape, a tall phone's included.
    settings = button("SettingsButton", "Inställningar", (40, -45), (380, 90), BUTTON,
                      slide((40, -45), (-80, 0), (-80, 0), (-200, 0), 0.1),
                      [call("/Menu", "Menus", "OnClickedPauseSettings")], anchor=(0, 1))
    # Back from the rebuild the menu is there at once (only its title and buttons come in): it
    # lies over the rebuild's last picture, which is its own, and half of its sky over that
    # school would show the moon through the walls.
    return view("Main", fade(extra=[state("FromRepair")]),
                [backdrop(), school, burnt, title, buttons, settings], OUTSIDE)


def cutscene(name, controller, children, caption, view_fade):
    hint = {"name": "Hint", "components": [rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 30), (1200, 60)),
                                           text("Tryck för att hoppa över", 28,
                                                [0.7, 0.75, 0.85, 0.8])]}
    # The caption stands on a shade across the top, so that no star of the sky shows between
    # its letters. It breaks into lines on a narrow screen.
    cap = {"name": "Caption", "components": [rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 230)),
                                             image("UiShade", raycast=False),
                                             {"type": "CanvasGroup"}],
           "children": [{"name": "Text", "components": [
               rect((0, 1), (1, 1), (0.5, 1), (0, -30), (-120, 140)), text(caption, 48, TEXT)]}]}
    stage = {"name": "Stage",
             "components": [stretch(),
                            {"type": "Animator", "controller": {"asset": "animators/" + controller},
                             "updateMode": "UnscaledTime"},
                            {"type": "AnimationTriggerListener", "skippable": True}],
             "children": children + [cap]}
    return view(name, view_fade, [backdrop(), stage, hint], OUTSIDE)


# A text that trails off: a no-break space, then the one character "…", so that the ellipsis
# never breaks onto a line of its own.
def trailing(words):
    return words + ELLIPSIS


ELLIPSIS = "\u00a0…"


def cutscene_intro():
    school = school_picture("School", "SchoolExterior")
    glow = school_picture("Glow", "SchoolExteriorBurnt", alpha=0)
    flame = {"name": "Flame", "components": [centred(FLAME_FROM, (100, 130)),
                                             image("Flame", raycast=False)]}
    # Shown after the menu has faded out: it fades in.
    return cutscene("CutsceneIntro", "CutsceneIntro", [school, glow, flame],
                    trailing("En liten låga letar sig fram till skolan"), fade())


def cutscene_buildup():
    burnt = school_picture("SchoolBurnt", "SchoolExteriorBurnt")
    school = school_picture("School", "SchoolExterior", alpha=0)
    # The menu goes at once and this stands in its place at once: its burnt school is the
    # menu's, where the menu had it, and nothing of the game behind shows in between. When the
    # menu comes back over it, this one waits under it a moment before it goes.
    return cutscene("CutsceneBuildup", "CutsceneBuildup", [burnt, school],
                    trailing("Skolan byggs upp igen"),
                    fade(enter=1, leave_delay=VIEW_TRANSITION_SECONDS))


# How long a view takes to show or hide (the views' own transition time).
VIEW_TRANSITION_SECONDS = 0.3


def loading():
    label = {"name": "Label", "components": [centred((0, -40), (1200, 120)),
                                             text(trailing("Laddar"), 64, TEXT, bold=True)]}
    flame = {"name": "Flame", "components": [centred((0, 110), (80, 104)),
                                             image("Flame", raycast=False)]}
    return view("Loading", fade(),
                [{"name": "Backdrop", "components": [stretch(), image(color=NIGHT)]}, flame, label])


def screen_template(name, fallback):
    path = os.path.join(ROOT, "templates", "screens", name + ".json")
    if os.path.exists(path):
        return {"name": name, "template": "screens/" + name}
    return fallback


def hud_fallback():
    return view("Hud", [], [])


def result_fallback():
    return view("Result", [], [{"name": "Title", "components": [centred((0, 300), (1200, 120)),
                                                                text("Resultat", 80, WARM, True)]}])


def menu_scene():
    root = {"name": "Menu",
            "components": [
                {"type": "Canvas", "referenceResolution": [1920, 1080],
                 "matchWidthOrHeight": 0.5},
                # Before the view group: the menu fills "Sounds" before the group registers it.
                # The buttons call the menu by name (their onClickCalls).
                {"type": "Menus", "School": {"ref": "Main/School"},
                 "SchoolBurnt": {"ref": "Main/SchoolBurnt"},
                 "RepairButton": {"ref": "Main/Buttons/RepairButton"},
                 "PlayButton": {"ref": "Main/Buttons/PlayButton"}},
                {"type": "ViewGroup"}],
            # Drawn in this order: the main menu over the cutscenes, so that the rebuilt
            # school's menu, its title and button sliding in, comes back over the rebuild's
            # end (which waits under it).
            "children": [intro(), cutscene_intro(), cutscene_buildup(), main_menu(), loading(),
                         screen_template("Hud", hud_fallback()),
                         screen_template("Result", result_fallback()),
                         {"name": "PauseSettings", "template": "screens/PauseSettings"},
                         {"name": "Sounds"}]}
    return {"objects": [root]}


# ---- the pause panel -----------------------------------------------------------------------

def toggle(name, label, pos, group=None):
    t = {"type": "Toggle", "targetGraphic": {"ref": "Box"}, "graphic": {"ref": "Box/Check"}}
    if group:
        t["group"] = {"ref": "../" + group}
    return {"name": name,
            "components": [rect((0.5, 1), (0.5, 1), (0, 1), pos, (400, 64)), t],
            "children": [
                {"name": "Box", "components": [
                    rect((0, 0.5), (0, 0.5), (0, 0.5), (0, 0), (52, 52)),
                    {"type": "Image", "color": BUTTON, "sprite": {"asset": "sprites/UiRounded"},
                     "imageType": "Sliced", "sliceBorder": 20, "pixelsPerUnitMultiplier": 0.6}],
                 "children": [{"name": "Check", "components": [
                     centred((0, 0), (46, 46)), image("UiCheck", raycast=False)]}]},
                {"name": "Label", "components": [
                    rect((0, 0), (1, 1), (0, 0.5), (68, 0), (-68, 0)),
                    text(label, 30, TEXT, align="MiddleLeft")]}]}


def slider_row(name, label, y):
    return {"name": name + "Row",
            "components": [rect((0.5, 1), (0.5, 1), (0.5, 1), (0, y), (820, 70))],
            "children": [
                {"name": "Label", "components": [rect((0, 0), (0, 1), (0, 0.5), (0, 0), (320, 0)),
                                                 text(label, 34, TEXT, align="MiddleLeft")]},
                {"name": name, "components": [
                    rect((1, 0.5), (1, 0.5), (1, 0.5), (0, 0), (460, 60)),
                    image(color=(0, 0, 0, 0)),
                    {"type": "Slider", "value": 1, "targetGraphic": {"ref": "Handle"},
                     "fillRect": {"ref": "Fill"}, "handleRect": {"ref": "Handle"}}],
                 "children": [
                     {"name": "Track", "components": [
                         rect((0, 0.5), (1, 0.5), size=(0, 14)),
                         image(color=(0.16, 0.22, 0.3, 1), raycast=False)]},
                     {"name": "Fill", "components": [
                         rect((0, 0.5), (1, 0.5), size=(0, 14)),
                         image(color=(1, 0.62, 0.24, 1), raycast=False)]},
                     {"name": "Handle", "components": [
                         rect((1, 0.5), (1, 0.5), size=(48, 48)), image("UiKnob")]}]}]}


def pause_settings():
    panel = {"name": "Panel",
             "components": [centred((0, -20), (900, 840)),
                            {"type": "Image", "color": [0.09, 0.13, 0.2, 1],
                             "sprite": {"asset": "sprites/UiRounded"}, "imageType": "Sliced",
                             "sliceBorder": 20, "pixelsPerUnitMultiplier": 1.5}]
             + slide((0, -20), (0, -120), (0, -120)),
             "children": [
                 {"name": "Title", "components": [rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -20),
                                                       (820, 80)),
                                                  text("Inställningar", 54, WARM, bold=True)]},
                 slider_row("MusicVolume", "Musikvolym", -110),
                 slider_row("SfxVolume", "Ljudeffekter", -190),
                 toggle("PlayMusic", "Spela musik", (-420, -280)),
                 toggle("PlaySfx", "Spela ljudeffekter", (20, -280)),
                 toggle("SaveBattery", "Spara batteri", (-420, -360)),
                 toggle("PlayWithoutHolding", "Spela utan att hålla", (20, -360)),
                 toggle("CameraShake", "Skakningar", (-420, -440)),
                 {"name": "QualityLabel", "components": [
                     rect((0.5, 1), (0.5, 1), (0, 1), (-420, -520), (820, 50)),
                     text("Bildkvalitet", 32, WARM, align="MiddleLeft")]},
                 toggle("QualityUltra", "Hög", (-420, -580), "QualityGroup"),
                 toggle("QualityMedium", "Mellan", (-140, -580), "QualityGroup"),
                 toggle("QualityLow", "Låg", (140, -580), "QualityGroup"),
                 {"name": "QualityGroup", "components": [{"type": "ToggleGroup"}]},
                 # "Stäng" stands in the middle; opened during a round it steps to the left and
                 # "Avsluta rundan" shows at its right.
                 button("Close", "Stäng", (0, -340), (360, 100), PLAY,
                        calls=[call("/PauseSettings", "PauseSettings", "OnClickedClose")],
                        default=True),
                 dict(button("EndRound", "Avsluta rundan", (210, -340), (380, 100), BUTTON,
                             calls=[call("/PauseSettings", "PauseSettings",
                                         "OnClickedEndRound")]), active=False)]}
    return {"name": "PauseSettings",
            "components": [stretch(), {"type": "View"},
                           {"type": "PauseSettings",
                            "volumeMusic": {"ref": "Panel/MusicVolumeRow/MusicVolume"},
                            "volumeSfx": {"ref": "Panel/SfxVolumeRow/SfxVolume"},
                            "playMusic": {"ref": "Panel/PlayMusic"},
                            "playSfx": {"ref": "Panel/PlaySfx"},
                            "saveBattery": {"ref": "Panel/SaveBattery"},
                            "qualityUltra": {"ref": "Panel/QualityUltra"},
                            "qualityMedium": {"ref": "Panel/QualityMedium"},
                            "qualityLow": {"ref": "Panel/QualityLow"},
                            "playWithoutHolding": {"ref": "Panel/PlayWithoutHolding"},
                            "cameraShake": {"ref": "Panel/CameraShake"},
                            "endRoundButton": {"ref": "Panel/EndRound"},
                            "closeButton": {"ref": "Panel/Close"}}]
            + fade(),
            "children": [{"name": "Dim", "components": [stretch(),
                                                        image(color=(0.02, 0.03, 0.06, 0.75))]},
                         panel]}


# ---- the cutscenes' animations -------------------------------------------------------------

def curve(path, component, prop, keys, interpolation="Smooth"):
    return {"path": path, "component": component, "property": prop,
            "interpolation": interpolation,
            "keys": [{"time": t, "value": v} for t, v in keys]}


def clip(length, curves, end):
    return {"type": "AnimationClip",
            "fields": {"length": length, "wrap": "Once", "curves": curves,
                       "events": [{"time": end, "function": "Trigger", "parameter": "done"}]}}


# The flame's path in the intro cutscene, from the school's middle: in from the left, bobbing,
# into the school beside its clock.
FLAME_PATH_X = [(0, -1220), (1.0, -720), (2.0, -240), (2.5, -60)]
FLAME_PATH_Y = [(0, 260), (0.5, 320), (1.0, 240), (1.5, 310), (2.0, 220), (2.5, 20)]


def on_school(keys, axis):
    return [(t, v + SCHOOL_AT[axis]) for t, v in keys]


FLAME_FROM = (FLAME_PATH_X[0][1] + SCHOOL_AT[0], FLAME_PATH_Y[0][1] + SCHOOL_AT[1])


def cutscene_intro_clip():
    # The flame drifts in from the left, bobbing, dives through a window; the windows glow.
    return clip(3.2, [
        curve("Flame", "RectTransform", "anchoredPosition.x", on_school(FLAME_PATH_X, 0)),
        curve("Flame", "RectTransform", "anchoredPosition.y", on_school(FLAME_PATH_Y, 1)),
        curve("Flame", "Transform", "localScale.x", [(0, 1), (2.0, 1.3), (2.5, 0.4)]),
        curve("Flame", "Transform", "localScale.y", [(0, 1), (2.0, 1.3), (2.5, 0.4)]),
        curve("Flame", "Image", "color.a", [(0, 1), (2.3, 1), (2.6, 0)]),
        curve("Glow", "Image", "color.a", [(0, 0), (2.5, 0), (3.0, 0.55)]),
        curve("Caption", "CanvasGroup", "alpha", [(0, 0), (0.4, 1), (2.8, 1), (3.2, 0)]),
    ], 3.2)


def cutscene_buildup_clip():
    # The new school appears over the burnt one, in its very place (one flagpole, one roof),
    # and only once it stands whole does the burnt one under it go, with its smoke: the night
    # never shows through the walls halfway.
    return clip(2.6, [
        curve("School", "Image", "color.a", [(0, 0), (0.4, 0), (1.4, 1)]),
        curve("SchoolBurnt", "Image", "color.a", [(0, 1), (1.2, 1), (2.0, 0)]),
        curve("Caption", "CanvasGroup", "alpha", [(0, 0), (0.4, 1), (2.2, 1), (2.6, 0)]),
    ], 2.6)


def controller(name):
    return {"type": "AnimatorController",
            "fields": {"defaultState": "Play",
                       "states": [{"name": "Play", "clip": {"asset": "animations/" + name}}]}}


def shade():
    """The night's colour, solid over the upper two thirds and fading out below: what a caption
    stands on at the top of the screen."""
    r, g, b = (round(c * 255) for c in NIGHT[:3])
    colour = f"#{r:02x}{g:02x}{b:02x}"
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="1000" height="100" '
            'viewBox="0 0 1000 100">\n'
            '<defs><linearGradient id="shade" x1="0%" y1="0%" x2="0%" y2="100%">'
            f'<stop offset="0%" stop-color="{colour}" stop-opacity="1"/>'
            f'<stop offset="62%" stop-color="{colour}" stop-opacity="1"/>'
            f'<stop offset="100%" stop-color="{colour}" stop-opacity="0"/>'
            '</linearGradient></defs>\n'
            '<rect x="0" y="0" width="1000" height="100" fill="url(#shade)"/>\n</svg>\n')


def write_text(rel, text):
    path = os.path.join(ROOT, rel)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def write(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")


def main():
    write_text("sprites/UiShade.svg", shade())
    write("templates/screens/PauseSettings.json", pause_settings())
    write("animations/CutsceneIntro.json", cutscene_intro_clip())
    write("animations/CutsceneBuildup.json", cutscene_buildup_clip())
    write("animators/CutsceneIntro.json", controller("CutsceneIntro"))
    write("animators/CutsceneBuildup.json", controller("CutsceneBuildup"))
    write("scenes/Menu.json", menu_scene())


if __name__ == "__main__":
    main()
