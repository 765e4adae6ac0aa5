"""Interface sprites (assets/ui/) and scene art (assets/world/): panels, buttons, badges, icons,
backgrounds with their colour tiers, and the home decor in default, Halloween and Christmas faces."""
import json
import math
from artkit import write, svg, lin_grad, rad_grad, shade
from effects import star_path, COIN
import events

S = 'stroke-linejoin="round" stroke-linecap="round"'
INK = "#6b4a55"
BUTTONS = {"pink": "#ffa8c0", "green": "#9fdcb0", "blue": "#9fcdf5", "yellow": "#ffd97a", "purple": "#c9b3f0", "grey": "#d6d0d8"}


def pill(name, w, h, colour, pressed=False, r=None):
    r = r if r is not None else h / 2
    line = shade(colour, 0.72)
    depth = 0 if pressed else 6
    top = 6 - depth
    body = (f'<rect x="3" y="{top + 3}" width="{w - 6}" height="{h - 12}" rx="{r}" fill="{line}"/>' if not pressed else "")
    body += (f'<rect x="3" y="{3 + (6 if pressed else 0)}" width="{w - 6}" height="{h - 12}" rx="{r}" fill="url(#g)" stroke="{line}" stroke-width="4"/>'
             f'<rect x="{r * 0.6 + 6}" y="{9 + (6 if pressed else 0)}" width="{w - 2 * r * 0.6 - 12}" height="{(h - 12) * 0.28}" rx="{(h - 12) * 0.14}" fill="#fff" opacity="0.45"/>')
    write(f"ui/{name}.svg", svg(w, h, body, lin_grad("g", shade(colour, 1.25), colour if not pressed else shade(colour, 0.92))))


def icon(name, body, size=64):
    write(f"ui/icon_{name}.svg", svg(size, size, body))


