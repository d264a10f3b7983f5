#!/usr/bin/env python3
"""Gale3 benchmark: whole-engine runs on generated inputs, on the
decomposition path (all steps, with the modification) and on the
independent path, for a list of simulated years. Prints wall time, peak
memory and the cost per simulated typhoon; a run of 0 years gives the fixed
cost of the fitting steps, so the marginal cost per typhoon is shown too.

usage: bench_gale3.py [--engine build/bin/COMMON/Gale3] [--scratch DIR]
                      [--years 10000,100000] [--rate 3.0] [--repeat 3] [--cpu 0]
"""
import argparse
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", "..", ".."))

PATHS = {
    "decomposition": ("Use_ODM = .true.\nis_Eigenv = .true.\nis_Modify = .true.\n", "modified/dprma101.txt"),
    "independent": ("Use_ODM = .false.\n", "nonODMonly/dprma101.txt"),
}


def closest_approach_list(rate, seed=1):
    """A closest-approach list of 47 years (1961-2007) holding about `rate`
    typhoons a year, with varied, moderately correlated parameters, in the
    comma-separated layout of the closest-approach engine."""
    rnd = random.Random(seed)
    rows = [" yyid,mm,dd,hh,cn,ce,pc,dp,rm,cc,dir,dx_min,ddp,drm,dcc,           0\n"]
    total = int(round(rate * 47))
    seq = 0
    for k, year in enumerate(range(1961, 2008)):
        count = total * (k + 1) // 47 - total * k // 47
        for n in range(1, count + 1):
            dp = rnd.uniform(12.0, 80.0)
            rm = rnd.uniform(30.0, 110.0) + 0.3 * dp
            cc = rnd.uniform(8.0, 55.0)
            direction = rnd.uniform(-160.0, 70.0)
            dx = rnd.uniform(-490.0, 490.0)
            seq += 1
            rows.append("%02d%02d,%2d,%2d,%4.1f,%6.2f,%6.2f,%7.2f,%7.2f,%7.2f,%6.2f,%7.2f,%7.2f,%8.3f,%8.3f,%8.3f,%4d\n"
                        % (year % 100, n, 8, 15, 12.0, 33.5, 135.2, 1010.0 - dp, dp, rm, cc, direction, dx,
                           0.0, 0.0, 0.0, seq))
    return "".join(rows)


def make_case(folder, rate):
    os.makedirs(os.path.join(folder, "ObsFileT"), exist_ok=True)
    os.makedirs(os.path.join(folder, "y2out"), exist_ok=True)
    with open(os.path.join(folder, "ObsFileT", "101"), "w", newline="\n") as f:
        f.write("101,BENCH_SITE\nUSER_DEFINE_SITE\nrem\nrem\n1951,01,01,35,39.486,139,44.4814,10.0\n")
    with open(os.path.join(folder, "y2out", "y2out101"), "w", newline="\n") as f:
        f.write(closest_approach_list(rate))


def write_control(folder, path_entries, years):
    with open(os.path.join(folder, "Gale3.tvi"), "w", newline="\n") as f:
        f.write("&General\nObsFilePath = '.\\ObsFileT\\'\ny2outPath = '.\\y2out\\'\nstation_id = 101\n"
                "uni_seed_type = 0\nuni_seed = 0\n/\n"
                "&Part3_Parameters\nResultPath = 'R\\'\nSimu_year = %d\noption_mixed = .true.\n"
                "is_MakefileX1X2 = .true.\n%s/\n" % (years, path_entries))


def run_once(engine, folder):
    """Wall time (s) and peak resident memory (KiB) of one engine run. The
    peak comes from /usr/bin/time, which reads it for the engine alone (a
    child forked from this script would carry the script's own peak)."""
    shutil.rmtree(os.path.join(folder, "R"), ignore_errors=True)
    peak_file = os.path.join(folder, "peak_kib.txt")
    t0 = time.perf_counter()
    r = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", peak_file, engine, "Gale3.tvi"], cwd=folder,
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wall = time.perf_counter() - t0
    if r.returncode != 0:
        sys.exit("Gale3 ended with exit code %d in %s" % (r.returncode, folder))
    with open(peak_file) as f:
        peak = int(f.read().split()[-1])
    return wall, peak


def count_lines(path):
    with open(path, "rb") as f:
        return sum(1 for _ in f)


def bench_path(engine, folder, path, rate, repeat, years_list):
    """One line per number of years; 0 years first, for the fixed cost."""
    name = os.path.basename(folder)
    entries, rows_file = path
    shutil.rmtree(folder, ignore_errors=True)
    make_case(folder, rate)
    base = None
    for years in [0] + years_list:
        write_control(folder, entries, years)
        runs = [run_once(engine, folder) for _ in range(repeat)]
        wall = min(r[0] for r in runs)
        peak = max(r[1] for r in runs) / 1024.0
        typhoons = count_lines(os.path.join(folder, "R", rows_file))
        if years == 0:
            base = wall
            print("%-14s %8d %10d %9.3f %9.1f %12s %14s" % (name, 0, 0, wall, peak, "-", "(fixed cost)"))
            continue
        print("%-14s %8d %10d %9.3f %9.1f %12.2f %14.2f"
              % (name, years, typhoons, wall, peak, 1e6 * wall / typhoons, 1e6 * (wall - base) / typhoons))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--engine", default=os.path.join(REPO, "build", "bin", "COMMON", "Gale3"))
    ap.add_argument("--scratch", default=None)
    ap.add_argument("--years", default="10000,100000")
    ap.add_argument("--rate", type=float, default=3.0, help="observed typhoons a year")
    ap.add_argument("--repeat", type=int, default=3, help="runs per point; the fastest counts")
    ap.add_argument("--cpu", type=int, default=None, help="pin the runs to this processor")
    ap.add_argument("--paths", default="decomposition,independent")
    a = ap.parse_args()
    engine = os.path.abspath(a.engine)
    if not os.path.exists(engine):
        sys.exit("engine not found: " + engine)
    if a.cpu is not None:
        os.sched_setaffinity(0, {a.cpu})
    scratch = a.scratch or tempfile.mkdtemp(prefix="gale3-bench-")
    years_list = [int(y) for y in a.years.split(",")]

    print("Gale3 benchmark: %s, observed rate %.2f a year, best of %d runs%s"
          % (engine, a.rate, a.repeat, "" if a.cpu is None else ", processor %d" % a.cpu))
    print("%-14s %8s %10s %9s %9s %12s %14s" % ("path", "years", "typhoons", "wall s", "peak MiB",
                                              "us/typhoon", "marginal us"))
    try:
        for name in a.paths.split(","):
            bench_path(engine, os.path.join(scratch, name), PATHS[name], a.rate, a.repeat, years_list)
    finally:
        if a.scratch is None:
            shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
