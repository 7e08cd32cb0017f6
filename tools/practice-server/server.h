#pragma once
// The practice server: it listens, answers each connection's log-in and reconnect requests, and
// gives every player who logs in a table of their own with three bots; a spectator watches a
// table, which takes it back after a drop. Packets that belong to no table, or that no player
// sends, are refused (logged) and otherwise ignored.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "options.h"
#include "page_server.h"
#include "session.h"
#include "table_host.h"

namespace videorelay {
class VideoRelay;
}

namespace practice {

class PracticeServer {
  public:
    PracticeServer(plat::EventLoop& loop, ServerOptions options, Log log);
    ~PracticeServer();
    PracticeServer(const PracticeServer&) = delete;
    PracticeServer& operator=(const PracticeServer&) = delete;

    // Listens on the options' address and port; logs "listening PORT". The video relay listens
    // on the video port unless video is off (logs "video listening PORT"); a port it cannot
    // have costs a "video error" line and the video, not the game. The page of the options'
    // folder is served too, when there is one.
    bool Listen();
    int Port() const { return listener_.Port(); }
    // The video relay, while it listens.
    videorelay::VideoRelay* Video() const { return video_.get(); }
    // The table of an account, or nullptr.
    TableHost* TableOf(const std::string& account) const;

  private:
    void Accept(int fd);
    void Received(Session& s, const Packet& p);
    void Gone(Session& s);
    void LogIn(Session& s, const Packet& p);
    void Reconnect(Session& s, const Packet& p);
    TableHost* TableAt(const Session& s) const;
    // A spectator's log-in: the table its ticket names ("watch:N"), else the newest, else a new
    // table of four bots.
    void Watch(Session& s, const std::string& account, const std::string& ticket);
    TableHost* WatchedBy(const Session& s) const;
    // The table where a spectator of the account watches or is waited for, or nullptr.
    TableHost* AwaitingSpectator(const std::string& account) const;
    // The seed of the next table: one more for every table made, so that no two tables of a run
    // deal alike (and a run with --seed deals as every other run with it).
    uint64_t NextSeed();
    // A new table for the account, replacing any it had.
    TableHost& NewTable(Session& s, const std::string& account);
    void Drop(TableHost& table);

    plat::EventLoop& loop_;
    ServerOptions options_;
    Log log_;
    plat::TcpListener listener_;
    std::unique_ptr<videorelay::VideoRelay> video_;
    PageServer page_;
    uint64_t seed_;
    uint64_t tablesMade_ = 0;
    int nextId_ = 1;
    std::vector<std::unique_ptr<Session>> sessions_;
    std::vector<std::unique_ptr<TableHost>> tables_;
    plat::Lifetime lifetime_;
};

}  // namespace practice
