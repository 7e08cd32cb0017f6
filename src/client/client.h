#pragma once
// The Client: every form of the program and the shared state of every subsystem. Procedures are
// free functions that take the client first. The optional features, props and video, are hosts
// that keep their state to themselves (props/prop_host.h, video/peer_video.h).
#include <memory>

#include "chat/huifu_form.h"
#include "chat/state.h"
#include "chat/talk_form.h"
#include "client/exit_status.h"
#include "connection/state.h"
#include "dispatch/state.h"
#include "platform/core/app.h"
#include "restore/state.h"
#include "session/frm_exit.h"
#include "session/frm_other_exit.h"
#include "session/frm_reconnect.h"
#include "settlement/state.h"
#include "table/state.h"
#include "window/hero_form.h"
#include "window/info_popup.h"
#include "window/main_form.h"
#include "window/score_form.h"
#include "window/settings_form.h"
#include "window/state.h"

class PropHost;
class VideoHost;

struct Client {
    explicit Client(plat::App& app);
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    plat::App& app;

    NetState net;
    WindowState win;
    TableState table;
    DispatchState dispatch;
    SettleState settle;
    RestoreState restore;
    ChatState chat;
    std::unique_ptr<PropHost> props;
    std::unique_ptr<VideoHost> video;

    MainForm main;
    ScoreForm Score;
    HeroForm Hero;
    VosSetForm VosSet;
    InformationForm Information;
    TalkForm Talk;
    HuifuForm huifu;
    FrmExit frmExit;
    FrmOtherExit frmOtherExit;
    FrmReconnect frmReconnect;
};

// Ends the program at once with the status of its kind of end (the lobby is not told; callers
// restore it first where they must).
[[noreturn]] void EndProgram(Client& c, const std::string& reason, ExitStatus status);
