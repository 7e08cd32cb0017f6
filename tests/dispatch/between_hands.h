#pragma once
// A seated table of four for the break between hands: the own player on seat bit 4, bob on 2
// (left, side 1), alice on 1 (top, side 2), carol on 8 (right, side 3); the server's packets of
// the end of a hand and of the break; the local time of day fixed for the lines that carry it.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <ctime>
#include <string>

#include "connection/codec.h"
#include "support/seating.h"
#include "support/staging.h"
#include "support/table_client.h"

namespace between {

using test::Cmd;
using test::PacketBuilder;
using test::Player;

constexpr uint8_t kOwnSeat = 4;
constexpr uint8_t kBobSeat = 2;
constexpr uint8_t kAliceSeat = 1;
constexpr uint8_t kCarolSeat = 8;
// Seat bits by view side.
constexpr std::array<uint8_t, 4> kSeatBits = {kOwnSeat, kBobSeat, kAliceSeat, kCarolSeat};

const Player kMe{.account = "player1", .nickName = "我自己", .figure = "m3", .coins = 3000};
const Player kBob{.account = "bob",
                  .nickName = "鲍勃",
                  .figure = "m10",
                  .coins = 900,
                  .level = "菜鸟",
                  .title = "骑士",
                  .wealth = 50};
const Player kAlice{.account = "alice",
                    .nickName = "爱丽丝",
                    .figure = "w2",
                    .sex = 0,
                    .coins = 2500,
                    .wealth = 150};
const Player kCarol{
    .account = "carol", .nickName = "卡萝", .figure = "w10", .sex = 0, .coins = 800, .wealth = 200};

// Command 16 of the given kind.
inline PacketBuilder Continue(int16_t kind, uint8_t seat = kOwnSeat) {
    return Cmd(CmdContinue).Seat(seat).Values({0, 0, 0, kind});
}
// Command 9: the seat's coin amount; value(1) 0 negates it.
inline PacketBuilder HandEnd(uint8_t seat, int64_t amount, int16_t keepSign = 1) {
    return Cmd(CmdHandEnd)
        .Seat(seat)
        .Values({0, keepSign, 0, 0})
        .Little64(kHandAmountAt, static_cast<uint64_t>(amount));
}
// Command 21 naming an account.
inline PacketBuilder PlayerLeft(const std::string& account, uint8_t countdownFlag = 0) {
    return Cmd(CmdPlayerLeft).Gbk(kLeftNameAt, account).Byte(kLeftShortCountdownAt, countdownFlag);
}
// The ready answer as it leaves the client.
inline Packet ReadyAnswer(uint8_t seat, EchoBytes echo) {
    MessageRecord ready;
    ready.cmd = CmdContinue;
    ready.seat = seat;
    ready.value = {0, 0, 0, 1};
    Packet p = EncodeMessage(ready);
    StampEchoToken(p, echo);
    return p;
}

class BetweenHands : public ::testing::Test, public test::TableClient {
  protected:
    BetweenHands() : TableClient({.stage = test::Stage::Welcomed}) {}

    void SetUp() override {
        ASSERT_TRUE(connected);
        SetClock(21, 5, 9);
        SeatTable();
        ASSERT_FALSE(Ended());
    }

    void SetClock(int hour, int minute, int second) {
        std::tm tm{};
        tm.tm_year = 126;
        tm.tm_mon = 11;
        tm.tm_mday = 12;
        tm.tm_hour = hour;
        tm.tm_min = minute;
        tm.tm_sec = second;
        tm.tm_isdst = -1;
        world.Loop().SetSimulatedWallClock(
            std::chrono::system_clock::from_time_t(std::mktime(&tm)));
    }

    void SeatTable() { test::seated::SeatPlayers(*this, {kMe, kBob, kAlice, kCarol}); }

    // The end of a hand as the server sends it to the seats as they are: each seat's coins by
    // view side, then the four settlement messages, the fourth of which shows the result board
    // and starts the ready countdown.
    void EndHand(const int64_t (&amounts)[4] = {0, 0, 0, 0}) {
        test::SetHandRunning(c());
        test::SetHandPlaying(c());
        uint8_t bits[4];
        for (int side = 0; side < 4; ++side)
            bits[side] = c().table.custom[side].SeatBit;
        for (int side = 0; side < 4; ++side)
            Dispatch(HandEnd(bits[side], amounts[side]));
        for (int side = 0; side < 4; ++side)
            Dispatch(Cmd(CmdSettlement).Seat(bits[side]).Values({1, 244, 0, 1}));
    }
};

}  // namespace between
