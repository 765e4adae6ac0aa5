"""Shared helpers for the art generator: SVG text, colours, skeleton files, and composing
posed parts into standalone SVGs (icons) with the same placement math as the runtime."""
import json
import math
import os

ASSETS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Tintable parts are drawn in greys so that a slot colour multiplies them into a darker outline
# and a soft gradient of the same hue.
LINE = "#9a9a9a"      # outline grey: ~60% of the fill once tinted
FILL_TOP = "#ffffff"
FILL_BOTTOM = "#e4e4e4"
STROKE = 5


def write(path, text):
    full = os.path.join(ASSETS, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write(text)


def svg(width, height, body, defs=""):
    d = f"<defs>{defs}</defs>" if defs else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{fmt(width)}" height="{fmt(height)}" '
            f'viewBox="0 0 {fmt(width)} {fmt(height)}">{d}{body}</svg>\n')


def fmt(v):
    if isinstance(v, float):
        s = f"{v:.3f}".rstrip("0").rstrip(".")
        return s if s not in ("-0", "") else "0"
    return str(v)


def hex_rgb(h):
    h = h.lstrip("#")
    return [int(h[i:i + 2], 16) / 255 for i in (0, 2, 4)]


def rgb_hex(c):
    return "#" + "".join(f"{max(0, min(255, round(v * 255))):02x}" for v in c)


def mul(h, tint):
    """Multiply a colour by a tint colour (both '#rrggbb')."""
    if tint is None:
        return h
    a, b = hex_rgb(h), hex_rgb(tint)
    return rgb_hex([x * y for x, y in zip(a, b)])


def shade(h, f):
    """Darker (f<1) or lighter (f>1, towards white) version of a colour."""
    c = hex_rgb(h)
    if f <= 1:
        return rgb_hex([v * f for v in c])
    t = f - 1
    return rgb_hex([v + (1 - v) * t for v in c])


def lin_grad(gid, top, bottom, x2="0", y2="1"):
    return (f'<linearGradient id="{gid}" x1="0" y1="0" x2="{x2}" y2="{y2}">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient>')


def rad_grad(gid, inner, outer, inner_opacity=1, outer_opacity=1, cx="0.5", cy="0.5", r="0.5"):
    return (f'<radialGradient id="{gid}" cx="{cx}" cy="{cy}" r="{r}">'
            f'<stop offset="0" stop-color="{inner}" stop-opacity="{inner_opacity}"/>'
            f'<stop offset="1" stop-color="{outer}" stop-opacity="{outer_opacity}"/></radialGradient>')


# ---- parts: a part is a function (tint, idprefix) -> (width, height, defs, body) ----

class Part:
    def __init__(self, width, height, draw):
        self.width = width
        self.height = height
        self.draw = draw  # draw(T, p) -> (defs, body); T(colour) applies the tint, p prefixes ids

    def render(self, tint=None, prefix="p"):
        return self.draw(lambda h: mul(h, tint), prefix)

    def file_text(self):
        defs, body = self.render(None, "p")
        return svg(self.width, self.height, body, defs)


def fur(path_d, extra="", highlight=None):
    """A tintable shape with the standard soft gradient and outline. highlight: optional path drawn white."""
    def build(width, height):
        def draw(T, p):
            defs = lin_grad(f"{p}g", T(FILL_TOP), T(FILL_BOTTOM))
            body = ""
            body += f'<path d="{path_d}" fill="url(#{p}g)" stroke="{T(LINE)}" stroke-width="{STROKE}" stroke-linejoin="round"/>'
            if highlight:
                body += f'<path d="{highlight}" fill="{T("#ffffff")}" opacity="0.7"/>'
            body += extra.replace("$LINE", T(LINE)).replace("$W", T("#ffffff"))
            return defs, body
        return Part(width, height, draw)
    return build


def flat(width, height, body_fn, defs_fn=None):
    """A part whose colours are passed through T: body_fn(T, p) -> svg text."""
    def draw(T, p):
        return (defs_fn(T, p) if defs_fn else ""), body_fn(T, p)
    return Part(width, height, draw)


# ---- transforms, mirroring Affine2D ----

def affine(x, y, rot, sx=1, sy=1):
    r = math.radians(rot)
    c, s = math.cos(r), math.sin(r)
    return [c * sx, s * sx, -s * sy, c * sy, x, y]


