#!/usr/bin/env python3
"""Independent check of the winds in the GaleGround engine test.

Recomputes, from the model's formulas, the gradient, surface and varied surface
winds of the track points used by test_engine.cpp (station 35N 135E, height
10 m, OZ 0, Z0 0.01, UNI_SEED 0) and prints them as the test's table. CTest
runs it with --check <test source>: every row of the test's table must be one
of the rows computed here.
"""
import math
import sys
import struct


def f32(x):
    return struct.unpack('f', struct.pack('f', x))[0]


PI = 3.141592653589793
D2R = PI / 180.0

# Bessel ellipsoid, Gauss mid-latitude series.
A_KM, E2, EP2 = 6377.397155, 0.0066743722, 0.0067192188


def ddistnc(p1, l1, p2, l2):
    pm = (p1 + p2) / 2
    s, c = math.sin(pm), math.cos(pm)
    t2 = (s / c) ** 2
    t4 = t2 * t2
    n = A_KM / math.sqrt(1 - E2 * s * s)
    h2 = EP2 * c * c
    h4, h6 = h2 * h2, h2 * h2 * h2
    dp, dl = p2 - p1, l2 - l1
    x = (dp / (1 + h2)
         + dp**3 * (3*h2 - 6*h4 + 9*h6 - 3*t2*h2 + 21*t2*h4 - 54*t2*h6) / 24
         + c*c * dp * dl**2 * (-2 - 3*t2 + 3*t2*h2 - 3*t2*h4 + 3*t2*h6) / 24
         + dp**5 * (-36*h2 + 207*h4 + 36*t2*h2 - 1062*t2*h4 + 135*t4*h4) / 5760
         + c*c * dp**3 * dl**2 * (-16 - 60*t2 + 4*h2 - 4*h4 + 102*t2*h2 + 48*t2*h4 + 90*t4*h2 - 630*t4*h4) / 5760
         + c**4 * dp * dl**4 * (-8 - 20*t2 + 15*t4 - 8*h2 + 96*t2*h2 - 15*t4*h2 + 15*t4*h4) / 5760)
    y = (c * dl
         + c * dp**2 * dl * (1 - h2 + h4 - h6 - 9*t2*h2 + 18*t2*h4 - 27*t2*h6) / 24
         - c**3 * t2 * dl**3 / 24
         + c * dp**4 * dl * (7 + 10*h2 - 27*h4 - 54*t2*h2 - 642*t2*h4 + 675*t4*h4) / 5760
         + c**3 * dp**2 * dl**3 * (-16 - 70*t2 - 158*t2*h2 + 158*t2*h4 + 90*t4*h2 - 180*t4*h4) / 5760
         + c**5 * dl**5 * (-24*t2 + 3*t4 - 24*t2*h2) / 5760)
    return 1000 * math.sqrt((n * x) ** 2 + (n * y) ** 2)


def dazmth(p1, l1, p2, l2):
    dl = l2 - l1
    a = (math.cos(p1), 0.0, math.sin(p1))
    b = (math.cos(p2) * math.cos(dl), math.cos(p2) * math.sin(dl), math.sin(p2))
    n = (a[1]*b[2] - a[2]*b[1], a[2]*b[0] - a[0]*b[2], a[0]*b[1] - a[1]*b[0])
    nn = n[0]**2 + n[1]**2 + n[2]**2
    if nn == 0:
        return 0.0
    k = -math.sin(p1) * n[0] + math.cos(p1) * n[2]
    cosv = max(-1.0, min(1.0, k / math.sqrt(nn)))
    return -math.acos(cosv) if n[1] >= 0 else math.acos(cosv)


RHO = 1.2


