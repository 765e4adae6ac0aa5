"""The tofu block (skins tofu_0..tofu_15, buff looks, ghost and spike), its carrying sticks and the crow."""
import math
from artkit import *

INK = "#3b2d3a"


def build():
    sk = SkeletonBuilder("tofu", "tofu")
    # Origin at the block's centre; "body" sits on the bottom edge so squashes keep the block grounded.
    sk.bone("root")
    sk.bone("body", "root", 0, -55)
    sk.bone("face", "body", 0, 55)
    sk.bone("top", "body", 0, 110)
    for name, bone, att in [("back", "body", "back"), ("body", "body", "body"), ("pattern", "body", "pattern"),
                            ("pattern2", "body", "pattern2"), ("cheeks", "face", "cheeks"), ("eyes", "face", "eyes"),
                            ("mouth", "face", "mouth"), ("topping", "top", "topping")]:
        sk.slot(name, bone, att)

    highlight = "M16 10 L140 10 Q148 10 148 18 Q148 26 140 26 L16 26 Q8 26 8 18 Q8 10 16 10 Z"
    body = fur("M29 3 L127 3 Q153 3 153 29 L153 87 Q153 113 127 113 L29 113 Q3 113 3 87 L3 29 Q3 3 29 3 Z", highlight=highlight)(156, 116)
    ghost = fur("M3 30 C3 14 14 3 30 3 L126 3 C142 3 153 14 153 30 L153 100 Q140 116 127 102 Q114 90 101 102 Q88 116 75 102 "
                "Q62 90 49 102 Q36 116 23 102 Q12 92 3 102 Z", highlight=highlight)(156, 116)
    sk.part("body", body, 0, 0, 0.5, 0.0)
    sk.part("body_ghost", ghost, 0, 0, 0.5, 0.0)
    sk.attach("default", "body", "body", "body")
    sk.attach("ghost", "body", "body", "body_ghost")

    line = f'fill="none" stroke="{INK}" stroke-width="4" stroke-linecap="round" stroke-linejoin="round"'
    dot = (f'<circle cx="18" cy="13" r="7" fill="{INK}"/><circle cx="62" cy="13" r="7" fill="{INK}"/>'
           '<circle cx="20.5" cy="10" r="2.6" fill="#fff"/><circle cx="64.5" cy="10" r="2.6" fill="#fff"/>')
    star = lambda cx, cy, r, c: (f'<path d="' + " ".join(
        ("M" if i == 0 else "L") + f"{cx + (r if i % 2 == 0 else r * 0.45) * math.sin(i * math.pi / 5):.2f} {cy - (r if i % 2 == 0 else r * 0.45) * math.cos(i * math.pi / 5):.2f}"
        for i in range(10)) + f' Z" fill="{c}" stroke="#e0a23a" stroke-width="1.5" stroke-linejoin="round"/>')
    eyes = {
        "eyes_dot": dot,
        "eyes_happy": f'<path d="M10 17 Q18 5 26 17 M54 17 Q62 5 70 17" {line}/>',
        "eyes_sleepy": f'<path d="M10 12 Q18 18 26 12 M54 12 Q62 18 70 12" {line}/>',
        "eyes_hurt": f'<path d="M11 6 L24 13 L11 20 M69 6 L56 13 L69 20" {line}/>',
        "eyes_sparkle": star(18, 13, 10, "#ffe17a") + star(62, 13, 10, "#ffe17a"),
        "eyes_wink": f'<circle cx="18" cy="13" r="7" fill="{INK}"/><circle cx="20.5" cy="10" r="2.6" fill="#fff"/><path d="M54 15 Q62 7 70 15" {line}/>',
        "eyes_worried": dot + f'<path d="M10 2 L24 5 M70 2 L56 5" {line}/>',
        "eyes_ghost": '<ellipse cx="18" cy="13" rx="7" ry="10" fill="#5b5a8a"/><ellipse cx="62" cy="13" rx="7" ry="10" fill="#5b5a8a"/>'
                      '<circle cx="20" cy="9" r="2.4" fill="#fff"/><circle cx="64" cy="9" r="2.4" fill="#fff"/>',
        "eyes_angry": dot + f'<path d="M8 1 L26 7 M72 1 L54 7" {line}/>',
        "eyes_jack": '<path d="M8 20 L18 4 L28 20 Z M52 20 L62 4 L72 20 Z" fill="#6b3f1f" stroke="#4a2a12" stroke-width="2" stroke-linejoin="round"/>',
    }
    for name, text in eyes.items():
        sk.part(name, flat(80, 26, lambda T, p, t=text: t), 0, 6)
        sk.attach("default", "eyes", name, name)
    sk.attach("default", "eyes", "eyes", "eyes_dot")
    ml = f'fill="none" stroke="#6b4a55" stroke-width="3" stroke-linecap="round" stroke-linejoin="round"'
    mouths = {
        "mouth_smile": f'<path d="M11 5 Q18 14 25 5" {ml}/>',
        "mouth_open": '<path d="M10 4 Q18 2 26 4 Q26 17 18 17 Q10 17 10 4 Z" fill="#8a4a5a"/><ellipse cx="18" cy="13.5" rx="4.5" ry="2.5" fill="#ff8fa6"/>',
        "mouth_cat": f'<path d="M8 6 Q13 12 18 6 Q23 12 28 6" {ml}/>',
        "mouth_wavy": f'<path d="M6 9 Q9 5 12 9 Q15 13 18 9 Q21 5 24 9 Q27 13 30 9" {ml}/>',
        "mouth_tongue": f'<path d="M10 5 Q18 12 26 5" {ml}/><path d="M16 9 Q16 16 20 16 Q23 16 23 9 Z" fill="#ff8fa6" stroke="#6b4a55" stroke-width="2"/>',
        "mouth_o": '<ellipse cx="18" cy="10" rx="5" ry="6" fill="#8a4a5a"/>',
        "mouth_angry": f'<path d="M6 12 L12 6 L18 12 L24 6 L30 12" {ml}/>',
        "mouth_jack": '<path d="M3 4 L8 10 L13 6 L18 12 L23 6 L28 10 L33 4 Q30 18 18 18 Q6 18 3 4 Z" fill="#6b3f1f" stroke="#4a2a12" stroke-width="2" stroke-linejoin="round"/>',
    }
    for name, text in mouths.items():
        sk.part(name, flat(36, 20, lambda T, p, t=text: t), 0, -14)
        sk.attach("default", "mouth", name, name)
    sk.attach("default", "mouth", "mouth", "mouth_smile")
    sk.part("cheeks", flat(124, 16, lambda T, p: '<ellipse cx="13" cy="8" rx="11" ry="6" fill="#ff9fb4" opacity="0.5"/>'
                                                 '<ellipse cx="111" cy="8" rx="11" ry="6" fill="#ff9fb4" opacity="0.5"/>'), 0, -6)
    sk.attach("default", "cheeks", "cheeks", "cheeks")

    build_patterns(sk)
    build_toppings(sk)
    build_skins(sk)
    build_animations(sk)
    sk.save("skeletons/tofu.json")
    for skin in [f"tofu_{i}" for i in range(16)] + ["boost_shield", "boost_fly", "boost_gift", "ghost", "spike"]:
        write(f"IconShop/{skin}.svg" if skin.startswith("tofu_") else f"world/block_{skin}.svg", sk.compose(skin, size=200, margin=10))
    build_sticks()
    build_crow()


