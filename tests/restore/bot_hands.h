#pragma once
// The practice engine's hands, played by its bots, announced to a client as the practice server
// announces them: a spectator sees every command but the turns and no seat's tiles; a player sees
// its own tiles and turns, and makes the moves of its seat (seat 0) with the claim buttons and
// the tile clicks, which go to the engine as the server takes them. The client joins each hand
// (a player) or its first hand (a spectator) with the table restored at a turn of the hand. Each
// command is dispatched as the receive slot dispatches it, and after each the client's table is
// held against the engine's: every seat's concealed tiles, melds, flowers and pool, no image in
// two places, every side's melds apart from each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "connection/codec.h"
#include "connection/seat_bits.h"
#include "dispatch/dispatcher.h"
#include "engine/bot.h"
#include "engine/table.h"
#include "packets.h"
#include "platform/ui/controls.h"
#include "restore/restore_fixture.h"
#include "support/pool_place.h"
#include "support/scene.h"
#include "support/table_client.h"
#include "table/places.h"
#include "table/state.h"
#include "table/tile_model.h"
#include "window/main_form.h"
#include "window/state.h"

namespace restoretest {

enum class Seat { Watching, Playing };

// The four players of the practice table; a spectator watches the one with its number.
inline std::array<practice::Profile, 4> BotProfiles(const std::string& ownAccount) {
    std::array<practice::Profile, 4> p;
    for (int seat = 0; seat < 4; ++seat) {
        p[static_cast<size_t>(seat)] = {.account = "bot" + std::to_string(seat),
                                        .nickname = "机器人",
                                        .figure = seat % 2 ? "w3" : "m2",
                                        .sex = static_cast<uint8_t>(seat % 2 ? 0 : 1),
                                        .title = "练习",
                                        .coins = 5000,
                                        .userId = static_cast<uint64_t>(100 + seat)};
    }
    p[0].account = ownAccount;
    return p;
}

class BotHands {
  public:
    // The claims seen while following, by view side and action.
    std::set<std::pair<int, int>> claims;
    int hands = 0;

    BotHands(test::TableClient& client, Seat mode, uint64_t seed)
        : t_(client), mode_(mode), game_(seed) {
        profiles_ = BotProfiles(mode == Seat::Playing ? "player1" : "watcher");
        // The voices are not what the hands check: they stay silent.
        c().win.ActionSoundOn = 0;
        if (mode_ == Seat::Playing) {
            Send(practice::PlayerInfo(profiles_[0], 15));
            for (int seat = 0; seat < 4; ++seat)
                Send(practice::SeatName(seat, profiles_[static_cast<size_t>(seat)].account));
            for (int seat = 0; seat < 4; ++seat)
                Send(practice::PlayerInfo(profiles_[static_cast<size_t>(seat)],
                                          practice::SeatBit(seat)));
        }
    }

    // One hand from its start to its settlement; the client joins it at its turn `joinAt`
    // (counted among the turns where a seat must discard) unless it follows the table already.
    // False once the client has ended or a check has failed.
    bool PlayHand(int joinAt) {
        ++hands;
        if (mode_ == Seat::Playing) following_ = false;
        turns_ = 0;
        joinAt_ = joinAt;
        game_.StartHand(dealer_);
        for (;;) {
            if (!Announce()) return false;
            if (game_.CurrentPhase() == practice::Phase::Ended) break;
            if (!Move()) return false;
        }
        dealer_ = nextDealer_;
        return !::testing::Test::HasFatalFailure() && !Failed();
    }

