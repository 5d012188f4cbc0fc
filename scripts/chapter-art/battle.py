#!/usr/bin/env python3
"""Draws the battle scene's art into demo/update/Assets/ABResources/Chapter/Battle/:

    Units.atlas/      the parts of the three figures (hero in coral, ally in teal, wraith in
                      plum): head, torso, arm, leg and weapon of each, and a shared shadow
    Unit.skel.json    their skeleton: one set of bones, a skin per figure, and the animations
                      idle, attack, cast, hit and death (death fades every slot out)
    field.png         the battlefield: an ink sky over a slate floor with a gold horizon line
    mark.png          the ring under an anchor of the formation
    bolt.png          the projectile: a glowing head with its tail to the left
    burst.png         the flash of a hit (a star in a ring)
    glow.png          a soft round glow (the caster's aura)
    BattleField.prefab the field's template: the floor, the two boards of six anchors each, the
                      pooled effects' driver and the HUD numbers' driver (all UI objects, so the
                      field draws inside the chapter's canvas)
    Bolt.prefab, Hit.prefab  the pooled effects: a projectile flown by its emitter, a hit flash

Run from the repository root: python3 scripts/chapter-art/battle.py
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pngdraw import PALETTE, Canvas, capsule, circle, ellipse, mix, polygon, rounded_rect  # noqa: E402

OUT = os.path.join("demo", "update", "Assets", "ABResources", "Chapter", "Battle")
ATLAS = os.path.join(OUT, "Units.atlas")
INK, DEEP, SLATE, GOLD, PARCH = (PALETTE[k] for k in ("ink", "deep", "slate", "gold", "parchment"))
CORAL, TEAL, PLUM, CRIMSON = (PALETTE[k] for k in ("coral", "teal", "plum", "crimson"))

# Each figure: the colours of its parts.
FIGURES = {
    "hero": {"body": CORAL, "skin": PARCH, "limb": SLATE, "trim": GOLD},
    "ally": {"body": TEAL, "skin": PARCH, "limb": SLATE, "trim": GOLD},
    "wraith": {"body": PLUM, "skin": mix(PLUM, INK, 0.45), "limb": mix(PLUM, INK, 0.3), "trim": GOLD},
}


def save(c, *path):
    c.save(os.path.join(*path))


def head(name, f):
    c = Canvas(60, 60)
    if name == "wraith":
        # A hood with two gold eyes looking right.
        c.shape(polygon([(30, 2), (56, 30), (52, 58), (8, 58), (4, 30)]), f["body"], border=3, edge=INK)
        c.shape(ellipse(33, 36, 17, 15), f["skin"])
        c.shape(circle(30, 36, 3.5), GOLD)
        c.shape(circle(42, 36, 3.5), GOLD)
    else:
        c.shape(circle(30, 32, 26), f["skin"], border=3, edge=INK)
        if name == "hero":
            # Hair and a coral band.
            c.shape(lambda x, y: max(circle(30, 32, 26)(x, y), y - 22), INK)
            c.shape(rounded_rect(6, 18, 48, 7, 3), f["body"])
        else:
            # A teal hood's rim.
            c.shape(lambda x, y: max(circle(30, 32, 27)(x, y), y - 20), f["body"], border=2, edge=INK)
        c.shape(circle(39, 34, 3), INK)
        c.shape(circle(28, 34, 3), INK)
    save(c, ATLAS, name + "_head.png")


def torso(name, f):
    c = Canvas(56, 78)
    if name == "wraith":
        # A ragged robe, wider at the hem.
        c.shape(polygon([(14, 2), (42, 2), (54, 64), (46, 76), (36, 68), (28, 76), (20, 68), (10, 76), (2, 64)]),
                f["body"], border=3, edge=INK)
        c.shape(rounded_rect(22, 8, 12, 40, 5), mix(f["body"], INK, 0.35))
    else:
        c.shape(rounded_rect(4, 2, 48, 74, 14), f["body"], border=3, edge=INK)
        c.shape(rounded_rect(4, 46, 48, 8, 3), f["trim"])       # belt
        c.shape(rounded_rect(22, 44, 12, 12, 3), INK)           # buckle
        c.shape(rounded_rect(25, 47, 6, 6, 2), f["trim"])
    save(c, ATLAS, name + "_torso.png")


def limb(name, part, w, h, colour, tip):
    c = Canvas(w, h)
    c.shape(capsule(1, 1, w - 2, h - 2), colour, border=2, edge=INK)
    c.shape(circle(w / 2, h - w / 2, w / 2 - 2), tip, border=2, edge=INK)
    save(c, ATLAS, name + "_" + part + ".png")


def weapon(name, f):
    if name == "hero":
        # A sword pointing up: gold hilt, parchment blade.
        c = Canvas(20, 96)
        c.shape(polygon([(10, 0), (17, 10), (15, 64), (5, 64), (3, 10)]), PARCH, border=2, edge=INK)
        c.shape(rounded_rect(0, 62, 20, 7, 3), GOLD, border=2, edge=INK)
        c.shape(rounded_rect(6, 68, 8, 24, 3), mix(GOLD, INK, 0.3), border=2, edge=INK)
    elif name == "ally":
        # A staff with a teal stone.
        c = Canvas(24, 104)
        c.shape(rounded_rect(9, 16, 6, 88, 3), mix(GOLD, INK, 0.25), border=1, edge=INK)
        c.shape(circle(12, 12, 10), TEAL, border=2, edge=GOLD)
        c.shape(circle(9, 9, 3), PARCH, alpha=0.8)
    else:
        # A crescent blade.
        c = Canvas(40, 96)
        outer = circle(44, 40, 38)
        inner = circle(56, 36, 34)
        c.shape(lambda x, y: max(outer(x, y), -inner(x, y)), PARCH, border=2, edge=INK)
        c.shape(rounded_rect(14, 70, 8, 26, 3), mix(PLUM, INK, 0.4), border=2, edge=INK)
    save(c, ATLAS, name + "_weapon.png")


def shadow():
    c = Canvas(120, 32)
    for i in range(6):
        c.shape(ellipse(60, 16, 58 - i * 6, 15 - i * 1.6), INK, alpha=0.16)
    save(c, ATLAS, "shadow.png")


# The skeleton: units are rectangle units of the UI skeleton (about 190 tall standing).
BONES = [
    {"name": "root"},
    {"name": "hip", "parent": "root", "y": 78},
    {"name": "torso", "parent": "hip", "rotation": 90, "length": 62},
    {"name": "head", "parent": "torso", "x": 66, "rotation": -90},
    {"name": "armBack", "parent": "torso", "x": 54, "rotation": 190, "length": 52},
    {"name": "armFront", "parent": "torso", "x": 54, "rotation": 170, "length": 52},
    {"name": "weapon", "parent": "armFront", "x": 50, "rotation": -80},
    {"name": "legBack", "parent": "hip", "x": -8, "rotation": -90, "length": 72},
    {"name": "legFront", "parent": "hip", "x": 8, "rotation": -90, "length": 72},
]
SLOTS = ["shadow", "armBack", "legBack", "legFront", "torso", "head", "weapon", "armFront"]
SLOT_BONE = {"shadow": "root", "armBack": "armBack", "legBack": "legBack", "legFront": "legFront",
             "torso": "torso", "head": "head", "weapon": "weapon", "armFront": "armFront"}
ATTACH = {
    "shadow": {"x": 0, "y": 0},
    "armBack": {"x": 28, "rotation": 90},
    "armFront": {"x": 28, "rotation": 90},
    "legBack": {"x": 36, "rotation": 90},
    "legFront": {"x": 36, "rotation": 90},
    "torso": {"x": 34, "rotation": -90},
    "head": {"y": 24},
    "weapon": {"y": 30},
}
EASE = [0.4, 0, 0.6, 1]


def rot(keys):
    return {"rotate": [dict({"time": t, "angle": a}, **({"curve": EASE} if i + 1 < len(keys) else {}))
                       for i, (t, a) in enumerate(keys)]}


def move(keys):
    return {"translate": [dict({"time": t, "x": x, "y": y}, **({"curve": EASE} if i + 1 < len(keys) else {}))
                          for i, (t, x, y) in enumerate(keys)]}


def merge(*parts):
    out = {}
    for p in parts:
        out.update(p)
    return out


def animations():
    idle = {"duration": 2, "bones": {
        "hip": move([(0, 0, 0), (1, 0, -3), (2, 0, 0)]),
        "torso": rot([(0, 0), (1, 2.5), (2, 0)]),
        "head": rot([(0, 0), (1, -4), (2, 0)]),
        "armFront": rot([(0, 4), (1, -4), (2, 4)]),
        "armBack": rot([(0, -4), (1, 4), (2, -4)]),
    }}
    # A lunge: wind up, strike forward (the event "strike" at the blow), back home.
    attack = {"duration": 0.8, "bones": {
        "hip": move([(0, 0, 0), (0.2, -14, -4), (0.36, 46, -6), (0.6, 30, -2), (0.8, 0, 0)]),
        "torso": rot([(0, 0), (0.2, 12), (0.36, -18), (0.6, -8), (0.8, 0)]),
        "armFront": rot([(0, 0), (0.2, 120), (0.36, -40), (0.6, -20), (0.8, 0)]),
        "armBack": rot([(0, 0), (0.2, -30), (0.36, 30), (0.8, 0)]),
        "legFront": rot([(0, 0), (0.36, 24), (0.8, 0)]),
        "legBack": rot([(0, 0), (0.36, -18), (0.8, 0)]),
    }, "events": [{"time": 0.36, "name": "strike"}]}
    # Both arms raised, the weapon held up, a small hop.
    cast = {"duration": 0.8, "bones": {
        "hip": move([(0, 0, 0), (0.3, 0, 10), (0.5, 0, 4), (0.8, 0, 0)]),
        "torso": rot([(0, 0), (0.3, -6), (0.8, 0)]),
        "armFront": rot([(0, 0), (0.3, 150), (0.5, 140), (0.8, 0)]),
        "armBack": rot([(0, 0), (0.3, -140), (0.5, -130), (0.8, 0)]),
        "head": rot([(0, 0), (0.3, 8), (0.8, 0)]),
    }, "events": [{"time": 0.3, "name": "release"}]}
    flash = {s: {"color": [{"time": 0, "color": [1, 1, 1, 1]}, {"time": 0.08, "color": [1, 0.45, 0.4, 1]},
                           {"time": 0.3, "color": [1, 1, 1, 1]}]} for s in SLOTS if s != "shadow"}
    hit = {"duration": 0.5, "bones": {
        "hip": move([(0, 0, 0), (0.08, -22, 0), (0.5, 0, 0)]),
        "torso": rot([(0, 0), (0.08, 16), (0.5, 0)]),
        "head": rot([(0, 0), (0.08, 14), (0.5, 0)]),
        "armFront": rot([(0, 0), (0.08, 40), (0.5, 0)]),
        "armBack": rot([(0, 0), (0.08, -40), (0.5, 0)]),
    }, "slots": flash}
    fade = {s: {"color": [{"time": 0, "color": [1, 1, 1, 1]}, {"time": 0.1, "color": [1, 0.45, 0.4, 1]},
                          {"time": 0.5, "color": [0.8, 0.7, 0.9, 0.9]}, {"time": 1.0, "color": [0.6, 0.5, 0.8, 0]}]}
            for s in SLOTS}
    death = {"duration": 1.0, "bones": {
        "hip": move([(0, 0, 0), (0.15, -16, 6), (0.55, -40, -44), (1.0, -46, -50)]),
        "torso": rot([(0, 0), (0.15, 10), (0.55, 78), (1.0, 82)]),
        "head": rot([(0, 0), (0.55, 20), (1.0, 24)]),
        "armFront": rot([(0, 0), (0.55, 60), (1.0, 70)]),
        "armBack": rot([(0, 0), (0.55, -50), (1.0, -60)]),
        "legFront": rot([(0, 0), (0.55, 50), (1.0, 56)]),
        "legBack": rot([(0, 0), (0.55, 30), (1.0, 36)]),
    }, "slots": fade}
    return {"idle": idle, "attack": attack, "cast": cast, "hit": hit, "death": death}


def skeleton():
    def skin(name):
        attachments = {}
        for slot in SLOTS:
            sprite = "shadow" if slot == "shadow" else name + "_" + {
                "armBack": "arm", "armFront": "arm", "legBack": "leg", "legFront": "leg"}.get(slot, slot)
            attachments[slot] = {slot: dict({"sprite": sprite}, **ATTACH[slot])}
        return {"name": name, "attachments": attachments}
    data = {
        "atlas": "Chapter/Battle/Units.atlas",
        "bones": BONES,
        "slots": [{"name": s, "bone": SLOT_BONE[s], "attachment": s} for s in SLOTS],
        "skins": [dict(skin("hero"), name="default"), skin("ally"), skin("wraith")],
        "animations": animations(),
    }
    with open(os.path.join(OUT, "Unit.skel.json"), "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def field():
    # Drawn at half size and stretched: a sky fading from ink to deep, a slate floor below the
    # horizon with faint gold lines running towards it.
    w, h = 334, 188
    c = Canvas(w, h)
    horizon = 92
    for y in range(h):
        if y < horizon:
            colour = mix(INK, DEEP, y / horizon)
        else:
            colour = mix(SLATE, mix(SLATE, INK, 0.55), (y - horizon) / (h - horizon))
        for x in range(w):
            c.blend(x, y, colour, 1)
    for k in range(-6, 7):
        x_far, x_near = w / 2 + k * 20, w / 2 + k * 70
        for y in range(horizon, h):
            t = (y - horizon) / (h - horizon)
            x = x_far + (x_near - x_far) * t
            c.blend(int(x), y, GOLD, 0.10)
    for y, a in ((horizon, 0.55), (horizon + 1, 0.25)):
        for x in range(w):
            c.blend(x, y, GOLD, a)
    # A few far lanterns on the horizon.
    for x in (40, 110, 230, 300):
        c.shape(circle(x, horizon - 6, 5), GOLD, alpha=0.35)
        c.shape(circle(x, horizon - 6, 2), PARCH, alpha=0.9)
    save(c, OUT, "field.png")


def mark():
    c = Canvas(128, 40)
    outer = ellipse(64, 20, 60, 17)
    inner = ellipse(64, 20, 52, 12)
    c.shape(lambda x, y: max(outer(x, y), -inner(x, y)), PARCH, alpha=0.9)
    c.shape(inner, PARCH, alpha=0.18)
    save(c, OUT, "mark.png")


def bolt():
    w, h = 96, 40
    c = Canvas(w, h)
    # The tail: a tapering streak to the left.
    for x in range(w):
        t = x / (w - 1)
        half = 2 + 12 * t
        for y in range(h):
            d = abs(y + 0.5 - h / 2)
            if d < half:
                c.blend(x, y, mix(CORAL, GOLD, t), (1 - d / half) * (0.15 + 0.7 * t))
    for r, a in ((19, 0.25), (15, 0.5)):
        c.shape(circle(w - 20, h / 2, r), GOLD, alpha=a)
    c.shape(circle(w - 20, h / 2, 10), PARCH)
    save(c, OUT, "bolt.png")


def burst():
    s = 128
    c = Canvas(s, s)
    c.ring(s / 2, s / 2, 58, 5, GOLD, 0.9)
    pts = []
    for i in range(16):
        a = math.pi * 2 * i / 16
        r = 52 if i % 2 == 0 else 20
        pts.append((s / 2 + r * math.cos(a), s / 2 + r * math.sin(a)))
    c.shape(polygon(pts), GOLD, alpha=0.95)
    c.shape(circle(s / 2, s / 2, 16), PARCH)
    save(c, OUT, "burst.png")


def glow():
    s = 96
    c = Canvas(s, s)
    for y in range(s):
        for x in range(s):
            d = math.hypot(x + 0.5 - s / 2, y + 0.5 - s / 2) / (s / 2)
            if d < 1:
                c.blend(x, y, (255, 255, 255), (1 - d) ** 2)
    save(c, OUT, "glow.png")


def rect(anchor=(0.5, 0.5), size=(0, 0), pos=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "engine.RectTransform", "fields": {
        "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
        "sizeDelta": list(size), "anchoredPosition": list(pos)}}


FILL = {"type": "engine.RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}


def image(sprite, colour=(1, 1, 1, 1)):
    return {"type": "engine.Image", "fields": {"sprite": {"asset": "Chapter/Battle/" + sprite},
                                               "color": list(colour), "raycastTarget": False}}


# Anchor places on the reference screen (centre origin): column 0 is the front column, nearer
# the middle; row 0 the back row. The enemies' board mirrors the player's.
ROW_Y = (-30, -95, -160)
COLUMN_X = (265, 455)
ROW_SHIFT = (-40, -20, 0)


def board(camp):
    sign = -1 if camp == 0 else 1
    anchors = []
    for column in range(2):
        for row in range(3):
            index = row + column * 3
            x = sign * (COLUMN_X[column] + ROW_SHIFT[row])
            anchors.append({
                "name": "Anchor%d" % index, "id": "a%d_%d" % (camp, index),
                "components": [rect(size=(10, 10), pos=(x, ROW_Y[row])),
                               {"type": "Marrowby.Anchor", "fields": {"index": index, "row": row, "column": column}}],
                "children": [{"name": "Mark", "components": [rect(size=(160, 48), pos=(0, 0)),
                                                              image("mark.png", (1, 1, 1, 0.22))]}]})
    center = {"name": "Center", "id": "c%d" % camp,
              "components": [rect(size=(10, 10), pos=(sign * 325, ROW_Y[1])),
                             {"type": "Marrowby.Anchor", "fields": {"index": -1}}]}
    return {"name": "Board%d" % camp, "id": "board%d" % camp,
            "components": [FILL, {"type": "Marrowby.Board", "fields": {
                "type": "left" if camp == 0 else "right", "index": camp,
                "anchors": [{"object": a["id"]} for a in anchors], "center": {"object": center["id"]}}}],
            "children": anchors + [center]}


SKILLS = ("Flare", "Spark", "Claw", "Mend")


def templates():
    field_ = {"name": "BattleField", "components": [FILL, {"type": "Marrowby.EffectDriver", "fields": {}}],
              "children": [
                  {"name": "Stage", "components": [FILL], "children": [
                      # Larger than the screen, so a shake of the stage never shows its edge.
                      {"name": "Ground", "components": [dict(FILL, fields=dict(FILL["fields"], sizeDelta=[80, 80])),
                                                        image("field.png")]},
                      {"name": "Formation", "components": [FILL, {"type": "Marrowby.Formation", "fields": {
                          "boards": [{"object": "board0"}, {"object": "board1"}]}}],
                       "children": [board(0), board(1)]},
                      {"name": "Units", "components": [FILL]},
                      {"name": "Effects", "components": [FILL]}]},
                  {"name": "Numbers", "components": [FILL]},
                  {"name": "HudDriver", "components": [rect(), {"type": "Marrowby.HudDriver",
                                                                "fields": {"hudSpacing": 50}}]}]}
    bolt_ = {"name": "Bolt", "components": [rect(), {"type": "Marrowby.Emiter", "fields": {
        "duration": 1.0, "trackTime": 0.5, "Root": {"object": "root"}, "bullet": {"object": "bullet"},
        # Slow out of the caster's hand, fast into the target.
        "trackCurve": [[0, 0, 0, 0.4], [0.6, 0.35, 1.2, 1.2], [1, 1, 2.2, 0]]}}],
        "children": [{"name": "root", "id": "root", "components": [rect()], "children": [
            {"name": "bullet", "id": "bullet", "active": False, "components": [rect(), ], "children": [
                {"name": "Glow", "components": [rect(size=(150, 150)), image("glow.png", (0.851, 0.698, 0.416, 0.55))]},
                {"name": "Head", "components": [rect(size=(96, 40), pos=(-28, 0)), image("bolt.png")]}]}]}]}
    hit_ = {"name": "Hit", "components": [rect(), {"type": "Marrowby.Emiter", "fields": {
        "duration": 0.6, "trackTime": 0, "Root": {"object": "root"}, "bullet": {"object": "burst"}}}],
        "children": [{"name": "root", "id": "root", "components": [rect()], "children": [
            {"name": "burst", "id": "burst", "active": False,
             "components": [rect(size=(150, 150)), image("burst.png")]}]}]}
    # One director per skill, each playing its skill timeline (Chapter/Battle/<Skill>.timeline.json).
    field_["children"].append({"name": "Skills", "children": [
        {"name": skill, "components": [{"type": "engine.TimelineDirector", "fields": {
            "playableAsset": {"asset": "Chapter/Battle/%s.timeline.json" % skill},
            "wrapMode": "None", "playOnAwake": False}}]} for skill in SKILLS]})
    unit_ = {"name": "Unit", "components": [rect(size=(200, 230), pivot=(0.5, 0))], "children": [
        {"name": "Figure", "components": [rect(anchor=(0.5, 0), size=(200, 230), pivot=(0.5, 0)),
                                          {"type": "engine.SkeletonGraphic", "fields": {
                                              "skeletonDataAsset": {"asset": "Chapter/Battle/Unit.skel.json"},
                                              "startingAnimation": "idle", "startingLoop": True,
                                              "meshScale": 1.05, "raycastTarget": False}}]}]}
    for name, data in (("BattleField", field_), ("Bolt", bolt_), ("Hit", hit_), ("Unit", unit_)):
        with open(os.path.join(OUT, name + ".prefab"), "w") as f:
            json.dump(data, f, indent=1)
            f.write("\n")


def main():
    os.makedirs(ATLAS, exist_ok=True)
    for name, f in FIGURES.items():
        head(name, f)
        torso(name, f)
        limb(name, "arm", 18, 58, f["body"] if name != "hero" else CORAL, f["skin"])
        limb(name, "leg", 22, 76, f["limb"], mix(f["limb"], INK, 0.4))
        weapon(name, f)
    shadow()
    skeleton()
    field()
    mark()
    bolt()
    burst()
    glow()
    templates()


if __name__ == "__main__":
    main()
