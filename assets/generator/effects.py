"""Effect skeletons (shield, balloon, coin, coin bag, bursts, trading machine, tutorial hand, gift box)
and particle sprites."""
import math
from artkit import *

S = 'stroke-linejoin="round" stroke-linecap="round"'


def sparkle(c="#fff6b0", line="#f0c24a"):
    return f'<path d="M20 2 Q23 17 38 20 Q23 23 20 38 Q17 23 2 20 Q17 17 20 2 Z" fill="{c}" stroke="{line}" stroke-width="2.5" stroke-linejoin="round"/>'


def star_path(cx, cy, r, inner=0.45):
    return "M" + " L".join(f"{cx + (r if i % 2 == 0 else r * inner) * math.sin(i * math.pi / 5):.2f} {cy - (r if i % 2 == 0 else r * inner) * math.cos(i * math.pi / 5):.2f}" for i in range(10)) + " Z"


COIN = ('<circle cx="30" cy="30" r="26" fill="#ffd66b" stroke="#d9a03a" stroke-width="4"/>'
        '<circle cx="30" cy="30" r="18" fill="#ffe59a" stroke="#e8b64a" stroke-width="2.5"/>'
        f'<path d="{star_path(30, 30, 10)}" fill="#f5b940"/><ellipse cx="21" cy="18" rx="5" ry="3" fill="#fff" opacity="0.7"/>')


def sprites():
    write("fx/sparkle.svg", svg(40, 40, sparkle()))
    write("fx/combo_star.svg", svg(40, 40, f'<path d="{star_path(20, 21, 18)}" fill="#ffe17a" stroke="#e0a23a" stroke-width="3" {S}/>'))
    write("fx/combo_heart.svg", svg(40, 36, f'<path d="M20 34 C4 24 0 14 4 8 C8 2 16 2 20 9 C24 2 32 2 36 8 C40 14 36 24 20 34 Z" fill="#ffa3bd" stroke="#e0708f" stroke-width="3" {S}/>'))
    write("fx/combo_trail.svg", svg(40, 40, '<circle cx="20" cy="20" r="18" fill="url(#g)"/>',
                                    rad_grad("g", "#fff6c8", "#ffc2d6", 1, 0)))
    arms = "".join(f'<g transform="rotate({a} 30 30)"><path d="M30 4 L30 56 M30 12 L24 6 M30 12 L36 6 M30 48 L24 54 M30 48 L36 54" stroke="#d8ecff" stroke-width="4" fill="none" {S}/></g>' for a in (0, 60, 120))
    write("fx/snowflake.svg", svg(60, 60, arms + '<circle cx="30" cy="30" r="5" fill="#f4faff"/>'))
    write("fx/coin_small.svg", svg(60, 60, COIN))
    write("ui/coin.svg", svg(60, 60, COIN))
    write("fx/ray.svg", svg(40, 200, '<path d="M20 200 L2 0 L38 0 Z" fill="url(#g)"/>', lin_grad("g", "#fff8d0", "#fff8d0").replace('stop-color="#fff8d0"/><stop offset="1" stop-color="#fff8d0"', 'stop-color="#fff8d0" stop-opacity="0"/><stop offset="1" stop-color="#fff8d0" stop-opacity="0.9"')))
    line = ('<rect x="0" y="14" width="540" height="8" rx="4" fill="#ffd66b" opacity="0.9"/>'
            + "".join(f'<rect x="{x}" y="15" width="22" height="6" rx="3" fill="#fff6c4"/>' for x in range(10, 540, 44))
            + '<rect x="214" y="0" width="112" height="36" rx="18" fill="#ff9fbf" stroke="#e0709a" stroke-width="3.5"/>'
            '<text x="270" y="25" text-anchor="middle" font-family="Comfortaa, sans-serif" font-weight="bold" font-size="18" fill="#fff">BEST</text>')
    write("world/highscore_line.svg", svg(540, 36, line))


