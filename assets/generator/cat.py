"""The cat: parts, skins cat_1..cat_40, animations, and IconShop head icons."""
from artkit import *

INK = "#3b2d3a"      # eyes
MOUTH = "#6b4a55"
NOSE = "#ff9eb1"
NOSE_LINE = "#d9768a"


def white_shape(w, h, inner, opacity=1.0):
    """A tintable flat shape: `inner` is SVG with fill $F."""
    return flat(w, h, lambda T, p: inner.replace("$F", T("#ffffff")).replace("$O", str(opacity)))


def build():
    sk = SkeletonBuilder("cat", "cat")
    # Bones: y up, origin on the ground between the feet. "pose" sits at the cat's middle so
    # spins and knock-backs turn around the centre of the body.
    sk.bone("root")
    sk.bone("pose", "root", 0, 80)
    sk.bone("body", "pose", 0, -80)
    sk.bone("back", "body", 0, 40)
    sk.bone("tail", "body", 30, 14)
    sk.bone("foot_l", "pose", -22, -80)
    sk.bone("foot_r", "pose", 22, -80)
    sk.bone("arm_l", "body", -27, 44)
    sk.bone("arm_r", "body", 27, 44)
    sk.bone("neck", "body", 0, 52)
    sk.bone("head", "body", 0, 58)
    sk.bone("ear_l", "head", -40, 86, 16)
    sk.bone("ear_r", "head", 40, 86, -16)
    sk.bone("face", "head", 0, 0)
    sk.bone("hat", "head", 0, 104)

    for name, bone, att in [
        ("back", "back", "back"), ("tail", "tail", "tail"), ("tail_pattern", "tail", "tail_pattern"),
        ("ear_l", "ear_l", "ear"), ("ear_inner_l", "ear_l", "ear_inner"),
        ("ear_r", "ear_r", "ear"), ("ear_inner_r", "ear_r", "ear_inner"),
        ("body", "body", "body"), ("body_pattern", "body", "body_pattern"), ("body_pattern2", "body", "body_pattern2"),
        ("belly", "body", "belly"),
        ("foot_l", "foot_l", "foot"), ("foot_r", "foot_r", "foot"),
        ("head", "head", "head"), ("head_pattern", "head", "head_pattern"), ("head_pattern2", "head", "head_pattern2"),
        ("neck", "neck", "neck"),
        ("arm_l", "arm_l", "arm"), ("arm_r", "arm_r", "arm"),
        ("muzzle", "face", "muzzle"), ("cheeks", "face", "cheeks"), ("whiskers", "face", "whiskers"),
        ("eyes", "face", "eyes"), ("mouth", "face", "mouth"), ("face_acc", "face", "face_acc"), ("hat", "hat", "hat"),
    ]:
        sk.slot(name, bone, att)

    # ---- fur parts ----
    body = fur("M50 3 C80 3 96 30 96 52 C96 72 80 77 50 77 C20 77 4 72 4 52 C4 30 20 3 50 3 Z")(100, 80)
    head = fur("M75 8 C112 8 138 28 142 58 C144 70 146 78 140 86 C132 104 108 114 75 114 C42 114 18 104 10 86 "
               "C4 78 6 70 8 58 C12 28 38 8 75 8 Z",
               highlight="M36 30 Q52 16 74 16 Q60 24 42 38 Q36 38 36 30 Z")(150, 120)
    ear = fur("M6 52 C4 30 10 12 20 5 C24 2 28 2 31 5 C40 14 46 32 46 52 Z")(50, 56)
    arm = fur("M14 2 C24 2 26 12 26 18 C26 25 21 28 14 28 C7 28 2 25 2 18 C2 12 4 2 14 2 Z",
              extra='<path d="M10 22 L10 26 M18 22 L18 26" stroke="$LINE" stroke-width="2" stroke-linecap="round"/>')(28, 30)
    foot = fur("M18 2 C30 2 34 8 34 13 C34 19 28 21 18 21 C8 21 2 19 2 13 C2 8 6 2 18 2 Z",
               extra='<path d="M13 14 L13 19 M23 14 L23 19" stroke="$LINE" stroke-width="2" stroke-linecap="round"/>')(36, 22)
    tail_path = "M10 84 C34 80 46 62 42 42 C38 22 48 10 54 8"

    def tail_draw(T, p):
        return "", (f'<path d="{tail_path}" fill="none" stroke="{T(LINE)}" stroke-width="19" stroke-linecap="round"/>'
                    f'<path d="{tail_path}" fill="none" stroke="{T("#f1f1f1")}" stroke-width="10" stroke-linecap="round"/>')
    tail = Part(60, 90, tail_draw)

    sk.part("body", body, 0, 0, 0.5, 0.0)
    sk.part("head", head, 0, 52)
    sk.part("ear", ear, 0, 0, 0.5, 0.07)
    sk.part("ear_inner", white_shape(50, 56, '<path d="M15 50 C14 35 18 22 24 15 C25 14 26 14 27 15 C33 22 37 35 36 50 Z" fill="$F"/>'),
            0, 0, 0.5, 0.07)
    sk.part("arm", arm, 0, 0, 0.5, 0.92)
    sk.part("foot", foot, 0, -1, 0.5, 0.0)
    sk.part("tail", tail, 0, 0, 10 / 60, 6 / 90)
    sk.part("belly", white_shape(56, 44, '<ellipse cx="28" cy="24" rx="24" ry="19" fill="$F"/>'), 0, 26)
    sk.part("muzzle", white_shape(64, 38, '<ellipse cx="21" cy="20" rx="18" ry="14" fill="$F"/><ellipse cx="43" cy="20" rx="18" ry="14" fill="$F"/>'),
            0, 30)
    sk.part("cheeks", flat(130, 20, lambda T, p: '<ellipse cx="14" cy="10" rx="12" ry="6.5" fill="#ff9fb4" opacity="0.55"/>'
                                                  '<ellipse cx="116" cy="10" rx="12" ry="6.5" fill="#ff9fb4" opacity="0.55"/>'), 0, 42)
    sk.part("whiskers", flat(168, 28, lambda T, p: '<path d="M6 7 L27 12 M3 15 L27 16 M6 23 L27 20 M162 7 L141 12 M165 15 L141 16 M162 23 L141 20" '
                                                    'stroke="#8c7a80" stroke-width="2" stroke-linecap="round" opacity="0.65"/>'), 0, 34)

    # ---- faces ----
    def eyes_svg(body):
        return flat(100, 40, lambda T, p: body)
    open_eye = (f'<ellipse cx="24" cy="21" rx="10.5" ry="12.5" fill="{INK}"/><ellipse cx="76" cy="21" rx="10.5" ry="12.5" fill="{INK}"/>'
                '<circle cx="27.5" cy="15.5" r="4" fill="#fff"/><circle cx="79.5" cy="15.5" r="4" fill="#fff"/>'
                '<circle cx="20.5" cy="26" r="1.8" fill="#fff"/><circle cx="72.5" cy="26" r="1.8" fill="#fff"/>')
    line = f'fill="none" stroke="{INK}" stroke-width="4.5" stroke-linecap="round" stroke-linejoin="round"'
    faces = {
        "eyes_open": open_eye,
        "eyes_closed": f'<path d="M14 20 Q24 28 34 20 M66 20 Q76 28 86 20" {line}/>',
        "eyes_happy": f'<path d="M14 26 Q24 12 34 26 M66 26 Q76 12 86 26" {line}/>',
        "eyes_squint": f'<path d="M16 13 L31 21 L16 29 M84 13 L69 21 L84 29" {line}/>',
        "eyes_dizzy": f'<path d="M15 12 L33 30 M33 12 L15 30 M67 12 L85 30 M85 12 L67 30" {line}/>',
        "eyes_wide": (f'<ellipse cx="24" cy="20" rx="12.5" ry="15" fill="{INK}"/><ellipse cx="76" cy="20" rx="12.5" ry="15" fill="{INK}"/>'
                      '<circle cx="28" cy="13" r="5" fill="#fff"/><circle cx="80" cy="13" r="5" fill="#fff"/>'
                      '<circle cx="19.5" cy="26" r="2.4" fill="#fff"/><circle cx="71.5" cy="26" r="2.4" fill="#fff"/>'),
        "eyes_star": (f'<ellipse cx="24" cy="21" rx="11.5" ry="13.5" fill="{INK}"/><ellipse cx="76" cy="21" rx="11.5" ry="13.5" fill="{INK}"/>'
                      + "".join(f'<path d="M{cx} {cy-7} L{cx+2} {cy-2} L{cx+7} {cy} L{cx+2} {cy+2} L{cx} {cy+7} L{cx-2} {cy+2} L{cx-7} {cy} L{cx-2} {cy-2} Z" fill="#fff6a8"/>'
                                for cx, cy in ((25, 19), (77, 19)))),
    }
    for name, body_text in faces.items():
        sk.part(name, eyes_svg(body_text), 0, 56)

    nose = f'<path d="M15 5 Q20 3 25 5 Q24 10 20 11 Q16 10 15 5 Z" fill="{NOSE}" stroke="{NOSE_LINE}" stroke-width="1.4"/>'
    ml = f'fill="none" stroke="{MOUTH}" stroke-width="2.4" stroke-linecap="round" stroke-linejoin="round"'
    mouths = {
        "mouth_smile": f'<path d="M20 11 L20 14 M11 14 Q15.5 20 20 14 Q24.5 20 29 14" {ml}/>' + nose,
        "mouth_open": (f'<path d="M13 15 Q20 13 27 15 Q27 27 20 27 Q13 27 13 15 Z" fill="#8a4a5a" stroke="{MOUTH}" stroke-width="1.6"/>'
                       '<ellipse cx="20" cy="23.5" rx="4.5" ry="2.8" fill="#ff8fa6"/>' + nose),
        "mouth_wavy": f'<path d="M9 18 Q12 14 15 18 Q18 22 21 18 Q24 14 27 18 Q30 22 32 18" {ml}/>' + nose,
        "mouth_cry": f'<path d="M12 25 Q20 13 28 25 Q20 22 12 25 Z" fill="#8a4a5a" stroke="{MOUTH}" stroke-width="1.6" stroke-linejoin="round"/>' + nose,
    }
    for name, body_text in mouths.items():
        sk.part(name, flat(40, 30, lambda T, p, b=body_text: b), 0, 28)

    d = sk.skins["default"]
    for slot, att, part in [("body", "body", "body"), ("head", "head", "head"), ("ear_l", "ear", "ear"), ("ear_r", "ear", "ear"),
                            ("ear_inner_l", "ear_inner", "ear_inner"), ("ear_inner_r", "ear_inner", "ear_inner"),
                            ("arm_l", "arm", "arm"), ("arm_r", "arm", "arm"), ("foot_l", "foot", "foot"), ("foot_r", "foot", "foot"),
                            ("tail", "tail", "tail"), ("belly", "belly", "belly"), ("muzzle", "muzzle", "muzzle"),
                            ("cheeks", "cheeks", "cheeks"), ("whiskers", "whiskers", "whiskers"),
                            ("eyes", "eyes", "eyes_open"), ("mouth", "mouth", "mouth_smile")]:
        sk.attach("default", slot, att, part)
    for name in faces:
        sk.attach("default", "eyes", name, name)
    for name in mouths:
        sk.attach("default", "mouth", name, name)

    build_patterns(sk)
    build_accessories(sk)
    build_skins(sk)
    build_animations(sk)
    sk.save("skeletons/cat.json")
    build_icons(sk)
    return sk


