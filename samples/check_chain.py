#!/usr/bin/env python3
"""End-to-end check of the typhoon chain on a short run of the sample project:
every engine exits 0, the files each next engine reads are there, two runs
with the same seed give identical files, and the results are physically sane.

usage: check_chain.py <engine folder> <scratch folder> [years]
"""
import os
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
    print("chain check passed")


if __name__ == "__main__":
    main()