def shield():
    sk = SkeletonBuilder("shield", "fx/shield")
    sk.bone("root")
    sk.bone("bubble", "root", 0, 90)
    for i in range(5):
        a = i * 72
        sk.bone(f"shard{i}", "bubble", 60 * math.cos(math.radians(a + 20)), 60 * math.sin(math.radians(a + 20)), a)
    sk.slot("bubble", "bubble", "bubble")
    for i in range(5):
        sk.slot(f"shard{i}", f"shard{i}")
    sk.part("bubble", flat(240, 240, lambda T, p: f'<circle cx="120" cy="120" r="112" fill="url(#{p}g)" stroke="#9fd4ff" stroke-width="5" opacity="0.9"/>'
                                                 '<path d="M52 70 Q70 40 104 30" stroke="#ffffff" stroke-width="9" fill="none" stroke-linecap="round" opacity="0.8"/>'
                                                 '<circle cx="176" cy="172" r="7" fill="#fff" opacity="0.6"/>',
                                     lambda T, p: rad_grad(f"{p}g", "#e8f6ff", "#a8dcff", 0.05, 0.45)))
    sk.part("shard", flat(40, 30, lambda T, p: f'<path d="M4 26 L20 3 L36 22 Z" fill="#cfeaff" stroke="#8cc4f0" stroke-width="3" {S}/>'))
    sk.attach("default", "bubble", "bubble", "bubble")
    for i in range(5):
        sk.attach("default", f"shard{i}", "shard", "shard")
    shard_idle = {f"shard{i}": {"attachment": swap((0, ""))} for i in range(5)}
    sk.anim("idle", 1.6, bones={"bubble": {"scale": scale((0, 1, 1), (0.8, 1.04, 0.97), (1.6, 1, 1))}},
            slots={"bubble": {"color": colour_keys((0, "ffffffff"), (0.8, "ffffffcc"), (1.6, "ffffffff"))}, **shard_idle})
    bones = {"bubble": {"scale": scale((0, 1, 1, "easeOut"), (0.12, 1.15, 0.88), (0.3, 1.35, 1.35))}}
    for i in range(5):
        a = math.radians(i * 72 + 20)
        bones[f"shard{i}"] = {"translate": move((0, 0, 0, "easeOut"), (0.5, 90 * math.cos(a), 90 * math.sin(a))), "rotate": rot((0, 0), (0.5, 180))}
    sk.anim("break", 0.5, bones=bones, slots={
        "bubble": {"color": colour_keys((0, "ffffffff"), (0.3, "ffffff00"))},
        **{f"shard{i}": {"attachment": swap((0, ""), (0.1, "shard")), "color": colour_keys((0, "ffffffff"), (0.3, "ffffffff"), (0.5, "ffffff00"))} for i in range(5)}})
    sk.save("skeletons/shield.json")


def balloon():
    sk = SkeletonBuilder("balloon", "fx/balloon")
    sk.bone("root")
    sk.bone("string", "root", 0, 130)
    sk.bone("balloon", "string", 0, 60)
    sk.slot("string", "string", "string")
    sk.slot("balloon", "balloon", "balloon")
    sk.slot("pop", "balloon")
    sk.part("string", flat(20, 70, lambda T, p: '<path d="M10 68 Q2 50 10 36 Q18 20 10 2" stroke="#b08a78" stroke-width="2.5" fill="none"/>'), 0, 0, 0.5, 0.0)
    sk.part("balloon", flat(100, 120, lambda T, p: f'<path d="M50 112 C20 104 4 74 6 50 C8 22 28 4 50 4 C72 4 92 22 94 50 C96 74 80 104 50 112 Z" fill="url(#{p}g)" stroke="#d9607a" stroke-width="4" {S}/>'
                                                  '<path d="M42 116 L58 116 L54 108 L46 108 Z" fill="#d9607a"/><ellipse cx="32" cy="36" rx="9" ry="15" fill="#fff" opacity="0.55"/>'
                                                  '<path d="M38 70 L50 56 L62 70 L56 70 L56 84 L44 84 L44 70 Z" fill="#fff" opacity="0.85"/>',
                                        lambda T, p: lin_grad(f"{p}g", "#ffb0bd", "#ff7f96")), 0, 0, 0.5, 0.0)
    sk.part("pop", flat(120, 120, lambda T, p: "".join(f'<path transform="rotate({a} 60 60)" d="M56 6 L64 6 L62 34 L58 34 Z" fill="#ffd66b"/>' for a in range(0, 360, 45))
                                              + f'<path d="{star_path(60, 60, 26)}" fill="#ffe9a8" stroke="#f0b94a" stroke-width="3" {S}/>'), 0, 56)
    for slot in ("string", "balloon", "pop"):
        sk.attach("default", slot, slot, slot)
    sk.anim("idle", 1.4, bones={"balloon": {"rotate": rot((0, -5), (0.7, 5), (1.4, -5)), "scale": scale((0, 1, 1), (0.7, 0.97, 1.03), (1.4, 1, 1))},
                                "string": {"rotate": rot((0, 3), (0.7, -3), (1.4, 3))}},
            slots={"balloon": {"attachment": swap((0, "balloon")), "color": colour_keys((0, "ffffffff"))}, "pop": {"attachment": swap((0, ""))},
                   "string": {"color": colour_keys((0, "ffffffff"))}})
    sk.anim("break", 0.4, bones={"balloon": {"scale": scale((0, 1, 1, "easeOut"), (0.08, 1.2, 1.2), (0.4, 1.5, 1.5)), "rotate": rot((0, 0))},
                                 "string": {"rotate": rot((0, 0), (0.4, 20))}},
            slots={"balloon": {"attachment": swap((0, "balloon"), (0.08, ""))}, "pop": {"attachment": swap((0, ""), (0.08, "pop")),
                                                                                      "color": colour_keys((0, "ffffffff"), (0.2, "ffffffff"), (0.4, "ffffff00"))},
                   "string": {"color": colour_keys((0, "ffffffff"), (0.4, "ffffff00"))}})
    sk.save("skeletons/balloon.json")


