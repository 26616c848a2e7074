#!/usr/bin/python3
"""An estimate of the least that a frame could fill with the same look, from the strokes that the driver's
`profile strokes FILE` writes: how far drawing soft strokes into pictures at a lower resolution can take it, and what
is left.

    bench/fill_floor.py [--level N] STROKES [STROKES ...]

For each frame it prints every kind of stroke that fills much (by its object's path and blend mode): what it fills,
how much of that changes a pixel by more than a level, whether painting finds it soft, the steepest step of its
sprite between neighbouring texels, how many texels each screen pixel shows, and its places in the drawing order.
Then the fill of the frame:
  - drawn directly, every soft stroke too;
  - as painting draws it: runs of soft strokes that follow one another, of one blend mode, in a picture at half the
    resolution where that pays;
  - (a) with soft strokes of one blend mode gathered into one picture wherever that is exact: each may move past a
    stroke that it commutes with, that is one it does not overlap (no pixel where both have alpha above 0) or, when
    both add, any other that adds;
  - (b) with each picture at the resolution that its strokes allow (half, a quarter or an eighth): no coarser than
    their texels, or with no two neighbouring pixels of the picture more than two soft steps apart;
  - (c) both;
and, as estimates of the least: every soft stroke filling nothing, and every stroke filling only the pixels that it
changes by more than a level (shapes that follow the art to the pixel). With --level N, a stroke may leave out every
pixel that it changes by N levels of 255 or less, as a looser look would allow.

These are estimates, not floors. A pixel counts as changed wherever the stroke's alpha there exceeds the level, whatever
it draws: a dark stroke that adds (which adds next to nothing), or one laid over pixels of its own colour, counts as
changing every such pixel, so the estimates keep fill that a stroke leaves unchanged. And a stroke's changes count in
full even where a later stroke covers them, so what the later covers hide is not taken away either. The least that
the same look truly needs may be lower.

A picture costs what its strokes fill at its resolution, its clearing, and its laying over the 16-pixel tiles that its
strokes touch, at full resolution; it is taken only where that is less than drawing them directly.
Needs numpy and PIL: the system's, which tools/packages.txt installs, hence the system's python.
"""
import json
import math
import sys

import numpy as np
from PIL import Image

TILE = 16
SOFT_STEP = 12  # of 255, between neighbouring pixels, as painting counts a stroke soft
SCALES = (2, 4, 8)
LEVEL = 1.0  # of 255: what a stroke changes by no more than this, it may leave out


class Stroke:
    pass


def rasterise(polygon, pages, size):
    """The pixels whose centres lie within a convex polygon, with the alpha (0 to 1) that each is drawn at."""
    texture, values = polygon[0], np.array(polygon[1:], float).reshape(-1, 5)
    width, height = size
    xs_all, ys_all, alphas, area, texels = [], [], [], 0.0, 0.0
    for k in range(1, len(values) - 1):
        triangle = values[[0, k, k + 1]]
        (ax, ay), (bx, by), (cx, cy) = triangle[:, :2]
        twice = (by - cy) * (ax - cx) + (cx - bx) * (ay - cy)
        if abs(twice) < 1e-9:
            continue
        area += abs(twice) / 2
        (au, av), (bu, bv), (cu, cv) = triangle[:, 2:4]
        texels += abs((bv - cv) * (au - cu) + (cu - bu) * (av - cv)) / 2
        x0, x1 = max(0, math.floor(triangle[:, 0].min())), min(width, math.ceil(triangle[:, 0].max()))
        y0, y1 = max(0, math.floor(triangle[:, 1].min())), min(height, math.ceil(triangle[:, 1].max()))
        if x1 <= x0 or y1 <= y0:
            continue
        ys, xs = np.mgrid[y0:y1, x0:x1]
        px, py = xs + 0.5, ys + 0.5
        l1 = ((by - cy) * (px - cx) + (cx - bx) * (py - cy)) / twice
        l2 = ((cy - ay) * (px - cx) + (ax - cx) * (py - cy)) / twice
        inside = (l1 >= 0) & (l2 >= 0) & (1 - l1 - l2 >= 0)
        if not inside.any():
            continue
        weights = np.stack([l1[inside], l2[inside], 1 - l1[inside] - l2[inside]])
        alpha = (triangle[:, 4][:, None] * weights).sum(0) / 255
        if texture >= 0:
            u = (triangle[:, 2][:, None] * weights).sum(0)
            v = (triangle[:, 3][:, None] * weights).sum(0)
            alpha *= sample(pages.alpha(texture), u, v) / 255
        xs_all.append(xs[inside])
        ys_all.append(ys[inside])
        alphas.append(alpha)
    if not xs_all:
        return None, area, texels
    return (np.concatenate(xs_all), np.concatenate(ys_all), np.concatenate(alphas)), area, texels


