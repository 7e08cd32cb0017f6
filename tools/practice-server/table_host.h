#pragma once
// One practice table as the server runs it: the game, three bots, and the player's connection.
// It seats the player, announces every event of the game to the player's client as the commands
// it expects, takes the player's moves, and makes the moves of the bots and, at each deadline,
// the player's default move. A player whose connection is gone is played by a bot until a
// reconnect brings the player back; a spectator whose connection is gone is waited for as long.
//
// Log lines: "table T: ..." for the hands and the seat's changes of hands, and the player's
// refused packets through the connection's "refused" line.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bot_chat.h"
#include "engine/rng.h"
#include "engine/table.h"
#include "packets.h"
#include "props.h"
#include "session.h"

namespace videorelay {
class VideoRelay;
}

namespace practice {

class TableVideo;

struct TableSettings {
    int turnSeconds = 15;
    bool fast = false;   // bots move at once
    bool props = false;  // props for the practice plug-in (props.h)
    std::vector<int> chestSeats;
    // A test hook: the server drops the player's connection when the first hand has seen this
    // many discards (0: never).
    int dropAtDiscard = 0;
};

// The player's seat: the first of the turn order.
constexpr int kPlayerSeat = 0;
// How long a table waits for a player whose connection is gone (the client gives up its
// reconnect attempts after about 52 seconds).
constexpr plat::Millis kAwayMs = 60000;

class TableHost {
  public:
    TableHost(plat::EventLoop& loop, int number, uint64_t seed, std::string account,
              TableSettings settings, Log log);
    ~TableHost();
    TableHost(const TableHost&) = delete;
    TableHost& operator=(const TableHost&) = delete;

    int Number() const { return number_; }
    const std::string& Account() const { return profiles_[kPlayerSeat].account; }
    Session* Player() const { return player_; }
    bool Closed() const { return stage_ == Stage::Closed; }
    int HandNumber() const { return hand_; }
    const Table& Game() const { return game_; }

    // The player sits down: the ready round (the bots sit down ready, the client counts down),
    // then, once the player is ready, the seating and a moment later the first hand.
    void Seat(Session& player);
    // The player logs in again while seated here (the lobby's reconnect request after a drop):
    // back at this table. A hand in play is finished by the bots at once, and the player joins
    // at the ready round of the next.
    void Return(Session& player);
    // The player's reconnect: the seat is the player's again. The reconnect result goes out with
    // the information about every seat (their coins as they stand), and in the middle of a hand
    // the table restored: at once when a seat is on its turn, which is offered again over it,
    // else (a claim open) at the next turn. Near the wall's end (fewer than two tiles) the result
    // waits for the next hand.
    void Reattach(Session& player);
    // The player's connection is gone: a bot plays the seat.
    void Detach();
    // A packet of the player's other than the log-in, the reconnect and the keep-alive.
    void FromPlayer(const Packet& p);
    // A table of four bots, for spectators: its first hand follows at once.
    void StartWithBots();
    // A spectator of the account joins: it is seated when next a seat is on its turn (no claim
    // open), then follows every command of the table but the turns, without any seat's tiles.
    void Watch(Session& spectator, const std::string& account);
    // A spectator left: the table closes when it was the last of a table of bots.
    void Unwatch(const Session& spectator);
    // A spectator's connection is gone: the table waits for it as for a player who is away, and
    // closes, if it would with its last spectator gone, only once the wait is over.
    void SpectatorGone(const Session& spectator);
    // Whether a spectator of the account watches here or is waited for.
    bool AwaitsSpectator(const std::string& account) const;
    // A spectator's reconnect: the reconnect result, and the spectator is seated again as a
    // spectator who joins (an older connection of the account no longer watches).
    void SpectatorBack(Session& spectator, const std::string& account);
    bool Watches(const Session& spectator) const;
    // A packet of a spectator's other than the log-in and the keep-alive: a leave answer ends
    // the watching, anything else is refused.
    void FromSpectator(Session& spectator, const Packet& p);
    // Ends the table; the reason goes to the log.
    void Close(const std::string& why);
    // The bots appear on the video relay for the player.
    void AttachVideo(videorelay::VideoRelay& relay);
    const TableVideo* Video() const { return video_.get(); }
    // The bots chat at this table (bot_chat.h).
    void AttachBotChat(BotChatMode mode, PhraseLists phrases);
    const std::string& SeatAccount(int seat) const {
        return profiles_.at(static_cast<size_t>(seat)).account;
    }

    // The table closed (the player left or stayed away); the server drops it.
    std::function<void(TableHost&)> OnClosed;

  private:
    // Gathering: the ready round before a player's first hand; Seated: seated, the hand follows.
    enum class Stage { Gathering, Seated, Playing, Settling, Closed };

