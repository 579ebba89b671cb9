#!/usr/bin/env python3
"""Draws the game's sprite art into content/assets/icon/ and the field's textures into
content/assets/texture/, as RGBA PNGs.

Every picture is built from a few vector shapes (circles, rounded boxes, polygons, thick
lines) on a small canvas, each pixel sampled 3x3 times so the edges are smooth. Only Python's
standard library is used (zlib for the PNG stream). The files are committed; run this again
only to change them: scripts/make-art.py [ICON_DIR [TEXTURE_DIR]]
"""

import math
import os
import struct
import sys
import zlib

SAMPLES = 3


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(4))


def rgb(hex_text, alpha=1.0):
    v = int(hex_text.lstrip("#"), 16)
    return ((v >> 16 & 255) / 255.0, (v >> 8 & 255) / 255.0, (v & 255) / 255.0, alpha)


def shade(colour, factor):
    return (min(1.0, colour[0] * factor), min(1.0, colour[1] * factor),
            min(1.0, colour[2] * factor), colour[3])


class Canvas:
    """A float RGBA picture; shapes are composited over it in drawing order."""

    def __init__(self, width, height):
        self.w = width
        self.h = height
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]

    def fill(self, inside, box, paint):
        """Paints the pixels whose samples fall inside; paint is a colour or f(x, y)."""
        x0, y0, x1, y1 = box
        x0 = max(0, int(math.floor(x0)))
        y0 = max(0, int(math.floor(y0)))
        x1 = min(self.w, int(math.ceil(x1)) + 1)
        y1 = min(self.h, int(math.ceil(y1)) + 1)
        step = 1.0 / SAMPLES
        total = SAMPLES * SAMPLES
        for y in range(y0, y1):
            for x in range(x0, x1):
                hits = 0
                for sy in range(SAMPLES):
                    for sx in range(SAMPLES):
                        if inside(x + (sx + 0.5) * step, y + (sy + 0.5) * step):
                            hits += 1
                if not hits:
                    continue
                c = paint(x + 0.5, y + 0.5) if callable(paint) else paint
                a = c[3] * hits / total
                p = self.px[y * self.w + x]
                out_a = a + p[3] * (1.0 - a)
                if out_a <= 0.0:
                    continue
                for i in range(3):
                    p[i] = (c[i] * a + p[i] * p[3] * (1.0 - a)) / out_a
                p[3] = out_a

    def circle(self, cx, cy, r, paint):
        self.fill(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r,
                  (cx - r, cy - r, cx + r, cy + r), paint)

    def ring(self, cx, cy, r, width, paint):
        inner = r - width
        self.fill(lambda x, y: inner * inner <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r,
                  (cx - r, cy - r, cx + r, cy + r), paint)

    def ellipse(self, cx, cy, rx, ry, paint):
        self.fill(lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0,
                  (cx - rx, cy - ry, cx + rx, cy + ry), paint)

    def box(self, x0, y0, x1, y1, paint, radius=0.0):
        def inside(x, y):
            if not (x0 <= x <= x1 and y0 <= y <= y1):
                return False
            dx = max(x0 + radius - x, 0.0, x - (x1 - radius))
            dy = max(y0 + radius - y, 0.0, y - (y1 - radius))
            return dx * dx + dy * dy <= radius * radius

        self.fill(inside, (x0, y0, x1, y1), paint)

    def polygon(self, points, paint):
        def inside(x, y):
            hit = False
            n = len(points)
            for i in range(n):
                ax, ay = points[i]
                bx, by = points[(i + 1) % n]
                if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                    hit = not hit
            return hit

        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        self.fill(inside, (min(xs), min(ys), max(xs), max(ys)), paint)

    def line(self, ax, ay, bx, by, width, paint):
        r = width * 0.5
        dx, dy = bx - ax, by - ay
        length2 = dx * dx + dy * dy or 1.0

        def inside(x, y):
            t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
            qx, qy = ax + t * dx - x, ay + t * dy - y
            return qx * qx + qy * qy <= r * r

        self.fill(inside, (min(ax, bx) - r, min(ay, by) - r, max(ax, bx) + r, max(ay, by) + r),
                  paint)

    def png(self):
        rows = bytearray()
        for y in range(self.h):
            rows.append(0)
            for x in range(self.w):
                p = self.px[y * self.w + x]
                rows.extend(int(round(max(0.0, min(1.0, v)) * 255)) for v in p)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        header = struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def vertical(top, bottom, y0, y1):
    """A paint that runs from top to bottom colour between the two rows."""
    return lambda x, y: mix(top, bottom, max(0.0, min(1.0, (y - y0) / max(1e-6, y1 - y0))))


def radial(inner, outer, cx, cy, r):
    return lambda x, y: mix(inner, outer, min(1.0, math.hypot(x - cx, y - cy) / r))


DARK = rgb("#1b1d24")
WHITE = rgb("#ffffff")
STEEL = rgb("#8d96a3")
GUNMETAL = rgb("#5a606c")
WOOD = rgb("#8a5a2f")
BRASS = rgb("#d9a43a")


# ---- Plates: the button faces the HUD draws under its captions. ----

def plate(c, colour, radius=14.0):
    """A raised button face: dark rim, gradient face, a light upper edge."""
    c.box(0, 0, c.w, c.h, shade(colour, 0.45), radius)
    c.box(3, 3, c.w - 3, c.h - 3, vertical(shade(colour, 1.25), shade(colour, 0.8), 3, c.h),
          radius - 3)
    c.box(8, 5, c.w - 8, 9, (1, 1, 1, 0.28), 2)


# ---- Small things: coins, gems, rounds. ----

def coin(c, cx, cy, r):
    c.circle(cx, cy + r * 0.08, r, rgb("#7a4d0a"))
    c.circle(cx, cy, r, radial(rgb("#fff2a0"), rgb("#e0a020"), cx - r * 0.3, cy - r * 0.3, r * 1.4))
    c.ring(cx, cy, r * 0.78, r * 0.09, rgb("#b87a12"))
    # A five-pointed star stamped in the middle.
    star = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = r * (0.5 if i % 2 == 0 else 0.21)
        star.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    c.polygon(star, rgb("#c98a14"))
    c.ellipse(cx - r * 0.35, cy - r * 0.45, r * 0.28, r * 0.14, (1, 1, 1, 0.55))


