#!/usr/bin/env python3
"""Chain benchmark: wall time of each engine of the typhoon chain on the
sample project's case for a number of simulated years and 1, 10 and 100 design sites
(the sample's three sites repeated under new names in the case's design-site
list and Gale5.tvi; Gale5.tvi is then rewritten, the site summaries and
GaleWsr.tvi written by the desktop program's code through tgcase), printed as a table with the summary
step (tgcase wsr-control) in its own column. Gale5 writes about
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


def with_sites(case, n, list_text, gale5_text):
    """Gives the case n design sites, cycling through the sample's three, each
    renamed <name>_<i> with an output file of that name: in the design-site
    list (`list_text`, which names the sites) and in Gale5.tvi (`gale5_text`,
    whose per-site values, such as a site without a ratio file, a case folder
    takes over from the list's)."""
    head, rest = list_text.split("SiteNum = ", 1)
    blocks = re.findall(r"(?s)(Site\(\d+\)\.SiteName.*?Site\(\d+\)\.dws_result_file = [^\n]*)\n", rest)
    out = [head, "SiteNum = %d\n" % n]
    for i in range(1, n + 1):
        b = re.sub(r"Site\(\d+\)", "Site(%d)" % i, blocks[(i - 1) % len(blocks)])
        b = re.sub(r"(SiteName = '[^']*)'", r"\1_%d'" % i, b)
        b = re.sub(r"_result\.txt'", "_%d_result.txt'" % i, b)
        out.append(b + "\n")
    out.append("/\n")
    open(os.path.join(case, "DesignSites.txt"), "w", encoding="utf-8", newline="\n").write("".join(out))

    head, rest = gale5_text.split("n_site = ", 1)
    blocks = re.findall(r"(?s)\n(Site\(\d+\)\.height.*?Site\(\d+\)\.output_file = '[^']*'\n)", rest)
    tail = rest[rest.index("\n! call Part5 function"):]
    out = [head, "n_site = %d\t!n_site\n" % n]
    for i in range(1, n + 1):
        b = re.sub(r"Site\(\d+\)", "Site(%d)" % i, blocks[(i - 1) % len(blocks)])
        b = re.sub(r"_result\.txt'", "_%d_result.txt'" % i, b)
        out.append("\n" + b)
    out.append(tail)
    open(os.path.join(case, "Gale5.tvi"), "w", encoding="utf-8", newline="\n").write("".join(out))


def tgcase_run(tgcase, *args):
    r = subprocess.run([tgcase] + list(args), stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                       stderr=subprocess.STDOUT)
    if r.returncode != 0:
        sys.stdout.write(r.stdout.decode("utf-8", "replace"))
        sys.exit("tgcase %s ended with exit code %d" % (args[0], r.returncode))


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
    project = os.path.join(out, "project", run_chain.PROJECT_FILE)
    tgcase = a.tgcase or run_chain.default_tgcase(engines)
    print("Typhoon chain on the sample case, %d simulated years (wall time, s)" % a.years)
    print("%-7s %8s %8s %10s %8s %8s %8s %8s" % ("sites", "Gale2", "Gale3", "GaleGround", "Gale5", "summary",
                                                 "GaleWsr", "total"))
    list_text = open(os.path.join(case, "DesignSites.txt"), encoding="utf-8").read()
    gale5_text = open(os.path.join(case, "Gale5.tvi"), encoding="utf-8").read()
    for n in [int(s) for s in a.sites.split(",")]:
        with_sites(case, n, list_text, gale5_text)
        tgcase_run(tgcase, "write-controls", project, "--years", str(a.years), "--requests", "0x10")
        t5 = timed(engines, "Gale5", case)
        # The step rows (about 75 kB per site and simulated year) are not
        # needed further; removing them keeps large runs within the disk.
        for label, ymx in run_chain.site_list(case):
            step_rows = ymx.replace("_ymxV", "")
            if os.path.exists(step_rows):
                os.remove(step_rows)
        t0 = time.perf_counter()
        tgcase_run(tgcase, "wsr-control", project, "--years", str(a.years), "--period", "50")
        ts = time.perf_counter() - t0
        tw = timed(engines, "GaleWsr", case)
        total = times["Gale2"] + times["Gale3"] + times["GaleGround"] + t5 + ts + tw
        print("%-7d %8.3f %8.3f %10.3f %8.3f %8.3f %8.3f %8.3f" % (n, times["Gale2"], times["Gale3"],
                                                                  times["GaleGround"], t5, ts, tw, total))

if __name__ == "__main__":
    main()
