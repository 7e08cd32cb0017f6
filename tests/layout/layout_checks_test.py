#!/usr/bin/env python3
"""The layout checks of tools/ refuse what they are there to refuse: each case plants one
violation in a small tree of src/ files and runs the check on it as tools/layout-check.sh runs it
on src/."""
import contextlib
import io
import runpy
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
TOOLS = ROOT / "tools"


def run_check(script: str, files: dict[str, str]) -> tuple[int, str]:
    """Writes the files into a src/ folder of a temporary directory (a name with "../" lands
    beside it) and runs the check's main on it, as its command line does: its exit code and its
    output."""
    # The script's definitions, loaded without running it as the main program.
    check = runpy.run_path(str(TOOLS / script), run_name=script.removesuffix(".py"))
    out = io.StringIO()
    with tempfile.TemporaryDirectory() as scratch:
        src = str(Path(scratch) / "src")
        for rel, text in files.items():
            path = Path(src) / rel
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text, encoding="utf-8")
        argv = sys.argv
        sys.argv = [script, src]
        try:
            with contextlib.redirect_stdout(out):
                code = check["main"]()
        finally:
            sys.argv = argv
    return code, out.getvalue()


def planted(clean: dict[str, str], rel: str, line: str) -> dict[str, str]:
    """The clean tree with one more line at the end of a file (a new file when there is none)."""
    files = dict(clean)
    files[rel] = files.get(rel, "") + line + "\n"
    return files


# A tree that keeps every rule: the client object and its parts, the wire with a fragment its
# packet header includes, the dispatcher, the props host in front of its private state, a chat
# file that calls the host, and a command of the table window that uses the window's pictures.
# Each form of include occurs in it: rooted at src/, beside the file, with "../", in angle
# brackets, in an included fragment.
INCLUDES_CLEAN = {
    "client/client.h": '#include "connection/state.h"\n#include "props/prop_host.h"\n',
    "connection/state.h": "#include <cstdint>\n",
    "connection/packet.h": '#include "state.h"\n#include "packet_fields.inc"\n',
    "connection/packet_fields.inc": "#include <cstdint>\n",
    "connection/packet.cpp": '#include "connection/packet.h"\n',
    "connection/lobby_link.cpp": '#include "client/client.h"\n',
    "dispatch/dispatcher.h": '#include "connection/packet.h"\n',
    "dispatch/dispatcher.cpp": '#include "dispatch/dispatcher.h"\n#include <props/prop_host.h>\n',
    "props/state.h": "#include <string>\n",
    "props/prop_host.h": "#include <memory>\n",
    "props/prop_host.cpp": '#include "props/prop_host.h"\n#include "state.h"\n',
    "chat/chat_display.cpp": '#include "../props/prop_host.h"\n#include "client/client.h"\n',
    "window/pictures.h": "struct Client;\n",
    "commands/button_bar.h": "struct Client;\n",
    "commands/button_bar.cpp": '#include "button_bar.h"\n#include "window/pictures.h"\n',
}
# Each header has its include guard, as every header of src/ has.
INCLUDES_CLEAN = {rel: "#pragma once\n" + text if rel.endswith(".h") else text
                  for rel, text in INCLUDES_CLEAN.items()}


