#!/usr/bin/env python3
"""Writes the sample case's zone-record file #SiteData/view-map.dat.

Centre: the case's base site (35 39 29.1572 N, 139 44 28.8869 E). Grid: 101 x
101 points every 100 m over 10 km x 10 km round it (metres east and north),
covering the three design sites; the value is an analytic terrain height in
metres (two hills and a gentle slope, sea without data in the south-east),
the fourth value a roughness length. Then a reference line (a straight coast
road) and two new lines (a river and a ring road). Deterministic: the same
file every time.

usage: make_view_map.py [case folder]   (default: the sample case)
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CASE = os.path.join(HERE, "project", "Project", "EtV", "Sample")
NO_DATA = -99999.99
HALF = 5000.0
STEP = 100.0


def height(x, y):
    """Terrain height in metres at (x, y) metres from the base site."""
    hill1 = 85.0 * math.exp(-((x - 1500.0) ** 2 + (y + 1200.0) ** 2) / 1400.0 ** 2)
    hill2 = 55.0 * math.exp(-((x + 2600.0) ** 2 + (y - 2100.0) ** 2) / 1100.0 ** 2)
    slope = 22.0 - 0.0030 * (x - y)
    z = hill1 + hill2 + slope
    # The sea in the south-east corner has no terrain data.
    return NO_DATA if x - y > 7000.0 and z < 4.0 else z


def main():
    folder = os.path.join(sys.argv[1] if len(sys.argv) > 1 else CASE, "#SiteData")
    os.makedirs(folder, exist_ok=True)
    n = int(round(2 * HALF / STEP)) + 1
    lines = [
        "# CASEFILE_INFO_BEGIN",
        "# cent_lat = 35 39 29.1572",
        "# cent_lon = 139 44 28.8869",
        "# CASEFILE_INFO_END",
        "#TALVEN_ZONE_RECORD_BEGIN",
        "POINTS %d, ROWS %d" % (n, n),
    ]
    for r in range(n):
        y = -HALF + r * STEP
        for c in range(n):
            x = -HALF + c * STEP
            z = height(x, y)
            z0 = 0.0 if z == NO_DATA else (0.05 if z < 40.0 else 0.3)
            lines.append("%.1f %.1f %.2f %.2f" % (x, y, z, z0))
    lines += ["#TALVEN_ZONE_RECORD_END", "#TALVEN_LINE_DATA_BEGIN", "#REFERENCE_CITE"]
    road = [(-4800.0 + 240.0 * k, -4600.0 + 190.0 * k) for k in range(41)]
    lines.append("%d" % len(road))
    lines += ["%.1f %.1f" % p for p in road]
    river = [(-4900.0 + 245.0 * k, 3000.0 - 1500.0 * math.sin(k / 6.0) - 110.0 * k) for k in range(41)]
    ring = [(2500.0 * math.cos(2 * math.pi * k / 36), 2500.0 * math.sin(2 * math.pi * k / 36))
            for k in range(37)]
    for line in (river, ring):
        lines += ["#NEW_LINE", "%d" % len(line)]
        lines += ["%.1f %.1f" % p for p in line]
    lines.append("#TALVEN_LINE_DATA_END")
    path = os.path.join(folder, "view-map.dat")
    with open(path, "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
    print("%s: %d x %d grid" % (path, n, n))


if __name__ == "__main__":
    main()
