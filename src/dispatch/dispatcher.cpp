/*
 * Routes each received packet to the handler of its command. DispatchCommand records which command
 * is running, takes in the echo token, and then has Select choose the handler under RunGuarded. A
 * dispatch may begin while another is still in progress, so the running command is saved on entry
 * and put back on exit, as on a stack.
 */
#include "dispatch/dispatcher.h"

#include <string>

#include "client/client.h"
#include "connection/flags.h"
#include "connection/lobby_link.h"
#include "connection/login.h"
#include "connection/state.h"
#include "dispatch/continue_prompt.h"
#include "dispatch/dispatch_flags.h"
#include "dispatch/hand_end.h"
#include "dispatch/hand_start.h"
#include "dispatch/login_reply.h"
#include "dispatch/player_left.h"
#include "dispatch/player_panels.h"
#include "dispatch/roster.h"
#include "dispatch/server_notice.h"
#include "dispatch/special_tile.h"
#include "dispatch/state.h"
#include "dispatch/tile_flow.h"
#include "dispatch/turn.h"
#include "props/prop_host.h"
#include "restore/table_restore.h"
#include "settlement/settlement_table.h"
#include "window/button_looks.h"

namespace {

// Chooses by the decoded rec.cmd alone. Some commands branch again in their handler:
// HandleContinue and HandleLoginReply both switch on value[3]. Each handler gets just the record,
// the bytes, or both, so one that needs more of the packet has to be given it here.
void Select(Client& c, const MessageRecord& rec, const Packet& msg) {
    switch (rec.cmd) {
        case CmdDealTiles:
            HandleDealTiles(c, rec);
            break;
        case CmdDiscard:
            HandleDiscard(c, rec);
            break;
        case CmdSeatName:
            HandleSeatName(c, rec, msg);
            break;
        case CmdHandStart:
            HandleHandStart(c, rec, msg);
            break;
        case CmdDrawTile:
            HandleDrawTile(c, rec);
            break;
        case CmdTurn:
            HandleTurn(c, rec, msg);
            break;
        case CmdClaim:
            HandleClaim(c, rec, msg);
            break;
        case CmdFlowerReplaced:
            HandleFlowerReplaced(c, msg);
            break;
        case CmdHandEnd:
            HandleHandEnd(c, rec, msg);
            break;
        case CmdSpecialTile:
            HandleSpecialTile(c, rec);
            break;
        case CmdRevealTiles:
            HandleRevealTiles(c, rec, msg);
            break;
        case CmdContinue:
            HandleContinue(c, rec, msg);
            break;
        case CmdSettlement:
            OnSettlementRow(c, rec, msg);
            break;
        case CmdLogin:
            HandleLoginReply(c, rec, msg);
            break;
        case CmdChat:
            // Shown, or passed to the plug-in, when the packet was read.
            break;
        case CmdPlayerInfo:
            HandlePlayerInfo(c, rec, msg);
            break;
        case CmdPlayerLeft:
            HandlePlayerLeft(c, msg);
            break;
        case CmdServerNotice:
            HandleServerNotice(c, msg);
            break;
        case CmdPlayerReady:
            HandlePlayerReady(c, rec, msg);
            break;
        case CmdReconnectResult:
            HandleReconnectResult(c, msg);
            break;
        case CmdTableSnapshot:
            // The table is live again: the bar the restore held answers clicks.
            if (HandleTableSnapshot(c, rec, msg)) ReleaseBarAfterRestore(c, StartButtonLooksNew(c));
            break;
        case CmdTableReset:
            HandleTableReset(c, rec, msg);
            break;
        case CmdPropScoreReady:
            // The plug-in's settlement data is ready: the scheduler polls it for the results.
            c.props->ScoreReady(msg);
            break;
        default:
            // Every other command, the plug-in's own among them (44, 45), goes whole to the
            // plug-in; without one it is dropped.
            c.props->Receive(msg);
            break;
    }
}

}  // namespace

void DispatchCommand(Client& c, const MessageRecord& rec, const Packet& msg) {
    DispatchState& d = c.dispatch;
    // Nesting is traced, not refused: the inner command runs to its end while the outer handler is
    // still halfway through, so a handler that lets events run cannot count on the table state
    // staying the same across that point.
    if (d.Dispatching) {
        c.app.Trace("nested dispatch of command " + std::to_string(rec.cmd) + " inside command " +
                    std::to_string(d.DispatchingCommand));
    }
    // The outer dispatch, if any, is running again once this one has ended, however it ends.
    struct Running {
        DispatchState& d;
        bool dispatching;
        int16_t command;
        // A destructor does this so that an exception passing through restores the values too. If
        // command 16 arrives inside command 4, DispatchingCommand goes from 4 to 16 and back to 4;
        // for an outermost dispatch, Dispatching returns to false.
        ~Running() {
            d.Dispatching = dispatching;
            d.DispatchingCommand = command;
        }
    } running{d, d.Dispatching, d.DispatchingCommand};
    // These two must follow the construction of running, which would otherwise save the new values
    // as the outer ones.
    d.Dispatching = true;
    d.DispatchingCommand = rec.cmd;
    // The test reads the command byte of the packet itself. A reconnect result leaves the echo
    // token untouched here; for other commands KeepEchoToken comes before the handler runs.
    if (msg[kCommandAt] != CmdReconnectResult) {
        KeepEchoToken(c, msg);
    }
    // Run-time errors thrown by handlers surface here, such as the overflow HandleHandEnd raises
    // for an amount that does not fit in 32 bits.
    RunGuarded(c, "the dispatcher", [&] { Select(c, rec, msg); });
}
