#!/usr/bin/env python3
"""Prints, for each header of src/ that declares a record of the client object (a folder's
state.h, connection/roster_state.h, table/hand_state.h, ...), the share of a build's objects that
name it among their dependencies, as Ninja recorded them (`ninja -t deps`): the share of the
objects a change to that header rebuilds. Exits 1 when a share is above the limit.

Usage: tools/state-header-share.py [BUILD_DIR] [--limit PERCENT]
BUILD_DIR is a built Ninja folder (build/release by default); the limit is 40 %.
"""
import argparse
import re
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
# A record's header: state.h of a folder, or a header named after its record (roster_state.h).
STATE_HEADER = re.compile(r"(?:^|/)(?:\w+_)?state\.h$")
OBJECT = re.compile(r"^(\S.*): #deps \d+")


def state_headers(src: Path) -> list[str]:
    return sorted(p.relative_to(src).as_posix() for p in src.rglob("*.h")
                  if STATE_HEADER.search(p.relative_to(src).as_posix()))


def object_deps(build: Path) -> dict[str, set[str]]:
    """Each object of the build and the files its compilation read."""
    out = subprocess.run(["ninja", "-C", str(build), "-t", "deps"], capture_output=True,
                         text=True, check=True).stdout
    deps: dict[str, set[str]] = {}
    current = None
    for line in out.splitlines():
        start = OBJECT.match(line)
        if start:
            current = deps.setdefault(start.group(1), set())
        elif current is not None and line.strip():
            current.add(str(Path(line.strip()).resolve()))
    return deps


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("build", nargs="?", default=str(ROOT / "build" / "release"))
    parser.add_argument("--limit", type=float, default=40.0)
    args = parser.parse_args()
    src = ROOT / "src"
    deps = object_deps(Path(args.build))
    if not deps:
        print(f"no object with recorded dependencies in {args.build} (build it first)")
        return 1
    over = False
    for rel in state_headers(src):
        path = str((src / rel).resolve())
        count = sum(1 for files in deps.values() if path in files)
        share = 100.0 * count / len(deps)
        mark = ""
        if share > args.limit:
            over = True
            mark = f"  above {args.limit:g} %"
        print(f"{rel:32} {count:4} of {len(deps)} objects  {share:5.1f} %{mark}")
    return 1 if over else 0


if __name__ == "__main__":
    sys.exit(main())