def coin_fx():
    sk = SkeletonBuilder("coin_fx", "fx/coin")
    sk.bone("root")
    sk.bone("coin", "root")
    sk.bone("spark_a", "root", -30, 20)
    sk.bone("spark_b", "root", 32, 40)
    sk.slot("spark_a", "spark_a", "sparkle")
    sk.slot("spark_b", "spark_b", "sparkle")
    sk.slot("coin", "coin", "coin")
    sk.part("coin", flat(60, 60, lambda T, p: COIN))
    sk.part("sparkle", flat(40, 40, lambda T, p: sparkle()), scale=0.7)
    for slot, att in (("coin", "coin"), ("spark_a", "sparkle"), ("spark_b", "sparkle")):
        sk.attach("default", slot, att, att)
    sk.anim("take", 0.7, bones={
        "coin": {"translate": move((0, 0, 0, "easeOut"), (0.5, 0, 70)), "scale": scale((0, 0.4, 0.4, "backOut"), (0.15, 1, 1), (0.25, 0.15, 1), (0.35, 1, 1), (0.45, 0.15, 1), (0.55, 1, 1))},
        "spark_a": {"scale": scale((0, 0, 0), (0.2, 1.2, 1.2), (0.5, 0, 0)), "rotate": rot((0, 0), (0.5, 90))},
        "spark_b": {"scale": scale((0, 0, 0), (0.3, 1, 1), (0.6, 0, 0)), "rotate": rot((0, 0), (0.6, -90))},
    }, slots={"coin": {"color": colour_keys((0, "ffffffff"), (0.5, "ffffffff"), (0.7, "ffffff00"))}})
    sk.save("skeletons/coin_fx.json")


