"""The school's sprites: flat shapes, rounded corners, an outline a little darker than the fill
(about 3 % of the sprite's height). 100 pixels per world unit."""
import math


def darker(hex_colour, factor=0.72):
    h = hex_colour.lstrip("#")
    r, g, b = (int(h[i:i + 2], 16) for i in (0, 2, 4))
    return "#%02x%02x%02x" % (int(r * factor), int(g * factor), int(b * factor))


def svg(width, height, body, defs=""):
    d = f"<defs>{defs}</defs>\n" if defs else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n{d}{body}</svg>\n')


def box(x, y, w, h, fill, r=6, stroke=None, sw=None, extra=""):
    stroke = stroke or darker(fill)
    sw = sw if sw is not None else max(2, round(min(w, h) * 0.06))
    return (f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" fill="{fill}" '
            f'stroke="{stroke}" stroke-width="{sw}" stroke-linejoin="round"{extra}/>\n')


def vgrad(name, top, bottom):
    return (f'<linearGradient id="{name}" x1="0%" y1="0%" x2="0%" y2="100%">'
            f'<stop offset="0%" stop-color="{top}"/><stop offset="100%" stop-color="{bottom}"/>'
            f'</linearGradient>')


def flame_body():
    defs = (vgrad("outer", "#ff8a24", "#e4470e") + vgrad("inner", "#ffdc4a", "#ffa424") +
            '<radialGradient id="core" cx="50%" cy="60%" r="50%">'
            '<stop offset="0%" stop-color="#ffffff"/><stop offset="70%" stop-color="#fff4c8"/>'
            '<stop offset="100%" stop-color="#ffe38a"/></radialGradient>')
    body = ('<path d="M60 4 C70 34 110 58 110 100 C110 134 88 154 60 154 C32 154 10 134 10 100 '
            'C10 70 36 54 46 26 C51 40 55 48 60 54 Z" fill="url(#outer)" stroke="#b5340a" '
            'stroke-width="5" stroke-linejoin="round"/>\n'
            '<path d="M60 42 C68 64 94 80 94 106 C94 128 79 142 60 142 C41 142 26 128 26 106 '
            'C26 84 48 72 60 42 Z" fill="url(#inner)"/>\n'
            '<ellipse cx="60" cy="116" rx="22" ry="20" fill="url(#core)"/>\n')
    return svg(120, 160, body, defs)


def face(kind):
    """The flame's face, drawn over its body: big eyes and a mouth."""
    ink = "#3a1606"
    if kind == "normal":
        eyes = ('<ellipse cx="40" cy="30" rx="13" ry="16" fill="#ffffff" stroke="#d9b9a0" stroke-width="2"/>'
                '<ellipse cx="80" cy="30" rx="13" ry="16" fill="#ffffff" stroke="#d9b9a0" stroke-width="2"/>'
                f'<circle cx="44" cy="33" r="7" fill="{ink}"/><circle cx="84" cy="33" r="7" fill="{ink}"/>'
                '<circle cx="47" cy="29" r="2.5" fill="#ffffff"/><circle cx="87" cy="29" r="2.5" fill="#ffffff"/>')
        mouth = f'<path d="M46 58 Q62 74 78 58" fill="{ink}" stroke="{ink}" stroke-width="4" stroke-linejoin="round"/>'
    elif kind == "alt":  # sinking: eyes looking down, small round mouth
        eyes = ('<ellipse cx="40" cy="30" rx="13" ry="15" fill="#ffffff" stroke="#d9b9a0" stroke-width="2"/>'
                '<ellipse cx="80" cy="30" rx="13" ry="15" fill="#ffffff" stroke="#d9b9a0" stroke-width="2"/>'
                f'<circle cx="42" cy="37" r="7" fill="{ink}"/><circle cx="82" cy="37" r="7" fill="{ink}"/>')
        mouth = f'<ellipse cx="62" cy="62" rx="7" ry="8" fill="{ink}"/>'
    elif kind == "angry":
        eyes = ('<ellipse cx="40" cy="32" rx="13" ry="13" fill="#ffffff" stroke="#d9b9a0" stroke-width="2"/>'
                '<ellipse cx="80" cy="32" rx="13" ry="13" fill="#ffffff" stroke="#d9b9a0" stroke-width="2"/>'
                f'<circle cx="44" cy="35" r="7" fill="{ink}"/><circle cx="76" cy="35" r="7" fill="{ink}"/>'
                f'<path d="M24 14 L54 24" stroke="{ink}" stroke-width="6" stroke-linecap="round"/>'
                f'<path d="M96 14 L66 24" stroke="{ink}" stroke-width="6" stroke-linecap="round"/>')
        mouth = f'<path d="M44 66 Q62 54 80 66" fill="none" stroke="{ink}" stroke-width="5" stroke-linecap="round"/>'
    else:  # hit: squeezed shut
        eyes = (f'<path d="M28 30 L50 36 L28 42" fill="none" stroke="{ink}" stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>'
                f'<path d="M92 30 L70 36 L92 42" fill="none" stroke="{ink}" stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>')
        mouth = f'<path d="M46 62 Q54 56 62 62 Q70 68 78 62" fill="none" stroke="{ink}" stroke-width="4" stroke-linecap="round"/>'
    return svg(124, 80, eyes + "\n" + mouth + "\n")


def floor_strip(fill, line):
    """10 units of floor (or ceiling): a slab with tile joints."""
    body = box(2, 2, 996, 66, fill, r=8)
    for x in range(100, 1000, 100):
        body += f'<rect x="{x - 1}" y="6" width="3" height="58" rx="1.5" fill="{line}"/>\n'
    body += f'<rect x="8" y="6" width="984" height="6" rx="3" fill="{line}" opacity="0.6"/>\n'
    return svg(1000, 70, body)


def embed(picture, x, y, scale=1.0):
    """Another sprite's shapes, placed on a bigger picture at (x, y)."""
    inner = picture[picture.index(">\n") + 2:picture.rindex("</svg>")]
    if inner.startswith("<defs>"):
        inner = inner[inner.index("</defs>") + 8:]
    return f'<g transform="translate({x} {y}) scale({scale})">\n{inner}</g>\n'


def wall_layer(wall, trim, window=True, lockers=None, boards=None, extra=""):
    """One repeat (10 units) of a room's back wall; windows are holes the sky shows through.
    `extra` is drawn over the wall (shelves, charts, panels painted in one room only)."""
    w, h = 1000, 950
    body = ""
    # The wall as a frame around two window holes (drawn as an even-odd path).
    path = f"M0 0 H{w} V{h} H0 Z"
    if window:
        for wx in (120, 620):
            path += f" M{wx + 12} 150 H{wx + 248} Q{wx + 260} 150 {wx + 260} 162 V418 Q{wx + 260} 430 {wx + 248} 430 H{wx + 12} Q{wx} 430 {wx} 418 V162 Q{wx} 150 {wx + 12} 150 Z"
    body += f'<path d="{path}" fill="{wall}" fill-rule="evenodd"/>\n'
    if window:
        for wx in (120, 620):
            body += (f'<rect x="{wx}" y="150" width="260" height="280" rx="12" fill="none" '
                     f'stroke="{trim}" stroke-width="14"/>\n'
                     f'<rect x="{wx + 126}" y="150" width="8" height="280" fill="{trim}"/>\n'
                     f'<rect x="{wx}" y="286" width="260" height="8" fill="{trim}"/>\n'
                     f'<rect x="{wx - 14}" y="428" width="288" height="18" rx="6" fill="{darker(trim, 0.9)}"/>\n')
    # A dado rail and the skirting.
    body += f'<rect x="0" y="560" width="{w}" height="14" fill="{trim}"/>\n'
    body += f'<rect x="0" y="574" width="{w}" height="376" fill="{darker(wall, 0.88)}"/>\n'
    # Wainscot panels below the rail, so the wall reads as a wall where nothing stands.
    for px in range(20, w, 245):
        body += (f'<rect x="{px}" y="604" width="220" height="300" rx="12" fill="none" '
                 f'stroke="{darker(wall, 0.78)}" stroke-width="6"/>\n')
    if boards:
        for bx, bw, colour in boards:
            body += box(bx, 170, bw, 200, colour, r=10)
    if lockers:
        for lx in range(lockers[0], lockers[0] + lockers[1] * 96, 96):
            body += box(lx, 600, 92, 300, lockers[2], r=8)
            for vy in (630, 646, 662):
                body += f'<rect x="{lx + 18}" y="{vy}" width="56" height="6" rx="3" fill="{darker(lockers[2], 0.6)}"/>\n'
            body += f'<rect x="{lx + 76}" y="740" width="6" height="34" rx="3" fill="{darker(lockers[2], 0.6)}"/>\n'
    return svg(w, h, body + extra)


