"""The fire's and the hazards' effects: the material the fire glows with, the flame shown on a
burning tile (with its light and smoke), a gas tube's blast and a sprinkler's steam. Written by
build_school.py; all of them are pooled copies in the game."""
import sprites as S

def puff():
    """A soft white puff, tinted by the particles that show it (smoke grey, steam pale)."""
    defs = S.rgrad("p", [(0, "#ffffff", 0.9), (45, "#ffffff", 0.55), (100, "#ffffff", 0)])
    return S.svg(96, 96, '<circle cx="48" cy="48" r="48" fill="url(#p)"/>\n', defs)


def particles(lifetime, speed, size, grow, colour, end_colour, rate=0, bursts=(), gravity=0,
              angle=25, radius=0, loop=False, duration=0.3, max_particles=64, **extra):
    system = {"type": "ParticleSystem", "duration": duration, "loop": loop, "playOnAwake": True,
              "startLifetime": lifetime, "startSpeed": speed, "startSize": size,
              "startColor": colour, "gravityModifier": gravity,
              "simulationSpace": "World", "maxParticles": max_particles, "rateOverTime": rate,
              "bursts": [{"time": t, "count": n} for t, n in bursts], "shapeAngle": angle,
              "shapeRadius": radius, "colorOverLifetimeStart": [1, 1, 1, 1],
              "colorOverLifetimeEnd": end_colour,
              "sizeOverLifetimeStart": 1, "sizeOverLifetimeEnd": grow}
    system.update(extra)
    return system


def renderer(sprite, order, additive=False):
    r = {"type": "ParticleSystemRenderer", "sprite": {"asset": f"sprites/{sprite}"},
         "sortingOrder": order}
    if additive:
        r["sharedMaterial"] = {"asset": "materials/FireGlow"}
    return r


def write_effects(write, write_json):
    write("sprites/Puff.svg", puff())
    write_json("materials/FireGlow.json", {"type": "Material", "fields": {
        "shader": "Sprites/Additive", "blendMode": "Additive"}})
    # The flame shown on every burning tile (pooled by the fire grid). It draws over the
    # building and under the flame (10-11); every one of them goes out in the same batch. One
    # column in three also lights the room around it and sends up a thin plume of smoke (its
    # FireGlow switches them on): a burning floor holds dozens of tiles, and a light or a
    # particle system on each would cost as many passes.
    write_json("templates/effects/FireMedium.json", {
        "name": "FireMedium", "components": [
            {"type": "SpriteRenderer", "sprite": {"asset": "sprites/FireTile1"}, "sortingOrder": 6,
             "sharedMaterial": {"asset": "materials/FireGlow"}},
            {"type": "FireFlicker",
             "Sprites": [{"asset": f"sprites/FireTile{i}"} for i in (1, 2, 3)],
             "FramesPerSecond": 10, "ScaleWobble": 0.12, "AlphaWobble": 0.15},
            {"type": "FireGlow", "Glow": {"ref": "Glow"}, "Smoke": {"ref": "Smoke"},
             "EveryNthColumn": 3, "ColumnWidth": 1, "IntensityWobble": 0.2}],
        "children": [
            {"name": "Glow", "active": False, "position": [0, 0.3], "components": [
                {"type": "Light", "color": [1, 0.6, 0.28, 1], "intensity": 1.1, "range": 3.6}]},
            # Behind the building's furniture and the flames (order 6), drifting up and a
            # little back as the heat carries it.
            {"name": "Smoke", "active": False, "position": [0, 0.4], "components": [
                particles(2.4, 0.9, 0.5, 2.6, [0.42, 0.4, 0.4, 0.5], [0.36, 0.36, 0.38, 0],
                          rate=2.5, angle=12, radius=0.3, loop=True, duration=1,
                          max_particles=12),
                renderer("Puff", 5)]}]})
    # A gas tube going off: a fireball that swells in the middle, a ring of glowing embers
    # thrown out all round, fast sparks that fall, all fading from yellow to dark orange, and a
    # bright orange light. The whole effect switches itself off with its last ember (the light
    # with it); the bomb hands it back to the pool later.
    def burst(count, lifetime, speed, size, grow, colour, gravity=0, order=9, **extra):
        return [particles(lifetime, speed, size, grow, colour, [1, 0.35, 0.08, 0],
                          bursts=[(0, count)], gravity=gravity, angle=180, radius=0.3, **extra),
                renderer("ExplosionGlow", order, additive=True)]

    write_json("templates/effects/Explosion.json", {
        "name": "Explosion",
        "components": burst(40, 0.6, 6, 0.6, 2.2, [1, 0.86, 0.5, 1], stopAction="Disable"),
        "children": [
            {"name": "Fireball", "components": burst(14, 0.5, 1.5, 1.6, 2.2, [1, 0.95, 0.75, 1])},
            # White-hot sparks that arc and fall; they die with the embers, when the effect
            # switches itself off.
            {"name": "Sparks", "components": burst(28, 0.55, 12, 0.2, 0.35, [1, 1, 0.85, 1],
                                                    gravity=1.6)},
            {"name": "Light", "components": [
                {"type": "Light", "color": [1, 0.55, 0.2, 1], "intensity": 1.6, "range": 6}]}]})
    # The steam a sprinkler raises while it sprays: a pale mist around the spray and thicker
    # puffs billowing up where it reaches down, in front of the room but under the flame. Both
    # loop until the sprinkler hands the effect back to the pool.
    write_json("templates/effects/Steam.json", {
        "name": "Steam", "components": [
            particles(1.6, 0.6, 0.8, 2.2, [0.9, 0.94, 1, 0.4], [0.85, 0.9, 0.96, 0],
                      rate=6, angle=40, radius=0.9, loop=True, duration=1, max_particles=16),
            renderer("Puff", 8)],
        "children": [{"name": "Billow", "position": [0, -1.6], "components": [
            particles(1.4, 0.9, 0.7, 2.6, [0.92, 0.96, 1, 0.55], [0.85, 0.9, 0.96, 0],
                      rate=10, angle=50, radius=1.4, loop=True, duration=1, max_particles=20),
            renderer("Puff", 8)]}]})
