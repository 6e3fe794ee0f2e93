#!/usr/bin/env python3
"""Writes the school building into assets/: its sprites, chunk and background templates, the
rooms' sections and the game scene "Generator". Run from the repository root:
    python3 tools/school/build_school.py
The files it writes are ordinary data files; edit them by hand or change this script and run it
again (it overwrites only the files it makes)."""
import json
import os

import effects as E
import sprites as S

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")

# The lane band: rooms are built from 3.12 below a lane marker to 4.48 above it.
FLOOR = -3.12
CEILING = 4.48
SLAB = 0.7

# What burns. The fire grid sets a tile alight only where a collider on the flammable layer
# overlaps it, and a sprinkler's rays put out whatever they hit first on that layer. So the
# flammable layer holds what would burn in a real school: the wooden floors and the ceiling
# panels (fire runs along them sideways), wooden furniture (desks, the teacher's desk, dining
# tables, bookcases, beams), the loose crates, chairs and stools, and the paper and cloth of
# notice boards and curtains (flammable triggers the flame flies through). Metal and stone stay
# on the default layer: the lockers, the steel dining-hall counter, the stairs, end walls and
# landings of concrete, the gas tubes and the sprinklers. Every other trigger (lane markers,
# sprinkler areas, pickups, air streams, the finish line) stays off the flammable layer too: the
# fire grid's overlap test and the sprinkler rays count triggers, so a trigger there would
# burn or stop the spray in mid-air.
FLAMMABLE_LAYER = 10
FLAMMABLE_MASK = 1 << FLAMMABLE_LAYER
BURNS = {"SchoolDesk", "LongTable", "Bookcase", "Beam", "Bookshelf", "Workbench", "Piano",
         "VaultingBox", "Planks"}


STONE = {"CeilingStep", "CeilingLamp"}


def burns(sprite_name):
    """Floors, ceilings and wooden furniture burn; the concrete ceiling steps of the stairs
    do not."""
    if sprite_name in STONE:
        return False
    return sprite_name in BURNS or sprite_name.startswith(("Floor", "Ceiling"))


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
FURNITURE = {"Locker", "Bookcase", "SchoolDesk", "LongTable", "Counter", "Beam", "Bookshelf",
             "LabBench", "FumeHood", "VaultingBox", "Piano", "DrumKit", "Workbench", "BandSaw",
             "Planks"}


def solid(name, pos, sprite_name, size, order=1, offset=None):
    """A piece of the building the flame bumps into: a sprite and a box collider, on the
    flammable layer when it is made of something that burns."""
    collider = {"type": "BoxCollider2D", "size": size}
    if offset:
        collider["offset"] = offset
    components = [sprite(sprite_name, order), collider]
    if sprite_name in FURNITURE:
        components.append(SHADOW)
    o = {"name": name, "position": pos, "components": components}
    if burns(sprite_name):
        o["layer"] = FLAMMABLE_LAYER
    return o


def beam(x, reach=3, name="Beam", y=0):
    """A wooden beam hanging from the ceiling, `reach` units down (its 3-unit sprite is
    stretched to that length). At 3 its lower end stands 0.8 above the middle of the room, where
    a flame flying level passes under it; a longer one catches a flame thrown upwards."""
    o = solid(name, [x, y + CEILING - reach / 2], "Beam", [0.92, 3])
    if reach != 3:
        o["scale"] = [1, reach / 3]
    return o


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


def under_ceiling(height, y=0):
    return y + CEILING - height / 2


# ---- hazards, pickups and the finish line ----------------------------------------------------
# All of these sit inside the lane band and none fills its whole height: the flame can always
# get past.

def trigger_box(size, offset=None):
    c = {"type": "BoxCollider2D", "isTrigger": True, "size": size}
    if offset:
        c["offset"] = offset
    return c


# Sprinklers hang in one chunk in three or so: with one in every chunk, each soaking the whole
# chunk's fire out, nothing would be left burning behind the flame.
SPRINKLER_REACH = 3.1


def sprinkler(x, y=0, name="Sprinkler"):
    """A sprinkler on its pipe under the ceiling. Its area reaches 3.1 units down, to just
    above the middle of the room, and is 2.6 wide: a flame that keeps low passes under it, one
    that rises sets it off. The spray below it is shown once it is on."""
    head_y = under_ceiling(0.8, y)
    return {"name": name, "position": [x, head_y], "components": [
        sprite("Sprinkler", 2),
        trigger_box([2.6, SPRINKLER_REACH], [0, -SPRINKLER_REACH / 2]),
        {"type": "Sprinkler", "SprinklerActivatedObject": {"ref": "Spray"},
         "SteamPrefab": {"template": "effects/Steam"}}],
        "children": [{"name": "Spray", "active": False, "position": [0, -2.2],
                      "components": [sprite("Spray", 7)]}]}


def gas_tube(x, y=0, name="GasTube", lying=False):
    """A kitchen gas tube. Standing, it blasts everything near it outwards; lying on its side
    (valve forwards) it throws the flame along itself, forwards."""
    bomb = {"type": "Bomb", "ExplosionPrefab": {"template": "effects/Explosion"},
            "ExplosionDelay": 0.2}
    if lying:
        bomb.update(Radius=4, Force=10, IsDirected=True, Direction=[1, 0], DirectionIsWorld=False)
        return {"name": name, "position": [x, on_floor(0.6, y)], "components": [
            sprite("GasTubeLying", 3),
            {"type": "BoxCollider2D", "size": [1.36, 0.5]}, bomb]}
    bomb.update(Radius=5, Force=8)
    # The gas that leaks from its valve rises to the height the flame flies at: flying through
    # the plume lights the fuse as surely as touching the tube.
    return {"name": name, "position": [x, on_floor(1.4, y)], "components": [
        sprite("GasTube", 3), {"type": "BoxCollider2D", "size": [0.5, 1.36]},
        trigger_box(LEAK_SIZE, [0, 0.68 + LEAK_SIZE[1] / 2]), bomb],
        "children": [{"name": "Leak", "position": [0, 0.68 + LEAK_SIZE[1] / 2],
                      "components": [sprite("GasLeak", 2)]}]}


