#!/usr/bin/env python3
"""Runs scripts/check_layers.py on one fixture tree and expects it to fail
with exactly the one fault the tree was made to hold.

    python3 scripts/tests/check_layers_fixtures.py CASE

Each tree under scripts/tests/layers/ holds one broken include (or one
cycle) among files that are otherwise in their right places.
"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

# case: what the one fault line must say.
EXPECTED = {
    # kit includes model, the floor above it
    "upward": "gui/foundation/core/kit (floor 20) reaches up to gui/foundation/core/model",
    # "../project/case_file.h" from the model floor
    "relative": "includes \"../project/case_file.h\": gui/foundation/core/model (floor 21) "
                "reaches up to gui/foundation/core/project",
    # <gui/foundation/core/drawdata/...> from the results floor
    "angle": "includes <gui/foundation/core/drawdata/drawing_data.h>: "
             "gui/foundation/core/results (floor 22) reaches up",
    # an engine includes the GUI kit
    "engines": "engines/gale2 (floor 2) reaches up to gui/foundation/core/kit",
    # the cases part's dialog includes a design-site dialog
    "qt_parts": "the cases part's Qt classes include the designsite part's",
    # the control-file writer includes Gale5's input checks
    "sideways": "gui/foundation/core/chain may not include engines/gale5",
    # an engine header that the engine does not export
    "private": "a header private to engines/galewsr",
    # two units of the kit include each other
    "cycle": "include cycle between gui/foundation/core/kit/folders, gui/foundation/core/kit/paths",
}


def main():
    case = sys.argv[1]
    run = subprocess.run(
        [sys.executable, os.path.join(HERE, "..", "check_layers.py"),
         os.path.join(HERE, "layers", case)],
        capture_output=True, text=True)
    lines = run.stdout.splitlines()
    faults = [l for l in lines[:-1] if not l.startswith("note: ")]
    print(run.stdout, end="")
    if run.returncode != 1:
        print(f"FAILED: exit code {run.returncode}, expected 1")
        return 1
    if len(faults) != 1 or EXPECTED[case] not in faults[0]:
        print(f"FAILED: expected one fault saying: {EXPECTED[case]}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
