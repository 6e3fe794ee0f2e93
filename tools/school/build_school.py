#!/usr/bin/env python3
"""Writes the first school building into assets/: its sprites, chunk and background templates,
the three sections and the game scene "Generator". Run from the repository root:
    python3 tools/school/build_school.py
The files it writes are ordinary data files; edit them by hand or change this script and run it
again (it overwrites only the files it makes)."""
import json
import os

import sprites as S

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")

# The lane band: rooms are built from 3.12 below a lane marker to 4.48 above it.
FLOOR = -3.12
CEILING = 4.48
SLAB = 0.7


def write(path, text):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        f.write(text)


def write_json(path, data):
    write(path, json.dumps(data, ensure_ascii=False, indent=1) + "\n")


def sprite(name, order=0, layer=None, color=None):
    c = {"type": "SpriteRenderer", "sprite": {"asset": f"sprites/{name}"}, "sortingOrder": order}
    if layer:
        c["sortingLayerName"] = layer
    if color:
        c["color"] = color
    return c


# Furniture and loose props cast shadows from the flame's light through an extruded copy of
# their outline; floors, ceilings and walls do not (they would darken whole rooms).
SHADOW = {"type": "ExtrudeSprite"}
FURNITURE = {"Locker", "Bookcase", "SchoolDesk", "LongTable", "Counter", "Beam"}


def solid(name, pos, sprite_name, size, order=1, offset=None):
    """A piece of the building the flame bumps into: a sprite and a box collider."""
    collider = {"type": "BoxCollider2D", "size": size}
    if offset:
        collider["offset"] = offset
    components = [sprite(sprite_name, order), collider]
    if sprite_name in FURNITURE:
        components.append(SHADOW)
    return {"name": name, "position": pos, "components": components}


def decor(name, pos, sprite_name, order=-1):
    return {"name": name, "position": pos, "components": [sprite(sprite_name, order)]}


def lane(name="Lane", pos=(0, 0)):
    return {"name": name, "position": list(pos), "components": [
        {"type": "LaneCameraStart"},
        {"type": "BoxCollider2D", "isTrigger": True, "size": [0.4, 7.6], "offset": [0, 0.68]}]}


def lamp(pos, colour, intensity=0.7):
    return {"name": "Lamp", "position": pos, "components": [sprite("CeilingLamp", 2)],
            "children": [{"name": "Light", "position": [0, -0.5], "components": [
                {"type": "Light", "color": colour, "intensity": intensity, "range": 4.5}]}]}


def loose(template, pos, name=None):
    o = {"template": template, "position": pos}
    if name:
        o["name"] = name
    return o


def floor_and_ceiling(room, x=0, y=0):
    return [solid("Floor", [x, y + FLOOR - SLAB / 2], f"Floor{room}", [10, SLAB], 0),
            solid("Ceiling", [x, y + CEILING + SLAB / 2], f"Ceiling{room}", [10, SLAB], 0)]


def chunk(name, children, left=-5, right=5, lanes=("Lane",)):
    return {"name": name, "components": [
        {"type": "ChunkDescription", "left": left, "right": right,
         "lanes": [{"ref": l} for l in lanes]}], "children": children}


def on_floor(height, y=0):
    return y + FLOOR + height / 2


# ---- sprites -------------------------------------------------------------------------------

ROOMS = {
    # room: (floor, floor joints, ceiling, wall, trim)
    "Corridor": ("#3b4a5a", "#324050", "#2c3846", "#2f3d4d", "#3d4d5f"),
    "Classroom": ("#3f5150", "#354645", "#2e3c3c", "#33494a", "#40595a"),
    "DiningHall": ("#4d5054", "#43464a", "#383b40", "#45494f", "#575c62"),
}