def gem(c, cx, cy, r):
    top = cy - r * 0.62
    girdle = cy - r * 0.18
    tip = cy + r * 0.9
    left, right = cx - r, cx + r
    c.polygon([(left, girdle), (cx - r * 0.55, top), (cx + r * 0.55, top), (right, girdle),
               (cx, tip)], rgb("#1f6fb0"))
    c.polygon([(cx - r * 0.55, top), (cx + r * 0.55, top), (cx + r * 0.3, girdle),
               (cx - r * 0.3, girdle)], rgb("#bff3ff"))
    c.polygon([(left, girdle), (cx - r * 0.55, top), (cx - r * 0.3, girdle)], rgb("#7fd8ff"))
    c.polygon([(right, girdle), (cx + r * 0.55, top), (cx + r * 0.3, girdle)], rgb("#4fb4ea"))
    c.polygon([(left, girdle), (cx - r * 0.3, girdle), (cx, tip)], rgb("#5cc6f5"))
    c.polygon([(cx - r * 0.3, girdle), (cx + r * 0.3, girdle), (cx, tip)], rgb("#8fe2ff"))
    c.polygon([(cx + r * 0.3, girdle), (right, girdle), (cx, tip)], rgb("#2f8fd0"))
    c.polygon([(cx - r * 0.2, top + 2), (cx, top + 2), (cx - r * 0.35, girdle - 2)],
              (1, 1, 1, 0.8))


def cartridge(c, x0, y0, x1, y1):
    w = x1 - x0
    neck = y0 + (y1 - y0) * 0.38
    c.polygon([(x0 + w * 0.2, neck), (x0 + w * 0.5, y0), (x1 - w * 0.2, neck)], rgb("#c0703a"))
    c.box(x0 + w * 0.2, neck - 1, x1 - w * 0.2, neck + 2, rgb("#a55a2a"))
    c.box(x0 + w * 0.12, neck + 1, x1 - w * 0.12, y1 - w * 0.25,
          lambda x, y: mix(rgb("#f5d47a"), rgb("#a4761e"), abs(x - (x0 + w * 0.4)) / (w * 0.6)), 2)
    c.box(x0, y1 - w * 0.3, x1, y1, rgb("#8a6418"), 2)


def heart(c, cx, cy, r):
    c.circle(cx - r * 0.5, cy - r * 0.2, r * 0.55, rgb("#e8344a"))
    c.circle(cx + r * 0.5, cy - r * 0.2, r * 0.55, rgb("#e8344a"))
    c.polygon([(cx - r * 1.03, cy), (cx + r * 1.03, cy), (cx, cy + r * 1.0)], rgb("#e8344a"))
    c.ellipse(cx - r * 0.55, cy - r * 0.4, r * 0.2, r * 0.13, (1, 1, 1, 0.6))


# ---- Arms. Each draws a side view of the gun pointing right inside the box. ----

def gun(c, x0, y0, x1, y1, kind):
    w, h = x1 - x0, y1 - y0
    X = lambda f: x0 + f * w  # noqa: E731
    Y = lambda f: y0 + f * h  # noqa: E731
    metal = vertical(rgb("#aab3c2"), rgb("#4a505c"), y0, y1)
    if kind == "handgun":
        c.box(X(0.2), Y(0.3), X(0.85), Y(0.48), metal, 2)
        c.polygon([(X(0.25), Y(0.45)), (X(0.45), Y(0.45)), (X(0.4), Y(0.9)), (X(0.2), Y(0.9))],
                  rgb("#4a3222"))
        c.line(X(0.47), Y(0.5), X(0.52), Y(0.62), 2, GUNMETAL)
    elif kind == "smg":
        c.box(X(0.15), Y(0.3), X(0.78), Y(0.5), metal, 2)
        c.box(X(0.78), Y(0.36), X(0.95), Y(0.44), GUNMETAL)
        c.box(X(0.42), Y(0.5), X(0.52), Y(0.92), rgb("#2a2d33"))
        c.polygon([(X(0.2), Y(0.48)), (X(0.32), Y(0.48)), (X(0.3), Y(0.78)), (X(0.2), Y(0.78))],
                  rgb("#4a3222"))
        c.line(X(0.02), Y(0.36), X(0.16), Y(0.36), 3, GUNMETAL)
    elif kind == "shotgun":
        c.box(X(0.3), Y(0.36), X(0.98), Y(0.46), metal, 1)
        c.box(X(0.45), Y(0.47), X(0.85), Y(0.56), rgb("#6a4222"), 2)
        c.polygon([(X(0.02), Y(0.48)), (X(0.32), Y(0.34)), (X(0.36), Y(0.5)), (X(0.06), Y(0.7))],
                  rgb("#7a4a26"))
    elif kind == "sniper":
        c.box(X(0.28), Y(0.42), X(1.0), Y(0.5), metal, 1)
        c.box(X(0.35), Y(0.22), X(0.65), Y(0.34), rgb("#22252b"), 3)
        c.line(X(0.45), Y(0.34), X(0.45), Y(0.42), 3, GUNMETAL)
        c.polygon([(X(0.0), Y(0.5)), (X(0.34), Y(0.4)), (X(0.38), Y(0.56)), (X(0.04), Y(0.74))],
                  rgb("#5c6b3a"))
        c.line(X(0.75), Y(0.52), X(0.7), Y(0.82), 2, GUNMETAL)
        c.line(X(0.75), Y(0.52), X(0.8), Y(0.82), 2, GUNMETAL)
    elif kind == "minigun":
        for i, f in enumerate((0.3, 0.38, 0.46, 0.54)):
            c.box(X(0.4), Y(f), X(1.0), Y(f + 0.07), shade(STEEL, 1.0 - i * 0.12), 1)
        c.box(X(0.1), Y(0.22), X(0.45), Y(0.68), metal, 4)
        c.box(X(0.62), Y(0.26), X(0.68), Y(0.66), GUNMETAL)
        c.line(X(0.2), Y(0.2), X(0.35), Y(0.1), 3, GUNMETAL)
        c.box(X(0.15), Y(0.68), X(0.3), Y(0.88), rgb("#2a2d33"), 2)


