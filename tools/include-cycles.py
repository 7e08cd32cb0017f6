#!/usr/bin/env python3
"""Checks how the code of src/ includes itself and exits 1 on a fault: an include cycle between
units, an include from one folder into another that the table of allowed folder edges does not
list, or an include of a private header from another folder.

Includes. The compiler reads them: each source of src/ is run through its preprocessor with src/
on the include path, as the build compiles it, and so is each header or included fragment (.inc)
that no source reaches. What it opens is what counts, however the include is spelled: beside the
including file or rooted at src/, with "../" or a path that leaves src/ and comes back, in angle
brackets, through a macro, on a continued line, in an included fragment, by #include_next or
#import: every file the compiler enters counts as included by the file it was in. An include
that names no file of src/ (the standard library, SDL2, ...) is not the layout's concern.

Units. A unit is a .cpp/.h pair (src/connection/packet.cpp and src/connection/packet.h are the
unit connection/packet). Unit A depends on unit B when A's header or source includes B's header.
An included fragment (.inc) is a unit of its own. Every cycle among units is reported, as the
units that form it.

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
video/state.h may be included only by files of their own folder, and a header of that folder
that includes one stays in the folder too: a file of another folder that reaches the private
header through the folder's own headers is refused as if it included it. The rest of the client
calls the hosts (props/prop_host.h, video/peer_video.h); tests are not checked.

Usage: tools/include-cycles.py [src folder]
The compiler is $CXX (the build's test sets its own), else the system's c++.
"""
import functools
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import threading
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

# The files of src/ the check reads: sources, headers and the fragments headers include.
SUFFIXES = (".cpp", ".h", ".inc")
# The lines of the preprocessed text that matter: line markers and the include directives.
LINE = re.compile(r"^#.*$", re.MULTILINE)
MARKER = re.compile(r'^#\s*(\d+)\s+"((?:[^"\\]|\\.)*)"((?:\s+\d+)*)')
DIRECTIVE = re.compile(r'^#\s*(?:include_next|include|import)\s*(?:"([^"]+)"|<([^>]+)>)')
# The compiler's word for a header it did not find (GCC's, then Clang's).
MISSING = re.compile(r"fatal error: (?:'([^']+)' file not found|(.+?): No such file or directory)")
# The include directives as written, for making the stand-ins of the headers outside src/ ahead.
SPELLED = re.compile(r'^\s*#\s*(?:include_next|include|import)\s*(?:"([^"]+)"|<([^>]+)>)',
                     re.MULTILINE)
# Runs of the compiler over one batch at most, each after a missing header got its stand-in.
MAX_RUNS = 64
# A batch takes a few seconds; one that takes minutes never ends (headers that include each other
# without an include guard), and is reported instead of waited for.
RUN_SECONDS = 120
# Compiler runs at once, and the batches of files the compiler is given (each file of a batch is
# a unit of its own; a batch spares the compiler's driver a start per file).
PARALLEL_RUNS = 4
BATCHES = 16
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
    # The video's teardown empties the other seats' names through the table's seats.
    "video": {"client", "connection", "platform/core", "platform/ui", "props", "table",
              "video/vcapshow", "window"},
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


def compiler() -> list[str]:
    """The C++ compiler: $CXX, else the system's. Any of them opens the same files."""
    for name in (os.environ.get("CXX", ""), "c++", "g++", "clang++"):
        if name and shutil.which(shlex.split(name)[0]):
            return shlex.split(name)
    sys.exit("include-cycles: no C++ compiler found (set CXX)")


