#include "session/startup.h"

#include <filesystem>

#include "chat/state.h"
#include "client/client.h"
#include "connection/codec.h"
#include "connection/flags.h"
#include "connection/lobby_link.h"
#include "connection/packet.h"
#include "connection/socks5.h"
#include "connection/spectating.h"
#include "connection/state.h"
#include "dispatch/state.h"
#include "platform/core/convert.h"
#include "platform/core/profile.h"
#include "platform/core/text.h"
#include "props/prop_host.h"
#include "session/lobby_requests.h"
#include "table/state.h"
#include "video/peer_video.h"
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

// A port field: a whole number 0-65535 (a run-time error otherwise).
int32_t ToPort(const std::string& field) {
    double v = plat::ToDouble(field);
    double r = plat::RoundHalfEven(v);
    if (r < 0 || r > 65535) throw plat::RuntimeError(plat::RuntimeError::kOverflow, "port");
    return static_cast<int32_t>(r);
}

// A text field whose length in characters is kept in one byte.
uint8_t ByteLength(const std::string& field) {
    size_t n = plat::CharCount(field);
    if (n > 255) throw plat::RuntimeError(plat::RuntimeError::kOverflow, "text too long");
    return static_cast<uint8_t>(n);
}

// The window's size from the screen, with the skinned frame where there is room for it, and the
// scale of every layout.
void FitWindowToScreen(Client& c) {
    MainForm& m = c.main;
    int screenH = c.app.ScreenHeightTwips() / 15;
    int screenW = c.app.ScreenWidthTwips() / 15;
    if (screenH > 768) {
        m.SetHeight(11940);
        m.SetTop(0);
        DrawSkinFrame(c);
        m.Pic1.SetHeight(m.Height() - 420);
        m.Pic1.SetTop(300);
    } else {
        m.SetHeight(static_cast<float>(c.app.ScreenHeightTwips()));
        m.SetTop(0);
        m.Pic1.SetHeight(m.Height());
        m.Pic1.SetTop(0);
    }
    if (screenW > 1024) {
        m.SetWidth(15600);
        m.SetLeft(0);
        DrawSkinFrame(c);
        m.Pic1.SetWidth(m.Width() - 240);
        m.Pic1.SetLeft(120);
    } else {
        m.SetWidth(static_cast<float>(c.app.ScreenWidthTwips()));
        m.SetLeft(0);
        m.Pic1.SetWidth(m.Width());
        m.Pic1.SetLeft(0);
    }
    // The screen scale: below 1024 x 768 the small layout, an 800 x 600 design.
    if (screenH >= 768 && screenW >= 1024) {
        c.win.ScreenScaleX = 1.0f;
        c.win.ScreenScaleY = 1.0f;
    } else {
        c.win.ScreenScaleY = 600.0f / 768.0f;
        c.win.ScreenScaleX = 800.0f / 1024.0f;
        m.Pic1.SetPicture(m.Pic2.GetPicture());
        m.Pic1.ZOrder(1);
        m.Host.Move(6, 193 * c.win.ScreenScaleY);
        m.Zhuang.Move(45, 193 * c.win.ScreenScaleY);
        m.Sysmsg[0].SetFontSize(8);
        m.Sysmsg[1].SetFontSize(8);
    }
}

void InitialiseState(Client& c) {
    // Every slot of the scheduler off, chat allowed, every sound on.
    c.win.Browser1Closed = 0;
    for (TickSlot slot : {SlotSend, SlotReceive, SlotConnect, SlotBlink, SlotConnectionWatch,
                          SlotActionCountdown, SlotReadyCountdown, SlotNeverOn, SlotClaimWord}) {
        c.net.TickFlag[slot] = 0;
    }
    c.net.TickCount[SlotConnectionWatch] = 0;
    c.net.TickCount[SlotNeverOn] = 0;
    c.chat.ChatMaySend = On;
    c.net.LoginPending = 0;
    c.win.MusicOn = On;
    c.win.SystemSoundOn = On;
    c.win.ActionSoundOn = On;

    // The table's background loop.
    BuildSoundTable(c);
    InitSound(c);
    StopSound(c);
    PlaySound(c, c.win.SoundTable[kSoundBackgroundLoop], true);
    SetSoundVolume(c, 3000);

    // The per-table state: no reconnecting yet, no seat change, no camera switch, no hand; then
    // the pictures and the table's layout.
    c.net.g_bCanRecon = 0;
    c.dispatch.PreviousTableNames = {"", "", ""};
    c.dispatch.ChangedSeatCount = 0;
    c.win.ShuffleStep = 0;
    c.main.TimerShuffle.SetEnabled(false);
    c.main.LblShuffle.SetVisible(false);
    c.main.ImgShuffle.SetVisible(false);
    c.win.ShufflePending = 0;
    c.win.ShuffleShown = 0;
    c.win.ShuffleCaptions = {"正在随机换座中..", "正在随机换座中...", "正在随机换座中....",
                             "正在随机换座中....."};
    c.video->Load();
    c.dispatch.HandResetDone = 0;
    c.net.SilentTicks = 0;
    c.net.ChatBlinkCount = 0;
    c.dispatch.SeatedCount = 0;
    c.dispatch.FirstHandStarted = 0;
    BuildPictureTables(c);
    LayoutTable(c);
    c.video->TableLaidOut();
    c.props->TableLaidOut();
    c.dispatch.juNum = 0;
    c.dispatch.HandPlaying = 0;
    c.table.PendingDiscardImage = -1;
    c.net.BlinkImage = -1;
    c.net.CaptionMode = 0;
}