def coin_bag():
    sk = SkeletonBuilder("coin_bag", "fx/coin_bag")
    sk.bone("root")
    sk.bone("bag", "root")
    coins = [(-40, 70), (0, 90), (40, 70), (-24, 40), (26, 46)]
    for i, _ in enumerate(coins):
        sk.bone(f"coin{i}", "root", 0, 30)
    sk.slot("bag", "bag", "bag")
    for i, _ in enumerate(coins):
        sk.slot(f"coin{i}", f"coin{i}")
    sk.part("bag", flat(90, 90, lambda T, p: f'<path d="M30 22 C20 30 6 46 6 62 C6 80 24 86 45 86 C66 86 84 80 84 62 C84 46 70 30 60 22 Z" fill="url(#{p}g)" stroke="#b98a4a" stroke-width="4" {S}/>'
                                            f'<path d="M28 24 C26 14 32 6 38 10 C42 4 48 4 52 10 C58 6 64 14 62 24 Z" fill="#f2c98a" stroke="#b98a4a" stroke-width="4" {S}/>'
                                            '<rect x="26" y="20" width="38" height="8" rx="4" fill="#ff8f9f" stroke="#d9607a" stroke-width="2.5"/>'
                                            '<circle cx="45" cy="58" r="14" fill="#ffd66b" stroke="#d9a03a" stroke-width="3"/>'
                                            f'<path d="{star_path(45, 58, 7)}" fill="#f5b940"/>',
                                lambda T, p: lin_grad(f"{p}g", "#ffe2b0", "#f2c98a")), 0, 0, 0.5, 0.0)
    sk.part("coin", flat(60, 60, lambda T, p: COIN), scale=0.5)
    sk.attach("default", "bag", "bag", "bag")
    for i, _ in enumerate(coins):
        sk.attach("default", f"coin{i}", "coin", "coin")
    hidden = {f"coin{i}": {"attachment": swap((0, ""))} for i, _ in enumerate(coins)}
    sk.anim("idle", 1.2, bones={"bag": {"translate": move((0, 0, 0), (0.6, 0, 8), (1.2, 0, 0)), "scale": scale((0, 1.04, 0.96), (0.6, 0.98, 1.03), (1.2, 1.04, 0.96))}},
            slots={"bag": {"color": colour_keys((0, "ffffffff"))}, **hidden})
    bones = {"bag": {"scale": scale((0, 1, 1, "easeOut"), (0.1, 1.25, 0.8), (0.3, 0.2, 0.2))}}
    for i, (x, y) in enumerate(coins):
        bones[f"coin{i}"] = {"translate": move((0, 0, 0, "easeOut"), (0.5, x, y))}
    sk.anim("taken", 0.7, bones=bones, slots={"bag": {"color": colour_keys((0, "ffffffff"), (0.3, "ffffff00"))},
                                              **{f"coin{i}": {"attachment": swap((0, "coin")), "color": colour_keys((0, "ffffffff"), (0.45, "ffffffff"), (0.7, "ffffff00"))}
                                                 for i, _ in enumerate(coins)}})
    sk.save("skeletons/coin_bag.json")


def burst(name, colours, rays=True):
    sk = SkeletonBuilder(name, f"fx/{name}")
    sk.bone("root")
    sk.bone("rays", "root")
    n = 6
    for i in range(n):
        sk.bone(f"star{i}", "root")
    sk.slot("rays", "rays", "rays" if rays else None)
    for i in range(n):
        sk.slot(f"star{i}", f"star{i}", "star")
    ray_body = "".join(f'<path transform="rotate({a} 120 120)" d="M120 120 L108 6 L132 6 Z" fill="{colours[0]}" opacity="0.75"/>' for a in range(0, 360, 30))
    sk.part("rays", flat(240, 240, lambda T, p: ray_body + f'<circle cx="120" cy="120" r="40" fill="url(#{p}g)"/>',
                         lambda T, p: rad_grad(f"{p}g", "#ffffff", colours[0], 1, 0)))
    sk.part("star", flat(40, 40, lambda T, p: f'<path d="{star_path(20, 21, 18)}" fill="{colours[1]}" stroke="{colours[2]}" stroke-width="3" {S}/>'), scale=0.8)
    sk.attach("default", "rays", "rays", "rays")
    for i in range(n):
        sk.attach("default", f"star{i}", "star", "star")
    bones = {"rays": {"scale": scale((0, 0.2, 0.2, "backOut"), (0.3, 1, 1), (1.0, 1.1, 1.1)), "rotate": rot((0, 0, "linear"), (1.0, 60))}}
    for i in range(n):
        a = math.radians(i * 360 / n + 15)
        bones[f"star{i}"] = {"translate": move((0, 0, 0, "easeOut"), (0.6, 110 * math.cos(a), 110 * math.sin(a))),
                             "scale": scale((0, 0.3, 0.3), (0.3, 1.1, 1.1), (1.0, 0.5, 0.5)), "rotate": rot((0, 0), (1.0, 120))}
    sk.anim("burst", 1.0, bones=bones, slots={"rays": {"color": colour_keys((0, "ffffffff"), (0.6, "ffffffff"), (1.0, "ffffff00"))},
                                              **{f"star{i}": {"color": colour_keys((0, "ffffffff"), (0.6, "ffffffff"), (1.0, "ffffff00"))} for i in range(n)}})
    sk.save(f"skeletons/{name}.json")