def build_patterns(sk):
    st = 'stroke="$F" stroke-linecap="round" fill="none"'
    pats = {
        # body (100 x 80, same placement as the body)
        "body_tabby": ("body", f'<path d="M9 40 Q18 38 24 44 M7 53 Q17 51 23 56 M10 66 Q18 64 24 68 '
                               f'M91 40 Q82 38 76 44 M93 53 Q83 51 77 56 M90 66 Q82 64 76 68" {st} stroke-width="6"/>'),
        "body_spots": ("body", '<circle cx="22" cy="48" r="7" fill="$F"/><circle cx="76" cy="42" r="6" fill="$F"/>'
                               '<circle cx="68" cy="64" r="5" fill="$F"/><circle cx="30" cy="66" r="4.5" fill="$F"/>'),
        "body_patch_l": ("body", '<path d="M10 46 C12 32 24 28 34 34 C42 40 40 56 30 62 C20 68 9 60 10 46 Z" fill="$F"/>'),
        "body_patch_r": ("body", '<path d="M90 52 C88 40 78 36 70 42 C62 50 66 64 76 68 C84 70 91 62 90 52 Z" fill="$F"/>'),
        "body_hearts": ("body", "".join(f'<path transform="translate({x} {y}) scale({s})" d="M0 3 C-6 -3 -9 3 0 9 C9 3 6 -3 0 3 Z" fill="$F"/>'
                                        for x, y, s in ((22, 46, 1.1), (78, 52, 1.0), (70, 36, 0.7), (30, 64, 0.8)))),
        # head (150 x 120)
        "head_tabby": ("head", f'<path d="M62 16 L64 32 M75 13 L75 34 M88 16 L86 32" {st} stroke-width="6"/>'
                               f'<path d="M12 62 L30 65 M14 75 L30 73 M138 62 L120 65 M136 75 L120 73" {st} stroke-width="5"/>'),
        "head_spots": ("head", '<circle cx="40" cy="38" r="8" fill="$F"/><circle cx="112" cy="46" r="6" fill="$F"/><circle cx="98" cy="26" r="4" fill="$F"/>'),
        "head_patch_l": ("head", '<path d="M16 44 C20 22 40 13 64 14 C68 32 58 52 36 60 C24 63 14 56 16 44 Z" fill="$F"/>'),
        "head_patch_r": ("head", '<path d="M134 46 C130 24 112 14 90 15 C90 32 102 48 120 54 C128 56 135 52 134 46 Z" fill="$F"/>'),
        "head_blaze": ("head", '<path d="M58 112 C60 80 64 52 75 36 C86 52 90 80 92 112 Z" fill="$F"/>'),
        "head_mask": ("head", None),
        "head_hearts": ("head", "".join(f'<path transform="translate({x} {y}) scale({s})" d="M0 3 C-6 -3 -9 3 0 9 C9 3 6 -3 0 3 Z" fill="$F"/>'
                                        for x, y, s in ((38, 34, 1.0), (110, 40, 0.8)))),
        # tail (60 x 90)
        "tail_tip": ("tail", '<path d="M42 34 C40 22 48 10 54 8" stroke="$F" stroke-width="10" stroke-linecap="round" fill="none"/>'),
        "tail_rings": ("tail", '<path d="M24 76 L30 83 M38 60 L46 64 M37 42 L46 41 M40 24 L48 28" stroke="$F" stroke-width="4.5" stroke-linecap="round"/>'),
    }
    sizes = {"body": (100, 80, 0, 0, 0.5, 0.0), "head": (150, 120, 0, 52, 0.5, 0.5), "tail": (60, 90, 0, 0, 10 / 60, 6 / 90)}
    for name, (base, inner) in pats.items():
        w, h, x, y, px, py = sizes[base]
        if name == "head_mask":
            art = flat(w, h, lambda T, p: f'<ellipse cx="75" cy="80" rx="50" ry="38" fill="url(#{p}m)"/>',
                       lambda T, p: rad_grad(f"{p}m", T("#ffffff"), T("#ffffff"), 0.95, 0, "0.5", "0.5", "0.5"))
        else:
            art = flat(w, h, lambda T, p, s=inner: s.replace("$F", T("#ffffff")))
        sk.part(name, art, x, y, px, py)


