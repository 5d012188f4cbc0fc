#!/usr/bin/env python3
# Usage: scripts/draw-showcase-figure.py demo/update/Assets/ABResources/Showcase/Skeleton/Figure.atlas
# Draws the showcase figure's parts as PNG files (pure zlib, no image library).
import math, struct, zlib, sys, os
out = sys.argv[1]
def png(path, w, h, px):
    raw = b''.join(b'\0' + bytes(px[y * w * 4:(y + 1) * w * 4]) for y in range(h))
    def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    data = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0)) + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
    open(os.path.join(out, path), 'wb').write(data)
def shape(path, w, h, inside, fill, edge, border=3):
    px = [0] * (w * h * 4)
    for y in range(h):
        for x in range(w):
            d = inside(x + 0.5, y + 0.5)  # signed distance, negative inside
            if d > 0.5: continue
            c = edge if d > -border else fill
            a = 255 if d <= -0.5 else int(255 * (0.5 - d))
            i = (y * w + x) * 4
            px[i:i + 4] = [c[0], c[1], c[2], a]
    png(path, w, h, px)
def capsule(w, h):
    r = w / 2
    def f(x, y):
        cy = min(max(y, r), h - r)
        return math.hypot(x - r, y - cy) - r
    return f
def rounded(w, h, r):
    def f(x, y):
        qx = abs(x - w / 2) - (w / 2 - r); qy = abs(y - h / 2) - (h / 2 - r)
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return f
shape('head.png', 64, 64, lambda x, y: math.hypot(x - 32, y - 32) - 30, (250, 214, 170), (90, 60, 40))
shape('torso.png', 64, 96, rounded(64, 96, 18), (60, 120, 210), (25, 50, 100))
shape('arm.png', 20, 80, capsule(20, 80), (250, 214, 170), (90, 60, 40))
shape('leg.png', 24, 100, capsule(24, 100), (70, 70, 80), (30, 30, 35))
