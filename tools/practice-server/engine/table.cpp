/*
 * Runs a mahjong hand from shuffle to settlement. Discard and Claim check a move, change the seats
 * and then drive the hand on until a seat must act or the hand ends. OpenOffers and TryResolve
 * stand between a discard and the next turn, which DrawAndTurn and BeginTurn open. What happened
 * is queued as events for TakeEvents to hand over. phase_ decides which moves are accepted, and
 * StartHand has to come first. EndHand builds the record that Settle scores, for a won hand as
 * well as for one that ran out of wall.
 */
#include "engine/table.h"

#include <algorithm>
#include <stdexcept>

#include "engine/hand_check.h"

namespace practice {
namespace {

std::string SeatText(int seat) {
    return "seat " + std::to_string(seat);
}

// An Action may have been cast from any number, so the value is put through ActionFromValue; the
// parsed result itself is not needed.
bool IsKnownAction(Action a) {
    Action parsed;
    return ActionFromValue(static_cast<int>(a), parsed);
}

// Priority of a claim on a discard: hu over gang over peng.
int Priority(Action a) {
    switch (a) {
        case Action::Hu:
            return 3;
        case Action::Gang:
            return 2;
        case Action::Peng:
            return 1;
        default:
            return 0;
    }
}

// Uses the same scale as Priority, but for what a seat could still answer. TryResolve compares the
// two, so their numbers have to change together.
int BestPriority(ActionMask m) {
    if (Has(m, Action::Hu)) return 3;
    if (Has(m, Action::Gang)) return 2;
    if (Has(m, Action::Peng)) return 1;
    return 0;
}

// Removes one copy and leaves the others, which is why a gang calls it once for each tile.
bool EraseOne(std::vector<Tile>& tiles, Tile t) {
    auto it = std::find(tiles.begin(), tiles.end(), t);
    if (it == tiles.end()) return false;
    tiles.erase(it);
    return true;
}

// Whether laying `flower` completes a set of four: one dragon four times, or flowers 1-4 or 5-8.
bool CompletesFlowerGang(const std::vector<Tile>& laid, Tile flower) {
    // laid already contains the new flower, as LayFlower adds it first. The fourth equal dragon
    // therefore gives a count of exactly 4.
    if (IsDragon(flower)) return std::count(laid.begin(), laid.end(), flower) == 4;
    // A flower of rank 6 belongs to the second set, so the loop looks for tiles 5, 6, 7 and 8.
    const int first = Rank(flower) <= 4 ? 1 : 5;
    for (int r = first; r < first + 4; ++r)
        if (std::find(laid.begin(), laid.end(), static_cast<Tile>(r)) == laid.end()) return false;
    return true;
}

int MeldSize(const Meld& m) {
    return m.kind == MeldKind::Peng ? 3 : 4;
}

}  // namespace

// Until the first hand the wall holds the whole set in order, so the tile count in CheckInvariants
// has its full set from the start.
Table::Table(uint64_t seed, ScoringRules rules) : rng_(seed), rules_(rules), wall_(FullSet()) {}

void Table::StartHand(int dealer) {
    // The wall is shuffled before the dice are thrown, both from rng_. Swapping the two would give
    // other walls and dice for the same seed.
    Wall wall = Wall::Shuffled(rng_);
    std::array<uint8_t, 4> dice{};
    for (uint8_t& d : dice)
        d = static_cast<uint8_t>(1 + rng_.Below(6));
    StartHand(dealer, std::move(wall), dice);
}

void Table::StartHand(int dealer, Wall wall, std::array<uint8_t, 4> dice) {
    // The check comes before any state is touched, so a refused dealer leaves the table as it was.
    if (dealer < 0 || dealer >= kSeats) throw std::invalid_argument("no such dealer");
    wall_ = std::move(wall);
    seats_ = {};
    offers_ = {};
    dealer_ = dealer;
    active_ = dealer;
    drawn_ = 0;
    bloom_ = GangBloom::None;
    turnMask_ = 0;
    justPenged_ = 0;
    claimTile_ = 0;
    claimFrom_ = -1;
    claimMade_ = false;
    settlement_.reset();
    phase_ = Phase::Turn;
    Emit(HandStarted{dealer, dice});
    Deal();
}

// Deals from the dealer onward: three rounds of four tiles, one more tile for each seat, then the
// dealer's fourteenth. The wall must hold at least 4 * 13 + 1 = 53 tiles, because the fronts are
// taken without a check.
void Table::Deal() {
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < kSeats; ++i) {
            const int seat = (dealer_ + i) % kSeats;
            TilesDealt dealt{seat, {}};
            for (Tile& t : dealt.tiles) {
                t = *wall_.TakeFront();
                seats_[seat].concealed.push_back(t);
            }
            Emit(dealt);
        }
    }
    auto drawFront = [this](int seat) {
        const Tile t = *wall_.TakeFront();
        seats_[seat].concealed.push_back(t);
        Emit(TileDrawn{seat, t, false});
    };
    for (int i = 0; i < kSeats; ++i)
        drawFront((dealer_ + i) % kSeats);
    drawFront(dealer_);
    // Flowers are replaced only after the whole deal, seat by seat from the dealer. A false result
    // means the wall ran out and EndHand has already run, so no turn may be opened.
    for (int i = 0; i < kSeats; ++i)
        if (!ReplaceHeldFlowers((dealer_ + i) % kSeats)) return;
    // The dealer's last tile counts as the drawn one, be it the fourteenth or a flower's
    // replacement. This lets the dealer win or declare ting on the deal.
    BeginTurn(dealer_, seats_[dealer_].concealed.back(), GangBloom::None);
}

