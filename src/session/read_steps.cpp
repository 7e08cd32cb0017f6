/*
 * Takes one packet from the receive ring and handles roster names and chat before returning it for
 * dispatch.
 */
#include "session/read_steps.h"

#include "chat/chat_display.h"
#include "client/client.h"
#include "connection/packet.h"
#include "dispatch/roster_name.h"

void RunReadTimeSteps(Client& c, const MessageRecord& info, const Packet& msg) {
    switch (info.cmd) {
        case CmdSeatName:
            AppendRosterName(c, info, msg);
            break;
        case CmdChat:
            ReceiveChatPacket(c, info, msg);
            break;
        default:
            break;
    }
}

// Does not check that a whole packet waits; the receive slot does so before calling.
ReceivedPacket ReadNextPacket(Client& c) {
    const ReceivedPacket packet = ReadPacket(c);
    RunReadTimeSteps(c, packet.info, packet.msg);
    return packet;
}
