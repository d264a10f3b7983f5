#!/usr/bin/env python3
"""Chain benchmark: wall time of each engine of the typhoon chain on the
sample project's case for a number of simulated years and 1, 10 and 100 design sites
(the sample's three sites repeated), printed as a table. Gale5 writes about
75 kB of step rows per site and simulated year: 100 sites over 10,000 years
need some 75 GB of free disk in the scratch folder while Gale5 runs.

usage: bench_chain.py <engine folder> <scratch folder> [--years 10000] [--sites 1,10,100] [--tgcase PATH]
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import run_chain  # noqa: E402


def with_sites(case, n, text):
    """Writes Gale5.tvi with n sites, cycling through the three sites of the
    sample's control file `text`."""
    path = os.path.join(case, "Gale5.tvi")
    head, rest = text.split("n_site = ", 1)
    blocks = re.findall(r"(?s)\n(Site\(\d+\)\.height.*?Site\(\d+\)\.output_file = '[^']*'\n)", rest)
    tail = rest[rest.index("\n! call Part5 function"):]
    out = [head, "n_site = %d\t!n_site\n" % n]
    for i in range(1, n + 1):
        b = re.sub(r"Site\(\d+\)", "Site(%d)" % i, blocks[(i - 1) % len(blocks)])
        b = re.sub(r"_result\.txt'", "_%d_result.txt'" % i, b)
        out.append("\n" + b)
    out.append(tail)
    open(path, "w", encoding="utf-8", newline="\n").write("".join(out))


def timed(engines, name, case):
    t0 = time.perf_counter()
    r = subprocess.run([os.path.join(engines, name), os.path.join(case, name + ".tvi")], cwd=case,
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if r.returncode != 0:
        sys.exit("%s ended with exit code %d" % (name, r.returncode))
    return time.perf_counter() - t0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("engines")
    ap.add_argument("scratch")
    ap.add_argument("--years", type=int, default=10000)
    ap.add_argument("--sites", default="1,10,100")
    ap.add_argument("--tgcase", help="the tgcase program (default: tools/tgcase of the engines' build tree)")
    a = ap.parse_args()
    engines = os.path.abspath(a.engines)
    out = os.path.abspath(a.scratch)
    shutil.rmtree(out, ignore_errors=True)
    case = run_chain.prepare_project(engines, out, a.years, True, a.tgcase)
    times = {name: timed(engines, name, case) for name in ("Gale2", "Gale3", "GaleGround")}
    print("Typhoon chain on the sample case, %d simulated years (wall time, s)" % a.years)
    print("%-7s %8s %8s %10s %8s %8s %8s" % ("sites", "Gale2", "Gale3", "GaleGround", "Gale5", "GaleWsr", "total"))
    gale5_text = open(os.path.join(case, "Gale5.tvi"), encoding="utf-8").read()
    for n in [int(s) for s in a.sites.split(",")]:
        with_sites(case, n, gale5_text)
        t5 = timed(engines, "Gale5", case)
        # The step rows (about 75 kB per site and simulated year) are not
        # needed further; removing them keeps large runs within the disk.
        for label, ymx in run_chain.site_list(case):
            step_rows = ymx.replace("_ymxV", "")
            if os.path.exists(step_rows):
                os.remove(step_rows)
        summaries = [(label, run_chain.summarize(path, a.years, 50)) for label, path in run_chain.site_list(case)]
        run_chain.write_galewsr_control(case, 50, summaries)
        tw = timed(engines, "GaleWsr", case)
        total = times["Gale2"] + times["Gale3"] + times["GaleGround"] + t5 + tw
        print("%-7d %8.3f %8.3f %10.3f %8.3f %8.3f %8.3f" % (n, times["Gale2"], times["Gale3"], times["GaleGround"],
                                                            t5, tw, total))


if __name__ == "__main__":
    main()