bool Table::ReplaceHeldFlowers(int seat) {
    std::vector<Tile>& hand = seats_[seat].concealed;
    // The search restarts after each replacement, because the hand has shifted and the new tile
    // may be a flower too.
    for (;;) {
        auto it = std::find_if(hand.begin(), hand.end(), IsFlower);
        if (it == hand.end()) return true;
        if (!LayFlower(seat, static_cast<size_t>(it - hand.begin()))) return false;
    }
}

bool Table::LayFlower(int seat, size_t index) {
    // The replacement is taken before the hand is changed. If there is none, the flower stays in
    // the hand, no tile gets lost, and the hand ends without a winner.
    const std::optional<Tile> replacement = wall_.TakeBack();
    if (!replacement) {
        EndHand({});
        return false;
    }
    SeatState& s = seats_[seat];
    const Tile flower = s.concealed[index];
    s.concealed.erase(s.concealed.begin() + static_cast<std::ptrdiff_t>(index));
    s.flowers.push_back(flower);
    const bool gang = CompletesFlowerGang(s.flowers, flower);
    if (gang) ++s.flowerGangs;
    // The replacement goes to the end of the hand; Draw and Deal rely on finding the newest tile
    // there.
    s.concealed.push_back(*replacement);
    Emit(FlowerReplaced{seat, flower, *replacement, gang});
    return true;
}

// Draws a tile for the seat and replaces it while it is a flower; 0 when the wall ran out and the
// hand ended.
Tile Table::Draw(int seat, bool fromBack) {
    const std::optional<Tile> t = fromBack ? wall_.TakeBack() : wall_.TakeFront();
    if (!t) {
        EndHand({});
        return 0;
    }
    std::vector<Tile>& hand = seats_[seat].concealed;
    hand.push_back(*t);
    Emit(TileDrawn{seat, *t, fromBack});
    while (IsFlower(hand.back()))
        if (!LayFlower(seat, hand.size() - 1)) return 0;
    return hand.back();
}

// The bloom is kept when the drawn tile is a flower and gets replaced, so a win on that later tile
// still counts as won on the gang's replacement. When the wall has run out, the hand is over and
// nothing more is done.
void Table::DrawAndTurn(int seat, bool fromBack, GangBloom bloom) {
    const Tile drawn = Draw(seat, fromBack);
    if (drawn != 0) BeginTurn(seat, drawn, bloom);
}