LEAK_SIZE = [1.2, 3.0]


def vent(x, y=0, force=3, name="Vent"):
    """A ventilation shaft in the floor: its updraft throws the flame up."""
    return {"name": name, "position": [x, y + FLOOR + 0.04], "components": [
        sprite("FloorVent", 2),
        trigger_box([1.6, 2.8], [0, 1.4]),
        {"type": "AreaForce", "Direction": [0, 1], "Force": force}],
        "children": [{"name": "Draft", "position": [0, 1.5],
                      "components": [sprite("Updraft", 4)]}]}


def fan(x, y=0, force=3, name="Fan"):
    """A pedestal fan on the floor; the air in front of it pushes the flame forwards."""
    blast = [1.8, 0.5]
    return {"name": name, "position": [x, on_floor(2.2, y)], "components": [sprite("Fan", 2)],
            "children": [
                {"name": "Blast", "position": blast, "components": [
                    trigger_box([2.6, 1.6]),
                    {"type": "AreaForce", "Direction": [1, 0], "Force": force}]},
                {"name": "Draft", "position": blast, "components": [sprite("Draft", 4)]}]}


def notice_board(x, height, y=0, name="NoticeBoard"):
    """A cork board full of paper on the wall: the flame flies through and sets it alight."""
    return {"name": name, "layer": FLAMMABLE_LAYER, "position": [x, y + height],
            "components": [sprite("NoticeBoard", 0), trigger_box([1.9, 1.3]),
                           {"type": "FlammableTrigger"}]}


def curtain(x, y=0, name="Curtain"):
    """A curtain hanging from the ceiling, nearly 4 units long; it burns like the notice
    board."""
    return {"name": name, "layer": FLAMMABLE_LAYER, "position": [x, under_ceiling(3.96, y)],
            "components": [sprite("Curtain", 1), trigger_box([1.0, 3.8]),
                           {"type": "FlammableTrigger"}]}


def pickups(x0, height, count, step=1.0, y=0):
    """A row of matchboxes to collect, on the line the flame should take."""
    return [loose("props/Matchbox", [x0 + i * step, y + height], f"Matchbox{i + 1}")
            for i in range(count)]


def finish_line(x, y=0):
    """The finish: a trigger from the floor to the ceiling."""
    return {"name": "Finish", "position": [x, y + 0.68], "components": [
        trigger_box([0.6, 7.6]), {"type": "TriggerFinish"}]}


# ---- sprites -------------------------------------------------------------------------------

