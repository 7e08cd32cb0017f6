#pragma once
// The practice table's game: one hand at a time, four seats, every move checked against the
// rules. Moves that break them are refused with a reason and change nothing; the caller makes
// the seat's default move when its time is up. What happens is queued as events.
//
// The rules: a wall of 144 tiles (flowers and the three dragons are laid out and replaced from
// the back of the wall); turns in seat order 0, 1, 2, 3; claims of peng, gang on a discard,
// concealed gang, added gang (which the other seats may rob with a hu), ting and hu, and no run
// claim; hu before gang before peng, and every seat that claims hu on a discard wins. A hand that
// needs a tile when the wall is empty is drawn. The scoring is in scoring.h.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/events.h"
#include "engine/rng.h"
#include "engine/scoring.h"
#include "engine/wall.h"

namespace practice {

struct SeatState {
    std::vector<Tile> concealed;  // in the order the tiles came in
    std::vector<Meld> melds;
    std::vector<Tile> flowers;  // flowers and dragons laid out
    std::vector<Tile> pool;     // discards that nobody claimed
    int flowerGangs = 0;
    bool ting = false;
    bool discarded = false;  // the seat has discarded in this hand
};

enum class Phase {
    Idle,         // no hand yet
    Turn,         // the active seat discards or claims on its own hand
    Claims,       // the other seats answer the offers on a discard
    RobbingGang,  // the other seats answer the hu offers on an added gang
    Ended,
};

// The answer to a move: accepted, or refused with the reason (one log line).
struct MoveResult {
    bool accepted = true;
    std::string reason;
    static MoveResult Ok() { return {}; }
    static MoveResult Refused(std::string why) { return {false, std::move(why)}; }
};

class Table {
  public:
    explicit Table(uint64_t seed, ScoringRules rules = {});

    // Starts a hand on a wall shuffled from the table's seed, with dice from it.
    void StartHand(int dealer);
    // Starts a hand on the given wall and dice.
    void StartHand(int dealer, Wall wall, std::array<uint8_t, 4> dice);

    // A discard. Tile 0 (a discard word naming no tile) makes the seat's default discard when one
    // is due and is otherwise accepted without effect.
    MoveResult Discard(int seat, Tile tile);
    // A claim or a pass. The tile names the gang for the two gangs on the own hand and must be
    // the discard for peng and gang; it is not read for pass, ting and hu.
    MoveResult Claim(int seat, Action action, Tile tile = 0);
    // What the seat does when its time is up: pass an offer, or discard on its turn (the tile it
    // drew, else the last tile that came in).
    void DefaultMove(int seat);

    std::vector<Event> TakeEvents();

    Phase CurrentPhase() const { return phase_; }
    // The seat owes an answer: it is on its turn, or holds an offer it has not answered.
    bool Awaiting(int seat) const;
    bool DiscardDue(int seat) const;
    // The claims the seat may make now (0 when none).
    ActionMask Allowed(int seat) const;
    // The tiles the seat may gang now on its own turn: kind ConcealedGang or AddedGang.
    std::vector<Tile> GangTiles(int seat, Action kind) const;
    int Dealer() const { return dealer_; }
    int Active() const { return active_; }
    Tile Drawn() const { return drawn_; }
    // The tile the open offers are about (a discard or an added gang's tile), and whose it is.
    Tile ClaimTile() const { return claimTile_; }
    int ClaimFrom() const { return claimFrom_; }
    const SeatState& Seat(int seat) const { return seats_.at(seat); }
    const Wall& TheWall() const { return wall_; }
    // Copies of each tile lying open: the discard pools and the claimed melds.
    Counts Open() const;
    // Empty while the table is sound, else what is wrong with it: every one of the 144 tiles in
    // exactly one place, hands of the right size, no flower in a hand, a zero-sum settlement.
    std::string CheckInvariants() const;

  private:
    struct Offer {
        ActionMask allowed = 0;
        bool answered = false;
        Action answer = Action::Pass;
    };

    void Emit(Event e) { events_.push_back(std::move(e)); }
    void Deal();
    bool ReplaceHeldFlowers(int seat);
    bool LayFlower(int seat, size_t index);
    Tile Draw(int seat, bool fromBack);
    void BeginTurn(int seat, Tile drawn, GangBloom bloom);
    ActionMask TurnMask(int seat) const;
    std::vector<Tile> GangOptions(int seat, Action kind) const;
    ActionMask OfferMask(int seat, Tile tile, bool robbing) const;
    void OpenOffers(int from, Tile tile, bool robbing);
    MoveResult ClaimOnTurn(int seat, Action action, Tile tile);
    MoveResult AnswerOffer(int seat, Action action, Tile tile);
    void TryResolve();
    void TakeDiscard(int seat, int count, MeldKind kind);
    void DrawAndTurn(int seat, bool fromBack, GangBloom bloom);
    void EndHand(std::vector<Win> wins);
    bool BeforeFirstDiscard(int seat) const;

    Rng rng_;
    ScoringRules rules_;
    Wall wall_;
    std::array<SeatState, kSeats> seats_;
    std::array<Offer, kSeats> offers_;
    std::vector<Event> events_;
    Phase phase_ = Phase::Idle;
    int dealer_ = 0;
    int active_ = 0;
    Tile drawn_ = 0;
    GangBloom bloom_ = GangBloom::None;
    ActionMask turnMask_ = 0;
    Tile justPenged_ = 0;  // on the turn right after a peng, only that peng may become a gang
    Tile claimTile_ = 0;
    int claimFrom_ = -1;
    bool claimMade_ = false;  // a meld was made in this hand
    std::optional<Settlement> settlement_;
};

}  // namespace practice
