#!/usr/bin/env python3
"""The sample chain's output must not change by accident: runs the chain for
300 years and compares the SHA-256 of every file it writes (and of its printed
table) with the recorded list. The scratch folder, which the control files
and the track lists name (the typhoon database's folder is a full path) and
the console copies name with the engines' folder, is replaced by "<out>", the
engines' folder by "<engines>" before hashing, so that the check holds in any
checkout.

usage: check_chain_checksums.py <engine folder> <scratch folder> <recorded list> [--record]
"""
import hashlib
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def digests(engines, out):
    shutil.rmtree(out, ignore_errors=True)
    r = subprocess.run([sys.executable, os.path.join(HERE, "run_chain.py"), engines, out, "--years", "300",
                        "--periods", "20,50,100,500"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    table = r.stdout.replace(out.encode(), b"<out>")
    if r.returncode != 0:
        print(table.decode("utf-8", "replace"))
        sys.exit("FAILED: the chain did not run through")
    result = {"<printed table>": hashlib.sha256(table).hexdigest()}
    for root, _, names in os.walk(out):
        for n in names:
            path = os.path.join(root, n)
            data = open(path, "rb").read()
            data = data.replace(out.encode(), b"<out>")
            if n.endswith("_console.txt"):
                data = data.replace(engines.encode(), b"<engines>")
            result[os.path.relpath(path, out)] = hashlib.sha256(data).hexdigest()
    return result


def main():
    engines, scratch, recorded = sys.argv[1:4]
    got = digests(os.path.abspath(engines), os.path.abspath(scratch))
    if "--record" in sys.argv[4:]:
        with open(recorded, "w") as f:
            for name in sorted(got):
                f.write("%s  %s\n" % (got[name], name))
        return
    want = {}
    for line in open(recorded, encoding="utf-8"):
        digest, name = line.rstrip("\n").split("  ", 1)
        want[name] = digest
    bad = sorted(n for n in set(want) | set(got) if want.get(n) != got.get(n))
    for n in bad:
        print("differs: %s (recorded %s, now %s)" % (n, want.get(n, "absent"), got.get(n, "absent")))
    if bad:
        sys.exit("FAILED: %d of %d files differ from the recorded run" % (len(bad), len(want)))
    print("all %d files as recorded" % len(want))


if __name__ == "__main__":
    main()
