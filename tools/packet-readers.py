#!/usr/bin/env python3
"""Lists the code of src/ that reads the current received message outside the wire and the
dispatcher, and exits 1 when there is any.

The client keeps the packet it read last as its current message: the bytes `Msg` and the decoded
record `info` of the connection state (`c.net`). Only connection/, which reads a packet into them,
and dispatch/, which hands each handler what it needs, may read them. Everything below the
dispatcher gets the record or the bytes it needs as arguments, so that it can be called as well
with bytes that are not the packet of the moment (a table snapshot, a kept message).

A read is `net.Msg` or `net.info` (through `c.net`, `c().net`, ...), or `Msg` or `info` through a
name bound to the connection state (`NetState& n = c.net;` then `n.info`). Comments are not code.

Usage: tools/packet-readers.py [src folder]
"""
import re
import sys
from pathlib import Path

# The folders that may read the current message.
ALLOWED = ("connection", "dispatch")

DIRECT = re.compile(r"\bnet\s*\.\s*(Msg|info)\b")
# A name bound to the connection state: a reference or pointer of type NetState (const on either
# side), or an auto reference to some client's net.
BOUND = re.compile(r"\bNetState(?:\s+const)?\s*[&*]\s*(\w+)|\bauto\s*[&*]\s*(\w+)\s*=\s*[^;]*\bnet\s*;")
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
        names = {n for pair in BOUND.findall(code) for n in pair if n}
        through = (re.compile(r"\b(" + "|".join(sorted(names)) + r")\s*(\.|->)\s*(Msg|info)\b")
                   if names else None)
        for number, line in enumerate(code.split("\n"), start=1):
            if DIRECT.search(line) or (through and through.search(line)):
                yield f"{rel}:{number}: {line.strip()}"


def main() -> int:
    src = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "src")
    found = list(offenders(src))
    for line in found:
        print("reads the current message: " + line)
    if found:
        print(f"{len(found)} reads of Msg or info outside {' and '.join(ALLOWED)}/")
        return 1
    print(f"no read of Msg or info outside {' and '.join(ALLOWED)}/")
    return 0


if __name__ == "__main__":
    sys.exit(main())