    // The turns of the hand the engine would deal next, played by the bots alone.
    int TurnsOfNextHand() const {
        practice::Table copy = game_;
        copy.StartHand(dealer_);
        int turns = 0;
        for (;;) {
            for (const practice::Event& e : copy.TakeEvents())
                if (const auto* turn = std::get_if<practice::TurnOffered>(&e))
                    turns += turn->discardDue ? 1 : 0;
            if (copy.CurrentPhase() == practice::Phase::Ended) return turns;
            for (int seat = 0; seat < 4; ++seat)
                if (copy.Awaiting(seat)) {
                    if (!practice::PlayMove(copy, seat, practice::ChooseMove(copy, seat)).accepted)
                        copy.DefaultMove(seat);
                    break;
                }
        }
    }

  private:
    struct Model {
        int concealed = 0, melds = 0, pool = 0, flowers = 0;
    };

    Client& c() { return t_.c(); }
    bool Failed() const { return failed_ || t_.Ended(); }
    int SideOf(int seat) {
        return RelativeSide(c().table.custom[0].SeatBit, practice::SeatBit(seat));
    }

    // The receive slot's dispatch of one packet.
    void Send(Packet p) {
        if (t_.Ended()) return;
        const MessageRecord rec = DecodeMessage(p);
        recent_[dispatched_++ % recent_.size()] = rec;
        DispatchCommand(c(), rec, p);
        if (t_.Ended()) {
            ADD_FAILURE() << "the client ended: " << t_.tc->app->EndReason();
            failed_ = true;
        }
    }

    // The engine's events as the server announces them; false once something failed.
    bool Announce() {
        for (const practice::Event& event : game_.TakeEvents()) {
            std::visit([this](const auto& e) { On(e); }, event);
            if (Failed()) return false;
        }
        if (following_) CheckAgainstEngine();
        return !Failed();
    }

    void On(const practice::HandStarted& e) {
        dice_ = e.dice;
        model_ = {};
        laidOver_ = {};
        flowersAtJoin_ = {};
        dealDraws_ = 0;
        if (following_) Send(practice::HandStart(e));
    }
    void On(const practice::TilesDealt& e) {
        model_[e.seat].concealed += 4;
        Follow(practice::Deal(e, Known(e.seat)));
    }
    void On(const practice::TileDrawn& e) {
        ++model_[e.seat].concealed;
        Follow(practice::Draw(e, Known(e.seat)));
        if (following_) CheckPools();
        if (dealDraws_ <= 4 && ++dealDraws_ == 5) Follow(practice::NoSpecialTile());
    }
    void On(const practice::FlowerReplaced& e) {
        ++model_[e.seat].flowers;
        Follow(practice::Flower(e, Known(e.seat)));
    }
    void On(const practice::TurnOffered& e) {
        if (e.discardDue && game_.CurrentPhase() == practice::Phase::Turn) {
            if (!following_ && turns_ >= joinAt_) Join();
            ++turns_;
        }
        if (mode_ == Seat::Playing && following_ && (e.seat == 0 || e.discardDue))
            Send(practice::Turn(e.seat, e.seat == 0 ? e.allowed : practice::kNoActions, 30));
    }
    void On(const practice::TileDiscarded& e) {
        --model_[e.seat].concealed;
        ++model_[e.seat].pool;
        Follow(practice::Discard(e));
    }
    void On(const practice::ClaimAnnounced& e) {
        Model& m = model_[e.seat];
        using practice::Action;
        const bool takesDiscard = e.action == Action::Peng || e.action == Action::Gang;
        switch (e.action) {
            case Action::Peng:
                m.concealed -= 2;
                break;
            case Action::Gang:
                m.concealed -= 3;
                break;
            case Action::ConcealedGang:
                m.concealed -= 4;
                break;
            case Action::AddedGang:
                m.concealed -= 1;
                break;
            default:
                break;
        }
        const bool meld = takesDiscard || e.action == Action::ConcealedGang;
        if (meld) ++m.melds;
        if (takesDiscard && e.from >= 0) --model_[e.from].pool;
        // A robbed gang's fourth tile goes to its maker's pool as the winning tile.
        if (e.action == Action::Hu && e.robbedGang && e.from >= 0) ++model_[e.from].pool;
        if (!following_) return;
        const int side = SideOf(e.seat);
        const SeatRecord& row = c().table.custom[side];
        const int cursor = row.MeldCursor;
        claims.insert({side, static_cast<int>(e.action)});
        Send(practice::Claim(e));
        if (Failed()) return;
        EXPECT_EQ(row.MeldCursor, cursor + (meld ? 3 : 0))
            << "side " << side << " claims " << static_cast<int>(e.action);
        if (meld) ExpectMeldShows(side, e.tile);
        if (meld || e.action == Action::AddedGang) KeepLaidOver(side, e.action, e.tile);
        // A robbed gang's tile goes to the winner's row.
        if (e.action == Action::Hu && e.robbedGang && e.from >= 0) {
            std::vector<LaidOver>& robbed = laidOver_[static_cast<size_t>(SideOf(e.from))];
            if (!robbed.empty()) robbed.pop_back();
        }
        ExpectMeldsApart(side);
        Check();
    }
    void On(const practice::HandEnded& e) {
        nextDealer_ = e.nextDealer;
        if (!following_) return;
        for (int seat = 0; seat < 4; ++seat)
            for (const Packet& p : practice::Reveal(seat, e.concealed[seat], e.wallPeek))
                Send(p);
        for (int seat = 0; seat < 4; ++seat)
            Send(practice::HandAmount(seat, e.settlement[seat].coins));
        for (int seat = 0; seat < 4; ++seat)
            Send(practice::SettlementRecord(seat, e.settlement[seat]));
        for (int side = 0; side < 4; ++side)
            ExpectMeldsApart(side);
        Send(practice::NextDealer(nextDealer_, 0));
    }