def build_ui():
    for colour, hexc in BUTTONS.items():
        pill(f"button_{colour}", 240, 96, hexc)
        pill(f"button_{colour}_pressed", 240, 96, hexc, pressed=True)
        pill(f"button_round_{colour}", 96, 96, hexc, r=30)
        pill(f"button_round_{colour}_pressed", 96, 96, hexc, pressed=True, r=30)
    # panels: cream card with a soft rim; popup adds a header ribbon
    write("ui/panel.svg", svg(400, 400, '<rect x="6" y="10" width="388" height="384" rx="44" fill="#e8d6cc"/>'
                                        '<rect x="6" y="4" width="388" height="382" rx="44" fill="url(#g)" stroke="#e0c8bc" stroke-width="5"/>',
                              lin_grad("g", "#fffaf4", "#fff1e6")))
    write("ui/panel_inner.svg", svg(300, 200, '<rect x="4" y="4" width="292" height="192" rx="28" fill="#ffeee4" stroke="#f0d8ca" stroke-width="4"/>'))
    write("ui/panel_header.svg", svg(360, 90, f'<path d="M20 20 L340 20 L356 46 L340 72 L20 72 L4 46 Z" fill="#ffa8c0" stroke="#e07898" stroke-width="5" {S}/>'
                                              '<rect x="30" y="28" width="300" height="12" rx="6" fill="#fff" opacity="0.4"/>'))
    write("ui/popup_dim.svg", svg(16, 16, '<rect width="16" height="16" fill="#4a3a48" opacity="0.55"/>'))
    write("ui/close.svg", svg(72, 72, '<circle cx="36" cy="38" r="30" fill="#e07898"/><circle cx="36" cy="34" r="30" fill="#ffa8c0" stroke="#e07898" stroke-width="4"/>'
                                      f'<path d="M25 23 L47 45 M47 23 L25 45" stroke="#fff" stroke-width="8" {S}/>'))
    write("ui/toggle_on.svg", svg(120, 64, '<rect x="4" y="6" width="112" height="52" rx="26" fill="#9fdcb0" stroke="#6fb486" stroke-width="4"/>'
                                           '<circle cx="88" cy="32" r="21" fill="#fff" stroke="#6fb486" stroke-width="3"/>'))
    write("ui/toggle_off.svg", svg(120, 64, '<rect x="4" y="6" width="112" height="52" rx="26" fill="#e0d8de" stroke="#b8aeb6" stroke-width="4"/>'
                                            '<circle cx="32" cy="32" r="21" fill="#fff" stroke="#b8aeb6" stroke-width="3"/>'))
    write("ui/tab_active.svg", svg(200, 80, '<path d="M4 80 L4 26 Q4 6 24 6 L176 6 Q196 6 196 26 L196 80 Z" fill="#fffaf4" stroke="#e0c8bc" stroke-width="4"/>'))
    write("ui/tab_idle.svg", svg(200, 80, '<path d="M10 80 L10 32 Q10 14 28 14 L172 14 Q190 14 190 32 L190 80 Z" fill="#f4e2d8" stroke="#e0c8bc" stroke-width="4"/>'))
    # collection cells: a cream tile, and the selected one in pale yellow with a pink rim
    write("ui/cell_base.svg", svg(200, 200, '<rect x="4" y="8" width="192" height="188" rx="28" fill="#ecd9cf"/>'
                                            '<rect x="4" y="4" width="192" height="186" rx="28" fill="#fffaf4" stroke="#ecd9cf" stroke-width="4"/>'))
    write("ui/cell_selected.svg", svg(200, 200, '<rect x="4" y="8" width="192" height="188" rx="28" fill="#e06a90"/>'
                                                '<rect x="6" y="6" width="188" height="182" rx="26" fill="#fff2d9" stroke="#ff8fb0" stroke-width="9"/>'))
    write("ui/dot_on.svg", svg(24, 24, '<circle cx="12" cy="12" r="9" fill="#ff8fb0" stroke="#e06a90" stroke-width="3"/>'))
    write("ui/dot_off.svg", svg(24, 24, '<circle cx="12" cy="12" r="8" fill="#e8dce2"/>'))
    write("ui/progress_track.svg", svg(400, 44, '<rect x="3" y="3" width="394" height="38" rx="19" fill="#f0e0d8" stroke="#e0c8bc" stroke-width="4"/>'))
    write("ui/progress_fill.svg", svg(400, 44, '<rect x="3" y="3" width="394" height="38" rx="19" fill="url(#g)"/><rect x="16" y="9" width="368" height="9" rx="4.5" fill="#fff" opacity="0.45"/>',
                                      lin_grad("g", "#ffc2d4", "#ff8fb0")))
    write("ui/lock.svg", svg(64, 72, f'<path d="M18 32 L18 22 C18 6 46 6 46 22 L46 32" stroke="#a898b0" stroke-width="8" fill="none" {S}/>'
                                     '<rect x="8" y="30" width="48" height="38" rx="12" fill="#d6cce0" stroke="#a898b0" stroke-width="4"/>'
                                     '<circle cx="32" cy="46" r="5" fill="#8a7a96"/><rect x="30" y="48" width="4" height="10" rx="2" fill="#8a7a96"/>'))
    write("ui/star.svg", svg(64, 64, f'<path d="{star_path(32, 34, 28)}" fill="#ffe17a" stroke="#e0a23a" stroke-width="4" {S}/>'))
    write("ui/star_empty.svg", svg(64, 64, f'<path d="{star_path(32, 34, 28)}" fill="#efe6ea" stroke="#cbbcc4" stroke-width="4" {S}/>'))
    write("ui/check.svg", svg(64, 64, f'<circle cx="32" cy="32" r="28" fill="#9fdcb0" stroke="#6fb486" stroke-width="4"/><path d="M19 33 L28 42 L46 23" stroke="#fff" stroke-width="7" fill="none" {S}/>'))
    write("ui/badge_ad.svg", svg(72, 44, '<rect x="3" y="3" width="66" height="38" rx="12" fill="#ffd97a" stroke="#d9a53a" stroke-width="3.5"/>'
                                         f'<path d="M14 13 L14 31 L28 22 Z" fill="#fff" stroke="#d9a53a" stroke-width="2.5" {S}/>'
                                         '<text x="49" y="29" text-anchor="middle" font-family="Comfortaa, sans-serif" font-weight="bold" font-size="17" fill="#8a5a2a">AD</text>'))
    write("ui/notification_dot.svg", svg(32, 32, '<circle cx="16" cy="16" r="13" fill="#ff6f86" stroke="#fff" stroke-width="4"/>'))
    for place, (c, line) in {1: ("#ffd66b", "#d9a53a"), 2: ("#dfe4ee", "#a8b0c0"), 3: ("#f0b88a", "#c4865a")}.items():
        write(f"ui/medal_{place}.svg", svg(72, 96, f'<path d="M18 2 L32 40 L40 40 L26 2 Z" fill="#9fcdf5"/><path d="M54 2 L40 40 L32 40 L46 2 Z" fill="#ffa8c0"/>'
                                                   f'<circle cx="36" cy="62" r="28" fill="{c}" stroke="{line}" stroke-width="5"/>'
                                                   f'<text x="36" y="73" text-anchor="middle" font-family="Comfortaa, sans-serif" font-weight="bold" font-size="30" fill="{line}">{place}</text>'))
    write("ui/coin_flying.svg", svg(60, 60, COIN))
    write("ui/topbar_gold.svg", svg(260, 72, '<rect x="30" y="12" width="224" height="50" rx="25" fill="#fff6ea" stroke="#e8c8a0" stroke-width="4"/>'
                                             f'<g transform="translate(0 6)">{COIN}</g>'))
    write("ui/topbar_level.svg", svg(260, 72, '<rect x="30" y="12" width="224" height="50" rx="25" fill="#f4eeff" stroke="#c9b3f0" stroke-width="4"/>'
                                              f'<path d="{star_path(32, 38, 28)}" fill="#c9b3f0" stroke="#9a80d0" stroke-width="4" {S}/>'))
    write("ui/start_classic.svg", svg(320, 120, '<rect x="4" y="14" width="312" height="100" rx="50" fill="#e07898"/><rect x="4" y="6" width="312" height="100" rx="50" fill="url(#g)" stroke="#e07898" stroke-width="5"/>'
                                               f'<path d="M136 34 L136 78 L174 56 Z" fill="#fff" stroke="#fff" stroke-width="6" {S}/><rect x="40" y="16" width="240" height="18" rx="9" fill="#fff" opacity="0.4"/>',
                                      lin_grad("g", "#ffc8d8", "#ff97b4")))
    write("ui/start_gravity.svg", svg(320, 120, '<rect x="4" y="14" width="312" height="100" rx="50" fill="#7a9ad9"/><rect x="4" y="6" width="312" height="100" rx="50" fill="url(#g)" stroke="#7a9ad9" stroke-width="5"/>'
                                               f'<path d="M136 34 L136 78 L174 56 Z" fill="#fff" stroke="#fff" stroke-width="6" {S}/><path d="M206 34 L206 70 M194 60 L206 72 L218 60" stroke="#fff" stroke-width="6" fill="none" {S}/>'
                                               '<rect x="40" y="16" width="240" height="18" rx="9" fill="#fff" opacity="0.4"/>',
                                      lin_grad("g", "#c8dcff", "#97b8f5")))
    write("ui/event_halloween.svg", svg(120, 120, '<circle cx="60" cy="62" r="54" fill="#b48ae0" stroke="#8662b8" stroke-width="5"/>'
                                                  '<path d="M60 38 C80 34 94 46 94 64 C94 82 78 92 60 92 C42 92 26 82 26 64 C26 46 40 34 60 38 Z" fill="#ffa552" stroke="#d9773a" stroke-width="4"/>'
                                                  '<path d="M44 58 L52 50 L56 60 Z M76 58 L68 50 L64 60 Z M44 74 Q60 84 76 74" fill="#6b3f1f" stroke="#6b3f1f" stroke-width="3" stroke-linejoin="round"/>'
                                                  '<path d="M58 38 C56 30 58 26 64 24" stroke="#7a9a52" stroke-width="5" fill="none" stroke-linecap="round"/>'))
    write("ui/event_christmas.svg", svg(120, 120, '<circle cx="60" cy="62" r="54" fill="#9fdcb0" stroke="#5fa57a" stroke-width="5"/>'
                                                  '<path d="M60 22 L86 60 L74 60 L92 88 L28 88 L46 60 L34 60 Z" fill="#5fb87a" stroke="#3f8a5a" stroke-width="4" stroke-linejoin="round"/>'
                                                  '<rect x="54" y="88" width="12" height="12" fill="#b07a55"/>'
                                                  + "".join(f'<circle cx="{x}" cy="{y}" r="4" fill="{c}"/>' for x, y, c in ((52, 62, "#ff6b6b"), (68, 74, "#ffe17a"), (48, 80, "#9fcdf5"), (72, 56, "#ffa8c0")))
                                                  + f'<path d="{star_path(60, 22, 9)}" fill="#ffe17a" stroke="#e0a23a" stroke-width="2"/>'))
    icons = {
        "settings": f'<circle cx="32" cy="32" r="18" fill="none" stroke="{INK}" stroke-width="8" stroke-dasharray="7 5.2"/><circle cx="32" cy="32" r="14" fill="#fff" stroke="{INK}" stroke-width="5"/><circle cx="32" cy="32" r="5" fill="{INK}"/>',
        "shop": f'<path d="M10 26 L14 12 L50 12 L54 26 Z" fill="#ffa8c0" stroke="{INK}" stroke-width="4" {S}/><rect x="14" y="26" width="36" height="26" rx="4" fill="#fff" stroke="{INK}" stroke-width="4"/><rect x="26" y="34" width="12" height="18" fill="#ffd97a" stroke="{INK}" stroke-width="3"/>',
        "collection": f'<rect x="8" y="14" width="30" height="38" rx="6" fill="#c9b3f0" stroke="{INK}" stroke-width="4" transform="rotate(-10 23 33)"/><rect x="26" y="12" width="30" height="38" rx="6" fill="#9fcdf5" stroke="{INK}" stroke-width="4" transform="rotate(8 41 31)"/><path d="{star_path(41, 31, 8)}" fill="#fff"/>',
        "daily": f'<rect x="10" y="14" width="44" height="40" rx="8" fill="#fff" stroke="{INK}" stroke-width="4"/><rect x="10" y="14" width="44" height="12" rx="6" fill="#ffa8c0" stroke="{INK}" stroke-width="4"/><path d="M22 8 L22 18 M42 8 L42 18" stroke="{INK}" stroke-width="4" {S}/><path d="M24 40 L30 46 L42 32" stroke="#6fb486" stroke-width="5" fill="none" {S}/>',
        "ranking": f'<rect x="8" y="30" width="16" height="24" rx="3" fill="#dfe4ee" stroke="{INK}" stroke-width="4"/><rect x="24" y="18" width="16" height="36" rx="3" fill="#ffd66b" stroke="{INK}" stroke-width="4"/><rect x="40" y="36" width="16" height="18" rx="3" fill="#f0b88a" stroke="{INK}" stroke-width="4"/>',
        "share": f'<circle cx="18" cy="32" r="7" fill="#9fcdf5" stroke="{INK}" stroke-width="4"/><circle cx="46" cy="16" r="7" fill="#9fcdf5" stroke="{INK}" stroke-width="4"/><circle cx="46" cy="48" r="7" fill="#9fcdf5" stroke="{INK}" stroke-width="4"/><path d="M24 29 L40 19 M24 35 L40 45" stroke="{INK}" stroke-width="4"/>',
        "profile": f'<circle cx="32" cy="24" r="12" fill="#ffd6bd" stroke="{INK}" stroke-width="4"/><path d="M10 56 C10 40 54 40 54 56 Z" fill="#9fcdf5" stroke="{INK}" stroke-width="4" {S}/>',
        "challenge": f'<path d="M18 8 L46 8 L46 26 C46 36 40 42 32 42 C24 42 18 36 18 26 Z" fill="#ffd66b" stroke="{INK}" stroke-width="4" {S}/><path d="M18 14 L8 14 C8 24 12 28 18 28 M46 14 L56 14 C56 24 52 28 46 28" stroke="{INK}" stroke-width="4" fill="none"/><rect x="22" y="48" width="20" height="8" rx="3" fill="#ffd66b" stroke="{INK}" stroke-width="4"/><path d="M32 42 L32 48" stroke="{INK}" stroke-width="4"/>',
        "random": f'<rect x="10" y="10" width="44" height="44" rx="10" fill="#fff" stroke="{INK}" stroke-width="4"/>' + "".join(f'<circle cx="{x}" cy="{y}" r="4" fill="{INK}"/>' for x, y in ((22, 22), (42, 22), (32, 32), (22, 42), (42, 42))),
        "arrow_left": f'<path d="M40 12 L20 32 L40 52" stroke="{INK}" stroke-width="8" fill="none" {S}/>',
        "arrow_right": f'<path d="M24 12 L44 32 L24 52" stroke="{INK}" stroke-width="8" fill="none" {S}/>',
        "plus": f'<path d="M32 14 L32 50 M14 32 L50 32" stroke="{INK}" stroke-width="8" {S}/>',
        "minus": f'<path d="M14 32 L50 32" stroke="{INK}" stroke-width="8" {S}/>',
        "sound": f'<path d="M10 24 L20 24 L32 12 L32 52 L20 40 L10 40 Z" fill="#fff" stroke="{INK}" stroke-width="4" {S}/><path d="M40 22 Q48 32 40 42 M46 16 Q58 32 46 48" stroke="{INK}" stroke-width="4" fill="none" {S}/>',
        "music": f'<path d="M24 46 L24 14 L50 8 L50 40" stroke="{INK}" stroke-width="5" fill="none" {S}/><ellipse cx="18" cy="46" rx="8" ry="6" fill="{INK}"/><ellipse cx="44" cy="40" rx="8" ry="6" fill="{INK}"/>',
        "vibrate": f'<rect x="20" y="10" width="24" height="44" rx="6" fill="#fff" stroke="{INK}" stroke-width="4"/><path d="M10 22 L6 28 L10 34 L6 40 M54 22 L58 28 L54 34 L58 40" stroke="{INK}" stroke-width="3.5" fill="none" {S}/>',
        "shield_boost": f'<path d="M32 6 C42 12 50 14 56 14 C56 38 48 54 32 60 C16 54 8 38 8 14 C14 14 22 12 32 6 Z" fill="#9fd0ff" stroke="#5c9ad9" stroke-width="4" {S}/><path d="M22 32 L29 39 L42 26" stroke="#fff" stroke-width="5" fill="none" {S}/>',
        "rocket_boost": f'<path d="M32 44 C18 40 12 28 14 20 C16 10 24 4 32 4 C40 4 48 10 50 20 C52 28 46 40 32 44 Z" fill="#ff8f9f" stroke="#d9607a" stroke-width="4" {S}/><path d="M32 44 Q28 52 32 60" stroke="#b08a78" stroke-width="2.5" fill="none"/><ellipse cx="24" cy="18" rx="4" ry="6" fill="#fff" opacity="0.6"/>',
        "gift": '<rect x="8" y="26" width="48" height="32" rx="6" fill="#ffb3c8" stroke="#d9708a" stroke-width="4"/><rect x="4" y="18" width="56" height="12" rx="5" fill="#ffc6d6" stroke="#d9708a" stroke-width="4"/><rect x="27" y="18" width="10" height="40" fill="#ffe17a"/>'
                f'<path d="M32 18 C26 6 14 6 14 12 C14 18 26 20 32 18 Z M32 18 C38 6 50 6 50 12 C50 18 38 20 32 18 Z" fill="#ffe17a" stroke="#e0a23a" stroke-width="3" {S}/>',
        "home": f'<path d="M8 32 L32 10 L56 32" stroke="{INK}" stroke-width="6" fill="none" {S}/><path d="M16 28 L16 54 L48 54 L48 28" fill="#fff" stroke="{INK}" stroke-width="4" {S}/><rect x="27" y="38" width="10" height="16" fill="#ffa8c0"/>',
    }
    for name, body in icons.items():
        icon(name, body)