def crescent(cx, cy, r, bite_dx, bite_dy, bite_r, fill):
    """A crescent moon: the disc of radius `r` less a bite of radius `bite_r` whose centre is
    `bite_dx`, `bite_dy` away. Drawn as one outline, so the sky shows where the bite is (a dark
    disc laid over the moon is never quite the sky's colour)."""
    d = math.hypot(bite_dx, bite_dy)
    towards = math.atan2(bite_dy, bite_dx)
    # The two points where the circles cross, seen from each centre.
    a = math.acos((d * d + r * r - bite_r * bite_r) / (2 * d * r))
    b = math.acos((d * d + bite_r * bite_r - r * r) / (2 * d * bite_r))
    p1 = (cx + r * math.cos(towards + a), cy + r * math.sin(towards + a))
    p2 = (cx + r * math.cos(towards - a), cy + r * math.sin(towards - a))
    # Round the moon's outer edge away from the bite, back along the bite's edge inside it.
    outer_large = 1 if 2 * math.pi - 2 * a > math.pi else 0
    inner_large = 1 if 2 * math.pi - 2 * b > math.pi else 0
    return (f'<path d="M{p1[0]:.2f} {p1[1]:.2f} A{r} {r} 0 {outer_large} 1 {p2[0]:.2f} {p2[1]:.2f} '
            f'A{bite_r} {bite_r} 0 {inner_large} 0 {p1[0]:.2f} {p1[1]:.2f} Z" fill="{fill}"/>\n')


MOON = "#e8ecf4"


def moon():
    """The moon alone, for a sky that repeats (a moon in every repeat would show twice)."""
    return svg(110, 110, crescent(52, 58, 46, 20, -12, 40, MOON))


def night_sky(with_moon=True):
    # The sky itself is see-through: the night behind it is the camera's (behind the windows)
    # or the menu's backdrop.
    body = ""
    stars = [(60, 80), (210, 40), (330, 120), (470, 60), (590, 150), (720, 50), (860, 110),
             (940, 30), (140, 200), (400, 230), (780, 220), (520, 300)]
    for x, y in stars:
        body += f'<circle cx="{x}" cy="{y}" r="3" fill="#cfd8ee" opacity="0.8"/>\n'
    if with_moon:
        body += crescent(700, 250, 46, 20, -12, 40, MOON)
    # Roofs of the town far away: filled to the picture's bottom, outlined along the roofs only
    # (an outline all round would draw lines across the sky and down its sides). Both ends are
    # at one height, so that the roofs run on where the picture repeats.
    roofs = ("L40 440 L40 420 L80 420 L120 380 L160 420 L260 420 L260 360 L330 360 L330 430 L450 430 L500 390 "
             "L550 430 L640 430 L640 370 L700 370 L700 440 L820 440 L870 400 L920 440 L1000 440")
    body += f'<path d="M0 950 L0 440 {roofs} L1000 950 Z" fill="#14213a"/>\n'
    body += (f'<path d="M-10 440 L0 440 {roofs} L1010 440" fill="none" stroke="#0f1a2e" '
             f'stroke-width="6" stroke-linejoin="round"/>\n')
    # Lit windows, none low in the middle: on a wide screen that is where the cutscenes' hint
    # stands.
    for x, y in [(280, 380), (300, 400), (660, 390), (90, 440), (515, 405)]:
        body += f'<rect x="{x}" y="{y}" width="12" height="14" rx="2" fill="#c9a95a" opacity="0.7"/>\n'
    return svg(1000, 950, body)


def crate():
    body = box(4, 4, 92, 92, "#7a6650", r=8)
    body += f'<path d="M14 14 L86 86 M86 14 L14 86" stroke="{darker("#7a6650", 0.7)}" stroke-width="7" stroke-linecap="round"/>\n'
    return svg(100, 100, body)


def chair(seat="#5f7382"):
    body = box(8, 4, 14, 110, seat, r=6)           # back
    body += box(8, 62, 62, 14, seat, r=6)          # seat
    body += box(58, 70, 10, 48, darker(seat, 0.85), r=4)  # front leg
    body += box(10, 70, 10, 48, darker(seat, 0.85), r=4)  # back leg
    return svg(76, 120, body)


def desk(top="#6f7f8a"):
    body = box(4, 4, 192, 20, top, r=6)
    body += box(16, 20, 14, 96, darker(top, 0.85), r=5)
    body += box(170, 20, 14, 96, darker(top, 0.85), r=5)
    body += box(30, 26, 70, 34, darker(top, 0.92), r=5)  # drawer
    return svg(200, 120, body)


def long_table(top="#7d8a8f"):
    body = box(4, 4, 392, 22, top, r=8)
    for x in (24, 186, 356):
        body += box(x, 22, 16, 94, darker(top, 0.85), r=5)
    return svg(400, 120, body)


def stool(top="#6a7a86"):
    body = box(6, 4, 68, 14, top, r=6) + box(14, 16, 10, 54, darker(top, 0.85), r=4)
    body += box(56, 16, 10, 54, darker(top, 0.85), r=4)
    return svg(80, 72, body)


def counter():
    body = box(4, 4, 292, 24, "#8c969c", r=8) + box(14, 26, 272, 130, "#5b6b75", r=8)
    for x in (40, 120, 200):
        body += box(x, 50, 56, 80, "#4e5d66", r=6)
    return svg(300, 160, body)


def beam(fill="#4a5866"):
    """A wall piece hanging from the ceiling: 1 unit wide, 3 high."""
    body = box(4, 0, 92, 296, fill, r=10)
    body += f'<rect x="20" y="0" width="8" height="280" rx="4" fill="{darker(fill, 0.85)}"/>\n'
    return svg(100, 300, body)


def shelf(fill="#52646e"):
    """A low bookcase standing on the floor: 2 units wide, 2.5 high."""
    body = box(4, 4, 192, 242, fill, r=10)
    for y, colours in ((24, ("#7c5b4a", "#46707a", "#8a7a4e", "#5c4f6e")),
                       (104, ("#46707a", "#7c5b4a", "#5c6f4e")),
                       (184, ("#8a7a4e", "#5c4f6e", "#46707a", "#7c5b4a"))):
        x = 18
        for c in colours:
            body += box(x, y, 30, 56, c, r=4, sw=3)
            x += 40
        body += f'<rect x="10" y="{y + 58}" width="180" height="8" fill="{darker(fill)}"/>\n'
    return svg(200, 250, body)


def pillar(fill="#44525f"):
    body = box(6, 0, 88, 760, fill, r=10)
    body += f'<rect x="24" y="10" width="10" height="740" rx="5" fill="{darker(fill, 0.88)}"/>\n'
    return svg(100, 760, body)


