#!/usr/bin/env python3
"""Checks the include layers of the whole tree: engines, drawlib, gui, tools.

    python3 scripts/check_layers.py [source-root]

Prints each fault as file:line and exits 1 when there is any, 0 otherwise.

Folders and floors. FOLDERS gives every folder that holds code its floor and
the folders it may include besides itself. A file belongs to the deepest
listed folder that holds it; the test side of a folder (its tests/, testkit/,
bench/, screenshots/ and sheet/ sub-folders, at any depth) belongs to that
folder. A file in a folder that the table does not list fails, so that a new
folder gets its place before it gets code. The table is checked against
itself: a folder may name only folders below its floor, or beside it on the
same floor, never one above. In short: engines/common is lowest; the engines
include only engines/common, the shared engine libraries and the headers
other engines export, never drawlib, gui or tools; drawlib includes at most
engines/common; the GUI core's floors kit < model < results < chain < project
< drawdata each include only those before them; the desktop program's parts
(views, designsite, cases) stand on the document/view framework and share
with each other only their toolkit-free cores (*/core): one part's Qt classes
never include another part's, and only the shell above them wires the Qt
classes together; the tools stand on tools/common and never include one
another.

Resolving. Every #include is taken, quoted or angle-bracketed, and resolved
as the compiler resolves it: a quoted name first against the including
file's folder (so "../x.h" is the file it names), then against the include
directories; an angle-bracketed name against the include directories only.
A name that resolves to no file of the tree (the C++ and Qt headers, fmt,
GoogleTest) is left alone.

Private headers. Every target's include directories are the source root and
engines/ (talven_text makes both PUBLIC, and every library links it), so the
compiler finds every header of the tree from every target: the include
directories give no component a private folder, and what a component offers
is stated here instead. An engine's folder is one component (its
<Engine>_core library and its program); its headers are private to it, but
for the headers listed in EXPORTS: the records and limits that the desktop
side and the engines built on it are written against. engines/common,
engines/windfield and engines/timeseries/common are libraries made to be
shared: all their headers are public. In gui/ and tools/ a folder's headers
are public to the folders that may include it. Tests are the exception: a
file on the test side may include any header of its own folder, of the
folders its folder may include and of any folder on a lower floor, the
engines' private headers among them (tests judge the desktop's verdicts
against the engines' own readers), and the engines' test support (tests/,
testkit/) from anywhere in the engines. Production code never includes a
test-side file.

Include cycles. A header and its source file are one unit; an include from
one unit to another is an edge. Every cycle among production units (the test
side left out) fails, but for those in KNOWN_CYCLES, which are being
removed; a known cycle that is gone is noted so its entry can go.
"""
import os
import re
import sys

ENGINE_SHARED = ["engines/common", "engines/windfield", "engines/timeseries/common"]
TIMESERIES = ["engines/common", "engines/timeseries/common"]
GUI_CORE = [
    "gui/foundation/core/kit",
    "gui/foundation/core/model",
    "gui/foundation/core/results",
    "gui/foundation/core/chain",
    "gui/foundation/core/project",
    "gui/foundation/core/drawdata",
]
ENGINE_LIMITS = ["engines/common", "engines/windfield"]  # what the desktop side takes from the engines
GUI_BASE = ENGINE_LIMITS + ["drawlib"] + GUI_CORE + ["gui/foundation/qt"]
DOCVIEW = ["gui/talvengale/docview/core", "gui/talvengale/docview"]
PART_CORES = [
    "gui/talvengale/views/core",
    "gui/talvengale/views/tcgraph/core",
    "gui/talvengale/views/topo/core",
    "gui/talvengale/designsite/core",
    "gui/talvengale/cases/core",
]
TOOL_BASE = GUI_BASE + ["tools/common"]