TIERS = {
    # slide colour, back colour per tier; these are the scene's tint values for the tintable backgrounds
    "normal": [("#fde8ef", "#f7d5e2"), ("#e5f3fd", "#cfe5f7"), ("#e8f8ec", "#d0eed9"), ("#fff3dc", "#fbe3bd")],
    "halloween": [("#efe2fb", "#dccaf2"), ("#ffe6cf", "#f9cfae"), ("#e2dcf0", "#c9bfe0"), ("#f6d9e6", "#e8bcd0")],
    "christmas": [("#e6f4ff", "#cfe6f9"), ("#e7f6ea", "#cdeccf"), ("#fde6e6", "#f5cccc"), ("#fff6df", "#f7e6bb")],
    "combo": [("#fff1b8", "#ffdf8a")],
}


def build_world():
    # Tintable backgrounds: greys that the tier colours multiply.
    dots = "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#ffffff" opacity="0.55"/>' for x, y, r in
                   [((i * 97) % 540, (i * 173) % 1920, 6 + (i * 7) % 14) for i in range(60)])
    clouds = "".join(f'<g transform="translate({(i * 211) % 500} {(i * 331) % 1880})" opacity="0.7"><ellipse cx="40" cy="30" rx="40" ry="18" fill="#fff"/>'
                     f'<ellipse cx="70" cy="22" rx="28" ry="20" fill="#fff"/><ellipse cx="20" cy="24" rx="18" ry="14" fill="#fff"/></g>' for i in range(14))
    write("world/bg_slide.svg", svg(540, 1920, '<rect width="540" height="1920" fill="url(#g)"/>' + dots + clouds, lin_grad("g", "#f4f4f4", "#e2e2e2")))
    write("world/bg_back.svg", svg(540, 960, '<rect width="540" height="960" fill="url(#g)"/>'
                                            + "".join(f'<path d="M{x} 960 Q{x + 60} {700 - (x % 3) * 60} {x + 120} 960 Z" fill="#ffffff" opacity="0.35"/>' for x in range(-40, 540, 90)),
                                   lin_grad("g", "#efefef", "#dcdcdc")))
    write("world/cloud_tile.svg", svg(256, 256, '<g opacity="0.8"><ellipse cx="70" cy="70" rx="46" ry="20" fill="#fff"/><ellipse cx="100" cy="60" rx="30" ry="22" fill="#fff"/>'
                                                '<ellipse cx="190" cy="190" rx="40" ry="16" fill="#fff"/><ellipse cx="214" cy="180" rx="24" ry="18" fill="#fff"/></g>'
                                                '<circle cx="200" cy="50" r="5" fill="#fff" opacity="0.7"/><circle cx="40" cy="200" r="4" fill="#fff" opacity="0.7"/>'))
    palette = {}
    for season, tiers in TIERS.items():
        for i, (slide, back) in enumerate(tiers, 1):
            tag = f"{season}_{i}" if season != "combo" else "combo"
            palette[tag] = {"slide": slide, "back": back}
            write(f"world/tiles/bg_{tag}.svg", svg(64, 256, '<rect width="64" height="256" fill="url(#g)"/>', lin_grad("g", shade(slide, 1.3), back)))
    write("world/palette.json", json.dumps(palette, indent=1) + "\n")
    # Home decor faces: BG, table, plate, towel
    seasons = {"default": ("#fde8ef", "#ffd1dc", "#c9a07a", "#fff6ee", "#9fcdf5"),
               "halloween": ("#e6dcf5", "#b48ae0", "#8a6a8a", "#ffe8cf", "#ffa552"),
               "christmas": ("#e6f4ff", "#ff9f9f", "#b07a55", "#ffffff", "#7fcf8a")}
    for season, (wall, accent, wood, plate, towel) in seasons.items():
        deco = ""
        if season == "halloween":
            deco = season_wall_halloween()
        elif season == "christmas":
            deco = season_wall_christmas()
        else:
            deco = '<rect x="200" y="300" width="140" height="120" rx="16" fill="#fff" stroke="#f0c8d4" stroke-width="6"/><path d="M270 300 L270 420 M200 360 L340 360" stroke="#f0c8d4" stroke-width="6"/>'
        write(f"world/BG_{season}.svg", svg(540, 960, f'<rect width="540" height="960" fill="{wall}"/>'
                                                      + "".join(f'<rect x="{x}" y="0" width="30" height="960" fill="#fff" opacity="0.25"/>' for x in range(0, 540, 60))
                                                      + deco + f'<rect y="620" width="540" height="340" fill="{shade(wall, 0.93)}"/>'))
        write(f"world/table_{season}.svg", svg(540, 200, f'<rect x="0" y="20" width="540" height="40" rx="10" fill="{wood}" stroke="{shade(wood, 0.75)}" stroke-width="5"/>'
                                                         f'<rect x="40" y="56" width="26" height="140" rx="8" fill="{shade(wood, 0.9)}" stroke="{shade(wood, 0.75)}" stroke-width="5"/>'
                                                         f'<rect x="474" y="56" width="26" height="140" rx="8" fill="{shade(wood, 0.9)}" stroke="{shade(wood, 0.75)}" stroke-width="5"/>'
                                                         '<rect x="10" y="24" width="520" height="8" rx="4" fill="#fff" opacity="0.3"/>'))
        write(f"world/plate_{season}.svg", svg(260, 60, f'<ellipse cx="130" cy="32" rx="124" ry="24" fill="{shade(plate, 0.9)}" stroke="{shade(plate, 0.7)}" stroke-width="4"/>'
                                                        f'<ellipse cx="130" cy="28" rx="96" ry="16" fill="{plate}" stroke="{accent}" stroke-width="4"/>'))
        stripes = "".join(f'<rect x="{x}" y="10" width="14" height="120" fill="#fff" opacity="0.6"/>' for x in range(24, 180, 36))
        write(f"world/towel_{season}.svg", svg(200, 140, f'<path d="M10 10 L190 10 L180 130 L20 130 Z" fill="{towel}" stroke="{shade(towel, 0.75)}" stroke-width="5" {S}/>' + stripes))