def cal_ug(r, f, dp, rm, c, ang, floor_r=True):
    r = max(r, 9.999999974752427e-7)
    x = rm / r
    e = math.exp(-x)
    p1 = dp * e * x / r
    p2 = dp * e * x / (r * r) * (x - 2)
    k = c * math.sin(ang)
    h = (r * f - k) * 0.5
    ug = -h + math.sqrt(h * h + r * p1 / RHO)
    dv = (-f * ug + p1 / RHO + r * p2 / RHO) / (2 * ug + f * r - k)
    a = f + ug / r + dv
    b = f + 2 * ug / r
    return ug, math.sqrt(b) * math.sqrt(a), math.sqrt(b) / math.sqrt(a), r


def stability(ug, r, f, dp, rm, c, ang):
    r = max(r, 9.999999974752427e-7)
    x = rm / r
    e = math.exp(-x)
    p1 = dp * e * x / r
    p2 = dp * e * x / (r * r) * (x - 2)
    k = c * math.sin(ang)
    dv = (-f * ug + p1 / RHO + r * p2 / RHO) / (2 * ug + f * r - k)
    a = f + ug / r + dv
    s = math.sqrt(a) if a > 0 else 9.999999747378752e-6
    b = f + 2 * ug / r
    return math.sqrt(b) * s, math.sqrt(b) / s


def reduce(ug, i, xi, z, z0):
    ro = ug / (i * z0)
    if ro < 1.1:
        ro = f32(1.1)
    lr = math.log10(ro)
    zg = 0.06 * ug / i * lr ** -1.45
    l0 = math.log10(z0)
    alpha = 0.27 + 0.09 * l0 + 0.018 * l0**2 + 0.0016 * l0**3
    beta = (69 + 100 * xi) * lr ** -1.13 * PI / 180
    if z >= zg:
        us, top = ug, z
    else:
        us, top = ug * (z / zg) ** alpha, zg
    return us, beta * (1 - f32(0.4) * z / top) ** f32(1.1), zg, alpha


# r276 with its process-wide table.
class R276:
    def __init__(self, seed):
        self.s, self.s2, self.v, self.y = seed, 123456789, [0] * 33, 0

    def draw(self):
        def div(a, b):
            return int(a / b)
        s = self.s
        if s <= 0:
            s = max(-s, 1)
            self.s2 = s
            for k in range(40, 0, -1):
                s = 40014 * (s - 53668 * div(s, 53668)) - 12211 * div(s, 53668)
                if s < 0:
                    s += 2147483563
                if k <= 32:
                    self.v[k] = s
            self.y = self.v[1]
        s = 40014 * (s - 53668 * div(s, 53668)) - 12211 * div(s, 53668)
        if s < 0:
            s += 2147483563
        s2 = self.s2
        s2 = 40692 * (s2 - 52774 * div(s2, 52774)) - 3791 * div(s2, 52774)
        if s2 < 0:
            s2 += 2147483399
        self.s2 = s2
        j = div(self.y, 67108862) + 1
        y = self.v[j] - s2
        self.v[j] = s
        if y <= 0:
            y += 2147483562
        self.y = y
        self.s = s
        return min(f32(f32(float(y)) * f32(4.656613428188905e-10)), 0.9999998807907104)


def inverse_normal(p):
    # Bisection on [-20, 20] to 1e-6, as the engines do; Phi from erf.
    cdf = lambda x: 0.5 * (1 + math.erf(x / math.sqrt(2)))
    x1, x2 = -20.0, 20.0
    if cdf(x1) - p < 0:
        est, dx = x1, x2 - x1
    else:
        est, dx = x2, x1 - x2
    for _ in range(80):
        dx = f32(dx * 0.5)
        xm = f32(est + dx)
        fm = cdf(xm) - p
        if fm <= 0:
            est = xm
        if abs(dx) < 1e-6 or fm == 0:
            return f32(est)
    raise RuntimeError('too many bisections')


def wrap(a):
    while True:
        if a <= -PI:
            a += 2 * PI
        elif a > PI:
            a -= 2 * PI
        else:
            return a


SITE = (35 * D2R, 135 * D2R)
Z0_SITE = f32(0.01)
DISP = 8.55 * Z0_SITE ** 0.86
Z = 10.0 - DISP
RNG = R276(0)


