// Spectator mode is one question. Compiled, not linked, by the spectator_flag_private test: each
// line marked "refused" must fail to compile with an error that matches the pattern after it, and
// the rest, a procedure that asks Spectating(c), must compile.
#include <string>

#include "client/client.h"
#include "connection/flags.h"
#include "connection/spectating.h"
#include "connection/state.h"

// Asks the question, as every procedure outside the wire does.
bool Watching(const Client& c) {
    return Spectating(c);
}

// Reads the flag: by the name it had in the connection state, or in its holder.
bool ReadTheFlag(const Client& c) {
    (void)c.net.SpectatorMode;  // refused: no member named 'SpectatorMode'
    if (c.net.Spectator.SpectatorMode != 0) return true;  // refused: SpectatorMode' is (a )?private
    return IsOn(c.net.Spectator.SpectatorMode);           // refused: SpectatorMode' is (a )?private
}

// Writes it elsewhere than in the command line's reader.
void WriteTheFlag(NetState& n) {
    n.Spectator.SpectatorMode = On;  // refused: SpectatorMode' is (a )?private
}

// Defines the tests' staging in the program, to write the flag as the tests do.
namespace test {
void SetSpectating(Client& c, bool) {
    c.net.Spectator.SpectatorMode = On;  // refused: SpectatorMode' is (a )?private
}
}  // namespace test

// The start-up reads the rest of the command line; the switch is the wire's reader's to keep.
void ApplyCommandLine(Client& c, const std::string&, std::string&) {
    c.net.Spectator.SpectatorMode = On;  // refused: SpectatorMode' is (a )?private
}
