#!/usr/bin/env python3
"""Checks the includes of src/ and tools/ against the rooms of docs/architecture.md.

A file may include headers of its own room and of the rooms below it, never of a
room above; and no two modules (a header with its source) may include each
other, directly or round a longer loop. Prints every breach and exits 1 when
there is one. Usage: include_rooms.py SOURCE_FOLDER
"""

import os
import re
import sys

# The rooms from the lowest to the highest, as docs/architecture.md lists them.
# A new folder under src/ must be given its place here.
ROOMS = [
    "errors", "platform", "cells", "files", "config", "log", "plan", "record",
    "disposition", "revision", "report", "conversion", "suggest", "run", "tools",
]

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def sources(top):
    """Every C++ file under src/ and tools/, as (room, module, path)."""
    for base in ("src", "tools"):
        for folder, _, names in os.walk(os.path.join(top, base)):
            for name in sorted(names):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(folder, name)
                relative = os.path.relpath(path, os.path.join(top, "src"))
                if base == "tools":
                    room, module = "tools", "tools/" + os.path.splitext(name)[0]
                else:
                    room = relative.split(os.sep)[0]
                    module = os.path.splitext(relative)[0].replace(os.sep, "/")
                yield room, module, path


def module_of(include):
    """The module that an include such as "cells/workbook.h" names."""
    return os.path.splitext(include)[0]


def find_loop(graph):
    """One loop of the module graph as a list of modules, or None."""
    state = {}
    for start in sorted(graph):
        if start in state:
            continue
        stack = [(start, iter(sorted(graph[start])))]
        path = [start]
        state[start] = "open"
        while stack:
            node, children = stack[-1]
            child = next(children, None)
            if child is None:
                state[node] = "done"
                stack.pop()
                path.pop()
                continue
            if child not in graph:
                continue
            if state.get(child) == "open":
                return path[path.index(child):] + [child]
            if child not in state:
                state[child] = "open"
                stack.append((child, iter(sorted(graph[child]))))
                path.append(child)
    return None


def main(top):
    breaches = []
    graph = {}
    rank = {room: place for place, room in enumerate(ROOMS)}
    for room, module, path in sources(top):
        if room not in rank:
            breaches.append(f"{path}: the room {room} has no place in the list of rooms")
            continue
        graph.setdefault(module, set())
        with open(path, encoding="utf-8") as text:
            for number, line in enumerate(text, 1):
                found = INCLUDE.match(line)
                if not found or "/" not in found.group(1):
                    continue
                included = found.group(1)
                target = included.split("/")[0]
                if target not in rank:
                    continue  # a library's header, such as nlohmann/json.hpp
                if rank[target] > rank[room]:
                    breaches.append(f"{path}:{number}: the room {room} includes {included}, "
                                    f"of the higher room {target}")
                if module_of(included) != module:
                    graph[module].add(module_of(included))
    loop = find_loop(graph)
    if loop:
        breaches.append("modules that include each other: " + " -> ".join(loop))
    for breach in breaches:
        print(breach)
    return 1 if breaches else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
