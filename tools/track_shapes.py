#!/usr/bin/env python3
"""Track design helper: each circuit is a closed polygon of corners (x, z, fillet radius, height);
this writes the rounded centre line as control points into content/data/tracks/<Scene>.json
(keeping the file's other keys) and draws every track into build/tracks.png.

    python3 tools/track_shapes.py [track index ...]
"""
import json, math, os, struct, sys, zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# x right, z forward (metres); the first edge is the start straight, driven from corner 0 to corner 1.
TRACKS = {
    "TrackOne": dict(scale=1.06, corners=[
        (0, -60, 40, 0), (0, 200, 75, 0), (80, 330, 90, 2), (80, 560, 45, 6), (300, 600, 60, 8),
        (330, 420, 35, 8), (200, 380, 40, 6), (250, 200, 60, 4), (400, 120, 80, 2), (380, -150, 45, 0),
        (150, -170, 70, 0), (100, -80, 30, 0)]),
    "TrackTwo": dict(scale=1.07, corners=[
        (-300, 0, 80, 0), (150, 0, 200, 1), (350, 60, 70, 3), (380, 250, 60, 6), (200, 330, 50, 9),
        (50, 220, 45, 10), (-100, 330, 55, 7), (-330, 300, 70, 4), (-400, 120, 60, 2)]),
    "TrackThird": dict(scale=0.93, corners=[
        (0, -250, 36, 0), (0, 250, 60, 2), (120, 330, 60, 4), (300, 300, 50, 6), (250, 150, 40, 6),
        (380, 60, 50, 4), (400, -150, 60, 2), (250, -250, 50, 0), (130, -160, 35, 0)]),
    "TrackFour": dict(scale=1.17, corners=[
        (-450, 0, 60, 0), (200, 0, 150, 0), (420, 80, 80, 2), (450, 330, 25, 6), (330, 200, 60, 6),
        (150, 250, 60, 8), (0, 350, 70, 10), (-250, 300, 50, 8), (-300, 150, 40, 5), (-500, 200, 60, 3),
        (-560, 60, 50, 1)]),
    "TrackFive": dict(scale=1.0, corners=[
        (-500, 0, 160, 0), (300, 0, 200, 0), (560, 60, 180, 3), (600, 300, 90, 6), (350, 380, 150, 8),
        (100, 300, 150, 6), (-150, 380, 200, 4), (-550, 330, 160, 2), (-650, 120, 115, 0)]),
}


def fillet_path(corners, scale):
    pts = [(x * scale, z * scale, r, y) for x, z, r, y in corners]
    n = len(pts)
    pieces = []  # (kind, data)
    for i in range(n):
        p0, p1, p2 = pts[i - 1], pts[i], pts[(i + 1) % n]
        a = math.atan2(p1[0] - p0[0], p1[1] - p0[1])
        b = math.atan2(p2[0] - p1[0], p2[1] - p1[1])
        turn = (b - a + math.pi) % (2 * math.pi) - math.pi
        r = p1[2]
        t = r * math.tan(abs(turn) / 2)
        d_in = math.hypot(p1[0] - p0[0], p1[1] - p0[1])
        d_out = math.hypot(p2[0] - p1[0], p2[1] - p1[1])
        if t > 0.5 * min(d_in, d_out):
            raise SystemExit(f"corner {i}: fillet of {r} m does not fit ({t:.0f} m > half edge)")
        start = (p1[0] - math.sin(a) * t, p1[1] - math.cos(a) * t)
        pieces.append((i, start, a, turn, r, p1[3]))
    return pieces


def sample(corners, scale):
    """Points every ~20 m along the rounded polygon, beginning at the start of the first edge."""
    pieces = fillet_path(corners, scale)

    def arc(piece):
        _, start, a, turn, r, _ = piece
        side = 1 if turn > 0 else -1  # right turns are positive
        cx = start[0] + math.cos(a) * r * side
        cz = start[1] - math.sin(a) * r * side
        steps = max(1, math.ceil(r * abs(turn) / min(20.0, r * 0.5)))
        pts = []
        for s in range(steps + 1):
            h = a + turn * s / steps
            pts.append((cx - math.cos(h) * r * side, cz + math.sin(h) * r * side))
        return pts

    out = []
    pos = arc(pieces[0])[-1]
    for piece in pieces[1:] + pieces[:1]:
        start = piece[1]
        d = math.hypot(start[0] - pos[0], start[1] - pos[1])
        steps = max(1, math.ceil(d / 20.0))
        for s in range(steps):
            out.append((pos[0] + (start[0] - pos[0]) * s / steps, pos[1] + (start[1] - pos[1]) * s / steps))
        pts = arc(piece)
        out.extend(pts[:-1])
        pos = pts[-1]
    return out