def sample(page, u, v):
    """Bilinear filtering, texel centres at halves."""
    x, y = u - 0.5, v - 0.5
    x0, y0 = np.floor(x).astype(int), np.floor(y).astype(int)
    fx, fy = x - x0, y - y0
    height, width = page.shape

    def at(yy, xx):
        return page[np.clip(yy, 0, height - 1), np.clip(xx, 0, width - 1)]

    return (at(y0, x0) * (1 - fx) * (1 - fy) + at(y0, x0 + 1) * fx * (1 - fy) + at(y0 + 1, x0) * (1 - fx) * fy +
            at(y0 + 1, x0 + 1) * fx * fy)


class Pages:
    def __init__(self, files):
        self.files, self.pictures, self.steps = files, {}, {}

    def picture(self, page):
        if page not in self.pictures:
            self.pictures[page] = np.asarray(Image.open(self.files[page]).convert("RGBA")).astype(np.int32)
        return self.pictures[page]

    def alpha(self, page):
        return self.picture(page)[:, :, 3]

    def steepest(self, page, box):
        """The largest step of a premultiplied channel between neighbouring texels within a box of a page."""
        key = (page, box)
        if key not in self.steps:
            x0, y0, x1, y1 = box
            p = self.picture(page)[y0:y1, x0:x1]
            pre = np.concatenate([p[:, :, :3] * p[:, :, 3:4] // 255, p[:, :, 3:4]], axis=2)
            across = np.abs(np.diff(pre, axis=1)).max() if pre.shape[1] > 1 else 0
            down = np.abs(np.diff(pre, axis=0)).max() if pre.shape[0] > 1 else 0
            self.steps[key] = int(max(across, down))
        return self.steps[key]


def load(path):
    lines = open(path).read().splitlines()
    head = json.loads(lines[0])
    size = tuple(int(v) for v in head["screen"])
    pages = Pages(head["pages"])
    strokes = []
    for order, line in enumerate(lines[1:]):
        data = json.loads(line)
        s = Stroke()
        s.order, s.path, s.additive, s.soft, s.still = order, data["path"], data["additive"], data["soft"], data["still"]
        s.pixels = s.texels = 0.0
        s.visible = 0
        s.alpha_max, s.steepest = 0.0, 0
        pieces = []
        for polygon in data["polygons"]:
            drawn, area, texels = rasterise(polygon, pages, size)
            s.pixels += area
            s.texels += texels
            if drawn is None:
                continue
            xs, ys, alpha = drawn
            pieces.append(drawn)
            s.visible += int((alpha * 255 > LEVEL).sum())
            s.alpha_max = max(s.alpha_max, float(np.max(np.array(polygon[5::5], float))) / 255)
            if polygon[0] >= 0 and s.soft:
                values = np.array(polygon[1:], float).reshape(-1, 5)
                box = (int(values[:, 2].min()), int(values[:, 3].min()), int(math.ceil(values[:, 2].max())),
                       int(math.ceil(values[:, 3].max())))
                s.steepest = max(s.steepest, pages.steepest(polygon[0], box))
        s.box = None
        if pieces:
            xs = np.concatenate([p[0] for p in pieces])
            ys = np.concatenate([p[1] for p in pieces])
            alpha = np.concatenate([p[2] for p in pieces])
            x0, y0 = int(xs.min()), int(ys.min())
            s.box = (x0, y0, int(xs.max()) + 1, int(ys.max()) + 1)
            s.covered = np.zeros((s.box[3] - y0, s.box[2] - x0), bool)
            s.covered[ys - y0, xs - x0] = True
            s.shows = np.zeros_like(s.covered)
            s.shows[ys[alpha > 0] - y0, xs[alpha > 0] - x0] = True
        # Texels a screen pixel shows, along a side.
        s.magnification = math.sqrt(s.texels / s.pixels) if s.pixels > 0 else 0
        strokes.append(s)
    return size, head["pixels"], strokes


def overlap(a, b, mask):
    if a.box is None or b.box is None:
        return False
    x0, y0 = max(a.box[0], b.box[0]), max(a.box[1], b.box[1])
    x1, y1 = min(a.box[2], b.box[2]), min(a.box[3], b.box[3])
    if x0 >= x1 or y0 >= y1:
        return False
    ma, mb = getattr(a, mask), getattr(b, mask)
    return bool((ma[y0 - a.box[1]:y1 - a.box[1], x0 - a.box[0]:x1 - a.box[0]] &
                 mb[y0 - b.box[1]:y1 - b.box[1], x0 - b.box[0]:x1 - b.box[0]]).any())


def commute(a, b):
    return (a.additive and b.additive) or not overlap(a, b, "shows")


def scale_of(stroke, by_softness):
    """Screen pixels a side of the picture's pixel."""
    if not by_softness:
        return 2
    step = stroke.steepest * stroke.alpha_max * stroke.magnification
    return max(f for f in SCALES if f == 2 or stroke.magnification * f <= 1 or step * f <= 2 * SOFT_STEP)


def picture_cost(members, scale, size):
    width, height = size
    tiles = np.zeros((math.ceil(height / TILE), math.ceil(width / TILE)), bool)
    for s in members:
        ys, xs = np.nonzero(s.covered)
        tiles[(ys + s.box[1]) // TILE, (xs + s.box[0]) // TILE] = True
    laid = min(float(tiles.sum()) * TILE * TILE, width * height)
    return sum(s.pixels for s in members) / scale**2 + laid / scale**2 + laid


def floor(strokes, size, regroup, by_softness):
    """The pixels that soft strokes save in pictures, and the pictures taken."""
    drawn = [s for s in strokes if s.pixels > 0]
    at = {s.order: i for i, s in enumerate(drawn)}
    cache = {}

    def commutes(a, b):
        key = (a.order, b.order)
        if key not in cache:
            cache[key] = commute(a, b)
        return cache[key]

    def gathers(members):
        if not regroup:
            # As drawn: nothing else in between.
            return at[members[-1].order] - at[members[0].order] == len(members) - 1
        orders = {m.order for m in members}
        for place in members:
            if all(commutes(m, x)
                   for m in members
                   for x in drawn[min(at[m.order], at[place.order]) + 1:max(at[m.order], at[place.order])]
                   if x.order not in orders):
                return True
        return False

    saved, taken = 0.0, []
    for additive in (False, True):
        softs = [s for s in drawn if s.soft and s.additive == additive and s.box is not None]
        i = 0
        while i < len(softs):
            best = (0.0, i + 1, None, 2)
            for j in range(i + 1, len(softs) + 1):
                members = softs[i:j]
                if not gathers(members):
                    break
                scale = min(scale_of(s, by_softness) for s in members)
                gain = sum(s.pixels for s in members) - picture_cost(members, scale, size)
                if gain > best[0]:
                    best = (gain, j, members, scale)
            if best[2]:
                saved += best[0]
                taken.append((best[2], best[3], best[0]))
            i = best[1]
    return saved, taken


def report(path):
    size, total, strokes = load(path)
    screen = size[0] * size[1]
    kinds = {}
    for s in strokes:
        k = kinds.setdefault((s.path, s.additive), [0.0, 0, 0, 0, 9.0, 0.0, s.order, s.order, 0])
        k[0] += s.pixels
        k[1] += s.visible
        k[2] += s.soft
        k[3] = max(k[3], s.steepest)
        if s.pixels > 0:
            k[4], k[5] = min(k[4], s.magnification), max(k[5], s.magnification)
        k[6], k[7] = min(k[6], s.order), max(k[7], s.order)
        k[8] += 1
    print(f"{path}: {len(strokes)} strokes filling {total:,} pixels, {total / screen:.2f} screens")
    print(f"{'fills':>8} {'changes':>8} {'soft':>7} {'steep':>5} {'texels/pixel':>12} {'order':>11}  stroke")
    for (name, additive), k in sorted(kinds.items(), key=lambda item: -item[1][0]):
        if k[0] < 0.01 * screen:
            continue
        print(f"{k[0] / 1e3:7.0f}k {k[1] / 1e3:7.0f}k {k[2]:3d}/{k[8]:<3d} {k[3] if k[2] else '':>5} "
              f"{k[4]:5.2f}-{k[5]:<5.2f} {k[6]:5d}-{k[7]:<5d}  {name} {'adding' if additive else 'laid over'}")

    def line(title, pixels):
        print(f"  {title:<74} {pixels / screen:6.2f} screens")

    line("drawn directly", total)
    for title, regroup, by_softness in [("as painting draws it", False, False),
                                        ("(a) regrouped where exact, at half the resolution", True, False),
                                        ("(b) as drawn, each picture at the resolution it allows", False, True),
                                        ("(c) regrouped where exact, at the resolution each allows", True, True)]:
        saved, taken = floor(strokes, size, regroup, by_softness)
        line(title, total - saved)
        for members, scale, gain in taken:
            print(f"      {len(members)} of {members[0].path} and on, at 1/{scale}: {gain / 1e3:.0f}k saved")
    soft = sum(s.pixels for s in strokes if s.soft)
    line("estimate: every soft stroke free", total - soft)
    hidden = sum(s.pixels - s.visible for s in strokes if not s.still)
    line(f"estimate: every stroke filling only what it changes by more than {LEVEL:g} level(s)", total - hidden)
    line("estimate: both", total - soft - sum(s.pixels - s.visible for s in strokes if not s.still and not s.soft))


arguments = sys.argv[1:]
if arguments[:1] == ["--level"]:
    LEVEL, arguments = float(arguments[1]), arguments[2:]
for path in arguments:
    report(path)
