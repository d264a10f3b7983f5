#!/usr/bin/env python3
"""Runs the typhoon chain on the sample project's case, as the desktop program
does for one case: the project is copied and its typhoon database generated,
the case's control files are written by the desktop program's own code
(tgcase write-controls), the case's earlier results are removed as the
program's Run command removes them (tgcase delete-results), so that nothing
after a failed engine can take an earlier run's files for its own, then
Gale2, Gale3, GaleGround and Gale5 run, and,
for each return period, the summary of every design site's annual maxima and
the GaleWsr control file (again the desktop program's code: tgcase
wsr-control) and GaleWsr itself. Prints the recurrence wind speeds with their
uncertainty.

usage: run_chain.py <engine folder> <output folder> [--years N] [--periods 50,100,500] [--quiet]
                    [--tgcase PATH]
(tgcase defaults to tools/tgcase of the build tree that holds the engine folder bin/COMMON)
"""
import argparse
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TDB_FIRST, TDB_LAST = 1961, 2007
PROJECT_FILE = "Sample.tgp"
CASE_FOLDER = os.path.join("Project", "EtV", "Sample")  # of the project's one case


def run_engine(engines, name, case, quiet):
    exe = os.path.join(engines, name)
    ctl = os.path.join(case, name + ".tvi")
    r = subprocess.run([exe, ctl], cwd=case, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                       stderr=subprocess.STDOUT)
    with open(os.path.join(case, name + "_console.txt"), "wb") as f:
        f.write(r.stdout)
    if r.returncode != 0:
        sys.stdout.write(r.stdout.decode("utf-8", "replace")[-3000:])
        sys.exit("%s ended with exit code %d" % (name, r.returncode))
    if not quiet:
        print("%-10s exit 0" % name)


def default_tgcase(engines):
    """tgcase of the build tree whose bin/COMMON holds the engines."""
    return os.path.join(os.path.dirname(os.path.dirname(engines)), "tools", "tgcase")


def prepare_project(engines, out, years, quiet, tgcase=None):
    """Copies the sample project into out/project, generates its typhoon
    database in out/typhoon-db (where the project's .tgdb names it) and writes
    the case's control files for `years` simulated years. Returns the case
    folder."""
    project = os.path.join(out, "project")
    shutil.copytree(os.path.join(HERE, "project"), project)
    subprocess.run([sys.executable, os.path.join(HERE, "make_typhoon_db.py"), os.path.join(out, "typhoon-db"),
                    str(TDB_FIRST), str(TDB_LAST)], check=True, stdout=subprocess.DEVNULL if quiet else None)
    r = subprocess.run([tgcase or default_tgcase(engines), "write-controls", os.path.join(project, PROJECT_FILE),
                        "--years", str(years)], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                       stderr=subprocess.STDOUT)
    if r.returncode != 0:
        sys.stdout.write(r.stdout.decode("utf-8", "replace"))
        sys.exit("tgcase write-controls ended with exit code %d" % r.returncode)
    return os.path.join(project, CASE_FOLDER)


def delete_results(tgcase, project):
    """Removes the results of the project's cases before a run, with the
    desktop program's code (its Run command's clean-up)."""
    r = subprocess.run([tgcase, "delete-results", project], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                       stderr=subprocess.STDOUT)
    if r.returncode != 0:
        sys.stdout.write(r.stdout.decode("utf-8", "replace"))
        sys.exit("tgcase delete-results ended with exit code %d" % r.returncode)


def site_list(case):
    """(label, annual-maximum file) of every design site of Gale5.tvi."""
    text = open(os.path.join(case, "Gale5.tvi"), encoding="utf-8").read()
    sites = []
    for m in re.finditer(r"(?im)^Site\((\d+)\)\.output_file\s*=\s*'([^']*)'", text):
        out = m.group(2).replace("\\", "/")
        base, ext = os.path.splitext(os.path.basename(out))
        label = base[:-len("_result")] if base.endswith("_result") else base
        sites.append((label, os.path.join(case, os.path.dirname(out), base + "_ymxV" + ext)))
    return sites


def write_wsr_control(tgcase, project, years, R):
    """The summary of every design site's annual maxima and GaleWsr.tvi for
    return period R, written by the desktop program's code."""
    r = subprocess.run([tgcase, "wsr-control", project, "--years", str(years), "--period", str(R)],
                       stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    if r.returncode != 0:
        sys.stdout.write(r.stdout.decode("utf-8", "replace"))
        sys.exit("tgcase wsr-control ended with exit code %d" % r.returncode)


def read_galewsr_result(case):
    rows = []
    for line in open(os.path.join(case, "GaleWsr_result.dat"), encoding="utf-8"):
        if line.startswith("!") or not line.strip():
            continue
        f = [v.strip() for v in line.split(",")]
        rows.append(dict(R=int(f[1]), theta=float(f[3]), U_R_hat=float(f[5]), U_R=float(f[6]), N_R=int(f[7]),
                         Sigma_R=float(f[11]), U_F_hat=float(f[12]), U_F=float(f[13]), Sigma_F=float(f[18])))
    return rows


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("engines")
    ap.add_argument("out")
    ap.add_argument("--years", type=int, default=5000)
    ap.add_argument("--periods", default="50,100,500")
    ap.add_argument("--quiet", action="store_true")
    ap.add_argument("--tgcase", help="the tgcase program (default: tools/tgcase of the engines' build tree)")
    a = ap.parse_args()
    engines = os.path.abspath(a.engines)
    out = os.path.abspath(a.out)
    shutil.rmtree(out, ignore_errors=True)
    case = prepare_project(engines, out, a.years, a.quiet, a.tgcase)
    project = os.path.join(out, "project", PROJECT_FILE)
    tgcase = a.tgcase or default_tgcase(engines)
    delete_results(tgcase, project)
    for engine in ("Gale2", "Gale3", "GaleGround", "Gale5"):
        run_engine(engines, engine, case, a.quiet)
    sites = site_list(case)
    results = {}
    for R in [int(p) for p in a.periods.split(",")]:
        write_wsr_control(tgcase, project, a.years, R)
        run_engine(engines, "GaleWsr", case, a.quiet)
        shutil.copy(os.path.join(case, "GaleWsr_result.dat"), os.path.join(case, "GaleWsr_result_R%d.dat" % R))
        for (label, _), row in zip(sites, read_galewsr_result(case)):
            results.setdefault(label, []).append(row)
    print()
    print("Recurrence wind speeds of the sample case (%d simulated years), m/s" % a.years)
    print("%-8s %6s %9s %9s %9s   %9s %9s %9s" % ("site", "R (yr)", "U_R", "sigma", "U_R+sig", "U_F", "sigma", "U_F+sig"))
    for label, rows in results.items():
        for r in rows:
            print("%-8s %6d %9.2f %9.2f %9.2f   %9.2f %9.2f %9.2f" % (label, r["R"], r["U_R"], r["Sigma_R"],
                                                                   r["U_R_hat"], r["U_F"], r["Sigma_F"], r["U_F_hat"]))
    print("(R: the site's real terrain; F: flat terrain of the reference roughness; sigma: sampling and"
          " database-length uncertainty)")


if __name__ == "__main__":
    main()
