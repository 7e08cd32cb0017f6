#include "session/read_steps.h"

#include "chat/chat_display.h"
#include "client/client.h"
#include "connection/packet.h"
#include "dispatch/roster_name.h"

void RunReadTimeSteps(Client& c) {
    switch (c.net.info.cmd) {
        case CmdSeatName:
            AppendRosterName(c);
            break;
        case CmdChat:
            ReceiveChatPacket(c, c.net.Msg, c.net.info);
            break;
        default:
            break;
    }
}

void ReadNextPacket(Client& c) {
    ReadPacket(c);
    RunReadTimeSteps(c);
}
