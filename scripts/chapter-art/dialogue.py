#!/usr/bin/env python3
"""Draws the dialogue scene's art into demo/update/Assets/ABResources/Chapter/Dialogue/:

    Backdrop.png              the town gate at dusk in the mist, its lantern dark
    Asumi.atlas/, Asumi.skel.json   the companion (the keeper's daughter, teal): idle, wave, nod, startle
    Rin.atlas/, Rin.skel.json       the traveller (coral cloak): idle, talk, nod, startle
    Icons.spriteasset/        the sprites of the dialogue's rich text: lantern, mist

The figures share one skeleton (the companion's bones, so the touch areas find the bones they
name); their pictures are drawn at twice the size they are shown at. Run from the repository
root:  python3 scripts/chapter-art/dialogue.py
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pngdraw import PALETTE, Canvas, capsule, circle, ellipse, mix, polygon, rounded_rect  # noqa: E402

OUT = os.path.join("demo", "update", "Assets", "ABResources", "Chapter", "Dialogue")
INK, DEEP, SLATE, GOLD, PARCH = (PALETTE[k] for k in ("ink", "deep", "slate", "gold", "parchment"))
CORAL, TEAL, PLUM, CRIMSON = (PALETTE[k] for k in ("coral", "teal", "plum", "crimson"))
EDGE = mix(INK, DEEP, 0.3)


def backdrop():
    w, h = 667, 375
    c = Canvas(w, h)
    # Sky: ink at the top to slate at the horizon.
    for y in range(h):
        colour = mix(INK, SLATE, min(1.0, y / (h * 0.72)))
        c.fill_rect(0, y, w, 1, colour)
    # A pale moon behind the mist, and a few stars.
    c.soft_shadow(circle(540, 70, 26), radius=22, alpha=0.35, colour=mix(PARCH, SLATE, 0.5))
    c.shape(circle(540, 70, 26), mix(PARCH, SLATE, 0.15), box=(500, 30, 580, 110))
    c.shape(circle(530, 62, 6), mix(PARCH, SLATE, 0.35), alpha=0.6, box=(520, 52, 540, 72))
    c.shape(circle(552, 80, 4), mix(PARCH, SLATE, 0.35), alpha=0.6, box=(544, 72, 560, 88))
    for i in range(28):
        x = (i * 97 + 31) % w
        y = (i * 53 + 11) % 150
        c.blend(x, y, PARCH, 0.5 + 0.4 * ((i * 7) % 3) / 2)
    # Far hills.
    hills = [(0, 260)] + [(x, 236 + 14 * math.sin(x / 55.0) + 8 * math.sin(x / 23.0)) for x in range(0, w + 1, 16)] + [(w, 260), (w, h), (0, h)]
    c.shape(polygon(hills), mix(DEEP, SLATE, 0.35))
    # The town wall with its gate, and a dark lantern on a post above the arch.
    wall_top = 200
    wall = mix(INK, DEEP, 0.6)
    c.fill_rect(0, wall_top, w, h - wall_top, wall)
    for x in range(0, w, 36):  # battlements
        c.fill_rect(x, wall_top - 14, 22, 14, wall)
    c.fill_rect(0, wall_top, w, 3, mix(wall, GOLD, 0.25))
    gate = polygon([(270, h)] + [(333 + 63 * math.cos(a / 20 * math.pi), 262 - 63 * math.sin(a / 20 * math.pi)) for a in range(0, 21)][::-1] + [(396, h)])
    c.shape(gate, INK, border=4, edge=mix(GOLD, INK, 0.55))
    c.fill_rect(331, 150, 4, 50, mix(SLATE, INK, 0.4))
    c.shape(rounded_rect(319, 128, 28, 30, 6), mix(SLATE, INK, 0.2), border=2, edge=mix(GOLD, INK, 0.5), box=(310, 120, 360, 165))
    # Windows: a few warm ones left in the wall.
    for x, y in ((70, 250), (150, 280), (470, 255), (560, 290), (610, 240)):
        c.shape(rounded_rect(x, y, 14, 20, 5), mix(GOLD, INK, 0.35), box=(x - 2, y - 2, x + 18, y + 24))
    # Ground and mist bands.
    c.fill_rect(0, 330, w, h - 330, mix(INK, DEEP, 0.35))
    # Mist: soft bands (a bell-shaped profile) drifting across the wall and the ground.
    for i, (y, a, half) in enumerate(((228, 0.08, 22), (272, 0.11, 26), (316, 0.14, 24), (352, 0.10, 20))):
        for x in range(w):
            centre = y + 9 * math.sin(x / (47.0 + i * 11) + i * 1.7) + 4 * math.sin(x / 13.0 + i)
            strength = a * (0.75 + 0.25 * math.sin(x / 71.0 + i * 2.3))
            for yy in range(int(centre) - half, int(centre) + half):
                if 0 <= yy < h:
                    d = (yy - centre) / (half / 2.2)
                    c.blend(x, yy, PARCH, strength * math.exp(-d * d))
    c.save(os.path.join(OUT, "Backdrop.png"))


def face(c, cx, cy, r, hair, accent, fringe):
    """A round face with hair, eyes and a small mouth, on canvas c (2x scale)."""
    c.shape(circle(cx, cy + 6, r + 6), hair)                                    # hair behind
    c.shape(circle(cx, cy + 8, r - 2), PARCH, border=3, edge=mix(PARCH, INK, 0.45))
    # The fringe: a cap over the top of the face.
    c.shape(lambda x, y: max(circle(cx, cy + 8, r + 1)(x, y), y - (cy - 4 + fringe)), hair)
    for ex in (cx - 18, cx + 18):
        c.shape(ellipse(ex, cy + 20, 5, 7), INK)
        c.blend(int(ex + 2), int(cy + 16), PARCH, 0.9)
    c.shape(ellipse(cx, cy + 40, 8, 3), mix(CORAL, PARCH, 0.3))
    c.shape(circle(cx - 30, cy + 32, 6), CORAL, alpha=0.35)
    c.shape(circle(cx + 30, cy + 32, 6), CORAL, alpha=0.35)
    c.shape(circle(cx + r - 8, cy - r + 26, 9), accent, border=3, edge=mix(accent, INK, 0.4))  # a hair ornament


def figure(name, cloth, trim, hair, accent):
    folder = os.path.join(OUT, name + ".atlas")
    os.makedirs(folder, exist_ok=True)
    # Head 64x64 shown, drawn at 128.
    c = Canvas(128, 136)
    face(c, 64, 60, 52, hair, accent, 16)
    c.save(os.path.join(folder, "head.png"))
    # Torso 64x96 shown: a robe with a gold trim and a sash.
    c = Canvas(128, 192)
    c.shape(rounded_rect(8, 4, 112, 184, 34), cloth, border=5, edge=mix(cloth, INK, 0.45))
    c.fill_rect(58, 10, 12, 176, trim)
    c.shape(rounded_rect(8, 96, 112, 18, 6), trim, box=(0, 90, 128, 120))
    c.save(os.path.join(folder, "torso.png"))
    # Arm 20x80 shown: a sleeve and a hand.
    c = Canvas(40, 160)
    c.shape(capsule(2, 2, 36, 120), cloth, border=4, edge=mix(cloth, INK, 0.45))
    c.shape(circle(20, 138, 16), PARCH, border=3, edge=mix(PARCH, INK, 0.45))
    c.save(os.path.join(folder, "arm.png"))
    # Leg 24x100 shown.
    c = Canvas(48, 200)
    c.shape(capsule(4, 2, 40, 190), SLATE, border=4, edge=mix(SLATE, INK, 0.5))
    c.shape(rounded_rect(2, 170, 44, 28, 10), INK, box=(0, 165, 48, 200))
    c.save(os.path.join(folder, "leg.png"))

    ease = [0.4, 0, 0.6, 1]
    skeleton = {
        "atlas": "Chapter/Dialogue/%s.atlas" % name,
        "bones": [
            {"name": "root"},
            {"name": "body_2", "parent": "root", "y": 96, "length": 20},
            {"name": "body_1", "parent": "body_2", "rotation": 90, "length": 80},
            {"name": "head", "parent": "body_1", "x": 84, "length": 60},
            {"name": "left_chest", "parent": "body_1", "x": 50, "y": -14},
            {"name": "left_arm_1", "parent": "body_1", "x": 72, "y": 24, "rotation": 180, "length": 70},
            {"name": "right_arm_1", "parent": "body_1", "x": 72, "y": -24, "rotation": 180, "length": 70},
            {"name": "right_hand_1", "parent": "right_arm_1", "x": 70, "length": 20},
            {"name": "left_leg_1", "parent": "body_2", "x": -16, "rotation": -90, "length": 96},
            {"name": "right_leg_1", "parent": "body_2", "x": 16, "rotation": -90, "length": 96},
        ],
        "slots": [
            {"name": "armBack", "bone": "left_arm_1", "attachment": "arm", "color": [0.78, 0.78, 0.78, 1]},
            {"name": "legBack", "bone": "left_leg_1", "attachment": "leg", "color": [0.78, 0.78, 0.78, 1]},
            {"name": "legFront", "bone": "right_leg_1", "attachment": "leg"},
            {"name": "torso", "bone": "body_1", "attachment": "torso"},
            {"name": "head", "bone": "head", "attachment": "head"},
            {"name": "armFront", "bone": "right_arm_1", "attachment": "arm"},
        ],
        "skins": [{"name": "default", "attachments": {
            "armBack": {"arm": {"x": 36, "rotation": 90, "width": 20, "height": 80}},
            "armFront": {"arm": {"x": 36, "rotation": 90, "width": 20, "height": 80}},
            "legBack": {"leg": {"x": 46, "rotation": 90, "width": 24, "height": 100}},
            "legFront": {"leg": {"x": 46, "rotation": 90, "width": 24, "height": 100}},
            "torso": {"torso": {"x": 40, "rotation": -90, "width": 64, "height": 96}},
            "head": {"head": {"x": 30, "rotation": -90, "width": 64, "height": 68}},
        }}],
        "animations": {
            "idle": {"duration": 2, "bones": {
                "body_1": {"rotate": [{"time": 0, "angle": 0, "curve": ease}, {"time": 1, "angle": 2, "curve": ease}, {"time": 2, "angle": 0}]},
                "head": {"rotate": [{"time": 0, "angle": 0, "curve": ease}, {"time": 1, "angle": -4, "curve": ease}, {"time": 2, "angle": 0}]},
                "left_arm_1": {"rotate": [{"time": 0, "angle": -5, "curve": ease}, {"time": 1, "angle": 3, "curve": ease}, {"time": 2, "angle": -5}]},
                "right_arm_1": {"rotate": [{"time": 0, "angle": 5, "curve": ease}, {"time": 1, "angle": -3, "curve": ease}, {"time": 2, "angle": 5}]},
                "body_2": {"translate": [{"time": 0, "y": 0, "curve": ease}, {"time": 1, "y": 2, "curve": ease}, {"time": 2, "y": 0}]}}},
            "wave": {"duration": 1, "bones": {
                "right_arm_1": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.25, "angle": -150}, {"time": 0.5, "angle": -120},
                                           {"time": 0.75, "angle": -150}, {"time": 1, "angle": 0}]},
                "head": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 10}, {"time": 1, "angle": 0}]}}},
            "talk": {"duration": 1.2, "bones": {
                "right_arm_1": {"rotate": [{"time": 0, "angle": 0, "curve": ease}, {"time": 0.4, "angle": -70, "curve": ease},
                                           {"time": 0.8, "angle": -55, "curve": ease}, {"time": 1.2, "angle": 0}]},
                "head": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.6, "angle": 5}, {"time": 1.2, "angle": 0}]}}},
            "nod": {"duration": 0.8, "bones": {
                "head": {"rotate": [{"time": 0, "angle": 0, "curve": ease}, {"time": 0.2, "angle": -14, "curve": ease},
                                    {"time": 0.4, "angle": 0, "curve": ease}, {"time": 0.6, "angle": -14, "curve": ease}, {"time": 0.8, "angle": 0}]}}},
            "startle": {"duration": 0.6, "bones": {
                "body_2": {"translate": [{"time": 0, "y": 0}, {"time": 0.15, "y": 14}, {"time": 0.35, "y": 0}]},
                "left_arm_1": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.15, "angle": 40}, {"time": 0.6, "angle": 0}]},
                "right_arm_1": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.15, "angle": -40}, {"time": 0.6, "angle": 0}]},
                "head": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.15, "angle": 8}, {"time": 0.6, "angle": 0}]}}},
        },
    }
    with open(os.path.join(OUT, name + ".skel.json"), "w") as f:
        json.dump(skeleton, f, indent=1)
        f.write("\n")


def icons():
    folder = os.path.join(OUT, "Icons.spriteasset")
    os.makedirs(folder, exist_ok=True)
    # The lantern: a gold frame, a warm glass and a ring on top.
    c = Canvas(64, 64)
    c.soft_shadow(circle(32, 34, 20), radius=10, alpha=0.5, colour=GOLD)
    c.ring(32, 8, 6, 4, GOLD)
    c.fill_rect(14, 12, 36, 6, GOLD)
    c.shape(rounded_rect(10, 16, 44, 38, 10), mix(GOLD, PARCH, 0.45), border=5, edge=GOLD)
    c.shape(rounded_rect(24, 24, 16, 24, 7), CORAL)
    c.fill_rect(14, 54, 36, 7, GOLD)
    c.save(os.path.join(folder, "lantern.png"))
    # The mist: three soft parchment bands.
    c = Canvas(64, 64)
    for i, y in enumerate((18, 32, 46)):
        c.shape(capsule(6 + 6 * (i % 2), y - 5, 50, 10), PARCH, alpha=0.85 - 0.2 * i)
    c.save(os.path.join(folder, "mist.png"))
    with open(os.path.join(folder, "SpriteAsset.json"), "w") as f:
        json.dump({"Id": 0, "Row": 1, "Column": 2, "ListSpriteGroup": [
            {"Tag": "lantern", "Width": 1, "Size": 64, "ListSpriteInfor": ["lantern"]},
            {"Tag": "mist", "Width": 1, "Size": 64, "ListSpriteInfor": ["mist"]}]}, f, indent=1)
        f.write("\n")


def main():
    os.makedirs(OUT, exist_ok=True)
    figure("Asumi", TEAL, GOLD, INK, GOLD)
    figure("Rin", CORAL, GOLD, mix(INK, PLUM, 0.35), PARCH)
    icons()
    backdrop()


if __name__ == "__main__":
    main()