def build_patterns(sk):
    pats = {
        "pattern_fried": "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="$F"/>' for x, y, r in
                                 ((24, 44, 3), (40, 80, 2.5), (130, 50, 3), (118, 90, 2.5), (96, 98, 2), (60, 100, 2.5), (136, 76, 2), (20, 70, 2))),
        "pattern_chips": "".join(f'<path transform="translate({x} {y}) rotate({a})" d="M-5 4 L0 -5 L5 4 Z" fill="$F"/>' for x, y, a in
                                 ((26, 46, 10), (130, 42, -20), (40, 92, 30), (122, 92, 0), (78, 102, 15), (16, 72, -10), (140, 70, 25))),
        "pattern_seeds": "".join(f'<ellipse cx="{x}" cy="{y}" rx="2" ry="3.2" fill="$F"/>' for x, y in
                                 ((24, 44), (44, 96), (132, 46), (118, 94), (82, 104), (16, 74), (140, 72), (62, 38), (100, 36))),
        "pattern_sesame": "".join(f'<ellipse transform="rotate({a} {x} {y})" cx="{x}" cy="{y}" rx="2.2" ry="4" fill="$F"/>' for x, y, a in
                                  ((26, 42, 20), (40, 94, -30), (130, 44, 45), (120, 96, 10), (80, 104, 70), (16, 72, -20), (140, 74, 30), (104, 38, -45))),
        "pattern_drip": '<path d="M12 8 L144 8 Q150 8 150 16 L150 30 Q146 40 140 30 Q134 22 128 34 Q122 48 114 34 Q108 26 100 32 Q94 38 88 30 '
                        'Q82 24 74 36 Q68 50 60 36 Q54 26 46 32 Q40 38 34 30 Q28 24 22 34 Q16 42 10 32 L6 16 Q6 8 12 8 Z" fill="$F"/>',
        "pattern_stripes": "".join(f'<path d="M{a} {b} L{c} {d}" stroke="$F" stroke-width="11" stroke-linecap="round"/>'
                                   for a, b, c, d in ((18, 72, 36, 20), (40, 102, 70, 14), (78, 102, 108, 14), (116, 102, 138, 42))),
        "pattern_ribbon": '<rect x="66" y="6" width="24" height="104" fill="$F"/><rect x="6" y="70" width="144" height="20" fill="$F"/>',
        "pattern_sparkles": "".join(f'<path transform="translate({x} {y}) scale({s})" d="M0 -8 Q1.5 -1.5 8 0 Q1.5 1.5 0 8 Q-1.5 1.5 -8 0 Q-1.5 -1.5 0 -8 Z" fill="$F"/>'
                                    for x, y, s in ((26, 44, 1), (132, 40, 0.8), (124, 94, 1), (30, 94, 0.7))),
        "pattern_pumpkin": '<path d="M40 10 Q28 58 40 106 M116 10 Q128 58 116 106 M78 8 L78 108" stroke="$F" stroke-width="5" fill="none" stroke-linecap="round"/>',
        "pattern_cracks": '<path d="M20 30 L34 44 L28 56 M136 86 L122 74 L128 62 M110 20 L100 32" stroke="$F" stroke-width="4" fill="none" stroke-linecap="round" stroke-linejoin="round"/>',
    }
    for name, inner in pats.items():
        sk.part(name, flat(156, 116, lambda T, p, s=inner: s.replace("$F", T("#ffffff"))), 0, 0, 0.5, 0.0)


