#!/usr/bin/env python3
"""The platform's files depend downward only, and program code sees only the
platform's public headers.

A platform file and its header count as one unit; an include from one unit
of platform/ to another is an edge. A cycle means two files each need the
other, which the platform's layering forbids. Program code (toolkit/, stat/,
park/) may include only the headers meant for it."""
import collections
import os
import re
import sys

root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
platform = os.path.join(root, "platform")
PUBLIC = {"console.h", "graphics.h", "random.h", "runtime.h", "cp437.h", "pc_keys.h", "standard.h",
          "text_cells.h", "print_service.h", "program_info.h", "data_tables.h",
          "table_types.h", "language.h"}
include = re.compile(r'#include "platform/([^"]+)"')

deps = collections.defaultdict(set)
for name in os.listdir(platform):
    if not name.endswith((".cpp", ".h")):
        continue
    unit = name.rsplit(".", 1)[0]
    with open(os.path.join(platform, name), encoding="utf-8") as f:
        for header in include.findall(f.read()):
            other = header.rsplit(".", 1)[0]
            if other != unit:
                deps[unit].add(other)

cycles = []
state = {}


def visit(unit, path):
    state[unit] = "open"
    path.append(unit)
    for other in sorted(deps.get(unit, ())):
        if state.get(other) == "open":
            cycles.append(path[path.index(other):] + [other])
        elif other not in state:
            visit(other, path)
    path.pop()
    state[unit] = "done"


for unit in sorted(set(deps) | {d for ds in deps.values() for d in ds}):
    if unit not in state:
        visit(unit, [])

failures = [" -> ".join(c) for c in cycles]
for layer in ("toolkit", "stat", "park"):
    for directory, _, files in os.walk(os.path.join(root, layer)):
        for name in files:
            if not name.endswith((".cpp", ".h")) or name == "main.cpp":
                continue
            path = os.path.join(directory, name)
            with open(path, encoding="utf-8") as f:
                for header in include.findall(f.read()):
                    if header not in PUBLIC:
                        failures.append(f"{os.path.relpath(path, root)} includes platform/{header}")

for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
