"""The school's sprites: flat shapes, rounded corners, an outline a little darker than the fill
(about 3 % of the sprite's height). 100 pixels per world unit."""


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


def wall_layer(wall, trim, window=True, lockers=None, boards=None):
    """One repeat (10 units) of a room's back wall; windows are holes the sky shows through."""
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
    return svg(w, h, body)


def night_sky():
    defs = vgrad("sky", "#0b1428", "#1d2f4f")
    body = f'<rect x="0" y="0" width="1000" height="950" fill="url(#sky)"/>\n'
    stars = [(60, 80), (210, 40), (330, 120), (470, 60), (590, 150), (720, 50), (860, 110),
             (940, 30), (140, 200), (400, 230), (780, 220), (520, 300)]
    for x, y in stars:
        body += f'<circle cx="{x}" cy="{y}" r="3" fill="#cfd8ee" opacity="0.8"/>\n'
    body += '<circle cx="700" cy="250" r="46" fill="#e8ecf4"/><circle cx="720" cy="238" r="40" fill="#1a2a48"/>\n'
    # Roofs of the town far away.
    body += ('<path d="M0 520 L0 420 L80 420 L120 380 L160 420 L260 420 L260 360 L330 360 '
             'L330 430 L450 430 L500 390 L550 430 L640 430 L640 370 L700 370 L700 440 L820 440 '
             'L870 400 L920 440 L1000 440 L1000 520 Z" fill="#14213a" stroke="#0f1a2e" stroke-width="6"/>\n')
    body += '<rect x="0" y="520" width="1000" height="430" fill="#14213a"/>\n'
    for x, y in [(280, 380), (300, 400), (660, 390), (90, 440), (520, 450)]:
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