    void Send(const Packet& p, std::function<void()> written = {});
    // A command of the hand to the player and to the seated spectators, which get their own
    // form of it (without the seat's tiles).
    void SendAll(const Packet& p, const Packet& toSpectators);
    void SendAll(const Packet& p) { SendAll(p, p); }
    // Seats the spectators that wait: the table reset, the players, the snapshots.
    void SeatSpectators();
    // A table of bots whose last spectator has gone closes.
    void CloseIfUnwatched();
    // How long the packets waiting for the spectators keep them from seeing the newest one.
    plat::Millis SpectatorLag() const;
    // A call that does nothing once the table is gone: packets that it queued may still be
    // written after that.
    std::function<void()> WhileAlive(std::function<void()> fn) const;
    void Note(const std::string& line) { log_("table " + std::to_string(number_) + ": " + line); }
    plat::EventLoop::TimerId After(plat::Millis ms, std::function<void()> fn);
    plat::Millis BotDelay(bool ownTurn);
    plat::Millis Lag() const;

    void StartHand();
    void Announce();
    void Offered(const TurnOffered& e);
    // The player's clock for an offer of `offered`, from the moment the client has the turn.
    void ArmDeadline(int seat, uint64_t token, ActionMask offered);
    void Deadline(int seat, uint64_t token);
    void BotMove(int seat, uint64_t token);
    void Ended(const HandEnded& e);
    void Gather();
    void SeatAll();
    void DealNext();
    void Ready();
    void NextHand();
    void Refuse(const std::string& what);
    // A command 45 of the player's, answered by the table's props.
    void PropAction(const Packet& p);
    // A chat line of the player's: back to the table from the player's seat (table_chat.cpp).
    void Chat(const Packet& p);
    // The table restored on a reconnected client: the table reset and one snapshot per seat.
    void SendSnapshot();
    // The information about every seat, with the coins as they stand, to a reconnected client:
    // the own as the ready round sends it, the others' as the seating does.
    void SendPlayers(Session& player);

    plat::EventLoop& loop_;
    int number_;
    TableSettings settings_;
    Log log_;
    Table game_;
    Rng rng_;
    std::array<Profile, kSeats> profiles_;
    std::optional<TableProps> props_;
    Session* player_ = nullptr;
    Flow flow_;  // the player's stream when the connection went
    Stage stage_ = Stage::Gathering;
    // The player's connection is back but waits for the next ready round: nothing of the hand in
    // play goes to it, and a bot plays the seat.
    bool joining_ = false;
    // A reconnected player's connection waits, and nothing live goes to it: Snapshot, its result
    // and the players have gone and the table follows at the next turn; NextHand, the same but
    // the hand ended first, so the client comes back with the next hand (the players again);
    // ResultAtNextHand, its reconnect result itself waits for the next hand.
    enum class Waiting { None, Snapshot, NextHand, ResultAtNextHand };
    Waiting waiting_ = Waiting::None;
    // The hand's dice, for the snapshot's table reset; the discards of the hand, for the test
    // hook that drops the connection.
    std::array<uint8_t, 4> dice_{};
    int discards_ = 0;
    int hand_ = 0;
    int dealer_ = 0;
    int nextDealer_ = 0;
    int dealDraws_ = 0;  // draws of the deal announced so far
    // A claim offer sent to the player that it has not answered. The table may decide it without
    // the answer (a hu that no claim of the player's could beat); the client's countdown still
    // answers it until the next turn or the hand's end reaches the client, and that answer is
    // let go rather than refused.
    bool offerOpen_ = false;
    // A seat's obligation: each offer gets a new token, and a timer acts only on its own.
    std::array<uint64_t, kSeats> tokens_{};
    std::array<plat::EventLoop::TimerId, kSeats> timers_{};
    plat::EventLoop::TimerId readyTimer_ = 0;
    plat::EventLoop::TimerId awayTimer_ = 0;
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
    std::unique_ptr<TableVideo> video_;
    std::unique_ptr<BotChat> botChat_;
    struct Spectator {
        Session* session;
        std::string account;
        bool seated;
    };
    std::vector<Spectator> spectators_;
    // Spectators whose connection is gone, each waited for until its timer: the account, its
    // stream when the connection went, and the number that tells its timer.
    struct AwaySpectator {
        std::string account;
        Flow flow;
        uint64_t number;
    };
    std::vector<AwaySpectator> awaySpectators_;
    uint64_t awayNumbers_ = 0;
    // A table of four bots, which closes when its last spectator has gone (one whose connection
    // went, once the wait for it is over).
    bool botsOnly_ = false;
};

}  // namespace practice
