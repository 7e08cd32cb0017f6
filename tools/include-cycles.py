#!/usr/bin/env python3
"""Checks how the code of src/ includes itself and exits 1 on a fault: an include cycle between
units, an include from one folder into another that the table of allowed folder edges does not
list, or an include of a private header from another folder.

Includes. Every form is read as the compiler reads it with src/ on the include path: a quoted
include is looked for beside the including file first (`"state.h"`, `"../props/state.h"`), then
in src/; an angle-bracket include (`<props/state.h>`) in src/ alone. An include that names no
file of src/ (the standard library, SDL2, ...) is not the layout's concern.

Units. A unit is a .cpp/.h pair (src/connection/packet.cpp and src/connection/packet.h are the
unit connection/packet). Unit A depends on unit B when A's header or source includes B's header.
Every cycle among units is reported, as the units that form it.

The client object. client/client.h declares the Client, which owns every subsystem's state and
forms; it names them ahead and each folder declares its own (table/state.h, window/main_form.h),
and every subsystem includes it. client/client.cpp builds the forms and binds every
subsystem's events, and a form's source (session/frm_exit.cpp) holds handlers that take the
Client. Paired as units, the client and each form would sit in a cycle that says nothing, so the
client object header and each header that defines one of its parts (the state structs and the
forms it names ahead) are units of their own here, apart from their sources. A cycle through the
client object is then a real one, a part whose header reaches client.h again, and is reported
like any other; nothing is left out.

Folders. A folder is the first directory under src/; the platform layer's subfolders
(platform/core, platform/net, ...) and the self-contained window/anigif and video/vcapshow are folders of their own,
and src/main.cpp is the folder "main". From the bottom up they are the platform layer, the wire
(connection), the table window's pictures, sounds, resources and layout (window), the game's
subsystems, the session and the window's commands (commands); docs/architecture.md lists each
folder with the folders it may use. Every include from a file of one folder into another folder
must be an edge of ALLOWED below. The table holds the edges the code has: a new one is a
dependency the layering did not have, most often an upward one (connection/ reaching into a
subsystem, the platform layer into the client), and is refused. Move the code to where it belongs
or, when the dependency is right, add the edge to the table in the same change. The client folder
is listed like any other: it includes the state and form headers of the subsystems, and every
subsystem includes it. A state record or a form the client owns (a member `Type& name;` of
client.h) is a part of the client object wherever its header lies, so an include of its header
is an edge to the client folder: what a folder may use of another folder are its procedures. Those
headers hold data only (a record, a form); what the rest of the client calls of a form, its
showing and its handlers, is declared in a header of its own, which counts like any other. Edges of
the table that no include uses any more are printed as a note, so that the table can shrink.

Private headers. The optional features keep their state behind their hosts: props/state.h and
video/state.h may be included only by files of their own folder. The rest of the client calls
the hosts (props/prop_host.h, video/peer_video.h); tests are not checked.

Usage: tools/include-cycles.py [src folder]
"""
import posixpath
import re
import sys
from pathlib import Path

# The quoted and the angle-bracket form.
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)', re.MULTILINE)
# The client object header; it and the headers it includes are units apart from their sources
# (see "The client object" above).
CLIENT_HEADER = "client/client.h"
# Folders that live inside another folder's directory.
NESTED_FOLDERS = ("window/anigif", "video/vcapshow")

# Headers that only their own folder may include.
PRIVATE = {"props/state.h", "video/state.h"}

# Which folders each folder may include, besides itself.
PLATFORM = {"platform/core", "platform/net", "platform/ui", "platform/raster", "platform/render",
            "platform/sdl", "platform/sdllib", "platform/sound"}
