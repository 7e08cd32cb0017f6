#include "session/startup.h"

#include "chat/chat_box.h"
#include "chat/chat_display.h"
#include "chat/state.h"
#include "client/client.h"
#include "commands/video_setting.h"
#include "connection/codec.h"
#include "connection/command_line.h"
#include "connection/connect.h"
#include "connection/flags.h"
#include "connection/lobby_link.h"
#include "connection/login.h"
#include "connection/packet.h"
#include "connection/roster.h"
#include "connection/socks5.h"
#include "connection/spectating.h"
#include "connection/state.h"
#include "connection/tick_counts.h"
#include "dispatch/dispatch_flags.h"
#include "platform/core/descriptor_limit.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/core/window_registry.h"
#include "props/prop_host.h"
#include "session/lobby_requests.h"
#include "session/state.h"
#include "table/countdown.h"
#include "table/discard_blink.h"
#include "table/hand_course.h"
#include "table/seats.h"
#include "table/state.h"
#include "video/peer_video.h"
#include "window/browsers.h"
#include "window/layout.h"
#include "window/main_form.h"
#include "window/pictures.h"
#include "window/skin_frame.h"
#include "window/sound.h"
#include "window/state.h"

namespace {

constexpr const char* kWarningTitle = "警告";
// The action countdown's default length, and its length when the lobby names the window.
constexpr int16_t kCountdownSeconds = 8;
constexpr int16_t kCountdownSecondsWithCaption = 10;

void InitialiseState(Client& c) {
    // Every slot of the scheduler off, chat allowed, every sound on.
    ClearBrowser1Error(c);
    for (TickSlot slot : {SlotSend, SlotReceive, SlotConnect, SlotBlink, SlotConnectionWatch,
                          SlotActionCountdown, SlotReadyCountdown, SlotNeverOn, SlotClaimWord}) {
        DisableSlot(c, slot);
    }
    ResetTickCount(c, SlotConnectionWatch);
    ResetTickCount(c, SlotNeverOn);
    AllowChatSend(c);
    EndLoginWait(c);
    SwitchMusic(c, true);
    SwitchSystemSound(c, true);
    SwitchActionSound(c, true);

    // The table's background loop.
    BuildSoundTable(c);
    InitSound(c);
    StopSound(c);
    PlaySound(c, c.win.SoundTable[kSoundBackgroundLoop], true);
    SetSoundVolume(c, 3000);

    // The per-table state: no reconnecting yet, no seat change, no camera switch, no hand; then
    // the pictures and the table's layout.
    AllowReconnect(c, false);
    ForgetPreviousTable(c);
    InitSeatChangeShow(c);
    c.video->Load();
    AwaitTableReset(c);
    c.session.SilentTicks = 0;
    StopChatBlink(c);
    ClearSeatedPlayers(c);
    BuildPictureTables(c);
    LayoutTable(c);
    c.video->TableLaidOut();
    c.props->TableLaidOut();
    ResetHandCount(c);
    EndHandPlay(c);
    ForgetLatestDiscard(c);
    ForgetCaptionSwitch(c);
}

void RunStartup(Client& c) {
    MainForm& m = c.main;
    // The dispatcher before the first command (the start button may start), the countdown has its
    // default, the title bar is idle.
    StartDispatcher(c);
    SetCountdownDefault(c, kCountdownSeconds);
    m.WebBrowser2.SetVisible(false);
    MarkTitleButtonsIdle(c);

    FitWindowToScreen(c);
    InitialiseState(c);

    // The command line.
    std::string line = plat::Trim(c.app.CommandLine());
    if (line.empty()) {
        c.app.MessageBox("本游戏需从游戏大厅中启动！", kWarningTitle);
        EndProgram(c, "no command line", ExitStatus::NoCommandLine);
    }
    // The ticket is kept only until the log-in packet is built.
    std::string ticket;
    ApplyCommandLine(c, line, ticket);

    ReadVideoSwitch(c);

    // The connecting message.
    m.Sysmsg[0].Clear();
    m.Sysmsg[0].AddItem("正在连接服务器...");
    // The scheduler stays off until the connection starts it.
    m.TimerBong.SetEnabled(false);

    // The log-in packet.
    BuildLoginPacket(c, ticket);
    ticket.clear();

    StartConnection(c);

    // The window shows and the lobby steps back.
    m.P2PSocket1.SetVisible(false);
    RestoreLobbyWindow(c);
    m.Show();

    // The window's caption from the command line, or the lobby found by its fixed caption.
    if (c.net.CaptionMode != 0) {
        m.SetCaption(c.net.WindowCaption);
        SetCountdownDefault(c, kCountdownSecondsWithCaption);
    } else {
        SetLobbyCaption(c, "沃丘山庄");
    }
    // The lobby finds the window by its caption and reaches it in the registry: a client that
    // cannot register it there (too few descriptors left, a full disk) is out of the lobby's
    // reach, and ends.
    if (std::string fault = m.RegisterTopLevel(); !fault.empty()) {
        EndProgram(c, "the window cannot be registered: " + fault,
                   ExitStatus::RuntimeFolderUnusable);
    }

    // The panels of the seats without wealth, no own seat yet, and no reconnect.
    LayoutPanels(c);
    ClearSeatWealth(c);
    SetSeatBit(c, 0, 0);
    ForgetReconnect(c);

    // The lobby's messages reach the client from here on.
    Client* client = &c;
    c.session.OldWndProc = m.SetWndProc([client](int32_t h, int32_t msg, int32_t w, int32_t l) {
        return LobbyWndProc(*client, h, msg, w, l);
    });
}

// A second copy shows its message and ends. The copies tell each other by the lock in the
// runtime folder, beside the window registry: a folder that cannot hold them is no second copy,
// and start-up ends with the reason (the lobby is not known yet, so no window is restored), as
// does a client that would run out of descriptors at the table.
void RefuseSecondCopy(Client& c) {
    // A hard open-file limit below what the table needs, beside what a launcher left open, would
    // leave the client out of descriptors at the table, where the lobby's messages could no
    // longer reach it.
    const uint64_t openAtStart = c.app.Config().descriptorsOpenAtStart;
    if (const uint64_t limit = plat::OpenFileLimit();
        limit < plat::kDescriptorsToPlay + openAtStart) {
        EndProgram(c,
                   "too few descriptors: at most " + std::to_string(limit) +
                       " open files, the table needs " + std::to_string(plat::kDescriptorsToPlay) +
                       (openAtStart > 0 ? ", and " + std::to_string(openAtStart) +
                                              " more were open at the start"
                                        : ""),
                   ExitStatus::RuntimeFolderUnusable);
    }
    if (std::string fault = c.app.Registry().FolderFault(); !fault.empty()) {
        EndProgram(c, "the window registry cannot be kept: " + fault,
                   ExitStatus::RuntimeFolderUnusable);
    }
    std::string fault;
    switch (c.app.TakeInstanceLock(fault)) {
        case plat::App::InstanceLock::Taken:
            return;
        case plat::App::InstanceLock::HeldByAnotherCopy:
            c.app.MessageBox("岱澜麻将游戏已经运行！", kWarningTitle);
            EndProgram(c, "another copy is running", ExitStatus::AlreadyRunning);
        case plat::App::InstanceLock::CannotBeTaken:
            EndProgram(c, "the single-instance lock cannot be taken: " + fault,
                       ExitStatus::RuntimeFolderUnusable);
    }
}

}  // namespace