def trading_machine():
    sk = SkeletonBuilder("trading_machine", "store/machine")
    sk.bone("root")
    sk.bone("machine", "root")
    sk.bone("dome", "machine", 0, 210)
    sk.bone("handle", "machine", 0, 100)
    sk.bone("capsule", "machine", 0, 40)
    sk.bone("lights", "machine", 0, 150)
    for name, bone, att in (("body", "machine", "body"), ("dome_balls", "dome", "balls"), ("dome", "dome", "dome"),
                            ("lights", "lights", "lights_off"), ("handle", "handle", "handle"), ("capsule", "capsule", None)):
        sk.slot(name, bone, att)
    sk.part("body", flat(220, 190, lambda T, p: f'<path d="M30 40 L190 40 Q206 40 206 56 L206 170 Q206 186 190 186 L30 186 Q14 186 14 170 L14 56 Q14 40 30 40 Z" fill="url(#{p}g)" stroke="#d9708a" stroke-width="5" {S}/>'
                                               '<rect x="4" y="20" width="212" height="30" rx="15" fill="#ffb3c8" stroke="#d9708a" stroke-width="5"/>'
                                               '<rect x="60" y="124" width="100" height="52" rx="18" fill="#7a5a6a" stroke="#5a3f4e" stroke-width="4"/>'
                                               '<circle cx="172" cy="150" r="12" fill="#ffe17a" stroke="#e0a23a" stroke-width="3"/><rect x="166" y="148" width="12" height="4" rx="2" fill="#b8862a"/>',
                                   lambda T, p: lin_grad(f"{p}g", "#ffd6e2", "#ffb3c8")), 0, 0, 0.5, 0.0)
    balls = "".join(f'<circle cx="{x}" cy="{y}" r="17" fill="{c}" stroke="#ffffff" stroke-width="3"/><path d="M{x - 17} {y} L{x + 17} {y}" stroke="#ffffff" stroke-width="3"/>'
                    for x, y, c in ((60, 120, "#ffb3c8"), (96, 126, "#a8d8ff"), (132, 122, "#c4f0b0"), (78, 92, "#ffe17a"), (116, 94, "#d9c8f5"), (146, 98, "#ffcf9f"), (96, 64, "#ff9fb0")))
    sk.part("balls", flat(200, 160, lambda T, p: balls), 0, 0, 0.5, 0.12)
    sk.part("dome", flat(200, 160, lambda T, p: '<path d="M20 150 C12 70 50 12 100 12 C150 12 188 70 180 150 Z" fill="#eaf6ff" fill-opacity="0.35" stroke="#a8d0ee" stroke-width="5"/>'
                                                '<path d="M50 110 C46 70 62 44 86 32" stroke="#ffffff" stroke-width="9" fill="none" stroke-linecap="round" opacity="0.85"/>'), 0, 0, 0.5, 0.12)
    for state, c in (("off", "#d8cfd6"), ("on", "#ffe17a")):
        sk.part(f"lights_{state}", flat(200, 24, lambda T, p, c=c: "".join(f'<circle cx="{x}" cy="12" r="8" fill="{c}" stroke="#d9708a" stroke-width="2.5"/>' for x in range(20, 200, 32))))
    sk.part("lights_alt", flat(200, 24, lambda T, p: "".join(f'<circle cx="{x}" cy="12" r="8" fill="{"#ffe17a" if i % 2 else "#fff6c8"}" stroke="#d9708a" stroke-width="2.5"/>' for i, x in enumerate(range(20, 200, 32)))))
    sk.part("handle", flat(70, 70, lambda T, p: '<circle cx="35" cy="35" r="26" fill="#fff3f7" stroke="#d9708a" stroke-width="5"/><rect x="29" y="8" width="12" height="54" rx="6" fill="#ff9fb0" stroke="#d9708a" stroke-width="3"/>'))
    sk.part("capsule", flat(50, 50, lambda T, p: '<circle cx="25" cy="25" r="21" fill="#ffe17a" stroke="#e0a23a" stroke-width="4"/><path d="M4 25 L46 25" stroke="#e0a23a" stroke-width="4"/>'
                                                 '<path d="M4 25 A21 21 0 0 0 46 25 Z" fill="#fff6e0"/>'))
    for slot, att in (("body", "body"), ("dome_balls", "balls"), ("dome", "dome"), ("handle", "handle"), ("capsule", "capsule")):
        sk.attach("default", slot, att, att)
    for att in ("lights_off", "lights_on", "lights_alt"):
        sk.attach("default", "lights", att, att)
    calm = {"machine": {"scale": scale((0, 1, 1))}, "handle": {"rotate": rot((0, 0))}, "dome": {"rotate": rot((0, 0))}}
    sk.anim("no start", 0.6, bones=dict(calm), slots={"lights": {"attachment": swap((0, "lights_off"))}, "capsule": {"attachment": swap((0, ""))},
                                                      "body": {"color": colour_keys((0, "e6e0e6ff"))}})
    sk.anim("start", 0.6, bones={"machine": {"scale": scale((0, 1, 1, "easeOut"), (0.12, 1.06, 0.92), (0.3, 0.97, 1.04), (0.6, 1, 1))},
                                 "handle": {"rotate": rot((0, 0))}, "dome": {"rotate": rot((0, 0), (0.15, 3), (0.3, -3), (0.6, 0))}},
            slots={"lights": {"attachment": swap((0, "lights_off"), (0.15, "lights_on"), (0.3, "lights_alt"), (0.45, "lights_on"))},
                   "capsule": {"attachment": swap((0, ""))}, "body": {"color": colour_keys((0, "e6e0e6ff"), (0.2, "ffffffff"))}})
    sk.anim("idle", 1.2, bones={"machine": {"scale": scale((0, 1, 1), (0.6, 1.01, 0.99), (1.2, 1, 1))}, "handle": {"rotate": rot((0, 0))},
                                "dome": {"rotate": rot((0, 0))}},
            slots={"lights": {"attachment": swap((0, "lights_on"), (0.6, "lights_alt"))}, "capsule": {"attachment": swap((0, ""))},
                   "body": {"color": colour_keys((0, "ffffffff"))}})
    sk.anim("trade", 1.6, bones={"handle": {"rotate": rot((0, 0), (0.6, -360), (0.8, -360))},
                                 "machine": {"scale": scale((0, 1, 1), (0.7, 1, 1), (0.8, 1.06, 0.93), (0.95, 0.98, 1.02), (1.1, 1, 1))},
                                 "dome": {"rotate": rot((0, 0), (0.15, 4), (0.3, -4), (0.45, 4), (0.6, 0))},
                                 "capsule": {"translate": move((0, 0, 0), (0.8, 0, 0), (1.1, 0, -8, "easeIn"), (1.3, 0, -3), (1.6, 0, -8)),
                                             "scale": scale((0, 0.2, 0.2), (0.8, 0.2, 0.2), (1.1, 1.1, 0.9), (1.3, 1, 1))}},
            slots={"lights": {"attachment": swap((0, "lights_on"), (0.2, "lights_alt"), (0.4, "lights_on"), (0.6, "lights_alt"), (0.8, "lights_on"))},
                   "capsule": {"attachment": swap((0, ""), (0.8, "capsule"))}, "body": {"color": colour_keys((0, "ffffffff"))}})
    sk.save("skeletons/trading_machine.json")


