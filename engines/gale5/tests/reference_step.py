#!/usr/bin/env python3
"""Independent checker for the Gale5 reference step test.

Computes one whole step of the surface wind model (gradient wind at the
station, roughness iteration, profile, random variation, direction table)
from the model's equations with plain Python floats, rounding to single
precision where the model does. It produced the expected numbers of test_surface_wind.cpp; CTest runs it
with --check <test source>, which fails unless every value it computes
(but zg, which the test derives itself) stands in the test as printed.
"""
import math
import sys
import struct

def f32(x):
    return struct.unpack('f', struct.pack('f', x))[0]

PI = 3.141592653589793

def ddistnc(p1, l1, p2, l2):
    a, e2, ep2 = 6377.397155, 0.0066743722, 0.0067192188
    pm = (p1 + p2) / 2
    s, c = math.sin(pm), math.cos(pm)
    t2 = (s / c) ** 2; t4 = t2 * t2
    W = math.sqrt(1 - e2 * s * s); N = a / W
    n2 = ep2 * c * c; n4 = n2 * n2; n6 = n4 * n2
    dp, dl = p2 - p1, l2 - l1
    X = N * (dp / (1 + n2)
             + dp**3 * (3*n2 - 6*n4 + 9*n6 - 3*t2*n2 + 21*t2*n4 - 54*t2*n6) / 24
             + c**2 * dp * dl**2 * (-2 - 3*t2 + 3*t2*n2 - 3*t2*n4 + 3*t2*n6) / 24
             + dp**5 * (-36*n2 + 207*n4 + 36*t2*n2 - 1062*t2*n4 + 135*t4*n4) / 5760
             + c**2 * dp**3 * dl**2 * (-16 - 60*t2 + 4*n2 - 4*n4 + 102*t2*n2 + 48*t2*n4 + 90*t4*n2 - 630*t4*n4) / 5760
             + c**4 * dp * dl**4 * (-8 - 20*t2 + 15*t4 - 8*n2 + 96*t2*n2 - 15*t4*n2 + 15*t4*n4) / 5760)
    Y = N * (c * dl
             + c * dp**2 * dl * (1 - n2 + n4 - n6 - 9*t2*n2 + 18*t2*n4 - 27*t2*n6) / 24
             - c**3 * t2 * dl**3 / 24
             + c * dp**4 * dl * (7 + 10*n2 - 27*n4 - 54*t2*n2 - 642*t2*n4 + 675*t4*n4) / 5760
             + c**3 * dp**2 * dl**3 * (-16 - 70*t2 - 158*t2*n2 + 158*t2*n4 + 90*t4*n2 - 180*t4*n4) / 5760
             + c**5 * dl**5 * (-24*t2 + 3*t4 - 24*t2*n2) / 5760)
    return 1000 * math.hypot(X, Y)

def dazmth2(p1, l1, p2, l2):
    dl = l2 - l1
    P1 = (math.cos(p1), 0.0, math.sin(p1))
    P2 = (math.cos(p2) * math.cos(dl), math.cos(p2) * math.sin(dl), math.sin(p2))
    n = (P1[1]*P2[2] - P1[2]*P2[1], P1[2]*P2[0] - P1[0]*P2[2], P1[0]*P2[1] - P1[1]*P2[0])
    nn = math.sqrt(sum(v*v for v in n))
    if nn == 0:
        return 0.0
    u = (-math.sin(p1), 0.0, math.cos(p1))
    k = sum(a*b for a, b in zip(u, n))
    cosv = k / (nn + 1.000000013351432e-10)
    return -math.acos(cosv) if n[1] >= 0 else math.acos(cosv)

def cal_ug(r, f, dp, rm, c, ang):
    rho = 1.2
    r = max(r, 0.05 * rm)
    x = rm / r; e = math.exp(-x)
    P1 = dp * e * x / r; P2 = dp * e * x / r**2 * (x - 2)
    K = c * math.sin(ang)
    h = (r * f - K) / 2
    ug = -h + math.sqrt(h*h + r * P1 / rho)
    dV = (-f*ug + P1/rho + r*P2/rho) / (2*ug + f*r - K)
    A = f + ug/r + dV; B = f + 2*ug/r
    return ug, math.sqrt(A*B), math.sqrt(B/A)

def wrap(a):
    while a <= -PI or a > PI:
        a = a + 2*PI if a <= -PI else a - 2*PI
    return a

def compass(d):
    return 270 - d if d > -90 else -90 - d