ALLOWED: dict[str, set[str]] = {
    # The platform layer calls nobody above it. The app makes the default name resolver, keeps
    # the download options and starts with the recording sound output.
    "platform/core": {"platform/net", "platform/sound"},
    "platform/net": {"platform/core"},
    "platform/ui": {"platform/core", "platform/raster"},
    "platform/raster": set(),
    "platform/render": {"platform/core", "platform/net", "platform/sdllib", "platform/ui"},
    "platform/sdl": {"platform/core", "platform/render", "platform/sdllib", "platform/ui"},
    # SDL2 and SDL2_ttf, loaded when first needed: the window, the sound output and the text use them.
    "platform/sdllib": set(),
    "platform/sound": {"platform/raster", "platform/sdllib"},
    # The animated-GIF control stands on the platform layer alone.
    "window/anigif": {"platform/core", "platform/net", "platform/raster", "platform/ui"},
    # The video control library stands on the platform layer alone.
    "video/vcapshow": {"platform/core", "platform/net", "platform/raster", "platform/ui"},
    # The wire: the platform layer and the client object, nothing above.
    "connection": {"client", "platform/core", "platform/net", "platform/ui"},
    # The client object: every subsystem's state and forms.
    "client": {"chat", "commands", "connection", "dispatch", "platform/core", "props", "restore",
               "session", "settlement", "table", "video", "window"},
    # The table window's pictures, sounds, resources, layout and dialog style: below every
    # subsystem that shows something; it tells only the video host of the laid-out panels.
    "window": {"client", "connection", "platform/core", "platform/net", "platform/render",
               "platform/sound", "platform/ui", "video", "window/anigif"},
    # The table's reset asks the settlement to clear its own record.
    "table": {"client", "connection", "platform/core", "platform/raster", "platform/ui", "props",
              "settlement", "window", "window/anigif"},
    "settlement": {"client", "connection", "platform/core", "platform/ui", "props", "table",
                   "window"},
    "restore": {"client", "connection", "platform/core", "platform/raster", "platform/ui", "table",
                "window", "window/anigif"},
    "dispatch": {"client", "connection", "platform/core", "platform/ui", "props", "restore",
                 "session", "settlement", "table", "video", "window"},
    "autoplay": {"client", "connection", "dispatch", "platform/core", "platform/ui", "table"},
    "chat": {"client", "connection", "platform/core", "platform/ui", "props", "window"},
    "props": {"chat", "client", "commands", "connection", "platform/core", "platform/ui",
              "settlement", "window"},
    "video": {"client", "connection", "platform/core", "platform/ui", "props", "video/vcapshow",
              "window"},
    # The session: start-up, the scheduler and leaving; the scheduler presses the boss key and shows
    # the result the win animation held back, start-up reads the video switch's file.
    "session": {"autoplay", "chat", "client", "commands", "connection", "dispatch", "platform/core",
                "platform/net", "platform/ui", "props", "settlement", "table", "video", "window"},
    # The table window's commands: the button bar, the keys, the title bar, the settings dialog,
    # the player's card and the mouse over the table, each calling the subsystem it commands.
    "commands": {"chat", "client", "connection", "dispatch", "platform/core", "platform/ui",
                 "props", "session", "settlement", "table", "video", "window"},
    # The program: the client on the real platform.
    "main": {"client", "platform/core", "platform/render", "platform/sdl", "platform/sound",
             "platform/ui", "window/anigif"},
}


def in_src(path: str) -> str | None:
    """A path relative to src/, normalised; None when it leaves src/."""
    path = posixpath.normpath(path)
    return None if path == ".." or path.startswith("../") or path.startswith("/") else path


def includes(rel: str, text: str, names: set[str]) -> list[str]:
    """The files of src/ that the file rel of src/ includes, as src-relative paths."""
    found = []
    for quoted, angled in INCLUDE.findall(text):
        candidates = [posixpath.join(posixpath.dirname(rel), quoted), quoted] if quoted else [angled]
        for candidate in candidates:
            target = in_src(candidate)
            if target in names:
                found.append(target)
                break
    return found


def unit_of(rel: str, split: set[str]) -> str:
    stem = rel.rsplit(".", 1)[0]
    return rel if stem in split else stem


def folder_of(rel: str) -> str:
    for nested in NESTED_FOLDERS:
        if rel.startswith(nested + "/"):
            return nested
    parts = rel.split("/")
    if len(parts) == 1:
        return "main"
    if parts[0] == "platform" and len(parts) > 2:
        return "platform/" + parts[1]
    return parts[0]