def write_sprites():
    write("sprites/FlameBody.svg", S.flame_body())
    for kind, name in (("normal", "FlameFace"), ("alt", "FlameFaceAlt"),
                       ("angry", "FlameFaceAngry"), ("hit", "FlameFaceHit")):
        write(f"sprites/{name}.svg", S.face(kind))
    for room, (floor, joints, ceiling, wall, trim) in ROOMS.items():
        write(f"sprites/Floor{room}.svg", S.floor_strip(floor, joints))
        write(f"sprites/Ceiling{room}.svg", S.floor_strip(ceiling, S.darker(ceiling, 0.85)))
    c = ROOMS["Corridor"]
    write("sprites/WallCorridor.svg", S.wall_layer(c[3], c[4], lockers=(40, 4, "#3a5860")))
    c = ROOMS["Classroom"]
    write("sprites/WallClassroom.svg",
          S.wall_layer(c[3], c[4], boards=((430, 150, "#5b6b58"),)))
    c = ROOMS["DiningHall"]
    write("sprites/WallDiningHall.svg",
          S.wall_layer(c[3], c[4], boards=((420, 160, "#6a6350"),)))
    write("sprites/NightSky.svg", S.night_sky())
    write("sprites/CrateBox.svg", S.crate())
    write("sprites/Chair.svg", S.chair())
    write("sprites/SchoolDesk.svg", S.desk())
    write("sprites/LongTable.svg", S.long_table())
    write("sprites/Stool.svg", S.stool())
    write("sprites/Counter.svg", S.counter())
    write("sprites/Beam.svg", S.beam())
    write("sprites/Bookcase.svg", S.shelf())
    write("sprites/Pillar.svg", S.pillar())
    write("sprites/Blackboard.svg", S.blackboard())
    write("sprites/CeilingLamp.svg", S.ceiling_lamp())
    for i in range(1, 6):
        write(f"sprites/Step{i}.svg", S.step(int(40 * i + 70)))
    write("sprites/CeilingStep.svg", S.ramp_block(100, 270, ROOMS["Corridor"][2]))
    write("sprites/EndWall.svg", S.ramp_block(100, 830, "#2a3642"))
    write("sprites/Doorway.svg", S.doorway())
    write("sprites/Railing.svg", S.railing())
    write("resources/missing_sprite.svg", S.missing_sprite())


# ---- loose bodies ----------------------------------------------------------------------------

def write_props():
    write_json("templates/props/Crate.json", {
        "name": "Crate", "components": [
            sprite("CrateBox", 3), SHADOW,
            {"type": "Rigidbody2D", "mass": 0.5, "sleepMode": "StartAsleep"},
            {"type": "BoxCollider2D", "size": [0.96, 0.96], "friction": 0.4}]})
    write_json("templates/props/Chair.json", {
        "name": "Chair", "components": [
            sprite("Chair", 3), SHADOW,
            {"type": "Rigidbody2D", "mass": 0.4, "sleepMode": "StartAsleep"},
            {"type": "BoxCollider2D", "size": [0.62, 0.56], "offset": [0.05, -0.3]},
            {"type": "BoxCollider2D", "size": [0.14, 1.1], "offset": [-0.23, 0]}]})
    write_json("templates/props/Stool.json", {
        "name": "Stool", "components": [
            sprite("Stool", 3), SHADOW,
            {"type": "Rigidbody2D", "mass": 0.3, "sleepMode": "StartAsleep"},
            {"type": "BoxCollider2D", "size": [0.7, 0.7]}]})


# ---- chunks ----------------------------------------------------------------------------------

CHAIR_Y = on_floor(1.2)
CRATE_Y = on_floor(1.0)
BLUE_LAMP = [0.7, 0.82, 1, 1]
GREEN_LAMP = [0.75, 1, 0.8, 1]
WARM_LAMP = [1, 0.9, 0.65, 1]


def corridor_chunks():
    room = "Corridor"
    return {
        "KorridorEntre": chunk("KorridorEntre", floor_and_ceiling(room) + [
            solid("EndWall", [-5.5, 0.68], "EndWall", [1, 8.3], 2),
            decor("Lockers", [2.5, on_floor(2.6)], "Locker", 1),
            lane()]),
        "KorridorTrapphus": chunk("KorridorTrapphus", floor_and_ceiling(room) + [
            solid("EndWall", [-5.5, 0.68], "EndWall", [1, 8.3], 2),
            lamp([1, CEILING - 0.35], BLUE_LAMP),
            decor("Book", [-4.2, on_floor(0.9)], "Book", 2),
            lane()]),
        "KorridorSkap": chunk("KorridorSkap", floor_and_ceiling(room) + [
            solid("Lockers", [-1.5, on_floor(2.6)], "Locker", [1.8, 2.5], 1),
            lamp([3, CEILING - 0.35], BLUE_LAMP, 0.6),
            lane()]),
        "KorridorBalk": chunk("KorridorBalk", floor_and_ceiling(room) + [
            solid("Beam", [1, CEILING - 1.5], "Beam", [0.92, 3]),
            loose("props/Crate", [-3, CRATE_Y]),
            lane()]),
        "KorridorHylla": chunk("KorridorHylla", floor_and_ceiling(room) + [
            solid("Bookcase", [2, on_floor(2.5)], "Bookcase", [1.92, 2.42]),
            decor("Book", [2.4, on_floor(2.5) + 1.6], "Book", 2),
            lane()]),
    }