ROOMS = {
    # room: (floor, floor joints, ceiling, wall, trim)
    "Corridor": ("#3b4a5a", "#324050", "#2c3846", "#2f3d4d", "#3d4d5f"),
    "Classroom": ("#3f5150", "#354645", "#2e3c3c", "#33494a", "#40595a"),
    "DiningHall": ("#4d5054", "#43464a", "#383b40", "#45494f", "#575c62"),
    "Library": ("#4a4458", "#403b4d", "#332f40", "#3b3650", "#4d4764"),
    "Chemistry": ("#4c4e56", "#42444b", "#363840", "#4a4448", "#5c5458"),
    "Gym": ("#5a5048", "#4e453e", "#343c44", "#3e4a54", "#4e5c68"),
    "Music": ("#4e4452", "#433a47", "#33303a", "#3e3848", "#504860"),
    "Woodwork": ("#524a40", "#473f37", "#383630", "#45443e", "#58564e"),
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
    c = ROOMS["Library"]
    write("sprites/WallLibrary.svg", S.wall_layer(c[3], c[4], extra="".join(
        S.embed(S.tall_shelf(S.darker(c[3], 0.9)), x, 600, 0.9) for x in (30, 410, 790))))
    c = ROOMS["Chemistry"]
    write("sprites/WallChemistry.svg", S.wall_layer(c[3], c[4], extra=S.embed(
        S.periodic_chart(), 420, 200, 0.55) + S.embed(S.alarm_lamp(), 470, 40, 1.2) + "".join(
        S.embed(S.lab_bench(), x, 700, 0.8) for x in (60, 700))))
    c = ROOMS["Gym"]
    write("sprites/WallGym.svg", S.wall_layer(c[3], c[4], extra="".join(
        S.embed(S.wall_bars(), x, 440, 0.9) for x in (40, 280, 720)) + S.embed(
        S.basketball_hoop(), 440, 300, 0.9)))
    c = ROOMS["Music"]
    write("sprites/WallMusic.svg", S.wall_layer(c[3], c[4], window=False, extra="".join(
        S.embed(S.acoustic_panels(), x, 150, 1.0) for x in (60, 540)) + S.embed(
        S.acoustic_panels(S.darker(c[3], 1.1)), 300, 620, 1.0)))
    c = ROOMS["Woodwork"]
    write("sprites/WallWoodwork.svg", S.wall_layer(c[3], c[4], extra=S.embed(
        S.tool_board(), 388, 180, 0.75) + "".join(S.embed(S.workbench(), x, 780, 1.0)
                                                   for x in (60, 680))))
    write("sprites/Bookshelf.svg", S.tall_shelf())
    write("sprites/Globe.svg", S.globe())
    write("sprites/LabBench.svg", S.lab_bench())
    write("sprites/FumeHood.svg", S.fume_hood())
    write("sprites/AlarmLamp.svg", S.alarm_lamp())
    write("sprites/VaultingBox.svg", S.vaulting_box())
    write("sprites/GymMat.svg", S.gym_mat())
    write("sprites/BasketballHoop.svg", S.basketball_hoop())
    write("sprites/Ball.svg", S.ball())
    write("sprites/Piano.svg", S.piano())
    write("sprites/DrumKit.svg", S.drum_kit())
    write("sprites/MusicStand.svg", S.music_stand())
    write("sprites/Workbench.svg", S.workbench())
    write("sprites/BandSaw.svg", S.band_saw())
    write("sprites/Planks.svg", S.planks())
    write("sprites/NightSky.svg", S.night_sky())
    write("sprites/NightSkyStars.svg", S.night_sky(with_moon=False))
    write("sprites/Moon.svg", S.moon())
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
    # Fire and hazards.
    write("sprites/FireTiles.svg", S.fire_tile_sheet())
    for i in (1, 2, 3):
        write_json(f"sprites/FireTile{i}.json", {"type": "Sprite", "fields": {
            "texture": "sprites/FireTiles.svg",
            "rect": {"x": S.FIRE_TILE_W * (i - 1), "y": 0, "width": S.FIRE_TILE_W,
                     "height": S.FIRE_TILE_H},
            "pivot": [0.5, 0.5], "pixelsPerUnit": 100}})
    write("sprites/FireWall.svg", S.fire_wall())
    write("sprites/ExplosionGlow.svg", S.explosion_glow())
    write("sprites/GasLeak.svg", S.gas_leak())
    write("sprites/Sprinkler.svg", S.sprinkler())
    write("sprites/Spray.svg", S.spray())
    write("sprites/GasTube.svg", S.gas_tube())
    write("sprites/GasTubeLying.svg", S.gas_tube_lying())
    write("sprites/FloorVent.svg", S.floor_vent())
    write("sprites/Draft.svg", S.draft())
    write("sprites/Updraft.svg", S.draft(upwards=True))
    write("sprites/Fan.svg", S.fan())
    write("sprites/Matchbox.svg", S.matchbox())
    write("sprites/NoticeBoard.svg", S.notice_board())
    write("sprites/Curtain.svg", S.curtain())
    write("sprites/ExitPortal.svg", S.exit_portal())
    write("sprites/ExitSign.svg", S.exit_sign())
    write("sprites/HallWall.svg", S.hall_wall())
    write("sprites/FloorHall.svg", S.floor_strip("#4a4d52", "#404347"))
    write("sprites/GroundYard.svg", S.floor_strip("#2c3136", "#25292d"))
    write("sprites/Fence.svg", S.fence())
    write("sprites/StreetLamp.svg", S.street_lamp())
    # The menu's view of the school, whole and after a round.
    write("sprites/SchoolExterior.svg", S.school_exterior())
    write("sprites/SchoolExteriorBurnt.svg", S.school_exterior(burnt=True))
    write("sprites/CeilingHall.svg", S.floor_strip("#34383e", S.darker("#34383e", 0.85)))


# ---- loose bodies ----------------------------------------------------------------------------

def write_props():
    # Loose furniture is wood and burns.
    write_json("templates/props/Crate.json", {
        "name": "Crate", "layer": FLAMMABLE_LAYER, "components": [
            sprite("CrateBox", 3), SHADOW,
            {"type": "Rigidbody2D", "mass": 0.5, "sleepMode": "StartAsleep"},
            {"type": "BoxCollider2D", "size": [0.96, 0.96], "friction": 0.4}]})
    write_json("templates/props/Chair.json", {
        "name": "Chair", "layer": FLAMMABLE_LAYER, "components": [
            sprite("Chair", 3), SHADOW,
            {"type": "Rigidbody2D", "mass": 0.4, "sleepMode": "StartAsleep"},
            {"type": "BoxCollider2D", "size": [0.62, 0.56], "offset": [0.05, -0.3]},
            {"type": "BoxCollider2D", "size": [0.14, 1.1], "offset": [-0.23, 0]}]})
    write_json("templates/props/Stool.json", {
        "name": "Stool", "layer": FLAMMABLE_LAYER, "components": [
            sprite("Stool", 3), SHADOW,
            {"type": "Rigidbody2D", "mass": 0.3, "sleepMode": "StartAsleep"},
            {"type": "BoxCollider2D", "size": [0.7, 0.7]}]})
    # A ball from the gym's trolley: rubber, it rolls and does not burn.
    write_json("templates/props/Ball.json", {
        "name": "Ball", "components": [
            sprite("Ball", 3),
            {"type": "Rigidbody2D", "mass": 0.2, "sleepMode": "StartAsleep"},
            {"type": "CircleCollider2D", "radius": 0.3, "friction": 0.3, "bounciness": 0.5}]})
    # The pickup: a matchbox that drifts away from the flame until it is caught. It bobs 2
    # units down and up, so a row placed in the middle of a room stays inside it.
    write_json("templates/props/Matchbox.json", {
        "name": "Matchbox", "components": [
            sprite("Matchbox", 5),
            {"type": "CircleCollider2D", "isTrigger": True, "radius": 0.36},
            {"type": "Pickup", "Speed": 5, "VerticalDistance": 2, "VerticalSpeed": 1}]})


# ---- chunks ----------------------------------------------------------------------------------

# Desks and dining tables are solid down to the floor: with open space under their tops a
# crate pushed along the floor jams there, tilted, and pins the flame under it.
DESK = [1.92, 1.16]
TABLE = [3.92, 1.16]
CHAIR_Y = on_floor(1.2)
CRATE_Y = on_floor(1.0)
BLUE_LAMP = [0.7, 0.82, 1, 1]
GREEN_LAMP = [0.75, 1, 0.8, 1]
WARM_LAMP = [1, 0.9, 0.65, 1]


def corridor_chunks():
    """The corridor: lockers, beams and bookcases, sprinklers under the ceiling and
    ventilation shafts in the floor. The two entrance chunks (KorridorEntre, KorridorTrapphus)
    start every round and stay calm: no hazard in the first 10 units."""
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
            lamp([-3.5, CEILING - 0.35], BLUE_LAMP, 0.6),
            notice_board(-1.5, 1.3),
            *pickups(-2.5, 0.3, 3),
            lane()]),
        "KorridorBalk": chunk("KorridorBalk", floor_and_ceiling(room) + [
            beam(1),
            loose("props/Crate", [-3, CRATE_Y]),
            notice_board(-2.2, 1.1),
            vent(3.5),
            lane()]),
        "KorridorHylla": chunk("KorridorHylla", floor_and_ceiling(room) + [
            solid("Bookcase", [2, on_floor(2.5)], "Bookcase", [1.92, 2.42]),
            decor("Book", [2.4, on_floor(2.5) + 1.6], "Book", 2),
            notice_board(-2.5, 1.2),
            lane()]),
        "KorridorTrumma": chunk("KorridorTrumma", floor_and_ceiling(room) + [
            vent(-2.5, force=3.5),
            *pickups(-2.2, 2.6, 4, 0.9),
            loose("props/Crate", [3.2, CRATE_Y]),
            loose("props/Crate", [4.2, CRATE_Y]),
            sprinkler(2.8),
            notice_board(0.6, 1.2),
            lamp([0.5, CEILING - 0.35], BLUE_LAMP, 0.5),
            lane()]),
    }


