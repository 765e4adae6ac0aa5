"""The seasonal event screen's art (assets/ui/): a banner and a backdrop for Halloween and for
Christmas. The banners leave their middle plain: the game writes the season's title across it."""
import math
import random
from artkit import write, svg, lin_grad, rad_grad, shade
from effects import star_path

S = 'stroke-linejoin="round" stroke-linecap="round"'


def pumpkin(x, y, r, face=True):
    body = "".join(f'<ellipse cx="{x + dx * r:.1f}" cy="{y:.1f}" rx="{r * w:.1f}" ry="{r * 0.82:.1f}" fill="#ffab5e" stroke="#d97a3a" stroke-width="{max(2, r * 0.09):.1f}"/>'
                   for dx, w in ((-0.42, 0.62), (0.42, 0.62), (0, 0.66)))
    stem = f'<path d="M{x:.1f} {y - r * 0.78:.1f} Q{x + r * 0.05:.1f} {y - r * 1.1:.1f} {x + r * 0.3:.1f} {y - r * 1.15:.1f}" stroke="#7a9a52" stroke-width="{max(3, r * 0.16):.1f}" fill="none" {S}/>'
    if not face:
        return body + stem
    e = r * 0.2
    eyes = (f'<path d="M{x - r * 0.42:.1f} {y - r * 0.05:.1f} l{e:.1f} {-e * 1.3:.1f} l{e:.1f} {e * 1.3:.1f} Z" fill="#7a4a2a"/>'
            f'<path d="M{x + r * 0.02:.1f} {y - r * 0.05:.1f} l{e:.1f} {-e * 1.3:.1f} l{e:.1f} {e * 1.3:.1f} Z" fill="#7a4a2a"/>')
    smile = f'<path d="M{x - r * 0.4:.1f} {y + r * 0.22:.1f} Q{x:.1f} {y + r * 0.6:.1f} {x + r * 0.4:.1f} {y + r * 0.22:.1f}" stroke="#7a4a2a" stroke-width="{max(2, r * 0.1):.1f}" fill="none" {S}/>'
    blush = (f'<ellipse cx="{x - r * 0.55:.1f}" cy="{y + r * 0.2:.1f}" rx="{r * 0.14:.1f}" ry="{r * 0.08:.1f}" fill="#ff8fab" opacity="0.6"/>'
             f'<ellipse cx="{x + r * 0.55:.1f}" cy="{y + r * 0.2:.1f}" rx="{r * 0.14:.1f}" ry="{r * 0.08:.1f}" fill="#ff8fab" opacity="0.6"/>')
    return body + stem + eyes + smile + blush


def bat(x, y, s, colour="#8a6bbf", opacity=1):
    d = ("M0 4 C-6 -2 -16 -4 -24 0 C-18 4 -18 8 -20 12 C-14 10 -10 12 -8 16 C-6 12 -3 11 0 12 "
         "C3 11 6 12 8 16 C10 12 14 10 20 12 C18 8 18 4 24 0 C16 -4 6 -2 0 4 Z")
    return (f'<g transform="translate({x} {y}) scale({s})" opacity="{opacity}"><path d="{d}" fill="{colour}"/>'
            f'<circle cx="-3" cy="3" r="1.6" fill="#fff"/><circle cx="3" cy="3" r="1.6" fill="#fff"/></g>')


def ghost(x, y, s):
    return (f'<g transform="translate({x} {y}) scale({s})"><path d="M-20 20 L-20 -4 C-20 -18 -10 -26 0 -26 C10 -26 20 -18 20 -4 L20 20 '
            'L13 14 L6 20 L0 14 L-6 20 L-13 14 Z" fill="#fffaff" stroke="#c9b3f0" stroke-width="3" stroke-linejoin="round"/>'
            '<circle cx="-7" cy="-6" r="3" fill="#6b4a5e"/><circle cx="7" cy="-6" r="3" fill="#6b4a5e"/>'
            '<ellipse cx="0" cy="4" rx="4" ry="3" fill="#6b4a5e"/>'
            '<ellipse cx="-12" cy="2" rx="3.5" ry="2" fill="#ff8fab" opacity="0.6"/><ellipse cx="12" cy="2" rx="3.5" ry="2" fill="#ff8fab" opacity="0.6"/></g>')