def grenade(c, cx, cy, r):
    c.ellipse(cx, cy + r * 0.15, r * 0.85, r, rgb("#3f5a24"))
    for dy in (-0.3, 0.15, 0.6):
        c.box(cx - r * 0.8, cy + r * dy - 1, cx + r * 0.8, cy + r * dy + 1, rgb("#2c4118"))
    c.line(cx, cy - r * 0.9, cx, cy + r * 1.05, 2, rgb("#2c4118"))
    c.ellipse(cx - r * 0.35, cy - r * 0.3, r * 0.2, r * 0.3, (1, 1, 1, 0.25))
    c.box(cx - r * 0.3, cy - r * 1.2, cx + r * 0.3, cy - r * 0.8, STEEL, 2)
    c.line(cx + r * 0.25, cy - r * 1.1, cx + r * 0.75, cy - r * 0.4, 3, STEEL)
    c.ring(cx - r * 0.55, cy - r * 1.2, r * 0.28, 2.5, rgb("#c9ced6"))


def landmine(c, cx, cy, r):
    c.ellipse(cx, cy + r * 0.3, r * 1.2, r * 0.5, rgb("#2b2f22"))
    c.box(cx - r * 1.2, cy - r * 0.1, cx + r * 1.2, cy + r * 0.3,
          vertical(rgb("#6d7350"), rgb("#3e4230"), cy - r * 0.1, cy + r * 0.3))
    c.ellipse(cx, cy - r * 0.1, r * 1.2, r * 0.45, rgb("#7b8259"))
    c.ellipse(cx, cy - r * 0.2, r * 0.35, r * 0.15, rgb("#3a3d2a"))
    c.circle(cx, cy - r * 0.28, r * 0.16, rgb("#e03a2a"))


def medkit(c, cx, cy, r):
    c.box(cx - r, cy - r * 0.7, cx + r, cy + r * 0.8, rgb("#f1f1f1"), 6)
    c.box(cx - r * 0.35, cy - r * 0.95, cx + r * 0.35, cy - r * 0.7, STEEL, 2)
    c.box(cx - r * 0.18, cy - r * 0.5, cx + r * 0.18, cy + r * 0.6, rgb("#d7263a"))
    c.box(cx - r * 0.55, cy - r * 0.13, cx + r * 0.55, cy + r * 0.23, rgb("#d7263a"))


# ---- Defences. ----

def spikes(c, x0, y0, x1, y1):
    c.box(x0, y1 - 10, x1, y1, rgb("#5a4632"), 3)
    n = 5
    w = (x1 - x0) / n
    for i in range(n):
        bx = x0 + i * w
        c.polygon([(bx + 2, y1 - 8), (bx + w * 0.5, y0), (bx + w - 2, y1 - 8)],
                  vertical(rgb("#e4e8ee"), rgb("#6c7480"), y0, y1))


def fence(c, x0, y0, x1, y1, iron):
    post = rgb("#4b5260") if iron else rgb("#9a6a38")
    rail = rgb("#353a44") if iron else rgb("#7a4f26")
    c.box(x0, y0 + (y1 - y0) * 0.3, x1, y0 + (y1 - y0) * 0.42, rail, 2)
    c.box(x0, y0 + (y1 - y0) * 0.68, x1, y0 + (y1 - y0) * 0.8, rail, 2)
    for i in range(5):
        px = x0 + 4 + i * (x1 - x0 - 8) / 4
        if iron:
            c.box(px - 3, y0 + 8, px + 3, y1, post)
            c.polygon([(px - 6, y0 + 10), (px, y0), (px + 6, y0 + 10)], post)
        else:
            c.polygon([(px - 6, y0 + 8), (px, y0), (px + 6, y0 + 8), (px + 6, y1), (px - 6, y1)],
                      vertical(rgb("#c08a50"), post, y0, y1))


def wall(c, x0, y0, x1, y1):
    rows = 4
    rh = (y1 - y0) / rows
    for r in range(rows):
        offset = 0 if r % 2 == 0 else 0.5
        bw = (x1 - x0) / 3
        for b in range(-1, 4):
            bx0 = max(x0, x0 + (b + offset) * bw + 1)
            bx1 = min(x1, x0 + (b + 1 + offset) * bw - 1)
            if bx1 - bx0 < 3:
                continue
            tone = 0.85 + 0.15 * ((r * 3 + b) % 3) / 2
            c.box(bx0, y0 + r * rh + 1, bx1, y0 + (r + 1) * rh - 1,
                  shade(rgb("#a9a393"), tone), 2)


def turret(c, cx, cy, r):
    c.polygon([(cx - r, cy + r), (cx - r * 0.6, cy + r * 0.2), (cx + r * 0.6, cy + r * 0.2),
               (cx + r, cy + r)], rgb("#3b4250"))
    c.circle(cx, cy, r * 0.55, vertical(rgb("#7d8798"), rgb("#3c4250"), cy - r, cy + r))
    c.box(cx, cy - r * 0.17, cx + r * 1.3, cy + r * 0.05, GUNMETAL, 2)
    c.box(cx, cy + r * 0.08, cx + r * 1.2, cy + r * 0.28, GUNMETAL, 2)
    c.circle(cx - r * 0.1, cy - r * 0.15, r * 0.15, rgb("#e8b23a"))


def drum(c, cx, cy, r, body, band, mark):
    c.box(cx - r * 0.7, cy - r, cx + r * 0.7, cy + r,
          lambda x, y: shade(body, 1.25 - 0.6 * abs(x - (cx - r * 0.2)) / r), 3)
    c.ellipse(cx, cy - r, r * 0.7, r * 0.2, shade(body, 1.35))
    for f in (-0.45, 0.45):
        c.box(cx - r * 0.7, cy + r * f - 2, cx + r * 0.7, cy + r * f + 2, band)
    mark(cx, cy)