def classroom_chunks():
    room = "Classroom"
    return {
        "KlassrumBankar": chunk("KlassrumBankar", floor_and_ceiling(room) + [
            decor("Blackboard", [0, 2.2], "Blackboard", -1),
            solid("Desk", [-2.5, on_floor(1.2)], "SchoolDesk", [1.92, 0.2], 1, [0, 0.5]),
            solid("Desk2", [2.2, on_floor(1.2)], "SchoolDesk", [1.92, 0.2], 1, [0, 0.5]),
            loose("props/Chair", [-1.1, CHAIR_Y]),
            loose("props/Chair", [3.6, CHAIR_Y]),
            lane()]),
        "KlassrumKateder": chunk("KlassrumKateder", floor_and_ceiling(room) + [
            solid("TeacherDesk", [-1.5, on_floor(1.2)], "SchoolDesk", [1.92, 1.16], 1),
            solid("Bookcase", [3, on_floor(2.5)], "Bookcase", [1.92, 2.42]),
            lamp([0.5, CEILING - 0.35], GREEN_LAMP),
            lane()]),
        "KlassrumBalk": chunk("KlassrumBalk", floor_and_ceiling(room) + [
            solid("Beam", [-1, CEILING - 1.5], "Beam", [0.92, 3]),
            solid("Desk", [2.5, on_floor(1.2)], "SchoolDesk", [1.92, 0.2], 1, [0, 0.5]),
            loose("props/Chair", [1.2, CHAIR_Y]),
            lane()]),
    }


def dining_chunks():
    room = "DiningHall"
    return {
        "MatsalBord": chunk("MatsalBord", floor_and_ceiling(room) + [
            solid("Table", [0, on_floor(1.2)], "LongTable", [3.92, 0.22], 1, [0, 0.48]),
            loose("props/Stool", [-2.6, on_floor(0.72)]),
            loose("props/Stool", [2.6, on_floor(0.72)]),
            lamp([0, CEILING - 0.35], WARM_LAMP, 0.8),
            lane()]),
        "MatsalDisk": chunk("MatsalDisk", floor_and_ceiling(room) + [
            solid("Counter", [-1, on_floor(1.6)], "Counter", [2.92, 1.56], 1),
            loose("props/Crate", [3, CRATE_Y]),
            lane()]),
        "MatsalPelare": chunk("MatsalPelare", floor_and_ceiling(room) + [
            solid("Beam", [-2, CEILING - 1.5], "Beam", [0.92, 3]),
            solid("Table", [2, on_floor(1.2)], "LongTable", [3.92, 0.22], 1, [0, 0.48]),
            lamp([3.5, CEILING - 0.35], WARM_LAMP, 0.7),
            lane()]),
    }


