#pragma once
// A welcomed table client with four players seated, and what a settled hand needs: each side's
// settlement message built from its fields and delivered through the packet decoder, each side's
// coin amount as the end of the hand leaves it, and the lines of the result board by side.
#include <gtest/gtest.h>

#include <array>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "connection/flags.h"
#include "connection/packet.h"
#include "dispatch/hand_end.h"
#include "settlement/score_form.h"
#include "settlement/settlement_table.h"
#include "settlement/state.h"
#include "support/files.h"
#include "support/staging.h"
#include "support/table_client.h"

namespace settle {

// Seat bits by view side, the own seat being bit 1.
constexpr std::array<uint8_t, 4> kSeatBits = {1, 8, 4, 2};
constexpr double kCoinsBefore = 1000;
constexpr double kPointsBefore = 100;

// The name of a side on the result board.
inline std::string RoundSeatName(int side) {
    return "玩家" + std::to_string(side + 1);
}

// One line of each of the four lists of the result board, by side.
using Lines = std::array<std::string, 4>;

inline Lines All(const std::string& line) {
    return {line, line, line, line};
}
// The line in the side's list, an empty line in the others.
inline Lines Only(int side, const std::string& line) {
    Lines l;
    l[side] = line;
    return l;
}
// One line for the side, another for each other side.
inline Lines Own(int side, const std::string& own, const std::string& others) {
    Lines l = All(others);
    l[side] = own;
    return l;
}
inline std::string Hyphens(int n) {
    return std::string(static_cast<size_t>(n), '-');
}

// One side's part of a settled hand.
struct Side {
    std::vector<std::pair<int, int>> fields;  // settlement fields by index
    int64_t score = 0;                        // the hand's score
    int32_t amount = 0;                       // the coin amount of the hand
    int16_t unit = 1;                         // AmountUnit: 1 金币, else 金条
};

// The settlement message of a side: stake words 1 and 244 (a stake of 500), the note flag in
// the low byte of value 2, the note's bytes from its place.
inline Packet SettlementPacket(int side, const Side& s, uint8_t noteFlag = 0,
                               const std::vector<uint8_t>& note = {}) {
    test::PacketBuilder p =
        test::Cmd(CmdSettlement).Seat(kSeatBits[side]).Values({1, 244, noteFlag, s.unit});
    for (const auto& [k, v] : s.fields)
        p.Byte(kSettlementFieldsAt + k - 2, static_cast<uint8_t>(v));
    uint64_t magnitude = static_cast<uint64_t>(s.score < 0 ? -s.score : s.score);
    for (int b = 0; b < 8; ++b)
        p.Byte(kSettlementFieldsAt + ScoreBytes - 2 + b,
               static_cast<uint8_t>(magnitude >> (8 * b)));
    p.Byte(kSettlementFieldsAt + ScoreSign - 2, s.score < 0 ? 2 : 0);
    p.Bytes(kSettlementNoteAt, note);
    return p;
}

// The end-of-hand message of a side: its coin amount of the hand.
inline Packet HandEndPacket(int side, const Side& s) {
    const auto amount = static_cast<uint64_t>(int64_t{s.amount});
    return test::Cmd(CmdHandEnd)
        .Seat(kSeatBits[side])
        .Values({0, 1, 0, 0})
        .Little64(kHandAmountAt, amount);
}

// The packet arrives in the receive ring and is decoded into the current message; then the
// handler of command 17 takes it, as the dispatcher's branch for the command does.
inline void Deliver(Client& c, const Packet& p) {
    const ReceivedPacket read = test::Receive(c, p);
    OnSettlementRow(c, read.info, read.msg);
}

// The end of a hand: each side's coin amount in its hand's end message, then the four
// settlement messages in side order.
inline void Settle(Client& c, const std::array<Side, 4>& sides, uint8_t noteFlag = 0,
                   const std::vector<uint8_t>& note = {}) {
    for (int side = 0; side < 4; ++side) {
        const ReceivedPacket read = test::Receive(c, HandEndPacket(side, sides[side]));
        HandleHandEnd(c, read.info, read.msg);
    }
    for (int side = 0; side < 4; ++side)
        Deliver(c, SettlementPacket(side, sides[side], noteFlag, note));
}

// Hands 1 to n settled one after the other, each moving amounts of its own: in hand k the own
// side wins 10k coins from the left, the right k from across.
inline void SettleHands(Client& c, int n) {
    for (int k = 1; k <= n; ++k) {
        test::SetHandNumber(c, static_cast<int16_t>(k));
        Settle(c, {Side{{}, 10 * k, 10 * k}, Side{{}, -10 * k, -10 * k}, Side{{}, -k, -k},
                   Side{{}, k, k}});
    }
}

// The four settlement messages of a hand that moved nothing, in side order.
inline void SettleNothing(Client& c) {
    for (int side = 0; side < 4; ++side)
        Deliver(c, SettlementPacket(side, Side{}));
}

// A welcomed client at a table of four.
class SettlementTest : public ::testing::Test, public test::TableClient {
  protected:
    SettlementTest() : TableClient({.stage = test::Stage::Welcomed}) {}

    void SetUp() override {
        ASSERT_TRUE(connected);
        Client& k = c();
        test::SetSeatBits(k, kSeatBits);
        for (int side = 0; side < 4; ++side) {
            test::NameSeat(k, side, "player" + std::to_string(side + 1));
            test::SetCoins(k, side, kCoinsBefore);
            test::SetPoints(k, side, kPointsBefore);
            test::SetRoundSeat(k, side, RoundSeatName(side), std::to_string(3 * side));
        }
        // A hand is being played.
        test::SetHandNumber(k, 1);
        test::SetHandRunning(k);
        test::SwitchSlot(k, SlotActionCountdown, true);
    }

    void Deliver(const Packet& p) { settle::Deliver(c(), p); }

    void Settle(const std::array<Side, 4>& sides, uint8_t noteFlag = 0,
                const std::vector<uint8_t>& note = {}) {
        settle::Settle(c(), sides, noteFlag, note);
    }

    std::vector<std::string> Items(int list) { return c().Score.State[list].Items(); }

    std::string HistoryPath() { return c().app.ProgramPath() + "/info.wq"; }
    // The bytes of the history file.
    std::string HistoryBytes() { return test::ReadAll(HistoryPath()); }
};

}  // namespace settle