# (folder, floor, folders it may include besides itself). A lower floor sits
# below a higher one.
FOLDERS = [
    # The engines' shared libraries: text, numerics, engine frame; the wind
    # routines and limits of Gale5 and GaleGround; the time-series modules.
    ("engines/common", 0, []),
    ("engines/windfield", 1, ["engines/common"]),
    ("engines/timeseries/common", 1, ["engines/common"]),
    # The engines, each its own component.
    ("engines/gale2", 2, ["engines/common"]),
    ("engines/gale3", 2, ["engines/common"]),
    ("engines/gale5", 2, ["engines/common", "engines/windfield"]),
    ("engines/galeground", 2, ["engines/common", "engines/windfield"]),
    ("engines/galewsr", 2, ["engines/common"]),
    ("engines/timeseries/tsb_gumbel", 2, TIMESERIES),
    ("engines/timeseries/tsb_rirud1", 2, TIMESERIES),
    ("engines/timeseries/tsb_wcd", 2, TIMESERIES),
    ("engines/timeseries/tsremap", 2, TIMESERIES),
    # Engines built on another engine's exported headers.
    ("engines/timeseries/tsb_razez2", 3, TIMESERIES + ["engines/timeseries/tsb_gumbel"]),
    ("engines/timeseries/tsb_phase3", 3, TIMESERIES + ["engines/timeseries/tsb_gumbel"]),
    ("engines/timeseries/tsb_rodizaze", 3, TIMESERIES + ["engines/timeseries/tsb_gumbel"]),
    ("engines/ctpd", 3, TIMESERIES + ["engines/timeseries/tsremap"]),
    # The drawing library and the Qt tests' shared main.
    ("drawlib", 10, ["engines/common"]),
    ("gui/testkit", 10, []),
    # The GUI core, toolkit-free, floor by floor.
    ("gui/foundation/core/kit", 20, ["engines/common"]),
    ("gui/foundation/core/model", 21, ENGINE_LIMITS + GUI_CORE[:1] + ["engines/gale3"]),  # Gale3's bounds
    ("gui/foundation/core/results", 22, ENGINE_LIMITS + GUI_CORE[:2]),
    ("gui/foundation/core/chain", 23,
     ENGINE_LIMITS + GUI_CORE[:3] + ["engines/gale3", "engines/galewsr"]),
    ("gui/foundation/core/project", 24, ENGINE_LIMITS + GUI_CORE[:4]),
    ("gui/foundation/core/drawdata", 25, ENGINE_LIMITS + GUI_CORE[:5]),
    # The Qt foundation and tgcase, the command-line driver of the core.
    ("gui/foundation/qt", 30, ["engines/common", "engines/windfield", "drawlib"] + GUI_CORE),
    ("gui/foundation/tools", 31, ["engines/common"] + GUI_CORE),
    # The desktop program: the document/view framework, the parts' cores,
    # the parts' Qt classes, the shell on top.
    ("gui/talvengale/docview/core", 40, ["engines/common"] + GUI_CORE),
    ("gui/talvengale/docview", 41, GUI_BASE + ["gui/talvengale/docview/core"]),
    ("gui/talvengale/views/core", 50, ["engines/common"] + GUI_CORE + DOCVIEW[:1]),
    ("gui/talvengale/views/tcgraph/core", 51,
     ["engines/common"] + GUI_CORE + DOCVIEW[:1] + ["gui/talvengale/views/core"]),
    ("gui/talvengale/views/topo/core", 51,
     ["engines/common"] + GUI_CORE + DOCVIEW[:1] + ["gui/talvengale/views/core"]),
    ("gui/talvengale/designsite/core", 50, ["engines/common", "engines/windfield"] + GUI_CORE
     + DOCVIEW[:1]),
    ("gui/talvengale/cases/core", 51, ["engines/common", "engines/windfield"] + GUI_CORE
     + DOCVIEW[:1] + ["gui/talvengale/designsite/core"]),
    ("gui/talvengale/views", 60, GUI_BASE + DOCVIEW + ["gui/talvengale/views/core"]),
    ("gui/talvengale/views/tcgraph", 61,
     GUI_BASE + DOCVIEW + ["gui/talvengale/views/core", "gui/talvengale/views/tcgraph/core",
                           "gui/talvengale/views"]),
    ("gui/talvengale/views/topo", 61,
     GUI_BASE + DOCVIEW + ["gui/talvengale/views/core", "gui/talvengale/views/topo/core",
                           "gui/talvengale/views"]),
    ("gui/talvengale/views/map", 61,
     GUI_BASE + DOCVIEW + ["gui/talvengale/views/core", "gui/talvengale/views"]),
    ("gui/talvengale/designsite", 60, GUI_BASE + DOCVIEW + ["gui/talvengale/designsite/core"]),
    ("gui/talvengale/cases", 60,
     GUI_BASE + DOCVIEW + ["gui/talvengale/cases/core", "gui/talvengale/designsite/core"]),
    ("gui/talvengale/shell/core", 70, ["engines/common"] + GUI_CORE + DOCVIEW[:1] + PART_CORES),
    ("gui/talvengale/shell", 71,
     GUI_BASE + DOCVIEW + PART_CORES + ["gui/talvengale/shell/core",
                                        "gui/talvengale/views", "gui/talvengale/views/tcgraph",
                                        "gui/talvengale/views/topo", "gui/talvengale/views/map",
                                        "gui/talvengale/designsite", "gui/talvengale/cases"]),
    # The tools: what they share, then each tool, then the test over all.
    ("tools/common", 40, GUI_BASE),
    ("tools/tsremapdesk", 51, TOOL_BASE),
    ("tools/blenddesk/core", 50, ["engines/common"] + GUI_CORE),
    ("tools/blenddesk", 51, TOOL_BASE + ["tools/blenddesk/core"]),
    ("tools/comparetpd", 51, TOOL_BASE + ["engines/ctpd"]),  # its control limits
    ("tools/obstoseries/core", 50, ["engines/common"] + GUI_CORE),
    ("tools/obstoseries/qt", 51, TOOL_BASE + ["tools/obstoseries/core"]),
    ("tools/obstoseries", 52, TOOL_BASE + ["tools/obstoseries/core", "tools/obstoseries/qt"]),
    ("tools/tests", 60, TOOL_BASE + ["tools/tsremapdesk", "tools/blenddesk", "tools/comparetpd",
                                     "tools/obstoseries/qt"]),
]