def oil_drum(c, cx, cy, r):
    def flame(x, y):
        c.polygon([(x - r * 0.25, y + r * 0.25), (x, y - r * 0.35), (x + r * 0.25, y + r * 0.25)],
                  rgb("#ffd23a"))
        c.polygon([(x - r * 0.12, y + r * 0.25), (x, y - r * 0.05), (x + r * 0.12, y + r * 0.25)],
                  rgb("#e8501e"))

    drum(c, cx, cy, r, rgb("#c0392b"), rgb("#7c1f16"), flame)


def nitrogen_tank(c, cx, cy, r):
    def flake(x, y):
        for a in range(3):
            ang = a * math.pi / 3
            dx, dy = math.cos(ang) * r * 0.3, math.sin(ang) * r * 0.3
            c.line(x - dx, y - dy, x + dx, y + dy, 3, WHITE)

    c.box(cx - r * 0.15, cy - r * 1.15, cx + r * 0.15, cy - r * 0.9, STEEL, 2)
    drum(c, cx, cy, r, rgb("#2d7fd0"), rgb("#1a4f86"), flake)


def tripmine(c, cx, cy, r):
    c.box(cx - r, cy - r * 0.35, cx + r * 0.2, cy + r * 0.35, rgb("#4d5340"), 4)
    c.circle(cx - r * 0.35, cy, r * 0.15, rgb("#ff4a3a"))
    c.line(cx + r * 0.2, cy, cx + r * 1.3, cy, 2, (1.0, 0.2, 0.2, 0.9))
    c.box(cx + r * 1.2, cy - r * 0.2, cx + r * 1.4, cy + r * 0.2, rgb("#4d5340"), 2)


# ---- People: a survivor's bust with the tool of its kind. ----

def person(c, cx, cy, r, shirt, skin=rgb("#e0b08a"), hair=rgb("#3a2a1c"), helmet=None):
    c.box(cx - r * 0.75, cy + r * 0.2, cx + r * 0.75, cy + r * 1.3,
          vertical(shade(shirt, 1.2), shade(shirt, 0.75), cy, cy + r * 1.3), r * 0.35)
    c.box(cx - r * 0.18, cy - r * 0.05, cx + r * 0.18, cy + r * 0.3, shade(skin, 0.85))
    c.circle(cx, cy - r * 0.35, r * 0.42, skin)
    if helmet:
        c.ellipse(cx, cy - r * 0.55, r * 0.5, r * 0.3, helmet)
        c.box(cx - r * 0.58, cy - r * 0.55, cx + r * 0.58, cy - r * 0.45, shade(helmet, 0.8), 2)
    else:
        c.ellipse(cx, cy - r * 0.62, r * 0.44, r * 0.2, hair)
    c.circle(cx - r * 0.15, cy - r * 0.35, r * 0.05, DARK)
    c.circle(cx + r * 0.15, cy - r * 0.35, r * 0.05, DARK)


def survivor(c, kind):
    w, h = c.w, c.h
    shirts = {"rifleman": "#5f7a3a", "gatling": "#7a5a3a", "shotgun": "#3a5a7a",
              "striker": "#8a2f2f", "rocket": "#4a4f58", "archer": "#2f6a4a",
              "brawler": "#a2662a", "flamer": "#c26a1a"}
    helmets = {"rifleman": "#4a5f2c", "rocket": "#33373f", "flamer": "#8a8f98"}
    person(c, w * 0.4, h * 0.45, h * 0.38, rgb(shirts[kind]),
           helmet=rgb(helmets[kind]) if kind in helmets else None)
    tool = (w * 0.35, h * 0.55, w * 0.98, h * 0.95)
    if kind == "rifleman":
        gun(c, *tool, "sniper")
    elif kind == "gatling":
        gun(c, *tool, "minigun")
    elif kind == "shotgun":
        gun(c, *tool, "shotgun")
    elif kind == "striker":
        c.line(w * 0.55, h * 0.95, w * 0.85, h * 0.4, 6, WOOD)
        c.box(w * 0.72, h * 0.3, w * 0.98, h * 0.5, STEEL, 3)
    elif kind == "rocket":
        c.box(w * 0.3, h * 0.66, w * 0.95, h * 0.8, rgb("#5c6b3a"), 5)
        c.polygon([(w * 0.95, h * 0.64), (w * 1.0, h * 0.73), (w * 0.95, h * 0.82)],
                  rgb("#c0392b"))
    elif kind == "archer":
        c.ring(w * 0.55, h * 0.7, h * 0.3, 3, WOOD)
        c.line(w * 0.55, h * 0.4, w * 0.55, h * 1.0, 1.5, WHITE)
    elif kind == "brawler":
        c.circle(w * 0.78, h * 0.72, h * 0.14, rgb("#c0392b"))
        c.circle(w * 0.18, h * 0.72, h * 0.14, rgb("#c0392b"))
    elif kind == "flamer":
        gun(c, *tool, "handgun")
        c.polygon([(w * 0.85, h * 0.7), (w * 1.0, h * 0.55), (w * 0.97, h * 0.75),
                   (w * 1.0, h * 0.9)], rgb("#ff8a1a"))


# ---- Upgrades: a badge with a sign for the quality it raises. ----

def badge(c, colour):
    c.circle(c.w / 2, c.h / 2, c.w * 0.46, shade(colour, 0.5))
    c.circle(c.w / 2, c.h / 2 - 1, c.w * 0.42,
             radial(shade(colour, 1.35), colour, c.w * 0.4, c.h * 0.35, c.w * 0.5))


def arrow_up(c, cx, cy, r, colour=WHITE):
    c.polygon([(cx - r, cy), (cx, cy - r), (cx + r, cy)], colour)
    c.box(cx - r * 0.4, cy - 1, cx + r * 0.4, cy + r, colour)


