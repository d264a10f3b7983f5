#!/usr/bin/env python3
"""Checks that the folders of gui/ include only folders at or below them.

    python3 scripts/check_layers.py [source-root]

Every folder of gui/ has a rank in LAYERS below (the longest listed prefix
of a file's path decides; tests/, bench/ and screenshots/ share the rank of
the folder they sit in). A file may include a gui/ header only from a folder
of the same or a lower rank: arrows point down, or stay within one level.
Folders of one rank are siblings: the parts of the program may use each
other's toolkit-free cores, never the program above them. A file under gui/
that no listed folder holds fails too, so that a new folder gets its place
in the table before it gets code.

Prints each upward include as file:line and exits 1 when there is any.
"""
import os
import re
import sys

# (folder, rank): lower ranks sit below higher ones.
LAYERS = [
    ("gui/testkit", 0),
    # The toolkit-free foundation, by domain.
    ("gui/foundation/core/kit", 10),  # files, paths, namelists, dates, process runner, UI service
    ("gui/foundation/core/model", 20),  # the case model and the records the files share
    ("gui/foundation/core/results", 30),  # the engines' result files and their readers
    ("gui/foundation/core/chain", 40),  # the control files that drive the engines
    ("gui/foundation/core/project", 50),  # project, case and site-list files, case folders
    ("gui/foundation/core/drawdata", 60),  # result conversion, drawing data, maps, contours
    # The Qt foundation and the command-line driver of the core.
    ("gui/foundation/qt", 70),
    ("gui/foundation/tools", 80),
    # The desktop program: the document/view framework, its parts, the shell.
    ("gui/talvengale/docview/core", 90),
    ("gui/talvengale/docview", 95),
    ("gui/talvengale/views/core", 100),
    ("gui/talvengale/views/tcgraph/core", 100),
    ("gui/talvengale/views/topo/core", 100),
    ("gui/talvengale/designsite/core", 100),
    ("gui/talvengale/cases/core", 100),
    ("gui/talvengale/views", 110),
    ("gui/talvengale/designsite", 110),
    ("gui/talvengale/cases", 110),
    ("gui/talvengale/shell/core", 120),
    ("gui/talvengale/shell", 130),
]

SOURCE_EXT = (".cpp", ".h", ".hpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*"(gui/[^"]+)"')


def rank_of(path):
    best = None
    for folder, rank in LAYERS:
        if (path == folder or path.startswith(folder + "/")) and (
                best is None or len(folder) > len(best[0])):
            best = (folder, rank)
    return best


def check(root):
    faults = []
    for top, _, files in os.walk(os.path.join(root, "gui")):
        for name in sorted(files):
            if not name.endswith(SOURCE_EXT):
                continue
            rel = os.path.relpath(os.path.join(top, name), root).replace(os.sep, "/")
            own = rank_of(rel)
            if own is None:
                faults.append(f"{rel}: its folder has no rank in scripts/check_layers.py")
                continue
            with open(os.path.join(root, rel), encoding="utf-8") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target = rank_of(m.group(1))
                    if target is None:
                        faults.append(f"{rel}:{number}: includes {m.group(1)}, "
                                      "whose folder has no rank")
                    elif target[1] > own[1]:
                        faults.append(f"{rel}:{number}: {own[0]} includes {m.group(1)} "
                                      f"from {target[0]}, a higher layer")
    return faults


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    faults = check(os.path.abspath(root))
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} fault(s): an include points up a layer or a folder has no rank")
        return 1
    print("gui/ layers: every include points down or within its level")
    return 0


if __name__ == "__main__":
    sys.exit(main())
