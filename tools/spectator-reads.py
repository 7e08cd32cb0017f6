#!/usr/bin/env python3
"""Lists the code of src/ that reads the spectator-mode flag itself instead of asking
Spectating(c), and exits 1 when there is any.

The command line sets `SpectatorMode` of the connection state; connection/spectating.h answers
the one question the rest of the client asks of it, `Spectating(c)`, and a procedure that serves
both a player and a spectator is told the answer by its caller. Only connection/, which holds the
flag and the answer, reads it. Setting it (`n.SpectatorMode = ...`, the command line's parser) is
not a read; a comparison (`==`, `!=`) or any other use is. Comments are not code.

Usage: tools/spectator-reads.py [src folder]
"""
import re
import sys
from pathlib import Path

# The folders that may read the flag.
ALLOWED = ("connection",)

# The name, unless a plain assignment follows it.
READ = re.compile(r"\bSpectatorMode\b(?!\s*=(?!=))")
LINE_COMMENT = re.compile(r"//.*$")
BLOCK_COMMENT = re.compile(r"/\*.*?\*/", re.DOTALL)


def strip_comments(text: str) -> str:
    # Block comments keep their line breaks so that line numbers stay right.
    text = BLOCK_COMMENT.sub(lambda m: "\n" * m.group(0).count("\n"), text)
    return "\n".join(LINE_COMMENT.sub("", line) for line in text.split("\n"))


def offenders(src: Path):
    for path in sorted(p for p in src.rglob("*") if p.suffix in (".h", ".cpp")):
        rel = path.relative_to(src).as_posix()
        if rel.split("/")[0] in ALLOWED:
            continue
        code = strip_comments(path.read_text(encoding="utf-8"))
        for number, line in enumerate(code.split("\n"), start=1):
            if READ.search(line):
                yield f"{rel}:{number}: {line.strip()}"


def main() -> int:
    src = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "src")
    found = list(offenders(src))
    for line in found:
        print("reads the spectator-mode flag: " + line)
    allowed = " and ".join(folder + "/" for folder in ALLOWED)
    if found:
        print(f"{len(found)} reads of SpectatorMode outside {allowed}: ask Spectating(c)")
        return 1
    print(f"no read of SpectatorMode outside {allowed}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