def acc(w, h, body):
    return flat(w, h, lambda T, p: body.replace("#p", p))


def build_accessories(sk):
    ol = 'stroke-linejoin="round" stroke-linecap="round"'
    hats = {
        "witch_hat": (acc(110, 100, f'<path d="M18 84 C34 78 44 60 50 34 C54 16 66 6 84 4 C74 14 70 30 72 54 C74 66 80 76 90 84 Z" fill="#8a6bbf" stroke="#5f4590" stroke-width="4" {ol}/>'
                                  f'<path d="M40 70 C52 74 64 74 76 70 L78 78 C64 82 52 82 38 78 Z" fill="#ffb35c"/>'
                                  f'<ellipse cx="55" cy="86" rx="52" ry="11" fill="#8a6bbf" stroke="#5f4590" stroke-width="4"/>'
                                  '<circle cx="86" cy="6" r="4" fill="#ffe07a"/>'), 0, -8, 0.5, 0.1),
        "santa_hat": (acc(110, 90, f'<path d="M16 74 C20 44 40 14 70 10 C90 8 100 22 98 44 C92 34 84 30 78 34 C84 48 88 60 92 74 Z" fill="#ff6b6b" stroke="#c94a55" stroke-width="4" {ol}/>'
                                  f'<rect x="8" y="66" width="92" height="20" rx="10" fill="#fffaf2" stroke="#d9cfc4" stroke-width="3"/>'
                                  '<circle cx="98" cy="46" r="10" fill="#fffaf2" stroke="#d9cfc4" stroke-width="3"/>'), 0, -14, 0.5, 0.1),
        "pumpkin_hat": (acc(80, 66, f'<path d="M40 18 C60 12 78 22 78 40 C78 56 62 64 40 64 C18 64 2 56 2 40 C2 22 20 12 40 18 Z" fill="#ffa552" stroke="#d9773a" stroke-width="4" {ol}/>'
                                    '<path d="M40 20 C32 30 32 52 40 62 M40 20 C48 30 48 52 40 62 M22 20 C14 32 16 52 24 60 M58 20 C66 32 64 52 56 60" stroke="#e0843f" stroke-width="3" fill="none"/>'
                                    '<path d="M38 18 C36 10 38 4 44 2" stroke="#7a9a52" stroke-width="6" fill="none" stroke-linecap="round"/>'
                                    '<path d="M44 8 C52 0 62 4 62 10 C56 12 50 12 44 8 Z" fill="#9ccf6e"/>'), 20, -10, 0.5, 0.1, -12),
        "antlers": (acc(170, 80, '<g fill="none" stroke="#b07a55" stroke-width="9" stroke-linecap="round" stroke-linejoin="round">'
                                 '<path d="M52 78 C44 56 36 40 22 26 M36 44 C24 44 14 40 8 32 M30 34 C30 22 34 12 40 6"/>'
                                 '<path d="M118 78 C126 56 134 40 148 26 M134 44 C146 44 156 40 162 32 M140 34 C140 22 136 12 130 6"/></g>'), 0, -30, 0.5, 0.0),
        "bow": (acc(76, 46, f'<path d="M38 23 C26 6 6 4 4 16 C2 30 22 40 38 23 Z M38 23 C50 6 70 4 72 16 C74 30 54 40 38 23 Z" fill="#ff9fc0" stroke="#e0709a" stroke-width="3.5" {ol}/>'
                            '<circle cx="38" cy="23" r="8" fill="#ffb8d2" stroke="#e0709a" stroke-width="3.5"/>'), 40, -18, 0.5, 0.5, -18),
        "crown": (acc(76, 54, f'<path d="M6 48 L4 14 L22 28 L38 6 L54 28 L72 14 L70 48 Z" fill="#ffd66b" stroke="#d9a53a" stroke-width="4" {ol}/>'
                              '<circle cx="38" cy="36" r="5" fill="#ff8fab"/><circle cx="20" cy="39" r="3.5" fill="#8fd3ff"/><circle cx="56" cy="39" r="3.5" fill="#8fd3ff"/>'), 0, -12, 0.5, 0.0),
        "flower": (acc(54, 54, "".join(f'<circle cx="{27 + 13 * __import__("math").cos(a * 1.2566)}" cy="{27 + 13 * __import__("math").sin(a * 1.2566)}" r="10" fill="#ffd1e0" stroke="#f09ab8" stroke-width="3"/>' for a in range(5))
                               + '<circle cx="27" cy="27" r="8" fill="#ffe17a" stroke="#e8b64a" stroke-width="3"/>'), -44, -22, 0.5, 0.5),
        "beanie": (acc(124, 72, f'<path d="M8 64 C8 30 32 10 62 10 C92 10 116 30 116 64 Z" fill="#8fd0b8" stroke="#5fa58e" stroke-width="4" {ol}/>'
                               '<path d="M30 22 L30 60 M46 14 L46 60 M62 12 L62 60 M78 14 L78 60 M94 22 L94 60" stroke="#7cbfa6" stroke-width="3"/>'
                               '<rect x="4" y="54" width="116" height="16" rx="8" fill="#ff9f9f" stroke="#d9737a" stroke-width="3.5"/>'
                               '<circle cx="62" cy="9" r="8" fill="#fffaf2" stroke="#d9cfc4" stroke-width="3"/>'), 0, -22, 0.5, 0.0),
        "party_hat": (acc(60, 76, f'<path d="M30 4 L56 70 L4 70 Z" fill="#a8d8ff" stroke="#6aa6d9" stroke-width="4" {ol}/>'
                                  '<path d="M22 24 L38 24 M16 40 L44 40 M10 56 L50 56" stroke="#ffb3c8" stroke-width="5"/>'
                                  '<circle cx="30" cy="5" r="6" fill="#ffe07a"/>'), 22, -14, 0.5, 0.0, -14),
        "chef_hat": (acc(96, 86, f'<path d="M22 80 L22 50 C6 48 2 26 18 20 C22 6 42 2 50 12 C58 0 80 4 80 20 C96 24 92 48 74 50 L74 80 Z" fill="#fffdf8" stroke="#d2c8bd" stroke-width="4" {ol}/>'
                                 '<path d="M22 66 L74 66" stroke="#e6ddd2" stroke-width="3"/>'), 0, -18, 0.5, 0.0),
        "halo": (acc(96, 30, '<ellipse cx="48" cy="15" rx="40" ry="10" fill="none" stroke="#ffe27a" stroke-width="7"/>'
                             '<ellipse cx="48" cy="15" rx="40" ry="10" fill="none" stroke="#fff6c4" stroke-width="2.5"/>'), 0, 14, 0.5, 0.5),
        "leaf_sprout": (acc(48, 54, '<path d="M24 52 C24 40 24 30 24 22" stroke="#6fae5a" stroke-width="5" fill="none" stroke-linecap="round"/>'
                                    '<path d="M24 24 C14 26 4 18 4 8 C16 6 24 14 24 24 Z M24 24 C34 26 44 18 44 8 C32 6 24 14 24 24 Z" fill="#a8dc8a" stroke="#6fae5a" stroke-width="3"/>'), 0, -8, 0.5, 0.0),
        "cap": (acc(130, 60, f'<path d="M18 50 C18 24 38 8 64 8 C90 8 108 24 108 50 Z" fill="#ffb870" stroke="#d98c4a" stroke-width="4" {ol}/>'
                             f'<path d="M96 44 C110 42 124 44 128 52 C116 56 100 56 90 52 Z" fill="#ffa352" stroke="#d98c4a" stroke-width="3.5" {ol}/>'
                             '<circle cx="64" cy="9" r="5" fill="#d98c4a"/>'), 8, -26, 0.5, 0.0),
        "headphones": (acc(176, 120, '<path d="M22 80 C20 30 50 6 88 6 C126 6 156 30 154 80" stroke="#8a7fb0" stroke-width="10" fill="none" stroke-linecap="round"/>'
                                     '<rect x="2" y="62" width="34" height="52" rx="16" fill="#b9a8f0" stroke="#8a7fb0" stroke-width="4"/>'
                                     '<rect x="140" y="62" width="34" height="52" rx="16" fill="#b9a8f0" stroke="#8a7fb0" stroke-width="4"/>'
                                     '<circle cx="19" cy="88" r="7" fill="#ffd1e6"/><circle cx="157" cy="88" r="7" fill="#ffd1e6"/>'), 0, -52, 0.5, 0.5),
    }
    for name, hat in hats.items():
        art, x, y, px, py = hat[:5]
        r = hat[5] if len(hat) > 5 else 0
        sk.part(name, art, x, y, px, py, r)
    necks = {
        "bell_collar": (acc(92, 36, '<path d="M6 6 C30 16 62 16 86 6 L86 14 C62 24 30 24 6 14 Z" fill="#ff7a8a" stroke="#d95466" stroke-width="3" stroke-linejoin="round"/>'
                                    '<circle cx="46" cy="25" r="9" fill="#ffd66b" stroke="#d9a53a" stroke-width="3"/><path d="M42 28 L50 28" stroke="#a9792a" stroke-width="2.5" stroke-linecap="round"/>'), 0, -8),
        "scarf": (acc(116, 62, '<path d="M6 8 C36 22 80 22 110 8 L110 24 C80 36 36 36 6 24 Z" fill="#ff8a8a" stroke="#d95f66" stroke-width="3.5" stroke-linejoin="round"/>'
                               '<path d="M76 26 L84 58 L100 54 L94 24 Z" fill="#ff8a8a" stroke="#d95f66" stroke-width="3.5" stroke-linejoin="round"/>'
                               '<path d="M30 22 L30 32 M52 25 L52 34 M74 22 L74 32 M80 38 L96 36 M83 48 L98 46" stroke="#7fcf9a" stroke-width="5"/>'), 0, -12),
        "bow_tie": (acc(60, 30, '<path d="M30 15 L6 4 C2 10 2 20 6 26 Z M30 15 L54 4 C58 10 58 20 54 26 Z" fill="#6f9fe0" stroke="#4a74b8" stroke-width="3" stroke-linejoin="round"/>'
                                '<rect x="24" y="9" width="12" height="12" rx="4" fill="#8fb8f0" stroke="#4a74b8" stroke-width="3"/>'), 0, -6),
        "bandana": (acc(96, 48, '<path d="M6 6 C34 14 62 14 90 6 L48 44 Z" fill="#ff7a7a" stroke="#d95454" stroke-width="3.5" stroke-linejoin="round"/>'
                                '<circle cx="34" cy="16" r="3" fill="#fff"/><circle cx="58" cy="16" r="3" fill="#fff"/><circle cx="47" cy="28" r="3" fill="#fff"/>'), 0, -14),
    }
    for name, (art, x, y) in necks.items():
        sk.part(name, art, x, y)
    faces = {
        "glasses": (acc(124, 44, '<circle cx="30" cy="22" r="18" fill="#ffffff" fill-opacity="0.25" stroke="#8a6a5a" stroke-width="4.5"/>'
                                 '<circle cx="94" cy="22" r="18" fill="#ffffff" fill-opacity="0.25" stroke="#8a6a5a" stroke-width="4.5"/>'
                                 '<path d="M48 20 Q62 12 76 20" stroke="#8a6a5a" stroke-width="4" fill="none"/>'), 0, 56),
        "sunglasses": (acc(128, 42, '<path d="M8 10 L56 10 C56 30 48 38 32 38 C16 38 8 30 8 10 Z M72 10 L120 10 C120 30 112 38 96 38 C80 38 72 30 72 10 Z" fill="#4a3f5c" stroke="#2f2740" stroke-width="3.5" stroke-linejoin="round"/>'
                                    '<path d="M56 14 Q64 10 72 14" stroke="#2f2740" stroke-width="4" fill="none"/><path d="M16 16 L26 16 M80 16 L90 16" stroke="#ffffff" stroke-width="3.5" stroke-linecap="round" opacity="0.7"/>'), 0, 57),
        "eyepatch": (acc(150, 60, '<path d="M4 8 L146 52" stroke="#4a3f5c" stroke-width="4"/>'
                                  '<ellipse cx="104" cy="36" rx="19" ry="17" fill="#4a3f5c" stroke="#2f2740" stroke-width="3"/>'), -2, 58),
    }
    for name, (art, x, y) in faces.items():
        sk.part(name, art, x, y)
    backs = {
        "bat_wings": (acc(210, 90, '<path d="M100 50 C80 20 50 6 8 12 C20 24 22 36 16 48 C30 44 38 50 40 62 C54 54 66 58 72 72 C82 62 92 58 100 50 Z" fill="#7d6a9c" stroke="#574a70" stroke-width="4" stroke-linejoin="round"/>'
                                   '<path d="M110 50 C130 20 160 6 202 12 C190 24 188 36 194 48 C180 44 172 50 170 62 C156 54 144 58 138 72 C128 62 118 58 110 50 Z" fill="#7d6a9c" stroke="#574a70" stroke-width="4" stroke-linejoin="round"/>'), 0, 20),
        "angel_wings": (acc(210, 100, "".join(
            f'<path d="M{100 + s * 4} 56 C{100 + s * 30} 18 {100 + s * 70} 8 {100 + s * 96} 18 C{100 + s * 86} 30 {100 + s * 92} 40 {100 + s * 84} 50 C{100 + s * 88} 60 {100 + s * 80} 72 {100 + s * 66} 74 C{100 + s * 60} 86 {100 + s * 40} 88 {100 + s * 28} 80 C{100 + s * 16} 76 {100 + s * 8} 68 {100 + s * 4} 56 Z" fill="#ffffff" stroke="#c9d6e8" stroke-width="4" stroke-linejoin="round"/>'
            for s in (-1, 1))), 0, 20),
        "cape": (acc(160, 84, '<path d="M46 4 C66 10 94 10 114 4 C130 30 146 56 156 80 C110 72 50 72 4 80 C14 56 30 30 46 4 Z" fill="#b48ae0" stroke="#8662b8" stroke-width="4" stroke-linejoin="round"/>'
                               '<path d="M18 70 C56 64 104 64 142 70" stroke="#ff8fa6" stroke-width="5" fill="none" stroke-linecap="round"/>'), 0, -36, 0.5, 0.0),
    }
    for name, (art, x, y, *rest) in backs.items():
        sk.part(name, art, x, y, *(rest or [0.5, 0.5]))