def tut_hand():
    sk = SkeletonBuilder("tut_hand", "fx/tut_hand")
    sk.bone("root")
    sk.bone("ring", "root")
    sk.bone("hand", "root", 20, -20)
    sk.slot("ring", "ring", "ring")
    sk.slot("hand", "hand", "hand")
    sk.part("ring", flat(120, 120, lambda T, p: '<circle cx="60" cy="60" r="52" fill="none" stroke="#ffffff" stroke-width="8" opacity="0.9"/>'))
    sk.part("hand", flat(90, 110, lambda T, p: f'<path d="M30 8 C30 2 42 2 42 8 L42 48 C44 40 56 40 56 48 L56 54 C58 46 70 46 70 54 L70 60 C72 54 84 54 84 62 L84 82 C84 100 72 108 56 108 L44 108 C30 108 22 100 16 88 L6 66 C2 58 12 52 18 58 L30 72 Z" fill="#fff6ee" stroke="#c9a08a" stroke-width="5" {S}/>'),
            0, 0, 0.36, 0.95)
    sk.attach("default", "ring", "ring", "ring")
    sk.attach("default", "hand", "hand", "hand")
    sk.anim("hold", 1.2, bones={"hand": {"translate": move((0, 0, 0), (0.3, -6, 8), (0.5, 0, 0, "easeOut"), (1.2, 0, 0)),
                                         "scale": scale((0, 1, 1), (0.5, 0.92, 0.92), (0.7, 1, 1), (1.2, 1, 1))},
                                "ring": {"scale": scale((0, 0.2, 0.2), (0.5, 0.2, 0.2), (1.1, 1.2, 1.2))}},
            slots={"ring": {"color": colour_keys((0, "ffffff00"), (0.5, "ffffffff"), (1.1, "ffffff00"))}})
    sk.save("skeletons/tut_hand.json")


