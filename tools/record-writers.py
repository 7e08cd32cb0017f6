#!/usr/bin/env python3
"""Checks that each record of the client object is written only by its own folder, and exits 1
on a write from elsewhere.

The compiler checks it. Each source of src/ that may use the client object is compiled once
more, syntax only, with TC_RECORD_CHECK and the macro of its folder (TC_FOLDER_table for
src/table/*.cpp); client/record_access.h then gives the client object every other folder's
record as const. An assignment, an increment, a mutating call, a non-const alias or a pass by
non-const reference to another folder's record fails to compile there, and is reported with the
compiler's words. The other folders write a record through the named procedures of its owner;
docs/architecture.md lists the records, their owners and the few named exceptions.

The tests' key to the client's private flags (test::StagingAccess, which the flags name as
their friend) is defined by the tests' support alone: every source is compiled with its
definition (tests/support/staging_access.h, beside src/) seen, so that a source that defines it
again, to reach a flag through it, is refused too.

The flags are the build's: each source is compiled as compile_commands.json compiles it (or the
unity batch that holds it), with the same include paths and definitions. The sources of one
folder are compiled eight at a time, as one unit; a unit that fails is compiled again source by
source, so that each refusal names its source. Without a compile_commands.json the sources are
compiled with src/ on the include path alone.

Usage: tools/record-writers.py [SRC] [--compile-commands FILE] [-j JOBS]
SRC is the src/ folder (the repository's by default); FILE is build/release's, else build/dev's,
when there is one.
"""
import argparse
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
# Folders that cannot reach the client object: the platform layer and the two self-contained
# libraries (tools/include-cycles.py refuses their includes of it).
OUTSIDE = ("platform/", "window/anigif/", "video/vcapshow/")
# A source of a unity batch, as CMake writes it into the batch.
BATCH_MEMBER = re.compile(r'^#include "([^"]+)"', re.MULTILINE)
ERROR = re.compile(r"^(.+?):(\d+):(?:\d+:)? (?:fatal )?error: (.*)$")
# Lines of the compiler's words kept per refused source.
SHOWN_LINES = 12
# Sources of one folder compiled as one unit, as the build's unity batches are: the headers are
# read once a batch.
BATCH = 8
# The tests' key to the client's private flags, seen by every source (beside src/).
KEY_HEADER = "tests/support/staging_access.h"


def folder_of(rel: str) -> str:
    """The folder a source of src/ belongs to, as a name a macro can carry."""
    parts = rel.split("/")
    return "main" if len(parts) == 1 else parts[0]


def compiler() -> list[str]:
    for name in (os.environ.get("CXX", ""), "c++", "g++", "clang++"):
        if name and shutil.which(shlex.split(name)[0]):
            return shlex.split(name)
    sys.exit("record-writers: no C++ compiler found (set CXX)")


def default_commands() -> Path | None:
    for preset in ("release", "dev"):
        path = ROOT / "build" / preset / "compile_commands.json"
        if path.is_file():
            return path
    return None


def build_commands(path: Path) -> dict[str, tuple[list[str], str]]:
    """For each source the build compiles, the command that compiles it (without its input and
    output) and the folder it runs in; a source of a unity batch gets the batch's command."""
    found: dict[str, tuple[list[str], str]] = {}
    for entry in json.loads(path.read_text(encoding="utf-8")):
        words = entry.get("arguments") or shlex.split(entry["command"])
        directory = entry.get("directory", ".")
        file = os.path.realpath(os.path.join(directory, entry["file"]))
        command = []
        skip = False
        for word in words:
            if skip:
                skip = False
            elif word in ("-o", "-c", "-MF", "-MT", "-MQ"):
                skip = True
            elif word in ("-MD", "-MMD") or os.path.realpath(os.path.join(directory, word)) == file:
                pass
            else:
                command.append(word)
        members = [file]
        if "/Unity/" in file and os.path.isfile(file):
            members = [os.path.realpath(m) for m in
                       BATCH_MEMBER.findall(Path(file).read_text(encoding="utf-8"))]
        for member in members:
            found.setdefault(member, (command, directory))
    return found


