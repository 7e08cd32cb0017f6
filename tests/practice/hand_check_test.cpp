// The winning-hand check and the waits of a ready hand.
#include <gtest/gtest.h>

#include "engine/hand_check.h"
#include "practice/practice_fixture.h"

namespace {

using namespace practice_test;

// The tiles are only those still in the hand; melds counts the sets laid out. Each set takes three
// tiles off the fourteen, so one meld leaves eleven and four leave two.
struct HandCase {
    const char* what;
    const char* tiles;
    int melds;
    bool wins;
};

TEST(HandCheck, WinningHands) {
    // The nine-tile suit case splits as 111 234 678 999 with the pair 55. Four equal tiles count
    // as two of the seven pairs. The dragon case has the shape of a winning hand, four runs and a
    // pair, and is refused only because the pair is of dragons.
    const HandCase cases[] = {
        {"four runs and a pair", "123b 456b 789b 123c 55d", 0, true},
        {"four threes and a pair", "111b 222c 333d 444b 11z", 0, true},
        {"a run hidden in threes", "111222333b 44c 555d", 0, true},
        {"nine tiles of one suit waiting on any", "11123456789995b", 0, true},
        {"seven pairs", "11b 22b 33c 44c 55d 66d 11z", 0, true},
        {"seven pairs with four equal tiles", "1111b 22b 33c 44c 55d 11z", 0, true},
        {"seven pairs of winds only", "1111z 2222z 3333z 44z", 0, true},
        {"one meld laid out", "123b 456b 789c 11z", 1, true},
        {"four melds and a pair", "55b", 4, true},
        {"four melds and two odd tiles", "56b", 4, false},
        {"six pairs and two odd tiles", "11b 22b 33c 44c 55d 66d 12z", 0, false},
        {"seven pairs do not win with a meld", "11b 22b 33c 44c 5d", 1, false},
        {"winds make no run", "123z 456b 789b 123c 55d", 0, false},
        {"a run does not wrap", "891b 456b 789c 123c 55d", 0, false},
        {"a run does not cross suits", "89b 1c 456b 789c 123d 55d", 0, false},
        {"a dragon never stays in a hand", "123b 456b 789b 123c 55z", 0, false},
        {"thirteen tiles", "123b 456b 789b 123c 5d", 0, false},
        {"fifteen tiles", "123b 456b 789b 123c 555d", 0, false},
    };
    for (const HandCase& c : cases)
        EXPECT_EQ(IsWinningHand(CountOf(Tiles(c.tiles)), c.melds), c.wins) << c.what;
}

struct WaitCase {
    const char* what;
    const char* tiles;
    int melds;
    const char* waits;
};

TEST(HandCheck, Waits) {
    // A hand that waits is one tile short: thirteen tiles with no melds, four with three. Twelve
    // tiles therefore wait on nothing, however well they fit together.
    const WaitCase cases[] = {
        {"nine gates wait on every bamboo", "1112345678999b", 0, "123456789b"},
        {"a single tile waits on its pair", "123b 456b 789b 123c 5d", 0, "5d"},
        {"the middle of a run", "123b 456b 789b 11c 46d", 0, "5d"},
        {"the edge of a run", "123b 456b 789b 11c 12d", 0, "3d"},
        {"two pairs wait on both", "123b 456b 789b 11c 22d", 0, "1c 2d"},
        {"seven pairs", "11b 22b 33c 44c 55d 66d 1z", 0, "1z"},
        {"a fifth copy is no wait", "1111b 23b 456c 789c 9d", 0, "9d"},
        {"with melds laid out", "12b 99c", 3, "3b"},
        {"not ready", "147b 147c 147d 1234z", 0, ""},
        {"the wrong count", "123b 456b 789b 123c", 0, ""},
    };
    // The lists are compared in order, so expected waits are written bamboo first, then
    // characters, then dots, as in "1c 2d".
    for (const WaitCase& c : cases)
        EXPECT_EQ(Waits(CountOf(Tiles(c.tiles)), c.melds), Tiles(c.waits)) << c.what;
}

TEST(HandCheck, ArrangementsListEachSplitOnce) {
    // 111 222 333 of one suit is three threes or three runs; the pair is the same in both.
    const auto a = Arrangements(CountOf(Tiles("111222333b 44c")));
    ASSERT_EQ(a.size(), 2u);
    EXPECT_NE(a[0], a[1]);
    // The pair taken before or after the run of the same tile is one arrangement.
    EXPECT_EQ(Arrangements(CountOf(Tiles("11123b"))).size(), 1u);
    // Neither 11 with 124 nor 111 with 24 works out, and a hand that cannot be split gives an
    // empty list.
    EXPECT_TRUE(Arrangements(CountOf(Tiles("11124b"))).empty());
}

}  // namespace