GIFT = (f'<rect x="12" y="52" width="136" height="100" rx="14" fill="#ffb3c8" stroke="#d9708a" stroke-width="5"/>'
        '<rect x="66" y="52" width="28" height="100" fill="#ffe17a"/>')
LID = (f'<rect x="4" y="40" width="152" height="36" rx="12" fill="#ffc6d6" stroke="#d9708a" stroke-width="5"/><rect x="66" y="40" width="28" height="36" fill="#ffe17a"/>'
       f'<path d="M80 40 C66 14 40 8 38 22 C36 36 62 42 80 40 Z M80 40 C94 14 120 8 122 22 C124 36 98 42 80 40 Z" fill="#ffe17a" stroke="#e0a23a" stroke-width="4" {S}/>')


def gift_box():
    write("ui/gift_box.svg", svg(160, 156, GIFT + LID))
    sk = SkeletonBuilder("gift_box", "fx/gift_box")
    sk.bone("root")
    sk.bone("box", "root")
    sk.bone("lid", "box", 0, 80)
    sk.bone("glow", "box", 0, 70)
    sk.slot("glow", "glow")
    sk.slot("box", "box", "box")
    sk.slot("lid", "lid", "lid")
    sk.part("box", flat(160, 110, lambda T, p: GIFT.replace('y="52"', 'y="6"')), 0, 0, 0.5, 0.0)
    sk.part("lid", flat(160, 80, lambda T, p: LID), 0, -8, 0.5, 0.0)
    sk.part("glow", flat(240, 240, lambda T, p: "".join(f'<path transform="rotate({a} 120 120)" d="M120 120 L110 4 L130 4 Z" fill="#fff3b0" opacity="0.8"/>' for a in range(0, 360, 30))))
    for slot in ("box", "lid", "glow"):
        sk.attach("default", slot, slot, slot)
    sk.anim("idle", 1.0, bones={"box": {"rotate": rot((0, 0), (0.1, -6), (0.2, 6), (0.3, -4), (0.4, 0), (1.0, 0)),
                                        "scale": scale((0, 1, 1), (0.4, 1, 1), (0.55, 1.04, 0.96), (0.7, 1, 1))},
                                "lid": {"translate": move((0, 0, 0))}, "glow": {"scale": scale((0, 1, 1)), "rotate": rot((0, 0))}},
            slots={"glow": {"attachment": swap((0, ""))}, "lid": {"color": colour_keys((0, "ffffffff"))}})
    sk.anim("open", 1.2, bones={"box": {"scale": scale((0, 1, 1, "easeOut"), (0.15, 1.12, 0.86), (0.3, 0.96, 1.05), (0.45, 1, 1)), "rotate": rot((0, 0))},
                                "lid": {"translate": move((0, 0, 0, "easeOut"), (0.15, 0, 0), (0.5, 30, 160))},
                                "glow": {"scale": scale((0, 0.2, 0.2, "backOut"), (0.4, 1.2, 1.2), (1.2, 1.3, 1.3)), "rotate": rot((0, 0, "linear"), (1.2, 45))}},
            slots={"glow": {"attachment": swap((0, ""), (0.15, "glow")), "color": colour_keys((0, "ffffffff"), (0.9, "ffffffff"), (1.2, "ffffff00"))},
                   "lid": {"color": colour_keys((0, "ffffffff"), (0.35, "ffffffff"), (0.55, "ffffff00"))}})
    sk.save("skeletons/gift_box.json")


def build():
    sprites()
    shield()
    balloon()
    coin_fx()
    coin_bag()
    burst("highscore_burst", ("#ffe7a0", "#ffe17a", "#e0a23a"))
    burst("unlock_burst", ("#ffd6e6", "#ffffff", "#f0a6c0"))
    trading_machine()
    tut_hand()
    gift_box()


if __name__ == "__main__":
    build()