def season_window(frame, pane, view):
    """The kitchen window of the default wall (behind the cat), with a season's view through it;
    the view is drawn for a window at (340, 120)."""
    return ('<g transform="translate(-140 180)">'
            f'<rect x="340" y="120" width="140" height="120" rx="16" fill="{pane}" stroke="{frame}" stroke-width="6"/>'
            + view + f'<path d="M410 120 L410 240 M340 180 L480 180" stroke="{frame}" stroke-width="6"/></g>')


def season_wall_halloween():
    view = ('<circle cx="440" cy="156" r="24" fill="#fff6d8"/><circle cx="432" cy="150" r="5" fill="#f5e6b8"/>'
            + events.bat(376, 206, 0.8, "#6e56a3"))
    deco = season_window("#b48ae0", "#7a64b8", view)
    # Pennant bunting under the title, pumpkin orange and lilac.
    deco += '<path d="M0 170 Q135 205 270 172 Q405 205 540 170" stroke="#8a6cc4" stroke-width="4" fill="none"/>'
    for i in range(12):
        x = 22 + i * 45
        y = 170 + 30 * math.sin(math.pi * ((x % 270) / 270)) * 0.6
        c = "#ffab5e" if i % 2 == 0 else "#b48ae0"
        deco += f'<path d="M{x - 14:.1f} {y:.1f} L{x + 14:.1f} {y:.1f} L{x:.1f} {y + 30:.1f} Z" fill="{c}" stroke="{shade(c, 0.8)}" stroke-width="2" stroke-linejoin="round"/>'
    # A spider on its thread and a few bats on the wall.
    deco += '<path d="M140 200 L140 330" stroke="#8a6a8a" stroke-width="2"/><circle cx="140" cy="338" r="10" fill="#8a6a8a"/>'
    deco += '<path d="M130 334 L120 326 M130 340 L118 344 M150 334 L160 326 M150 340 L162 344" stroke="#8a6a8a" stroke-width="2.5" stroke-linecap="round"/>'
    deco += '<circle cx="136" cy="336" r="2" fill="#fff"/><circle cx="144" cy="336" r="2" fill="#fff"/>'
    deco += "".join(events.bat(x, y, sc, "#8a6bbf", 0.55) for x, y, sc in ((90, 110, 1.0), (300, 240, 0.8), (430, 470, 1.1), (420, 300, 0.9)))
    deco += events.pumpkin(402, 600, 22) + events.pumpkin(140, 606, 16, face=False)
    return deco


