#pragma once
// A table's players as the server announces them: the roster (command 3) and the player
// information (command 20).
#include <cstdint>
#include <string>

#include "support/packets.h"

namespace test {

struct Player {
    std::string account{};
    std::string nickName{};
    std::string figure{};
    uint8_t sex = 1;
    uint64_t coins = 0;
    std::string level{};
    std::string title{};
    bool ready = false;
    uint32_t wealth = 0;
    bool diceDoubling = false;
    bool coinCap = false;
};

inline PacketBuilder RosterName(uint8_t seat, const std::string& account) {
    return Cmd(CmdSeatName).Seat(seat).Gbk(kRosterNameAt, account);
}

inline PacketBuilder PlayerInfo(uint8_t seat, const Player& p) {
    PacketBuilder b = Cmd(CmdPlayerInfo).Seat(seat);
    b.Gbk(kInfoNickNameAt, p.nickName)
        .Gbk(kInfoFigureCodeAt, p.figure)
        .Byte(kInfoSexAt, p.sex)
        .Gbk(kInfoLocalityAt, "北京")
        .Little64(kInfoPointsAt, 1200)
        .Little64(kInfoCreditAt, 100)
        .Little64(kInfoCoinsAt, p.coins)
        .Gbk(kInfoLevelNameAt, p.level)
        .Little32(kInfoLoginCountAt, 40)
        .Little32(kInfoDropCountAt, 2)
        .Little32(kInfoWinCountAt, 18)
        .Little32(kInfoLossCountAt, 20)
        .Gbk(kInfoAccountAt, p.account)
        .Gbk(kInfoTitleAt, p.title)
        .Byte(kInfoReadyAt, p.ready ? 1 : 0)
        .Gbk(kInfoVoiceSetAt, "00")
        .Gbk(kInfoVoicePartAt, "00")
        .Little32(kInfoWealthAt, p.wealth)
        .Byte(kInfoDiceDoublingAt, p.diceDoubling ? 1 : 0)
        .Byte(kInfoCoinCapAt, p.coinCap ? 1 : 0);
    return b;
}

}  // namespace test