def compile_syntax(command: list[str], directory: str, rel_folder: str, inputs: list[Path],
                   key: Path | None) -> tuple[int, str]:
    """Compiles the inputs as one unit, syntax only, seen from the folder."""
    run = [*command, "-fsyntax-only", "-w", "-DTC_RECORD_CHECK", f"-DTC_FOLDER_{rel_folder}"]
    if key:
        run += ["-include", str(key)]
    with tempfile.TemporaryDirectory() as scratch:
        unit = Path(scratch) / "batch.cpp"
        unit.write_text("".join(f'#include "{path}"\n' for path in inputs), encoding="utf-8")
        done = subprocess.run([*run, str(unit)], capture_output=True, text=True, cwd=directory,
                              env={**os.environ, "LC_ALL": "C"}, check=False)
    return done.returncode, done.stderr


def errors_of(stderr: str) -> list[str]:
    lines = [line for line in stderr.splitlines() if line.strip()]
    return [line for line in lines if ERROR.match(line)] or lines


def check(batch: list[tuple[Path, str]], command: list[str], directory: str,
          key: Path | None) -> list[tuple[str, list[str]]]:
    """The sources of one batch (one folder, one command) that do not compile, with the
    compiler's errors. The batch compiles as one unit; when it fails, each source is compiled on
    its own, so that each refusal is told of the source that makes it."""
    folder = folder_of(batch[0][1])
    code, _ = compile_syntax(command, directory, folder, [path for path, _ in batch], key)
    if code == 0:
        return []
    refused = []
    for path, rel in batch:
        code, stderr = compile_syntax(command, directory, folder, [path], key)
        if code != 0:
            refused.append((rel, errors_of(stderr)))
    return refused


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("src", nargs="?", default=str(ROOT / "src"))
    parser.add_argument("--compile-commands", type=Path, default=None)
    parser.add_argument("-j", "--jobs", type=int, default=os.cpu_count() or 1)
    args = parser.parse_args()
    src = Path(args.src).resolve()
    commands_file = args.compile_commands
    if commands_file is None and src == (ROOT / "src").resolve():
        commands_file = default_commands()
    known = build_commands(commands_file) if commands_file else {}
    plain = [*compiler(), "-std=c++20", f"-I{src}"]
    key = src.parent / KEY_HEADER
    key = key if key.is_file() else None

    # The sources by folder and command, in batches.
    groups: dict[tuple[str, tuple[str, ...], str], list[tuple[Path, str]]] = {}
    count = 0
    for path in sorted(src.rglob("*.cpp")):
        rel = path.relative_to(src).as_posix()
        if rel.startswith(OUTSIDE):
            continue
        command, directory = known.get(os.path.realpath(path), (plain, str(src)))
        groups.setdefault((folder_of(rel), tuple(command), directory), []).append((path, rel))
        count += 1
    batches = [(members[i:i + BATCH], list(command), directory)
               for (_, command, directory), members in groups.items()
               for i in range(0, len(members), BATCH)]

    refused = []
    with ThreadPoolExecutor(max(1, args.jobs)) as pool:
        for found in pool.map(lambda b: check(*b, key), batches):
            refused += found
    for rel, errors in sorted(refused):
        print(f"{rel} is refused: it writes another folder's record, defines the tests' key, or "
              "does not compile on its own:")
        for line in errors[:SHOWN_LINES]:
            print(f"    {line}")
        if len(errors) > SHOWN_LINES:
            print(f"    ... {len(errors) - SHOWN_LINES} more")
    if refused:
        print(f"{len(refused)} of {count} sources refused")
        return 1
    print(f"no source writes another folder's record ({count} sources, each record const "
          "outside its folder)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
