/*
 * Accepts game connections and routes each session's packets: log-ins and reconnects find or make
 * a table, and game commands go to the table where the session plays or watches. The server owns
 * both sessions and tables, and a table refers to its player's session by pointer. A table can
 * outlast that connection, so the account, not the session, leads a returning player back. Closed
 * tables and lost sessions are erased by posted tasks, since the call that ends them may come from
 * the object itself.
 */
#include "server.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "connection/codec.h"
#include "relay.h"

namespace practice {
namespace {

std::string AccountOf(const Packet& p) {
    return ReadByteText(p, kLoginAccountAt, kLoginTicketAt);
}

// A ticket that asks to watch a table: "watch", or "watch:N" for table N.
constexpr const char* kWatchTicket = "watch";

// "watch" and "watch:3" match, "watcher" does not.
bool AsksToWatch(const std::string& ticket) {
    return ticket == kWatchTicket || ticket.rfind(std::string(kWatchTicket) + ":", 0) == 0;
}

}  // namespace

// The initialisers read options_ because the parameter has been moved from by then. Without a
// chosen seed the clock supplies one, so the tables differ from run to run.
PracticeServer::PracticeServer(plat::EventLoop& loop, ServerOptions options, Log log)
    : loop_(loop),
      options_(std::move(options)),
      log_(std::move(log)),
      listener_(loop, this),
      page_(loop, options_.pageFolder, log_),
      seed_(options_.seed.value_or(
          static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()))) {
    listener_.OnAccept = [this](int fd) { Accept(fd); };
}

PracticeServer::~PracticeServer() {
    loop_.CancelOwner(this);
    // With OnClosed cleared, a table that closes while being destroyed cannot call Drop. Tables go
    // before sessions because they hold pointers to them.
    for (auto& t : tables_)
        t->OnClosed = nullptr;
    tables_.clear();
    sessions_.clear();
}

// Only the game port is essential: when the video relay or the page cannot start, the server logs
// it and runs on.
bool PracticeServer::Listen() {
    if (!listener_.Listen(options_.port, options_.address)) return false;
    log_("listening " + std::to_string(listener_.Port()));
    if (options_.video && !options_.loginOnly) {
        video_ = std::make_unique<videorelay::VideoRelay>(loop_, log_);
        if (!video_->Listen(options_.videoPort, options_.address)) {
            log_("video error: cannot listen on " + options_.address + ":" +
                 std::to_string(options_.videoPort));
            video_.reset();
        }
    }
    if (!options_.pageFolder.empty() && !options_.loginOnly && !page_.Listen(options_.address))
        log_("error no page in " + options_.pageFolder);
    return true;
}

void PracticeServer::Accept(int fd) {
    auto s = std::make_unique<Session>(loop_, fd, nextId_++, log_, !options_.loginOnly);
    s->OnPacket = [this](Session& from, const Packet& p) { Received(from, p); };
    s->OnGone = [this](Session& gone) { Gone(gone); };
    sessions_.push_back(std::move(s));
}

// A closed table stays in tables_ until its posted erase runs, so each lookup skips it.
TableHost* PracticeServer::TableOf(const std::string& account) const {
    for (const auto& t : tables_)
        if (!t->Closed() && t->Account() == account) return t.get();
    return nullptr;
}

TableHost* PracticeServer::TableAt(const Session& s) const {
    for (const auto& t : tables_)
        if (!t->Closed() && t->Player() == &s) return t.get();
    return nullptr;
}

void PracticeServer::Received(Session& s, const Packet& p) {
    const int cmd = p[kCommandAt];
    // In this mode there are no tables: log-ins and reconnects are accepted without looking at the
    // account, and other commands are dropped.
    if (options_.loginOnly) {
        if (cmd == CmdLogin) s.Queue(LoginReply(kWelcome, options_.turnSeconds, page_.Url()));
        if (cmd == CmdReconnect) s.Queue(ReconnectResult(true));
        return;
    }
    switch (cmd) {
        case CmdLogin:
            LogIn(s, p);
            return;
        case CmdReconnect:
            Reconnect(s, p);
            return;
        case CmdKeepAlive:
            return;
        default:
            if (TableHost* t = TableAt(s))
                t->FromPlayer(p);
            else if (TableHost* w = WatchedBy(s))
                w->FromSpectator(s, p);
            else
                s.Refuse("command " + std::to_string(cmd) + ": the connection has not logged in");
    }
}

void PracticeServer::LogIn(Session& s, const Packet& p) {
    const std::string account = AccountOf(p);
    if (account.empty()) {
        s.Refuse("log-in without an account");
        s.Queue(LoginReply(kBadCredentials, options_.turnSeconds));
        return;
    }
    // Queued before the table is touched, so the welcome precedes whatever the table sends.
    s.Queue(LoginReply(kWelcome, options_.turnSeconds, page_.Url()));
    const std::string ticket = ReadByteText(p, kLoginTicketAt, kPacketSize);
    if (AsksToWatch(ticket)) {
        Watch(s, account, ticket);
        return;
    }
    // A player still seated who logs in again (the lobby asks the client to after a drop) is
    // back at the same table.
    if (TableHost* t = TableOf(account)) {
        t->Detach();
        t->Return(s);
        return;
    }
    NewTable(s, account).Seat(s);
}