def build_toppings(sk):
    S = 'stroke-linejoin="round" stroke-linecap="round"'
    tops = {
        "sakura": (60, 40, "".join(f'<ellipse transform="rotate({a} 30 22)" cx="30" cy="10" rx="7" ry="11" fill="#ffc4d6" stroke="#f08fae" stroke-width="2.5"/>' for a in range(0, 360, 72))
                   + '<circle cx="30" cy="22" r="5" fill="#ffe17a"/>', 14),
        "leaf": (56, 36, f'<path d="M6 32 C8 12 30 2 50 6 C48 26 28 36 6 32 Z" fill="#a8dc8a" stroke="#6fae5a" stroke-width="3" {S}/><path d="M10 30 Q28 20 44 10" stroke="#6fae5a" stroke-width="2.5" fill="none"/>', 0),
        "blueberry": (70, 34, "".join(f'<circle cx="{x}" cy="{y}" r="11" fill="#8c9cf0" stroke="#5f6fc4" stroke-width="3"/><path d="M{x - 3} {y - 5} L{x} {y - 2} L{x + 3} {y - 5}" stroke="#4a58a8" stroke-width="2" fill="none"/>'
                                      for x, y in ((20, 22), (50, 22), (35, 13))), 0),
        "cherry": (44, 60, f'<path d="M22 28 C22 16 26 8 34 2" stroke="#6fae5a" stroke-width="3.5" fill="none" {S}/><circle cx="22" cy="40" r="16" fill="#ff6f86" stroke="#d94a64" stroke-width="3.5"/>'
                           '<circle cx="16" cy="34" r="4" fill="#fff" opacity="0.7"/>', 0),
        "star": (50, 50, '<path d="M25 3 L31 18 L47 19 L35 29 L39 45 L25 36 L11 45 L15 29 L3 19 L19 18 Z" fill="#ffe17a" stroke="#e0a23a" stroke-width="3" stroke-linejoin="round"/>', 0),
        "strawberry": (50, 56, f'<path d="M25 54 C10 46 4 30 8 20 C12 12 38 12 42 20 C46 30 40 46 25 54 Z" fill="#ff7a8c" stroke="#d94f64" stroke-width="3" {S}/>'
                               '<path d="M10 18 L16 10 L22 16 L25 6 L28 16 L34 10 L40 18 Z" fill="#8fd06e" stroke="#5fa04a" stroke-width="2.5" stroke-linejoin="round"/>'
                               + "".join(f'<ellipse cx="{x}" cy="{y}" rx="1.5" ry="2.4" fill="#fff3a8"/>' for x, y in ((18, 28), (30, 28), (24, 38), (15, 38), (33, 38), (24, 46))), 0),
        "green_onion": (80, 30, "".join(f'<circle cx="{x}" cy="{y}" r="8" fill="#c8f0a8" stroke="#72b85a" stroke-width="3"/><circle cx="{x}" cy="{y}" r="3" fill="#eaffdc"/>'
                                        for x, y in ((14, 18), (34, 12), (54, 19), (68, 12))), 0),
        "chili": (70, 40, f'<path d="M10 30 C24 36 50 30 60 14 C62 10 58 8 54 12 C44 22 28 24 12 22 C6 22 6 28 10 30 Z" fill="#ff6b5e" stroke="#d9463a" stroke-width="3" {S}/>'
                          f'<path d="M56 12 C58 6 62 4 66 4" stroke="#6fae5a" stroke-width="4" fill="none" {S}/>', 0),
        "holly": (70, 40, f'<path d="M34 26 C24 30 10 28 4 18 C12 18 12 10 18 8 C22 14 30 16 34 26 Z M36 26 C46 30 60 28 66 18 C58 18 58 10 52 8 C48 14 40 16 36 26 Z" fill="#7fcf8a" stroke="#4f9a5a" stroke-width="3" {S}/>'
                          '<circle cx="29" cy="28" r="6" fill="#ff6b6b" stroke="#c94a4a" stroke-width="2"/><circle cx="41" cy="28" r="6" fill="#ff6b6b" stroke="#c94a4a" stroke-width="2"/><circle cx="35" cy="20" r="6" fill="#ff6b6b" stroke="#c94a4a" stroke-width="2"/>', 0),
        "bat": (80, 40, f'<path d="M40 14 C34 6 20 2 4 8 C12 14 12 22 8 30 C18 26 24 30 28 36 C32 30 36 28 40 30 C44 28 48 30 52 36 C56 30 62 26 72 30 C68 22 68 14 76 8 C60 2 46 6 40 14 Z" fill="#7d6a9c" stroke="#574a70" stroke-width="3" {S}/>'
                        '<circle cx="36" cy="20" r="2" fill="#ffe17a"/><circle cx="44" cy="20" r="2" fill="#ffe17a"/>', 0),
        "spikes": (150, 34, "".join(f'<path d="M{x - 14} 32 L{x} 3 L{x + 14} 32 Z" fill="#dcd6ea" stroke="#8a80a6" stroke-width="3.5" stroke-linejoin="round"/>'
                                    for x in (20, 52, 84, 116, 132)[:4]), -4),
        "bow": (96, 50, f'<path d="M48 30 C34 8 8 4 6 18 C4 34 28 44 48 30 Z M48 30 C62 8 88 4 90 18 C92 34 68 44 48 30 Z" fill="#ff8fb0" stroke="#e0608a" stroke-width="3.5" {S}/>'
                        '<circle cx="48" cy="30" r="10" fill="#ffb3cb" stroke="#e0608a" stroke-width="3.5"/>', -6),
        "shield": (56, 62, f'<path d="M28 4 C38 10 46 12 52 12 C52 36 44 52 28 58 C12 52 4 36 4 12 C10 12 18 10 28 4 Z" fill="#9fd0ff" stroke="#5c9ad9" stroke-width="4" {S}/>'
                           '<path d="M28 18 C36 22 40 23 42 23 C42 36 37 44 28 48 Z" fill="#d6ecff"/><path d="M20 30 L26 36 L37 24" stroke="#fff" stroke-width="4" fill="none" stroke-linecap="round"/>', -2),
        "balloon": (50, 90, '<path d="M25 60 Q20 72 26 80 Q30 86 25 90" stroke="#b08a78" stroke-width="2" fill="none"/>'
                            f'<path d="M25 62 C8 56 2 38 4 26 C6 10 16 2 25 2 C34 2 44 10 46 26 C48 38 42 56 25 62 Z" fill="#ff8f9f" stroke="#d9607a" stroke-width="3.5" {S}/>'
                            '<path d="M20 62 L30 62 L27 56 L23 56 Z" fill="#d9607a"/><ellipse cx="16" cy="20" rx="5" ry="8" fill="#fff" opacity="0.6"/>', -4),
        "mushroom": (54, 46, f'<path d="M4 26 C4 10 16 2 27 2 C38 2 50 10 50 26 Z" fill="#ff8a7a" stroke="#d95f50" stroke-width="3" {S}/>'
                             '<rect x="19" y="26" width="16" height="18" rx="6" fill="#fff6ea" stroke="#d2c3b0" stroke-width="3"/>'
                             '<circle cx="16" cy="16" r="4" fill="#fff"/><circle cx="34" cy="12" r="3.5" fill="#fff"/>', 0),
    }
    for name, (w, h, body, dy) in tops.items():
        sk.part(f"top_{name}", flat(w, h, lambda T, p, b=body: b), 0, dy - 4 if name != "spikes" else dy, 0.5, 0.0)
    wings = flat(230, 80, lambda T, p: "".join(
        f'<path d="M{115 + s * 70} 56 C{115 + s * 84} 30 {115 + s * 100} 12 {115 + s * 112} 10 C{115 + s * 108} 22 {115 + s * 110} 32 {115 + s * 104} 40 '
        f'C{115 + s * 108} 46 {115 + s * 104} 56 {115 + s * 94} 60 C{115 + s * 88} 68 {115 + s * 78} 66 {115 + s * 70} 56 Z" fill="#ffffff" stroke="#c9d6e8" stroke-width="4" stroke-linejoin="round"/>'
        for s in (-1, 1)))
    sk.part("wings", wings, 0, 70)