def lengths(points):
    acc = [0.0]
    for i in range(1, len(points)):
        acc.append(acc[-1] + math.hypot(points[i][0] - points[i - 1][0], points[i][1] - points[i - 1][1]))
    total = acc[-1] + math.hypot(points[0][0] - points[-1][0], points[0][1] - points[-1][1])
    return acc, total


def with_heights(points, corners, scale):
    # Heights of the corners, eased along the lap between the points nearest to each corner.
    cs = [(x * scale, z * scale, y) for x, z, r, y in corners]
    acc, total = lengths(points)
    keys = []
    for cx, cz, y in cs:
        k = min(range(len(points)), key=lambda i: (points[i][0] - cx) ** 2 + (points[i][1] - cz) ** 2)
        keys.append((acc[k], y))
    keys.sort()
    out = []
    for (px, pz), s in zip(points, acc):
        for j in range(len(keys)):
            s0, y0 = keys[j]
            s1, y1 = keys[(j + 1) % len(keys)]
            if j + 1 == len(keys):
                s1 += total
            ss = s if s >= s0 else s + total
            if s0 <= ss <= s1:
                f = (ss - s0) / (s1 - s0) if s1 > s0 else 0
                f = 0.5 - 0.5 * math.cos(math.pi * f)
                out.append([round(px, 2), round(y0 + (y1 - y0) * f, 2), round(pz, 2)])
                break
        else:
            out.append([round(px, 2), keys[0][1], round(pz, 2)])
    return out


def png(path, w, h, pixels):
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)
    def chunk(t, d):
        c = struct.pack(">I", len(d)) + t + d
        return c + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def draw(all_points, path):
    size = 400
    w, h = size * len(all_points), size
    pix = [[255] * (w * 3) for _ in range(h)]
    for t, pts in enumerate(all_points):
        xs = [p[0] for p in pts]; zs = [p[2] for p in pts]
        lo_x, hi_x, lo_z, hi_z = min(xs), max(xs), min(zs), max(zs)
        span = max(hi_x - lo_x, hi_z - lo_z) * 1.1
        def to_px(x, z):
            return (int(t * size + (x - lo_x) / span * size + 10), int(size - 10 - (z - lo_z) / span * size))
        for i in range(len(pts) * 10):
            a = pts[(i // 10) % len(pts)]; b = pts[(i // 10 + 1) % len(pts)]
            f = (i % 10) / 10
            x, y = to_px(a[0] + (b[0] - a[0]) * f, a[2] + (b[2] - a[2]) * f)
            col = (0, 0, 0) if i > 30 else (255, 0, 0)
            for dx in (-1, 0, 1):
                for dy in (-1, 0, 1):
                    if 0 <= x + dx < w and 0 <= y + dy < h:
                        pix[y + dy][(x + dx) * 3:(x + dx) * 3 + 3] = col
    png(path, w, h, pix)


def main():
    names = list(TRACKS)
    if len(sys.argv) > 1:
        names = [names[int(a)] for a in sys.argv[1:]]
    drawn = []
    for name in names:
        shape = TRACKS[name]
        pts = with_heights(sample(shape["corners"], shape["scale"]), shape["corners"], shape["scale"])
        path = os.path.join(ROOT, "content/data/tracks", name + ".json")
        data = {}
        if os.path.exists(path):
            with open(path) as f:
                data = json.load(f)
        data["centerLine"] = pts
        text = json.dumps(data, indent=1)
        with open(path, "w") as f:
            f.write(text + "\n")
        print(name, len(pts), "control points, %.0f m" % lengths([(p[0], p[2]) for p in pts])[1])
        drawn.append(pts)
    os.makedirs(os.path.join(ROOT, "build"), exist_ok=True)
    draw(drawn, os.path.join(ROOT, "build/tracks.png"))


if __name__ == "__main__":
    main()
