#!/usr/bin/env python3
"""Writes the sample typhoon database: typ_list.txt and one track file per
typhoon, every even-numbered typhoon in the binary form, the others in text.

The tracks are synthetic but of realistic magnitude: straight great-circle
tracks that pass the sample station (35.6581 N, 139.741357 E) at a signed
distance within +-450 km, with a central pressure depth of 10-90 hPa, a
radius of maximum wind of 20-150 km and a translation speed of 10-60 km/h,
one point an hour. A few typhoons per year stay far away. The generator is
deterministic: the same seed gives the same files, byte for byte.

usage: make_typhoon_db.py [--database] <output folder> [first year] [last year] [seed]

With --database the output folder is a typhoon database folder as the
desktop program's typhoon-database dialog picks it: the files go into its
sub-folder RDSCt/.
"""
import math
import os
import random
import struct
import sys

STATION = (35.6581, 139.741357)
R_EARTH = 6371.0


def move(lat, lon, dist_km, heading_deg):
    """Great-circle step from (lat, lon) by dist_km; heading counter-clockwise from east."""
    phi, lam = math.radians(lat), math.radians(lon)
    brg = math.radians(90.0 - heading_deg)  # clockwise from north
    d = dist_km / R_EARTH
    phi2 = math.asin(math.sin(phi) * math.cos(d) + math.cos(phi) * math.sin(d) * math.cos(brg))
    lam2 = lam + math.atan2(math.sin(brg) * math.sin(d) * math.cos(phi),
                            math.cos(d) - math.sin(phi) * math.sin(phi2))
    return math.degrees(phi2), math.degrees(lam2)


def make_track(rng, near):
    heading = rng.uniform(20.0, 130.0)           # mostly north-east bound
    offset = rng.uniform(-450.0, 450.0) if near else rng.uniform(1500.0, 2500.0)
    cc0 = rng.uniform(10.0, 60.0)                # km/h at the closest approach
    dp_peak = rng.uniform(10.0, 90.0)
    rm0 = rng.uniform(20.0, 150.0)
    n_before, n_after = rng.randint(50, 70), rng.randint(40, 60)
    # Closest-approach point: the station moved sideways by the offset.
    side = heading - 90.0 if offset >= 0 else heading + 90.0
    clat, clon = move(STATION[0], STATION[1], abs(offset), side)
    month, day, hour0 = rng.randint(6, 10), rng.randint(1, 20), rng.choice([0, 6, 12, 18])
    points = []
    for k in range(-n_before, n_after + 1):
        t = k  # hours from the closest approach
        cc = max(10.0, min(60.0, cc0 * (1.0 + 0.006 * t)))
        lat, lon = move(clat, clon, cc0 * t, heading) if t >= 0 else move(clat, clon, -cc0 * t, heading + 180.0)
        # Deepest a little before the closest approach, filling slowly after it.
        dp = max(10.0, min(90.0, dp_peak * math.exp(-((t + 6.0) / 60.0) ** 2)))
        rm = max(20.0, min(150.0, rm0 * (1.0 + 0.004 * t)))
        pc = 1010.0 - dp
        hours = hour0 + (k + n_before)
        d, h = divmod(hours, 24)
        points.append((month, day + d, float(h), round(lat, 2), round(lon, 2), round(pc, 1),
                       round(dp, 1), round(rm, 1), round(cc, 1), round(heading, 1)))
    return points


def write_text(path, header, points):
    with open(path, "w", newline="\n") as f:
        f.write(",".join(str(v) for v in header) + "\n")
        for p in points:
            f.write("%d,%d,%.1f,%.2f,%.2f,%.1f,%.1f,%.1f,%.1f,%.1f\n" % p)


def write_binary(path, header, points):
    with open(path, "wb") as f:
        f.write(b"BIN\x00")
        f.write(struct.pack("<9i", *header))
        for p in points:
            f.write(struct.pack("<2i8f", *p))


def main():
    args = sys.argv[1:]
    database = bool(args) and args[0] == "--database"
    if database:
        args = args[1:]
    out = os.path.join(args[0], "RDSCt") if database else args[0]
    first = int(args[1]) if len(args) > 1 else 1961
    last = int(args[2]) if len(args) > 2 else 2007
    rng = random.Random(int(args[3]) if len(args) > 3 else 20261217)
    os.makedirs(out, exist_ok=True)
    ids = []
    for year in range(first, last + 1):
        n_near = rng.choice([1, 2, 2, 3, 3, 4])
        n_far = rng.randint(1, 3)
        kinds = [True] * n_near + [False] * n_far
        rng.shuffle(kinds)
        for serial, near in enumerate(kinds, start=1):
            yy = year % 100
            ident = "%02d%02d" % (yy, serial)
            points = make_track(rng, near)
            header = [yy, serial, len(points), 0, 0, 0, 0, 0, 0]
            if serial % 2 == 0:
                write_binary(os.path.join(out, "y%s.dat" % ident), header, points)
            else:
                write_text(os.path.join(out, "y%s.txt" % ident), header, points)
            ids.append(ident)
    with open(os.path.join(out, "typ_list.txt"), "w", newline="\n") as f:
        for ident in ids:
            f.write(ident + "\n")
    print("typhoon database: %d typhoons, %d-%d, in %s" % (len(ids), first, last, out))


if __name__ == "__main__":
    main()
