# The marginal-line rules, recomputed in plain Python for check_expected.py
# (single-precision steps rounded through struct, expf/logf from the C library).
import ctypes, math, struct
from odm_rules import f32, F
libm = ctypes.CDLL('libm.so.6')
libm.expf.restype = ctypes.c_float; libm.expf.argtypes = [ctypes.c_float]
libm.logf.restype = ctypes.c_float; libm.logf.argtypes = [ctypes.c_float]
expf = lambda x: libm.expf(x)
logf = lambda x: libm.logf(x)
EPS = f32(2.0 ** -23); FPMIN = f32(2.0 ** -103)

def gammln(x):
    c = [76.18009172947146, -86.50532032941678, 24.01409824083091, -1.231739572450155, 0.001208650973866179, -5.395239384953e-6]
    xd = x; tmp = xd + 5.5; tmp = (xd + 0.5) * math.log(tmp) - tmp
    ser = 1.000000000190015
    for i in range(6): ser += c[i] / (xd + 1 + i)
    return f32(tmp + math.log(2.5066282746310007 * ser / xd))

def gser(a, x):
    if x == 0: return 0.0
    gln = gammln(a)
    ap = a; s = f32(1 / a); d = s
    for _ in range(100):
        ap = f32(ap + 1); d = f32(f32(d * x) / ap); s = f32(s + d)
        if abs(d) < f32(abs(s) * EPS): break
    else: raise RuntimeError('gser')
    return f32(s * expf(f32(f32(-x + f32(a * logf(x))) - gln)))

def gcf(a, x):
    if x == 0: return 1.0
    gln = gammln(a)
    b = f32(f32(x + 1) - a); c = f32(1 / FPMIN); d = f32(1 / b); h = d
    for i in range(1, 101):
        an = f32(-i * f32(i - a)); b = f32(b + 2)
        d = f32(f32(an * d) + b)
        if abs(d) < FPMIN: d = FPMIN
        c = f32(b + f32(an / c))
        if abs(c) < FPMIN: c = FPMIN
        d = f32(1 / d); de = f32(d * c); h = f32(h * de)
        if abs(f32(de - 1)) <= EPS: break
    else: raise RuntimeError('gcf')
    return f32(expf(f32(f32(-x + f32(a * logf(x))) - gln)) * h)

def gammp(a, x):
    return gser(a, x) if x < a + 1 else f32(1 - gcf(a, x))

def normal_cdf(x):
    g = f32(0.5 * gammp(0.5, f32(f32(x * x) / 2)))
    return f32(0.5 + g) if x >= 0 else f32(0.5 - g)

def inverse_normal(p):
    x1, x2, xacc = -20.0, 20.0, f32(1e-6)
    fmid = f32(normal_cdf(x2) - p); f1 = f32(normal_cdf(x1) - p)
    if f1 * fmid >= 0: raise RuntimeError('bracket')
    if f1 < 0: rtb, dx = x1, f32(x2 - x1)
    else: rtb, dx = x2, f32(x1 - x2)
    for _ in range(80):
        dx = f32(dx * 0.5); xmid = f32(rtb + dx)
        fmid = f32(normal_cdf(xmid) - p)
        if fmid <= 0: rtb = xmid
        if abs(dx) < xacc or fmid == 0: return rtb
    raise RuntimeError('bisections')

def ls(y, x):
    sx = sy = sxy = sxx = 0.0
    for a, b in zip(x, y):
        sx = f32(sx + a); sy = f32(sy + b); sxy = f32(sxy + a * b); sxx = f32(sxx + a * a)
    n = f32(len(x))
    den = f32(f32(n * sxx) - f32(sx * sx))
    return f32(f32(f32(n * sxy) - f32(sx * sy)) / den), f32(f32(f32(sxx * sy) - f32(sx * sxy)) / den)

def E(v):
    if v == 0: digits, e = '0' * 9, 0
    else:
        s = '%.8e' % abs(v); m, ex = s.split('e'); digits = m.replace('.', ''); e = int(ex) + 1
    s = ('-' if v < 0 else '') + '0.' + digits + 'E%s%02d' % ('-' if e < 0 else '+', abs(e))
    if len(s) > 15: s = ('-' if v < 0 else '') + '.' + digits + 'E%s%02d' % ('-' if e < 0 else '+', abs(e))
    return s.rjust(15)

def mpdf(keep_text, sid):
    lines = keep_text.split('\n')
    n = int(lines[0])
    rows = [[float(t) for t in l.split()] for l in lines[2:2 + n]]
    fits = [[0.0] * 6 for _ in range(5)]
    if n >= 1 and len(rows) == n and all(len(r) == 5 for r in rows):
        F_ = [(m + 1) / (n + 1) for m in range(n)]
        tn = [inverse_normal(f32(f)) for f in F_]
        tw = [math.log(-math.log(1 - f)) for f in F_]
        for i in range(5):
            col = sorted(r[i] for r in rows)
            sn, ib = ls(col, tn); sw, iw = ls(col, tw); su, iu = ls(col, F_)
            fits[i] = [sn, sw, su, ib, iw, iu]
    out = {}
    for i in range(5):
        f = fits[i]
        out['Z-Ck/Mixed%s_z%d.txt' % (sid, i + 1)] = ('k=' + F(1.0 if i < 4 else 0.0, 10, 4) + '\n norm, wei, uni  (line_1=slope, line_2=intercept)\n'
            + ','.join(E(v) for v in f[:3]) + '\n' + ','.join(E(v) for v in f[3:]) + '\n')
    table = ' , an, bn, au, bu, k\n'
    for i in range(5):
        f = fits[i]
        table += 'z%d,' % (i + 1) + ''.join(E(v) + ',' for v in (f[0], f[3], f[2], f[5])) + F(1.0 if i < 4 else 0.0, 10, 4) + '\n'
    out['Z-Ck/Mixed%s.txt' % sid] = table
    return out, fits