def classroom_chunks():
    """The classroom: desks and chairs, the teacher's desk, curtains and notice boards that
    burn when the flame flies through them, sprinklers and a fan."""
    room = "Classroom"
    return {
        "KlassrumBankar": chunk("KlassrumBankar", floor_and_ceiling(room) + [
            decor("Blackboard", [0, 2.2], "Blackboard", -1),
            solid("Desk", [-2.5, on_floor(1.2)], "SchoolDesk", DESK),
            solid("Desk2", [2.2, on_floor(1.2)], "SchoolDesk", DESK),
            loose("props/Chair", [-1.1, CHAIR_Y]),
            loose("props/Chair", [3.6, CHAIR_Y]),
            curtain(4.3),
            lane()]),
        "KlassrumKateder": chunk("KlassrumKateder", floor_and_ceiling(room) + [
            solid("TeacherDesk", [-1.5, on_floor(1.2)], "SchoolDesk", [1.92, 1.16], 1),
            solid("Bookcase", [3, on_floor(2.5)], "Bookcase", [1.92, 2.42]),
            lamp([0.5, CEILING - 0.35], GREEN_LAMP),
            notice_board(0.9, 1.6),
            *pickups(-3, 0.2, 3),
            lane()]),
        "KlassrumBalk": chunk("KlassrumBalk", floor_and_ceiling(room) + [
            beam(-1),
            solid("Desk", [2.5, on_floor(1.2)], "SchoolDesk", DESK),
            loose("props/Chair", [1.2, CHAIR_Y]),
            fan(-4),
            lane()]),
        "KlassrumAnslag": chunk("KlassrumAnslag", floor_and_ceiling(room) + [
            curtain(-4.4),
            notice_board(-2.2, 1.5),
            solid("Desk", [2.8, on_floor(1.2)], "SchoolDesk", DESK),
            loose("props/Chair", [1.4, CHAIR_Y]),
            sprinkler(1.5),
            lane()]),
    }


def dining_chunks():
    """The dining hall: long tables and stools, the steel counter, and the kitchen's gas
    tubes; rows of matchboxes over the tables."""
    room = "DiningHall"
    return {
        "MatsalBord": chunk("MatsalBord", floor_and_ceiling(room) + [
            solid("Table", [0, on_floor(1.2)], "LongTable", TABLE),
            loose("props/Stool", [-2.6, on_floor(0.72)]),
            loose("props/Stool", [2.6, on_floor(0.72)]),
            lamp([0, CEILING - 0.35], WARM_LAMP, 0.8),
            *pickups(-2, 0.3, 5),
            lane()]),
        "MatsalDisk": chunk("MatsalDisk", floor_and_ceiling(room) + [
            solid("Counter", [-1, on_floor(1.6)], "Counter", [2.92, 1.56], 1),
            gas_tube(1.1),
            loose("props/Crate", [3, CRATE_Y]),
            lane()]),
        "MatsalPelare": chunk("MatsalPelare", floor_and_ceiling(room) + [
            # Reaching lower than elsewhere: a flame the kitchen's tubes blew upwards hits it.
            beam(-2, 3.3),
            solid("Table", [2, on_floor(1.2)], "LongTable", TABLE),
            gas_tube(-3.0, lying=True),
            lamp([3.5, CEILING - 0.35], WARM_LAMP, 0.7),
            lane()]),
        "MatsalKok": chunk("MatsalKok", floor_and_ceiling(room) + [
            gas_tube(-2.7, name="GasTube"),
            gas_tube(-2.0, name="GasTube2"),
            solid("Counter", [2.5, on_floor(1.6)], "Counter", [2.92, 1.56], 1),
            sprinkler(2.5),
            *pickups(0, 0.6, 3),
            lane()]),
    }


VIOLET_LAMP = [0.82, 0.7, 1, 1]
RED_LAMP = [1, 0.4, 0.34, 1]
WHITE_LAMP = [0.86, 0.95, 1, 1]
PINK_LAMP = [1, 0.72, 0.9, 1]
AMBER_LAMP = [1, 0.8, 0.58, 1]


