#!/usr/bin/env python3
"""Writes the coastline file japan.con from Natural Earth's land polygons at
1:50m, as the world-atlas package ships them (land-50m.json, TopoJSON).

Every land polygon's outer ring is clipped to the region round Japan (the
main islands, the Nansei islands and the nearby continental coast) and
written as one block: a header with the value in columns 1-10, the point
count in 11-15 and the block number in 16-20, then four points a line, each
longitude and latitude in ten columns as whole 1/10000 degrees. Deterministic:
the same input gives the same file, byte for byte.

usage: make_japan_con.py <land-50m.json> <output japan.con>
"""
import json
import sys

# The region: 118-156 E, 20-50 N, so that the map reaches well over 1000 km
# round the sample station (35.66 N, 139.74 E) on every side.
LON_MIN, LON_MAX = 118.0, 156.0
LAT_MIN, LAT_MAX = 20.0, 50.0
MAX_POINTS = 99999  # the header's five columns


def decode_arcs(topology):
    """The arcs in degrees: quantized positions are delta-encoded integers."""
    sx, sy = topology["transform"]["scale"]
    tx, ty = topology["transform"]["translate"]
    arcs = []
    for arc in topology["arcs"]:
        x = y = 0
        points = []
        for dx, dy in arc:
            x += dx
            y += dy
            points.append((x * sx + tx, y * sy + ty))
        arcs.append(points)
    return arcs


def ring_points(ring, arcs):
    """A ring's points from its arc indices (~i walks arc i backwards)."""
    points = []
    for index in ring:
        arc = arcs[index] if index >= 0 else list(reversed(arcs[~index]))
        points.extend(arc if not points else arc[1:])
    return points


def clip(points, inside, cross):
    """One Sutherland-Hodgman pass of a closed ring against one edge."""
    out = []
    for i, cur in enumerate(points):
        prev = points[i - 1]
        if inside(cur):
            if not inside(prev):
                out.append(cross(prev, cur))
            out.append(cur)
        elif inside(prev):
            out.append(cross(prev, cur))
    return out


def at_x(x):
    return lambda a, b: (x, a[1] + (b[1] - a[1]) * (x - a[0]) / (b[0] - a[0]))


def at_y(y):
    return lambda a, b: (a[0] + (b[0] - a[0]) * (y - a[1]) / (b[1] - a[1]), y)


def clip_to_region(points):
    if points and points[0] == points[-1]:
        points = points[:-1]
    for inside, cross in (
        (lambda p: p[0] >= LON_MIN, at_x(LON_MIN)),
        (lambda p: p[0] <= LON_MAX, at_x(LON_MAX)),
        (lambda p: p[1] >= LAT_MIN, at_y(LAT_MIN)),
        (lambda p: p[1] <= LAT_MAX, at_y(LAT_MAX)),
    ):
        if not points:
            break
        points = clip(points, inside, cross)
    return points


def to_units(points):
    """Whole 1/10000 degrees, consecutive repeats dropped, the ring closed."""
    out = []
    for lon, lat in points:
        p = (int(round(lon * 10000)), int(round(lat * 10000)))
        if not out or out[-1] != p:
            out.append(p)
    if len(out) > 1 and out[0] == out[-1]:
        out.pop()
    if len(out) < 3:
        return []
    return out + [out[0]]


def main():
    source, target = sys.argv[1], sys.argv[2]
    with open(source, encoding="utf-8") as f:
        topology = json.load(f)
    arcs = decode_arcs(topology)
    rings = []
    for geometry in topology["objects"]["land"]["geometries"]:
        polygons = geometry["arcs"] if geometry["type"] == "MultiPolygon" else [geometry["arcs"]]
        for polygon in polygons:
            # The outer ring only: the map fills land, lakes are not drawn.
            ring = to_units(clip_to_region(ring_points(polygon[0], arcs)))
            if ring:
                rings.append(ring)
    with open(target, "w", newline="\n") as f:
        block = 0
        for ring in rings:
            for start in range(0, len(ring), MAX_POINTS):
                part = ring[start:start + MAX_POINTS]
                block += 1
                f.write("%10.1f%5d%5d\n" % (1.0, len(part), block % 100000))
                for i in range(0, len(part), 4):
                    f.write("".join("%10d%10d" % p for p in part[i:i + 4]) + "\n")
    print("%s: %d polylines, %d points" % (target, len(rings), sum(len(r) for r in rings)))


if __name__ == "__main__":
    main()