def calwv(lat, lon, dp, rm, c, heading):
    f = 2 * 7.29e-5 * math.sin(SITE[0])
    r = ddistnc(lat, lon, SITE[0], SITE[1])
    r = max(r, 0.05 * rm)
    a = dazmth(lat, lon, SITE[0], SITE[1])
    th = heading - a
    v, i, xi, r = cal_ug(r, f, dp, rm, c, th)
    ug = abs(v)
    ugd = a + math.atan2(v, 0.0)
    us, turn, zg, alpha = reduce(ug, i, xi, Z, f32(0.01))
    sigma = f32(f32(2.6) / (Z / zg) ** alpha)
    n = inverse_normal(RNG.draw())
    ugn = ug + f32(sigma * n)
    if ugn <= 0:
        ugn = 1.0
    i2, xi2 = stability(ugn, r, f, dp, rm, c, th)
    usn, turn2, _, _ = reduce(ugn, i2, xi2, Z, f32(0.01))
    return ug, wrap(ugd), us, wrap(ugd + turn), usn, wrap(ugd + turn2), zg


# The fixture's points: (yyid, index, lat, lon, dp hPa, rm km, c km/h, dir deg);
# binary points go through single precision as the file stores them.
POINTS = [
    ('5101', 1, 34.0, 134.0, 50.0, 60.0, 30.0, 45.0, False),
    ('5101', 2, 34.8, 135.3, 55.0, 50.0, 35.0, 60.0, False),
    ('9912', 1, 33.5, 135.5, 40.0, 70.0, 25.0, 80.0, True),
    ('9912', 2, 34.6, 135.1, 35.0, 65.0, 40.0, 100.0, True),
    ('0105', 1, 35.0, 134.5, 40.0, 40.0, 0.0, 0.0, False),
    ('0105', 2, 35.0, 135.5, 40.0, 40.0, 0.0, 0.0, False),
    ('0107', 1, 35.2, 134.8, 45.0, 45.0, 20.0, 30.0, True),
    ('0303', 2, 40.0, 135.0, 45.0, 45.0, 20.0, 90.0, False),  # far: draws, no row
    ('0303', 3, 34.9, 135.2, 30.0, 80.0, 15.0, 120.0, False),
    ('1001', 1, 35.1, 135.1, 60.0, 30.0, 50.0, 10.0, False),
]

rows = []
for yyid, idx, lat, lon, dp, rm, c, d, binary in POINTS:
    if binary:
        lat, lon, dp, rm, c, d = (f32(v) for v in (lat, lon, dp, rm, c, d))
    la, lo = lat * D2R, lon * D2R
    dist = ddistnc(la, lo, SITE[0], SITE[1])
    ug, ugd, us, usd, usn, usnd, zg = calwv(la, lo, dp * 100, rm * 1000, c / 3.6, d * D2R)
    r2d = 180 / PI
    rows.append('{"%s", %d, %.6f, %.6f, %.6f, %.6f, %.6f, %.6f, %.6f, %.6f},' % (
        yyid, idx, ug, ugd * r2d, us, usd * r2d, usn, usnd * r2d, zg + DISP, dist / 1000))

if len(sys.argv) == 3 and sys.argv[1] == "--check":
    import re
    test = open(sys.argv[2], encoding="utf-8").read()
    # The table's rows in the script's spelling, however the source wraps them.
    row = re.compile(r'\{\s*"\d{4}",\s*\d+(?:,\s*-?[\d.]+){8}\s*\}')
    table = [re.sub(r",\s*", ", ", re.sub(r"\{\s*|\s*\}", lambda m: m.group(0).strip(), t)) + ","
             for t in row.findall(test)]
    wrong = [row for row in table if row not in rows]
    for row in wrong:
        print("not computed here: " + row)
    print("%d rows of the test checked" % len(table))
    sys.exit(1 if wrong or not table else 0)
for row in rows:
    print("  " + row)
