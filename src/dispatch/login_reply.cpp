#include "dispatch/login_reply.h"

#include "client/client.h"
#include "connection/app_title.h"
#include "connection/lobby_link.h"
#include "platform/errors.h"
#include "platform/text.h"
#include "props/prop_host.h"

namespace {

void ShowStatus(Client& c, const std::string& line0, const std::string& line1 = "") {
    c.main.Sysmsg[0].Clear();
    c.main.Sysmsg[1].Clear();
    c.main.Sysmsg[0].AddItem(line0);
    if (!line1.empty()) c.main.Sysmsg[1].AddItem(line1);
}

// Runs one statement of the welcome's browser part; a failing one is skipped.
template <class Step>
void Skipping(Step&& step) {
    try {
        step();
    } catch (const plat::RuntimeError&) {
    }
}

void Welcome(Client& c) {
    DispatchState& d = c.dispatch;
    const Packet& m = c.net.Msg;
    d.LoggedIn = -1;
    ShowStatus(c, "连接服务器成功！", "欢迎来到岱澜麻将！");
    NotifyLobby(c, LobbyMsgEntered);
    d.CountdownDefault = static_cast<int16_t>(c.net.info.value[1] & 15);
    d.TimeoutLimit = m[9];
    c.net.g_bCanRecon = -1;
    d.AdUrl.clear();
    for (int i = 16; i <= 115 && m[i] != 0; ++i)
        d.AdUrl += plat::CharFromByte(m[i]);
    if (d.AdUrl.empty()) return;
    Skipping([&] { c.win.GameAdUrl = d.AdUrl + ".gamead"; });
    Skipping([&] { c.main.WebBrowser1.Navigate(d.AdUrl); });
    Skipping([&] { c.main.WebBrowser1.ZOrder(0); });
    Skipping([&] { c.main.WebBrowser1.SetVisible(true); });
}

// The log-in was refused: the lobby is told, the reason shown, and the client ends.
void Refused(Client& c, const char* reason) {
    NotifyLobby(c, LobbyMsgReconnect);
    ShowStatus(c, reason);
    RestoreLobbyWindow(c);
    EndProgram(c, reason);
}

}  // namespace

void HandleLoginReply(Client& c) {
    DispatchState& d = c.dispatch;
    d.MeatBunChoice = 0;
    d.HoldPropPacketA = 0;
    d.HoldPropPacketB = 0;
    d.PropReinitPending = 0;
    d.HeldPropPacketA.fill(0);
    d.HeldPropPacketB.fill(0);
    d.FirstHandStarted = 0;
    c.settle.SessionScore = {0, 0, 0, 0};
    c.main.TimerKeepAlive.SetEnabled(true);
    d.juNum = 0;
    d.StartEnabled = -1;
    c.net.LoginPending = 0;
    switch (c.net.info.value[3]) {
        case 1:
            Welcome(c);
            break;
        case 2:
            Refused(c, "启动游戏失败，请重新在大厅就座后进入游戏！");
            break;
        default:
            Refused(c, "验证错误，请重新登陆游戏！");
            break;
    }
}

void HandleReconnectResult(Client& c) {
    if (c.net.Msg[15] == 1) {
        ShowStatus(c, "正在重连服务器，请等待...！");
        c.dispatch.LoggedIn = -1;
        c.dispatch.Reconnecting = -1;
        c.net.TickFlag[0] = -1;
        if (c.props.Prop_GameDllState > 0 && c.props.PropPlugin) {
            int16_t connected = -1;
            c.props.PropPlugin->rec_state(3, connected);
        }
        return;
    }
    if (c.props.Prop_GameDllState > 0) {
        int16_t flag = 0;
        ExitProp(c, flag);
    }
    c.app.MessageBox("重连服务器失败，退出后请重新入座！", kAppTitle);
    RestoreLobbyWindow(c);
    EndProgram(c, "reconnect refused");
}