def pine(x, y, h, colour="#7fcf8a", snow=True):
    w = h * 0.62
    tiers = ""
    for i, f in enumerate((0.0, 0.3, 0.58)):
        top = y - h + f * h
        tw = w * (0.55 + f * 0.8) / 1.0
        tiers += (f'<path d="M{x:.1f} {top:.1f} L{x + tw / 2:.1f} {top + h * 0.42:.1f} Q{x:.1f} {top + h * 0.48:.1f} {x - tw / 2:.1f} {top + h * 0.42:.1f} Z" '
                  f'fill="{shade(colour, 1 - i * 0.06)}" stroke="{shade(colour, 0.72)}" stroke-width="3" {S}/>')
        if snow:
            tiers += f'<path d="M{x - tw * 0.18:.1f} {top + h * 0.12:.1f} L{x:.1f} {top + h * 0.02:.1f} L{x + tw * 0.18:.1f} {top + h * 0.12:.1f} Q{x:.1f} {top + h * 0.17:.1f} {x - tw * 0.18:.1f} {top + h * 0.12:.1f} Z" fill="#fff"/>'
    trunk = f'<rect x="{x - h * 0.06:.1f}" y="{y - h * 0.02:.1f}" width="{h * 0.12:.1f}" height="{h * 0.12:.1f}" rx="3" fill="#c9a07a"/>'
    return trunk + tiers


def snowflake(x, y, r, opacity=0.9):
    arms = "".join(f'<path d="M{x:.1f} {y:.1f} L{x + r * math.cos(a):.1f} {y + r * math.sin(a):.1f}" stroke="#fff" stroke-width="{max(1.5, r * 0.22):.1f}" {S}/>'
                   for a in (i * math.pi / 3 for i in range(6)))
    return f'<g opacity="{opacity}">{arms}<circle cx="{x:.1f}" cy="{y:.1f}" r="{r * 0.25:.1f}" fill="#fff"/></g>'


def bauble(x, y, r, colour):
    return (f'<circle cx="{x}" cy="{y}" r="{r}" fill="{colour}" stroke="{shade(colour, 0.75)}" stroke-width="2.5"/>'
            f'<circle cx="{x - r * 0.35:.1f}" cy="{y - r * 0.35:.1f}" r="{r * 0.28:.1f}" fill="#fff" opacity="0.7"/>'
            f'<rect x="{x - r * 0.3:.1f}" y="{y - r * 1.25:.1f}" width="{r * 0.6:.1f}" height="{r * 0.4:.1f}" rx="1.5" fill="#ffd97a"/>')


def holly(x, y, s):
    leaf = "M0 0 C6 -6 14 -6 20 -2 C16 0 16 4 18 8 C12 6 8 8 6 12 C4 6 2 4 0 0 Z"
    return (f'<g transform="translate({x} {y}) scale({s})">'
            f'<path d="{leaf}" fill="#7fcf8a" stroke="#4f9f7c" stroke-width="2" {S}/>'
            f'<path d="{leaf}" transform="scale(-1 1)" fill="#7fcf8a" stroke="#4f9f7c" stroke-width="2" {S}/>'
            '<circle cx="-4" cy="-2" r="4.5" fill="#ff6b6b"/><circle cx="4" cy="-2" r="4.5" fill="#ff6b6b"/><circle cx="0" cy="-7" r="4.5" fill="#ff7f7f"/>'
            '<circle cx="-5.5" cy="-3.5" r="1.4" fill="#fff" opacity="0.8"/></g>')


def board(w, h, top, bottom, rim, inner):
    """A soft signboard: shadowed base, gradient face with a cream inset where the title goes."""
    return (f'<rect x="14" y="{26 + 8}" width="{w - 28}" height="{h - 44}" rx="46" fill="{shade(rim, 0.8)}"/>'
            f'<rect x="14" y="26" width="{w - 28}" height="{h - 44}" rx="46" fill="url(#face)" stroke="{rim}" stroke-width="6"/>'
            f'<rect x="54" y="58" width="{w - 108}" height="{h - 112}" rx="30" fill="{inner}" opacity="0.35"/>'
            f'<rect x="46" y="36" width="{w - 92}" height="12" rx="6" fill="#fff" opacity="0.45"/>')