// drawn is 0 after a peng, where no tile was drawn. The fields are set before TurnMask is called
// because it reads drawn_. The event goes out even with an empty mask, since the discard is due
// all the same.
void Table::BeginTurn(int seat, Tile drawn, GangBloom bloom) {
    phase_ = Phase::Turn;
    active_ = seat;
    drawn_ = drawn;
    bloom_ = bloom;
    offers_ = {};
    turnMask_ = TurnMask(seat);
    Emit(TurnOffered{seat, turnMask_, true});
}

ActionMask Table::TurnMask(int seat) const {
    const SeatState& s = seats_[seat];
    const Counts counts = CountOf(s.concealed);
    const int melds = static_cast<int>(s.melds.size());
    ActionMask mask = 0;
    // A win on the own turn needs a drawn tile, so a seat that has just made a peng cannot declare
    // hu before its discard.
    if (drawn_ != 0 && IsWinningHand(counts, melds)) mask |= Bit(Action::Hu);
    if (!GangOptions(seat, Action::ConcealedGang).empty()) mask |= Bit(Action::ConcealedGang);
    if (!GangOptions(seat, Action::AddedGang).empty()) mask |= Bit(Action::AddedGang);
    if (!s.ting && drawn_ != 0) {
        // Ting binds the seat to discard the drawn tile, so the hand is tested without it: the 13
        // tiles of a hand with no melds must already wait on something.
        Counts rest = counts;
        const int k = KindOf(drawn_);
        if (k >= 0 && rest[k] > 0) --rest[k];
        if (!Waits(rest, melds).empty()) mask |= Bit(Action::Ting);
    }
    if (mask != 0) mask |= Bit(Action::Pass);
    return mask;
}

std::vector<Tile> Table::GangOptions(int seat, Action kind) const {
    std::vector<Tile> out;
    const SeatState& s = seats_[seat];
    // A gang needs a replacement tile, so none is offered on an empty wall. A seat in ting gets
    // none either, which keeps its waiting hand unchanged.
    if (s.ting || wall_.Remaining() == 0) return out;
    const Counts counts = CountOf(s.concealed);
    if (kind == Action::ConcealedGang) {
        for (int k = 0; k < kKinds; ++k)
            if (counts[k] == 4) out.push_back(TileOfKind(k));
    } else if (kind == Action::AddedGang) {
        // Right after a peng only that same peng can be extended; once justPenged_ is back to 0,
        // any peng whose fourth tile is in the hand qualifies.
        for (const Meld& m : s.melds)
            if (m.kind == MeldKind::Peng && counts[KindOf(m.tile)] > 0 &&
                (justPenged_ == 0 || justPenged_ == m.tile))
                out.push_back(m.tile);
    }
    return out;
}

std::vector<Tile> Table::GangTiles(int seat, Action kind) const {
    if (!DiscardDue(seat)) return {};
    return GangOptions(seat, kind);
}

// Works out what a seat may do with another seat's tile. Hu is open to a seat in ting and when
// robbing a gang, while gang and peng are not. Three held copies with tiles left in the wall give
// gang, peng and pass together; two give peng and pass.
ActionMask Table::OfferMask(int seat, Tile tile, bool robbing) const {
    const SeatState& s = seats_[seat];
    Counts counts = CountOf(s.concealed);
    const int k = KindOf(tile);
    if (k < 0) return 0;
    ActionMask mask = 0;
    const int held = counts[k];
    ++counts[k];
    if (IsWinningHand(counts, static_cast<int>(s.melds.size()))) mask |= Bit(Action::Hu);
    if (!robbing && !s.ting) {
        if (held >= 3 && wall_.Remaining() > 0) mask |= Bit(Action::Gang);
        if (held >= 2) mask |= Bit(Action::Peng);
    }
    if (mask != 0) mask |= Bit(Action::Pass);
    return mask;
}

