#include "dispatch/login_reply.h"

#include "client/client.h"
#include "connection/app_title.h"
#include "connection/codec.h"
#include "connection/flags.h"
#include "connection/lobby_link.h"
#include "connection/login.h"
#include "connection/state.h"
#include "connection/tick_counts.h"
#include "dispatch/state.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "props/prop_host.h"
#include "settlement/clear_settlement.h"
#include "settlement/record_board.h"
#include "table/countdown.h"
#include "table/hand_course.h"
#include "table/turn_offer.h"
#include "window/browsers.h"
#include "window/main_form.h"
#include "window/rules_page.h"
#include "window/state.h"

namespace {

// The welcome: the action countdown in the low four bits of value(1), the time-out limit in the
// low byte of value(0), the advertisement address in bytes 16-115.
constexpr int16_t kCountdownBits = 15;
constexpr int kTimeoutLimitAt = ValueAt(0) + 1;
constexpr int kAdUrlAt = kBodyAt;
constexpr int kAdUrlEnd = 116;
// The log-in reply's verdict, value(3).
constexpr int16_t kLoginWelcome = 1;
constexpr int16_t kLoginTableGone = 2;

void ShowStatus(Client& c, const std::string& line0, const std::string& line1 = "") {
    c.main.Sysmsg[0].Clear();
    c.main.Sysmsg[1].Clear();
    c.main.Sysmsg[0].AddItem(line0);
    if (!line1.empty()) c.main.Sysmsg[1].AddItem(line1);
}

void Welcome(Client& c, const MessageRecord& rec, const Packet& m) {
    DispatchState& d = c.dispatch;
    LoginWelcomed(c);
    ShowStatus(c, "连接服务器成功！",
               std::string("欢迎来到") + kAppTitle + "！网址：" + kOperatorWebHost);
    NotifyLobby(c, LobbyMsgEntered);
    SetCountdownDefault(c, static_cast<int16_t>(rec.value[1] & kCountdownBits));
    SetTimeoutLimit(c, m[kTimeoutLimitAt]);
    AllowReconnect(c, true);
    d.AdUrl = ReadByteText(m, kAdUrlAt, kAdUrlEnd);
    if (d.AdUrl.empty()) return;
    plat::SkipIfFails([&] { SetSeatChangePage(c, d.AdUrl + ".gamead"); });
    plat::SkipIfFails([&] { c.main.WebBrowser1.Navigate(d.AdUrl); });
    plat::SkipIfFails([&] { c.main.WebBrowser1.ZOrder(0); });
    plat::SkipIfFails([&] { c.main.WebBrowser1.SetVisible(true); });
}

// The log-in was refused: the lobby is told, the reason shown, and the client ends.
void Refused(Client& c, const char* reason) {
    NotifyLobby(c, LobbyMsgReconnect);
    ShowStatus(c, reason);
    EndWithLobbyRestored(c, reason, ExitStatus::LoginRefused);
}

}  // namespace

void HandleLoginReply(Client& c, const MessageRecord& rec, const Packet& msg) {
    DispatchState& d = c.dispatch;
    ClearMeatBunChoice(c);
    c.props->LoggedIn();
    d.FirstHandStarted = 0;
    // The hands count from 1 again: the record board starts with them.
    ClearRecordBoard(c);
    c.main.TimerKeepAlive.SetEnabled(true);
    ResetHandCount(c);
    d.StartEnabled = On;
    EndLoginWait(c);
    switch (rec.value[3]) {
        case kLoginWelcome:
            Welcome(c, rec, msg);
            break;
        case kLoginTableGone:
            Refused(c, "启动游戏失败，请重新在大厅就座后进入游戏！");
            break;
        default:
            Refused(c, "验证错误，请重新登陆游戏！");
            break;
    }
}

void HandleReconnectResult(Client& c, const Packet& msg) {
    if (msg[kReconnectAcceptedAt] == 1) {
        ShowStatus(c, "正在重连服务器，请等待...！");
        // The countdown of a turn open at the drop would answer, on the new connection, a turn
        // the server has played meanwhile: the server tells the table and its turn anew.
        CloseOwnTurn(c);
        ReconnectAccepted(c);
        EnableSlot(c, SlotSend);
        c.props->Connected(true);
        return;
    }
    c.props->Exit();
    c.app.MessageBox("重连服务器失败，退出后请重新入座！", kAppTitle);
    EndWithLobbyRestored(c, "reconnect refused", ExitStatus::ReconnectRefused);
}
