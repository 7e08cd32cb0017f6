#!/usr/bin/env python3
"""Lists the include cycles between the units of src/ and exits 1 when there is one.

A unit is a .cpp/.h pair (src/connection/packet.cpp and src/connection/packet.h are the unit
connection/packet). Unit A depends on unit B when A's header or source includes B's header. The
client object (client/client) owns every subsystem's state and forms and is included everywhere,
so the paths through it are left out; every other cycle is reported, as the units that form it.

Usage: tools/include-cycles.py [src folder]
"""
import re
import sys
from pathlib import Path

CLIENT_UNIT = "client/client"
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)


def units(src: Path) -> dict[str, set[str]]:
    graph: dict[str, set[str]] = {}
    files = [p for p in src.rglob("*") if p.suffix in (".h", ".cpp")]
    names = {p.relative_to(src).with_suffix("").as_posix() for p in files}
    for path in files:
        unit = path.relative_to(src).with_suffix("").as_posix()
        deps = graph.setdefault(unit, set())
        for included in INCLUDE.findall(path.read_text(encoding="utf-8")):
            target = Path(included).with_suffix("").as_posix()
            if target in names and target != unit:
                deps.add(target)
    return graph


def strongly_connected(graph: dict[str, set[str]]) -> list[list[str]]:
    """Tarjan's algorithm, without recursion so that deep include chains do not matter."""
    index: dict[str, int] = {}
    low: dict[str, int] = {}
    on_stack: set[str] = set()
    stack: list[str] = []
    found: list[list[str]] = []
    counter = 0
    for root in sorted(graph):
        if root in index:
            continue
        work = [(root, iter(sorted(graph[root])))]
        index[root] = low[root] = counter
        counter += 1
        stack.append(root)
        on_stack.add(root)
        while work:
            node, children = work[-1]
            child = next(children, None)
            if child is not None:
                if child not in index:
                    index[child] = low[child] = counter
                    counter += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(graph.get(child, ())))))
                elif child in on_stack:
                    low[node] = min(low[node], index[child])
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == node:
                        break
                if len(component) > 1:
                    found.append(sorted(component))
    return found


def main() -> int:
    src = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "src")
    graph = units(src)
    graph.pop(CLIENT_UNIT, None)
    for deps in graph.values():
        deps.discard(CLIENT_UNIT)
    cycles = strongly_connected(graph)
    for component in cycles:
        print("include cycle: " + ", ".join(component))
    if not cycles:
        print(f"no include cycle among {len(graph)} units")
    return 1 if cycles else 0


if __name__ == "__main__":
    sys.exit(main())