def z0_at(d_math, table):
    d = compass(d_math)
    if d <= 10:
        return table[35] + (table[0] - table[35]) * d / 10
    k = int(d // 10)
    return table[k-1] + (table[k] - table[k-1]) * (d - 10*k) / 10

def lookup(dirs, col, x):
    # rows 1..17 as indices 0..16; first row whose next direction lies beyond x
    for j in range(16):
        if dirs[j] <= x < dirs[j+1] or (j == 15 and x >= dirs[15]):
            break
    v = f32(x - dirs[j])
    v = f32(v * f32(col[j+1] - col[j]))
    v = f32(v / f32(dirs[j+1] - dirs[j]))
    return f32(col[j] + v)

def step(st, ty, site, rough, dirs, ratio, defl, gust, ranN):
    slat, slon = st
    lat, lon, dp, rm, c, hd = ty
    r = ddistnc(lat, lon, slat, slon)
    az = dazmth2(lat, lon, slat, slon)
    f = 2 * 7.29e-5 * math.sin(slat)
    ug, I, xi = cal_ug(r, f, dp, rm, c, hd - az)
    g_raw = PI/2 + az
    height, flag, z0 = site
    s_hist = []
    while True:
        Ro = ug / I / z0
        if Ro < 1: Ro = f32(1.1)
        lr = math.log10(Ro)
        zg = f32(0.06) * ug / I * lr ** f32(-1.45)
        d = 8.55 * z0 ** 0.86 if flag else 0.0
        z = height - d
        L = math.log10(z0)
        alpha = f32(0.09)*L + f32(0.27) + f32(0.018)*L*L + f32(0.0016)*L**3
        beta0 = (100*xi + 69) * lr ** -1.13 / 180 * PI
        if z < zg:
            us = ug * (z/zg) ** alpha
            q = (1 - f32(0.4) * z / zg) ** f32(1.1)
        else:
            us = ug
            q = (1 - f32(0.4)) ** f32(1.1)
        s = wrap(g_raw + beta0 * q)
        z0 = z0_at(s * 180 / PI, rough)
        s_hist.append(s)
        if len(s_hist) == 100 or (len(s_hist) > 1 and abs(s_hist[-1] - s_hist[-2]) < f32(1e-5)):
            break
    varsigma = f32(max(us * f32(0.1), 1.5))
    usn = f32(varsigma * ranN) + us
    if usn <= 0: usn = 1.0
    sd = s * 180 / PI
    usdir = f32(compass(sd))
    convUs = f32(us * lookup(dirs, ratio, usdir))
    convDir = f32(usdir - lookup(dirs, defl, usdir))
    convUn = f32(usn * lookup(dirs, ratio, usdir))
    cd = convDir
    if cd > 360: cd = f32(cd - 360)
    elif cd < 0: cd = f32(cd + 360)
    Gf = lookup(dirs, gust, cd)
    Up = f32(convUn * f32(math.sqrt(Gf)))
    return dict(r=r, az=az, f=f, ug=ug, I=I, xi=xi, g=wrap(g_raw), passes=len(s_hist), z0=z0,
                us=us, usdir=usdir, usn=usn, convUs=convUs, convDir=cd, convUn=convUn, Up=Up,
                z=z, zg=zg, alpha=alpha, varsigma=varsigma)

D = PI / 180
station = (34.0 * D, 135.5 * D)
typhoon = (33.2 * D, 135.1 * D, 40.0 * 100, 50.0 * 1000, 40.0 / 3.6, 60.0 * D)
site = (30.0, 1, f32(0.1))
rough = [0.05 + 0.02 * i + (0.3 if 10 <= i <= 20 else 0.0) for i in range(36)]
dirs = [f32(22.5 * i) for i in range(16)] + [f32(360.0)]
ratio = [f32(1.0 + 0.03 * i) for i in range(16)]; ratio.append(ratio[0])
defl = [f32(-6.0 + 0.8 * i) for i in range(16)]; defl.append(defl[0])
gust = [f32(1.8 + 0.02 * i) for i in range(16)]; gust.append(gust[0])
res = step(station, typhoon, site, rough, dirs, ratio, defl, gust, f32(0.5))
if len(sys.argv) == 3 and sys.argv[1] == "--check":
    test = open(sys.argv[2], encoding="utf-8").read()
    missing = [k for k, v in res.items() if k != "zg" and repr(v) not in test]
    for k in missing:
        print(f"not in the test: {k} = {res[k]!r}")
    sys.exit(1 if missing else 0)
for k, v in res.items():
    print(f"{k:10s} {v!r}")