// Expects the tile to have left the hand of from already. When no seat can answer, the hand moves
// on at once: the maker of an added gang draws its replacement from the back, or the next seat
// draws from the front.
void Table::OpenOffers(int from, Tile tile, bool robbing) {
    phase_ = robbing ? Phase::RobbingGang : Phase::Claims;
    claimTile_ = tile;
    claimFrom_ = from;
    offers_ = {};
    bool any = false;
    for (int i = 1; i < kSeats; ++i) {
        const int seat = (from + i) % kSeats;
        offers_[seat].allowed = OfferMask(seat, tile, robbing);
        any = any || offers_[seat].allowed != 0;
    }
    if (!any) {
        if (robbing)
            DrawAndTurn(from, true, GangBloom::Small);
        else
            DrawAndTurn(NextSeat(from), false, GangBloom::None);
        return;
    }
    for (int i = 1; i < kSeats; ++i) {
        const int seat = (from + i) % kSeats;
        if (offers_[seat].allowed != 0) Emit(TurnOffered{seat, offers_[seat].allowed, false});
    }
}

MoveResult Table::Discard(int seat, Tile tile) {
    if (seat < 0 || seat >= kSeats) return MoveResult::Refused("no " + SeatText(seat));
    // Tile 0 asks for the default discard: the drawn tile if it is still held, otherwise the last
    // one, as after a peng. If no discard is due the call succeeds and does nothing, so a late
    // default move is harmless.
    if (tile == 0) {
        if (!DiscardDue(seat)) return MoveResult::Ok();
        const std::vector<Tile>& hand = seats_[seat].concealed;
        tile = std::find(hand.begin(), hand.end(), drawn_) != hand.end() ? drawn_ : hand.back();
    }
    if (phase_ == Phase::Idle || phase_ == Phase::Ended)
        return MoveResult::Refused("no hand is running");
    if (!DiscardDue(seat)) return MoveResult::Refused(SeatText(seat) + " has no discard due");
    SeatState& s = seats_[seat];
    if (s.ting && tile != drawn_)
        return MoveResult::Refused(SeatText(seat) + " declared ting and must discard " +
                                   TileText(drawn_));
    if (!EraseOne(s.concealed, tile))
        return MoveResult::Refused(SeatText(seat) + " does not hold " + TileText(tile));
    // OpenOffers may run straight into the next seat's turn or end the hand, so the pool, the
    // discarded flag and justPenged_ must be settled before it is called.
    s.pool.push_back(tile);
    s.discarded = true;
    justPenged_ = 0;
    Emit(TileDiscarded{seat, tile});
    OpenOffers(seat, tile, false);
    return MoveResult::Ok();
}

// Routes a claim by phase: on a turn only the active seat may claim, on its own hand, while after
// a discard or an added gang the seats answer their offers. A refused claim changes nothing.
MoveResult Table::Claim(int seat, Action action, Tile tile) {
    if (seat < 0 || seat >= kSeats) return MoveResult::Refused("no " + SeatText(seat));
    if (!IsKnownAction(action))
        return MoveResult::Refused("unknown claim " + std::to_string(static_cast<int>(action)));
    switch (phase_) {
        case Phase::Idle:
        case Phase::Ended:
            return MoveResult::Refused("no hand is running");
        case Phase::Turn:
            if (seat != active_)
                return MoveResult::Refused("no claim is offered to " + SeatText(seat));
            return ClaimOnTurn(seat, action, tile);
        case Phase::Claims:
        case Phase::RobbingGang:
            return AnswerOffer(seat, action, tile);
    }
    return MoveResult::Refused("no hand is running");
}

