#include "dispatch/dispatcher.h"

#include "client/client.h"
#include "connection/lobby_link.h"
#include "dispatch/login_reply.h"

void DispatchCommand(Client& c, MessageRecord& rec) {
    try {
        if (c.net.Msg[3] != 29) {
            c.net.EchoToken[0] = c.net.Msg[260];
            c.net.EchoToken[1] = c.net.Msg[261];
        }
        switch (rec.cmd) {
            case 18:
                HandleLoginReply(c);
                break;
            case 29:
                HandleReconnectResult(c);
                break;
            default:
                // The other command handlers come with the dispatch subsystem.
                break;
        }
    } catch (const plat::RuntimeError& e) {
        RestoreLobbyWindow(c);
        EndProgram(c, std::string("run-time error in the dispatcher: ") + e.what(), 1);
    }
}
