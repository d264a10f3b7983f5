#!/usr/bin/env python3
"""Writes the track files of the fixture typhoon database in case/tdb/.

y6101.txt  text track running north along 136E past the station (35N 135E)
y6102.dat  its binary twin (header number 2), every value exact in single precision
y6103.txt  a track far away
y6810.txt  a track still approaching when it ends (header 68/10, traced in dxlog.txt)
"""
import os
import struct

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "case", "tdb")

pc = [990, 988, 984, 980, 975, 970, 965, 960, 955, 950, 950, 955, 986, 965, 970, 975, 980, 985, 990, 995, 1000]
points = []
for k in range(21):
    dp = {0: 40.0, 10: 40.5, 20: 40.75}.get(k, 50.0)
    rm = {0: 60.0, 10: 60.0, 20: 59.5}.get(k, 70.0)
    cc = {0: 30.0, 10: 30.25, 20: 30.75}.get(k, 25.0)
    points.append((8, 14 + k // 4, 6.0 * (k % 4), 30.0 + 0.5 * k, 136.0, float(pc[k]), dp, rm, cc, 90.0))

def num(v):
    return repr(v) if isinstance(v, float) else str(v)

with open(os.path.join(here, "y6101.txt"), "w", newline="\r\n") as f:
    f.write("61, 1, 21, 0, 0, 0, 0, 0, 0\n")
    for k, p in enumerate(points):
        sep = ", " if k % 2 == 0 else " "  # commas and blanks both separate
        f.write(sep.join(num(v) for v in p) + "\n")

with open(os.path.join(here, "y6102.dat"), "wb") as f:
    f.write(b"BIN\x00")
    f.write(struct.pack("<9i", 61, 2, 21, 0, 0, 0, 0, 0, 0))
    for p in points:
        f.write(struct.pack("<2i8f", *p))

with open(os.path.join(here, "y6103.txt"), "w", newline="\r\n") as f:
    f.write("61,3,3,0,0,0,0,0,0\n")
    for k in range(3):
        f.write(f"9,1,{6.0 * k},20.0,150.0,950.0,40,50,20,90\n")

with open(os.path.join(here, "y6810.txt"), "w", newline="\n") as f:
    f.write("68 10 7 0 0 0 0 0 0\n")
    f.write("8,14,0.0,30.0,131.0,990.0,30,50,20,45\n")
    f.write("8,14,6.0,30.5,131.5,980.0,31,50,20,45\n")
    f.write("8,14,12.0,31.0,132.0,975.0,32,50,20,45\n")
    f.write("8,14,18.0,31.5,132.5,970.0/ dp, rm, cc and dir keep their defaults\n")
    f.write("8,15,0.0,32.0,133.0,965.0,34,50,15,45\n")
    f.write("8,15,6.0,32.5,133.5,960.0,35,50,10,45\n")
    f.write("8,15,12.0,33.0,134.0,955.0,,-1,0,80\n")