def season_wall_christmas():
    view = ('<path d="M343 222 Q380 200 410 214 Q445 198 477 214 L477 237 L343 237 Z" fill="#fff"/>'
            + events.pine(372, 222, 40, "#9fdcb0") + events.pine(448, 222, 32, "#9fdcb0")
            + "".join(events.snowflake(x, y, 4, 0.9) for x, y in ((360, 140), (396, 160), (456, 138), (430, 180))))
    deco = season_window("#ff9f9f", "#cfe6ff", view)
    deco += "".join(events.snowflake(x, y, r, 0.7) for x, y, r in ((60, 100, 8), (200, 60, 6), (300, 250, 9), (120, 300, 7), (430, 470, 8), (430, 330, 7), (90, 480, 6)))
    # A garland with baubles under the title.
    deco += '<path d="M0 172 Q67 202 135 172 Q202 202 270 172 Q337 202 405 172 Q472 202 540 172" stroke="#7fcf8a" stroke-width="12" fill="none" stroke-linecap="round"/>'
    deco += "".join(events.bauble(x, 196, 9, c) for x, c in ((67, "#ff6b6b"), (202, "#ffe17a"), (337, "#9fcdf5"), (472, "#ff8fab")))
    deco += events.holly(135, 170, 1.3) + events.holly(405, 170, 1.3)
    # A wreath on the wall.
    deco += '<circle cx="410" cy="560" r="30" fill="none" stroke="#7fcf8a" stroke-width="16"/>'
    deco += "".join(f'<circle cx="{410 + 30 * math.cos(a):.1f}" cy="{560 + 30 * math.sin(a):.1f}" r="4" fill="#ff6b6b"/>' for a in (i * math.pi / 4 for i in range(8)))
    deco += '<path d="M400 588 L410 580 L420 588 L416 604 L410 592 L404 604 Z" fill="#ff8f8f"/>'
    return deco


def build():
    build_ui()
    build_world()


if __name__ == "__main__":
    build()