def upgrade(c, kind):
    s = c.w
    cx, cy = s / 2, s / 2
    colours = {"attack": "#c0392b", "blast": "#d35400", "damage_tick": "#8e44ad",
               "fire_rate": "#e67e22", "hit_points": "#27ae60", "magazine": "#b7950b",
               "range": "#2980b9", "slow": "#16a085"}
    badge(c, rgb(colours[kind]))
    if kind == "attack":
        c.line(cx - 18, cy + 18, cx + 16, cy - 16, 7, rgb("#e8ecf2"))
        c.line(cx - 22, cy + 10, cx - 10, cy + 22, 5, rgb("#5a3a1c"))
    elif kind == "blast":
        star = []
        for i in range(16):
            a = i * math.pi / 8
            rr = s * (0.3 if i % 2 == 0 else 0.15)
            star.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
        c.polygon(star, rgb("#ffd23a"))
        c.circle(cx, cy, s * 0.1, rgb("#fff5c0"))
    elif kind == "damage_tick":
        for dx in (-14, 0, 14):
            c.polygon([(cx + dx - 5, cy + 10), (cx + dx, cy - 14), (cx + dx + 5, cy + 10)],
                      rgb("#e9c8ff"))
        c.box(cx - 22, cy + 10, cx + 22, cy + 16, rgb("#e9c8ff"), 2)
    elif kind == "fire_rate":
        for dy in (-14, 0, 14):
            cartridge_flat = [(cx - 16, cy + dy - 4), (cx + 8, cy + dy - 4), (cx + 18, cy + dy),
                              (cx + 8, cy + dy + 4), (cx - 16, cy + dy + 4)]
            c.polygon(cartridge_flat, rgb("#ffe6b0"))
    elif kind == "hit_points":
        heart(c, cx, cy + 2, s * 0.25)
        c.box(cx - 3, cy - 8, cx + 3, cy + 10, WHITE)
        c.box(cx - 9, cy - 2, cx + 9, cy + 4, WHITE)
    elif kind == "magazine":
        for dx in (-12, 0, 12):
            cartridge(c, cx + dx - 5, cy - 20, cx + dx + 5, cy + 20)
    elif kind == "range":
        c.ring(cx, cy, s * 0.3, 4, WHITE)
        c.ring(cx, cy, s * 0.16, 4, WHITE)
        c.line(cx, cy - s * 0.38, cx, cy + s * 0.38, 3, WHITE)
        c.line(cx - s * 0.38, cy, cx + s * 0.38, cy, 3, WHITE)
    elif kind == "slow":
        c.ring(cx, cy, s * 0.28, 5, WHITE)
        c.line(cx, cy, cx, cy - s * 0.2, 4, WHITE)
        c.line(cx, cy, cx + s * 0.14, cy + s * 0.06, 4, WHITE)
    arrow_up(c, s * 0.8, s * 0.22, s * 0.1, rgb("#7dff7a"))


# ---- The character's upgrades: a round badge with the quality's sign. ----

def character_upgrade(c, kind):
    s = c.w
    cx, cy = s / 2, s / 2
    colours = {"prop_hp": "#f2dede", "prop_speed": "#2980b9", "prop_range": "#16a085",
               "prop_reload": "#d35400", "prop_gold": "#b7950b", "prop_fort": "#7f8c8d",
               "prop_pickup": "#8e44ad"}
    badge(c, rgb(colours[kind]))
    if kind == "prop_hp":
        heart(c, cx, cy + 2, s * 0.26)
    elif kind == "prop_speed":
        for dx in (-14, 2):
            c.polygon([(cx + dx - 8, cy - 16), (cx + dx + 10, cy), (cx + dx - 8, cy + 16),
                       (cx + dx - 2, cy)], WHITE)
    elif kind == "prop_range":
        c.ring(cx, cy, s * 0.26, 4, WHITE)
        c.circle(cx, cy, 4, WHITE)
        c.line(cx, cy - s * 0.34, cx, cy - s * 0.16, 3, WHITE)
        c.line(cx, cy + s * 0.16, cx, cy + s * 0.34, 3, WHITE)
    elif kind == "prop_reload":
        c.ring(cx, cy, s * 0.25, 5, WHITE)
        c.box(cx - 4, cy - s * 0.3, cx + s * 0.3, cy, shade(rgb(colours[kind]), 1.1))
        c.polygon([(cx, cy - s * 0.36), (cx + 12, cy - s * 0.25), (cx, cy - s * 0.14)], WHITE)
        cartridge(c, cx - 4, cy - 10, cx + 4, cy + 12)
    elif kind == "prop_gold":
        for dy in (10, 2, -6):
            c.ellipse(cx, cy + dy + 3, 20, 7, rgb("#8a5a0a"))
            c.ellipse(cx, cy + dy, 20, 7, rgb("#f5c842"))
        coin(c, cx + 10, cy - 12, 12)
    elif kind == "prop_fort":
        wall(c, cx - 22, cy - 14, cx + 22, cy + 16)
        c.box(cx + 8, cy - 26, cx + 14, cy - 6, rgb("#7dff7a"))
        c.box(cx + 1, cy - 19, cx + 21, cy - 13, rgb("#7dff7a"))
    elif kind == "prop_pickup":
        c.ring(cx, cy + 2, 18, 9, rgb("#e74c3c"))
        c.box(cx - 18, cy - 18, cx + 18, cy + 2, shade(rgb(colours[kind]), 1.1))
        c.box(cx - 18, cy - 8, cx - 9, cy + 2, rgb("#e74c3c"))
        c.box(cx + 9, cy - 8, cx + 18, cy + 2, rgb("#e74c3c"))
        c.box(cx - 18, cy - 14, cx - 9, cy - 8, WHITE)
        c.box(cx + 9, cy - 14, cx + 18, cy - 8, WHITE)
        coin(c, cx, cy - 22, 7)


# ---- The pictures, by sprite name. ----

