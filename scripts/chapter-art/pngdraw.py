"""The chapter's shared PNG writer and shape helpers (Python 3 standard library only).

A Canvas is an RGBA picture, row 0 at the top. Shapes are drawn from signed distance
functions (negative inside), antialiased over one pixel, and composited with "over":

    from pngdraw import Canvas, PALETTE, rounded_rect
    c = Canvas(96, 96)
    c.soft_shadow(rounded_rect(8, 10, 80, 80, 16), radius=6, alpha=0.45)
    c.shape(rounded_rect(8, 6, 80, 80, 16), PALETTE["deep"], border=3, edge=PALETTE["gold"])
    c.save("panel.png")

Distance helpers take the shape's top-left corner and size in pixels.
"""
import math
import os
import struct
import zlib

# The chapter's one palette (see the art notes of the chapter): use only these, plus alpha.
PALETTE = {
    "ink": (0x14, 0x1A, 0x2A),
    "deep": (0x23, 0x30, 0x4D),
    "slate": (0x3B, 0x4A, 0x6B),
    "gold": (0xD9, 0xB2, 0x6A),
    "parchment": (0xF3, 0xE9, 0xD2),
    "coral": (0xE0, 0x73, 0x5A),
    "teal": (0x5F, 0xB3, 0xA8),
    "plum": (0x8A, 0x5A, 0x9E),
    "crimson": (0xC8, 0x41, 0x4B),
}


def mix(a, b, t):
    """A colour t of the way from a to b (both RGB tuples)."""
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def write_png(path, width, height, rgba):
    """Writes rgba (a bytearray of width*height*4, rows from the top) as an 8-bit RGBA PNG."""
    stride = width * 4
    raw = b"".join(b"\0" + bytes(rgba[y * stride:(y + 1) * stride]) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    data = (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))
    folder = os.path.dirname(path)
    if folder:
        os.makedirs(folder, exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


# Signed distance functions: f(x, y) < 0 inside, in pixels.
def rounded_rect(x0, y0, w, h, r):
    r = min(r, w / 2, h / 2)
    cx, cy = x0 + w / 2, y0 + h / 2

    def f(x, y):
        qx = abs(x - cx) - (w / 2 - r)
        qy = abs(y - cy) - (h / 2 - r)
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return f


def capsule(x0, y0, w, h):
    """A rounded bar: the radius is half the shorter side."""
    return rounded_rect(x0, y0, w, h, min(w, h) / 2)


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ellipse(cx, cy, rx, ry):
    # An approximation good enough for antialiasing: scaled distance times the smaller radius.
    k = min(rx, ry)
    return lambda x, y: (math.hypot((x - cx) / rx, (y - cy) / ry) - 1) * k


def polygon(points):
    """A convex or concave polygon (list of (x, y)); distance to the nearest edge, signed."""
    n = len(points)

    def f(x, y):
        d = float("inf")
        inside = False
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            ex, ey = bx - ax, by - ay
            wx, wy = x - ax, y - ay
            length2 = ex * ex + ey * ey
            t = 0 if length2 == 0 else max(0.0, min(1.0, (wx * ex + wy * ey) / length2))
            d = min(d, math.hypot(wx - ex * t, wy - ey * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / (ey if ey else 1e-9):
                inside = not inside
        return -d if inside else d
    return f


class Canvas:
    def __init__(self, width, height, background=None):
        self.width = width
        self.height = height
        self.px = bytearray(width * height * 4)
        if background is not None:
            self.fill_rect(0, 0, width, height, background)

    def blend(self, x, y, rgb, alpha):
        """Composites rgb at coverage alpha (0..1) over pixel (x, y)."""
        if alpha <= 0 or not (0 <= x < self.width and 0 <= y < self.height):
            return
        alpha = min(alpha, 1.0)
        i = (y * self.width + x) * 4
        da = self.px[i + 3] / 255.0
        out_a = alpha + da * (1 - alpha)
        if out_a <= 0:
            return
        for k in range(3):
            c = (rgb[k] * alpha + self.px[i + k] * da * (1 - alpha)) / out_a
            self.px[i + k] = max(0, min(255, int(round(c))))
        self.px[i + 3] = max(0, min(255, int(round(out_a * 255))))

    def fill_rect(self, x0, y0, w, h, rgb, alpha=1.0):
        for y in range(max(0, y0), min(self.height, y0 + h)):
            for x in range(max(0, x0), min(self.width, x0 + w)):
                self.blend(x, y, rgb, alpha)

    def shape(self, sdf, fill, alpha=1.0, border=0, edge=None, box=None):
        """Fills the shape with `fill`; with a border, its outer `border` pixels take `edge`.
        `box` (x0, y0, x1, y1) limits the pixels visited."""
        x0, y0, x1, y1 = box if box else (0, 0, self.width, self.height)
        for y in range(max(0, y0), min(self.height, y1)):
            for x in range(max(0, x0), min(self.width, x1)):
                d = sdf(x + 0.5, y + 0.5)
                if d > 0.5:
                    continue
                cover = 1.0 if d <= -0.5 else 0.5 - d
                if border and edge is not None:
                    # Antialiased step between the border ring and the fill.
                    t = max(0.0, min(1.0, (-d - border) + 0.5))
                    colour = mix(edge, fill, t)
                else:
                    colour = fill
                self.blend(x, y, colour, cover * alpha)

    def gradient_shape(self, sdf, top, bottom, alpha=1.0, box=None):
        """Fills the shape with a vertical gradient from `top` to `bottom`."""
        x0, y0, x1, y1 = box if box else (0, 0, self.width, self.height)
        for y in range(max(0, y0), min(self.height, y1)):
            colour = mix(top, bottom, y / max(1, self.height - 1))
            for x in range(max(0, x0), min(self.width, x1)):
                d = sdf(x + 0.5, y + 0.5)
                if d > 0.5:
                    continue
                cover = 1.0 if d <= -0.5 else 0.5 - d
                self.blend(x, y, colour, cover * alpha)

    def soft_shadow(self, sdf, radius=6, alpha=0.5, colour=(0, 0, 0)):
        """A shadow fading out over `radius` pixels outside the shape."""
        for y in range(self.height):
            for x in range(self.width):
                d = sdf(x + 0.5, y + 0.5)
                if d >= radius:
                    continue
                t = 1.0 if d <= 0 else 1.0 - d / radius
                self.blend(x, y, colour, alpha * t * t)

    def ring(self, cx, cy, r, width, rgb, alpha=1.0):
        outer = circle(cx, cy, r)
        self.shape(lambda x, y: abs(outer(x, y) + width / 2) - width / 2, rgb, alpha)

    def save(self, path):
        write_png(path, self.width, self.height, self.px)


def write_sprite_json(png_path, left, bottom, right, top):
    """The sliced sprite's borders beside its picture (left, bottom, right, top in pixels)."""
    with open(png_path + ".sprite.json", "w") as f:
        f.write('{"border": [%d, %d, %d, %d]}\n' % (left, bottom, right, top))