// The result packet is queued here only for a refusal or a new table; a table that is still open
// is handed the session instead.
void PracticeServer::Reconnect(Session& s, const Packet& p) {
    const std::string account = AccountOf(p);
    if (account.empty()) {
        s.Refuse("reconnect without an account");
        s.Queue(ReconnectResult(false));
        return;
    }
    // A spectator is back at the table that waits for it; a table that has closed meanwhile
    // takes nobody back.
    if (AsksToWatch(ReadByteText(p, kLoginTicketAt, kPacketSize))) {
        if (TableHost* watched = AwaitingSpectator(account)) {
            watched->SpectatorBack(s, account);
            return;
        }
        s.Refuse("reconnect of a spectator: the watched table is gone");
        s.Queue(ReconnectResult(false));
        return;
    }
    TableHost* t = TableOf(account);
    if (t) {
        // The same player on a newer connection: the older one no longer plays.
        t->Detach();
        // From here the older session is no longer the table's player, so its later loss in Gone
        // leaves the newer connection seated.
        t->Reattach(s);
        return;
    }
    // The table is gone (the server was restarted): the player sits down at a new one.
    s.Queue(ReconnectResult(true));
    NewTable(s, account).Seat(s);
}

void PracticeServer::Watch(Session& s, const std::string& account, const std::string& ticket) {
    TableHost* table = nullptr;
    const size_t colon = ticket.find(':');
    if (colon != std::string::npos) {
        // atoi gives 0 for text that is not a number. A number that no open table has leaves the
        // pointer null, and the search below takes the newest open one.
        const int number = std::atoi(ticket.c_str() + colon + 1);
        for (const auto& t : tables_)
            if (!t->Closed() && t->Number() == number) table = t.get();
    }
    for (auto it = tables_.rbegin(); !table && it != tables_.rend(); ++it)
        if (!(*it)->Closed()) table = it->get();
    // With no table open, one played by bots is made, without props or extra chests and with no
    // video or bot chat attached.
    if (!table) {
        auto t = std::make_unique<TableHost>(
            loop_, s.Id(), NextSeed(), "bot0",
            TableSettings{options_.turnSeconds, options_.fast, false, {}, 0}, log_);
        t->OnClosed = [this](TableHost& closed) { Drop(closed); };
        tables_.push_back(std::move(t));
        table = tables_.back().get();
        table->StartWithBots();
    }
    table->Watch(s, account);
}

TableHost* PracticeServer::WatchedBy(const Session& s) const {
    for (const auto& t : tables_)
        if (!t->Closed() && t->Watches(s)) return t.get();
    return nullptr;
}

TableHost* PracticeServer::AwaitingSpectator(const std::string& account) const {
    for (const auto& t : tables_)
        if (!t->Closed() && t->AwaitsSpectator(account)) return t.get();
    return nullptr;
}

// A seed of 100 gives the tables 100, 101, 102 in the order they are made, so a fixed seed repeats
// the same series in each run.
uint64_t PracticeServer::NextSeed() {
    return seed_ + tablesMade_++;
}

TableHost& PracticeServer::NewTable(Session& s, const std::string& account) {
    // An account and a connection each play at no more than one open table. The erase of a closed
    // one is deferred, so these pointers stay valid through Close.
    if (TableHost* old = TableOf(account)) old->Close("the player sits down anew");
    if (TableHost* old = TableAt(s)) old->Close("the connection sits down anew");
    auto t = std::make_unique<TableHost>(
        loop_, s.Id(), NextSeed(), account,
        TableSettings{options_.turnSeconds, options_.fast, options_.props, options_.chestSeats,
                      options_.dropAtDiscard},
        log_);
    t->OnClosed = [this](TableHost& closed) { Drop(closed); };
    if (video_) t->AttachVideo(*video_);
    t->AttachBotChat(options_.botChat, ReadPhraseLists(options_.chatIni));
    tables_.push_back(std::move(t));
    return *tables_.back();
}

void PracticeServer::Drop(TableHost& table) {
    // A table may close from inside its own timer: it is destroyed once that has returned.
    table.OnClosed = nullptr;
    TableHost* gone = &table;
    loop_.Post(
        [this, gone] { std::erase_if(tables_, [gone](const auto& t) { return t.get() == gone; }); },
        this, lifetime_);
}

void PracticeServer::Gone(Session& s) {
    // A table must let go of the session before the posted erase destroys it, or its pointer would
    // dangle.
    if (TableHost* t = TableAt(s)) t->Detach();
    if (TableHost* w = WatchedBy(s)) w->SpectatorGone(s);
    Session* gone = &s;
    loop_.Post(
        [this, gone] {
            std::erase_if(sessions_, [gone](const auto& x) { return x.get() == gone; });
        },
        this, lifetime_);
}

}  // namespace practice