CREAM = "#fff4e2"
WHITE = "#fffdfa"
PINK_IN = "#ffc2cc"

# name, fur, light (belly/muzzle), options
SKINS = [
    ("cat_1", "#fff1dc", WHITE, {}),
    ("cat_2", "#ffc48a", "#fff1e0", {"pattern": "#f39a52", "body_pattern": "body_tabby", "head_pattern": "head_tabby", "tail_pattern": "tail_rings"}),
    ("cat_3", "#cdd2dc", "#f4f5f8", {"pattern": "#8f97a8", "body_pattern": "body_tabby", "head_pattern": "head_tabby", "tail_pattern": "tail_rings"}),
    ("cat_4", "#5e5869", WHITE, {"socks": WHITE, "head_pattern": "head_blaze", "pattern": WHITE, "inner": "#e89aae", "tail_pattern": "tail_tip"}),
    ("cat_5", WHITE, WHITE, {"pattern": "#ffb46e", "pattern2": "#6e605d", "body_pattern": "body_patch_l", "body_pattern2": "body_patch_r",
                             "head_pattern": "head_patch_l", "head_pattern2": "head_patch_r"}),
    ("cat_6", "#fbeedd", "#fffaf2", {"points": "#8e6e5c", "pattern": "#8e6e5c", "head_pattern": "head_mask", "tail_pattern": "tail_tip", "inner": "#e8a9a9"}),
    ("cat_7", "#4d4656", "#5f5869", {"inner": "#e596aa", "neck": "bell_collar"}),
    ("cat_8", "#ffffff", "#ffffff", {"hat": "bow", "inner": "#ffb3c6"}),
    ("cat_9", "#ffcfdd", "#fff0f5", {"pattern": "#ff9ebd", "body_pattern": "body_hearts", "head_pattern": "head_hearts"}),
    ("cat_10", "#c4f0de", "#effcf6", {"hat": "flower"}),
    ("cat_11", "#ddd0f7", "#f6f1ff", {"pattern": "#b9a3ea", "body_pattern": "body_spots", "head_pattern": "head_spots"}),
    ("cat_12", "#c4e4ff", "#f0f8ff", {"face_acc": "glasses"}),
    ("cat_13", "#fff0a6", "#fffbe6", {"pattern": "#f5c55a", "body_pattern": "body_tabby", "head_pattern": "head_tabby", "tail_pattern": "tail_rings"}),
    ("cat_14", WHITE, WHITE, {"pattern": "#5e5766", "body_pattern": "body_spots", "head_pattern": "head_spots", "tail_pattern": "tail_rings"}),
    ("cat_15", WHITE, "#ffe3ea", {"pattern": "#5e5766", "pattern2": "#5e5766", "body_pattern": "body_patch_l", "body_pattern2": "body_patch_r",
                                  "head_pattern2": "head_patch_r", "neck": "bell_collar"}),
    ("cat_16", "#ffbb80", WHITE, {"socks": WHITE, "head_pattern": "head_blaze", "pattern": WHITE, "tail_pattern": "tail_tip"}),
    ("cat_17", "#b3b9c8", "#f2f4f8", {"socks": WHITE, "tail_pattern": "tail_tip", "pattern": WHITE}),
    ("cat_18", "#dcb893", "#fbf0e4", {"pattern": "#a57c58", "body_pattern": "body_tabby", "head_pattern": "head_tabby", "tail_pattern": "tail_rings"}),
    ("cat_19", "#75605b", "#8a746e", {"pattern": "#e9a064", "pattern2": "#f4d6b0", "body_pattern": "body_patch_l", "body_pattern2": "body_patch_r",
                                      "head_pattern": "head_patch_l", "head_pattern2": "head_patch_r", "inner": "#e3a1a8"}),
    ("cat_20", "#ffd6bd", "#fff3ea", {"neck": "bow_tie"}),
    ("cat_21", "#a6b5cd", "#dfe6f1", {"neck": "scarf", "inner": "#e6b3c2"}),
    ("cat_22", "#b08a72", "#ead7c8", {"hat": "crown"}),
    ("cat_23", "#ffb8c6", "#fff0f3", {"pattern": "#fff3a8", "body_pattern": "body_spots", "hat": "leaf_sprout"}),
    ("cat_24", "#d2e8ae", "#f3faea", {"pattern": "#a9cb7a", "body_pattern": "body_tabby", "head_pattern": "head_tabby", "hat": "leaf_sprout"}),
    ("cat_25", "#ffd3e6", "#fff2f8", {"pattern": "#b8dcff", "pattern2": "#b8dcff", "body_pattern": "body_patch_l", "body_pattern2": "body_patch_r",
                                      "head_pattern": "head_patch_l"}),
    ("cat_26", "#f6effa", "#fffcff", {"points": "#b3a2cc", "pattern": "#b3a2cc", "head_pattern": "head_mask", "tail_pattern": "tail_tip"}),
    ("cat_27", "#ebb78e", "#fbe8d8", {"hat": "beanie"}),
    ("cat_28", "#cdd2dc", "#f4f5f8", {"pattern": "#8f97a8", "body_pattern": "body_tabby", "head_pattern": "head_tabby", "face_acc": "eyepatch", "neck": "bandana"}),
    ("cat_29", WHITE, WHITE, {"face_acc": "sunglasses", "hat": "cap"}),
    ("cat_30", "#c4f0de", "#effcf6", {"pattern": "#ffc2d6", "body_pattern": "body_spots", "hat": "party_hat"}),
    ("cat_31", "#ffffff", "#ffffff", {"hat": "halo", "back": "angel_wings", "inner": "#ffc9d6"}),
    ("cat_32", "#fff1dc", WHITE, {"hat": "chef_hat", "neck": "bow_tie"}),
    ("cat_33", "#ddd0f7", "#f6f1ff", {"pattern": "#b9a3ea", "body_pattern": "body_tabby", "head_pattern": "head_tabby", "hat": "headphones"}),
    # Halloween
    ("cat_34", "#4d4656", "#5f5869", {"hat": "witch_hat", "inner": "#e596aa"}),
    ("cat_35", "#ffbf7e", "#fff0de", {"hat": "pumpkin_hat", "pattern": "#f0974e", "body_pattern": "body_tabby", "tail_pattern": "tail_rings"}),
    ("cat_36", "#e8e4ee", "#faf8fc", {"back": "cape", "neck": "bow_tie", "inner": "#d9a6c0"}),
    ("cat_37", "#8a7aa6", "#b3a6c9", {"back": "bat_wings", "inner": "#f0a6c4"}),
    # Christmas
    ("cat_38", "#fff1dc", WHITE, {"hat": "santa_hat", "neck": "scarf"}),
    ("cat_39", "#c99a78", "#f3e0d0", {"hat": "antlers", "neck": "bell_collar"}),
    ("cat_40", "#e6f4ff", "#ffffff", {"hat": "beanie", "neck": "scarf", "pattern": "#bcdcf5", "body_pattern": "body_spots"}),
]