def banner_halloween():
    w, h = 500, 160
    body = board(w, h, "#c9b3f0", "#a78bdb", "#8a6cc4", "#fff")
    body += "".join(bat(x, y, s, "#6e56a3") for x, y, s in ((120, 18, 0.9), (250, 10, 1.1), (380, 18, 0.9)))
    body += pumpkin(40, 124, 34) + pumpkin(462, 124, 34)
    body += pumpkin(84, 140, 18, face=False) + pumpkin(418, 140, 18, face=False)
    body += "".join(f'<path d="{star_path(x, y, r)}" fill="#ffe17a" stroke="#e0a23a" stroke-width="1.5"/>'
                    for x, y, r in ((90, 52, 7), (410, 52, 7), (70, 86, 5), (432, 86, 5)))
    write("ui/event_banner_halloween.svg", svg(w, h, body, lin_grad("face", "#d9c8f5", "#a98ddd")))


def banner_christmas():
    w, h = 500, 160
    body = board(w, h, "#ffb3b3", "#ff8f8f", "#d96a6a", "#fff")
    # Snow along the top of the board.
    snow = "M14 64 L14 60 C14 40 30 26 60 26 L440 26 C470 26 486 40 486 60 L486 64 "
    for i in range(12, 0, -1):
        x = 14 + i * (472 / 12)
        snow += f"Q{x - 472 / 24:.1f} {50 + (i % 3) * 6} {x - 472 / 12:.1f} {44 + (i % 2) * 4} "
    body += f'<path d="{snow}Z" fill="#ffffff" stroke="#dfe9f5" stroke-width="3" {S}/>'
    body += holly(44, 36, 1.6) + holly(456, 36, 1.6)
    # A string of baubles hanging below the board.
    body += '<path d="M70 134 Q250 168 430 134" stroke="#7fcf8a" stroke-width="5" fill="none" stroke-linecap="round"/>'
    body += "".join(bauble(x, y, 9, c) for x, y, c in ((120, 150, "#9fcdf5"), (190, 160, "#ffd97a"), (250, 162, "#ff8fab"),
                                                       (310, 160, "#c9b3f0"), (380, 150, "#9fcdf5")))
    body += pine(30, 150, 64) + pine(472, 150, 64)
    write("ui/event_banner_christmas.svg", svg(w, h, body, lin_grad("face", "#ffd0d0", "#ff9f9f")))


def backdrop_halloween():
    w, h = 540, 1200
    rnd = random.Random(31)
    body = f'<rect width="{w}" height="{h}" fill="url(#sky)"/>'
    body += f'<circle cx="410" cy="300" r="150" fill="url(#glow)"/>'
    body += '<circle cx="410" cy="300" r="70" fill="#fff6d8"/><circle cx="388" cy="284" r="12" fill="#f5e6b8"/><circle cx="430" cy="318" r="8" fill="#f5e6b8"/>'
    for _ in range(38):
        x, y, r = rnd.uniform(10, 530), rnd.uniform(180, 800), rnd.uniform(2, 5)
        body += f'<path d="{star_path(x, y, r)}" fill="#fff8d8" opacity="{rnd.uniform(0.5, 0.95):.2f}"/>'
    body += "".join(bat(x, y, s, "#6e56a3", 0.8) for x, y, s in ((110, 360, 1.3), (200, 300, 0.9), (300, 420, 1.1), (480, 520, 0.8)))
    # Rolling hills, far to near, and a little house on the far one.
    body += '<path d="M0 900 C120 840 220 860 320 880 C420 900 480 850 540 860 L540 1200 L0 1200 Z" fill="#b9a3e3"/>'
    body += ('<g transform="translate(380 800)"><rect x="0" y="20" width="80" height="60" rx="6" fill="#9b84d0"/>'
             '<path d="M-10 24 L40 -16 L90 24 Z" fill="#8a6cc4"/><rect x="30" y="44" width="20" height="36" rx="4" fill="#ffe17a"/>'
             '<rect x="8" y="34" width="14" height="14" rx="3" fill="#ffe17a"/><rect x="58" y="34" width="14" height="14" rx="3" fill="#ffe17a"/></g>')
    body += '<path d="M0 980 C140 930 260 960 380 990 C460 1010 500 980 540 985 L540 1200 L0 1200 Z" fill="#a78bdb"/>'
    body += '<path d="M0 1060 C120 1030 300 1040 400 1070 C470 1090 510 1070 540 1072 L540 1200 L0 1200 Z" fill="#9579cf"/>'
    body += ghost(90, 880, 1.3) + ghost(470, 930, 1.0)
    body += pumpkin(70, 1080, 34) + pumpkin(150, 1100, 22) + pumpkin(460, 1090, 30) + pumpkin(390, 1110, 18, face=False)
    defs = (lin_grad("sky", "#6e5aa8", "#c9b3f0") + rad_grad("glow", "#fff6d8", "#fff6d8", 0.55, 0))
    write("ui/event_bg_halloween.svg", svg(w, h, body, defs))


