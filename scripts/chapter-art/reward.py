#!/usr/bin/env python3
# Usage: scripts/chapter-art/reward.py
# Draws the after-battle scene's pictures into demo/update/Assets/ABResources/Chapter/Reward/:
# the four reward items (a blade, a potion, a gem, a coin), a label ground, the guide's
# pointing hand, the three chat avatars and the logo in the middle of the share card's QR code.
# Shapes are signed distance functions (negative inside) drawn by the chapter's shared writer
# (pngdraw.py), in the chapter's palette only.
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from pngdraw import PALETTE, Canvas, circle, polygon, write_sprite_json  # noqa: E402

OUT = os.path.join(HERE, '..', '..', 'demo', 'update', 'Assets', 'ABResources', 'Chapter', 'Reward')

INK, GOLD = PALETTE['ink'], PALETTE['gold']
PARCHMENT, CORAL, TEAL, PLUM = PALETTE['parchment'], PALETTE['coral'], PALETTE['teal'], PALETTE['plum']


def save(c, name):
    c.save(os.path.join(OUT, name))


# Signed distances.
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


def grow(dist, by):
    return lambda x, y: dist(x, y) - by


def union(*dists):
    return lambda x, y: min(d(x, y) for d in dists)


def shade(colour, k):
    return tuple(min(255, round(v * k)) for v in colour)


def outlined(c, dist, fill, edge=INK, width=3):
    c.shape(grow(dist, width), edge)
    c.shape(dist, fill)


def blade():
    c = Canvas(96, 96)
    a = -math.pi / 4  # from the bottom left up to the top right
    blade_shape = polygon([(26, 70), (22, 66), (66, 22), (78, 18), (74, 30), (30, 74)])
    outlined(c, blade_shape, PARCHMENT)
    c.shape(polygon([(24, 68), (68, 24), (76, 20), (72, 28), (28, 72)]), shade(PARCHMENT, 0.86))
    guard = box(30, 66, 17, 4.5, 2, a)
    outlined(c, guard, GOLD)
    grip = box(20, 76, 4, 9, 2, a)
    outlined(c, grip, CORAL)
    outlined(c, circle(13, 83, 5), GOLD)
    save(c, 'item_blade.png')


def potion():
    c = Canvas(96, 96)
    bottle = union(circle(48, 60, 24), box(48, 28, 9, 12, 3))
    outlined(c, bottle, shade(PARCHMENT, 0.9))
    c.shape(lambda x, y: max(circle(48, 60, 20)(x, y), 52 - y), TEAL)
    c.shape(circle(40, 66, 4), shade(PARCHMENT, 1.0), 0.7)
    c.shape(circle(55, 58, 2.5), shade(PARCHMENT, 1.0), 0.6)
    outlined(c, box(48, 17, 11, 5, 2), GOLD)
    save(c, 'item_potion.png')


def gem():
    c = Canvas(96, 96)
    outline = [(28, 30), (68, 30), (82, 44), (48, 84), (14, 44)]
    outlined(c, polygon(outline), PLUM)
    c.shape(polygon([(28, 30), (68, 30), (60, 44), (36, 44)]), shade(PARCHMENT, 1.0), 0.35)
    c.shape(polygon([(36, 44), (60, 44), (48, 80)]), shade(PLUM, 1.25))
    c.shape(polygon([(14, 44), (36, 44), (48, 80)]), shade(PLUM, 0.8))
    save(c, 'item_gem.png')


def coin():
    c = Canvas(96, 96)
    outlined(c, circle(48, 48, 32), GOLD)
    c.shape(ring(48, 48, 24, 3), shade(GOLD, 0.75))
    star = []
    for i in range(10):
        r = 14 if i % 2 == 0 else 6
        t = -math.pi / 2 + i * math.pi / 5
        star.append((48 + r * math.cos(t), 49 + r * math.sin(t)))
    c.shape(polygon(star), shade(GOLD, 0.7))
    save(c, 'item_coin.png')


def badge():
    # A white rounded label ground (sliced, border 12 px), tinted by the scene (crimson).
    c = Canvas(32, 28)
    c.shape(box(16, 14, 16, 14, 10), (255, 255, 255))
    save(c, 'badge.png')
    write_sprite_json(os.path.join(OUT, 'badge.png'), 12, 12, 12, 12)


def hand():
    # A pointing hand, the finger up, parchment with an ink outline and a gold cuff.
    c = Canvas(96, 112)
    finger = box(40, 30, 8, 24, 8)
    palm = box(50, 68, 24, 20, 10)
    knuckles = union(box(60, 48, 7, 10, 7), box(73, 52, 6, 9, 6))
    thumb = box(30, 64, 7, 14, 7, -0.6)
    body = union(finger, palm, knuckles, thumb)
    outlined(c, body, PARCHMENT)
    c.shape(box(40, 16, 5, 6, 4), shade(PARCHMENT, 0.88))
    outlined(c, box(50, 93, 23, 8, 3), GOLD)
    save(c, 'hand.png')


def avatar(name, colour):
    c = Canvas(72, 72)
    c.shape(circle(36, 36, 35), GOLD)
    c.shape(circle(36, 36, 32), colour)
    # A head and shoulders.
    c.shape(circle(36, 30, 12), shade(colour, 0.55))
    shoulders, inner = circle(36, 66, 22), circle(36, 36, 32)
    c.shape(lambda x, y: max(shoulders(x, y), inner(x, y)), shade(colour, 0.55))
    save(c, name)


def logo():
    c = Canvas(64, 64)
    c.shape(circle(32, 32, 31), PARCHMENT)
    c.shape(circle(32, 32, 26), GOLD)
    c.shape(circle(32, 32, 21), CORAL)
    star = []
    for i in range(10):
        r = 13 if i % 2 == 0 else 5.5
        t = -math.pi / 2 + i * math.pi / 5
        star.append((32 + r * math.cos(t), 33 + r * math.sin(t)))
    c.shape(polygon(star), PARCHMENT)
    save(c, 'logo.png')


def main():
    os.makedirs(OUT, exist_ok=True)
    blade()
    potion()
    gem()
    coin()
    badge()
    hand()
    avatar('avatar_ally.png', TEAL)
    avatar('avatar_player.png', CORAL)
    avatar('avatar_stranger.png', PLUM)
    logo()
    return 0


if __name__ == '__main__':
    sys.exit(main())
