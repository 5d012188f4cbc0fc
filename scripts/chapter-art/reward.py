#!/usr/bin/env python3
# Usage: scripts/chapter-art/reward.py
# Draws the after-battle scene's pictures into demo/update/Assets/ABResources/Chapter/Reward/:
# the four reward items (a blade, a potion, a gem, a coin), the inventory slot, the guide's
# pointing hand, the three chat avatars and the logo in the middle of the share card's QR code.
# Shapes are signed distance functions (negative inside) filled with an antialiased edge, in the
# chapter's palette only.
import math
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', '..', 'demo', 'update', 'Assets', 'ABResources', 'Chapter', 'Reward')

INK = (0x14, 0x1A, 0x2A)
DEEP = (0x23, 0x30, 0x4D)
SLATE = (0x3B, 0x4A, 0x6B)
GOLD = (0xD9, 0xB2, 0x6A)
PARCHMENT = (0xF3, 0xE9, 0xD2)
CORAL = (0xE0, 0x73, 0x5A)
TEAL = (0x5F, 0xB3, 0xA8)
PLUM = (0x8A, 0x5A, 0x9E)
CRIMSON = (0xC8, 0x41, 0x4B)


def write_png(name, w, h, px):
    rows = b''.join(b'\0' + bytes(px[y * w * 4:(y + 1) * w * 4]) for y in range(h))

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)

    data = (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(rows, 9)) + chunk(b'IEND', b''))
    with open(os.path.join(OUT, name), 'wb') as f:
        f.write(data)


