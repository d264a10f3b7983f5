#!/usr/bin/env python3
"""End-to-end check of the typhoon chain on a short run of the sample project:
every engine exits 0, the files each next engine reads are there, two runs
with the same seed give identical files, the results are physically sane, and
the site summaries in GaleWsr.tvi agree with an independent computation from
the annual-maximum tables.

usage: check_chain.py <engine folder> <scratch folder> [years]
"""
import math
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import run_chain  # noqa: E402


def fail(msg):
    print("FAILED: " + msg)
    sys.exit(1)


def run(engines, out, years):
    r = subprocess.run([sys.executable, os.path.join(HERE, "run_chain.py"), engines, out, "--years", str(years),
                        "--periods", "20,50,100,500", "--quiet"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    print(r.stdout.decode("utf-8", "replace"))
    if r.returncode != 0:
        fail("the chain did not run through")
    return os.path.join(out, "project", run_chain.CASE_FOLDER)


def tree(folder):
    files = []
    for root, _, names in os.walk(folder):
        for n in names:
            if not n.endswith("_console.txt"):
                files.append(os.path.relpath(os.path.join(root, n), folder))
    return sorted(files)


def ymx_rows(path):
    lines = open(path, encoding="utf-8").read().splitlines()
    header = [p.strip() for p in lines[0].split(",")]
    rows = []
    for line in lines[1:]:
        vals = line.split(",") if len(header) >= 2 else [line[10 * j:10 * j + 10] for j in range(13)]
        rows.append([float(v) for v in vals[:13]])
    return rows


def summarize(path, L, R):
    """The summary of one site's annual maxima for return period R, computed
    here without the desktop program's code: sample sizes and population
    standard deviations of the positive real (conymxAve) and flat (ymxAve)
    maxima, and the speeds and directions at the data index of R (the last
    row before the first row, from the second on, whose F = i / (L + 1)
    exceeds 1 - 1/R). Each column is sorted by speed alone, ties in the order
    read; missing years are zero."""
    lines = open(path, encoding="utf-8", errors="replace").read().splitlines()
    fixed = len(lines[0].split(",")) < 2
    rows = []
    for line in lines[1:1 + L]:
        vals = [line[10 * j:10 * j + 10] for j in range(13)] if fixed else line.split(",")[:13]
        try:
            rows.append([float(v) for v in vals] if len(vals) >= 13 else [0.0] * 13)
        except ValueError:
            rows.append([0.0] * 13)
    rows += [[0.0] * 13] * (L - len(rows))
    by_speed = lambda pair: pair[0]  # noqa: E731
    flat = sorted(((r[6], r[7]) for r in rows), key=by_speed)
    real = sorted(((r[10], r[11]) for r in rows), key=by_speed)
    k = L - 1
    for r in range(1, L):
        if (r + 1) / (L + 1) > 1.0 - 1.0 / R:
            k = r - 1
            break

    def spread(pairs):
        pos = [v for v, _ in pairs if v > 0]
        if not pos:
            return 0, 0.0
        mean = sum(pos) / len(pos)
        return len(pos), math.sqrt(sum((x - mean) ** 2 for x in pos) / len(pos))

    n_real, s_real = spread(real)
    n_flat, s_flat = spread(flat)
    return {1: dict(N=n_real, Sigma_N=s_real, u=real[k][0], theta_d=real[k][1]),
            2: dict(N=n_flat, Sigma_N=s_flat, u=flat[k][0], theta_d=flat[k][1])}


def read_wsr_control(path):
    """Recurrence_period and, per site in order, its label and components."""
    text = open(path, encoding="utf-8").read()
    period = int(re.search(r"(?m)^Recurrence_period = (-?\d+)", text).group(1))
    sites = {}
    for m in re.finditer(r"(?m)^tu_site\((\d+)\)\.label = '([^']*)'", text):
        sites[int(m.group(1))] = dict(label=m.group(2), components={1: {}, 2: {}})
    for m in re.finditer(r"(?m)^tu_site\((\d+)\)\.component\(([12])\)\.(\w+) = (\S+)$", text):
        sites[int(m.group(1))]["components"][int(m.group(2))][m.group(3)] = float(m.group(4))
    return period, [sites[k] for k in sorted(sites)]


def check_wsr_control(case, years, R):
    """GaleWsr.tvi of the case against the summary computed here."""
    period, sites = read_wsr_control(os.path.join(case, "GaleWsr.tvi"))
    if period != R:
        fail("GaleWsr.tvi: Recurrence_period %d where %d was asked" % (period, R))
    if [s["label"] for s in sites] != ["SiteA", "SiteB", "SiteC"]:
        fail("GaleWsr.tvi: sites %s" % [s["label"] for s in sites])
    for s in sites:
        want = summarize(os.path.join(case, "%s_result_ymxV.txt" % s["label"]), years, R)
        for c in (1, 2):
            got = s["components"][c]
            for key in ("N", "Sigma_N", "u", "theta_d"):
                # The file holds reals to seven decimals.
                if key not in got or abs(got[key] - want[c][key]) > 5.1e-8 * max(1.0, abs(want[c][key])):
                    fail("GaleWsr.tvi (R %d): %s component(%d).%s = %s, computed %r"
                         % (R, s["label"], c, key, got.get(key, "absent"), want[c][key]))


def main():
    engines, scratch = sys.argv[1], sys.argv[2]
    years = int(sys.argv[3]) if len(sys.argv) > 3 else 300
    a = run(engines, os.path.join(scratch, "run1"), years)
    b = run(engines, os.path.join(scratch, "run2"), years)

    # The files that each next engine reads.
    for f in ["y2out/y2out101", "y2fctl_list.txt", "Result_Part3/typhoonNumber101.txt",
              "Result_Part3/modified/drc-af101.txt", "Result_Part3/modified/dprma101.txt",
              "Result_Part3/o101.txt", "GaleWsr_result.dat"] + \
             ["%s_result_ymxV.txt" % s for s in ("SiteA", "SiteB", "SiteC")]:
        from_case = os.path.join(a, f)
        if not os.path.exists(from_case) and not os.path.exists(os.path.join(a, f.lower())):
            found = [p for p in tree(a) if p.lower() == f.lower()]
            if not found:
                fail("missing result file " + f)

    # Repeatable for a fixed seed.
    ta, tb = tree(a), tree(b)
    if ta != tb:
        fail("the two runs wrote different sets of files")
    # The control files and track lists name the typhoon database by its full
    # path, which holds the run's own scratch folder.
    out_a, out_b = (os.path.abspath(os.path.join(scratch, r)).encode() for r in ("run1", "run2"))
    mismatch = [f for f in ta if open(os.path.join(a, f), "rb").read().replace(out_a, b"<out>")
                != open(os.path.join(b, f), "rb").read().replace(out_b, b"<out>")]
    if mismatch:
        fail("the two runs differ in " + ", ".join(mismatch))

    # Physically sane.
    for site in ("SiteA", "SiteB", "SiteC"):
        rows = ymx_rows(os.path.join(a, "%s_result_ymxV.txt" % site))
        if len(rows) != years:
            fail("%s: %d annual-maximum rows for %d years" % (site, len(rows), years))
        if any(r[j] < 0 for r in rows for j in (0, 2, 4, 6, 8, 10, 12)):
            fail(site + ": a negative annual maximum")
    rough = ymx_rows(os.path.join(a, "SiteC_result_ymxV.txt"))
    grad = sum(r[0] for r in rough) / len(rough)
    surf = sum(r[10] for r in rough) / len(rough)
    if not surf < grad:
        fail("surface wind %.2f not below gradient wind %.2f at the rough site" % (surf, grad))
    results = {}
    for R in (20, 50, 100, 500):
        for line in open(os.path.join(a, "GaleWsr_result_R%d.dat" % R), encoding="utf-8"):
            if not line.startswith("!") and line.strip():
                f = [v.strip() for v in line.split(",")]
                results.setdefault(int(f[0]), []).append((R, float(f[6]), float(f[5])))
    for site, rows in results.items():
        us = [u for _, u, _ in rows]
        if any(later < earlier for earlier, later in zip(us, us[1:])) or us[-1] <= us[0]:
            fail("site %d: recurrence wind speed does not rise with the return period: %s" % (site, us))
        if any(hat < u for _, u, hat in rows):
            fail("site %d: the speed with its uncertainty is below the speed itself" % site)

    # The last run period's GaleWsr.tvi as the chain wrote it, then the other
    # periods through the same command.
    check_wsr_control(a, years, 500)
    project = os.path.join(scratch, "run1", "project", run_chain.PROJECT_FILE)
    tgcase = run_chain.default_tgcase(os.path.abspath(engines))
    for R in (20, 50, 100):
        run_chain.write_wsr_control(tgcase, project, years, R)
        check_wsr_control(a, years, R)
    print("chain check passed")


if __name__ == "__main__":
    main()