TOFU = [
    # name, colour, pattern (part, colour), pattern2, topping, eyes, mouth
    ("tofu_0", "#fff7e8", None, None, None, "eyes_dot", "mouth_smile"),
    ("tofu_1", "#ffd6e2", None, None, "sakura", "eyes_happy", "mouth_smile"),
    ("tofu_2", "#d6eeb8", None, None, "leaf", "eyes_dot", "mouth_cat"),
    ("tofu_3", "#fbd08a", ("pattern_fried", "#e0a24e"), None, None, "eyes_happy", "mouth_open"),
    ("tofu_4", "#cfd9ff", None, None, "blueberry", "eyes_dot", "mouth_tongue"),
    ("tofu_5", "#ffe09a", None, None, "cherry", "eyes_wink", "mouth_smile"),
    ("tofu_6", "#e6d8ff", ("pattern_sparkles", "#ffffff"), None, "star", "eyes_sparkle", "mouth_open"),
    ("tofu_7", "#cdf2e4", ("pattern_chips", "#7a5a4e"), None, None, "eyes_dot", "mouth_cat"),
    ("tofu_8", "#ffc6ce", ("pattern_seeds", "#fff3b0"), None, "strawberry", "eyes_happy", "mouth_smile"),
    ("tofu_9", "#fff4e0", ("pattern_drip", "#b98a6a"), None, "green_onion", "eyes_dot", "mouth_o"),
    ("tofu_10", "#fff1dc", ("pattern_sesame", "#4a3f46"), None, None, "eyes_sleepy", "mouth_smile"),
    ("tofu_11", "#ffc1b4", None, None, "chili", "eyes_worried", "mouth_wavy"),
    ("tofu_12", "#d4cfd8", ("pattern_sesame", "#3a3340"), None, "mushroom", "eyes_dot", "mouth_smile"),
    ("tofu_13", "#ffe9a8", ("pattern_drip", "#d9924a"), None, "cherry", "eyes_happy", "mouth_tongue"),
    ("tofu_14", "#ffc585", ("pattern_pumpkin", "#f0a050"), None, "bat", "eyes_jack", "mouth_jack"),
    ("tofu_15", "#ffffff", ("pattern_stripes", "#ffc2c2"), None, "holly", "eyes_happy", "mouth_smile"),
    ("boost_shield", "#d2e9ff", ("pattern_sparkles", "#ffffff"), None, "shield", "eyes_sparkle", "mouth_open"),
    ("boost_fly", "#ffe8d2", None, None, "balloon", "eyes_happy", "mouth_open"),
    ("boost_gift", "#ffd6e6", ("pattern_ribbon", "#ff8fb0"), None, "bow", "eyes_happy", "mouth_cat"),
    ("ghost", "#eef0ffcc", None, None, None, "eyes_ghost", "mouth_o"),
    ("spike", "#bdb6cf", ("pattern_cracks", "#8f86a8"), None, "spikes", "eyes_angry", "mouth_angry"),
]


