# The observed-sample and decomposition rules, recomputed in plain Python
# (single-precision steps rounded through struct) for check_expected.py.
import math, struct, sys, os

def f32(x): return struct.unpack('f', struct.pack('f', x))[0]

def F(v, w, d):
    s = '%.*f' % (d, v)
    if len(s) == w + 1:
        if s.startswith('0.'): s = s[1:]
        elif s.startswith('-0.'): s = '-' + s[2:]
    return s.rjust(w) if len(s) <= w else '*' * w

def free_int(i): return '%11d' % i

def makefile_x1x2(y2out_text, sid, begin, end):
    lines = y2out_text.split('\n')
    if lines and lines[-1] == '': lines.pop()
    ny = end - begin + 1
    samples = []
    icnt = 0
    slots = {}
    state = dict(slot=1, count=0, old=0, first=True)
    have_header = len(lines) > 0
    for row in lines[1:]:
        parts = [p.strip() for p in row.split(',')]
        try:
            yyid = int(parts[0]); vals = [f32(float(p)) for p in parts[1:16]]
        except Exception:
            break
        mm, dd, hh, cn, ce, pc, dp, rm, cc, dir_, dx = vals[:11]
        icnt += 1
        if not (dp > 0 and rm > 0 and cc > 0): continue
        ldp, lrm, lcc = (f32(math.log10(v)) for v in (dp, rm, cc))
        dirx = f32(dir_ + 90) if dir_ >= -90 else f32(dir_ + 450)
        samples.append((yyid, pc, ldp, lrm, lcc, dirx, dx))
        year = int(yyid / 100)
        if state['first']:
            state['old'] = year; state['first'] = False
        if year == state['old']:
            state['count'] += 1
        else:
            slots[state['slot']] = (state['old'], state['count']); state['count'] = 1
            state['slot'] += (year - state['old']) if year > state['old'] else 1
        state['old'] = year
    slots[state['slot']] = (state['old'], state['count'])
    out = {}
    def crow(s):
        return '\t'.join([F(s[2], 11, 9), F(s[3], 11, 9), F(s[4], 11, 9), F(s[5], 7, 2), F(s[6], 7, 2)])
    out['step5/correl%s.txt' % sid] = ' dp\trm\tcc\tdir\tdx_min\n' + ''.join(crow(s) + '\n' for s in samples)
    out['X-Ck/%sx.txt' % sid] = ''.join(crow(s) + '\n' for s in samples)
    out['X-Ck/%snx.txt' % sid] = ''.join('%4d ' % s[0] + crow(s) + '\n' for s in samples)
    out['X-Ck/drc-afobs%s.txt' % sid] = ''.join('\t'.join(F(v, 13, 9) for v in (s[2], s[3], s[4], f32(s[5] / 100), f32(s[6] / 400))) + '\n' for s in samples)
    if have_header:
        out['X-Ck/Typh_Y_ID_%s.txt' % sid] = ''.join(' ' + free_int(s[0]) + '\n' for s in samples)
    out['X-Ck/TyphoonNumberObs%s.txt' % sid] = ''.join(' ' + free_int(slots.get(i, (0, 0))[1]) + '\n' for i in range(1, ny + 1))
    out['X-Ck/TyphoonNumberObs2%s.txt' % sid] = ''.join(' ' + free_int(slots.get(i, (0, 0))[0]) + ' ' + free_int(slots.get(i, (0, 0))[1]) + '\n' for i in range(1, ny + 1))
    out['step5/Oc%s.txt' % sid] = ' Oc\n' + F(f32(f32(icnt) / f32(ny)), 8, 4) + '\n'
    return out