def library_chunks():
    """The library: tall bookcases on the floor and a gallery of shelves hanging from the
    ceiling, reading tables, curtains; quiet, few hazards, many books to burn."""
    room = "Library"
    return {
        "BibliotekHyllor": chunk("BibliotekHyllor", floor_and_ceiling(room) + [
            solid("Bookshelf", [-2, on_floor(3.4)], "Bookshelf", [1.92, 3.32]),
            solid("Bookshelf2", [3, on_floor(3.4)], "Bookshelf", [1.92, 3.32]),
            lamp([0.5, CEILING - 0.35], VIOLET_LAMP, 0.6),
            *pickups(-2.8, 1.6, 3),
            lane()]),
        "BibliotekLasbord": chunk("BibliotekLasbord", floor_and_ceiling(room) + [
            solid("Table", [0, on_floor(1.2)], "LongTable", TABLE),
            decor("Globe", [0.9, on_floor(1.2) + 0.95], "Globe", 2),
            loose("props/Chair", [-2.6, CHAIR_Y]),
            loose("props/Chair", [2.6, CHAIR_Y]),
            curtain(4.3),
            sprinkler(-1.5),
            lane()]),
        "BibliotekGalleri": chunk("BibliotekGalleri", floor_and_ceiling(room) + [
            solid("Gallery", [-1.5, under_ceiling(3.0)], "Bookshelf", [1.92, 3.0]),
            solid("Bookcase", [2.5, on_floor(2.5)], "Bookcase", [1.92, 2.42]),
            notice_board(-3.8, 0.6),
            *pickups(-2.5, -0.4, 3),
            lane()]),
        "BibliotekLasesal": chunk("BibliotekLasesal", floor_and_ceiling(room) + [
            solid("Desk", [-2.5, on_floor(1.2)], "SchoolDesk", DESK),
            loose("props/Chair", [-1.1, CHAIR_Y]),
            solid("Bookshelf", [2.2, on_floor(3.4)], "Bookshelf", [1.92, 3.32]),
            curtain(-4.4),
            lamp([-2.5, CEILING - 0.35], VIOLET_LAMP, 0.6),
            lane()]),
    }


def chemistry_chunks():
    """The chemistry lab: stone-topped benches, fume hoods hanging from the ceiling, and the gas
    tubes for the burners everywhere; sprinklers over the benches."""
    room = "Chemistry"
    return {
        "KemiBank": chunk("KemiBank", floor_and_ceiling(room) + [
            solid("Bench", [-1.5, on_floor(1.6)], "LabBench", [2.92, 1.2], 1, offset=[0, -0.2]),
            gas_tube(1.4),
            loose("props/Crate", [3.6, CRATE_Y]),
            lamp([-1.5, CEILING - 0.35], RED_LAMP, 0.6),
            lane()]),
        "KemiDragskap": chunk("KemiDragskap", floor_and_ceiling(room) + [
            solid("Hood", [0, under_ceiling(2.6)], "FumeHood", [1.9, 2.5]),
            gas_tube(-3.2),
            gas_tube(3.0, lying=True),
            *pickups(-1, -0.4, 3),
            lane()]),
        "KemiBrannare": chunk("KemiBrannare", floor_and_ceiling(room) + [
            gas_tube(-2.7, name="GasTube"),
            gas_tube(-2.0, name="GasTube2"),
            solid("Bench", [2.5, on_floor(1.6)], "LabBench", [2.92, 1.2], 1, offset=[0, -0.2]),
            sprinkler(2.5),
            notice_board(0.4, 1.8),
            lane()]),
        "KemiLarm": chunk("KemiLarm", floor_and_ceiling(room) + [
            {"name": "Alarm", "position": [-3, 3.2], "components": [sprite("AlarmLamp", 0)],
             "children": [{"name": "Light", "position": [0, -0.3], "components": [
                 {"type": "Light", "color": RED_LAMP, "intensity": 0.8, "range": 4}]}]},
            solid("Lockers", [-1, on_floor(2.6)], "Locker", [1.8, 2.5], 1),
            gas_tube(2.2, lying=True),
            sprinkler(3.0),
            *pickups(1.5, 1.4, 3),
            lane()]),
    }


def gym_chunks():
    """The gym: the vaulting box and mats on the floor, and air that pushes: vents in the floor
    and big fans; a fast room."""
    room = "Gym"
    return {
        "GymPlint": chunk("GymPlint", floor_and_ceiling(room) + [
            decor("Mat", [-1, on_floor(0.4)], "GymMat", 1),
            solid("Box", [0.5, on_floor(1.4)], "VaultingBox", [1.56, 1.36]),
            fan(-4, force=3.5),
            *pickups(-0.5, 0.8, 3),
            loose("props/Ball", [3, on_floor(0.6)]),
            lane()]),
        "GymTrumma": chunk("GymTrumma", floor_and_ceiling(room) + [
            vent(-3, force=4),
            vent(1.5, force=4, name="Vent2"),
            *pickups(-2.2, 2.6, 4, 0.9),
            loose("props/Ball", [3.6, on_floor(0.6)]),
            lamp([-0.8, CEILING - 0.35], WHITE_LAMP, 0.6),
            lane()]),
        "GymRibbstol": chunk("GymRibbstol", floor_and_ceiling(room) + [
            beam(1),
            fan(-4, force=4),
            decor("Mat", [2.5, on_floor(0.4)], "GymMat", 1),
            sprinkler(3.5),
            loose("props/Ball", [-1.5, on_floor(0.6)]),
            lane()]),
        "GymKorg": chunk("GymKorg", floor_and_ceiling(room) + [
            decor("Hoop", [0, 2.2], "BasketballHoop", 0),
            vent(-2, force=3.5),
            fan(1.6, force=3.5),
            notice_board(-4, 1.2),
            lane()]),
    }