def blackboard():
    body = box(4, 4, 292, 152, "#2e4a40", r=10, stroke="#6d5a46", sw=10)
    body += '<path d="M40 60 Q80 40 120 62 M150 90 L240 90 M160 112 L220 112" fill="none" stroke="#9fb5aa" stroke-width="4" stroke-linecap="round" opacity="0.7"/>\n'
    return svg(300, 170, body)


def ceiling_lamp(glow="#dfe8f0"):
    body = box(46, 0, 8, 40, "#3a4654", r=3)
    body += box(10, 38, 80, 22, "#5d6b78", r=10)
    body += f'<rect x="18" y="56" width="64" height="8" rx="4" fill="{glow}" opacity="0.9"/>\n'
    return svg(100, 70, body)


def step(height_px, fill="#3b4a5a"):
    """One step of a staircase, 1 unit wide, standing on the floor line."""
    body = box(2, 2, 96, height_px - 4, fill, r=8)
    body += f'<rect x="8" y="6" width="84" height="6" rx="3" fill="{darker(fill, 0.8)}" opacity="0.7"/>\n'
    return svg(100, height_px, body)


def ramp_block(w, h, fill):
    """A solid block of floor of any size in pixels (landings of the stairs)."""
    return svg(w, h, box(2, 2, w - 4, h - 4, fill, r=8))


def missing_sprite():
    body = box(4, 4, 92, 92, "#d0348a", r=10, stroke="#7a1450")
    body += '<path d="M26 26 L74 74 M74 26 L26 74" stroke="#ffffff" stroke-width="10" stroke-linecap="round"/>\n'
    return svg(100, 100, body)


def doorway(fill="#34414f"):
    """The wall between two rooms, 4 units wide: two posts and the dark opening of the door
    between them. It stands where one room's back wall gives way to the next one's."""
    body = box(4, 0, 392, 760, fill, r=10)
    body += box(70, 60, 260, 700, darker(fill, 0.55), r=18)
    body += f'<rect x="84" y="74" width="232" height="14" rx="7" fill="{darker(fill, 0.8)}"/>\n'
    for x in (24, 352):
        body += f'<rect x="{x}" y="20" width="10" height="720" rx="5" fill="{darker(fill, 0.85)}"/>\n'
    return svg(400, 760, body)


def railing(fill="#55687a"):
    """A stair rail, 5 units long, climbing 2 units: drawn over the steps."""
    body = (f'<path d="M10 210 L490 20" stroke="{darker(fill)}" stroke-width="16" stroke-linecap="round"/>'
            f'<path d="M10 210 L490 20" stroke="{fill}" stroke-width="9" stroke-linecap="round"/>\n')
    for i in range(6):
        x = 10 + i * 96
        y = 210 - i * 38
        body += f'<rect x="{x - 4}" y="{y}" width="8" height="90" rx="4" fill="{fill}" stroke="{darker(fill)}" stroke-width="2"/>\n'
    return svg(500, 310, body)


# ---- fire and hazards ------------------------------------------------------------------------

