"""Simple rounded flags, one per lower-case country code, plus the neutral "unknow"."""
import math
from artkit import write, svg

W, H = 60, 40


def star(cx, cy, r, c, inner=0.42, rot=0):
    pts = []
    for i in range(10):
        rr = r if i % 2 == 0 else r * inner
        a = math.radians(rot) + i * math.pi / 5
        pts.append(f"{cx + rr * math.sin(a):.2f} {cy - rr * math.cos(a):.2f}")
    return f'<path d="M{" L".join(pts)} Z" fill="{c}"/>'


def hstripes(*cs, weights=None):
    weights = weights or [1] * len(cs)
    total, y, out = sum(weights), 0, ""
    for c, w in zip(cs, weights):
        h = H * w / total
        out += f'<rect x="0" y="{y:.2f}" width="{W}" height="{h + 0.1:.2f}" fill="{c}"/>'
        y += h
    return out


def vstripes(*cs, weights=None):
    weights = weights or [1] * len(cs)
    total, x, out = sum(weights), 0, ""
    for c, w in zip(cs, weights):
        w2 = W * w / total
        out += f'<rect x="{x:.2f}" y="0" width="{w2 + 0.1:.2f}" height="{H}" fill="{c}"/>'
        x += w2
    return out


def nordic(bg, cross, inner=None):
    out = f'<rect width="{W}" height="{H}" fill="{bg}"/><rect x="16" y="0" width="10" height="{H}" fill="{cross}"/><rect x="0" y="15" width="{W}" height="10" fill="{cross}"/>'
    if inner:
        out += f'<rect x="19" y="0" width="4" height="{H}" fill="{inner}"/><rect x="0" y="18" width="{W}" height="4" fill="{inner}"/>'
    return out


def union(x=0, y=0, w=W, h=H):
    sx, sy = w / W, h / H
    return (f'<g transform="translate({x} {y}) scale({sx} {sy})"><rect width="{W}" height="{H}" fill="#2f4fa0"/>'
            f'<path d="M0 0 L{W} {H} M{W} 0 L0 {H}" stroke="#fff" stroke-width="8"/><path d="M0 0 L{W} {H} M{W} 0 L0 {H}" stroke="#d9304a" stroke-width="3"/>'
            f'<rect x="24" y="0" width="12" height="{H}" fill="#fff"/><rect x="0" y="14" width="{W}" height="12" fill="#fff"/>'
            f'<rect x="26.5" y="0" width="7" height="{H}" fill="#d9304a"/><rect x="0" y="16.5" width="{W}" height="7" fill="#d9304a"/></g>')


RED, WHITE, BLUE, GREEN, YELLOW, BLACK = "#e8464f", "#ffffff", "#2f5bb0", "#2f9a5a", "#ffd24a", "#3a3440"

