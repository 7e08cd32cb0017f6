/*
 * Holds the ring of tiles as fixed places and lets two cursors consume it from opposite ends.
 * Tiles are not removed from the ring; taken_ marks the used places for both ends, and remaining_
 * counts the free ones. The const peeks walk copies of that state, so they foretell draws without
 * changing them.
 */
#include "engine/wall.h"

#include <algorithm>
#include <stdexcept>

namespace practice {

Wall::Wall(const std::array<Tile, kWallSize>& ring) : ring_(ring) {}

Wall Wall::Shuffled(Rng& rng) {
    std::array<Tile, kWallSize> ring = FullSet();
    // Place i is final after its swap, so later rounds draw only from the places below it.
    for (uint32_t i = kWallSize - 1; i > 0; --i)
        std::swap(ring[i], ring[rng.Below(i + 1)]);
    return Wall(ring);
}

Wall Wall::Stacked(const std::vector<Tile>& front, const std::vector<Tile>& back) {
    if (front.size() + back.size() > kWallSize) throw std::invalid_argument("wall overfull");
    const std::array<Tile, kWallSize> set = FullSet();
    std::vector<Tile> rest(set.begin(), set.end());
    // Every listed tile comes out of the full set, so the finished wall still holds each tile the
    // right number of times.
    auto take = [&rest](Tile t) {
        auto it = std::find(rest.begin(), rest.end(), t);
        if (it == rest.end()) throw std::invalid_argument("no copy left of tile " + TileText(t));
        rest.erase(it);
    };
    std::array<Tile, kWallSize> ring{};
    std::array<bool, kWallSize> placed{};
    int p = 0;
    for (Tile t : front) {
        take(t);
        ring[p] = t;
        placed[p] = true;
        p = FrontStep(p);
    }
    p = kFirstBack;
    for (Tile t : back) {
        // The lists can collide even when their sizes fit: 143 front tiles fill places 0 to 142,
        // and the first back tile needs 142.
        if (placed[p]) throw std::invalid_argument("front and back lists overlap");
        take(t);
        ring[p] = t;
        placed[p] = true;
        p = BackStep(p);
    }
    size_t next = 0;
    // The leftovers go in by place in FullSet order, unshuffled, so the same lists give the same
    // wall.
    for (int q = 0; q < kWallSize; ++q)
        if (!placed[q]) ring[q] = rest[next++];
    return Wall(ring);
}

// Moves the cursor along its end past the places already taken (each end's walk visits every
// place, so a free one is found within one round).
static void SkipTaken(const std::array<bool, kWallSize>& taken, int& cursor, int (*step)(int)) {
    for (int i = 0; i < kWallSize && taken[cursor]; ++i)
        cursor = step(cursor);
}

// The cursor is moved on after the take, but the other end may take that place before the next
// call, hence the skip before reading as well.
std::optional<Tile> Wall::Take(int& cursor, int (*step)(int)) {
    if (remaining_ == 0) return std::nullopt;
    SkipTaken(taken_, cursor, step);
    const Tile t = ring_[cursor];
    taken_[cursor] = true;
    --remaining_;
    SkipTaken(taken_, cursor, step);
    return t;
}

std::optional<Tile> Wall::TakeFront() {
    return Take(front_, FrontStep);
}
std::optional<Tile> Wall::TakeBack() {
    return Take(back_, BackStep);
}

// The cursor is passed by value, unlike in Take.
std::vector<Tile> Wall::Peek(int cursor, int (*step)(int), int n) const {
    std::vector<Tile> out;
    std::array<bool, kWallSize> seen = taken_;
    const int count = std::min(n, remaining_);
    for (int i = 0; i < count; ++i) {
        SkipTaken(seen, cursor, step);
        out.push_back(ring_[cursor]);
        seen[cursor] = true;
    }
    return out;
}

std::vector<Tile> Wall::PeekFront(int n) const {
    return Peek(front_, FrontStep, n);
}
std::vector<Tile> Wall::PeekBack(int n) const {
    return Peek(back_, BackStep, n);
}

std::vector<Tile> Wall::RemainingTiles() const {
    std::vector<Tile> out;
    for (int p = 0; p < kWallSize; ++p)
        if (!taken_[p]) out.push_back(ring_[p]);
    return out;
}

}  // namespace practice