def stair_branch(name, rise):
    """A stairwell 30 units long that moves the lane by `rise` (+2 up, -2 down). Its second lane
    marker stands more than 15 units before its right edge, so the chunk after it is built at
    the new height."""
    room = "Corridor"
    up = rise > 0
    children = [solid("Floor", [0, FLOOR - SLAB / 2], f"Floor{room}", [10, SLAB], 0)]
    # Steps between x = 5 and 10, one unit each.
    for i in range(5):
        h_px = 40 * (i + 1) + 70 if up else 40 * (5 - i) + 70
        h = h_px / 100
        base = FLOOR - SLAB if up else FLOOR + rise - SLAB
        children.append(solid(f"Step{i + 1}", [5.5 + i, base + h / 2], f"Step{(i + 1) if up else (5 - i)}",
                              [1, h], 0))
    for x in (15, 20):
        children.append(solid(f"Floor{x}", [x, FLOOR + rise - SLAB / 2], f"Floor{room}", [10, SLAB], 0))
    if up:
        children.append(solid("Ceiling", [0, CEILING + SLAB / 2], f"Ceiling{room}", [10, SLAB], 0))
        children.append(solid("CeilingStep", [5.5, CEILING + 1.35], "CeilingStep", [1, 2.7], 0))
        for x in (10.5, 20):
            children.append(solid(f"Ceiling{x}", [x, CEILING + rise + SLAB / 2], f"Ceiling{room}",
                                  [10, SLAB], 0))
    else:
        for x in (0, 5):
            children.append(solid(f"Ceiling{x}", [x, CEILING + SLAB / 2], f"Ceiling{room}",
                                  [10, SLAB], 0))
        children.append(solid("CeilingStep", [10.5, CEILING + rise + 1.35], "CeilingStep", [1, 2.7], 0))
        for x in (15.5, 20):
            children.append(solid(f"Ceiling{x}", [x, CEILING + rise + SLAB / 2], f"Ceiling{room}",
                                  [10, SLAB], 0))
    # The doorway at the left edge hides where the last room's back wall ends.
    children.append(decor("Doorway", [-5, 0.68], "Doorway", -2))
    rail = decor("Railing", [7.5, FLOOR + (rise if not up else 0) + 1.9], "Railing", 3)
    if not up:
        rail["scale"] = [-1, 1]
    children.append(rail)
    children.append(loose("props/Crate", [19, FLOOR + rise + 0.5]))
    children += [lamp([14, CEILING + rise - 0.35], BLUE_LAMP, 0.6),
                 lane("Lane", (0, 0)), lane("NewLane", (8, rise))]
    return chunk(name, children, left=-5, right=25, lanes=("Lane", "NewLane"))


def write_chunks():
    all_chunks = {}
    for group in (corridor_chunks(), classroom_chunks(), dining_chunks()):
        all_chunks.update(group)
    all_chunks["TrapphusUpp"] = stair_branch("TrapphusUpp", 2)
    all_chunks["TrapphusNer"] = stair_branch("TrapphusNer", -2)
    for name, data in all_chunks.items():
        write_json(f"templates/chunks/{name}.json", data)


# ---- backgrounds and sections ----------------------------------------------------------------

def layer(name, picture, order, sky):
    return {"name": name, "components": [
        {"type": "Parallax", "isSky": sky, "Width": 10}],
        "children": [{"name": f"{name}{i}", "position": [x, 0],
                      "components": [sprite(picture, order, "Background")]}
                     for i, x in enumerate((-10, 0, 10))]}


def write_backgrounds():
    for name, wall in (("Korridoren", "WallCorridor"), ("Klassrum", "WallClassroom"),
                       ("Matsalen", "WallDiningHall")):
        write_json(f"templates/backgrounds/{name}.json", {
            "name": f"{name}Bakgrund", "children": [
                layer("Sky", "NightSky", -20, True), layer("Wall", wall, -10, False)]})


SECTIONS = {
    "Korridoren": dict(numbered=False, colour=[0.55, 0.72, 1, 1], intensity=1.25, speed="Normal",
                       chunks=["KorridorSkap", "KorridorBalk", "KorridorHylla"]),
    "Klassrum": dict(numbered=True, colour=[0.6, 1, 0.66, 1], intensity=1.1, speed="Slow",
                     chunks=["KlassrumBankar", "KlassrumKateder", "KlassrumBalk"]),
    "Matsalen": dict(numbered=False, colour=[1, 0.86, 0.48, 1], intensity=1.35, speed="Fast",
                     chunks=["MatsalBord", "MatsalDisk", "MatsalPelare"]),
}


def write_sections():
    for name, s in SECTIONS.items():
        write_json(f"data/sections/{name}.json", {"type": "Section", "fields": {
            "SectionName": name, "isNameNumbered": s["numbered"],
            "Background": {"template": f"backgrounds/{name}"},
            "Chunks": [{"template": f"chunks/{c}"} for c in s["chunks"]],
            "Branches": [{"template": "chunks/TrapphusUpp"}, {"template": "chunks/TrapphusNer"}],
            "LightColor": s["colour"], "Intensity": s["intensity"], "Speed": s["speed"]}})