# The Qt parts: (part, its Qt folders). A part's Qt classes never include
# another part's; the parts share only their toolkit-free cores.
QT_PARTS = [
    ("views", ["gui/talvengale/views", "gui/talvengale/views/tcgraph",
               "gui/talvengale/views/topo", "gui/talvengale/views/map"]),
    ("designsite", ["gui/talvengale/designsite"]),
    ("cases", ["gui/talvengale/cases"]),
    ("TsRemapDesk", ["tools/tsremapdesk"]),
    ("BlendDesk", ["tools/blenddesk"]),
    ("CompareTPD", ["tools/comparetpd"]),
    ("ObsToSeries", ["tools/obstoseries/qt", "tools/obstoseries"]),
]

# Libraries made to be shared: every header public.
SHARED_LIBRARIES = set(ENGINE_SHARED)

# The headers an engine offers other folders; the rest of its folder is
# private to it.
EXPORTS = {
    # Gale3's control-value bounds, which the desktop writes Gale3.tvi within.
    "engines/gale3": ["part3_limits.h"],
    # GaleWsr's control group and computation judge GaleWsr.tvi before the
    # desktop writes it (talven_gui_core links GaleWsr_core).
    "engines/galewsr": ["wsr_control_group.h", "recurrence_uncertainty.h"],
    # The ymax parameter group and the modified Gumbel table, shared by the
    # Gumbel-table engines.
    "engines/timeseries/tsb_gumbel": ["ymax_group.h", "modified_gumbel.h"],
    # The correction by direction, which CTPD applies to its profiles.
    "engines/timeseries/tsremap": ["series_correction.h"],
    # The comparison's control limits, which the desktop comparison tool
    # checks its settings against.
    "engines/ctpd": ["control_limits.h"],
}

# Includes of another component's private header that are being removed;
# each passes with a note until its entry goes.
KNOWN_REACHES = [
]

# Include cycles between production units that are being removed; each
# passes with a note until its entry goes. Units are paths without extension.
KNOWN_CYCLES = [
]