class Canvas:
    """An RGBA picture, top row first; layers are painted over each other with alpha."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [0.0] * (w * h * 4)

    def paint(self, dist, colour, alpha=1.0):
        # dist(x, y) is the signed distance in pixels; coverage falls off over one pixel.
        for y in range(self.h):
            for x in range(self.w):
                d = dist(x + 0.5, y + 0.5)
                if d >= 0.5:
                    continue
                a = alpha * min(1.0, 0.5 - d)
                i = (y * self.w + x) * 4
                da = self.px[i + 3]
                oa = a + da * (1 - a)
                for k in range(3):
                    self.px[i + k] = (colour[k] * a + self.px[i + k] * da * (1 - a)) / oa if oa > 0 else 0
                self.px[i + 3] = oa

    def save(self, name):
        out = [0] * len(self.px)
        for i in range(0, len(self.px), 4):
            out[i:i + 3] = [max(0, min(255, int(round(v)))) for v in self.px[i:i + 3]]
            out[i + 3] = max(0, min(255, int(round(self.px[i + 3] * 255))))
        write_png(name, self.w, self.h, out)


# Signed distances.
def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2


def box(cx, cy, hw, hh, r=0.0, angle=0.0):
    c, s = math.cos(angle), math.sin(angle)

    def f(x, y):
        dx, dy = x - cx, y - cy
        lx, ly = dx * c + dy * s, -dx * s + dy * c
        qx, qy = abs(lx) - (hw - r), abs(ly) - (hh - r)
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return f


def polygon(points):
    def f(x, y):
        d = float('inf')
        inside = False
        n = len(points)
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            ex, ey = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey)))
            d = min(d, math.hypot(x - ax - ex * t, y - ay - ey * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
                inside = not inside
        return -d if inside else d
    return f


def grow(dist, by):
    return lambda x, y: dist(x, y) - by


def union(*dists):
    return lambda x, y: min(d(x, y) for d in dists)


def shade(colour, k):
    return tuple(v * k for v in colour)


def outlined(c, dist, fill, edge=INK, width=3):
    c.paint(grow(dist, width), edge)
    c.paint(dist, fill)


def blade():
    c = Canvas(96, 96)
    a = -math.pi / 4  # from the bottom left up to the top right
    blade_shape = polygon([(26, 70), (22, 66), (66, 22), (78, 18), (74, 30), (30, 74)])
    outlined(c, blade_shape, PARCHMENT)
    c.paint(polygon([(24, 68), (68, 24), (76, 20), (72, 28), (28, 72)]), shade(PARCHMENT, 0.86))
    guard = box(30, 66, 17, 4.5, 2, a)
    outlined(c, guard, GOLD)
    grip = box(20, 76, 4, 9, 2, a)
    outlined(c, grip, CORAL)
    outlined(c, circle(13, 83, 5), GOLD)
    c.save('item_blade.png')


def potion():
    c = Canvas(96, 96)
    bottle = union(circle(48, 60, 24), box(48, 28, 9, 12, 3))
    outlined(c, bottle, shade(PARCHMENT, 0.9))
    c.paint(lambda x, y: max(circle(48, 60, 20)(x, y), 52 - y), TEAL)
    c.paint(circle(40, 66, 4), shade(PARCHMENT, 1.0), 0.7)
    c.paint(circle(55, 58, 2.5), shade(PARCHMENT, 1.0), 0.6)
    outlined(c, box(48, 17, 11, 5, 2), GOLD)
    c.save('item_potion.png')


def gem():
    c = Canvas(96, 96)
    outline = [(28, 30), (68, 30), (82, 44), (48, 84), (14, 44)]
    outlined(c, polygon(outline), PLUM)
    c.paint(polygon([(28, 30), (68, 30), (60, 44), (36, 44)]), shade(PARCHMENT, 1.0), 0.35)
    c.paint(polygon([(36, 44), (60, 44), (48, 80)]), shade(PLUM, 1.25))
    c.paint(polygon([(14, 44), (36, 44), (48, 80)]), shade(PLUM, 0.8))
    c.save('item_gem.png')


def coin():
    c = Canvas(96, 96)
    outlined(c, circle(48, 48, 32), GOLD)
    c.paint(ring(48, 48, 24, 3), shade(GOLD, 0.75))
    star = []
    for i in range(10):
        r = 14 if i % 2 == 0 else 6
        t = -math.pi / 2 + i * math.pi / 5
        star.append((48 + r * math.cos(t), 49 + r * math.sin(t)))
    c.paint(polygon(star), shade(GOLD, 0.7))
    c.save('item_coin.png')


def slot():
    # A sliced inner field: slate fill, a darker inner line, rounded corners (border 18 px).
    c = Canvas(64, 64)
    c.paint(box(32, 32, 31, 31, 12), shade(SLATE, 0.75))
    c.paint(box(32, 32, 28, 28, 10), SLATE)
    c.save('slot.png')


def hand():
    # A pointing hand, the finger up, parchment with an ink outline and a gold cuff.
    c = Canvas(96, 112)
    finger = box(40, 30, 8, 24, 8)
    palm = box(50, 68, 24, 20, 10)
    knuckles = union(box(60, 48, 7, 10, 7), box(73, 52, 6, 9, 6))
    thumb = box(30, 64, 7, 14, 7, -0.6)
    body = union(finger, palm, knuckles, thumb)
    outlined(c, body, PARCHMENT)
    c.paint(box(40, 16, 5, 6, 4), shade(PARCHMENT, 0.88))
    outlined(c, box(50, 93, 23, 8, 3), GOLD)
    c.save('hand.png')


def avatar(name, colour):
    c = Canvas(72, 72)
    c.paint(circle(36, 36, 35), GOLD)
    c.paint(circle(36, 36, 32), colour)
    # A head and shoulders.
    c.paint(circle(36, 30, 12), shade(colour, 0.55))
    shoulders, inner = circle(36, 66, 22), circle(36, 36, 32)
    c.paint(lambda x, y: max(shoulders(x, y), inner(x, y)), shade(colour, 0.55))
    c.save(name)


def logo():
    c = Canvas(64, 64)
    c.paint(circle(32, 32, 31), PARCHMENT)
    c.paint(circle(32, 32, 26), GOLD)
    c.paint(circle(32, 32, 21), CORAL)
    star = []
    for i in range(10):
        r = 13 if i % 2 == 0 else 5.5
        t = -math.pi / 2 + i * math.pi / 5
        star.append((32 + r * math.cos(t), 33 + r * math.sin(t)))
    c.paint(polygon(star), PARCHMENT)
    c.save('logo.png')


def main():
    os.makedirs(OUT, exist_ok=True)
    blade()
    potion()
    gem()
    coin()
    slot()
    hand()
    avatar('avatar_ally.png', TEAL)
    avatar('avatar_player.png', CORAL)
    avatar('avatar_stranger.png', PLUM)
    logo()
    return 0


if __name__ == '__main__':
    sys.exit(main())