def rgrad(name, stops, cx="50%", cy="50%", r="50%"):
    """A radial gradient; `stops` are (offset %, colour, opacity)."""
    s = "".join(f'<stop offset="{o}%" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in stops)
    return f'<radialGradient id="{name}" cx="{cx}" cy="{cy}" r="{r}">{s}</radialGradient>'


def hgrad(name, stops):
    s = "".join(f'<stop offset="{o}%" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in stops)
    return f'<linearGradient id="{name}" x1="0%" y1="0%" x2="100%" y2="0%">{s}</linearGradient>'


def tongues_path(left, right, tips, valleys, bottom):
    """A flame outline: up from `left`, over the tongue `tips` (pointed, with `valleys` between
    them), down to `right`, and back along a rounded bottom at height `bottom`."""
    (lx, ly), (rx, ry) = left, right
    d = f"M{lx} {ly} "
    t0 = tips[0]
    d += f"C{lx} {ly - (ly - t0[1]) * 0.45} {t0[0] - 8} {t0[1] + 34} {t0[0]} {t0[1]} "
    for i, (tx, ty) in enumerate(tips):
        if i + 1 < len(tips):
            vx, vy = valleys[i]
            nx, ny = tips[i + 1]
            d += f"C{tx + 6} {ty + 30} {vx - 10} {vy - 10} {vx} {vy} "
            d += f"C{vx + 10} {vy - 10} {nx - 8} {ny + 34} {nx} {ny} "
    tx, ty = tips[-1]
    d += f"C{tx + 8} {ty + 34} {rx} {ry - (ry - ty) * 0.45} {rx} {ry} "
    d += f"C{rx} {bottom} {lx} {bottom} {lx} {ly} Z"
    return d


FIRE_TIPS = {
    1: ([(30, 44), (62, 8), (93, 50)], [(46, 84), (78, 88)]),
    2: ([(24, 58), (52, 18), (86, 26)], [(38, 92), (70, 80)]),
    3: ([(34, 30), (70, 14), (99, 62)], [(50, 78), (86, 94)]),
}


FIRE_TILE_W, FIRE_TILE_H = 120, 180


def fire_tile_sheet():
    """The frames of a burning tile's flame side by side in one picture, so that every burning
    tile is drawn from one texture (one batch, whichever frame each tile shows)."""
    body, defs = "", ""
    for i in sorted(FIRE_TIPS):
        frame, defs = fire_tile_frame(i)
        body += f'<g transform="translate({FIRE_TILE_W * (i - 1)} 0)">\n{frame}</g>\n'
    return svg(FIRE_TILE_W * len(FIRE_TIPS), FIRE_TILE_H, body, defs)


def fire_tile_frame(variant):
    """One frame of a burning tile's flame, 1.2 units wide and 1.8 tall. The frame's middle is
    the tile's centre: the flame's broad base sits just below it (on a floor that is the top of
    the boards) and its tongues lick up almost a unit. The base spans the whole width and fades
    at the sides, so neighbouring tiles join into one band of fire. Returns the body and the
    gradients it uses (the same for every frame)."""
    tips, valleys = FIRE_TIPS[variant]
    d = tongues_path((10, 146), (110, 146), tips, valleys, 178)
    defs = (rgrad("glow", [(0, "#ff8a2a", 0.75), (60, "#ff5a14", 0.35), (100, "#ff4000", 0)],
                  cy="72%", r="50%") +
            vgrad("outer", "#ff4a12", "#ff8a24") + vgrad("mid", "#ff9a26", "#ffc040") +
            rgrad("core", [(0, "#ffffff", 1), (60, "#fff4c8", 0.95), (100, "#ffe38a", 0)]))
    body = '<ellipse cx="60" cy="128" rx="60" ry="52" fill="url(#glow)"/>\n'
    body += (f'<path d="{d}" fill="url(#outer)" stroke="#d0380c" stroke-width="5" '
             f'stroke-linejoin="round" opacity="0.92"/>\n')
    body += f'<g transform="translate(60 172) scale(0.74) translate(-60 -172)"><path d="{d}" fill="url(#mid)"/></g>\n'
    body += f'<g transform="translate(60 172) scale(0.5) translate(-60 -172)"><path d="{d}" fill="#ffdc4a"/></g>\n'
    body += '<ellipse cx="60" cy="150" rx="26" ry="20" fill="url(#core)"/>\n'
    return body, defs


def smooth_path(points, cusps=()):
    """A closed path through `points` (Catmull-Rom turned into cubic curves); the points whose
    index is in `cusps` become sharp tips."""
    n = len(points)

    def tangent(i):
        if i % n in cusps:
            return (0.0, 0.0)
        (ax, ay), (bx, by) = points[(i - 1) % n], points[(i + 1) % n]
        return ((bx - ax) / 6, (by - ay) / 6)

    x0, y0 = points[0]
    d = f"M{x0:.1f} {y0:.1f} "
    for i in range(n):
        (px, py), (qx, qy) = points[i], points[(i + 1) % n]
        (tx, ty), (ux, uy) = tangent(i), tangent(i + 1)
        d += f"C{px + tx:.1f} {py + ty:.1f} {qx - ux:.1f} {qy - uy:.1f} {qx:.1f} {qy:.1f} "
    return d + "Z"


# The fire wall is 3 units wide: its right edge stands at the wall's body, its trigger covers
# the 3 units behind it.
WALL_WIDTH = 300
# The fire wall's outline (drawn on a 400 x 900 grid, squeezed to WALL_WIDTH): up the trailing left side, along a crown of tall
# tongues, down the leading right edge with tongues licking forward. Tips are marked "t".
WALL_OUTLINE = [
    (0, 900, ""), (0, 330, ""), (16, 250, ""), (40, 120, "t"), (68, 236, ""), (102, 44, "t"),
    (136, 214, ""), (168, 130, "t"), (196, 226, ""), (232, 12, "t"), (262, 196, ""),
    (296, 92, "t"), (322, 206, ""), (354, 56, "t"), (366, 214, ""), (398, 262, "t"),
    (364, 330, ""), (398, 430, "t"), (358, 506, ""), (396, 606, "t"), (360, 690, ""),
    (394, 790, "t"), (366, 856, ""), (370, 900, ""),
]


def wall_layer_path(shrink_x, shrink_y, margin):
    """The outline drawn smaller towards the bottom of the leading edge: each inner, hotter
    layer hugs the right side and its tongues stand lower."""
    pts, cusps = [], []
    for i, (x, y, kind) in enumerate(WALL_OUTLINE):
        nx = (400 - margin - (400 - x) * shrink_x) * WALL_WIDTH / 400
        ny = 900 - (900 - y) * shrink_y
        pts.append((nx, ny))
        if kind == "t":
            cusps.append(i)
    return smooth_path(pts, set(cusps))


def fire_wall():
    """The wall of fire that chases the flame: 3 units wide, 9 tall, from below the floor to
    above the ceiling. A crown of tall licking tongues; it trails off to the left and burns
    hottest on its right, leading edge."""
    defs = (hgrad("trail", [(0, "#c8300c", 0), (22, "#d83c10", 0.8), (45, "#e84a14", 1),
                            (100, "#ff5a18", 1)]) +
            hgrad("hot", [(0, "#ffe070", 0.6), (100, "#fff6d0", 1)]))
    body = (f'<path d="{wall_layer_path(1, 1, 16)}" fill="url(#trail)" stroke="#a82c0a" '
            f'stroke-width="24" stroke-linejoin="round" stroke-opacity="0.85"/>\n')
    body += f'<path d="{wall_layer_path(0.8, 0.9, 28)}" fill="#ff8424"/>\n'
    body += f'<path d="{wall_layer_path(0.56, 0.76, 40)}" fill="#ffc23a"/>\n'
    body += f'<path d="{wall_layer_path(0.3, 0.6, 54)}" fill="url(#hot)"/>\n'
    return svg(WALL_WIDTH, 900, body, defs)


def explosion_glow():
    """A soft round glow for the particles of an explosion (drawn additively)."""
    defs = rgrad("g", [(0, "#ffffff", 1), (25, "#fff0b0", 0.95), (55, "#ff9a30", 0.55),
                       (100, "#ff5010", 0)])
    return svg(128, 128, '<circle cx="64" cy="64" r="64" fill="url(#g)"/>\n', defs)


def sprinkler():
    """A sprinkler on its pipe under the ceiling: 2 units of red pipe, the drop, a brass head
    with its red glass bulb, and the wide deflector plate."""
    pipe = "#8e3c36"
    body = box(2, 4, 196, 18, pipe, r=9)
    body += box(91, 18, 18, 22, pipe, r=4)
    body += (f'<path d="M80 38 H120 L112 58 H88 Z" fill="#b8964a" stroke="{darker("#b8964a")}" '
             f'stroke-width="3" stroke-linejoin="round"/>\n')
    body += '<ellipse cx="100" cy="60" rx="5" ry="9" fill="#e0302a" stroke="#9a1e1a" stroke-width="2"/>\n'
    body += box(64, 66, 72, 8, "#c2a258", r=4, sw=2)
    return svg(200, 80, body)


def spray():
    """The water fan of a sprinkler that has gone off: pale blue, see-through, widening
    downwards, with streaks and drops."""
    body = ('<path d="M138 4 H162 L292 330 Q150 362 8 330 Z" fill="#cfeaff" fill-opacity="0.3" '
            'stroke="#9fd2f5" stroke-width="8" stroke-opacity="0.6" stroke-linejoin="round"/>\n')
    for x in (30, 80, 150, 220, 270):
        body += (f'<path d="M150 12 L{x} 326" stroke="#eef8ff" stroke-width="6" '
                 f'stroke-linecap="round" stroke-opacity="0.55" stroke-dasharray="34 22"/>\n')
    for x, y in ((24, 344), (62, 352), (104, 356), (150, 358), (196, 356), (238, 352), (278, 344)):
        body += f'<ellipse cx="{x}" cy="{y}" rx="5" ry="7" fill="#cfeaff" fill-opacity="0.7"/>\n'
    return svg(300, 366, body)


def gas_tube(fill="#b8443a"):
    """A kitchen gas tube standing upright: round shoulders, a collar, the valve and its guard,
    a pale band and an orange warning diamond. 0.6 units wide, 1.4 tall."""
    body = box(6, 30, 48, 106, fill, r=20)
    body += box(6, 62, 48, 14, "#d9d2c4", r=3, sw=2)
    body += ('<path d="M30 88 L42 100 L30 112 L18 100 Z" fill="#f0a830" stroke="#8a5a14" '
             'stroke-width="3" stroke-linejoin="round"/>\n')
    body += box(18, 20, 24, 14, "#7c848a", r=4)
    body += box(25, 6, 10, 18, "#9aa2a8", r=3)
    body += (f'<path d="M14 26 V10 Q14 2 22 2 H38 Q46 2 46 10 V26" fill="none" '
             f'stroke="{darker(fill)}" stroke-width="5" stroke-linecap="round"/>\n')
    return svg(60, 140, body)


def gas_tube_lying():
    """The same tube lying on its side, valve forwards (to the right): 1.4 units long."""
    inner = gas_tube()
    body = inner[inner.index(">\n") + 2:inner.rindex("</svg>")]
    return svg(140, 60, f'<g transform="translate(140 0) rotate(90)">\n{body}</g>\n')


def floor_vent():
    """A ventilation grille set in the floor: a frame and dark slats, 1.8 units wide."""
    body = box(4, 6, 172, 30, "#6c7a84", r=6)
    body += box(14, 12, 152, 18, "#1e262c", r=4, sw=2)
    for x in range(24, 160, 16):
        body += f'<rect x="{x}" y="12" width="7" height="18" rx="2" fill="#56636c"/>\n'
    return svg(180, 42, body)


def draft(upwards=False):
    """Moving air, pointing right (or up): pale streaks that curl and end in chevrons,
    see-through. 3 units long, 1.6 across."""
    ink = "#d6eef6"
    body = ""
    for y, x0, length in ((30, 10, 230), (80, 30, 240), (130, 0, 220)):
        body += (f'<path d="M{x0} {y} C{x0 + length * 0.3} {y - 16} {x0 + length * 0.6} {y + 16} '
                 f'{x0 + length} {y}" fill="none" stroke="{darker(ink, 0.8)}" stroke-width="13" '
                 f'stroke-linecap="round" opacity="0.35"/>\n'
                 f'<path d="M{x0} {y} C{x0 + length * 0.3} {y - 16} {x0 + length * 0.6} {y + 16} '
                 f'{x0 + length} {y}" fill="none" stroke="{ink}" stroke-width="7" '
                 f'stroke-linecap="round" opacity="0.5"/>\n')
        tip = x0 + length + 22
        body += (f'<path d="M{tip - 26} {y - 16} L{tip} {y} L{tip - 26} {y + 16}" fill="none" '
                 f'stroke="{ink}" stroke-width="8" stroke-linecap="round" stroke-linejoin="round" '
                 f'opacity="0.55"/>\n')
    if upwards:
        return svg(160, 300, f'<g transform="translate(0 300) rotate(-90)">\n{body}</g>\n')
    return svg(300, 160, body)


def fan():
    """A pedestal fan seen three-quarters from the front, blowing to the right: the round cage
    with its blades on a pole with a heavy foot. 1.2 units wide, 2.2 tall."""
    grey = "#7d8a94"
    body = box(20, 196, 80, 20, grey, r=9)                   # foot
    body += box(54, 70, 12, 130, darker(grey, 0.85), r=5)    # pole
    body += box(28, 42, 34, 36, darker(grey, 0.9), r=10)     # motor housing behind the cage
    body += (f'<ellipse cx="76" cy="60" rx="34" ry="56" fill="#2a343c" fill-opacity="0.55" '
             f'stroke="{grey}" stroke-width="7"/>\n')
    for angle in (0, 120, 240):
        body += (f'<path d="M76 60 C92 40 98 28 90 18 C80 26 74 42 76 60 Z" fill="#aab6be" '
                 f'stroke="{darker("#aab6be")}" stroke-width="3" '
                 f'transform="translate(76 60) scale(0.62 1) rotate({angle}) translate(-76 -60)"/>\n')
    body += f'<circle cx="76" cy="60" r="8" fill="{darker(grey, 0.8)}"/>\n'
    for dy in (-36, -18, 0, 18, 36):
        body += (f'<path d="M{76 - 28 * (1 - (dy / 56) ** 2) ** 0.5:.1f} {60 + dy} '
                 f'H{76 + 28 * (1 - (dy / 56) ** 2) ** 0.5:.1f}" stroke="{grey}" '
                 f'stroke-width="2" opacity="0.7"/>\n')
    return svg(120, 220, body)


def matchbox():
    """The pickup: a matchbox drawer pushed half open, three red-headed matches in it. Warm and
    bright enough to spot ahead; 0.9 units wide."""
    body = box(6, 22, 58, 26, "#e4c24a", r=4)                  # the drawer
    for x in (14, 24, 34):
        body += box(x, 4, 6, 26, "#f2dfb0", r=3, sw=1)
        body += f'<ellipse cx="{x + 3}" cy="7" rx="5" ry="6" fill="#d8342a" stroke="#8e1e18" stroke-width="2"/>\n'
    body += box(28, 20, 38, 30, "#2f6fa8", r=5)                # the sleeve
    body += box(28, 20, 38, 6, "#8a4a30", r=3, sw=1)           # the striking strip
    body += ('<path d="M47 31 C52 36 50 42 47 44 C43 42 42 37 47 31 Z" fill="#ffb030" '
             'stroke="#b86a10" stroke-width="2"/>\n')               # a little flame on the label
    return svg(91, 70, f'<g transform="scale(1.3)">{body}</g>\n')


def notice_board():
    """A cork board in a wooden frame, full of pinned papers (lines, no letters): 2 units wide."""
    body = box(4, 4, 192, 132, "#8a6a48", r=10, stroke="#5e4530", sw=8)
    papers = ((22, 18, 44, 54, "#e8e2d0", -4), (74, 22, 40, 36, "#e8dc9a", 3),
              (122, 16, 54, 46, "#cfe0e8", -2), (30, 78, 50, 44, "#e8d0d0", 5),
              (92, 66, 36, 54, "#e8e2d0", -3), (138, 72, 42, 40, "#d8e8c8", 4))
    for x, y, w, h, c, rot in papers:
        lines = "".join(f'<rect x="{x + 6}" y="{y + 10 + k * 9}" width="{w - 12}" height="3" '
                        f'rx="1.5" fill="{darker(c, 0.6)}" opacity="0.6"/>'
                        for k in range(max(1, (h - 14) // 9)))
        body += (f'<g transform="rotate({rot} {x + w / 2} {y + h / 2})">'
                 f'{box(x, y, w, h, c, r=3, sw=2)}{lines}'
                 f'<circle cx="{x + w / 2}" cy="{y + 4}" r="4" fill="#c83a30"/></g>\n')
    return svg(200, 140, body)


def curtain(fill="#7a4a52"):
    """A curtain hanging from its rod, 1.1 units wide and 4 long, with soft folds and a wavy
    hem."""
    body = box(0, 0, 110, 12, "#5a4a3c", r=6)
    body += (f'<path d="M8 10 H102 V372 Q90 392 78 374 Q66 392 54 374 Q42 392 30 374 Q18 392 8 372 Z" '
             f'fill="{fill}" stroke="{darker(fill)}" stroke-width="6" stroke-linejoin="round"/>\n')
    for x in (30, 54, 78):
        body += f'<rect x="{x - 4}" y="16" width="8" height="352" rx="4" fill="{darker(fill, 0.82)}"/>\n'
    return svg(110, 396, body)


def exit_portal():
    """The school's glass front from floor to ceiling: double doors, the right one standing
    open on the night outside, and tall transom windows above. 2.6 units wide, 7.6 high."""
    frame = "#55646e"
    glass = "#1c2c48"
    body = box(4, 4, 252, 752, frame, r=10)
    for x in (22, 134):                                   # the transom windows
        body += box(x, 24, 104, 392, glass, r=6, stroke=darker(frame), sw=6)
    body += box(22, 436, 104, 310, glass, r=6, stroke=darker(frame), sw=6)   # the closed door
    body += box(30, 580, 88, 12, "#a8b4bc", r=6, sw=2)                      # its push bar
    body += box(134, 436, 104, 310, "#0a1222", r=6, stroke=darker(frame), sw=6)  # open doorway
    # The open leaf, swung outwards: seen edge-on as a narrow slanted pane.
    body += ('<path d="M238 436 L254 452 L254 736 L238 746 Z" fill="#2a3c5a" stroke="#3e4c56" '
             'stroke-width="4" stroke-linejoin="round"/>\n')
    for x, y in ((160, 470), (200, 510), (176, 560)):       # stars through the open door
        body += f'<circle cx="{x}" cy="{y}" r="3" fill="#cfd8ee" opacity="0.7"/>\n'
    return svg(260, 760, body)


def exit_sign():
    """The green emergency-exit sign: a running figure heading for a doorway, an arrow under
    it. A pictogram only."""
    green, white = "#2fa35a", "#f2fff6"
    body = box(3, 3, 114, 54, green, r=8)
    body += box(80, 10, 26, 40, white, r=3, sw=0)                              # the doorway
    body += box(86, 16, 14, 34, green, r=2, sw=0)
    body += f'<circle cx="52" cy="14" r="6" fill="{white}"/>\n'                 # head
    body += (f'<path d="M50 22 L44 36 M44 36 L34 44 M44 36 L54 42 L58 50 M48 26 L60 30 '
             f'M48 26 L38 30" fill="none" stroke="{white}" stroke-width="6" stroke-linecap="round" '
             f'stroke-linejoin="round"/>\n')
    body += (f'<path d="M12 30 H26 M20 24 L27 30 L20 36" fill="none" stroke="{white}" '
             f'stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>\n')
    return svg(120, 60, body)


def hall_wall(wall="#35424f", trim="#485868"):
    """The back wall of the entrance hall, 10 units wide and 7.6 high: a dado rail, wainscot,
    coat hooks and two framed class photos."""
    body = f'<rect x="0" y="0" width="1000" height="760" fill="{wall}"/>\n'
    body += f'<rect x="0" y="430" width="1000" height="12" fill="{trim}"/>\n'
    body += f'<rect x="0" y="442" width="1000" height="318" fill="{darker(wall, 0.88)}"/>\n'
    for px in range(20, 1000, 245):
        body += (f'<rect x="{px}" y="470" width="220" height="250" rx="12" fill="none" '
                 f'stroke="{darker(wall, 0.78)}" stroke-width="6"/>\n')
    for x in (160, 560):
        body += box(x, 130, 240, 160, "#6d5a46", r=8)
        body += box(x + 14, 144, 212, 132, "#3a4a5a", r=4, sw=2)
        for row, y in enumerate((190, 236)):
            for k in range(6 - row):
                body += f'<circle cx="{x + 40 + k * 32 + row * 16}" cy="{y}" r="10" fill="#8a98a6"/>\n'
    body += f'<rect x="40" y="360" width="920" height="10" rx="5" fill="{trim}"/>\n'
    for x in range(80, 960, 90):
        body += f'<path d="M{x} 370 V388 Q{x} 396 {x + 8} 396" fill="none" stroke="#8a98a6" stroke-width="5" stroke-linecap="round"/>\n'
    return svg(1000, 760, body)


def fence(fill="#3a4650"):
    """A schoolyard fence, 10 units long and 1.2 high: posts and a wire mesh."""
    body = box(0, 16, 1000, 10, fill, r=5)
    body += f'<path d="' + "".join(f"M{x} 26 L{x + 40} 116 M{x + 40} 26 L{x} 116 " for x in range(0, 1000, 40)) + \
        f'" stroke="{darker(fill, 0.9)}" stroke-width="3" opacity="0.8"/>\n'
    for x in range(10, 1000, 200):
        body += box(x, 6, 16, 112, fill, r=6)
    return svg(1000, 120, body)


def street_lamp(fill="#4a5662"):
    """A lamp post in the schoolyard, 4 units tall."""
    body = box(24, 40, 12, 356, fill, r=5)
    body += box(4, 10, 52, 36, darker(fill, 0.9), r=12)
    body += '<rect x="12" y="38" width="36" height="10" rx="5" fill="#f4e2a8"/>\n'
    body += box(14, 380, 32, 18, fill, r=6)
    return svg(60, 400, body)


def gas_leak():
    """Gas leaking from a tube's valve: a faint, pale green plume that rises and widens, 1.2 units
    wide and 3 tall. It shows where the flame will set the gas alight."""
    defs = hgrad("plume", [(0, "#9be0a0", 0), (50, "#b8f0b0", 0.32), (100, "#9be0a0", 0)])
    body = ('<path d="M52 300 C40 240 70 200 44 150 C20 100 60 60 30 8 L90 8 '
            'C70 60 100 100 80 150 C60 200 84 240 68 300 Z" fill="url(#plume)"/>\n')
    for cx, cy, r in ((60, 250, 7), (52, 180, 9), (70, 110, 11), (48, 46, 12)):
        body += (f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="none" stroke="#c8f4c0" '
                 f'stroke-opacity="0.35" stroke-width="3"/>\n')
    return svg(120, 300, body, defs)


def school_exterior(burnt=False):
    """The school seen from the schoolyard at night, 19.2 units wide and 8 high: two storeys of
    windows, the entrance with its clock, a flagpole and two trees. Burnt, the same building with
    black window holes, soot above them, a broken roof with embers and smoke rising from it."""
    wall, trim, roof = ("#3c4a57", "#52626f", "#26313c") if not burnt else \
        ("#2b3036", "#3a4046", "#1a1d21")
    defs = vgrad("glass", "#1d3554", "#2f5072")
    defs += rgrad("ember", [(0, "#ffd27a", 0.95), (45, "#ff7a2a", 0.7), (100, "#c0301a", 0)])
    # The schoolyard reaches past the trees, its ends rounded off, so that neither the trees
    # nor the ground end in a straight cut.
    ground = ('<rect x="24" y="700" width="1872" height="100" rx="40" fill="#1a232d"/>\n'
              '<rect x="64" y="700" width="1792" height="10" fill="#222d38"/>\n')
    body = ""
    # The building: two wings under one roof, and a higher middle with the entrance in front.
    body += box(120, 250, 1360, 460, wall, r=10)
    if not burnt:
        body += (f'<path d="M100 260 L800 170 L1500 260 Z" fill="{roof}" '
                 f'stroke="{darker(roof)}" stroke-width="10" stroke-linejoin="round"/>\n')
    else:
        # The roof has fallen in: jagged edges and bare rafters against the sky.
        body += (f'<path d="M100 260 L330 230 L380 200 L420 238 L560 214 L620 200 L980 200 '
                 f'L1080 200 L1130 176 L1180 226 L1500 260 Z" fill="{roof}" '
                 f'stroke="{darker(roof)}" stroke-width="10" stroke-linejoin="round"/>\n')
        for x, top in ((400, 170), (460, 186), (1120, 150), (1180, 168)):
            body += (f'<path d="M{x} 240 L{x + 24} {top}" stroke="#121416" stroke-width="12" '
                     f'stroke-linecap="round"/>\n')
    body += box(620, 150, 360, 560, trim, r=10)
    if not burnt:
        body += (f'<path d="M600 160 L800 70 L1000 160 Z" fill="{roof}" '
                 f'stroke="{darker(roof)}" stroke-width="10" stroke-linejoin="round"/>\n')
    else:
        body += (f'<path d="M600 160 L700 110 L760 150 L800 96 L870 140 L930 120 L1000 160 Z" '
                 f'fill="{roof}" stroke="{darker(roof)}" stroke-width="10" '
                 f'stroke-linejoin="round"/>\n')
    # Windows: two rows in each wing, one column over the door.
    windows = [(x, y) for y in (300, 480) for x in list(range(170, 600, 100)) +
               list(range(1030, 1460, 100))]
    windows += [(740, 200), (820, 200)]
    lit = {(270, 300), (1130, 480), (1330, 300)}
    for i, (x, y) in enumerate(windows):
        if burnt:
            body += (f'<path d="M{x - 10} {y} Q{x + 30} {y - 70} {x + 70} {y}" fill="#0d0f11" '
                     f'opacity="0.7"/>\n')  # soot above the window
            body += box(x, y, 60, 110, "#0b0c0e", r=6, stroke="#1e2226")
            if i % 3 == 0:
                body += f'<rect x="{x + 6}" y="{y + 60}" width="48" height="44" rx="4" fill="url(#ember)"/>\n'
        else:
            fill = "#e9cf84" if (x, y) in lit else "url(#glass)"
            body += box(x, y, 60, 110, fill, r=6, stroke=darker(trim, 0.8))
            body += (f'<path d="M{x + 30} {y + 4} V{y + 106} M{x + 4} {y + 52} H{x + 56}" '
                     f'stroke="{darker(trim, 0.8)}" stroke-width="5"/>\n')
    # The entrance: double doors under a canopy, the clock above.
    body += box(730, 560, 140, 150, "#1c2633" if not burnt else "#0c0d0f", r=8)
    body += f'<rect x="797" y="566" width="6" height="144" fill="{darker(trim, 0.7)}"/>\n'
    body += box(700, 530, 200, 30, trim if not burnt else "#24282c", r=8)
    body += (f'<circle cx="800" cy="400" r="56" fill="{"#dfe4ea" if not burnt else "#3a3e42"}" '
             f'stroke="{darker(trim, 0.7)}" stroke-width="10"/>\n')
    if not burnt:
        body += ('<path d="M800 400 V364 M800 400 L826 412" stroke="#2a3440" stroke-width="7" '
                 'stroke-linecap="round"/>\n')
    else:
        body += '<path d="M800 400 L772 436" stroke="#15181b" stroke-width="7" stroke-linecap="round"/>\n'
    # Steps in front of the door.
    body += box(710, 700, 180, 14, "#4a5560" if not burnt else "#2a2e32", r=4)
    # A flagpole and two round trees.
    body += box(60, 330, 10, 372, "#8a96a2" if not burnt else "#4a4f55", r=4)
    if not burnt:
        body += '<path d="M70 340 L150 362 L70 384 Z" fill="#3a6fb0" stroke="#2a5590" stroke-width="4"/>\n'
        body += '<path d="M70 358 L150 362 L70 366 Z" fill="#e8c440"/>\n'
    for cx in (1540, 20):
        body += box(cx - 10, 560, 20, 142, "#3a2e26" if not burnt else "#1a1412", r=6)
        if not burnt:
            body += f'<circle cx="{cx}" cy="520" r="70" fill="#23433a" stroke="#18302a" stroke-width="8"/>\n'
        else:
            body += (f'<path d="M{cx} 580 L{cx - 40} 500 M{cx} 560 L{cx + 36} 490 M{cx} 540 '
                     f'L{cx - 6} 470" stroke="#1a1412" stroke-width="10" stroke-linecap="round"/>\n')
    if burnt:
        # Smoke rising from the broken roof in soft puffs, and embers glowing along it.
        for x, top in ((420, 60), (800, 20), (1150, 50)):
            for k, (dx, r) in enumerate(((0, 46), (-22, 40), (18, 34), (-8, 28))):
                y = 190 - k * (190 - top) // 4
                body += (f'<circle cx="{x + dx}" cy="{y}" r="{r}" fill="#4b5158" '
                         f'opacity="{0.5 - k * 0.08:.2f}"/>\n')
        for x, y in ((380, 214), (560, 206), (760, 140), (930, 132), (1110, 190), (1250, 232)):
            body += f'<ellipse cx="{x}" cy="{y}" rx="34" ry="14" fill="url(#ember)"/>\n'
    # The building was drawn on 1600 wide; the yard adds 160 on either side.
    return svg(1920, 800, ground + f'<g transform="translate(160 0)">\n{body}</g>\n', defs)


# ---- the rooms further in ----------------------------------------------------------------------

def tall_shelf(fill="#4e4a66"):
    """A library bookcase from the floor nearly to the ceiling's half: 2 units wide, 3.4 high,
    four rows of books leaning this way and that."""
    body = box(4, 4, 192, 332, fill, r=10)
    rows = (("#7c5b4a", "#46707a", "#8a7a4e", "#5c4f6e"), ("#5c6f4e", "#7c5b4a", "#46707a"),
            ("#8a7a4e", "#5c4f6e", "#46707a", "#7c5b4a"), ("#46707a", "#8a7a4e", "#7c5b4a"))
    for k, colours in enumerate(rows):
        y = 20 + k * 80
        x = 16
        for i, c in enumerate(colours):
            w = 26 + (i * 7) % 12
            tilt = (-6, 0, 5, 0)[(i + k) % 4]
            body += (f'<g transform="rotate({tilt} {x + w / 2} {y + 58})">'
                     f'{box(x, y + 4, w, 54, c, r=4, sw=3)}</g>\n')
            x += w + 12
        body += f'<rect x="10" y="{y + 58}" width="180" height="8" fill="{darker(fill)}"/>\n'
    return svg(200, 340, body)


def globe():
    """A globe on its stand for the reading table: 0.8 units."""
    body = box(26, 66, 28, 10, "#6d5a46", r=4)
    body += box(36, 52, 8, 18, "#6d5a46", r=3)
    body += '<circle cx="40" cy="32" r="26" fill="#3f6f8a" stroke="#2c4e62" stroke-width="3"/>\n'
    body += ('<path d="M24 22 Q34 16 40 24 Q46 34 36 40 Q28 44 24 36 Z M46 40 Q56 36 60 44 '
             'Q54 52 46 50 Z" fill="#6f8f5a" stroke="#4e6840" stroke-width="2"/>\n')
    body += '<path d="M14 32 A26 26 0 0 0 66 32" fill="none" stroke="#b8964a" stroke-width="3"/>\n'
    return svg(80, 80, body)


def lab_bench():
    """The chemistry lab's bench: a dark stone top on white cupboards, a sink tap and three
    flasks. 3 units wide, 1.6 high."""
    body = box(4, 34, 292, 20, "#3c4148", r=6)
    body += box(14, 52, 272, 104, "#8e9aa2", r=8)
    for x in (30, 118, 206):
        body += box(x, 66, 64, 76, "#7c8890", r=6)
        body += f'<rect x="{x + 26}" y="76" width="12" height="5" rx="2.5" fill="#4e5a62"/>\n'
    body += (f'<path d="M236 34 V12 Q236 4 244 4 H256 Q262 4 262 12 V18" fill="none" '
             f'stroke="#9aa2a8" stroke-width="6" stroke-linecap="round"/>\n')
    for x, c, h in ((40, "#6ad0a0", 26), (80, "#e27ab0", 22), (150, "#7ab4e2", 28)):
        body += (f'<path d="M{x - 4} {34 - h} H{x + 4} V{34 - h + 10} L{x + 12} 32 H{x - 12} '
                 f'L{x - 4} {34 - h + 10} Z" fill="{c}" fill-opacity="0.8" stroke="{darker(c)}" '
                 f'stroke-width="2" stroke-linejoin="round"/>\n')
    return svg(300, 160, body)


def fume_hood(fill="#7f8b93"):
    """A fume hood hanging from the ceiling: the duct and the wide hood, 2 units wide, 2.6 high."""
    body = box(70, 0, 60, 170, darker(fill, 0.9), r=6)
    body += (f'<path d="M70 166 H130 L192 246 Q196 256 186 256 H14 Q4 256 8 246 Z" fill="{fill}" '
             f'stroke="{darker(fill)}" stroke-width="6" stroke-linejoin="round"/>\n')
    body += f'<rect x="22" y="240" width="156" height="8" rx="4" fill="{darker(fill, 0.7)}"/>\n'
    return svg(200, 260, body)


def alarm_lamp(on=True):
    """The red alarm light on the lab's wall: a dome on a base."""
    glow = "#ff5040" if on else "#7a2a24"
    body = box(6, 40, 48, 14, "#4a5058", r=5)
    body += f'<path d="M10 42 Q10 6 30 6 Q50 6 50 42 Z" fill="{glow}" stroke="{darker(glow)}" stroke-width="3"/>\n'
    body += '<path d="M22 16 Q26 12 30 12" fill="none" stroke="#ffd0c8" stroke-width="4" stroke-linecap="round"/>\n'
    return svg(60, 56, body)


def vaulting_box(top="#d8c8a0", side="#8a6a48"):
    """The gym's vaulting box: a padded top on stacked wooden frames, 1.6 units wide, 1.4 high."""
    body = box(10, 4, 140, 26, top, r=10)
    for k in range(4):
        y = 30 + k * 26
        inset = 4 + k * 3
        body += box(10 - inset + 4, y, 140 + 2 * inset - 8, 26, side if k % 2 == 0 else darker(side, 0.9), r=5)
    body += box(60, 64, 40, 18, darker(side, 0.7), r=8)
    return svg(160, 140, body)


def gym_mat(fill="#3a6ea0"):
    """A thick blue mat lying on the floor, 3 units long, 0.4 high."""
    body = box(4, 4, 292, 32, fill, r=12)
    for x in (76, 150, 224):
        body += f'<rect x="{x}" y="8" width="4" height="24" rx="2" fill="{darker(fill, 0.8)}"/>\n'
    return svg(300, 40, body)


def basketball_hoop():
    """A basketball board and ring on the end wall, 1.4 units wide."""
    body = box(10, 4, 120, 80, "#d8dee4", r=8)
    body += box(44, 34, 52, 36, "#d8dee4", r=4, stroke="#c04a30", sw=5)
    body += '<ellipse cx="70" cy="92" rx="30" ry="6" fill="none" stroke="#e06a30" stroke-width="5"/>\n'
    for x in (46, 58, 70, 82, 94):
        body += f'<path d="M{x} 94 L{70 + (x - 70) * 0.6} 126" stroke="#e8e8e8" stroke-width="2" opacity="0.8"/>\n'
    return svg(140, 130, body)


def ball(fill="#d86a2a"):
    """A ball from the gym's trolley, 0.6 units."""
    body = f'<circle cx="30" cy="30" r="27" fill="{fill}" stroke="{darker(fill)}" stroke-width="3"/>\n'
    body += (f'<path d="M3 30 H57 M30 3 V57 M12 10 Q30 30 12 50 M48 10 Q30 30 48 50" fill="none" '
             f'stroke="{darker(fill, 0.6)}" stroke-width="2.5"/>\n')
    return svg(60, 60, body)


def piano(fill="#2e2a30"):
    """An upright piano: the case, the keyboard and its lid, pedals. 2.2 units wide, 1.9 high."""
    body = box(6, 4, 208, 120, fill, r=10)
    body += box(0, 110, 220, 20, darker(fill, 0.9), r=6)
    body += box(10, 128, 200, 16, "#ece6d8", r=3, sw=2)
    for x in range(22, 206, 14):
        body += f'<rect x="{x}" y="128" width="7" height="10" rx="1.5" fill="#1c1a1e"/>\n'
    body += box(20, 144, 18, 44, darker(fill, 0.9), r=5) + box(182, 144, 18, 44, darker(fill, 0.9), r=5)
    body += f'<rect x="96" y="176" width="28" height="8" rx="4" fill="#b8964a"/>\n'
    body += box(70, 24, 80, 50, "#e8e2d0", r=4, sw=2)  # sheet music, lines only
    for y in (34, 44, 54, 64):
        body += f'<rect x="78" y="{y}" width="64" height="2" fill="#8a8478"/>\n'
    return svg(220, 190, body)


def drum_kit():
    """A drum kit: the bass drum with its pedal, a tom and a cymbal on its stand. 1.8 units wide,
    1.6 high."""
    body = f'<line x1="150" y1="40" x2="150" y2="156" stroke="#9aa2a8" stroke-width="5"/>\n'
    body += '<ellipse cx="150" cy="36" rx="28" ry="6" fill="#d8b040" stroke="#9a7a20" stroke-width="3"/>\n'
    body += '<circle cx="76" cy="110" r="46" fill="#b03a4a" stroke="#7a2432" stroke-width="5"/>\n'
    body += '<circle cx="76" cy="110" r="32" fill="#e8e2d8" stroke="#b8b2a8" stroke-width="3"/>\n'
    body += box(50, 44, 56, 30, "#b03a4a", r=8)
    body += box(130, 150, 40, 8, "#7c848a", r=4)
    return svg(180, 160, body)


def music_stand(fill="#3c4650"):
    """A music stand, 0.8 units wide and 1.5 high."""
    body = box(30, 40, 8, 104, fill, r=3)
    body += f'<path d="M10 148 L34 128 L58 148" fill="none" stroke="{fill}" stroke-width="6" stroke-linecap="round"/>\n'
    body += (f'<path d="M4 8 H64 L60 44 H8 Z" fill="{fill}" stroke="{darker(fill)}" '
             f'stroke-width="4" stroke-linejoin="round"/>\n')
    return svg(68, 150, body)


def workbench(top="#a07a50"):
    """The woodwork room's bench: a thick beech top, a vice at its end, a shelf under it.
    2.4 units wide, 1.2 high."""
    body = box(4, 4, 232, 26, top, r=6)
    body += box(200, 26, 34, 22, "#6c7880", r=4)
    body += box(20, 28, 18, 88, darker(top, 0.8), r=5) + box(190, 28, 18, 88, darker(top, 0.8), r=5)
    body += box(24, 76, 180, 14, darker(top, 0.9), r=4)
    return svg(240, 120, body)


def band_saw(fill="#4f7a6a"):
    """A band saw standing on the floor: the tall frame, the table and the blade. 1.2 units wide,
    2.4 high."""
    body = box(20, 4, 80, 236, fill, r=16)
    body += box(34, 24, 52, 80, darker(fill, 0.7), r=10)
    body += box(34, 130, 52, 80, darker(fill, 0.7), r=10)
    body += box(0, 112, 120, 14, "#8e9aa2", r=4)
    body += '<rect x="58" y="104" width="4" height="30" fill="#d8dee4"/>\n'
    return svg(120, 240, body)


def planks(fill="#9a7650"):
    """A stack of planks on the floor, 2 units long, 0.6 high."""
    body = ""
    for k, (x, w) in enumerate(((4, 192), (14, 176), (8, 180))):
        body += box(x, 4 + k * 18, w, 18, fill if k % 2 == 0 else darker(fill, 0.9), r=5)
    return svg(200, 64, body)


def tool_board():
    """A pegboard of tool outlines on the wall: saws, hammers, a square (shapes only)."""
    body = box(4, 4, 292, 172, "#6e6250", r=10)
    for x in range(24, 290, 24):
        for y in range(22, 170, 24):
            body += f'<circle cx="{x}" cy="{y}" r="2" fill="#4e4438"/>\n'
    body += ('<path d="M30 30 H90 L90 60 L30 90 Z" fill="#b8c0c6" stroke="#7c848a" stroke-width="3" '
             'stroke-linejoin="round"/>\n')
    body += box(110, 30, 12, 110, "#8a5a30", r=4) + box(98, 26, 36, 18, "#7c848a", r=4)
    body += box(160, 30, 12, 110, "#8a5a30", r=4) + box(148, 26, 36, 18, "#7c848a", r=4)
    body += ('<path d="M210 30 H270 V46 H226 V140 H210 Z" fill="#c8a858" stroke="#8a7430" '
             'stroke-width="3" stroke-linejoin="round"/>\n')
    return svg(300, 180, body)


def acoustic_panels(fill="#4a3e58"):
    """Soft acoustic panels in a row for the music room's wall, 4 units wide, 1.6 high."""
    body = ""
    for k in range(4):
        body += box(4 + k * 100, 4, 92, 152, fill if k % 2 == 0 else darker(fill, 0.9), r=14)
        body += f'<rect x="{20 + k * 100}" y="20" width="60" height="120" rx="10" fill="none" stroke="{darker(fill, 0.8)}" stroke-width="4"/>\n'
    return svg(400, 160, body)


def wall_bars(fill="#9a7a50"):
    """Wall bars (a climbing frame against the wall), 2.4 units wide and 5 high."""
    body = box(4, 4, 20, 492, fill, r=8) + box(216, 4, 20, 492, fill, r=8)
    for y in range(30, 480, 40):
        body += box(20, y, 200, 10, darker(fill, 0.9), r=5, sw=2)
    return svg(240, 500, body)


def periodic_chart():
    """The lab's wall chart: rows of coloured squares, no letters."""
    body = box(4, 4, 292, 172, "#d8dcd4", r=8)
    colours = ("#e2a07a", "#a0c8e2", "#c8e2a0", "#e2d07a", "#c8a0e2")
    for row in range(6):
        for col in range(14):
            if row < 2 and 1 < col < 12:
                continue
            c = colours[(row + col // 3) % len(colours)]
            body += f'<rect x="{16 + col * 19}" y="{20 + row * 24}" width="16" height="20" rx="3" fill="{c}"/>\n'
    return svg(300, 180, body)
