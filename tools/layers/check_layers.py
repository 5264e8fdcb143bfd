#!/usr/bin/env python3
"""Keeps the source folders' floors honest.

Reads every #include "..." under src/ and fails when a folder includes a folder
on a higher floor, when two folders include each other, or when the
simulation core includes anything that draws or reaches the machine. The floor
order below is the one place it is written down.

Usage: check_layers.py SRC_DIR [--graph]
  --graph  also prints the folder-to-folder include graph.
"""
import os
import re
import sys

# Bottom to top. A folder may include folders on its own floor's list only
# when it is itself (siblings on one floor stay apart), and any folder on a
# lower floor.
FLOORS = [
    ["base"],
    ["host"],
    ["system"],
    ["gfx", "store"],
    ["sim"],
    ["units"],
    # The operating plan as a linear program, over the process models.
    ["planner"],
    ["ui"],
    ["unit_windows"],
    ["plan", "record"],
    ["views"],
    ["animation"],
    ["shell"],
    # The machine adapters: only the entry points include them.
    ["host/headless", "host/sdl", "host/web"],
    # The entry points (main.cpp, web_main.cpp).
    ["."],
]

# The simulation core runs in a batch run with no screen and no machine: it
# may lean on these folders alone, whatever the floors allow.
CORE = {"store", "sim", "units", "planner"}
CORE_MAY_INCLUDE = {"base", "system", "store", "sim", "units", "planner"}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folder_of(path, src):
    """The folder a file belongs to: its directory under src, with the web
    host's bundled zlib counted as part of the web host."""
    rel = os.path.relpath(os.path.dirname(path), src)
    if rel.startswith("host/web"):
        return "host/web"
    return rel


def floor_index():
    index = {}
    for n, floor in enumerate(FLOORS):
        for folder in floor:
            index[folder] = n
    return index


def read_edges(src):
    """{(from_folder, to_folder): [(file, line_no, include)]}"""
    edges = {}
    for root, _dirs, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(root, name)
            frm = folder_of(path, src)
            with open(path, encoding="utf-8", errors="replace") as f:
                for no, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    inc = m.group(1)
                    target = os.path.join(src, inc)
                    if not os.path.exists(target):
                        # Relative to the including file (zlib.h beside the web host).
                        local = os.path.join(root, inc)
                        if os.path.exists(local):
                            target = local
                        else:
                            continue
                    to = folder_of(target, src)
                    if to == frm:
                        continue
                    edges.setdefault((frm, to), []).append(
                        (os.path.relpath(path, src), no, inc))
    return edges


def check(src):
    index = floor_index()
    edges = read_edges(src)
    faults = []
    for (frm, to), sites in sorted(edges.items()):
        where = "; ".join(f"{p}:{n} includes {i}" for p, n, i in sites[:3])
        if frm not in index or to not in index:
            unknown = frm if frm not in index else to
            faults.append(f"folder {unknown} has no floor (add it to FLOORS): {where}")
            continue
        if index[to] > index[frm]:
            faults.append(f"{frm} includes {to}, a higher floor: {where}")
        elif index[to] == index[frm]:
            faults.append(f"{frm} includes {to}, a folder on the same floor: {where}")
        if frm in CORE and to not in CORE_MAY_INCLUDE:
            faults.append(f"the simulation core ({frm}) includes {to}: {where}")
        if (to, frm) in edges and frm < to:
            faults.append(f"{frm} and {to} include each other")
    return edges, faults


def main(argv):
    if len(argv) < 2:
        print(__doc__)
        return 2
    src = argv[1]
    edges, faults = check(src)
    if "--graph" in argv:
        graph = {}
        for frm, to in edges:
            graph.setdefault(frm, set()).add(to)
        index = floor_index()
        for frm in sorted(graph, key=lambda f: (-index.get(f, 99), f)):
            print(f"{frm} -> {', '.join(sorted(graph[frm], key=lambda f: (-index.get(f, 99), f)))}")
    for fault in faults:
        print("layering: " + fault)
    if faults:
        print(f"layering: {len(faults)} fault(s)")
        return 1
    print(f"layering: {len(edges)} folder-to-folder include edges, all downward")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
