#include "dispatch/dispatcher.h"

#include <string>

#include "client/client.h"
#include "connection/flags.h"
#include "connection/lobby_link.h"
#include "dispatch/continue_prompt.h"
#include "dispatch/hand_end.h"
#include "dispatch/hand_start.h"
#include "dispatch/login_reply.h"
#include "dispatch/player_left.h"
#include "dispatch/player_panels.h"
#include "dispatch/roster.h"
#include "dispatch/server_notice.h"
#include "dispatch/special_tile.h"
#include "dispatch/tile_flow.h"
#include "dispatch/turn.h"
#include "props/prop_host.h"
#include "restore/table_restore.h"
#include "settlement/settlement_table.h"

namespace {

void Select(Client& c, int16_t cmd) {
    switch (cmd) {
        case CmdDealTiles:
            HandleDealTiles(c);
            break;
        case CmdDiscard:
            HandleDiscard(c);
            break;
        case CmdSeatName:
            HandleSeatName(c);
            break;
        case CmdHandStart:
            HandleHandStart(c);
            break;
        case CmdDrawTile:
            HandleDrawTile(c);
            break;
        case CmdTurn:
            HandleTurn(c);
            break;
        case CmdClaim:
            HandleClaim(c);
            break;
        case CmdFlowerReplaced:
            HandleFlowerReplaced(c);
            break;
        case CmdHandEnd:
            HandleHandEnd(c);
            break;
        case CmdSpecialTile:
            HandleSpecialTile(c);
            break;
        case CmdRevealTiles:
            HandleRevealTiles(c);
            break;
        case CmdContinue:
            HandleContinue(c);
            break;
        case CmdSettlement:
            OnSettlementRow(c);
            break;
        case CmdLogin:
            HandleLoginReply(c);
            break;
        case CmdChat:
            // Shown, or passed to the plug-in, when the packet was read.
            break;
        case CmdPlayerInfo:
            HandlePlayerInfo(c);
            break;
        case CmdPlayerLeft:
            HandlePlayerLeft(c);
            break;
        case CmdServerNotice:
            HandleServerNotice(c);
            break;
        case CmdPlayerReady:
            HandlePlayerReady(c);
            break;
        case CmdReconnectResult:
            HandleReconnectResult(c);
            break;
        case CmdTableSnapshot:
            HandleTableSnapshot(c);
            break;
        case CmdTableReset:
            HandleTableReset(c);
            break;
        case CmdPropScoreReady:
            // The plug-in's settlement data is ready: the scheduler polls it for the results.
            c.props->ScoreReady(c.net.Msg);
            break;
        default:
            // Every other command, the plug-in's own among them (44, 45), goes whole to the
            // plug-in; without one it is dropped.
            c.props->Receive(c.net.Msg);
            break;
    }
}

}  // namespace

void DispatchCommand(Client& c, MessageRecord& rec) {
    DispatchState& d = c.dispatch;
    if (d.Dispatching) {
        c.app.Trace("nested dispatch of command " + std::to_string(rec.cmd) + " inside command " +
                    std::to_string(d.DispatchingCommand));
    }
    // The outer dispatch, if any, is running again once this one has ended, however it ends.
    struct Running {
        DispatchState& d;
        bool dispatching;
        int16_t command;
        ~Running() {
            d.Dispatching = dispatching;
            d.DispatchingCommand = command;
        }
    } running{d, d.Dispatching, d.DispatchingCommand};
    d.Dispatching = true;
    d.DispatchingCommand = rec.cmd;
    if (c.net.Msg[kCommandAt] != CmdReconnectResult) {
        c.net.EchoToken[0] = c.net.Msg[kEchoTokenAt];
        c.net.EchoToken[1] = c.net.Msg[kEchoTokenAt + 1];
    }
    RunGuarded(c, "the dispatcher", [&] { Select(c, rec.cmd); });
}
