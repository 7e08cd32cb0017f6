#pragma once
// The Client: every form of the program and the shared state of every subsystem. Procedures are
// free functions that take the client first. The client only names its parts: each is declared
// by its own folder (table/state.h, window/main_form.h, ...), and a procedure includes the headers
// of the parts it uses, so that a change to one part rebuilds only the code that uses it. The
// optional features, props and video, are hosts that keep their state to themselves
// (props/prop_host.h, video/peer_video.h).
#include <functional>
#include <memory>
#include <string>

#include "client/exit_status.h"
#include "client/record_access.h"
#include "platform/core/app.h"
#include "platform/core/lifetime.h"
#include "platform/core/loop.h"

struct NetState;
struct RosterState;
struct WindowState;
struct TableState;
struct HandState;
struct TurnState;
struct DispatchState;
struct SettleState;
struct RestoreState;
struct ChatState;
struct SessionState;
struct CommandsState;
class PropHost;
class VideoHost;

class MainForm;
class ScoreForm;
class HeroForm;
class VosSetForm;
class InformationForm;
class TalkForm;
class HuifuForm;
class FrmExit;
class FrmOtherExit;
class FrmReconnect;

struct Client {
    explicit Client(plat::App& app);
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    plat::App& app;

  private:
    // The subsystems' state records, built first and ended last, and the forms (client.cpp).
    struct Records;
    struct Forms;
    std::unique_ptr<Records> records_;

  public:
    // Each record is written by its own folder (record_access.h).
    TC_CONNECTION_RECORD NetState& net;
    TC_CONNECTION_RECORD RosterState& roster;
    TC_WINDOW_RECORD WindowState& win;
    TC_TABLE_RECORD TableState& table;
    TC_TABLE_RECORD HandState& hand;
    TC_TABLE_RECORD TurnState& turn;
    TC_DISPATCH_RECORD DispatchState& dispatch;
    TC_SETTLEMENT_RECORD SettleState& settle;
    TC_RESTORE_RECORD RestoreState& restore;
    TC_CHAT_RECORD ChatState& chat;
    TC_SESSION_RECORD SessionState& session;
    TC_COMMANDS_RECORD CommandsState& commands;
    std::unique_ptr<PropHost> props;
    std::unique_ptr<VideoHost> video;

  private:
    std::unique_ptr<Forms> forms_;

  public:
    MainForm& main;
    ScoreForm& Score;
    HeroForm& Hero;
    VosSetForm& VosSet;
    InformationForm& Information;
    TalkForm& Talk;
    HuifuForm& huifu;
    FrmExit& frmExit;
    FrmOtherExit& frmOtherExit;
    FrmReconnect& frmReconnect;

    // Watched by what may outlive the client: it is gone from the start of the client's end.
    plat::Lifetime::Witness Watch() const { return lifetime_.Watch(); }

  private:
    // The last member, so that it goes first.
    plat::Lifetime lifetime_;
};

// Ends the program at once with the status of its kind of end (the lobby is not told; callers
// restore it first where they must).
[[noreturn]] void EndProgram(Client& c, const std::string& reason, ExitStatus status);
// The end after a run-time error that no handler caught: the lobby window is restored first, as
// at every other end after a failure, then the program ends with the run-time error's status.
[[noreturn]] void EndAfterUnhandledError(Client& c, const std::string& what);
// The loop's failure hook of the program that runs the client: a run-time error that no handler
// catches, or a lost display, ends the client (EndAfterUnhandledError). The hook reaches the
// client only while it lives; once the client is gone, it does nothing.
std::function<void(plat::EventLoop::Owner, const char* what)> EndAfterUnhandledErrors(Client& c);
