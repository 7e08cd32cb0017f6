#include "dispatch/dispatcher.h"

#include "client/client.h"
#include "connection/lobby_link.h"

void DispatchCommand(Client& c, MessageRecord& rec) {
    try {
        if (c.net.Msg[3] != 29) {
            c.net.EchoToken[0] = c.net.Msg[260];
            c.net.EchoToken[1] = c.net.Msg[261];
        }
        (void)rec;  // The command handlers come with the dispatch subsystem.
    } catch (const plat::RuntimeError& e) {
        RestoreLobbyWindow(c);
        EndProgram(c, std::string("run-time error in the dispatcher: ") + e.what(), 1);
    }
}