def music_chunks():
    """The music room: the piano, the drum kit, music stands and heavy curtains."""
    room = "Music"
    return {
        "MusikPiano": chunk("MusikPiano", floor_and_ceiling(room) + [
            solid("Piano", [-1.5, on_floor(1.9)], "Piano", [2.12, 1.86]),
            loose("props/Stool", [0.4, on_floor(0.72)]),
            curtain(4.3),
            lamp([-1.5, CEILING - 0.35], PINK_LAMP, 0.6),
            *pickups(1.5, 0.4, 3),
            lane()]),
        "MusikTrummor": chunk("MusikTrummor", floor_and_ceiling(room) + [
            solid("Drums", [2, on_floor(1.6)], "DrumKit", [1.76, 1.3], 1, offset=[0, -0.15]),
            decor("Stand", [-2.5, on_floor(1.5)], "MusicStand", 1),
            decor("Stand2", [-1.2, on_floor(1.5)], "MusicStand", 1),
            notice_board(-1.8, 2.0),
            sprinkler(-1.8),
            lane()]),
        "MusikNotstall": chunk("MusikNotstall", floor_and_ceiling(room) + [
            curtain(-4.4),
            beam(-1),
            decor("Stand", [1.2, on_floor(1.5)], "MusicStand", 1),
            loose("props/Chair", [2.4, CHAIR_Y]),
            loose("props/Chair", [3.6, CHAIR_Y]),
            *pickups(0.5, -0.6, 3),
            lane()]),
    }


def woodwork_chunks():
    """The woodwork room: benches, stacks of planks and crates of timber that all burn, the band
    saw of steel, and a gas tube for the soldering."""
    room = "Woodwork"
    return {
        "SlojdHyvelbank": chunk("SlojdHyvelbank", floor_and_ceiling(room) + [
            solid("Bench", [-1.5, on_floor(1.2)], "Workbench", [2.32, 1.16]),
            solid("Planks", [2.5, on_floor(0.6)], "Planks", [1.92, 0.56]),
            loose("props/Crate", [2.2, on_floor(1.0) + 0.6]),
            lamp([0, CEILING - 0.35], AMBER_LAMP, 0.6),
            *pickups(-2.5, 0.6, 3),
            lane()]),
        "SlojdSag": chunk("SlojdSag", floor_and_ceiling(room) + [
            solid("Saw", [0.5, on_floor(2.4)], "BandSaw", [1.0, 2.36]),
            loose("props/Crate", [-3, CRATE_Y]),
            loose("props/Crate", [-2, CRATE_Y]),
            gas_tube(3.2, lying=True),
            sprinkler(-2.5),
            lane()]),
        "SlojdVirke": chunk("SlojdVirke", floor_and_ceiling(room) + [
            solid("Planks", [-2.5, on_floor(0.6)], "Planks", [1.92, 0.56]),
            loose("props/Crate", [-2.8, on_floor(1.0) + 0.6]),
            loose("props/Crate", [-1.8, on_floor(1.0) + 0.6]),
            beam(2),
            solid("Bench", [2.5, on_floor(1.2)], "Workbench", [2.32, 1.16]),
            notice_board(0, 1.6),
            lane()]),
    }


def stair_branch(name, rise, room="Corridor", light=None):
    """A stairwell 30 units long that moves the lane by `rise` (+2 up, -2 down), with the floors
    and ceilings of `room`. Its second lane marker stands more than 15 units before its right
    edge, so the chunk after it is built at the new height."""
    light = light or BLUE_LAMP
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
    # A ventilation shaft in the stairwell: before the steps going up, it lifts the flame
    # towards the upper floor; on the lower landing going down, it throws it back up.
    children.append(vent(2.5) if up else vent(17, y=rise))
    children += [lamp([14, CEILING + rise - 0.35], light, 0.6),
                 lane("Lane", (0, 0)), lane("NewLane", (8, rise))]
    return chunk(name, children, left=-5, right=25, lanes=("Lane", "NewLane"))


def exit_chunk():
    """The way out: the entrance hall, its glass front from floor to ceiling with the right
    door open and the green exit sign over it, the finish line in the doorway, and the
    schoolyard outside. 30 units long, so the round ends well before anything after it shows."""
    room = "Hall"
    door = 5.5
    children = [decor("HallWall", [0, 0.68], "HallWall", -2)]
    children += floor_and_ceiling(room)
    children += [
        solid("Yard", [10, FLOOR - SLAB / 2], "GroundYard", [10, SLAB], 0),
        solid("Yard2", [20, FLOOR - SLAB / 2], "GroundYard", [10, SLAB], 0),
        decor("Fence", [14, on_floor(1.2)], "Fence", -1),
        decor("Fence2", [21, on_floor(1.2)], "Fence", -1),
        {"name": "StreetLamp", "position": [13, on_floor(4)],
         "components": [sprite("StreetLamp", -1)],
         "children": [{"name": "Light", "position": [0, 1.8], "components": [
             {"type": "Light", "color": WARM_LAMP, "intensity": 0.8, "range": 5}]}]},
        lamp([-1.5, CEILING - 0.35], BLUE_LAMP, 0.6),
        loose("props/Chair", [-3.5, CHAIR_Y]),
        decor("Portal", [door, 0.68], "ExitPortal", -1),
        {"name": "ExitSign", "position": [door, 0.5], "components": [sprite("ExitSign", 0)],
         "children": [{"name": "Light", "position": [0, -0.3], "components": [
             {"type": "Light", "color": [0.4, 1, 0.6, 1], "intensity": 0.6, "range": 3}]}]},
        finish_line(door),
        lane()]
    return chunk("Utgang", children, left=-5, right=25)