HUD_BUTTONS = {  # name: (size, plate colour) as the battle HUD lays them out
    "btn_weapoom": ((144, 96), "#f28c26"),
    "btn_fort": ((144, 96), "#4c8cf2"),
    "btn_surviving": ((144, 96), "#4ccc66"),
    "btn_player": ((144, 96), "#b366e6"),
    "btn_grenade": ((96, 96), "#73993f"),
    "btn_landmine": ((96, 96), "#996b3f"),
    "btn_pause": ((112, 96), "#4d4d61"),
    "btn_aim": ((192, 96), "#4d4d61"),
    "btn_start": ((260, 76), "#33bf4d"),
}


def draw_button(name, c):
    w, h = c.w, c.h
    # The caption sits across the middle: the sign goes to the upper part, lightly.
    glyph = (0, 0, 0, 0.35)
    if name == "btn_weapoom":
        gun(c, w * 0.2, h * 0.08, w * 0.8, h * 0.5, "smg")
    elif name == "btn_fort":
        wall(c, w * 0.3, h * 0.1, w * 0.7, h * 0.42)
    elif name == "btn_surviving":
        person(c, w * 0.5, h * 0.22, h * 0.22, rgb("#2f6a3a"))
    elif name == "btn_player":
        arrow_up(c, w * 0.5, h * 0.28, h * 0.2)
    elif name == "btn_grenade":
        grenade(c, w * 0.5, h * 0.4, h * 0.2)
    elif name == "btn_landmine":
        landmine(c, w * 0.5, h * 0.32, h * 0.2)
    elif name == "btn_pause":
        c.box(w * 0.36, h * 0.12, w * 0.46, h * 0.42, WHITE, 2)
        c.box(w * 0.54, h * 0.12, w * 0.64, h * 0.42, WHITE, 2)
    elif name == "btn_start":
        c.polygon([(w * 0.1, h * 0.25), (w * 0.1, h * 0.75), (w * 0.17, h * 0.5)], glyph)
        c.polygon([(w * 0.9, h * 0.25), (w * 0.9, h * 0.75), (w * 0.83, h * 0.5)], glyph)
    elif name == "btn_aim":
        c.ring(w * 0.15, h * 0.5, h * 0.25, 3, glyph)
        c.line(w * 0.15, h * 0.18, w * 0.15, h * 0.82, 3, glyph)
        c.line(w * 0.15 - h * 0.32, h * 0.5, w * 0.15 + h * 0.32, h * 0.5, 3, glyph)


# ---- Placement buttons, the lock mark and the character dialog's portraits. ----

def confirm_button(c):
    w, h = c.w, c.h
    badge(c, rgb("#2e9e44"))
    c.line(w * 0.27, h * 0.52, w * 0.44, h * 0.69, w * 0.11, WHITE)
    c.line(w * 0.44, h * 0.69, w * 0.75, h * 0.33, w * 0.11, WHITE)


def cancel_button(c):
    w, h = c.w, c.h
    badge(c, rgb("#d9641e"))
    c.line(w * 0.32, h * 0.32, w * 0.68, h * 0.68, w * 0.11, WHITE)
    c.line(w * 0.68, h * 0.32, w * 0.32, h * 0.68, w * 0.11, WHITE)


def demolish_button(c):
    """A hammer over a red badge."""
    w, h = c.w, c.h
    badge(c, rgb("#c0392b"))
    c.line(w * 0.3, h * 0.74, w * 0.6, h * 0.44, w * 0.09, rgb("#e8c48a"))
    c.polygon([(w * 0.44, h * 0.36), (w * 0.62, h * 0.18), (w * 0.82, h * 0.38),
               (w * 0.64, h * 0.56)], WHITE)


def lock_mark(c):
    w, h = c.w, c.h
    c.ring(w * 0.5, h * 0.4, w * 0.22, w * 0.08, rgb("#c9ced6"))
    c.box(w * 0.18, h * 0.42, w * 0.82, h * 0.92, rgb("#7a5a12"), w * 0.1)
    c.box(w * 0.22, h * 0.45, w * 0.78, h * 0.88,
          vertical(rgb("#f2c94c"), rgb("#c9932a"), h * 0.45, h * 0.88), w * 0.08)
    c.circle(w * 0.5, h * 0.6, w * 0.07, DARK)
    c.box(w * 0.47, h * 0.6, w * 0.53, h * 0.76, DARK)


def won_mark(c):
    """A gold star on a dark disc: a level won, readable on the level grid's white cells."""
    w, h = c.w, c.h
    cx, cy, r = w * 0.5, h * 0.5, w * 0.5
    c.circle(cx, cy, r, rgb("#2b2f3b"))
    c.ring(cx, cy, r, r * 0.1, rgb("#b87a12"))
    star = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = r * (0.78 if i % 2 == 0 else 0.33)
        star.append((cx + rr * math.cos(a), cy + 0.04 * h + rr * math.sin(a)))
    c.polygon(star, vertical(rgb("#fff2a0"), rgb("#e0a020"), cy - r * 0.8, cy + r * 0.6))


HEADS = [  # skin, shirt, hair or cap, what the head wears, as the character figures do
    ("#ebb88c", "#3366f2", "#4d331a", "hair"),
    ("#f2c7a6", "#d94033", "#f2cc59", "long_hair"),
    ("#996b4d", "#e6bf33", "#337333", "cap"),
]


def portrait(c, skin, shirt, hair, wear):
    w, h = c.w, c.h
    skin, shirt, hair = rgb(skin), rgb(shirt), rgb(hair)
    c.box(0, 0, w, h, rgb("#22252e"), 14)
    c.box(3, 3, w - 3, h - 3, vertical(rgb("#62769a"), rgb("#2b2f3b"), 0, h), 11)
    if wear == "long_hair":
        c.box(w * 0.26, h * 0.24, w * 0.74, h * 0.74, shade(hair, 0.85), w * 0.18)
    c.box(w * 0.16, h * 0.7, w * 0.84, h - 3,
          vertical(shade(shirt, 1.2), shade(shirt, 0.75), h * 0.7, h), w * 0.16)
    c.box(w * 0.43, h * 0.55, w * 0.57, h * 0.74, shade(skin, 0.85))
    c.circle(w * 0.5, h * 0.42, w * 0.21, skin)
    c.circle(w * 0.42, h * 0.43, w * 0.025, DARK)
    c.circle(w * 0.58, h * 0.43, w * 0.025, DARK)
    c.line(w * 0.45, h * 0.53, w * 0.55, h * 0.53, w * 0.02, shade(skin, 0.6))
    if wear == "cap":
        c.ellipse(w * 0.5, h * 0.27, w * 0.22, w * 0.12, hair)
        c.box(w * 0.5, h * 0.27, w * 0.8, h * 0.32, shade(hair, 0.75), 3)
    else:
        c.ellipse(w * 0.5, h * 0.26, w * 0.21, w * 0.1, hair)


