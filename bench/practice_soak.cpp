// Soak run of the practice table: four bots play hand after hand with no client, and the table is
// checked after every move. Prints the hands per second; exits 1 when a bot's move is refused, a
// hand stalls or the table breaks an invariant. In one hand of ten a seat plays only the default
// moves, as a player who has gone away.
//   practice_soak [--hands N] [--seed S]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <variant>

#include "engine/bot.h"
#include "engine/table.h"

namespace {

struct Tally {
    long won = 0, drawn = 0, selfDrawn = 0, severalWinners = 0, robbed = 0, moves = 0;
};

int Fail(long hand, const std::string& what) {
    std::fprintf(stderr, "practice_soak: hand %ld: %s\n", hand, what.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    long hands = 10000;
    uint64_t seed = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--hands") == 0 && i + 1 < argc) {
            hands = std::strtol(argv[++i], nullptr, 10);
        } else if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc) {
            seed = std::strtoull(argv[++i], nullptr, 10);
        } else {
            std::fprintf(stderr, "usage: practice_soak [--hands N] [--seed S]\n");
            return 2;
        }
    }

    using namespace practice;
    Table table(seed);
    Tally tally;
    int dealer = 0;
    const auto start = std::chrono::steady_clock::now();
    for (long hand = 0; hand < hands; ++hand) {
        const int absent = hand % 10 == 9 ? static_cast<int>(hand / 10 % kSeats) : -1;
        table.StartHand(dealer);
        bool ended = false;
        for (int step = 0; !ended; ++step) {
            if (step > 2000) return Fail(hand, "the hand does not end");
            if (std::string broken = table.CheckInvariants(); !broken.empty())
                return Fail(hand, broken);
            for (const Event& e : table.TakeEvents()) {
                const auto* end = std::get_if<HandEnded>(&e);
                if (!end) continue;
                ended = true;
                dealer = end->nextDealer;
                if (end->winners.empty()) {
                    ++tally.drawn;
                    continue;
                }
                ++tally.won;
                if (end->winners.size() > 1) ++tally.severalWinners;
                const SeatSettlement& first = end->settlement[end->winners.front()];
                if (first.winWay == kSelfDrawn) ++tally.selfDrawn;
                if (first.robbedGang) ++tally.robbed;
            }
            if (ended) break;
            int seat = -1;
            for (int i = 0; i < kSeats && seat < 0; ++i)
                if (table.Awaiting(i)) seat = i;
            if (seat < 0) return Fail(hand, "the table awaits no seat");
            ++tally.moves;
            if (seat == absent) {
                table.DefaultMove(seat);
                continue;
            }
            const Move move = ChooseMove(table, seat);
            if (MoveResult r = PlayMove(table, seat, move); !r.accepted)
                return Fail(hand, "a bot's move was refused: " + r.reason);
        }
        if (std::string broken = table.CheckInvariants(); !broken.empty())
            return Fail(hand, broken);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "practice soak: %ld hands, %ld moves: %ld won (%ld self-drawn, %ld with several winners, "
        "%ld on a robbed gang), %ld drawn; %.0f hands/s\n",
        hands, tally.moves, tally.won, tally.selfDrawn, tally.severalWinners, tally.robbed,
        tally.drawn, seconds > 0 ? hands / seconds : 0.0);
    return 0;
}
