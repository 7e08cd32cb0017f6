#include "dispatch/dispatcher.h"

#include "client/client.h"
#include "connection/lobby_link.h"
#include "dispatch/login_reply.h"

void DispatchCommand(Client& c, MessageRecord& rec) {
    try {
        if (c.net.Msg[kCommandAt] != CmdReconnectResult) {
            c.net.EchoToken[0] = c.net.Msg[kEchoTokenAt];
            c.net.EchoToken[1] = c.net.Msg[kEchoTokenAt + 1];
        }
        switch (rec.cmd) {
            case CmdLogin:
                HandleLoginReply(c);
                break;
            case CmdReconnectResult:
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