// The video switch from vidiosetting.ini, created with "1" when it is missing. A value that is
// no number (an empty key, a damaged or foreign file) reads as video on and is written again,
// so that the file cannot stop this start or the next.
void ReadVideoSwitch(Client& c) {
    std::string path = c.app.ProgramPath() + "/vidiosetting.ini";
    bool on = true;
    c.win.SettingsIni.SetINIFileName(path);
    if (!Is_File_Exist(path, "vidiosetting.ini")) {
        c.win.SettingsIni.WriteIniKey("vidiosetting", "vidiovalue", "1");
    } else if (auto value =
                   plat::ParseNumber(c.win.SettingsIni.GetIniKey("vidiosetting", "vidiovalue"))) {
        on = *value != 0;
    } else {
        c.app.Trace("vidiosetting.ini: vidiovalue is no number; video on, written again");
        c.win.SettingsIni.WriteIniKey("vidiosetting", "vidiovalue", "1");
    }
    c.video->ReadSwitch(on);
}

// The connection: direct, through the proxy (whose handshake sends the log-in), or none.
void StartConnection(Client& c) {
    switch (c.net.ConnectMode) {
        case ConnectDirect:
            c.main.Winsock1.SetRemoteHost(c.net.ServerHost);
            c.main.Winsock1.SetRemotePort(c.net.ServerPort);
            c.main.Winsock1.Connect();
            c.main.TimerBong.SetEnabled(true);
            c.net.TickFlag[SlotConnect] = On;
            c.net.TickCount[SlotConnect] = 0;
            break;
        case ConnectThroughProxy:
            c.net.TickFlag[SlotConnect] = 0;
            ProxyConnect(c);
            break;
        default:
            break;
    }
}

void RunStartup(Client& c) {
    MainForm& m = c.main;
    // The start button may start, the countdown has its default, the title bar is idle.
    c.dispatch.StartEnabled = On;
    c.dispatch.CountdownDefault = kCountdownSeconds;
    m.WebBrowser2.SetVisible(false);
    c.win.TitleButtonsIdle = On;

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
    c.net.StreamMode = On;

    // The log-in packet.
    BuildLoginPacket(c, ticket);
    ticket.clear();

    StartConnection(c);

    // The window shows and the lobby steps back.
    m.P2PSocket1.SetVisible(false);
    RestoreLobbyWindow(c);
    m.RegisterTopLevel();
    m.Show();

    // The window's caption from the command line, or the lobby found by its fixed caption.
    if (c.net.CaptionMode != 0) {
        m.SetCaption(c.net.WindowCaption);
        c.dispatch.CountdownDefault = kCountdownSecondsWithCaption;
    } else {
        c.net.LobbyCaption = "沃丘山庄";
    }

    // The panels of the seats, and no own seat yet.
    LayoutPanels(c);
    c.table.custom[0].SeatBit = 0;
    c.dispatch.Reconnecting = 0;
    c.dispatch.TableClosed = 0;

    // The lobby's messages reach the client from here on.
    Client* client = &c;
    c.net.OldWndProc = m.SetWndProc([client](int32_t h, int32_t msg, int32_t w, int32_t l) {
        return LobbyWndProc(*client, h, msg, w, l);
    });
}

}  // namespace

