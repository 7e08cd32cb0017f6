#!/usr/bin/env python3
"""Compiles a source file without linking and passes when the compiler refuses exactly the lines
marked `// refused: PATTERN`, each with an error that matches PATTERN (a regular expression), and
nothing else: an error on any other line, or in a header, fails the test as a line that compiles
does.

Usage: expect_refusals.py SOURCE COMPILER [FLAG...]
"""
import os
import re
import subprocess
import sys
from pathlib import Path

MARK = re.compile(r"//\s*refused:\s*(.+?)\s*$")
ERROR = re.compile(r"^(.+?):(\d+):(?:\d+:)? (?:fatal )?error: (.*)$")


def main() -> int:
    source = Path(sys.argv[1]).resolve()
    compiler = sys.argv[2:]
    expected = {}
    for number, line in enumerate(source.read_text(encoding="utf-8").split("\n"), start=1):
        mark = MARK.search(line)
        if mark:
            expected[number] = re.compile(mark.group(1))
    # The C locale keeps the compiler's quotes plain.
    done = subprocess.run([*compiler, "-fsyntax-only", str(source)], capture_output=True,
                          text=True, env={**os.environ, "LC_ALL": "C"}, check=False)
    errors: dict[int, list[str]] = {}
    unexpected = []
    for line in done.stderr.split("\n"):
        error = ERROR.match(line)
        if not error:
            continue
        path, number, message = Path(error.group(1)).resolve(), int(error.group(2)), error.group(3)
        if path == source and number in expected:
            errors.setdefault(number, []).append(message)
        else:
            unexpected.append(line)
    faults = 0
    for number, pattern in sorted(expected.items()):
        found = errors.get(number, [])
        if any(pattern.search(message) for message in found):
            print(f"line {number} refused: {found[0]}")
        else:
            faults += 1
            print(f"line {number} not refused as expected ({pattern.pattern}): {found or 'compiles'}")
    for line in unexpected:
        faults += 1
        print(f"unexpected error: {line}")
    if faults:
        print(done.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