def client_parts(texts: dict[str, str]) -> list[str]:
    """The headers of the client object's parts: those that define the types client.h declares
    ahead (struct NetState; class MainForm; ...), and any header it includes."""
    client = texts.get(CLIENT_HEADER, "")
    names = set(texts)
    declared = re.findall(r"^(?:struct|class)\s+(\w+);", client, re.MULTILINE)
    parts = set(includes(CLIENT_HEADER, client, names))
    for name in declared:
        definition = re.compile(rf"^(?:struct|class)\s+{name}\b[^;]*$", re.MULTILINE)
        parts.update(rel for rel, text in texts.items()
                     if rel.endswith(".h") and definition.search(text))
    return sorted(parts)


def owned_parts(texts: dict[str, str]) -> set[str]:
    """The headers of the state records and forms the client owns: the types of its reference
    members (NetState& net;), not the hosts it holds through a pointer."""
    client = texts.get(CLIENT_HEADER, "")
    owned = re.findall(r"^\s+(\w+)&\s+\w+;", client, re.MULTILINE)
    found = set()
    for name in owned:
        definition = re.compile(rf"^(?:struct|class)\s+{name}\b[^;]*$", re.MULTILINE)
        found.update(rel for rel, text in texts.items()
                     if rel.endswith(".h") and definition.search(text))
    return found


def read(src: Path):
    """The units' graph, per folder edge the includes that make it, and the includes of a private
    header from another folder."""
    files = sorted(p for p in src.rglob("*") if p.suffix in (".h", ".cpp"))
    names = {p.relative_to(src).as_posix() for p in files}
    texts = {p.relative_to(src).as_posix(): p.read_text(encoding="utf-8") for p in files}
    parts = client_parts(texts)
    split = {name.rsplit(".", 1)[0] for name in [CLIENT_HEADER, *parts]}
    owned = owned_parts(texts)
    graph: dict[str, set[str]] = {}
    folder_edges: dict[tuple[str, str], list[str]] = {}
    private: list[str] = []
    for path in files:
        rel = path.relative_to(src).as_posix()
        unit = unit_of(rel, split)
        deps = graph.setdefault(unit, set())
        for included in includes(rel, texts[rel], names):
            target = unit_of(included, split)
            if target != unit:
                deps.add(target)
            edge = (folder_of(rel), folder_of(included))
            if edge[0] not in (edge[1], "client") and included in owned:
                edge = (edge[0], "client")
            if edge[0] != edge[1]:
                folder_edges.setdefault(edge, []).append(f"{rel} includes {included}")
                if included in PRIVATE:
                    private.append(f"{rel} includes {included}")
    return graph, folder_edges, private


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
    graph, folder_edges, private = read(src)
    cycles = strongly_connected(graph)
    for component in cycles:
        print("include cycle: " + ", ".join(component))

    refused = sorted(edge for edge in folder_edges if edge[1] not in ALLOWED.get(edge[0], set()))
    for edge in refused:
        print(f"refused folder edge: {edge[0]} -> {edge[1]}")
        for example in folder_edges[edge][:3]:
            print(f"    {example}")
    for folder in sorted(ALLOWED):
        for target in sorted(ALLOWED[folder]):
            if (folder, target) not in folder_edges:
                print(f"note: allowed edge {folder} -> {target} is no longer used")
    for line in private:
        print(f"private header included from another folder: {line}")
    unknown = sorted({edge[0] for edge in folder_edges} - set(ALLOWED))
    for folder in unknown:
        print(f"folder {folder} has no entry in the table of allowed edges")

    if not cycles:
        print(f"no include cycle among {len(graph)} units")
    if not refused:
        print(f"no refused edge among {len(folder_edges)} folder edges")
    if not private:
        print(f"no private header included from another folder ({', '.join(sorted(PRIVATE))})")
    return 1 if cycles or refused or private else 0


if __name__ == "__main__":
    sys.exit(main())