bool Is_File_Exist(const std::string& path, const std::string& fileName) {
    if (path.find('\0') != std::string::npos) {
        throw plat::RuntimeError(52, "bad file name or number");
    }
    std::filesystem::path p(path);
    // Only a regular file (or a link to one) is a file here: a folder, a named pipe, or a link
    // that leads nowhere or round to itself is none, and its caller writes the file anew.
    switch (plat::ExamineProfileFile({p})) {
        case plat::ProfileFileState::Missing:
        case plat::ProfileFileState::NotRegular:
            return false;
        default:
            return p.filename().string() == fileName;
    }
}

void ApplyCommandLine(Client& c, const std::string& line, std::string& ticket) {
    NetState& n = c.net;
    n.Spectator.SpectatorMode = line.empty() || line.back() != '$' ? On : 0;
    std::string rest = line;
    for (int k = 1; k <= 15; ++k) {
        size_t d = rest.find('$');
        if (d == std::string::npos) continue;  // no more fields: every later one is skipped
        std::string field = rest.substr(0, d);
        rest = rest.substr(d + 1);
        switch (k) {
            case 1:
                n.AccountName = field;
                c.table.custom[0].name = field;
                break;
            case 2:
                ticket = field;
                break;
            case 3:
                n.ServerHost = field;
                break;
            case 4:
                n.ServerPort = ToPort(field);
                break;
            case 5: {
                plat::Label& loc = c.main.Location;
                if (c.win.ScreenScaleX < 1.0f) loc.SetFontSize(10);
                if (plat::CharCount(field) > 10) loc.SetFontSize(loc.GetFont().size - 2);
                n.TableLocation = field;
                loc.SetCaption(field);
                if (Spectating(c)) c.dispatch.PlayerInfo[0].UserId = plat::ToDouble(rest);
                break;
            }
            case 6:
                n.ConnectMode = plat::ToInt16(field);
                break;
            case 7:
                n.ProxyHost = field;
                break;
            case 8:
                n.ProxyPort = ToPort(field);
                break;
            case 9:
                n.ProxyUserLength = ByteLength(field);
                n.ProxyUser = field;
                break;
            case 10:
                n.ProxyPasswordLength = ByteLength(field);
                n.ProxyPassword = field;
                break;
            case 11:
                n.CaptionMode = plat::LeadingNumber(field) == 1 ? On : 0;
                break;
            case 12:
                n.LobbyCaption = field;
                break;
            case 13:
                n.WindowCaption = field;
                break;
            case 14:
                c.props->SetSwitch(plat::ToInt16(field));
                break;
            case 15:
                c.props->SetInitParam(plat::ToInt16(field));
                break;
        }
    }
}

void BuildLoginPacket(Client& c, const std::string& ticket) {
    MessageRecord login;
    login.cmd = CmdLogin;
    Packet& p = c.net.LoginPacket;
    p = EncodeMessage(login);
    p[kLoginFlagAt] = 1;
    auto put = [&p](const std::string& text, size_t at, size_t limit, const char* what) {
        std::vector<std::string> chars = plat::SplitChars(text);
        if (chars.size() > limit) {
            throw plat::RuntimeError(plat::RuntimeError::kSubscriptOutOfRange,
                                     std::string(what) + " too long for the log-in packet");
        }
        for (size_t i = 0; i < chars.size(); ++i) {
            int code = plat::SingleByteCode(chars[i]);
            if (code < 0) {
                throw plat::RuntimeError(plat::RuntimeError::kInvalidCall,
                                         std::string(what) + " holds a double-byte character");
            }
            p[at + i] = static_cast<uint8_t>(code);
        }
    };
    // The account first: a long one runs on into the ticket's bytes, which the ticket overwrites.
    put(c.net.AccountName, kLoginAccountAt, kPacketSize - kLoginAccountAt, "account");
    put(ticket, kLoginTicketAt, kPacketSize - kLoginTicketAt, "ticket");
}

void Form_Load(Client& c) {
    ResetRings(c);
    if (c.app.PreviousInstanceRunning()) {
        c.app.MessageBox("岱澜麻将游戏已经运行！", kWarningTitle);
        EndProgram(c, "another copy is running", ExitStatus::AlreadyRunning);
    }
    try {
        RunStartup(c);
    } catch (const plat::RuntimeError& e) {
        // Every start-up failure ends on one path, without a message.
        RestoreLobbyWindow(c);
        EndProgram(c, std::string("start-up failed: ") + e.what(), ExitStatus::RuntimeError);
    }
}
