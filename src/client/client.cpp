/*
 * Creates the client's state records and forms on the heap and points the client's reference
 * members at them, so that other code can write c.table or c.main directly. The constructor builds
 * the records, then the two hosts, then the forms, and binds the event handlers last. The
 * functions after it end the program with a status, the last of them as a hook that the event loop
 * calls.
 */
#include "client/client.h"

#include "chat/events.h"
#include "chat/huifu_form.h"
#include "chat/state.h"
#include "chat/talk_form.h"
#include "commands/events.h"
#include "commands/info_popup.h"
#include "commands/settings_form.h"
#include "commands/state.h"
#include "connection/lobby_link.h"
#include "connection/roster_state.h"
#include "connection/state.h"
#include "dispatch/state.h"
#include "platform/core/errors.h"
#include "props/prop_host.h"
#include "restore/state.h"
#include "session/events.h"
#include "session/frm_exit.h"
#include "session/frm_other_exit.h"
#include "session/frm_reconnect.h"
#include "session/state.h"
#include "settlement/hero_form.h"
#include "settlement/score_form.h"
#include "settlement/state.h"
#include "table/hand_state.h"
#include "table/state.h"
#include "table/turn_state.h"
#include "video/peer_video.h"
#include "window/main_form.h"
#include "window/state.h"

// Defined here, not in the header, so that only this source needs the headers of all the records.
struct Client::Records {
    NetState net;
    RosterState roster;
    WindowState win;
    TableState table;
    HandState hand;
    TurnState turn;
    DispatchState dispatch;
    SettleState settle;
    RestoreState restore;
    ChatState chat;
    SessionState session;
    CommandsState commands;
};

// The forms are created in the order declared and destroyed in reverse, so main outlives the
// pop-ups.
struct Client::Forms {
    explicit Forms(plat::App& app)
        : main(app),
          Score(app),
          Hero(app),
          VosSet(app),
          Information(app),
          Talk(app),
          huifu(app),
          frmExit(app),
          frmOtherExit(app),
          frmReconnect(app) {}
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

// Members are initialised in the order client.h declares them, so records_ and forms_ must stay
// declared ahead of the references into them. The hosts get the client before its form references
// are bound; their constructors must not use a form.
Client::Client(plat::App& app)
    : app(app),
      records_(std::make_unique<Records>()),
      net(records_->net),
      roster(records_->roster),
      win(records_->win),
      table(records_->table),
      hand(records_->hand),
      turn(records_->turn),
      dispatch(records_->dispatch),
      settle(records_->settle),
      restore(records_->restore),
      chat(records_->chat),
      session(records_->session),
      commands(records_->commands),
      props(std::make_unique<PropHost>(*this)),
      video(std::make_unique<VideoHost>(*this)),
      forms_(std::make_unique<Forms>(app)),
      main(forms_->main),
      Score(forms_->Score),
      Hero(forms_->Hero),
      VosSet(forms_->VosSet),
      Information(forms_->Information),
      Talk(forms_->Talk),
      huifu(forms_->huifu),
      frmExit(forms_->frmExit),
      frmOtherExit(forms_->frmOtherExit),
      frmReconnect(forms_->frmReconnect) {
    // Bound in the body, when every member that a handler may reach exists.
    BindSessionEvents(*this);
    BindWindowEvents(*this);
    BindChatEvents(*this);
    props->BindEvents();
}

// Defaulted here because unique_ptr needs the complete types to delete them.
Client::~Client() = default;

void EndProgram(Client& c, const std::string& reason, ExitStatus status) {
    // End must not return, since EndProgram is declared noreturn.
    c.app.End(static_cast<int>(status), reason);
}

void EndAfterUnhandledError(Client& c, const std::string& what) {
    EndWithLobbyRestored(c, "unhandled run-time error: " + what, ExitStatus::RuntimeError);
}

std::function<void(plat::EventLoop::Owner, const char*)> EndAfterUnhandledErrors(Client& c) {
    // The witness is copied into the hook beside the reference, so the check never touches a dead
    // client.
    return [&c, client = c.Watch()](plat::EventLoop::Owner, const char* what) {
        if (client.Gone()) return;
        // A ProgramEnded thrown while ending stops here and does not pass through the loop that
        // called the hook.
        try {
            EndAfterUnhandledError(c, what);
        } catch (const plat::ProgramEnded&) {
        }
    };
}