    bool Known(int seat) const { return mode_ == Seat::Playing && seat == 0; }
    void Follow(const Packet& p) {
        if (!following_) return;
        Send(p);
        Check();
    }

    // The client joins: the table reset and one snapshot per seat, for a spectator after the
    // four players' information.
    void Join() {
        following_ = true;
        const int drawn = practice::kWallSize - game_.TheWall().Remaining();
        Send(practice::TableReset(game_.Dealer(), dice_));
        const bool watching = mode_ == Seat::Watching;
        if (watching)
            for (int seat = 0; seat < 4; ++seat)
                Send(practice::WatchedPlayerInfo(profiles_[static_cast<size_t>(seat)], seat));
        for (int seat = 0; seat < 4; ++seat) {
            // The snapshot tells of the 中 among them, which the restore lays in the flower area:
            // the flowers to come are laid after them.
            const std::vector<practice::Tile>& laidOut = game_.Seat(seat).flowers;
            flowersAtJoin_[seat] =
                model_[seat].flowers - static_cast<int>(std::count(laidOut.begin(), laidOut.end(),
                                                                   practice::Tile{kRedDragon}));
            Send(practice::TableSnapshot(
                seat, game_.Seat(seat), Known(seat), drawn,
                watching ? practice::kSpectatorBack : practice::kPlayerBack));
        }
        if (Failed()) return;
        for (int seat = 0; seat < 4; ++seat)
            for (const practice::Meld& meld : game_.Seat(seat).melds)
                if (meld.kind != practice::MeldKind::Peng)
                    KeepRestoredFourth(SideOf(seat), meld.tile);
        for (int side = 0; side < 4; ++side)
            ExpectMeldsApart(side);
        Check();
        CheckPools();
    }

    // The next move the table awaits: seat 0's from the client when it plays, the bots' else.
    bool Move() {
        for (int seat = 0; seat < 4; ++seat) {
            if (!game_.Awaiting(seat)) continue;
            if (seat == 0 && mode_ == Seat::Playing && following_) return ClientMoves();
            if (!practice::PlayMove(game_, seat, practice::ChooseMove(game_, seat)).accepted)
                game_.DefaultMove(seat);
            return true;
        }
        ADD_FAILURE() << "the table awaits nobody";
        return false;
    }