MoveResult Table::ClaimOnTurn(int seat, Action action, Tile tile) {
    // A pass on the own turn declines the claims on the own hand; the discard is still due.
    if (action == Action::Pass) return MoveResult::Ok();
    if (!Has(turnMask_, action))
        return MoveResult::Refused(ActionText(action) + " is not offered to " + SeatText(seat));
    SeatState& s = seats_[seat];
    switch (action) {
        case Action::Ting: {
            s.ting = true;
            Emit(ClaimAnnounced{seat, Action::Ting, 0, -1});
            // The turn goes on: the discard is still due, and a hu stays open.
            turnMask_ = Has(turnMask_, Action::Hu) ? Bit(Action::Hu) | Bit(Action::Pass) : 0;
            Emit(TurnOffered{seat, turnMask_, true});
            return MoveResult::Ok();
        }
        case Action::Hu: {
            Win win;
            win.seat = seat;
            win.tile = drawn_;
            win.bloom = bloom_;
            // Heaven and earth both need that the seat has not discarded and that no seat has made
            // a peng or gang. payer keeps its default of -1, which marks the win as self-drawn.
            win.heaven = seat == dealer_ && BeforeFirstDiscard(seat);
            win.earth = seat != dealer_ && BeforeFirstDiscard(seat);
            EndHand({win});
            return MoveResult::Ok();
        }
        case Action::ConcealedGang: {
            // The mask only says that some concealed gang is possible. A hand may hold two fours,
            // so the named tile is checked against the list.
            const std::vector<Tile> options = GangOptions(seat, action);
            if (std::find(options.begin(), options.end(), tile) == options.end())
                return MoveResult::Refused(SeatText(seat) + " holds no four of " + TileText(tile));
            for (int i = 0; i < 4; ++i)
                EraseOne(s.concealed, tile);
            s.melds.push_back({MeldKind::ConcealedGang, tile, -1});
            claimMade_ = true;
            justPenged_ = 0;
            Emit(ClaimAnnounced{seat, Action::ConcealedGang, tile, -1});
            DrawAndTurn(seat, true, GangBloom::Big);
            return MoveResult::Ok();
        }
        case Action::AddedGang: {
            const std::vector<Tile> options = GangOptions(seat, action);
            if (std::find(options.begin(), options.end(), tile) == options.end())
                return MoveResult::Refused(SeatText(seat) + " has no peng to add " +
                                           TileText(tile) + " to");
            // GangOptions has just listed this tile, so the peng is there to be found. Changing it
            // in place keeps its from, the seat that will pay for the gang.
            auto peng = std::find_if(s.melds.begin(), s.melds.end(), [tile](const Meld& m) {
                return m.kind == MeldKind::Peng && m.tile == tile;
            });
            EraseOne(s.concealed, tile);
            peng->kind = MeldKind::AddedGang;
            claimMade_ = true;
            justPenged_ = 0;
            Emit(ClaimAnnounced{seat, Action::AddedGang, tile, peng->from});
            // Other seats may rob the gang first. The replacement is drawn once no seat can win on
            // the tile or all such seats have passed.
            OpenOffers(seat, tile, true);
            return MoveResult::Ok();
        }
        default:
            return MoveResult::Refused(ActionText(action) + " is not offered to " + SeatText(seat));
    }
}

MoveResult Table::AnswerOffer(int seat, Action action, Tile tile) {
    Offer& o = offers_[seat];
    if (o.allowed == 0) return MoveResult::Refused("no claim is offered to " + SeatText(seat));
    if (o.answered) return MoveResult::Refused(SeatText(seat) + " has already answered");
    if (!Has(o.allowed, action))
        return MoveResult::Refused(ActionText(action) + " is not offered to " + SeatText(seat));
    // Hu and pass refer to the offered tile by themselves, so the tile argument is compared just
    // for peng and gang.
    if ((action == Action::Peng || action == Action::Gang) && tile != claimTile_)
        return MoveResult::Refused(SeatText(seat) + " claims " + TileText(tile) +
                                   " but the discard is " + TileText(claimTile_));
    o.answered = true;
    o.answer = action;
    TryResolve();
    return MoveResult::Ok();
}