void ApplyCommandLine(Client& c, const std::string& line, std::string& ticket) {
    KeepSpectatorSwitch(c, line);
    std::string rest = line;
    int fieldsRead = 0;
    for (int k = 1; k <= 15; ++k) {
        size_t d = rest.find('$');
        if (d == std::string::npos) continue;  // no more fields: every later one is skipped
        std::string field = rest.substr(0, d);
        rest = rest.substr(d + 1);
        fieldsRead = k;
        switch (k) {
            case 1:
                SetSeatName(c, 0, field);
                break;
            case 2:
                ticket = field;
                break;
            case 5: {
                plat::Label& loc = c.main.Location;
                if (c.win.ScreenScaleX < 1.0f) loc.SetFontSize(10);
                if (plat::CharCount(field) > 10) loc.SetFontSize(loc.GetFont().size - 2);
                loc.SetCaption(field);
                break;
            }
            case 14:
                c.props->SetSwitch(CommandLineNumber(k, field));
                break;
            case 15:
                c.props->SetInitParam(CommandLineNumber(k, field));
                break;
            default:
                break;
        }
        KeepCommandLineField(c, k, field, rest);
    }
    RequireFieldsOfItsKind(c, fieldsRead);
}

void Form_Load(Client& c) {
    ResetRings(c);
    RefuseSecondCopy(c);
    try {
        RunStartup(c);
    } catch (const plat::RuntimeError& e) {
        // Every start-up failure ends on one path, without a message.
        EndWithLobbyRestored(c, std::string("start-up failed: ") + e.what(),
                             ExitStatus::RuntimeError);
    }
}