    // The client makes the bot's move for seat 0 with the claim buttons and the tile clicks
    // (after a ting its countdown lets the drawn tile go); what it sends goes to the engine.
    bool ClientMoves() {
        const practice::Move move = practice::ChooseMove(game_, 0);
        MainForm& m = c().main;
        using practice::Action;
        if (move.discard) {
            const SeatRecord& own = c().table.custom[0];
            for (int j = own.FirstConcealed; j < own.FirstConcealed + own.ConcealedCount; ++j) {
                if (own.Slot[j].Code != move.tile) continue;
                m.MJ_Image[own.Slot[j].ImageIndex].FireMouseDown(plat::kLeftButton, 0, 0, 0);
                break;
            }
        } else {
            const std::map<Action, int> buttons = {
                {Action::Ting, 0},          {Action::Peng, 1},      {Action::Gang, 2},
                {Action::ConcealedGang, 2}, {Action::AddedGang, 2}, {Action::Hu, 3},
                {Action::Pass, 4}};
            m.Operation[buttons.at(move.action)].FireClick();
            // More than one gang offered: the choice of the bot's tile.
            for (int k = 0; k < 5 && move.tile != 0; ++k) {
                if (!m.Gang[k].Visible()) continue;
                const int slot = c().table.GangOptions[k];
                if (c().table.custom[0].Slot[slot].Code == move.tile) {
                    m.Gang[k].FireClick();
                    break;
                }
            }
        }
        // Its packets go out a tick apart; after a ting the countdown moves within a second.
        std::vector<MessageRecord> sent;
        for (int tick = 0; tick < 40; ++tick) {
            t_.AdvanceTicks(1);
            if (Failed()) return false;
            for (const MessageRecord& rec : TakeSent())
                sent.push_back(rec);
            const bool answered = std::any_of(sent.begin(), sent.end(), [&](const auto& r) {
                return r.cmd == CmdDiscard || (r.cmd == CmdClaim && r.value[0] != 1) ||
                       (r.cmd == CmdClaim && !game_.DiscardDue(0));
            });
            if (answered && tick >= 2) break;
        }
        bool moved = false;
        for (const MessageRecord& rec : sent) {
            practice::MoveResult r;
            if (rec.cmd == CmdDiscard) {
                r = game_.Discard(0, static_cast<practice::Tile>(rec.value[3]));
            } else if (rec.cmd == CmdClaim) {
                practice::Action action;
                if (!practice::ActionFromValue(rec.value[0], action)) continue;
                r = game_.Claim(0, action, static_cast<practice::Tile>(rec.value[1]));
            } else {
                continue;
            }
            EXPECT_TRUE(r.accepted) << "the client's move: " << r.reason;
            moved = true;
        }
        if (!moved) {
            ADD_FAILURE() << "the client made no move for " << static_cast<int>(move.action);
            return false;
        }
        return true;
    }

    // The client's packets since the last call, but the keep-alives.
    std::vector<MessageRecord> TakeSent() {
        const std::vector<Packet> all = t_.conn().Packets();
        std::vector<Packet> fresh(all.begin() + static_cast<std::ptrdiff_t>(sentSeen_), all.end());
        sentSeen_ = all.size();
        std::vector<MessageRecord> out;
        for (const test::SentPacket& p : test::Decoded(fresh))
            if (p.rec.cmd != CmdKeepAlive) out.push_back(p.rec);
        return out;
    }