TOP_FOLDERS = ("engines", "drawlib", "gui", "tools")
SOURCE_EXT = (".cpp", ".h", ".hpp")
TEST_SIDE = {"tests", "testkit", "bench", "screenshots", "sheet"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
INCLUDE_DIRS = ("", "engines")  # the source root and engines/


def validate_table():
    """Faults of the table itself: unknown or upward folders it names."""
    floors = dict((folder, floor) for folder, floor, _ in FOLDERS)
    faults = []
    for folder, floor, may in FOLDERS:
        for other in may:
            if other not in floors:
                faults.append(f"scripts/check_layers.py: {folder} may include {other}, "
                              "which has no floor")
            elif floors[other] > floor:
                faults.append(f"scripts/check_layers.py: {folder} (floor {floor}) may include "
                              f"{other} (floor {floors[other]}), a higher floor")
    for folder in list(EXPORTS) + [p for _, ps in QT_PARTS for p in ps]:
        if folder not in floors:
            faults.append(f"scripts/check_layers.py: {folder} has no floor")
    return faults


def place_of(path):
    """(folder, test side) of a file path from the root; folder None when
    no listed folder holds it."""
    parts = path.split("/")
    test_side = any(p in TEST_SIDE for p in parts[:-1])
    best = None
    for folder, _, _ in FOLDERS:
        if path.startswith(folder + "/") and (best is None or len(folder) > len(best)):
            best = folder
    if best is None:
        return None, test_side
    rest = path[len(best) + 1:].split("/")[:-1]
    if rest and rest[0] not in TEST_SIDE:
        return None, test_side  # a sub-folder with no place of its own
    return best, test_side


def resolve(root, files, src, kind, name):
    """The tree file an include names, or None."""
    candidates = []
    if kind == '"':
        candidates.append(os.path.normpath(os.path.join(os.path.dirname(src), name)))
    for d in INCLUDE_DIRS:
        candidates.append(os.path.normpath(os.path.join(d, name)))
    for c in candidates:
        c = c.replace(os.sep, "/")
        if c in files:
            return c
    return None


def source_files(root):
    files = set()
    for top in TOP_FOLDERS:
        for d, dirs, names in os.walk(os.path.join(root, top)):
            dirs[:] = sorted(x for x in dirs if not x.startswith("."))
            for name in names:
                if name.endswith(SOURCE_EXT):
                    files.add(os.path.relpath(os.path.join(d, name), root).replace(os.sep, "/"))
    return files


def qt_part_of(folder):
    for part, folders in QT_PARTS:
        if folder in folders:
            return part
    return None


def check_include(src, line, spelt, target, floors, may):
    """The fault of one resolved include, or None."""
    own, own_test = place_of(src)
    other, other_test = place_of(target)
    where = f"{src}:{line}: includes {spelt}"
    if other is None:
        return f"{where}, whose folder has no place in scripts/check_layers.py"
    if other_test and not own_test:
        return f"{where}, test-side code in production code"
    if other == own or (src, target) in KNOWN_REACHES:
        return None
    part, other_part = qt_part_of(own), qt_part_of(other)
    if part and other_part and part != other_part:
        return (f"{where}: the {part} part's Qt classes include the {other_part} part's "
                f"({other}); parts share only their toolkit-free cores")
    allowed = other in may[own]
    if own_test:
        # Tests reach below their floor, private headers included, and the
        # engines' test support from anywhere in the engines.
        if allowed or floors[other] < floors[own]:
            return None
        if other_test and other.startswith("engines/") and own.startswith("engines/"):
            return None
    if not allowed:
        if floors[other] > floors[own]:
            return f"{where}: {own} (floor {floors[own]}) reaches up to {other} (floor {floors[other]})"
        return f"{where}: {own} may not include {other}"
    if own_test:
        return None
    if other.startswith("engines/") and other not in SHARED_LIBRARIES:
        if os.path.relpath(target, other) in EXPORTS.get(other, []):
            return None
        return f"{where}: a header private to {other}"
    return None


def find_cycles(edges):
    """Strongly connected groups of more than one unit (Tarjan)."""
    index, low, stack, on_stack, groups = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        # Iterative depth-first search: the unit graph can be deep.
        work = [(v, iter(sorted(edges.get(v, ()))))]
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        while work:
            node, children = work[-1]
            advanced = False
            for w in children:
                if w not in index:
                    index[w] = low[w] = counter[0]
                    counter[0] += 1
                    stack.append(w)
                    on_stack.add(w)
                    work.append((w, iter(sorted(edges.get(w, ())))))
                    advanced = True
                    break
                if w in on_stack:
                    low[node] = min(low[node], index[w])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                group = set()
                while True:
                    w = stack.pop()
                    on_stack.discard(w)
                    group.add(w)
                    if w == node:
                        break
                if len(group) > 1:
                    groups.append(group)

    for v in sorted(edges):
        if v not in index:
            visit(v)
    return groups


def check(root):
    """(faults, notes) of the tree under `root`."""
    faults = validate_table()
    notes = []
    floors = dict((folder, floor) for folder, floor, _ in FOLDERS)
    may = dict((folder, set(m)) for folder, _, m in FOLDERS)
    files = source_files(root)
    edges = {}
    for src in sorted(files):
        own, own_test = place_of(src)
        if own is None:
            faults.append(f"{src}: its folder has no place in scripts/check_layers.py")
            continue
        with open(os.path.join(root, src), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                target = resolve(root, files, src, m.group(1), m.group(2))
                if target is None:
                    continue
                spelt = m.group(1) + m.group(2) + ('"' if m.group(1) == '"' else ">")
                fault = check_include(src, number, spelt, target, floors, may)
                if fault:
                    faults.append(fault)
                if not own_test and not place_of(target)[1]:
                    a, b = os.path.splitext(src)[0], os.path.splitext(target)[0]
                    if a != b:
                        edges.setdefault(a, set()).add(b)
    for src, target in KNOWN_REACHES:
        if src in files:
            notes.append(f"known reach, being removed: {src} includes {target}")
    for group in find_cycles(edges):
        known = next((k for k in KNOWN_CYCLES if group <= k), None)
        units = ", ".join(sorted(group))
        if known is None:
            faults.append(f"include cycle between {units}")
        else:
            notes.append(f"known include cycle, being removed: {units}")
    for known in KNOWN_CYCLES:
        if all(unit + ".h" not in files and unit + ".cpp" not in files for unit in known):
            continue  # another tree (a fixture)
        if not any(group <= known for group in find_cycles(edges)):
            notes.append("known include cycle is gone, remove its entry: "
                         + ", ".join(sorted(known)))
    return faults, notes


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    faults, notes = check(os.path.abspath(root))
    for note in notes:
        print("note: " + note)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} fault(s) in the include layers")
        return 1
    print("include layers: every include points down or within its floor; no new cycle")
    return 0


if __name__ == "__main__":
    sys.exit(main())
