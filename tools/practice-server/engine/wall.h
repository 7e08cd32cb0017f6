#pragma once
// The wall: 144 tiles in a ring of 72 stacks of two, broken open at the start of a hand. Normal
// draws come from the front, replacement draws (after a gang or a flower) from the back.
//
// Places are counted from the break: place 0 is the first tile of the front, and the front walks
// 0, 1, 2, ... The back starts at the upper tile of the stack before the break (place 142) and
// takes the upper tile of each stack before the lower one: 142, 143, 140, 141, 138, ... This is the
// walk the client's wall pointers make, so a place here is the client's wall image counted from
// its front pointer. Where the two ends meet, each skips what the other has taken.
#include <array>
#include <optional>
#include <vector>

#include "engine/rng.h"
#include "engine/tiles.h"

namespace practice {

class Wall {
  public:
    // A wall whose place p holds ring[p].
    explicit Wall(const std::array<Tile, kWallSize>& ring);
    // The full set shuffled.
    static Wall Shuffled(Rng& rng);
    // A wall whose first front draws give `front` and whose first back draws give `back`, in
    // order; the rest of the set fills the other places. Throws std::invalid_argument when the
    // lists ask for more copies of a tile than the set has, or for more places than there are.
    static Wall Stacked(const std::vector<Tile>& front, const std::vector<Tile>& back);

    std::optional<Tile> TakeFront();
    std::optional<Tile> TakeBack();
    int Remaining() const { return remaining_; }
    // The next tiles each end would give, without taking them (at most n, fewer near the end).
    std::vector<Tile> PeekFront(int n) const;
    std::vector<Tile> PeekBack(int n) const;
    // Every tile not yet taken.
    std::vector<Tile> RemainingTiles() const;

    // The place a step from p leads to along each end.
    static int FrontStep(int p) { return (p + 1) % kWallSize; }
    static int BackStep(int p) { return p % 2 == 0 ? p + 1 : (p + kWallSize - 3) % kWallSize; }
    static constexpr int kFirstBack = kWallSize - 2;

  private:
    std::optional<Tile> Take(int& cursor, int (*step)(int));
    std::vector<Tile> Peek(int cursor, int (*step)(int), int n) const;

    std::array<Tile, kWallSize> ring_;
    std::array<bool, kWallSize> taken_{};
    int front_ = 0;
    int back_ = kFirstBack;
    int remaining_ = kWallSize;
};

}  // namespace practice