def backdrop_christmas():
    w, h = 540, 1200
    rnd = random.Random(12)
    body = f'<rect width="{w}" height="{h}" fill="url(#sky)"/>'
    # Northern-light ribbons.
    body += '<path d="M-20 420 C120 330 260 470 560 340" stroke="#c8f0dc" stroke-width="46" fill="none" opacity="0.45" stroke-linecap="round"/>'
    body += '<path d="M-20 520 C160 440 320 560 560 450" stroke="#ffd6e4" stroke-width="34" fill="none" opacity="0.4" stroke-linecap="round"/>'
    for _ in range(46):
        body += snowflake(rnd.uniform(10, 530), rnd.uniform(180, 1000), rnd.uniform(4, 9), rnd.uniform(0.55, 0.95))
    body += '<path d="M0 880 C120 820 240 850 340 870 C440 890 500 840 540 850 L540 1200 L0 1200 Z" fill="#eef6ff"/>'
    body += "".join(pine(x, y, hh, "#9fdcb0") for x, y, hh in ((60, 880, 110), (130, 900, 80), (470, 870, 120)))
    # A cottage with a warm window and a snowy roof.
    body += ('<g transform="translate(250 790)"><rect x="0" y="30" width="110" height="80" rx="8" fill="#ffd0d0" stroke="#e8a0a0" stroke-width="3"/>'
             '<path d="M-14 36 L55 -18 L124 36 Z" fill="#ff9f9f" stroke="#d96a6a" stroke-width="3" stroke-linejoin="round"/>'
             '<path d="M-14 36 L55 -18 L124 36 L118 42 Q90 30 55 34 Q20 30 -8 42 Z" fill="#fff"/>'
             '<rect x="44" y="64" width="24" height="46" rx="5" fill="#c9a07a"/>'
             '<rect x="12" y="52" width="22" height="22" rx="4" fill="#ffe17a"/><rect x="78" y="52" width="22" height="22" rx="4" fill="#ffe17a"/>'
             '<rect x="78" y="-8" width="16" height="30" rx="3" fill="#e8a0a0"/></g>')
    body += '<path d="M0 990 C150 950 280 970 400 1000 C470 1015 510 995 540 998 L540 1200 L0 1200 Z" fill="#ffffff"/>'
    body += '<path d="M0 1070 C130 1045 300 1050 420 1080 C480 1095 515 1080 540 1082 L540 1200 L0 1200 Z" fill="#e6f1ff"/>'
    # A snow-cat: two balls, ears, a scarf.
    body += ('<g transform="translate(440 1030)"><circle cx="0" cy="20" r="34" fill="#fff" stroke="#d6e4f5" stroke-width="3"/>'
             '<circle cx="0" cy="-30" r="24" fill="#fff" stroke="#d6e4f5" stroke-width="3"/>'
             '<path d="M-20 -44 L-16 -62 L-6 -50 Z M20 -44 L16 -62 L6 -50 Z" fill="#fff" stroke="#d6e4f5" stroke-width="3" stroke-linejoin="round"/>'
             '<circle cx="-8" cy="-32" r="3" fill="#6b4a5e"/><circle cx="8" cy="-32" r="3" fill="#6b4a5e"/>'
             '<path d="M-4 -24 Q0 -20 4 -24" stroke="#6b4a5e" stroke-width="2.5" fill="none" stroke-linecap="round"/>'
             '<path d="M-24 -10 Q0 0 24 -10 L24 -2 Q0 8 -24 -2 Z M10 -4 L18 22 L8 22 Z" fill="#ff8f8f"/></g>')
    body += "".join(f'<g transform="translate({x} {y})"><rect x="-18" y="-16" width="36" height="32" rx="5" fill="{c}"/>'
                    f'<rect x="-4" y="-16" width="8" height="32" fill="#fff" opacity="0.8"/><rect x="-18" y="-4" width="36" height="8" fill="#fff" opacity="0.8"/></g>'
                    for x, y, c in ((80, 1090, "#c9b3f0"), (124, 1100, "#9fcdf5"), (100, 1064, "#ffa8c0")))
    defs = lin_grad("sky", "#9fc4ef", "#e6f4ff")
    write("ui/event_bg_christmas.svg", svg(w, h, body, defs))


def build():
    banner_halloween()
    banner_christmas()
    backdrop_halloween()
    backdrop_christmas()


if __name__ == "__main__":
    build()