// Settles the offers as soon as no open answer can change the outcome. With a gang answered (2), a
// seat that could only peng (1) is not waited for; with a peng answered (1), a seat that could hu
// (3) is.
void Table::TryResolve() {
    int best = 0;
    for (const Offer& o : offers_)
        if (o.answered) best = std::max(best, Priority(o.answer));
    for (const Offer& o : offers_) {
        if (o.allowed == 0 || o.answered) continue;
        const int could = BestPriority(o.allowed);
        // A better claim may still come; a second hu joins the first.
        if (could > best || (could == Priority(Action::Hu) && best == could)) return;
    }

    std::vector<int> hu;
    int gang = -1, peng = -1;
    // Seats are visited in turn order from the discarder, which fixes the order of several winners
    // in the events.
    for (int i = 1; i < kSeats; ++i) {
        const int seat = (claimFrom_ + i) % kSeats;
        const Offer& o = offers_[seat];
        if (!o.answered) continue;
        if (o.answer == Action::Hu) hu.push_back(seat);
        if (o.answer == Action::Gang && gang < 0) gang = seat;
        if (o.answer == Action::Peng && peng < 0) peng = seat;
    }
    // The phase is read and the offers cleared before the branches below, since these open a new
    // turn or end the hand and change both.
    const bool robbing = phase_ == Phase::RobbingGang;
    offers_ = {};
    if (!hu.empty()) {
        if (robbing) {
            // The robbed gang goes back to a peng; its fourth tile is the winning tile.
            SeatState& maker = seats_[claimFrom_];
            for (Meld& m : maker.melds)
                if (m.kind == MeldKind::AddedGang && m.tile == claimTile_) {
                    // As a peng again, the meld earns no gang payment in Settle. The tile moves to
                    // the maker's pool, so it is still counted once.
                    m.kind = MeldKind::Peng;
                    break;
                }
            maker.pool.push_back(claimTile_);
        }
        std::vector<Win> wins;
        for (int seat : hu) {
            Win win;
            win.seat = seat;
            win.tile = claimTile_;
            win.payer = claimFrom_;
            win.robbedGang = robbing;
            win.earth = seat != dealer_ && BeforeFirstDiscard(seat);
            wins.push_back(win);
        }
        EndHand(std::move(wins));
    } else if (robbing) {
        DrawAndTurn(claimFrom_, true, GangBloom::Small);
    } else if (gang >= 0) {
        TakeDiscard(gang, 3, MeldKind::ExposedGang);
        Emit(ClaimAnnounced{gang, Action::Gang, claimTile_, claimFrom_});
        DrawAndTurn(gang, true, GangBloom::Small);
    } else if (peng >= 0) {
        TakeDiscard(peng, 2, MeldKind::Peng);
        // Must be set before BeginTurn, whose mask limits added gangs to this tile.
        justPenged_ = claimTile_;
        Emit(ClaimAnnounced{peng, Action::Peng, claimTile_, claimFrom_});
        BeginTurn(peng, 0, GangBloom::None);
    } else {
        // All seats passed, so play goes on as if no claim had been possible.
        DrawAndTurn(NextSeat(claimFrom_), false, GangBloom::None);
    }
}

void Table::TakeDiscard(int seat, int count, MeldKind kind) {
    SeatState& s = seats_[seat];
    for (int i = 0; i < count; ++i)
        EraseOne(s.concealed, claimTile_);
    std::vector<Tile>& pool = seats_[claimFrom_].pool;
    // The claimed tile was the last one discarded. It leaves the pool as it enters the meld;
    // otherwise it would be counted twice, both in Open and in CheckInvariants.
    if (!pool.empty() && pool.back() == claimTile_) pool.pop_back();
    s.melds.push_back({kind, claimTile_, claimFrom_});
    claimMade_ = true;
}