    // The client's table against the events so far: every seat's concealed tiles and flowers,
    // the concealed rows inside the slots, no image held twice.
    void Check() {
        if (!following_ || Failed()) return;
        std::map<int16_t, std::string> held;
        for (int seat = 0; seat < 4; ++seat) {
            const int side = SideOf(seat);
            const SeatRecord& row = c().table.custom[side];
            EXPECT_EQ(row.ConcealedCount, model_[seat].concealed) << "side " << side;
            EXPECT_GE(row.FirstConcealed, 0) << "side " << side;
            EXPECT_LE(row.FirstConcealed + row.ConcealedCount, kSeatSlots) << "side " << side;
            EXPECT_EQ(c().table.FlowerCount[side], model_[seat].flowers - flowersAtJoin_[seat])
                << "side " << side;
            for (const auto& [image, slot] : HeldImages(row)) {
                const std::string where =
                    "side " + std::to_string(side) + " slot " + std::to_string(slot);
                if (!held.insert({image, where}).second)
                    ADD_FAILURE() << "image " << image << " held twice: " << held[image] << ", "
                                  << where;
            }
        }
        Failing();
    }

    // After a failed check: the commands that led to it.
    void Failing() {
        if (!::testing::Test::HasFailure() || failed_) return;
        failed_ = true;
        std::string lines;
        for (size_t i = dispatched_ > recent_.size() ? dispatched_ - recent_.size() : 0;
             i < dispatched_; ++i) {
            const MessageRecord& rec = recent_[i % recent_.size()];
            lines += "\n  command " + std::to_string(rec.cmd) + ", seat " +
                     std::to_string(rec.seat) + ", values " + std::to_string(rec.value[0]) + " " +
                     std::to_string(rec.value[1]) + " " + std::to_string(rec.value[2]) + " " +
                     std::to_string(rec.value[3]);
        }
        ADD_FAILURE() << "the latest commands:" << lines;
    }

    // Each pool's next place follows the discards left in it; the right pool's list holds them.
    void CheckPools() {
        if (!following_ || Failed()) return;
        const ScreenScale scale = ScaleOf(c());
        for (int seat = 0; seat < 4; ++seat) {
            const int side = SideOf(seat);
            const SeatRecord& row = c().table.custom[side];
            const PoolPlace at =
                test::PoolPlaceAt(side, model_[seat].pool, {row.DiscardRowX, row.DiscardRowY},
                                  ScaledTileSize(TileSize::Wall, side, scale), scale);
            EXPECT_EQ((PoolPlace{row.NextDiscardX, row.NextDiscardY}), at) << "side " << side;
            if (side == 3) {
                EXPECT_EQ(c().table.Side3PileCount, std::min(model_[seat].pool, 24));
            }
        }
        Failing();
    }

    // At the end of every batch of events the model is the engine's, and a player's own
    // concealed tiles are the engine's.
    void CheckAgainstEngine() {
        for (int seat = 0; seat < 4; ++seat) {
            const practice::SeatState& s = game_.Seat(seat);
            const Model& m = model_[seat];
            EXPECT_EQ(m.concealed, static_cast<int>(s.concealed.size())) << "seat " << seat;
            EXPECT_EQ(m.melds, static_cast<int>(s.melds.size())) << "seat " << seat;
            EXPECT_EQ(m.pool, static_cast<int>(s.pool.size())) << "seat " << seat;
            EXPECT_EQ(m.flowers, static_cast<int>(s.flowers.size())) << "seat " << seat;
        }
        if (mode_ == Seat::Playing && game_.CurrentPhase() != practice::Phase::Ended) {
            const SeatRecord& own = c().table.custom[0];
            std::multiset<int> codes, tiles;
            for (int i = 0; i < own.ConcealedCount; ++i)
                codes.insert(own.Slot[own.FirstConcealed + i].Code);
            for (practice::Tile tile : game_.Seat(0).concealed)
                tiles.insert(tile);
            EXPECT_EQ(codes, tiles) << "the own hand";
        }
        Failing();
    }