class Preprocessor:
    """Runs the compiler's preprocessor over files of src/ and reads back every include directive
    it meets, in the file that holds it, with the file it names.

    The compiler is given src/ on its include path, as the build gives it, and no other
    directory: the headers of the standard library and of the libraries are empty stand-ins in a
    folder searched last. Their contents name no file of src/, and leaving them out spares each
    run the thousands of lines of the standard library, so that the check takes seconds. A name
    the compiler does not find gets its stand-in and the files are read again, so that one
    missing header does not hide the includes after it."""

    def __init__(self, src: Path, scratch: Path):
        self.src = src
        self.stubs = scratch / "stubs"
        # Deep enough that a missing name with a few "../" in front still lands inside it.
        self.stub_dir = self.stubs.joinpath(*"abcdefgh")
        self.stub_dir.mkdir(parents=True)
        self.command = [*compiler(), "-std=c++20", "-nostdinc", "-nostdinc++", "-w",
                        f"-I{src}", "-idirafter", str(self.stub_dir), "-x", "c++", "-E", "-dI"]
        self.search = [str(src), str(self.stub_dir)]
        self.lock = threading.Lock()

    def stub(self, name: str) -> bool:
        """Makes the empty stand-in of a header name; False when it has one or cannot have one."""
        path = Path(os.path.normpath(self.stub_dir / name))
        if self.stubs not in path.parents:
            return False
        with self.lock:
            if path.exists():
                return False
            path.parent.mkdir(parents=True, exist_ok=True)
            path.touch()
        return True

    def read(self, paths: list[Path]) -> tuple[list[tuple[str, str]], set[str]]:
        """The includes the compiler meets when it compiles each file as a unit of its own, as
        (includer, included) pairs of real paths, and every file it enters."""
        for _ in range(MAX_RUNS):
            try:
                done = subprocess.run([*self.command, *map(str, paths)], capture_output=True,
                                      text=True, cwd=self.src, env={**os.environ, "LC_ALL": "C"},
                                      timeout=RUN_SECONDS, check=False)
            except subprocess.TimeoutExpired:
                names = ", ".join(path.relative_to(self.src).as_posix() for path in paths)
                sys.exit(f"include-cycles: the compiler did not finish with {names} in "
                         f"{RUN_SECONDS} s (headers that include each other without a guard?)")
            missing = [quoted or plain for quoted, plain in MISSING.findall(done.stderr)]
            if not any([self.stub(name) for name in missing]):
                break
        return self.includes(done.stdout)

    @functools.cache
    def real(self, path: str) -> str:
        return os.path.realpath(os.path.join(self.src, path))

    @functools.cache
    def resolve(self, includer: str, quoted: str, angled: str) -> str | None:
        """Where an include that the compiler did not open again points (a header included
        already): the first file of its search order, beside the includer for a quoted name,
        then the include path."""
        dirs = [os.path.dirname(includer)] if quoted else []
        for folder in dirs + self.search:
            candidate = os.path.join(folder, quoted or angled)
            if os.path.isfile(candidate):
                return os.path.realpath(candidate)
        return None

    def includes(self, out: str) -> tuple[list[tuple[str, str]], set[str]]:
        # The preprocessed text has a line marker (# LINE "FILE" FLAGS) wherever the file
        # changes, flag 1 entering an included file and flag 2 coming back to its includer: each
        # file the compiler enters is included by the file it was in, whatever directive spelled
        # the include (#include, #include_next, #import). -dI keeps each directive as a line of
        # its own with its name spelled out (a macro expanded, a continued line joined); one that
        # no entering marker follows (a header included already) names the file its search finds.
        found: list[tuple[str, str]] = []
        entered: set[str] = set()
        current = ""
        pending = None

        def settle():
            target = self.resolve(*pending)
            if target:
                found.append((pending[0], target))

        for line in LINE.findall(out):
            marker = MARKER.match(line)
            if not marker:
                if pending:
                    settle()
                    pending = None
                directive = DIRECTIVE.match(line)
                if directive and current:
                    pending = (current, directive.group(1), directive.group(2))
                continue
            path = self.real(marker.group(2).replace('\\"', '"').replace("\\\\", "\\"))
            entering = "1" in marker.group(3).split()
            if entering:
                entered.add(path)
                if current:
                    found.append((current, path))
                pending = None
            elif pending and path != pending[0]:
                settle()
                pending = None
            current = path
        if pending:
            settle()
        return found, entered


