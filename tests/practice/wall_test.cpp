// The wall: the order of the front and back ends, where they meet, shuffling and stacking.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/wall.h"
#include "practice/practice_fixture.h"

namespace {

using namespace practice_test;

// Both bounds are included, so Range(0, 143) names all 144 places, and a range with to below from
// is empty.
std::vector<int> Range(int from, int to) {
    std::vector<int> out;
    for (int p = from; p <= to; ++p)
        out.push_back(p);
    return out;
}

// The first list is taken by value, so appending to it leaves the caller's list as it was.
std::vector<int> Join(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// One script of takes run against a full wall. The counts in takes must add up to 144, because the
// test expects an empty wall afterwards.
struct WallCase {
    const char* what;
    std::vector<std::pair<char, int>> takes;  // 'F' or 'B', how many
    std::vector<int> places;                  // the places taken, in order
};

TEST(Wall, EndsTakeEachPlaceOnceWhereTheyMeet) {
    // Stack s holds places 2s (upper) and 2s + 1 (lower), so this order runs 142, 143, 140, 141
    // and so on down to 0, 1.
    std::vector<int> backOnly;
    for (int stack = 71; stack >= 0; --stack) {
        backOnly.push_back(2 * stack);
        backOnly.push_back(2 * stack + 1);
    }
    const WallCase cases[] = {
        {"the front alone walks the ring", {{'F', 144}}, Range(0, 143)},
        {"the back takes upper before lower, stack by stack backwards", {{'B', 144}}, backOnly},
        {"the ends meet between stacks",
         {{'F', 138}, {'B', 6}},
         Join(Range(0, 137), {142, 143, 140, 141, 138, 139})},
        {"the front took the upper tile the back comes to",
         {{'F', 141}, {'B', 3}},
         Join(Range(0, 140), {142, 143, 141})},
        {"the back comes to a stack whose upper tile the front took",
         {{'F', 139}, {'B', 5}},
         Join(Range(0, 138), {142, 143, 140, 141, 139})},
        {"the front runs into the back's stacks",
         {{'B', 10}, {'F', 134}},
         Join({142, 143, 140, 141, 138, 139, 136, 137, 134, 135}, Range(0, 133))},
    };
    Rng rng(7);
    const Wall shuffled = Wall::Shuffled(rng);
    // Read before anything is taken, so index p is the tile at place p, and the expected places
    // can be turned into tiles whatever the shuffle gave.
    const std::vector<Tile> ring = shuffled.RemainingTiles();  // in place order
    for (const WallCase& c : cases) {
        // Each case works on its own copy, which keeps the full wall and the ring valid for the
        // next one.
        Wall wall = shuffled;
        std::vector<Tile> taken;
        for (auto [end, n] : c.takes)
            for (int i = 0; i < n; ++i) {
                const std::optional<Tile> t = end == 'F' ? wall.TakeFront() : wall.TakeBack();
                ASSERT_TRUE(t) << c.what;
                taken.push_back(*t);
            }
        std::vector<Tile> expected;
        for (int p : c.places)
            expected.push_back(ring[p]);
        EXPECT_EQ(taken, expected) << c.what;
        EXPECT_EQ(wall.Remaining(), 0) << c.what;
        // Once the ends have met, both must report nothing left rather than hand out a tile again.
        EXPECT_FALSE(wall.TakeFront()) << c.what;
        EXPECT_FALSE(wall.TakeBack()) << c.what;
    }
}

TEST(Wall, AlternatingEndsEmptyTheWallWithEveryTileOnce) {
    Rng rng(11);
    Wall wall = Wall::Shuffled(rng);
    std::vector<Tile> taken;
    for (int i = 0; wall.Remaining() > 0; ++i) {
        const int before = wall.Remaining();
        // Every third take, starting with the first, comes from the back: 48 from the back and 96
        // from the front over 144 takes.
        taken.push_back(*(i % 3 == 0 ? wall.TakeBack() : wall.TakeFront()));
        EXPECT_EQ(wall.Remaining(), before - 1);
    }
    std::array<Tile, kWallSize> set = FullSet();
    std::sort(set.begin(), set.end());
    std::sort(taken.begin(), taken.end());
    // With both sides sorted, a lost or doubled tile shows up as a mismatch, and the four-iterator
    // form also compares the lengths.
    EXPECT_TRUE(std::equal(taken.begin(), taken.end(), set.begin(), set.end()));
}

TEST(Wall, ShuffleFollowsTheSeed) {
    // Two separate generators share seed 5, so equal walls can only come from the seed, not from
    // shared generator state.
    Rng a(5), b(5), c(6);
    const std::vector<Tile> first = Wall::Shuffled(a).RemainingTiles();
    EXPECT_EQ(first, Wall::Shuffled(b).RemainingTiles());
    EXPECT_NE(first, Wall::Shuffled(c).RemainingTiles());
    std::vector<Tile> sorted = first;
    std::sort(sorted.begin(), sorted.end());
    std::array<Tile, kWallSize> set = FullSet();
    std::sort(set.begin(), set.end());
    EXPECT_TRUE(std::equal(sorted.begin(), sorted.end(), set.begin(), set.end()));
}

TEST(Wall, StackedWallGivesItsListsAndPeeksWithoutTaking) {
    // The second list is in the order the back gives its tiles, so 1f comes off before 9d.
    Wall wall = Wall::Stacked(Tiles("123b 5z"), Tiles("1f 9d"));
    EXPECT_EQ(wall.PeekFront(2), Tiles("12b"));
    EXPECT_EQ(wall.PeekBack(2), Tiles("1f 9d"));
    // The wall is full although only six tiles were named, and the peeks took none.
    EXPECT_EQ(wall.Remaining(), kWallSize);
    for (Tile t : Tiles("123b 5z"))
        EXPECT_EQ(wall.TakeFront(), t);
    for (Tile t : Tiles("1f 9d"))
        EXPECT_EQ(wall.TakeBack(), t);
    // Asking for more copies of a tile than the set holds is refused: here a second 1f, below a
    // fifth 1b.
    EXPECT_THROW(Wall::Stacked(Tiles("1f 1f"), {}), std::invalid_argument);
    EXPECT_THROW(Wall::Stacked(Tiles("11111b"), {}), std::invalid_argument);
}

TEST(Wall, PeekNearTheEndGivesWhatIsLeft) {
    Rng rng(3);
    Wall wall = Wall::Shuffled(rng);
    // 142 takes from the front leave only places 142 and 143.
    for (int i = 0; i < kWallSize - 2; ++i)
        wall.TakeFront();
    // The last stack: both ends come to its two tiles, upper first.
    EXPECT_EQ(wall.PeekFront(3).size(), 2u);
    EXPECT_EQ(wall.PeekBack(2), wall.PeekFront(2));
    EXPECT_EQ(wall.Remaining(), 2);
}

}  // namespace