def pictures():
    """(name, (width, height), draw(canvas)) for every sprite the game names."""
    out = []
    for name, (size, colour) in HUD_BUTTONS.items():
        def draw(c, name=name, colour=colour):
            plate(c, rgb(colour))
            draw_button(name, c)
        out.append((name, size, draw))
    out += [
        ("icon_gold", (96, 96), lambda c: coin(c, 48, 46, 40)),
        ("icon_dia", (96, 96), lambda c: gem(c, 48, 48, 42)),
        ("icon_ammo", (42, 78), lambda c: cartridge(c, 6, 2, 36, 76)),
        ("icon_life", (96, 96), lambda c: heart(c, 48, 46, 38)),
        ("prop_slot", (96, 96), slot),
        ("btn_confirm", (96, 96), confirm_button),
        ("btn_cancel", (96, 96), cancel_button),
        ("btn_demolish", (96, 96), demolish_button),
        ("icon_lock", (64, 64), lock_mark),
        ("icon_won", (64, 64), won_mark),
    ]
    for k, (skin, shirt, hair, wear) in enumerate(HEADS):
        out.append(("head_%d" % k, (150, 150),
                    lambda c, a=(skin, shirt, hair, wear): portrait(c, *a)))
    for kind in ("handgun", "smg", "shotgun", "sniper", "minigun"):
        out.append(("gun_" + kind, (96, 96), framed(lambda c, k=kind: gun(c, 6, 22, 90, 74, k))))
    forts = {
        "fort_spikes": lambda c: spikes(c, 10, 24, 86, 80),
        "fort_wood_fence": lambda c: fence(c, 10, 18, 86, 82, False),
        "fort_iron_fence": lambda c: fence(c, 10, 18, 86, 82, True),
        "fort_stone_wall": lambda c: wall(c, 10, 22, 86, 78),
        "fort_turret": lambda c: turret(c, 40, 50, 30),
        "fort_oil_drum": lambda c: oil_drum(c, 48, 52, 32),
        "fort_nitrogen": lambda c: nitrogen_tank(c, 48, 54, 30),
        "fort_tripmine": lambda c: tripmine(c, 34, 50, 24),
    }
    out += [(name, (96, 96), framed(draw)) for name, draw in forts.items()]
    for kind in ("rifleman", "gatling", "shotgun", "striker", "rocket", "archer", "brawler",
                 "flamer"):
        out.append(("survivor_" + kind, (96, 96), framed(lambda c, k=kind: survivor(c, k))))
    out += [
        ("prop_grenade", (96, 96), framed(lambda c: grenade(c, 48, 52, 26))),
        ("prop_landmine", (96, 96), framed(lambda c: landmine(c, 48, 52, 30))),
        ("prop_medkit", (96, 96), framed(lambda c: medkit(c, 48, 50, 30))),
    ]
    for kind in ("attack", "blast", "damage_tick", "fire_rate", "hit_points", "magazine",
                 "range", "slow"):
        out.append((kind, (96, 96), lambda c, k=kind: upgrade(c, k)))
    for kind in ("prop_hp", "prop_speed", "prop_range", "prop_reload", "prop_gold", "prop_fort",
                 "prop_pickup"):
        out.append((kind, (96, 96), lambda c, k=kind: character_upgrade(c, k)))
    return out


def framed(draw):
    """An arsenal card: a dark rounded frame the item stands on."""
    def picture(c):
        c.box(0, 0, c.w, c.h, rgb("#22252e"), 14)
        c.box(3, 3, c.w - 3, c.h - 3, vertical(rgb("#4a5166"), rgb("#2b2f3b"), 0, c.h), 11)
        draw(c)
    return picture


def slot(c):
    c.box(0, 0, c.w, c.h, rgb("#15161c", 0.9), 16)
    c.box(5, 5, c.w - 5, c.h - 5, rgb("#2a2d38", 0.9), 12)
    c.box(10, 10, c.w - 10, c.h - 10, rgb("#1d1f27", 0.9), 9)


# ---- The field: tiling ground and the trodden lane down its middle. ----