FLAGS = {
    "af": vstripes(BLACK, "#d9304a", "#2f9a4a") + '<circle cx="30" cy="20" r="7" fill="none" stroke="#fff" stroke-width="2"/>',
    "vn": f'<rect width="{W}" height="{H}" fill="#e03a3e"/>' + star(30, 21, 11, YELLOW),
    "ae": hstripes("#2f9a5a", WHITE, BLACK) + f'<rect x="0" y="0" width="16" height="{H}" fill="#e03a3e"/>',
    "jp": f'<rect width="{W}" height="{H}" fill="#fff"/><circle cx="30" cy="20" r="11" fill="#e0304a"/>',
    "kr": (f'<rect width="{W}" height="{H}" fill="#fff"/><circle cx="30" cy="20" r="10" fill="#2f5bb0"/><path d="M20 20 A10 10 0 0 1 40 20 A5 5 0 0 1 30 20 A5 5 0 0 0 20 20 Z" fill="#e0304a"/>'
           + "".join(f'<g transform="rotate({a} 30 20)"><rect x="6" y="17" width="8" height="1.8" fill="{BLACK}"/><rect x="6" y="20" width="8" height="1.8" fill="{BLACK}"/><rect x="6" y="23" width="8" height="1.8" fill="{BLACK}"/></g>' for a in (34, 146, -34, -146))),
    "us": hstripes(*([RED, WHITE] * 6 + [RED])) + '<rect x="0" y="0" width="26" height="21.5" fill="#3a4f9a"/>'
          + "".join(f'<circle cx="{3 + 4 * i + (2 if j % 2 else 0)}" cy="{3 + 3.6 * j}" r="1" fill="#fff"/>' for j in range(5) for i in range(6 - (j % 2))),
    "th": hstripes(RED, WHITE, "#2f3f8a", WHITE, RED, weights=[1, 1, 2, 1, 1]),
    "ca": vstripes(RED, WHITE, RED, weights=[1, 2, 1]) + f'<path d="M30 8 L32 13 L36 11 L35 18 L39 16 L38 20 L41 21 L34 26 L35 29 L31 28 L31 33 L29 33 L29 28 L25 29 L26 26 L19 21 L22 20 L21 16 L25 18 L24 11 L28 13 Z" fill="{RED}"/>',
    "au": f'<rect width="{W}" height="{H}" fill="#2f4fa0"/>' + union(0, 0, 30, 20) + star(15, 31, 5, WHITE, 0.45) + star(46, 10, 3, WHITE) + star(52, 20, 3, WHITE) + star(44, 26, 3, WHITE) + star(48, 33, 3, WHITE),
    "gb": union(),
    "fr": vstripes("#2f4fa0", WHITE, RED),
    "de": hstripes(BLACK, "#d9304a", "#ffcc3a"),
    "it": vstripes("#2f9a5a", WHITE, RED),
    "es": hstripes("#d9304a", "#ffcc3a", "#d9304a", weights=[1, 2, 1]) + '<rect x="12" y="15" width="8" height="10" rx="2" fill="#d9304a" opacity="0.6"/>',
    "pt": vstripes("#2f8a4a", "#e0304a", weights=[2, 3]) + '<circle cx="24" cy="20" r="7" fill="#ffcc3a" stroke="#fff" stroke-width="1.5"/>',
    "nl": hstripes("#d9304a", WHITE, "#2f4fa0"),
    "be": vstripes(BLACK, "#ffd24a", RED),
    "ch": f'<rect width="{W}" height="{H}" fill="#e0304a"/><rect x="26" y="9" width="8" height="22" fill="#fff"/><rect x="19" y="16" width="22" height="8" fill="#fff"/>',
    "at": hstripes(RED, WHITE, RED),
    "se": nordic("#2f6fb8", "#ffcc3a"),
    "no": nordic("#e0304a", WHITE, "#2f3f8a"),
    "dk": nordic("#e0304a", WHITE),
    "fi": nordic(WHITE, "#2f5bb0"),
    "ie": vstripes("#2f9a5a", WHITE, "#ff9a3a"),
    "pl": hstripes(WHITE, "#e0304a"),
    "ru": hstripes(WHITE, "#2f5bb0", "#e0304a"),
    "ua": hstripes("#3a6fd0", "#ffd24a"),
    "tr": f'<rect width="{W}" height="{H}" fill="#e0304a"/><circle cx="24" cy="20" r="10" fill="#fff"/><circle cx="27" cy="20" r="8" fill="#e0304a"/>' + star(37, 20, 5, WHITE, 0.42, 18),
    "br": f'<rect width="{W}" height="{H}" fill="#2f9a4a"/><path d="M30 4 L56 20 L30 36 L4 20 Z" fill="#ffd24a"/><circle cx="30" cy="20" r="9" fill="#2f4f9a"/><path d="M21.5 18 Q30 15 38.5 21" stroke="#fff" stroke-width="1.5" fill="none"/>',
    "ar": hstripes("#7fc0ef", WHITE, "#7fc0ef") + '<circle cx="30" cy="20" r="4" fill="#ffc43a"/>',
    "mx": vstripes("#1f8a4a", WHITE, RED) + '<circle cx="30" cy="20" r="5" fill="#b08a4a"/>',
    "cn": f'<rect width="{W}" height="{H}" fill="#e0303a"/>' + star(11, 11, 6, YELLOW) + "".join(star(x, y, 2, YELLOW) for x, y in ((21, 5), (24, 9), (24, 14), (21, 18))),
    "in": hstripes("#ff9a3a", WHITE, "#2f9a4a") + '<circle cx="30" cy="20" r="4.5" fill="none" stroke="#2f3f8a" stroke-width="1.5"/><circle cx="30" cy="20" r="1" fill="#2f3f8a"/>',
    "id": hstripes("#e0304a", WHITE),
    "my": hstripes(*([RED, WHITE] * 7)) + '<rect x="0" y="0" width="28" height="23" fill="#2f3f8a"/><circle cx="11" cy="11.5" r="7" fill="#ffd24a"/><circle cx="13.5" cy="11.5" r="6" fill="#2f3f8a"/>' + star(21, 11.5, 4.5, "#ffd24a"),
    "ph": hstripes("#2f4fb0", "#e0304a") + '<path d="M0 0 L26 20 L0 40 Z" fill="#fff"/><circle cx="9" cy="20" r="4" fill="#ffd24a"/>',
    "sg": hstripes("#e0304a", WHITE) + '<circle cx="12" cy="10" r="6" fill="#fff"/><circle cx="14.5" cy="10" r="5.5" fill="#e0304a"/>' + "".join(star(x, y, 1.5, WHITE) for x, y in ((18, 6), (22, 9), (20, 14), (16, 14), (15, 9))),
    "nz": f'<rect width="{W}" height="{H}" fill="#2f4fa0"/>' + union(0, 0, 30, 20) + "".join(star(x, y, 3, RED) + f'' for x, y in ((46, 10), (52, 19), (41, 20), (46, 32))),
    "za": (f'<rect width="{W}" height="{H}" fill="#2f9a5a"/><rect width="{W}" height="12" fill="#e0403a"/><rect y="28" width="{W}" height="12" fill="#2f4fa0"/>'
           '<path d="M0 0 L22 20 L0 40 Z" fill="#ffcc3a"/><path d="M0 5 L16 20 L0 35 Z" fill="#3a3440"/>'),
    "eg": hstripes("#e0304a", WHITE, BLACK) + '<circle cx="30" cy="20" r="3.5" fill="#d9a53a"/>',
    "sa": f'<rect width="{W}" height="{H}" fill="#1f8a4a"/><path d="M16 16 Q30 12 44 16" stroke="#fff" stroke-width="2.5" fill="none" stroke-linecap="round"/><path d="M16 26 L44 26" stroke="#fff" stroke-width="2" stroke-linecap="round"/>',
    "ng": vstripes("#1f8a4a", WHITE, "#1f8a4a"),
    "gr": hstripes(*(["#3a6fc0", WHITE] * 4 + ["#3a6fc0"])) + '<rect x="0" y="0" width="22" height="22.2" fill="#3a6fc0"/><rect x="9" y="0" width="4.4" height="22.2" fill="#fff"/><rect x="0" y="8.9" width="22" height="4.4" fill="#fff"/>',
    "cz": hstripes(WHITE, "#e0304a") + '<path d="M0 0 L28 20 L0 40 Z" fill="#2f4fa0"/>',
    "hu": hstripes("#e0404a", WHITE, "#3a8a4a"),
    "ro": vstripes("#2f4fa0", "#ffd24a", "#e0304a"),
    "cl": f'<rect width="{W}" height="{H}" fill="#fff"/><rect y="20" width="{W}" height="20" fill="#e0304a"/><rect width="20" height="20" fill="#2f4fa0"/>' + star(10, 10.5, 5, WHITE),
    "co": hstripes("#ffd24a", "#2f4fa0", "#e0304a", weights=[2, 1, 1]),
    "pe": vstripes("#e0304a", WHITE, "#e0304a"),
    "unknow": (f'<rect width="{W}" height="{H}" fill="#e6e0f0"/><circle cx="30" cy="20" r="12" fill="#cfe6f5" stroke="#9fb0c8" stroke-width="2"/>'
               '<path d="M18 20 L42 20 M30 8 Q22 20 30 32 M30 8 Q38 20 30 32" stroke="#9fb0c8" stroke-width="1.5" fill="none"/>'),
}


def build():
    for code, body in FLAGS.items():
        # Rounded corners and a soft rim, the same for every flag.
        text = svg(W + 4, H + 4, f'<g clip-path="url(#c)" transform="translate(2 2)">{body}</g>'
                                  f'<rect x="2" y="2" width="{W}" height="{H}" rx="6" fill="none" stroke="#000" stroke-opacity="0.12" stroke-width="2"/>'
                                  f'<rect x="4" y="4" width="{W - 4}" height="8" rx="4" fill="#fff" opacity="0.18"/>',
                   f'<clipPath id="c"><rect width="{W}" height="{H}" rx="6"/></clipPath>')
        write(f"flag/{code}.svg", text)


if __name__ == "__main__":
    build()