def build_skins(sk):
    sk.color("default", "body", "#fff7e8")
    for name, colour, pattern, pattern2, topping, eyes, mouth in TOFU:
        sk.color(name, "body", colour)
        if pattern:
            sk.attach(name, "pattern", "pattern", pattern[0])
            sk.color(name, "pattern", pattern[1])
        if topping:
            sk.attach(name, "topping", "topping", f"top_{topping}")
        sk.attach(name, "eyes", "eyes", eyes)
        sk.attach(name, "mouth", "mouth", mouth)
        if name == "ghost":
            sk.attach(name, "body", "body", "body_ghost")
            sk.color(name, "cheeks", "ffffff80")
    sk.attach("boost_fly", "back", "back", "wings")


def build_animations(sk):
    O, E = "easeOut", "easeInOut"
    face_keep = {"eyes": {"attachment": swap((0, "eyes"))}, "mouth": {"attachment": swap((0, "mouth"))}}
    sk.anim("idle", 2.0, bones={"body": {"scale": scale((0, 1, 1), (1.0, 1.02, 0.97), (2.0, 1, 1))}},
            slots={"eyes": {"attachment": swap((0, "eyes"), (1.4, "eyes_sleepy"), (1.52, "eyes"))}, "mouth": {"attachment": swap((0, "mouth"))}})
    sk.anim("place_normal", 0.4, bones={
        "body": {"scale": scale((0, 1, 1, O), (0.08, 1.12, 0.85), (0.2, 0.95, 1.06), (0.3, 1.02, 0.98), (0.4, 1, 1))},
        "face": {"translate": move((0, 0, 0, O), (0.08, 0, -6), (0.2, 0, 3), (0.4, 0, 0))},
    }, slots={"eyes": {"attachment": swap((0, "eyes_happy"), (0.3, "eyes"))}, "mouth": {"attachment": swap((0, "mouth"))}})
    sk.anim("place_shaky", 0.7, bones={
        "body": {"rotate": rot((0, 0, O), (0.1, 7), (0.25, -5), (0.4, 3), (0.55, -1.5), (0.7, 0)),
                 "scale": scale((0, 1, 1, O), (0.1, 1.08, 0.9), (0.3, 0.98, 1.03), (0.7, 1, 1))},
    }, slots={"eyes": {"attachment": swap((0, "eyes_worried"), (0.6, "eyes"))}, "mouth": {"attachment": swap((0, "mouth_wavy"), (0.6, "mouth"))}})
    sk.anim("hit", 0.5, bones={
        "body": {"scale": scale((0, 1, 1, O), (0.06, 0.82, 1.16), (0.18, 1.1, 0.92), (0.32, 0.97, 1.03), (0.5, 1, 1)),
                 "rotate": rot((0, 0), (0.06, -6), (0.2, 4), (0.5, 0))},
    }, slots={"eyes": {"attachment": swap((0, "eyes_hurt"))}, "mouth": {"attachment": swap((0, "mouth_o"))},
              "body": {"color": colour_keys((0, "ffffffff"), (0.06, "ffc4c4ff"), (0.3, "ffffffff"))}})
    sk.anim("place_combo", 0.5, bones={
        "body": {"scale": scale((0, 1, 1, O), (0.08, 1.2, 0.8), (0.22, 0.9, 1.15), (0.36, 1.04, 0.97), (0.5, 1, 1))},
        "top": {"translate": move((0, 0, 0, O), (0.22, 0, 10), (0.5, 0, 0))},
    }, slots={"eyes": {"attachment": swap((0, "eyes_sparkle"), (0.45, "eyes"))}, "mouth": {"attachment": swap((0, "mouth_open"), (0.45, "mouth"))},
              "body": {"color": colour_keys((0, "ffffffff"), (0.08, "fff2c0ff"), (0.4, "ffffffff"))}})
    sk.anim("tofu_combo", 0.35, bones={
        "body": {"scale": scale((0, 1, 1, O), (0.07, 1.07, 0.93), (0.2, 0.98, 1.03), (0.35, 1, 1))},
    }, slots={"eyes": {"attachment": swap((0, "eyes_happy"), (0.3, "eyes"))}, "mouth": {"attachment": swap((0, "mouth"))},
              "body": {"color": colour_keys((0, "ffffffff"), (0.07, "fff4d0ff"), (0.3, "ffffffff"))}})
    sk.anim("stick", 0.4, bones={
        "body": {"scale": scale((0, 1, 1), (0.1, 0.96, 1.05), (0.25, 1.03, 0.98), (0.4, 1, 1)),
                 "rotate": rot((0, 0), (0.1, 2), (0.25, -1), (0.4, 0))},
    }, slots={"eyes": {"attachment": swap((0, "eyes"), (0.12, "eyes_happy"), (0.3, "eyes"))}, **{"mouth": face_keep["mouth"]}})