    // The images a side holds in its melds' slots (below the next meld's) and its row, with
    // their slots.
    static std::vector<std::pair<int16_t, int>> HeldImages(const SeatRecord& row) {
        std::vector<std::pair<int16_t, int>> images;
        auto add = [&](int j) {
            if (j >= 0 && j < kSeatSlots && row.Slot[j].ImageIndex >= 0)
                images.push_back({row.Slot[j].ImageIndex, j});
        };
        for (int j = 0; j < std::min<int>(row.MeldCursor - 2, row.FirstConcealed); ++j)
            add(j);
        for (int j = row.FirstConcealed; j < row.FirstConcealed + row.ConcealedCount; ++j)
            add(j);
        return images;
    }

    // A new meld's three slots show the claimed tile, face up or lying face down.
    void ExpectMeldShows(int side, practice::Tile tile) {
        const SeatRecord& row = c().table.custom[side];
        for (int j = row.MeldCursor - 5; j <= row.MeldCursor - 3; ++j) {
            const int16_t image = row.Slot[j].ImageIndex;
            ASSERT_GE(image, 0) << "side " << side << " slot " << j;
            const std::string picture = c().main.MJ_Image[image].GetPicture().Source();
            EXPECT_TRUE(picture == test::TilePictureLabel(c(), TilePicture(side, tile)) ||
                        picture == test::TilePictureLabel(c(), LyingBack(side)))
                << "side " << side << " slot " << j << ": " << picture;
        }
    }

    // The first slot of a side's peng of a tile among its melds, -1 none.
    int PengSlot(int side, practice::Tile tile) {
        const SeatRecord& row = c().table.custom[side];
        for (int j = side == 0 ? 1 : 2; j <= row.MeldCursor - 3 && j + 1 < kSeatSlots; ++j)
            if (row.Slot[j].Code == tile && row.Slot[j].SlotState == SlotPeng) return j;
        return -1;
    }
    // The tile a gang lays over its meld: an exposed or a concealed gang's fourth tile over the
    // middle one of its three, an added gang's tile over its peng's second.
    void KeepLaidOver(int side, practice::Action action, practice::Tile tile) {
        const SeatRecord& row = c().table.custom[side];
        if (action == practice::Action::AddedGang) {
            const int first = PengSlot(side, tile);
            const int16_t image = row.Slot[row.MeldCursor - 2].ImageIndex;
            if (first >= 0 && image >= 0)
                laidOver_[static_cast<size_t>(side)].push_back({image, first + 1});
        } else if (action != practice::Action::Peng && c().table.PendingDiscardImage >= 0) {
            laidOver_[static_cast<size_t>(side)].push_back(
                {c().table.PendingDiscardImage, row.MeldCursor - 4});
        }
    }
    // A restored gang's fourth tile, which the restore lays after its third, over its second.
    void KeepRestoredFourth(int side, practice::Tile tile) {
        const int first = PengSlot(side, tile);
        if (first < 0) return;
        const int16_t third = c().table.custom[side].Slot[first + 2].ImageIndex;
        if (third >= 0)
            laidOver_[static_cast<size_t>(side)].push_back(
                {static_cast<int16_t>((third + 1) % kWallImages), first + 1});
    }

    void ExpectMeldsApart(int side) {
        restoretest::ExpectMeldsApart(c(), side, laidOver_[static_cast<size_t>(side)]);
        Failing();
    }

    test::TableClient& t_;
    Seat mode_;
    practice::Table game_;
    std::array<practice::Profile, 4> profiles_;
    std::array<Model, 4> model_{};
    std::array<int, 4> flowersAtJoin_{};
    // The tiles the gangs have laid over each side's melds.
    std::array<std::vector<LaidOver>, 4> laidOver_{};
    std::array<uint8_t, 4> dice_{};
    bool following_ = false;
    bool failed_ = false;
    int turns_ = 0, joinAt_ = 0, dealDraws_ = 0;
    int dealer_ = 0, nextDealer_ = 0;
    size_t sentSeen_ = 0;
    // The latest commands dispatched, for the message of a failed check.
    std::array<MessageRecord, 12> recent_{};
    size_t dispatched_ = 0;
};

}  // namespace restoretest