def jacobi(n, a):
    # a: list of lists a[i][j]
    a = [row[:] for row in a]
    for i in range(n):
        for j in range(i + 1, n):
            if not (a[i][j] == a[j][i]): return None
    v = [[1.0 if i == j else 0.0 for j in range(n)] for i in range(n)]
    eps = f32(1.0e-5); start = f32(-1.0e35)
    rot = 0
    while True:
        largest = start; p = q = 0
        for i in range(1, n):
            for j in range(0, i):
                if abs(a[i][j]) > largest:
                    largest = abs(a[i][j]); p, q = i, j
        if largest < eps: break
        rot += 1
        app, aqq, apq = a[p][p], a[q][q], a[p][q]
        alpha = (app + aqq) / 2; beta = (app - aqq) / 2
        gamma = math.sqrt(apq * apq + beta * beta)
        cos2 = abs(beta) / gamma
        sin2 = -1.0 if beta == 0 else (-apq / gamma if beta > 0 else apq / gamma)
        c = math.sqrt((1 + cos2) / 2); s = sin2 / (2 * c)
        for k in range(n):
            akp, akq = a[k][p], a[k][q]
            a[k][p] = akp * c - akq * s; a[p][k] = a[k][p]
            a[k][q] = akp * s + akq * c; a[q][k] = a[k][q]
            vkp, vkq = v[k][p], v[k][q]
            v[k][p] = vkp * c - vkq * s; v[k][q] = vkp * s + vkq * c
        t = beta * cos2 - apq * sin2
        a[p][p] = alpha + t; a[q][q] = alpha - t; a[p][q] = 0.0; a[q][p] = 0.0
    return [a[k][k] for k in range(n)], v, rot

def eigenv(correl_text, sid):
    lines = correl_text.split('\n')
    if lines[-1] == '': lines.pop()
    n = len(lines) - 1
    x = []
    for line in lines[1:]:
        vals = [float(t) for t in line.replace('\t', ' ').split()]
        vals[3] /= 100.0; vals[4] /= 400.0
        x.append(vals)
    sums = [0.0] * 5
    for r in x:
        for k in range(5): sums[k] += r[k]
    mean = [sums[k] / n for k in range(5)]
    X = [[r[k] - mean[k] for k in range(5)] for r in x]
    def cov(r, c):
        sx = sy = sxy = 0.0
        for i in range(n):
            sx += X[i][r]; sy += X[i][c]; sxy += X[i][r] * X[i][c]
        return sxy / n - (sx / n) * (sy / n)
    C = [[cov(r, c) for c in range(5)] for r in range(5)]
    lam, V, rot = jacobi(5, C)
    z = []
    for i in range(n):
        row = []
        for j in range(5):
            s = 0.0
            for k in range(5): s = f32(s + X[i][k] * V[k][j])
            row.append(s)
        z.append(row)
    out = {}
    j4 = lambda r, sep: sep.join(F(v, 10, 4) for v in r)
    out['Z-Ck/%sz.txt' % sid] = ''.join(j4(r, '\t') + '\n' for r in z)
    keep = '%5d\n z1 z2 z3 z4 z5\n' % n
    if n >= 2: keep += ''.join(j4(r, ' ') + '\n' for r in z)
    out['Z-Ck/%s-keep.txt' % sid] = keep
    e = '%5d\n 平均値\n' % 1 + j4(mean, ' ') + '\n'
    e += '%5d\n 共分散\n' % 5 + ''.join(j4(C[r], ' ') + '\n' for r in range(5))
    e += '%5d\n 固有値\n' % 1 + j4(lam, ' ') + '\n'
    e += '%5d\n 固有ベクトル\n' % 5 + ''.join(j4(V[r], ' ') + '\n' for r in range(5))
    out['Z-Ck/%se.txt' % sid] = e
    # transpose of the 4-decimal eigenvectors as they stand in e.txt
    Vr = [[float(F(V[r][c], 10, 4)) for c in range(5)] for r in range(5)]
    meanr = [float(F(m, 10, 4)) for m in mean]
    mt = ' Averagevalue\n' + '\t'.join(F(m, 10, 4) for m in meanr) + '\n Inverse Matrix\n'
    mt += ''.join('\t'.join(F(Vr[c][r], 10, 4) for c in range(5)) + '\n' for r in range(5))
    out['step4/matrix%s.txt' % sid] = mt
    return out, dict(C=C, lam=lam, V=V, rot=rot, z=z, mean=mean)