FUR_SLOTS = ["body", "head", "ear_l", "ear_r", "arm_l", "arm_r", "foot_l", "foot_r", "tail"]


def build_skins(sk):
    for s in ("default",):
        for slot in FUR_SLOTS:
            sk.color(s, slot, "#fff1dc")
        sk.color(s, "belly", WHITE)
        sk.color(s, "muzzle", WHITE)
        sk.color(s, "ear_inner_l", PINK_IN)
        sk.color(s, "ear_inner_r", PINK_IN)
    for name, furc, light, o in SKINS:
        for slot in FUR_SLOTS:
            sk.color(name, slot, furc)
        sk.color(name, "belly", light)
        sk.color(name, "muzzle", light)
        inner = o.get("inner", PINK_IN)
        sk.color(name, "ear_inner_l", inner)
        sk.color(name, "ear_inner_r", inner)
        if "socks" in o:
            for slot in ("arm_l", "arm_r", "foot_l", "foot_r"):
                sk.color(name, slot, o["socks"])
        if "points" in o:
            for slot in ("ear_l", "ear_r", "arm_l", "arm_r", "foot_l", "foot_r", "tail"):
                sk.color(name, slot, o["points"])
        for slot in ("body_pattern", "head_pattern", "tail_pattern"):
            if slot in o:
                sk.attach(name, slot, slot, o[slot])
                sk.color(name, slot, o.get("pattern", "#ffffff"))
        for slot in ("body_pattern2", "head_pattern2"):
            if slot in o:
                sk.attach(name, slot, slot, o[slot])
                sk.color(name, slot, o.get("pattern2", "#ffffff"))
        for slot in ("hat", "neck", "face_acc", "back"):
            if slot in o:
                sk.attach(name, slot, slot, o[slot])