def lattice_noise(size, cells, seed):
    """Smooth value noise that wraps at the edges, so that the texture tiles."""
    import random
    rnd = random.Random(seed)
    grid = [[rnd.random() for _ in range(cells)] for _ in range(cells)]

    def at(x, y):
        fx, fy = x * cells / size, y * cells / size
        ix, iy = int(fx), int(fy)
        tx, ty = fx - ix, fy - iy
        tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
        a = grid[iy % cells][ix % cells]
        b = grid[iy % cells][(ix + 1) % cells]
        c = grid[(iy + 1) % cells][ix % cells]
        d = grid[(iy + 1) % cells][(ix + 1) % cells]
        return (a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty

    return at


def ground(c):
    coarse = lattice_noise(c.w, 4, 1)
    fine = lattice_noise(c.w, 16, 2)
    grain = lattice_noise(c.w, 64, 3)
    dirt, dark, grass = rgb("#7a5430"), rgb("#4e3420"), rgb("#56703a")
    for y in range(c.h):
        for x in range(c.w):
            n = 0.5 * coarse(x, y) + 0.3 * fine(x, y) + 0.2 * grain(x, y)
            colour = mix(dark, dirt, min(1.0, max(0.0, (n - 0.25) * 2.0)))
            if coarse(x + 17, y + 29) > 0.62:
                colour = mix(colour, grass, min(1.0, (coarse(x + 17, y + 29) - 0.62) * 5.0))
            c.px[y * c.w + x] = list(colour)
    import random
    rnd = random.Random(4)
    for _ in range(40):
        px, py = rnd.uniform(4, c.w - 4), rnd.uniform(4, c.h - 4)
        c.ellipse(px, py, rnd.uniform(1.0, 2.5), rnd.uniform(0.8, 1.8), rgb("#9a8a78"))


def lane(c):
    """Packed earth, lighter in the middle and fading out at both edges, with two ruts."""
    fine = lattice_noise(c.h, 16, 5)
    for y in range(c.h):
        for x in range(c.w):
            edge = min(x, c.w - 1 - x) / (c.w * 0.5)
            alpha = min(1.0, edge * 2.2) * 0.85
            colour = mix(rgb("#8f6a44"), rgb("#b08a5e"), fine(x * 2, y))
            for rut in (0.3, 0.7):
                if abs(x / c.w - rut) < 0.035:
                    colour = shade(colour, 0.8)
            c.px[y * c.w + x] = [colour[0], colour[1], colour[2], alpha]


# ---- Marks left on the field: blood splashes and blast craters, on clear backgrounds. ----

def blood(seed):
    """A dark red pool with a ragged edge and drops flung around it."""
    def draw(c):
        import random
        rnd = random.Random(seed)
        size = c.w
        edge = lattice_noise(size, 8, seed)
        centre = size * 0.5
        dark, wet = rgb("#4a0306"), rgb("#8c0a10")
        for y in range(c.h):
            for x in range(c.w):
                dx, dy = (x + 0.5 - centre) / centre, (y + 0.5 - centre) / centre
                reach = 0.45 + 0.3 * edge(x, y)
                d = math.hypot(dx, dy)
                if d >= reach:
                    continue
                colour = mix(wet, dark, d / reach)
                alpha = min(1.0, (reach - d) * 12.0) * 0.95
                c.px[y * c.w + x] = [colour[0], colour[1], colour[2], alpha]
        for _ in range(14):
            angle = rnd.uniform(0.0, 2.0 * math.pi)
            distance = rnd.uniform(0.55, 0.9) * centre
            r = rnd.uniform(0.8, 2.6)
            c.circle(centre + math.cos(angle) * distance, centre + math.sin(angle) * distance, r,
                     rgb("#6a060b", 0.9))
    return draw


def crater(seed):
    """A scorched hollow: a black centre, a burnt ring and soot streaks fading into the ground."""
    def draw(c):
        import random
        rnd = random.Random(seed)
        size = c.w
        rough = lattice_noise(size, 8, seed)
        centre = size * 0.5
        soot, burnt, rim = rgb("#0c0a08"), rgb("#2a1e14"), rgb("#5a4632")
        for y in range(c.h):
            for x in range(c.w):
                dx, dy = (x + 0.5 - centre) / centre, (y + 0.5 - centre) / centre
                d = math.hypot(dx, dy) / (0.8 + 0.2 * rough(x, y))
                if d >= 1.0:
                    continue
                if d < 0.45:
                    colour, alpha = mix(soot, burnt, d / 0.45), 0.95
                elif d < 0.6:
                    colour, alpha = mix(burnt, rim, (d - 0.45) / 0.15), 0.9
                else:
                    colour, alpha = mix(rim, burnt, (d - 0.6) / 0.4), 0.9 * (1.0 - d) / 0.4
                c.px[y * c.w + x] = [colour[0], colour[1], colour[2], alpha]
        for _ in range(10):
            angle = rnd.uniform(0.0, 2.0 * math.pi)
            inner, outer = centre * 0.45, centre * rnd.uniform(0.75, 0.95)
            c.line(centre + math.cos(angle) * inner, centre + math.sin(angle) * inner,
                   centre + math.cos(angle) * outer, centre + math.sin(angle) * outer,
                   rnd.uniform(1.0, 2.0), rgb("#14100c", 0.6))
    return draw


def water(phase):
    """One frame of the stream's ripples: two wave trains that tile, moved on by the phase."""
    import math

    def draw(c):
        deep, light = rgb("#1f4f7a", 0.8), rgb("#9fd4f0", 0.9)
        turn = phase * math.pi / 2.0
        for y in range(c.h):
            for x in range(c.w):
                u, v = x / c.w, y / c.h
                a = math.sin(2.0 * math.pi * (2 * u + 3 * v) + turn)
                b = math.sin(2.0 * math.pi * (5 * u - 1 * v) - 2 * turn)
                crest = max(0.0, (a + b) * 0.5) ** 3
                c.px[y * c.w + x] = list(mix(deep, light, crest))

    return draw


TEXTURES = [("ground", (128, 128), ground), ("lane", (64, 128), lane),
            ("blood_0", (64, 64), blood(11)), ("blood_1", (64, 64), blood(12)),
            ("blood_2", (64, 64), blood(13)), ("crater_0", (64, 64), crater(21)),
            ("crater_1", (64, 64), crater(22))] + [
    ("water_%d" % k, (64, 64), water(k)) for k in range(4)]


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "content", "assets", "icon")
    os.makedirs(out, exist_ok=True)
    for name, (w, h), draw in pictures():
        c = Canvas(w, h)
        draw(c)
        with open(os.path.join(out, name + ".png"), "wb") as f:
            f.write(c.png())
    print("make-art: %d pictures in %s" % (len(pictures()), out))
    textures = sys.argv[2] if len(sys.argv) > 2 else os.path.join(root, "content", "assets",
                                                                   "texture")
    os.makedirs(textures, exist_ok=True)
    for name, (w, h), draw in TEXTURES:
        c = Canvas(w, h)
        draw(c)
        with open(os.path.join(textures, name + ".png"), "wb") as f:
            f.write(c.png())
    print("make-art: %d textures in %s" % (len(TEXTURES), textures))


if __name__ == "__main__":
    main()
