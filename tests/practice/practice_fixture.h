#pragma once
// Helpers of the practice table's tests: tiles written as text, walls stacked to deal chosen
// hands, and a table fixture that keeps the events.
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/table.h"

namespace practice_test {

using namespace practice;

// Tiles as text: digits followed by their suit, b bamboo, c characters, d dots, z honours (1-4
// the winds, 5-7 the dragons), f flowers; spaces are ignored. "123b 55z 2f".
inline std::vector<Tile> Tiles(std::string_view text) {
    std::vector<Tile> out;
    std::vector<int> ranks;
    for (char ch : text) {
        if (ch == ' ') continue;
        if (ch >= '1' && ch <= '9') {
            ranks.push_back(ch - '0');
            continue;
        }
        static constexpr std::string_view kSuitLetters = "bcdzf";
        static constexpr uint8_t kSuits[] = {kBamboo, kCharacters, kDots, kHonours, 0};
        const size_t suit = kSuitLetters.find(ch);
        if (suit == std::string_view::npos) throw std::invalid_argument("bad tile text");
        for (int r : ranks)
            out.push_back(static_cast<Tile>(kSuits[suit] | r));
        ranks.clear();
    }
    if (!ranks.empty()) throw std::invalid_argument("tile text without a suit");
    return out;
}

inline Tile T(std::string_view text) {
    return Tiles(text).at(0);
}

using Hands = std::array<std::vector<Tile>, kSeats>;

// The front of a wall that deals `hands` (the dealer's holds 14 tiles, the others 13) as the
// table deals, followed by `draws`.
inline std::vector<Tile> DealFront(const Hands& hands, int dealer,
                                   const std::vector<Tile>& draws = {}) {
    std::vector<Tile> front;
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < kSeats; ++i) {
            const std::vector<Tile>& h = hands[(dealer + i) % kSeats];
            front.insert(front.end(), h.begin() + 4 * round, h.begin() + 4 * round + 4);
        }
    for (int i = 0; i < kSeats; ++i)
        front.push_back(hands[(dealer + i) % kSeats].at(12));
    front.push_back(hands[dealer].at(13));
    front.insert(front.end(), draws.begin(), draws.end());
    return front;
}

// A table on a stacked wall, with the events it announced so far.
struct TableFixture : ::testing::Test {
    Table table{1};
    std::vector<Event> events;

    void Start(const Hands& hands, int dealer, const std::vector<Tile>& draws = {},
               const std::vector<Tile>& back = {}) {
        table.StartHand(dealer, Wall::Stacked(DealFront(hands, dealer, draws), back), {1, 2, 3, 4});
        Take();
    }

    // The events since the last call.
    std::vector<Event> Take() {
        std::vector<Event> fresh = table.TakeEvents();
        events.insert(events.end(), fresh.begin(), fresh.end());
        return fresh;
    }

    template <class E>
    static std::vector<E> Only(const std::vector<Event>& list) {
        std::vector<E> out;
        for (const Event& e : list)
            if (const E* x = std::get_if<E>(&e)) out.push_back(*x);
        return out;
    }

    template <class E>
    std::vector<E> All() const {
        return Only<E>(events);
    }

    // Every move accepted, and the table still sound.
    void Accept(const MoveResult& r) {
        EXPECT_TRUE(r.accepted) << r.reason;
        EXPECT_EQ(table.CheckInvariants(), "");
        Take();
    }

    const HandEnded* Ended() const {
        for (const Event& e : events)
            if (const auto* x = std::get_if<HandEnded>(&e)) return x;
        return nullptr;
    }
};

}  // namespace practice_test