def arrangement():
    """The school from the entrance on: corridor, classroom, dining hall, again and again, the
    rooms a little longer the further in."""
    order = ["Korridoren", "Klassrum", "Matsalen", "Korridoren", "Klassrum", "Korridoren",
             "Matsalen"]
    out, start, i = [], 0, 0
    while start < 8000:
        name = order[i % len(order)]
        out.append({"Start": start, "Section": {"asset": f"data/sections/{name}"}})
        start += 60 + 10 * min(i, 6)
        i += 1
    return out


# ---- the game scene --------------------------------------------------------------------------

# Drag by speed: the forward force of the speed model (6 in a normal room at the start, 18 after
# a minute, more deeper in) settles at these travelling speeds (force = drag x speed for a body
# of mass 1): about 5 units/s at the start, 8 after a minute, 10 after two.
VELOCITY_TO_DRAG = [(0, 1.0), (5, 1.2), (8, 2.2), (10, 3.0), (14, 4.0), (25, 6.0)]


def write_scene():
    flame = {
        "name": "Flame", "tag": "Player", "position": [4, 0.68], "components": [
            {"type": "Rigidbody2D", "bodyType": "Dynamic", "mass": 1, "gravityScale": 0.6,
             "freezeRotation": True, "sleepMode": "NeverSleep"},
            {"type": "CircleCollider2D", "radius": 0.36, "friction": 0.1},
            {"type": "Player", "body": {"ref": "."}, "Flame": {"ref": "Visual"},
             "Lift": 10, "DownForce": -1, "BoostForce": 8,
             "VelocityToDrag": {"keys": [{"time": t, "value": v} for t, v in VELOCITY_TO_DRAG]}}],
        "children": [
            # The body leans with the speed; the face stays upright so it can be read.
            {"name": "Visual", "scale": [0.85, 0.85], "children": [
                {"name": "Body", "position": [0, 0.28], "components": [sprite("FlameBody", 10)]}]},
            {"name": "Face", "position": [0, -0.02], "scale": [0.8, 0.8],
             "components": [sprite("FlameFace", 11)]},
            {"name": "Glow", "position": [0, 0.1], "components": [
                {"type": "Light", "color": [1, 0.66, 0.32, 1], "intensity": 1.25, "range": 8,
                 "shadows": "Soft"}]}]}
    camera = {
        "name": "Main Camera", "tag": "MainCamera", "position": [7.2, 0.68, -10], "components": [
            {"type": "Rigidbody2D", "bodyType": "Kinematic", "sleepMode": "NeverSleep"},
            {"type": "BoxCollider2D", "isTrigger": True, "size": [0.5, 0.5]},
            {"type": "Camera", "orthographicSize": 4.5, "backgroundColor": [0.04, 0.06, 0.1, 1],
             "renderingPath": "DeferredShading", "allowHDR": True},
            {"type": "PostProcessLayer", "bloomIntensity": 0.6, "vignette": 0.4},
            {"type": "GameCamera", "offset": 0.3, "yOffsetFromChunkMiddle": 0.68,
             "player": {"ref": "../Flame"}}]}
    generator = {"name": "Generator", "components": [{
        "type": "Generator",
        "SectionStart": [{"template": "chunks/KorridorEntre"},
                         {"template": "chunks/KorridorTrapphus"}],
        "Sections": arrangement()}]}
    # Loose bodies the round controller records and puts back at every restart. They stand in
    # the first chunk, where the entrance chunks keep the floor free.
    props = {"name": "Loose", "children": [
        loose("props/Crate", [8.5, CRATE_Y], "Crate1"),
        loose("props/Crate", [9.5, CRATE_Y], "Crate2"),
        loose("props/Crate", [9.0, CRATE_Y + 0.98], "Crate3"),
        loose("props/Chair", [6.4, CHAIR_Y], "Chair1"),
        loose("props/Crate", [1.2, CRATE_Y], "Crate4")]}
    level = {"name": "Level", "components": [{"type": "Level", "NonBlockingAreaLayer": 256}]}
    write_json("scenes/Generator.json", {"objects": [level, flame, camera, generator, props]})


if __name__ == "__main__":
    write_sprites()
    write_props()
    write_chunks()
    write_backgrounds()
    write_sections()
    write_scene()
