#include "table_host.h"

#include <algorithm>
#include <variant>

#include "client_countdown.h"
#include "connection/codec.h"
#include "engine/bot.h"
#include "table_video.h"

namespace practice {
namespace {

constexpr int64_t kStartingCoins = 20000;
constexpr int16_t kReadyAnswer = 1, kLeaveAnswer = 0;
// A bot thinks a moment over its own turn, less over a claim offer, and sits a moment before a
// hand; under --fast it does neither.
constexpr plat::Millis kBotTurnMs = 1000, kBotOfferMs = 500, kBotSpreadMs = 800;
constexpr plat::Millis kPauseMs = 2000;

// The three bots' places at the table.
Profile Bot(int seat, const std::string& playerAccount) {
    static const char* const kNames[] = {"小林", "阿梅", "老周"};
    static const char* const kFigures[] = {"m3", "w2", "m5"};
    static const uint8_t kSexes[] = {1, 0, 1};
    Profile p;
    p.account = "bot" + std::to_string(seat);
    while (p.account == playerAccount)
        p.account += "_";
    p.nickname = kNames[seat - 1];
    p.figure = kFigures[seat - 1];
    p.sex = kSexes[seat - 1];
    p.title = "电脑";
    p.coins = kStartingCoins;
    p.userId = static_cast<uint64_t>(seat);
    p.ready = true;
    return p;
}

std::string Seats(const std::vector<int>& seats) {
    std::string out;
    for (size_t i = 0; i < seats.size(); ++i)
        out += (i == 0 ? "" : i + 1 == seats.size() ? " and " : ", ") + std::to_string(seats[i]);
    return out;
}

std::string CommandText(int cmd) {
    switch (cmd) {
        case CmdDiscard:
            return "discard";
        case CmdClaim:
            return "claim";
        case CmdContinue:
            return "answer";
        default:
            return "command " + std::to_string(cmd);
    }
}

}  // namespace

TableHost::TableHost(plat::EventLoop& loop, int number, uint64_t seed, std::string account,
                     TableSettings settings, Log log)
    : loop_(loop),
      number_(number),
      settings_(settings),
      log_(std::move(log)),
      game_(seed),
      rng_(seed ^ 0x5EA7ull) {
    Profile& me = profiles_[kPlayerSeat];
    me.account = std::move(account);
    me.nickname = me.account;
    me.figure = "m1";
    me.title = "玩家";
    me.coins = kStartingCoins;
    me.userId = static_cast<uint64_t>(1000 + number);
    for (int seat = 1; seat < kSeats; ++seat)
        profiles_[seat] = Bot(seat, me.account);
    if (settings_.props) props_.emplace(seed, settings_.chestSeats);
}

TableHost::~TableHost() {
    loop_.CancelOwner(this);
}

void TableHost::Send(const Packet& p, std::function<void()> written) {
    if (player_ && !joining_ && waiting_ == Waiting::None)
        player_->Queue(p, written ? WhileAlive(std::move(written)) : nullptr);
}

void TableHost::SendAll(const Packet& p, const Packet& toSpectators) {
    Send(p);
    for (const Spectator& w : spectators_)
        if (w.seated) w.session->Queue(toSpectators);
}

void TableHost::StartWithBots() {
    botsOnly_ = true;
    Profile& first = profiles_[kPlayerSeat];
    first.nickname = "小王";
    first.title = "电脑";
    first.ready = true;
    Note("a table of four bots");
    Gather();
}

void TableHost::FromSpectator(Session& spectator, const Packet& p) {
    const MessageRecord rec = DecodeMessage(p);
    if (rec.cmd == CmdContinue && rec.value[3] == kLeaveAnswer) {
        Note("a spectator leaves");
        Unwatch(spectator);
        return;
    }
    spectator.Refuse(CommandText(rec.cmd) + ": a spectator only watches");
}

std::function<void()> TableHost::WhileAlive(std::function<void()> fn) const {
    return [alive = std::weak_ptr<const bool>(alive_), fn = std::move(fn)] {
        if (!alive.expired()) fn();
    };
}

plat::EventLoop::TimerId TableHost::After(plat::Millis ms, std::function<void()> fn) {
    return loop_.ScheduleAt(loop_.Now() + ms, std::move(fn), this);
}

plat::Millis TableHost::BotDelay(bool ownTurn) {
    // With nobody watching there is no hurry, --fast or not; a player waiting to join again
    // waits for nothing else.
    // Spectators are waited for, --fast or not, while packets wait for them.
    if (joining_) return 0;
    if (settings_.fast && (player_ || !spectators_.empty()) && waiting_ == Waiting::None)
        return SpectatorLag();
    return SpectatorLag() + (ownTurn ? kBotTurnMs : kBotOfferMs) +
           rng_.Below(static_cast<uint32_t>(kBotSpreadMs));
}

// How long the packets the client has not yet taken keep it from seeing the newest one.
plat::Millis TableHost::Lag() const {
    return player_ ? player_->GetFlow().InFlight() * kPaceMs : 0;
}

void TableHost::Seat(Session& player) {
    player_ = &player;
    Gather();
}

void TableHost::Return(Session& player) {
    if (awayTimer_ != 0) loop_.Cancel(awayTimer_);
    awayTimer_ = 0;
    player_ = &player;
    Note("the player logs in again at seat " + std::to_string(kPlayerSeat));
    if (stage_ == Stage::Gathering || stage_ == Stage::Seated) {
        joining_ = false;
        Gather();
        return;
    }
    joining_ = true;
    Note("the bots finish hand " + std::to_string(hand_));
}

// The ready round: the player's own information, the bots sitting down ready (in the order that
// puts each on the side the seating gives it), and the client's ready countdown. The player is
// ready by the start button or by the countdown; then the table is seated.
void TableHost::Gather() {
    stage_ = Stage::Gathering;
    if (readyTimer_ != 0) loop_.Cancel(readyTimer_);
    readyTimer_ = 0;
    Send(PlayerInfo(profiles_[kPlayerSeat], 15, props_.has_value()));
    for (int seat = kSeats - 1; seat >= 1; --seat)
        Send(PlayerInfo(profiles_[seat], 0, props_.has_value()));
    Send(ReadyCountdown(), [this] {
        if (stage_ != Stage::Gathering) return;
        readyTimer_ = After(Lag() + CountdownMs(kClientReadySeconds) + kGraceMs, [this] {
            Note("the player did not answer in time");
            SeatAll();
        });
    });
    if (!player_) readyTimer_ = After(settings_.fast ? 0 : kPauseMs, [this] { SeatAll(); });
}

// All four are ready: the roster and every seat's information, and a moment later the hand.
void TableHost::SeatAll() {
    if (readyTimer_ != 0) loop_.Cancel(readyTimer_);
    readyTimer_ = 0;
    if (stage_ != Stage::Gathering) return;
    stage_ = Stage::Seated;
    for (int seat = 0; seat < kSeats; ++seat)
        Send(SeatName(seat, profiles_[seat].account));
    for (int seat = 0; seat < kSeats; ++seat)
        Send(PlayerInfo(profiles_[seat], SeatBit(seat), props_.has_value()));
    After(settings_.fast ? 0 : kPauseMs, [this] {
        if (stage_ == Stage::Seated) DealNext();
    });
}

// The next dealer, with the number a reconnect presents (it names the table and the hand), then
// the hand.
void TableHost::DealNext() {
    const auto reconnectId = static_cast<int32_t>((static_cast<uint32_t>(number_) << 16) |
                                                  static_cast<uint32_t>((hand_ + 1) & 0xFFFF));
    SendAll(NextDealer(nextDealer_, reconnectId));
    StartHand();
}

void TableHost::Reattach(Session& player) {
    if (awayTimer_ != 0) loop_.Cancel(awayTimer_);
    awayTimer_ = 0;
    // The numbers go on from the old connection's, so that the client's echo of an old packet
    // is still understood; what was in flight then is taken as taken (the client went on
    // dispatching its ring while it reconnected, and packets lost with the connection never
    // come back).
    player.SetFlow({flow_.sent, flow_.sent});
    player_ = &player;
    Note("the player is back at seat " + std::to_string(kPlayerSeat));
    // Near the wall's end the client comes back with the next hand.
    if (stage_ == Stage::Playing && game_.TheWall().Remaining() < 2) {
        waiting_ = Waiting::ResultAtNextHand;
        Note("the player comes back with the next hand");
        return;
    }
    player.Queue(ReconnectResult(true));
    // Before the seating, the seating tells the client the rest.
    if (stage_ == Stage::Gathering || joining_) return;
    SendPlayers(player);
    if (stage_ != Stage::Playing) return;
    // Mid-hand the seat stays the bot's until the snapshot. At a turn the table is restored at
    // once and the turn offered again over it (the player's own turn the player's again); with
    // a claim open, at the next turn.
    waiting_ = Waiting::Snapshot;
    if (game_.CurrentPhase() == Phase::Turn) {
        const int seat = game_.Active();
        Offered({seat, game_.Allowed(seat), true});
    }
}

void TableHost::SendPlayers(Session& player) {
    player.Queue(PlayerInfo(profiles_[kPlayerSeat], 15, props_.has_value()));
    for (int seat = 1; seat < kSeats; ++seat)
        player.Queue(PlayerInfo(profiles_[seat], SeatBit(seat), props_.has_value()));
}

void TableHost::SendSnapshot() {
    waiting_ = Waiting::None;
    const int drawn = kWallSize - game_.TheWall().Remaining();
    Send(TableReset(game_.Dealer(), dice_));
    for (int seat = 0; seat < kSeats; ++seat)
        Send(TableSnapshot(seat, game_.Seat(seat), seat == kPlayerSeat, drawn, kPlayerBack));
    Note("the player's table is restored, " + std::to_string(game_.TheWall().Remaining()) +
         " tiles in the wall");
}

void TableHost::Detach() {
    if (!player_) return;
    flow_ = player_->GetFlow();
    player_ = nullptr;
    waiting_ = Waiting::None;
    if (stage_ == Stage::Closed) return;
    Note("a bot plays seat " + std::to_string(kPlayerSeat));
    offerOpen_ = false;
    if (game_.Awaiting(kPlayerSeat)) {
        const uint64_t token = ++tokens_[kPlayerSeat];
        timers_[kPlayerSeat] = After(BotDelay(game_.DiscardDue(kPlayerSeat)),
                                     [this, token] { BotMove(kPlayerSeat, token); });
    }
    if (stage_ == Stage::Settling) {
        if (readyTimer_ != 0) loop_.Cancel(readyTimer_);
        readyTimer_ = After(settings_.fast ? 0 : kPauseMs, [this] { NextHand(); });
    }
    if (stage_ == Stage::Gathering) {
        if (readyTimer_ != 0) loop_.Cancel(readyTimer_);
        readyTimer_ = After(settings_.fast ? 0 : kPauseMs, [this] { SeatAll(); });
    }
    awayTimer_ = After(kAwayMs, [this] { Close("the player stayed away"); });
}

void TableHost::StartHand() {
    stage_ = Stage::Playing;
    // A seat is ready from its ready answer until the hand starts: the player information sent
    // during the hand marks no seat ready.
    for (Profile& p : profiles_)
        p.ready = false;
    ++hand_;
    dealer_ = nextDealer_;
    dealDraws_ = 0;
    discards_ = 0;
    offerOpen_ = false;
    Note("hand " + std::to_string(hand_) + " starts, dealer seat " + std::to_string(dealer_));
    game_.StartHand(dealer_);
    Announce();
    if (botChat_) botChat_->HandStarted();
}

// Every event of the game so far, as the client's commands.
void TableHost::Announce() {
    for (const Event& event : game_.TakeEvents()) {
        std::visit(
            [this](const auto& e) {
                using E = std::decay_t<decltype(e)>;
                if constexpr (std::is_same_v<E, HandStarted>) {
                    dice_ = e.dice;
                    SendAll(HandStart(e));
                } else if constexpr (std::is_same_v<E, TilesDealt>) {
                    SendAll(Deal(e, e.seat == kPlayerSeat), Deal(e, false));
                } else if constexpr (std::is_same_v<E, TileDrawn>) {
                    SendAll(Draw(e, e.seat == kPlayerSeat), Draw(e, false));
                    // The deal ends with a draw for each seat and the dealer's fourteenth.
                    if (dealDraws_ <= kSeats && ++dealDraws_ == kSeats + 1)
                        SendAll(NoSpecialTile());
                } else if constexpr (std::is_same_v<E, FlowerReplaced>) {
                    SendAll(Flower(e, e.seat == kPlayerSeat), Flower(e, false));
                } else if constexpr (std::is_same_v<E, TurnOffered>) {
                    Offered(e);
                } else if constexpr (std::is_same_v<E, TileDiscarded>) {
                    SendAll(Discard(e));
                    ++discards_;
                    if (hand_ == 1 && discards_ == settings_.dropAtDiscard && player_) {
                        Note("the test hook drops the player's connection");
                        player_->Close();
                    }
                } else if constexpr (std::is_same_v<E, ClaimAnnounced>) {
                    SendAll(Claim(e));
                    Note("seat " + std::to_string(e.seat) + " claims " + ActionText(e.action) +
                         (e.tile != 0 ? " " + TileText(e.tile) : ""));
                } else if constexpr (std::is_same_v<E, HandEnded>) {
                    Ended(e);
                }
            },
            event);
    }
}

void TableHost::Offered(const TurnOffered& e) {
    const int seat = e.seat;
    // A reconnected client, and a spectator, get the table when a seat is on its turn and no
    // claim is open.
    if (e.discardDue && game_.CurrentPhase() == Phase::Turn) {
        if (waiting_ == Waiting::Snapshot && player_) SendSnapshot();
        SeatSpectators();
    }
    const uint64_t token = ++tokens_[seat];
    if (timers_[seat] != 0) loop_.Cancel(timers_[seat]);
    timers_[seat] = 0;
    const bool person =
        seat == kPlayerSeat && player_ != nullptr && !joining_ && waiting_ == Waiting::None;
    if (seat == kPlayerSeat) offerOpen_ = person && !e.discardDue;
    // Every seat's own turn shows its clock; a claim offer goes only to the seat it is for.
    if (seat == kPlayerSeat || e.discardDue) {
        std::function<void()> written;
        if (person)
            written = [this, seat, token, offered = e.allowed] {
                ArmDeadline(seat, token, offered);
            };
        Send(Turn(seat, seat == kPlayerSeat ? e.allowed : kNoActions, settings_.turnSeconds),
             std::move(written));
    }
    if (!person)
        timers_[seat] =
            After(BotDelay(e.discardDue), [this, seat, token] { BotMove(seat, token); });
}

// The player's clock starts when the client has taken the turn, after what was still waiting.
void TableHost::ArmDeadline(int seat, uint64_t token, ActionMask offered) {
    if (token != tokens_[seat]) return;
    timers_[seat] = After(Lag() + OwnTurnMs(settings_.turnSeconds, offered) + kGraceMs,
                          [this, seat, token] { Deadline(seat, token); });
}

void TableHost::Deadline(int seat, uint64_t token) {
    timers_[seat] = 0;
    if (token != tokens_[seat] || !game_.Awaiting(seat)) return;
    Note("seat " + std::to_string(seat) + " did not answer in time: its default move");
    if (seat == kPlayerSeat) offerOpen_ = false;
    game_.DefaultMove(seat);
    Announce();
}

void TableHost::BotMove(int seat, uint64_t token) {
    timers_[seat] = 0;
    if (token != tokens_[seat] || !game_.Awaiting(seat)) return;
    const MoveResult r = PlayMove(game_, seat, ChooseMove(game_, seat));
    if (!r.accepted) {
        Note("the bot of seat " + std::to_string(seat) + " was refused: " + r.reason);
        game_.DefaultMove(seat);
    }
    Announce();
}

void TableHost::Ended(const HandEnded& e) {
    stage_ = Stage::Settling;
    for (int seat = 0; seat < kSeats; ++seat)
        for (const Packet& p : Reveal(seat, e.concealed[seat], e.wallPeek))
            SendAll(p);
    for (int seat = 0; seat < kSeats; ++seat)
        SendAll(HandAmount(seat, e.settlement[seat].coins));
    // The chests come before the settlement records: the client waits for them with the last.
    if (props_)
        for (const Packet& p :
             props_->HandEnded(e.winners, profiles_, [this](const std::string& l) { Note(l); }))
            Send(p);
    for (int seat = 0; seat < kSeats; ++seat)
        SendAll(SettlementRecord(seat, e.settlement[seat]));
    for (int seat = 0; seat < kSeats; ++seat)
        profiles_[seat].coins += e.settlement[seat].coins;
    nextDealer_ = e.nextDealer;
    if (e.winners.empty())
        Note("hand " + std::to_string(hand_) + " ends drawn");
    else
        Note("hand " + std::to_string(hand_) + " ends, won by seat " + Seats(e.winners));

    // The player answers the question within the client's ready countdown; the bots at once.
    Send(ContinueAsk(), [this, hand = hand_] {
        if (stage_ != Stage::Settling || hand != hand_) return;
        const plat::Millis chests = props_ ? kChestStageMs : 0;
        readyTimer_ = After(Lag() + chests + CountdownMs(kClientReadySeconds) + kGraceMs, [this] {
            Note("the player did not answer in time");
            NextHand();
        });
    });
    for (int seat = 1; seat < kSeats; ++seat) {
        Send(PlayerReady(profiles_[seat].account));
        profiles_[seat].ready = true;
    }
    if (botsOnly_) profiles_[kPlayerSeat].ready = true;
    // A client still waiting for its snapshot comes back with the next hand.
    if (waiting_ == Waiting::Snapshot) waiting_ = Waiting::NextHand;
    const bool away = !player_ || joining_ || waiting_ != Waiting::None;
    if (away)
        readyTimer_ = After(settings_.fast || joining_ ? 0 : kPauseMs, [this] { NextHand(); });
    if (botChat_) botChat_->HandEnded(e.winners);
}

void TableHost::Ready() {
    if (stage_ != Stage::Gathering && stage_ != Stage::Settling) {
        Refuse("answer ready: no hand has ended");
        return;
    }
    // Ready from the answer until the hand starts, as the bots are.
    profiles_[kPlayerSeat].ready = true;
    Send(PlayerReady(profiles_[kPlayerSeat].account));
    if (stage_ == Stage::Gathering)
        SeatAll();
    else
        NextHand();
}

void TableHost::NextHand() {
    if (readyTimer_ != 0) loop_.Cancel(readyTimer_);
    readyTimer_ = 0;
    if (stage_ != Stage::Settling) return;
    if (joining_) {
        joining_ = false;
        Gather();
        return;
    }
    // A client that came back during the hand before it learns the coins after it.
    if (waiting_ == Waiting::ResultAtNextHand && player_) player_->Queue(ReconnectResult(true));
    if (waiting_ != Waiting::None && player_) SendPlayers(*player_);
    waiting_ = Waiting::None;
    DealNext();
}

void TableHost::Close(const std::string& why) {
    if (stage_ == Stage::Closed) return;
    stage_ = Stage::Closed;
    loop_.CancelOwner(this);
    timers_ = {};
    readyTimer_ = awayTimer_ = 0;
    Note("closes, " + why);
    for (const Spectator& w : spectators_)
        w.session->Queue(PlayerQuit(kPlayerSeat));
    spectators_.clear();
    awaySpectators_.clear();
    video_.reset();
    if (OnClosed) OnClosed(*this);
}

void TableHost::PropAction(const Packet& p) {
    std::string refused;
    const auto answer = props_->Answer(p, profiles_[kPlayerSeat], refused,
                                       [this](const std::string& l) { Note(l); });
    if (answer)
        Send(*answer);
    else
        Refuse(refused);
}

void TableHost::AttachVideo(videorelay::VideoRelay& relay) {
    video_ = std::make_unique<TableVideo>(
        loop_, relay, Account(),
        std::array<std::string, 3>{SeatAccount(1), SeatAccount(2), SeatAccount(3)});
}

void TableHost::Refuse(const std::string& what) {
    if (player_) player_->Refuse(what);
}

void TableHost::FromPlayer(const Packet& p) {
    if (stage_ == Stage::Closed) return;
    const MessageRecord rec = DecodeMessage(p);
    MoveResult result;
    std::string move = CommandText(rec.cmd);
    // A client that has not got the table of this hand yet was offered no turn of it: a move
    // from it belongs to a turn of the connection before.
    const bool notRestored = joining_ || waiting_ != Waiting::None;
    switch (rec.cmd) {
        case CmdDiscard: {
            const auto tile = static_cast<Tile>(rec.value[3]);
            move += " " + TileText(tile);
            if (notRestored) {
                Refuse(move + ": the player's table is not restored yet");
                return;
            }
            result = game_.Discard(kPlayerSeat, tile);
            break;
        }
        case CmdClaim: {
            Action action;
            move += " " + std::to_string(rec.value[0]);
            if (notRestored) {
                Refuse(move + ": the player's table is not restored yet");
                return;
            }
            if (!ActionFromValue(rec.value[0], action)) {
                Refuse(move + ": no such claim");
                return;
            }
            if (offerOpen_ && !game_.Awaiting(kPlayerSeat)) {
                offerOpen_ = false;
                Note("the player's " + move + " answers an offer decided without it");
                return;
            }
            result = game_.Claim(kPlayerSeat, action, static_cast<Tile>(rec.value[1]));
            if (result.accepted) offerOpen_ = false;
            break;
        }
        case CmdContinue:
            if (rec.value[3] == kReadyAnswer) {
                Ready();
            } else if (rec.value[3] == kLeaveAnswer) {
                Close("the player leaves");
            } else {
                Refuse(move + " " + std::to_string(rec.value[3]) + ": no such answer");
            }
            return;
        case CmdChat:
            Chat(p);
            return;
        case CmdPropAction:
            if (props_) {
                PropAction(p);
                return;
            }
            Refuse(move + ": not a command a player sends");
            return;
        default:
            Refuse(move + ": not a command a player sends");
            return;
    }
    if (!result.accepted) {
        Refuse(move + ": " + result.reason);
        return;
    }
    Announce();
}

}  // namespace practice
