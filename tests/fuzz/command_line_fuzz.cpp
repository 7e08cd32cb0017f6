// The lobby's command line: any text either fills the fields and the log-in packet or fails with
// a run-time error (the start-up's one failure path). Nothing else may happen, and what is filled
// keeps its limits.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "connection/login.h"
#include "connection/spectating.h"
#include "connection/state.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "session/startup.h"
#include "support/world.h"

namespace {

void Require(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "command line: %s\n", what);
        // Aborting makes the fuzzer report the input as a finding; a plain return would count as a
        // pass.
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static test::World world;
    // Built once and reused, so what one input sets in the client is still there for the next.
    static test::TestClient& tc = world.Start({"", 1280, 1024, false});
    Client& c = *tc;
    // Nonzero filler replaces the previous input's packet, so the zero checks below hold only if
    // those bytes are really written.
    c.net.LoginPacket.fill(0xEE);
    std::string line = plat::Trim(std::string(reinterpret_cast<const char*>(data), size));
    std::string ticket;
    try {
        ApplyCommandLine(c, line, ticket);
        BuildLoginPacket(c, ticket);
    } catch (const plat::RuntimeError&) {
        // A refused line skips the checks, as its fields may be only partly filled.
        return 0;
    }
    const NetState& n = c.net;
    Require(n.ServerPort >= 0 && n.ServerPort <= 65535, "server port out of range");
    Require(n.ProxyPort >= 0 && n.ProxyPort <= 65535, "proxy port out of range");
    Require(n.ProxyUserLength == plat::CharCount(n.ProxyUser), "proxy user length");
    Require(n.ProxyPasswordLength == plat::CharCount(n.ProxyPassword), "proxy password length");
    Require(n.CaptionMode == 0 || n.CaptionMode == -1, "caption mode");
    // Emptiness is tested first because back() on an empty string is undefined.
    Require(Spectating(c) == (line.empty() || line.back() != '$'), "spectator mode");
    const Packet& p = n.LoginPacket;
    Require(p[0] == 0 && p[1] == 0 && p[2] == 0 && p[3] == 18, "log-in command");
    Require(p[14] == 1 && p[15] == 0, "log-in bytes 14 and 15");
    for (int i = 4; i < 14; ++i)
        Require(p[i] == 0, "log-in header");
    for (size_t i = 0; i < ticket.size(); ++i)
        Require(p[32 + i] == static_cast<uint8_t>(ticket[i]), "ticket bytes");
    // The name starts at byte 16 and the ticket overlays it from 32. With a 40-byte name and a
    // 10-byte ticket, bytes 42 to 55 must still show name characters 26 to 39, and zeros follow
    // from 56.
    for (size_t i = 32 + ticket.size(); i < p.size(); ++i) {
        size_t accountEnd = 16 + n.AccountName.size();
        Require(p[i] == (i < accountEnd ? static_cast<uint8_t>(n.AccountName[i - 16]) : 0),
                "after the ticket");
    }
    return 0;
}