def write_chunks():
    all_chunks = {}
    for group in (corridor_chunks(), classroom_chunks(), dining_chunks(), library_chunks(),
                  chemistry_chunks(), gym_chunks(), music_chunks(), woodwork_chunks()):
        all_chunks.update(group)
    all_chunks["TrapphusUpp"] = stair_branch("TrapphusUpp", 2)
    all_chunks["TrapphusNer"] = stair_branch("TrapphusNer", -2)
    # The rooms further in each have their own stairs, in their own floors and light.
    for prefix, room, light in (("Bibliotek", "Library", VIOLET_LAMP),
                                ("Kemi", "Chemistry", RED_LAMP), ("Gym", "Gym", WHITE_LAMP),
                                ("Musik", "Music", PINK_LAMP), ("Slojd", "Woodwork", AMBER_LAMP)):
        for suffix, rise in (("TrappaUpp", 2), ("TrappaNer", -2)):
            all_chunks[prefix + suffix] = stair_branch(prefix + suffix, rise, room, light)
    all_chunks["Utgang"] = exit_chunk()
    for name, data in all_chunks.items():
        write_json(f"templates/chunks/{name}.json", data)


# ---- backgrounds and sections ----------------------------------------------------------------

def layer(name, picture, order, sky):
    return {"name": name, "components": [
        {"type": "Parallax", "isSky": sky, "Width": 10}],
        "children": [{"name": f"{name}{i}", "position": [x, 0],
                      "components": [sprite(picture, order, "Background")]}
                     for i, x in enumerate((-10, 0, 10))]}


def moon_layer():
    # One moon to a room, moving with the sky but not repeating with it: the sky repeats every
    # 10 units, as the walls and their windows do, so a moon in every repeat stood in two
    # windows at once. 12 units into the room's sky it passes the windows 2 to 38 units in.
    return {"name": "Moon", "components": [{"type": "Parallax", "isSky": True, "Width": 0}],
            "children": [{"name": "Moon0", "position": [12, 2.25],
                          "components": [sprite("Moon", -15, "Background")]}]}


def write_backgrounds():
    for name, wall in (("Korridoren", "WallCorridor"), ("Klassrum", "WallClassroom"),
                       ("Matsalen", "WallDiningHall"), ("Biblioteket", "WallLibrary"),
                       ("Kemisalen", "WallChemistry"), ("Gymnastiksalen", "WallGym"),
                       ("Musiksalen", "WallMusic"), ("Slojdsalen", "WallWoodwork")):
        write_json(f"templates/backgrounds/{name}.json", {
            "name": f"{name}Bakgrund", "children": [
                layer("Sky", "NightSkyStars", -20, True), moon_layer(),
                layer("Wall", wall, -10, False)]})
    # The way out has only the night sky behind it: the hall's wall stands in its chunk.
    write_json("templates/backgrounds/Utgangen.json", {
        "name": "UtgangenBakgrund", "children": [layer("Sky", "NightSkyStars", -20, True),
                                                 moon_layer()]})


STAIRS = ["TrapphusUpp", "TrapphusNer"]
SECTIONS = {
    "Korridoren": dict(numbered=False, colour=[0.55, 0.72, 1, 1], intensity=1.25, speed="Normal",
                       chunks=["KorridorSkap", "KorridorBalk", "KorridorHylla", "KorridorTrumma"],
                       branches=STAIRS),
    "Klassrum": dict(numbered=True, colour=[0.6, 1, 0.66, 1], intensity=1.1, speed="Normal",
                     chunks=["KlassrumBankar", "KlassrumKateder", "KlassrumBalk",
                             "KlassrumAnslag"], branches=STAIRS),
    "Matsalen": dict(numbered=False, colour=[1, 0.86, 0.48, 1], intensity=1.35, speed="Fast",
                     chunks=["MatsalBord", "MatsalDisk", "MatsalPelare", "MatsalKok"],
                     branches=STAIRS),
    "Biblioteket": dict(numbered=False, colour=[0.74, 0.6, 1, 1], intensity=1.2, speed="Slow",
                        chunks=["BibliotekHyllor", "BibliotekLasbord", "BibliotekGalleri",
                                "BibliotekLasesal"],
                        branches=["BibliotekTrappaUpp", "BibliotekTrappaNer"]),
    "Kemisalen": dict(numbered=False, colour=[1, 0.42, 0.38, 1], intensity=1.3, speed="Normal",
                      chunks=["KemiBank", "KemiDragskap", "KemiBrannare", "KemiLarm"],
                      branches=["KemiTrappaUpp", "KemiTrappaNer"]),
    "Gymnastiksalen": dict(numbered=False, colour=[0.72, 0.92, 1, 1], intensity=1.4,
                           speed="Fast", chunks=["GymPlint", "GymTrumma", "GymRibbstol", "GymKorg"],
                           branches=["GymTrappaUpp", "GymTrappaNer"]),
    "Musiksalen": dict(numbered=False, colour=[1, 0.6, 0.86, 1], intensity=1.2, speed="Slow",
                       chunks=["MusikPiano", "MusikTrummor", "MusikNotstall"],
                       branches=["MusikTrappaUpp", "MusikTrappaNer"]),
    "Slöjdsalen": dict(numbered=False, colour=[0.96, 0.68, 0.46, 1], intensity=1.15, speed="Slow",
                       chunks=["SlojdHyvelbank", "SlojdSag", "SlojdVirke"],
                       branches=["SlojdTrappaUpp", "SlojdTrappaNer"], file="Slojdsalen"),
    # The last room: the entrance hall and the door out. No stairs before it, so the exit
    # follows the last room directly, at whatever height the flame has reached.
    "Utgången": dict(numbered=False, colour=[0.82, 0.9, 1, 1], intensity=1.2, speed="Normal",
                     chunks=["Utgang"], branches=[], file="Utgangen"),
}


