#!/usr/bin/env python3
"""Fails when production files include each other in a loop.

check_include_loops.py <source root> [folder ...]

A unit is a header with its source (X.h and X.cpp). Unit A depends on unit B
when A's header or source includes B's header, by its path from the source
root ("gui/...") or relative to the including file. Every group of units that
reach each other through their includes is printed, one line each; the exit
code is 1 when there is one, 0 otherwise. Tests, benchmarks and screenshot
scenes are not production code and are left out. The folders default to gui.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SKIPPED = {'tests', 'bench', 'screenshots'}


def units_of(root, folders):
    units = {}
    for folder in folders:
        for here, dirs, files in os.walk(os.path.join(root, folder)):
            dirs[:] = sorted(d for d in dirs if d not in SKIPPED)
            for name in sorted(files):
                if not name.endswith(('.h', '.cpp')):
                    continue
                rel = os.path.relpath(os.path.join(here, name), root)
                deps = units.setdefault(os.path.splitext(rel)[0], set())
                with open(os.path.join(root, rel), encoding='utf-8', errors='replace') as f:
                    for line in f:
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = m.group(1)
                        if not os.path.exists(os.path.join(root, target)):
                            target = os.path.normpath(os.path.join(os.path.dirname(rel), target))
                        deps.add(os.path.splitext(target)[0])
    return {unit: {d for d in deps if d in units and d != unit} for unit, deps in units.items()}


def loops(units):
    """The strongly connected groups of more than one unit (Tarjan)."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(start):
        work = [(start, iter(sorted(units[start])))]
        index[start] = low[start] = len(index)
        stack.append(start)
        on_stack.add(start)
        while work:
            unit, rest = work[-1]
            step = next(rest, None)
            if step is not None:
                if step not in index:
                    index[step] = low[step] = len(index)
                    stack.append(step)
                    on_stack.add(step)
                    work.append((step, iter(sorted(units[step]))))
                elif step in on_stack:
                    low[unit] = min(low[unit], index[step])
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[unit])
            if low[unit] == index[unit]:
                group = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    group.append(member)
                    if member == unit:
                        break
                if len(group) > 1:
                    found.append(sorted(group))

    for unit in sorted(units):
        if unit not in index:
            visit(unit)
    return sorted(found)


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    root = argv[1]
    groups = loops(units_of(root, argv[2:] or ['gui']))
    for group in groups:
        print('include loop: ' + ' <-> '.join(group))
    return 1 if groups else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