def build_sticks():
    # A skewer held from the side: the left stick's tip touches the block's left face.
    body = ('<rect x="4" y="13" width="150" height="12" rx="6" fill="#f2cf9a" stroke="#c99a5e" stroke-width="3.5"/>'
            '<rect x="4" y="10" width="44" height="18" rx="9" fill="#ff9fb0" stroke="#d9708a" stroke-width="3.5"/>'
            '<path d="M16 14 L16 24 M26 14 L26 24 M36 14 L36 24" stroke="#ffd1db" stroke-width="3" stroke-linecap="round"/>')
    write("world/stick_left.svg", svg(160, 38, body))
    write("world/stick_right.svg", svg(160, 38, f'<g transform="translate(160 0) scale(-1 1)">{body}</g>'))


def build_crow():
    sk = SkeletonBuilder("crow", "crow")
    sk.bone("root")
    sk.bone("body", "root")
    sk.bone("wing_back", "body", -4, 12)
    sk.bone("wing_front", "body", 2, 10)
    sk.bone("head", "body", 28, 14)
    sk.bone("tail", "body", -34, 2)
    for name, bone in (("wing_back", "wing_back"), ("tail", "tail"), ("body", "body"), ("head", "head"), ("eye", "head"),
                       ("beak", "head"), ("wing_front", "wing_front")):
        sk.slot(name, bone, name)
    S = 'stroke-linejoin="round" stroke-linecap="round"'
    dark, line = "#6a6184", "#463f5c"
    sk.part("body", flat(90, 60, lambda T, p: f'<ellipse cx="45" cy="30" rx="40" ry="25" fill="{dark}" stroke="{line}" stroke-width="4"/>'
                                             '<ellipse cx="52" cy="38" rx="22" ry="12" fill="#8a82a6"/>'), 0, 0)
    sk.part("head", flat(50, 48, lambda T, p: f'<circle cx="25" cy="24" r="20" fill="{dark}" stroke="{line}" stroke-width="4"/>'
                                             '<ellipse cx="22" cy="34" rx="6" ry="3.5" fill="#ff9fb4" opacity="0.6"/>'), 0, 0)
    sk.part("eye", flat(16, 16, lambda T, p: '<circle cx="8" cy="8" r="6.5" fill="#fff"/><circle cx="9.5" cy="8" r="4" fill="#2f2740"/><circle cx="10.5" cy="6.5" r="1.5" fill="#fff"/>'), 6, 4)
    sk.part("eye_dizzy", flat(16, 16, lambda T, p: '<path d="M3 3 L13 13 M13 3 L3 13" stroke="#fff" stroke-width="3" stroke-linecap="round"/>'), 6, 4)
    sk.part("beak", flat(30, 20, lambda T, p: f'<path d="M2 4 L28 10 L2 17 Z" fill="#ffc46b" stroke="#d9973a" stroke-width="3" {S}/>'), 26, -2)
    wing = lambda c: flat(60, 44, lambda T, p: f'<path d="M6 10 C20 2 44 2 56 8 C50 14 52 22 44 26 C46 32 38 40 28 38 C18 36 8 26 6 10 Z" fill="{c}" stroke="{line}" stroke-width="4" {S}/>')
    sk.part("wing_front", wing("#7d74a0"), 0, 0, 0.15, 0.8)
    sk.part("wing_back", wing("#5a5274"), 0, 0, 0.15, 0.8)
    sk.part("tail", flat(40, 34, lambda T, p: f'<path d="M38 16 L6 4 L12 16 L4 28 Z" fill="{dark}" stroke="{line}" stroke-width="4" {S}/>'), 0, 0, 0.95, 0.5)
    for slot in ("body", "head", "eye", "beak", "wing_front", "wing_back", "tail"):
        sk.attach("default", slot, slot, slot)
    sk.attach("default", "eye", "eye_dizzy", "eye_dizzy")
    sk.anim("fly", 0.4, bones={
        "wing_front": {"rotate": rot((0, 35), (0.2, -40), (0.4, 35))},
        "wing_back": {"rotate": rot((0, 25), (0.2, -30), (0.4, 25))},
        "body": {"translate": move((0, 0, -4), (0.2, 0, 5), (0.4, 0, -4)), "rotate": rot((0, 0))},
        "tail": {"rotate": rot((0, -6), (0.2, 6), (0.4, -6))},
    }, slots={"eye": {"attachment": swap((0, "eye"))}})
    sk.anim("hit", 0.5, bones={
        "body": {"rotate": rot((0, 0, "easeOut"), (0.5, -360)), "translate": move((0, 0, 0), (0.5, 0, -10))},
        "wing_front": {"rotate": rot((0, 60))}, "wing_back": {"rotate": rot((0, 50))}, "tail": {"rotate": rot((0, 0))},
    }, slots={"eye": {"attachment": swap((0, "eye_dizzy"))}})
    sk.save("skeletons/crow.json")


if __name__ == "__main__":
    build()