def mat_mul(m, n):
    a, b, c, d, tx, ty = m
    return [a * n[0] + c * n[1], b * n[0] + d * n[1], a * n[2] + c * n[3], b * n[2] + d * n[3],
            a * n[4] + c * n[5] + tx, b * n[4] + d * n[5] + ty]


def apply(m, x, y):
    return m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5]


# ---- skeleton files ----

class SkeletonBuilder:
    def __init__(self, name, folder):
        self.name = name
        self.folder = folder  # svg parts go to assets/<folder>/
        self.bones = []
        self.slots = []
        self.parts = {}        # part name -> attachment dict
        self.part_art = {}     # part name -> Part
        self.skins = {"default": {"attachments": {}, "colors": {}}}
        self.animations = {}

    def bone(self, name, parent=None, x=0, y=0, rotation=0, scaleX=1, scaleY=1):
        b = {"name": name}
        if parent:
            b["parent"] = parent
        for k, v, d in (("x", x, 0), ("y", y, 0), ("rotation", rotation, 0), ("scaleX", scaleX, 1), ("scaleY", scaleY, 1)):
            if v != d:
                b[k] = round(v, 3)
        self.bones.append(b)

    def slot(self, name, bone, attachment=None, color=None):
        s = {"name": name, "bone": bone}
        if color:
            s["color"] = color
        if attachment:
            s["attachment"] = attachment
        self.slots.append(s)

    def part(self, name, art, x=0, y=0, pivotX=0.5, pivotY=0.5, rotation=0, file=None, scale=1.0):
        file = file or f"{self.folder}/{name}.svg"
        write(file, art.file_text())
        att = {"svg": file, "x": round(x, 3), "y": round(y, 3),
               "width": round(art.width * scale, 3), "height": round(art.height * scale, 3)}
        if pivotX != 0.5:
            att["pivotX"] = round(pivotX, 4)
        if pivotY != 0.5:
            att["pivotY"] = round(pivotY, 4)
        if rotation:
            att["rotation"] = rotation
        self.parts[name] = att
        self.part_art[name] = art
        return name

    def attach(self, skin, slot, attachment, part):
        self.skins.setdefault(skin, {"attachments": {}, "colors": {}})
        self.skins[skin]["attachments"].setdefault(slot, {})[attachment] = part

    def color(self, skin, slot, colour):
        self.skins.setdefault(skin, {"attachments": {}, "colors": {}})
        self.skins[skin]["colors"][slot] = colour.lstrip("#") if len(colour.lstrip("#")) == 8 else colour.lstrip("#") + "ff"

    def anim(self, name, duration, bones=None, slots=None):
        self.animations[name] = {"duration": duration, "bones": bones or {}, "slots": slots or {}}

    def fill_neutral_keys(self):
        """Every animation keys every property any animation keys, so a new animation never
        inherits a stale pose from the one before it."""
        used_bones, used_slots = {}, {}
        for a in self.animations.values():
            for bone, props in a["bones"].items():
                for prop in props:
                    used_bones.setdefault(bone, set()).add(prop)
            for slot, props in a["slots"].items():
                for prop in props:
                    used_slots.setdefault(slot, set()).add(prop)
        setup = {s["name"]: s.get("attachment", "") for s in self.slots}
        for a in self.animations.values():
            for bone, props in used_bones.items():
                for prop in props:
                    if prop not in a["bones"].get(bone, {}):
                        key = {"time": 0}
                        if prop == "rotate":
                            key["angle"] = 0
                        elif prop == "translate":
                            key.update(x=0, y=0)
                        else:
                            key.update(x=1, y=1)
                        a["bones"].setdefault(bone, {})[prop] = [key]
            for slot, props in used_slots.items():
                for prop in props:
                    if prop not in a["slots"].get(slot, {}):
                        key = {"time": 0, "color": "ffffffff"} if prop == "color" else {"time": 0, "name": setup.get(slot, "")}
                        a["slots"].setdefault(slot, {})[prop] = [key]

    def save(self, path):
        self.fill_neutral_keys()
        skins = {}
        for name, s in self.skins.items():
            entry = {}
            if s["attachments"]:
                entry["attachments"] = s["attachments"]
            if s["colors"]:
                entry["colors"] = s["colors"]
            skins[name] = entry
        doc = {"name": self.name, "bones": self.bones, "slots": self.slots, "parts": self.parts,
               "skins": skins, "animations": self.animations}
        write(path, json.dumps(doc, separators=(",", ":")) + "\n")

    # ---- posed composition (setup pose) for icons ----

    def setup_world(self):
        world = {}
        for b in self.bones:
            local = affine(b.get("x", 0), b.get("y", 0), b.get("rotation", 0), b.get("scaleX", 1), b.get("scaleY", 1))
            world[b["name"]] = mat_mul(world[b["parent"]], local) if "parent" in b else local
        return world

    def resolve(self, skin, slot, attachment):
        for s in (skin, "default"):
            part = self.skins.get(s, {}).get("attachments", {}).get(slot, {}).get(attachment)
            if part:
                return part
        return None

    def slot_color(self, skin, slot):
        for s in (skin, "default"):
            c = self.skins.get(s, {}).get("colors", {}).get(slot)
            if c:
                return c
        for s in self.slots:
            if s["name"] == slot:
                return s.get("color", "ffffffff")
        return "ffffffff"

    def compose(self, skin, only_slots=None, size=256, margin=10, bounds=None, overrides=None, background=""):
        """A standalone SVG of the skin in its setup pose (optionally a subset of slots),
        fitted into a size x size square, or into `bounds` (minx, miny, maxx, maxy) in skeleton units."""
        world = self.setup_world()
        items = []
        for s in self.slots:
            if only_slots is not None and s["name"] not in only_slots:
                continue
            att_name = (overrides or {}).get(s["name"], s.get("attachment", ""))
            if not att_name:
                continue
            part = self.resolve(skin, s["name"], att_name)
            if not part:
                continue
            att = self.parts[part]
            art = self.part_art[part]
            place = affine(att["x"], att["y"], att.get("rotation", 0))
            w, h = att["width"], att["height"]
            image = [w, 0, 0, h, -att.get("pivotX", 0.5) * w, -att.get("pivotY", 0.5) * h]
            content = [1 / art.width, 0, 0, -1 / art.height, 0, 1]
            m = mat_mul(mat_mul(mat_mul(world[s["bone"]], place), image), content)
            items.append((m, art, self.slot_color(skin, s["name"])))
        if bounds is None:
            xs, ys = [], []
            for m, art, _ in items:
                for cx, cy in ((0, 0), (art.width, 0), (0, art.height), (art.width, art.height)):
                    x, y = apply(m, cx, cy)
                    xs.append(x)
                    ys.append(y)
            bounds = (min(xs), min(ys), max(xs), max(ys))
        minx, miny, maxx, maxy = bounds
        scale = (size - 2 * margin) / max(maxx - minx, maxy - miny)
        ox = size / 2 - scale * (minx + maxx) / 2
        oy = size / 2 + scale * (miny + maxy) / 2
        to_icon = [scale, 0, 0, -scale, ox, oy]
        defs, body = "", background
        for i, (m, art, colour) in enumerate(items):
            tint = "#" + colour[:6]
            alpha = int(colour[6:8], 16) / 255 if len(colour) == 8 else 1
            d, b = art.render(tint if tint.lower() != "#ffffff" else None, f"i{i}")
            defs += d
            full = mat_mul(to_icon, m)
            op = f' opacity="{alpha:.3f}"' if alpha < 0.999 else ""
            body += f'<g transform="matrix({" ".join(fmt(round(v, 4)) for v in full)})"{op}>{b}</g>'
        return svg(size, size, body, defs)


def key(time, curve=None, **values):
    k = {"time": round(time, 4)}
    for name, v in values.items():
        k[name] = round(v, 3) if isinstance(v, float) else v
    if curve:
        k["curve"] = curve
    return k


def rot(*pairs, curve="easeInOut"):
    """rot((t, angle), ...) with a shared curve; a pair may carry its own curve as a third item."""
    return [key(p[0], p[2] if len(p) > 2 else curve, angle=p[1]) for p in pairs]


def move(*triples, curve="easeInOut"):
    return [key(p[0], p[3] if len(p) > 3 else curve, x=p[1], y=p[2]) for p in triples]


scale = move


def colour_keys(*pairs, curve="linear"):
    return [key(p[0], p[2] if len(p) > 2 else curve, color=p[1]) for p in pairs]


def swap(*pairs):
    return [key(p[0], name=p[1]) for p in pairs]