def read_includes(src: Path, texts: dict[str, str]) -> dict[str, list[str]]:
    """The files of src/ each file of src/ includes, as the compiler reads them: every source
    is compiled as a unit of its own, and so is every header or included fragment that no
    source reaches."""
    by_path = {os.path.realpath(src / rel): rel for rel in texts}
    edges: dict[str, set[str]] = {rel: set() for rel in texts}
    reached: set[str] = set()
    with tempfile.TemporaryDirectory() as scratch, ThreadPoolExecutor(PARALLEL_RUNS) as pool:
        pre = Preprocessor(src, Path(scratch))
        # The stand-ins of the names spelled out, made ahead so that few files are read twice.
        for text in texts.values():
            for quoted, angled in SPELLED.findall(text):
                if ".." not in quoted + angled:
                    pre.stub(quoted or angled)

        def run(rels: list[str]) -> None:
            if not rels:
                return
            count = min(BATCHES, max(1, len(rels) // 4))
            batches = [[src / rel for rel in rels[i::count]] for i in range(count)]
            for found, entered in pool.map(pre.read, batches):
                reached.update(by_path[p] for p in entered if p in by_path)
                for includer, included in found:
                    if includer in by_path and included in by_path:
                        edges[by_path[includer]].add(by_path[included])

        sources = sorted(rel for rel in texts if rel.endswith(".cpp"))
        run(sources)
        run(sorted(set(texts) - reached - set(sources)))
    return {rel: sorted(included) for rel, included in edges.items()}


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


def client_parts(texts: dict[str, str], edges: dict[str, list[str]]) -> list[str]:
    """The headers of the client object's parts: those that define the types client.h declares
    ahead (struct NetState; class MainForm; ...), and any header it includes."""
    client = texts.get(CLIENT_HEADER, "")
    declared = re.findall(r"^(?:struct|class)\s+(\w+);", client, re.MULTILINE)
    parts = set(edges.get(CLIENT_HEADER, []))
    for name in declared:
        definition = re.compile(rf"^(?:struct|class)\s+{name}\b[^;]*$", re.MULTILINE)
        parts.update(rel for rel, text in texts.items()
                     if rel.endswith(".h") and definition.search(text))
    return sorted(parts)


def owned_parts(texts: dict[str, str]) -> set[str]:
    """The headers of the state records and forms the client owns: the types of its reference
    members (NetState& net;, with or without the macro that names its writer), not the hosts it
    holds through a pointer."""
    client = texts.get(CLIENT_HEADER, "")
    owned = re.findall(r"^\s+(?:\w+\s+)?(\w+)&\s+\w+;", client, re.MULTILINE)
    found = set()
    for name in owned:
        definition = re.compile(rf"^(?:struct|class)\s+{name}\b[^;]*$", re.MULTILINE)
        found.update(rel for rel, text in texts.items()
                     if rel.endswith(".h") and definition.search(text))
    return found


def read(src: Path):
    """The units' graph, per folder edge the includes that make it, and the includes of a private
    header from another folder."""
    src = src.resolve()
    files = sorted(p for p in src.rglob("*") if p.suffix in SUFFIXES and p.is_file())
    texts = {p.relative_to(src).as_posix(): p.read_text(encoding="utf-8") for p in files}
    edges = read_includes(src, texts)
    parts = client_parts(texts, edges)
    split = {name.rsplit(".", 1)[0] for name in [CLIENT_HEADER, *parts]}
    owned = owned_parts(texts)
    graph: dict[str, set[str]] = {}
    folder_edges: dict[tuple[str, str], list[str]] = {}
    for rel in sorted(texts):
        unit = unit_of(rel, split)
        deps = graph.setdefault(unit, set())
        for included in edges[rel]:
            target = unit_of(included, split)
            if target != unit:
                deps.add(target)
            edge = (folder_of(rel), folder_of(included))
            if edge[0] not in (edge[1], "client") and included in owned:
                edge = (edge[0], "client")
            if edge[0] != edge[1]:
                folder_edges.setdefault(edge, []).append(f"{rel} includes {included}")
    return graph, folder_edges, private_includes(edges)


def private_includes(edges: dict[str, list[str]]) -> list[str]:
    """Files that reach a private header of another folder: by including it, or by including a
    header of its folder that reaches it through the folder's own headers."""
    found = []
    for private in sorted(PRIVATE):
        folder = folder_of(private)
        # The files of the folder from which its private header is reached inside the folder.
        reaching = {private}
        grew = True
        while grew:
            grew = False
            for rel, included in edges.items():
                if rel not in reaching and folder_of(rel) == folder and reaching & set(included):
                    reaching.add(rel)
                    grew = True
        for rel in sorted(edges):
            if folder_of(rel) == folder:
                continue
            for included in edges[rel]:
                if included == private:
                    found.append(f"{rel} includes {private}")
                elif included in reaching:
                    found.append(f"{rel} includes {private} through {included}")
    return found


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

    # Folders that use each other (the client object, which every folder uses, left aside).
    mutual = sorted({tuple(sorted(edge)) for edge in folder_edges
                     if (edge[1], edge[0]) in folder_edges and "client" not in edge})
    print(f"{len(mutual)} folder pairs include each other besides the client object: "
          + ", ".join(f"{a} and {b}" for a, b in mutual))
    if not cycles:
        print(f"no include cycle among {len(graph)} units")
    if not refused:
        print(f"no refused edge among {len(folder_edges)} folder edges")
    if not private:
        print(f"no private header included from another folder ({', '.join(sorted(PRIVATE))})")
    return 1 if cycles or refused or private else 0


if __name__ == "__main__":
    sys.exit(main())