// claimMade_ covers the whole table: a peng or gang by any seat, even a concealed gang, ends the
// chance of heaven and earth for all. Laying flowers does not.
bool Table::BeforeFirstDiscard(int seat) const {
    return !seats_[seat].discarded && !claimMade_;
}

// Closes the hand; an empty wins means a drawn hand, in which gangs are still paid. The record is
// a copy, so taking a winning tile out of it leaves the seats complete for CheckInvariants.
void Table::EndHand(std::vector<Win> wins) {
    phase_ = Phase::Ended;
    offers_ = {};
    HandRecord record;
    record.dealer = dealer_;
    record.open = Open();
    for (int i = 0; i < kSeats; ++i) {
        const SeatState& s = seats_[i];
        record.seats[i] = {s.concealed, s.melds, s.flowers, s.flowerGangs};
    }
    HandEnded ended;
    for (int i = 0; i < kSeats; ++i)
        ended.concealed[i] = seats_[i].concealed;
    // A winning discard (or robbed gang tile) lies in a pool, but it is the winning tile.
    if (!wins.empty() && wins.front().payer >= 0 && KindOf(wins.front().tile) >= 0 &&
        record.open[KindOf(wins.front().tile)] > 0)
        --record.open[KindOf(wins.front().tile)];
    for (const Win& w : wins) {
        ended.winners.push_back(w.seat);
        Emit(ClaimAnnounced{w.seat, Action::Hu, w.tile, w.payer, static_cast<int>(wins.size()),
                            w.robbedGang});
        if (w.payer < 0) {
            // The drawn tile is the winning tile: out of the hand for the scoring, last in the
            // reveal.
            std::vector<Tile>& held = record.seats[w.seat].concealed;
            // The search runs from the end because the drawn tile was added last. next(it).base()
            // turns the reverse position into the forward one of the same element. A hand of 14 is
            // scored as 13 plus the winning tile.
            auto it = std::find(held.rbegin(), held.rend(), w.tile);
            if (it != held.rend()) held.erase(std::next(it).base());
            ended.concealed[w.seat] = held;
            ended.concealed[w.seat].push_back(w.tile);
        }
    }
    // wins is moved only now, as the loop above still reads its size for the announcements.
    record.wins = std::move(wins);
    settlement_ = Settle(record, rules_);
    ended.settlement = *settlement_;
    const std::vector<Tile> back = wall_.PeekBack(2);
    const std::vector<Tile> front = wall_.PeekFront(3);
    // Slots 0 and 1 show the back of the wall and slots 2 to 4 the front. With fewer tiles left,
    // the unused slots stay 0.
    ended.wallPeek = {};
    for (size_t i = 0; i < back.size(); ++i)
        ended.wallPeek[i] = back[i];
    for (size_t i = 0; i < front.size(); ++i)
        ended.wallPeek[2 + i] = front[i];
    // The dealer stays after a drawn hand and when among the winners, even if other seats won on
    // the same tile.
    const bool dealerKeeps =
        ended.winners.empty() ||
        std::find(ended.winners.begin(), ended.winners.end(), dealer_) != ended.winners.end();
    ended.nextDealer = dealerKeeps ? dealer_ : NextSeat(dealer_);
    Emit(std::move(ended));
}

// Moves for a seat that does not answer: the default discard on its own turn, which also gives up
// an offered hu, or a pass on an open offer. At other times it does nothing.
void Table::DefaultMove(int seat) {
    if (seat < 0 || seat >= kSeats) return;
    if (DiscardDue(seat)) {
        Discard(seat, 0);
    } else if (Awaiting(seat)) {
        AnswerOffer(seat, Action::Pass, 0);
    }
}

// The swap empties the queue, so an event is handed over once.
std::vector<Event> Table::TakeEvents() {
    std::vector<Event> out;
    out.swap(events_);
    return out;
}

bool Table::DiscardDue(int seat) const {
    return phase_ == Phase::Turn && seat == active_;
}

