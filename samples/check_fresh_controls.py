#!/usr/bin/env python3
"""The typhoon chain on a case whose control files are all written afresh: a
copy of the sample project without its Gale5.tvi, pointed at a typhoon
database of another period (1955-2010) than the sample's, and its site C
without a ratio file. The desktop program's code writes every control file
(tgcase write-controls), then Gale2, Gale3, GaleGround, Gale5 and, after
tgcase wsr-control, GaleWsr must each exit 0; Gale2.tvi and Gale3.tvi carry
the one database period, and site C is written as a site without ratios.

usage: check_fresh_controls.py <engine folder> <scratch folder> [years]
"""
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import run_chain  # noqa: E402

FIRST, LAST = 1955, 2010


def fail(msg):
    print("FAILED: " + msg)
    sys.exit(1)


def key(text, name):
    m = re.search(r"(?im)^\s*" + re.escape(name) + r"\s*=\s*([^\t!\n]*)", text)
    return m.group(1).strip().rstrip(",") if m else None


def main():
    engines = os.path.abspath(sys.argv[1])
    out = os.path.abspath(sys.argv[2])
    years = int(sys.argv[3]) if len(sys.argv) > 3 else 50
    tgcase = run_chain.default_tgcase(engines)
    shutil.rmtree(out, ignore_errors=True)
    project = os.path.join(out, "project")
    shutil.copytree(os.path.join(HERE, "project"), project)
    case = os.path.join(project, run_chain.CASE_FOLDER)
    os.remove(os.path.join(case, "Gale5.tvi"))
    sites = os.path.join(case, "DesignSites.txt")
    text = open(sites, encoding="utf-8").read()
    text = text.replace("Site(3).ratio_file = './SiteC_ratio.txt'", "Site(3).ratio_file = ''")
    open(sites, "w", encoding="utf-8").write(text)
    os.remove(os.path.join(case, "SiteC_ratio.txt"))
    tgdb = os.path.join(project, "SampleDB.tgdb")
    text = open(tgdb, encoding="utf-8").read()
    text = re.sub(r"Period_Beginning = \d+", "Period_Beginning = %d" % FIRST, text)
    text = re.sub(r"Period_End = \d+", "Period_End = %d" % LAST, text)
    open(tgdb, "w", encoding="utf-8").write(text)
    subprocess.run([sys.executable, os.path.join(HERE, "make_typhoon_db.py"), os.path.join(out, "typhoon-db"),
                    str(FIRST), str(LAST)], check=True, stdout=subprocess.DEVNULL)

    project_file = os.path.join(project, run_chain.PROJECT_FILE)
    r = subprocess.run([tgcase, "write-controls", project_file, "--years", str(years)],
                       stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    if r.returncode != 0:
        fail("tgcase write-controls exit %d\n%s" % (r.returncode, r.stdout.decode("utf-8", "replace")))

    gale2 = open(os.path.join(case, "Gale2.tvi"), encoding="utf-8").read()
    gale3 = open(os.path.join(case, "Gale3.tvi"), encoding="utf-8").read()
    for name, text in (("Gale2.tvi", gale2), ("Gale3.tvi", gale3)):
        period = (key(text, "db_period_begin"), key(text, "db_period_end"))
        if period != (str(FIRST), str(LAST)):
            fail("%s holds the database period %s, not %d-%d" % (name, period, FIRST, LAST))
    gale5 = open(os.path.join(case, "Gale5.tvi"), encoding="utf-8").read()
    if key(gale5, "Site(3).ratio_file_type") != "-1":
        fail("site C without a ratio file is written with type %s" % key(gale5, "Site(3).ratio_file_type"))

    for engine in ("Gale2", "Gale3", "GaleGround", "Gale5"):
        run_chain.run_engine(engines, engine, case, False)
    run_chain.write_wsr_control(tgcase, project_file, years, 20)
    run_chain.run_engine(engines, "GaleWsr", case, False)
    print("every engine exited 0")


if __name__ == "__main__":
    main()
