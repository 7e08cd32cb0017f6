/*
 * Maps tile codes to the dense kind index behind the count tables and back, builds the full set,
 * and words tiles and actions for log lines. KindOf and TileOfKind undo each other for kinds 0 to
 * 30; flowers and dragons have no kind, so CountOf passes over them and FullSet adds them by code.
 */
#include "engine/tiles.h"

#include <cstdio>

namespace practice {

// Each suit starts where the one before ends: 0x42 (characters 2) gives 9 + 2 - 1 = 10.
int KindOf(Tile t) {
    const int rank = Rank(t);
    switch (Suit(t)) {
        case kBamboo:
            return rank >= 1 && rank <= 9 ? rank - 1 : -1;
        case kCharacters:
            return rank >= 1 && rank <= 9 ? 9 + rank - 1 : -1;
        case kDots:
            return rank >= 1 && rank <= 9 ? 18 + rank - 1 : -1;
        case kHonours:
            return rank >= 1 && rank <= 4 ? 27 + rank - 1 : -1;
        default:
            return -1;
    }
}

Tile TileOfKind(int kind) {
    if (kind < 0 || kind >= kKinds) return 0;
    if (kind >= 27) return static_cast<Tile>(kHonours | (kind - 27 + 1));
    static constexpr uint8_t kSuits[3] = {kBamboo, kCharacters, kDots};
    // Kind 20 has suit index 2 and rank 20 % 9 + 1 = 3, which makes 0x83.
    return static_cast<Tile>(kSuits[kind / 9] | (kind % 9 + 1));
}

Counts CountOf(const std::vector<Tile>& tiles) {
    Counts c{};
    for (Tile t : tiles) {
        const int k = KindOf(t);
        if (k >= 0) ++c[k];
    }
    return c;
}

// 31 kinds by 4 copies are 124 tiles; 12 dragons and 8 flowers bring them to 144, exactly filling
// the array.
std::array<Tile, kWallSize> FullSet() {
    std::array<Tile, kWallSize> set{};
    size_t n = 0;
    for (int kind = 0; kind < kKinds; ++kind)
        for (int copy = 0; copy < 4; ++copy)
            set[n++] = TileOfKind(kind);
    for (int dragon = 5; dragon <= 7; ++dragon)
        for (int copy = 0; copy < 4; ++copy)
            set[n++] = static_cast<Tile>(kHonours | dragon);
    for (int flower = 1; flower <= 8; ++flower)
        set[n++] = static_cast<Tile>(flower);
    return set;
}

std::string TileText(Tile t) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%02x", t);
    return buf;
}

// Takes one action at a time: 2 and combined bits such as 24 are refused, and out then keeps its
// value.
bool ActionFromValue(int value, Action& out) {
    switch (value) {
        case 1:
        case 4:
        case 8:
        case 16:
        case 32:
        case 64:
        case 128:
            out = static_cast<Action>(value);
            return true;
        default:
            return false;
    }
}

std::string ActionText(Action a) {
    switch (a) {
        case Action::Pass:
            return "pass";
        case Action::Ting:
            return "ting";
        case Action::Peng:
            return "peng";
        case Action::Gang:
            return "gang";
        case Action::ConcealedGang:
            return "concealed gang";
        case Action::AddedGang:
            return "added gang";
        case Action::Hu:
            return "hu";
    }
    return "action " + std::to_string(static_cast<int>(a));
}

}  // namespace practice