bool Table::Awaiting(int seat) const {
    if (seat < 0 || seat >= kSeats) return false;
    if (DiscardDue(seat)) return true;
    return (phase_ == Phase::Claims || phase_ == Phase::RobbingGang) &&
           offers_[seat].allowed != 0 && !offers_[seat].answered;
}

// On the own turn the mask may be 0 although a discard is due, so Awaiting and not this mask tells
// whether the seat must act.
ActionMask Table::Allowed(int seat) const {
    if (seat < 0 || seat >= kSeats) return 0;
    if (DiscardDue(seat)) return turnMask_;
    return Awaiting(seat) ? offers_[seat].allowed : 0;
}

// Concealed gangs are left out, as their tiles were not shown by a discard or claim. An exposed or
// added gang adds 4, a peng 3.
Counts Table::Open() const {
    Counts open{};
    for (const SeatState& s : seats_) {
        for (Tile t : s.pool)
            if (KindOf(t) >= 0) ++open[KindOf(t)];
        for (const Meld& m : s.melds)
            if (m.kind != MeldKind::ConcealedGang) open[KindOf(m.tile)] += MeldSize(m);
    }
    return open;
}

// Returns an empty text when all is well, otherwise the first broken rule.
std::string Table::CheckInvariants() const {
    // Every tile of the set in exactly one place: counted by code against the set.
    static const std::array<int, 256> kSetCount = [] {
        std::array<int, 256> c{};
        for (Tile t : FullSet())
            ++c[t];
        return c;
    }();
    // Starts from the full set and takes off each tile found. A lost tile leaves +1 and a doubled
    // one -1, so any value other than 0 is an error.
    std::array<int, 256> count = kSetCount;
    int placed = 0;
    auto lay = [&count, &placed](Tile t, int n) {
        count[t] -= n;
        placed += n;
    };
    for (Tile t : wall_.RemainingTiles())
        lay(t, 1);
    for (const SeatState& s : seats_) {
        for (Tile t : s.concealed)
            lay(t, 1);
        for (Tile t : s.flowers)
            lay(t, 1);
        for (Tile t : s.pool)
            lay(t, 1);
        for (const Meld& m : s.melds)
            lay(m.tile, MeldSize(m));
    }
    if (std::any_of(count.begin(), count.end(), [](int c) { return c != 0; }))
        return "the tiles on the table are not the set of 144 (" + std::to_string(placed) +
               " placed)";

    // Hand sizes are not checked once the hand is over: it may have stopped with an unreplaced
    // flower or with the winner's drawn tile still in hand.
    if (phase_ == Phase::Ended) {
        int sum = 0;
        for (const SeatSettlement& s : *settlement_)
            sum += s.coins;
        if (sum != 0) return "the settlement does not add up to zero: " + std::to_string(sum);
        return {};
    }
    if (phase_ == Phase::Idle) return {};
    for (int i = 0; i < kSeats; ++i) {
        const SeatState& s = seats_[i];
        // A gang counts as three tiles here, since its fourth is made up by the replacement. With
        // two melds a seat holds 13 - 6 = 7 tiles, and 8 while its discard is due.
        const size_t expected = 13 - 3 * s.melds.size() + (DiscardDue(i) ? 1 : 0);
        if (s.concealed.size() != expected)
            return SeatText(i) + " holds " + std::to_string(s.concealed.size()) + " tiles, not " +
                   std::to_string(expected);
        if (std::any_of(s.concealed.begin(), s.concealed.end(), IsFlower))
            return SeatText(i) + " holds a flower";
        if (s.melds.size() > 4) return SeatText(i) + " has more than four melds";
        // Waits is asked about the hand without an extra tile, so a seat whose discard is due is
        // passed over until it has discarded.
        if (s.ting && !DiscardDue(i) &&
            Waits(CountOf(s.concealed), static_cast<int>(s.melds.size())).empty())
            return SeatText(i) + " declared ting but its hand waits on nothing";
    }
    return {};
}

}  // namespace practice