def build_animations(sk):
    E, O, L, S = "easeInOut", "easeOut", "linear", "stepped"
    sk.anim("main", 2.4, bones={
        "body": {"scale": scale((0, 1, 1), (1.2, 1.03, 0.97), (2.4, 1, 1))},
        "head": {"rotate": rot((0, -3), (1.2, 3), (2.4, -3))},
        "tail": {"rotate": rot((0, -8), (0.6, 10), (1.2, -8), (1.8, 10), (2.4, -8))},
        "ear_l": {"rotate": rot((0, 0), (1.85, 0), (1.95, 12), (2.1, 0))},
        "arm_l": {"rotate": rot((0, 0), (1.2, -3), (2.4, 0))},
        "arm_r": {"rotate": rot((0, 0), (1.2, 3), (2.4, 0))},
    }, slots={"eyes": {"attachment": swap((0, "eyes"), (1.5, "eyes_closed"), (1.62, "eyes"))},
              "mouth": {"attachment": swap((0, "mouth"))}})
    sk.anim("start_idle", 1.0, bones={
        "body": {"scale": scale((0, 1, 1), (0.5, 1.04, 0.95), (1.0, 1, 1))},
        "head": {"rotate": rot((0, 0), (0.5, 2), (1.0, 0))},
        "tail": {"rotate": rot((0, -15), (0.25, 15), (0.5, -15), (0.75, 15), (1.0, -15))},
        "arm_l": {"rotate": rot((0, -10), (0.5, -16), (1.0, -10))},
        "arm_r": {"rotate": rot((0, 10), (0.5, 16), (1.0, 10))},
    }, slots={"eyes": {"attachment": swap((0, "eyes"))}, "mouth": {"attachment": swap((0, "mouth"))}})
    jump_bones = {
        "body": {"scale": scale((0, 1.15, 0.82, O), (0.1, 0.86, 1.18), (0.3, 1.02, 0.98), (0.55, 1, 1))},
        "foot_l": {"translate": move((0, 0, 0), (0.12, 0, 12), (0.45, 0, 4), (0.55, 0, 0))},
        "foot_r": {"translate": move((0, 0, 0), (0.12, 0, 12), (0.45, 0, 4), (0.55, 0, 0))},
        "arm_l": {"rotate": rot((0, 0, O), (0.12, -140), (0.45, -60), (0.55, -20))},
        "arm_r": {"rotate": rot((0, 0, O), (0.12, 140), (0.45, 60), (0.55, 20))},
        "ear_l": {"rotate": rot((0, 0), (0.12, 14), (0.55, 0))},
        "ear_r": {"rotate": rot((0, 0), (0.12, -14), (0.55, 0))},
        "tail": {"rotate": rot((0, 0), (0.12, 25), (0.55, 5))},
    }
    sk.anim("jump", 0.55, bones=jump_bones, slots={
        "eyes": {"attachment": swap((0, "eyes_squint"), (0.1, "eyes_happy"))},
        "mouth": {"attachment": swap((0, "mouth_open"))}})
    for side, sign in (("L", 1), ("R", -1)):
        bones = {k: dict(v) for k, v in jump_bones.items()}
        bones["pose"] = {"rotate": rot((0, 0), (0.08, 0), (0.6, 360 * sign, E), (0.75, 360 * sign)),
                         "translate": move((0, 0, 0), (0.3, -12 * sign, 14), (0.75, 0, 0))}
        bones["body"] = {"scale": scale((0, 1.15, 0.82, O), (0.1, 0.84, 1.2), (0.3, 0.88, 0.9), (0.6, 1.05, 0.96), (0.75, 1, 1))}
        sk.anim(f"jump_super_{side}", 0.75, bones=bones, slots={
            "eyes": {"attachment": swap((0, "eyes_squint"), (0.1, "eyes_star"))},
            "mouth": {"attachment": swap((0, "mouth_open"))}})
    sk.anim("start", 0.4, bones={
        "body": {"scale": scale((0, 1.22, 0.78, O), (0.12, 0.94, 1.07), (0.24, 1.03, 0.98), (0.4, 1, 1))},
        "arm_l": {"rotate": rot((0, -28, O), (0.4, -10))},
        "arm_r": {"rotate": rot((0, 28, O), (0.4, 10))},
        "ear_l": {"rotate": rot((0, -12, O), (0.2, 4), (0.4, 0))},
        "ear_r": {"rotate": rot((0, 12, O), (0.2, -4), (0.4, 0))},
        "head": {"rotate": rot((0, 0))},
    }, slots={"eyes": {"attachment": swap((0, "eyes_squint"), (0.14, "eyes"))}, "mouth": {"attachment": swap((0, "mouth"))}})
    sk.anim("start_shaky", 0.8, bones={
        "pose": {"rotate": rot((0, 7), (0.2, -7), (0.4, 7), (0.6, -7), (0.8, 7))},
        "arm_l": {"rotate": rot((0, -70), (0.2, -105), (0.4, -70), (0.6, -105), (0.8, -70))},
        "arm_r": {"rotate": rot((0, 105), (0.2, 70), (0.4, 105), (0.6, 70), (0.8, 105))},
        "body": {"scale": scale((0, 1, 1), (0.2, 1.03, 0.97), (0.4, 1, 1), (0.6, 1.03, 0.97), (0.8, 1, 1))},
        "tail": {"rotate": rot((0, 20), (0.4, -20), (0.8, 20))},
    }, slots={"eyes": {"attachment": swap((0, "eyes_wide"))}, "mouth": {"attachment": swap((0, "mouth_wavy"))}})
    for side, sign in (("L", 1), ("R", -1)):
        sk.anim(f"lose_{side}", 1.0, bones={
            "pose": {"rotate": rot((0, 0, O), (0.18, 100 * sign, O), (0.4, 80 * sign), (1.0, 86 * sign)),
                     "translate": move((0, 0, 0, O), (0.18, -40 * sign, 10), (0.4, -52 * sign, -30), (1.0, -54 * sign, -34))},
            "body": {"scale": scale((0, 0.8, 1.2, O), (0.18, 1.1, 0.92), (0.4, 1, 1))},
            "arm_l": {"rotate": rot((0, -120, O), (0.4, -150), (1.0, -140))},
            "arm_r": {"rotate": rot((0, 120, O), (0.4, 150), (1.0, 140))},
            "ear_l": {"rotate": rot((0, 20), (1.0, 24))},
            "ear_r": {"rotate": rot((0, -20), (1.0, -24))},
            "tail": {"rotate": rot((0, 30), (0.4, -10), (1.0, 0))},
        }, slots={"eyes": {"attachment": swap((0, "eyes_squint"), (0.2, "eyes_dizzy"))}, "mouth": {"attachment": swap((0, "mouth_cry"))}})
    sk.anim("boost_baloon_idle", 1.2, bones={
        "pose": {"rotate": rot((0, -4), (0.6, 4), (1.2, -4)), "translate": move((0, 0, 0), (0.6, 0, 6), (1.2, 0, 0))},
        "arm_r": {"rotate": rot((0, 160), (0.6, 150), (1.2, 160))},
        "arm_l": {"rotate": rot((0, -40), (0.3, -70), (0.6, -40), (0.9, -70), (1.2, -40))},
        "foot_l": {"translate": move((0, 0, 0), (0.3, -3, 6), (0.6, 0, 0), (0.9, 3, 4), (1.2, 0, 0))},
        "foot_r": {"translate": move((0, 0, 4), (0.3, 3, 0), (0.6, 0, 6), (0.9, -3, 0), (1.2, 0, 4))},
        "tail": {"rotate": rot((0, -20), (0.6, 20), (1.2, -20))},
        "body": {"scale": scale((0, 0.97, 1.04), (0.6, 1, 1), (1.2, 0.97, 1.04))},
    }, slots={"eyes": {"attachment": swap((0, "eyes_happy"))}, "mouth": {"attachment": swap((0, "mouth_open"))}})
    sk.anim("run", 0.5, bones={
        "pose": {"rotate": rot((0, -7)), "translate": move((0, 0, 0), (0.125, 0, 9), (0.25, 0, 0), (0.375, 0, 9), (0.5, 0, 0))},
        "foot_l": {"translate": move((0, -10, 0), (0.125, 0, 8), (0.25, 10, 0), (0.375, 0, 0), (0.5, -10, 0))},
        "foot_r": {"translate": move((0, 10, 0), (0.125, 0, 0), (0.25, -10, 0), (0.375, 0, 8), (0.5, 10, 0))},
        "arm_l": {"rotate": rot((0, -35), (0.25, 25), (0.5, -35))},
        "arm_r": {"rotate": rot((0, -25), (0.25, 35), (0.5, -25))},
        "tail": {"rotate": rot((0, -35), (0.25, -25), (0.5, -35))},
        "ear_l": {"rotate": rot((0, 10))},
        "ear_r": {"rotate": rot((0, -10))},
        "body": {"scale": scale((0, 1.04, 0.96), (0.125, 0.97, 1.03), (0.25, 1.04, 0.96), (0.375, 0.97, 1.03), (0.5, 1.04, 0.96))},
    }, slots={"eyes": {"attachment": swap((0, "eyes_happy"))}, "mouth": {"attachment": swap((0, "mouth_open"))}})


HEAD_SLOTS = ["ear_l", "ear_inner_l", "ear_r", "ear_inner_r", "head", "head_pattern", "head_pattern2",
              "muzzle", "cheeks", "whiskers", "eyes", "mouth", "face_acc", "hat"]


def build_icons(sk):
    for name, *_ in SKINS:
        write(f"IconShop/{name}.svg", sk.compose(name, HEAD_SLOTS, size=200, margin=8))
    return sk


if __name__ == "__main__":
    build()
