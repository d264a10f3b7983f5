#!/usr/bin/env python3
"""Prepares the sample project for the map windows' screenshots: runs the
typhoon chain with run_chain.py into <output folder>, then gives the typhoon
database the RDSCt/ folder where the best-track map looks for the track files
(the generated database keeps them in its top folder, so RDSCt is a link to
it).

usage: prepare_map_sample.py <engine folder> <output folder> [--years N]
"""
import argparse
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("engines")
    parser.add_argument("out")
    parser.add_argument("--years", type=int, default=300)
    args = parser.parse_args()
    if os.path.exists(args.out):
        shutil.rmtree(args.out)
    subprocess.run([sys.executable, os.path.join(HERE, "run_chain.py"), args.engines, args.out,
                    "--years", str(args.years), "--quiet"], check=True)
    rdsct = os.path.join(args.out, "typhoon-db", "RDSCt")
    if not os.path.exists(rdsct):
        os.symlink(".", rdsct)
    print("map sample ready in %s" % args.out)


if __name__ == "__main__":
    main()
