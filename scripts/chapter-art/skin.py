#!/usr/bin/env python3
"""Draws the chapter's shared UI skin into demo/update/Assets/ABResources/Chapter/Skin/:

    panel.png        a sliced panel: rounded deep fill, a 3 px gold border, a soft shadow
    button.png       a sliced button: the same at a smaller radius (the label is text)
    button_down.png  the button held down (a darker fill)
    button_on.png    a button that is on or chosen (gold fill, deep frame)
    tab_on.png       a selected tab (gold fill, deep border)
    tab_off.png      an unselected tab (slate fill, gold border)
    bar_frame.png    a sliced capsule frame for bars (slate inside)
    bar_fill.png     a sliced capsule fill (white: tinted by the script)
    nameplate.png    a sliced name plate for speakers (a gold capsule, ink edge)
    field.png        a sliced inner field (slate, no shadow)
    white.png        a small white square (tinted screen covers and dividers)
    dot.png          a soft round dot (indicators, sprite in text)

Every sliced picture gets a .sprite.json with its borders. Run from the repository root:
    python3 scripts/chapter-art/skin.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pngdraw import PALETTE, Canvas, capsule, circle, mix, rounded_rect, write_sprite_json  # noqa: E402

OUT = os.path.join("demo", "update", "Assets", "ABResources", "Chapter", "Skin")


def framed(name, size, radius, fill, edge, shadow=True, border=3, slice_=None):
    """A square sliced frame: `shadow` leaves a margin of soft shadow below and around it."""
    c = Canvas(size, size)
    margin = 6 if shadow else 0
    inner = size - 2 * margin
    if shadow:
        c.soft_shadow(rounded_rect(margin, margin + 2, inner, inner, radius), radius=margin, alpha=0.55)
    c.shape(rounded_rect(margin, margin, inner, inner, radius), fill, border=border, edge=edge)
    path = os.path.join(OUT, name)
    c.save(path)
    s = slice_ if slice_ is not None else margin + radius + 2
    write_sprite_json(path, s, s, s, s)


def main():
    os.makedirs(OUT, exist_ok=True)
    ink, deep, slate, gold, parchment = (PALETTE[k] for k in ("ink", "deep", "slate", "gold", "parchment"))
    framed("panel.png", 64, 14, deep, gold)
    framed("button.png", 48, 9, mix(deep, slate, 0.55), gold)
    framed("button_down.png", 48, 9, deep, mix(gold, ink, 0.25))
    framed("button_on.png", 48, 9, gold, mix(gold, ink, 0.55))
    framed("tab_on.png", 40, 8, gold, mix(gold, ink, 0.45), shadow=False, slice_=12)
    framed("tab_off.png", 40, 8, slate, gold, shadow=False, slice_=12)
    framed("field.png", 32, 7, slate, mix(slate, ink, 0.4), shadow=False, border=2, slice_=10)

    # Bars: a capsule frame and a white capsule fill of the same height.
    c = Canvas(48, 24)
    c.shape(capsule(0, 0, 48, 24), ink, border=3, edge=gold)
    path = os.path.join(OUT, "bar_frame.png")
    c.save(path)
    write_sprite_json(path, 12, 12, 12, 12)
    c = Canvas(40, 16)
    c.shape(capsule(0, 0, 40, 16), (255, 255, 255))
    path = os.path.join(OUT, "bar_fill.png")
    c.save(path)
    write_sprite_json(path, 8, 8, 8, 8)

    # The name plate: a gold capsule with an ink edge; the name is written on it in ink.
    c = Canvas(48, 36)
    c.soft_shadow(capsule(3, 5, 42, 28), radius=3, alpha=0.5)
    c.shape(capsule(3, 3, 42, 28), gold, border=2, edge=mix(gold, ink, 0.5))
    path = os.path.join(OUT, "nameplate.png")
    c.save(path)
    write_sprite_json(path, 18, 16, 18, 16)

    c = Canvas(8, 8, background=(255, 255, 255))
    c.save(os.path.join(OUT, "white.png"))

    c = Canvas(32, 32)
    c.shape(circle(16, 16, 13), parchment, border=3, edge=gold)
    c.save(os.path.join(OUT, "dot.png"))


if __name__ == "__main__":
    main()
