#pragma once
// State of the settlement and the result history.
#include <cstdint>
#include <string>

#include "platform/core/checked_array.h"

// The fields of one side's row of the settlement table, by index. Fields 2-100 hold one packet
// byte each (0-255); the counts are plain numbers.
enum SettlementField : int {
    BaseStake = 0,      // the room's base stake
    AmountUnit = 1,     // low byte 1: amounts in 金币, else in 金条
    DoubleFlags = 2,    // 1 or 3: the hand counts double; 2 or 3: MeatBunChoice
    HuPattern = 3,      // 0 no win; 2-6 the pattern of the win
    WaitKind = 4,       // 2-5 the kind of wait
    HandOpenness = 5,   // 1 全球独钓, 2 门清
    SuitKind = 6,       // 1 混一色, 2 清一色, 4 风一色
    MissingSuit = 7,    // 1 缺一
    WinWay = 8,         // 1 吃炮, 2 自摸, 3 点炮 (this side fed the winning tile)
    PayAll = 9,         // 1 包牌, 2 抢杠包牌
    RobbedGang = 10,    // 1 抢杠
    WindPairs = 11,     // count of 风对
    HardFlowers = 12,   // count of 硬花
    GangBloom = 13,     // 1 大杠开花, 2 小杠开花
    FlowerGangs = 14,   // count of the side's flower gangs
    ExposedGangs = 15,  // count of the side's exposed gangs
    ConcealedGangs = 16,
    DealerAndCap = 17,  // 1 or 3: the dealer; 2 or 3: the result is capped
    FollowCount = 18,   // 跟打 penalties listed in FollowTiles
    FourthCount = 19,   // 打四 penalties listed in FourthTiles
    HeavenEarth = 21,   // 2 天胡 (the whole hand), 3 地胡 (this side)
    ScoreBytes = 22,    // 8 fields: the score's magnitude, little-endian
    ScoreSign = 30,     // 2: the score is negative
    LevelTitle = 31,    // 16 fields: the level title, GBK pairs, ended by a zero lead byte
    TotalFlowersLow = 47,
    TotalFlowersHigh = 48,
    FollowTiles = 49,  // 20 tile codes
    FourthTiles = 69,  // 20 tile codes
};

constexpr int kSettlementFields = 101;
// Tile slots of FollowTiles and FourthTiles.
constexpr int kPenaltySlots = 20;

struct SettleState {
    // One row per relative side, written whole by each settlement message. Kept in 32 bits so
    // that any stake the two words of the message can give fits.
    plat::CheckedArray<plat::CheckedArray<int32_t, kSettlementFields>, 4> SettlementTable{};
    // Field k of the side's row.
    int32_t Field(int side, int k) const { return SettlementTable[side][k]; }
    // Settlement messages received since the last reset (0-3 between messages).
    int16_t SettlementCount = 0;
    // The note text of the latest settlement message, and whether the board shows it (1): the
    // note flag of the hand's fourth message, kept for a settlement shown later.
    std::string SettlementNote;
    uint8_t SettlementNoteFlag = 0;

    // -1 when the latest settlement asked for the meat-bun choice (DoubleFlags 2 or 3).
    int16_t MeatBunChoice = 0;

    // -1: show the result window once the win animation has stopped.
    int16_t ScoreAfterAnimation = 0;
    // Each side's score of the latest hand, and the sums since the log-in or the last roster.
    plat::CheckedArray<double, 4> HandScore{};
    plat::CheckedArray<double, 4> SessionScore{};
};