def write_sections():
    for name, s in SECTIONS.items():
        file = s.get("file", name)
        write_json(f"data/sections/{file}.json", {"type": "Section", "fields": {
            "SectionName": name, "isNameNumbered": s["numbered"],
            "Background": {"template": f"backgrounds/{file}"},
            "Chunks": [{"template": f"chunks/{c}"} for c in s["chunks"]],
            "Branches": [{"template": f"chunks/{b}"} for b in s["branches"]],
            "LightColor": s["colour"], "Intensity": s["intensity"], "Speed": s["speed"]}})


# The school from the entrance on, room by room, each with its length. The speed scale grows
# with the round's time, and the fire wall gains on the flame from a moment that comes first in
# the fast rooms, about 20 s later in the normal ones and another 30 s later in the slow ones,
# and a little earlier in rooms full of things that burn. So the order of the rooms makes the
# difficulty: the first 400 m are safe but for the dining hall, met twice, where the gas tubes
# throw the flame against a beam now and then; the gym comes when a fast room is close to that
# moment, the chemistry lab when a normal one is, the music room before it gives a breath, and
# the last rooms are slow ones nearing the moment the wall overtakes even there, so that only a
# good round gets out. Each of these filters lets most rounds through; which ones it catches
# depends on the fires, soakings and blasts of the chunks drawn for it and the rooms before it.
ROUTE = [("Korridoren", 60), ("Klassrum", 70), ("Matsalen", 80), ("Biblioteket", 70),
         ("Matsalen", 70), ("Korridoren", 60), ("Gymnastiksalen", 40), ("Musiksalen", 110),
         ("Kemisalen", 90), ("Slöjdsalen", 70), ("Musiksalen", 70), ("Biblioteket", 70),
         ("Slöjdsalen", 70), ("Biblioteket", 70)]
FINISH_AT = sum(length for _, length in ROUTE)


def arrangement():
    out, start = [], 0
    for name, length in ROUTE:
        file = SECTIONS[name].get("file", name)
        out.append({"Start": start, "Section": {"asset": f"data/sections/{file}"}})
        start += length
    out.append({"Start": FINISH_AT, "Section": {"asset": "data/sections/Utgangen"}})
    return out


# ---- the game scene --------------------------------------------------------------------------

# Drag by speed: up to about 10 units/s the flame travels nearly as fast as the speed model's
# forward force (force = drag x speed for a body of mass 1: 6 in a normal room at the start, 9
# after a minute, 12 after two), beyond that the drag holds it back.
VELOCITY_TO_DRAG = [(0, 1.0), (10, 1.1), (16, 1.4), (25, 2.2), (40, 3.5)]

# The speed scale grows by 60 % in a minute of play. The fire wall's goal advances at the
# room's speed less 4, times the scale once more, so it falls behind at first and then gains:
# in a fast room after nearly a minute, in a normal one after about 80 s, in a slow one after
# about 110 s, sooner where fires keep pulling it up and later where sprinklers soak the flame
# (wet, it is faster for a while). With the route above the steady bot is caught now and then
# in the dining hall, then in the gym, the chemistry lab and most often in the last two rooms,
# and about one round in seven gets out:
#   ember sim --rounds 200 --seed 1 --json > seed1.jsonl   (and seeds 2, 3)
#   python3 tools/balance/section_table.py seed1.jsonl seed2.jsonl seed3.jsonl
SPEED_SCALE_AT_60_SECONDS = 1.6


def write_scene():
    flame = {
        "name": "Flame", "tag": "Player", "position": [4, 0.68], "components": [
            {"type": "Rigidbody2D", "bodyType": "Dynamic", "mass": 1, "gravityScale": 0.6,
             "freezeRotation": True, "sleepMode": "NeverSleep"},
            # No friction: deep in a round the forward force grows so large that any friction
            # would pin the flame to the face of a beam, a crate or a bookcase instead of
            # letting it slide past.
            {"type": "CircleCollider2D", "radius": 0.36, "friction": 0},
            {"type": "Player", "body": {"ref": "."}, "Flame": {"ref": "Visual"},
             "Lift": 10, "DownForce": -1, "BoostForce": 8,
             "Face": {"ref": "Face"},
             "Faces": [{"asset": "sprites/FlameFace"}],
             "FacesAlt": [{"asset": "sprites/FlameFaceAlt"}],
             "AngryFaces": [{"asset": "sprites/FlameFaceAngry"}],
             "AngryFacesAlt": [{"asset": "sprites/FlameFaceAngry"}],
             "HitFaces": [{"asset": "sprites/FlameFaceHit"}],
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
    level = {"name": "Level", "components": [{"type": "Level", "NonBlockingAreaLayer": 256,
                                              "SpeedScaleAt60Seconds": SPEED_SCALE_AT_60_SECONDS}]}
    # The floors and ceilings burn from one end of the strip to the other, and each new fire
    # pulls the fire wall to 1 unit behind it. A burning tile tries a random one of its four
    # neighbours every spreadSpeed seconds, and at the building's heights only the one ahead is
    # free, so a fire front runs at about 1 / (4 x spreadSpeed) units a second. At 0.033 s that
    # is 7.5 units/s, faster than the flame (3.5 to 8), and one brush of the floor would send the
    # wall past it; at 0.1 s the front creeps at about 2 units/s and stays behind.
    fire = {"name": "FireSystem", "components": [{
        "type": "FireSystem", "TileSize": 1, "FireMediumPrefab": {"template": "effects/FireMedium"},
        "layerMask": FLAMMABLE_MASK, "running": True, "spreadSpeed": 0.1, "DepthOffset": -1}]}
    write_json("scenes/Generator.json",
               {"objects": [level, flame, camera, generator, fire, props]})


if __name__ == "__main__":
    write_sprites()
    write_props()
    E.write_effects(write, write_json)
    write_chunks()
    write_backgrounds()
    write_sections()
    write_scene()