class IncludeCycles(unittest.TestCase):
    SCRIPT = "include-cycles.py"

    def test_the_clean_tree_passes(self):
        code, out = run_check(self.SCRIPT, INCLUDES_CLEAN)
        self.assertEqual(code, 0, out)
        self.assertIn("no include cycle", out)
        self.assertIn("no refused edge", out)
        self.assertIn("no private header included from another folder", out)

    def test_every_include_form_of_a_violation_is_refused(self):
        cases = [
            ("an angle-bracket include across a refused edge",
             "connection/lobby_link.cpp", "#include <dispatch/dispatcher.h>",
             "refused folder edge: connection -> dispatch"),
            ("the window reaching up into its commands",
             "window/pictures.cpp", '#include "commands/button_bar.h"',
             "refused folder edge: window -> commands"),
            ("a quoted include up and across a refused edge",
             "connection/lobby_link.cpp", '#include "../dispatch/dispatcher.h"',
             "refused folder edge: connection -> dispatch"),
            ("a relative include of a private header",
             "chat/chat_display.cpp", '#include "../props/state.h"',
             "private header included from another folder: "
             "chat/chat_display.cpp includes props/state.h"),
            ("an angle-bracket include of a private header",
             "chat/chat_display.cpp", "#include <props/state.h>",
             "private header included from another folder: "
             "chat/chat_display.cpp includes props/state.h"),
            ("a new cycle through an include beside the file",
             "connection/state.h", '#include "packet.h"',
             "include cycle: connection/packet, connection/state.h"),
            ("an include whose name a macro gives",
             "connection/lobby_link.cpp",
             '#define DISPATCHER "dispatch/dispatcher.h"\n#include DISPATCHER',
             "refused folder edge: connection -> dispatch"),
            ("an include on a continued line",
             "connection/lobby_link.cpp", '#include \\\n    "../dispatch/dispatcher.h"',
             "refused folder edge: connection -> dispatch"),
            ("an include that leaves src/ and comes back",
             "connection/lobby_link.cpp", '#include "../../src/dispatch/dispatcher.h"',
             "refused folder edge: connection -> dispatch"),
            ("an include in a fragment that a header includes",
             "connection/packet_fields.inc", '#include "dispatch/dispatcher.h"',
             "refused folder edge: connection -> dispatch"),
            ("a private header reached through a header of its folder",
             "props/prop_host.h", '#include "state.h"',
             "private header included from another folder: "
             "chat/chat_display.cpp includes props/state.h through props/prop_host.h"),
            ("an #include_next across a refused edge",
             "connection/lobby_link.cpp", '#include_next "dispatch/dispatcher.h"',
             "refused folder edge: connection -> dispatch"),
            ("an #import across a refused edge",
             "connection/lobby_link.cpp", '#import "dispatch/dispatcher.h"',
             "refused folder edge: connection -> dispatch"),
            ("a new cycle through an #import beside the file",
             "connection/state.h", '#import "packet.h"',
             "include cycle: connection/packet, connection/state.h"),
            ("an #include_next of a header the client object included already",
             "connection/lobby_link.cpp", '#include_next "props/prop_host.h"',
             "refused folder edge: connection -> props"),
            ("an #import of a header the client object included already",
             "connection/lobby_link.cpp", '#import "props/prop_host.h"',
             "refused folder edge: connection -> props"),
        ]
        for what, rel, line, refusal in cases:
            with self.subTest(what):
                code, out = run_check(self.SCRIPT, planted(INCLUDES_CLEAN, rel, line))
                self.assertEqual(code, 1, out)
                self.assertIn(refusal, out)

    def test_an_include_outside_src_is_not_the_layouts_concern(self):
        files = planted(INCLUDES_CLEAN, "connection/lobby_link.cpp", '#include "../../dispatch/x.h"')
        self.assertEqual(run_check(self.SCRIPT, files)[0], 0)


# A tree that keeps the rule: the client object with the record machinery of src/, the turn's
# record of the table folder, the table writing it, the wire reading it and asking the table to
# write it, and the tests' key to the private flags beside src/, as the tests' support defines it.
WRITERS_CLEAN = {
    "client/record_access.h": (ROOT / "src/client/record_access.h").read_text(encoding="utf-8"),
    "client/client.h": """#pragma once
#include "client/record_access.h"
struct TurnState;
struct Client {
    TC_TABLE_RECORD TurnState& turn;
};
""",
    "table/turn_state.h": """#pragma once
#include <cstdint>
#include <vector>
struct TurnState {
    int16_t ClaimSent = 0;
    std::vector<int16_t> Offers;
};
""",
    "table/turn_offer.h": "#pragma once\nstruct Client;\nvoid SendClaim(Client& c);\n",
    "table/turn_offer.cpp": """#include "table/turn_offer.h"
#include "client/client.h"
#include "table/turn_state.h"
void SendClaim(Client& c) {
    auto& t = c.turn;
    t.ClaimSent = -1;
    t.Offers.clear();
}
""",
    "connection/lobby_link.cpp": """#include "client/client.h"
#include "table/turn_offer.h"
#include "table/turn_state.h"
void Take(int16_t& value);
void Look(const int16_t& value);
bool Answered(Client& c) {
    const auto& t = c.turn;
    Look(c.turn.ClaimSent);
    if (t.Offers.empty()) SendClaim(c);
    return c.turn.ClaimSent != 0;
}
""",
    "../tests/support/staging_access.h": "#pragma once\nnamespace test {\nclass StagingAccess {};\n}\n",
}


class RecordWriters(unittest.TestCase):
    SCRIPT = "record-writers.py"

    def test_the_clean_tree_passes(self):
        code, out = run_check(self.SCRIPT, WRITERS_CLEAN)
        self.assertEqual(code, 0, out)
        self.assertIn("no source writes another folder's record", out)

    def test_every_write_from_another_folder_is_refused(self):
        cases = [
            ("an assignment", "void Plant(Client& c) { c.turn.ClaimSent = -1; }"),
            ("an increment", "void Plant(Client& c) { ++c.turn.ClaimSent; }"),
            ("a write through an alias",
             "void Plant(Client& c) { auto& t = c.turn; t.ClaimSent = -1; }"),
            ("a non-const alias", "void Plant(Client& c) { TurnState& t = c.turn; (void)t; }"),
            ("a mutating call", "void Plant(Client& c) { c.turn.Offers.push_back(1); }"),
            ("a pass by non-const reference", "void Plant(Client& c) { Take(c.turn.ClaimSent); }"),
            ("the tests' key defined in the program",
             "namespace test {\nclass StagingAccess {};\n}"),
        ]
        for what, line in cases:
            with self.subTest(what):
                code, out = run_check(self.SCRIPT,
                                      planted(WRITERS_CLEAN, "connection/lobby_link.cpp", line))
                self.assertEqual(code, 1, out)
                self.assertIn("connection/lobby_link.cpp is refused", out)


if __name__ == "__main__":
    unittest.main()
