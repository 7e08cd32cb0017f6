#pragma once
// A table's players as the server announces them: the roster (command 3) and the player
// information (command 20).
#include <array>
#include <cstdint>
#include <string>

#include "support/packets.h"
#include "support/table_client.h"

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

// A table of four players: alice, bob, the own player and carol.
namespace seated {

inline const Player kMe{.account = "player1",
                        .nickName = "我自己",
                        .figure = "m3",
                        .sex = 1,
                        .coins = 3000,
                        .level = "新手",
                        .title = "平民"};
inline const Player kAlice{.account = "alice",
                           .nickName = "爱丽丝",
                           .figure = "w2",
                           .sex = 0,
                           .coins = 2500,
                           .level = "高手",
                           .title = "骑士",
                           .wealth = 150,
                           .diceDoubling = true};
inline const Player kBob{.account = "bob",
                         .nickName = "鲍勃",
                         .figure = "m10",
                         .sex = 1,
                         .coins = 0,
                         .level = "菜鸟",
                         .title = "",
                         .ready = true,
                         .wealth = 50,
                         .coinCap = true};
inline const Player kCarol{.account = "carol",
                           .nickName = "卡萝",
                           .figure = "w10",
                           .sex = 0,
                           .coins = 800,
                           .level = "大师",
                           .title = "女王",
                           .wealth = 200};

// A player who takes a seat that has come free.
inline const Player kDave{.account = "dave",
                          .nickName = "大卫",
                          .figure = "m5",
                          .sex = 1,
                          .coins = 1800,
                          .level = "老手",
                          .title = "勇士"};

// The roster puts alice, bob, the own player and carol on seat bits 1, 2, 4 and 8: the own seat
// is 4, bob sits left (side 1), alice across (side 2), carol right (side 3).
inline constexpr uint8_t kOwnSeat = 4;

// The own information, the roster and the four players' information, as a table is seated: the
// players by view side, the own player on seat bit 4, the left on 2, across on 1, the right on 8.
inline void SeatPlayers(TableClient& t, const std::array<Player, 4>& bySide) {
    const auto& [me, left, across, right] = bySide;
    t.Dispatch(PlayerInfo(15, me));
    t.Dispatch(RosterName(1, across.account));
    t.Dispatch(RosterName(2, left.account));
    t.Dispatch(RosterName(kOwnSeat, me.account));
    t.Dispatch(RosterName(8, right.account));
    t.Dispatch(PlayerInfo(1, across));
    t.Dispatch(PlayerInfo(2, left));
    t.Dispatch(PlayerInfo(kOwnSeat, me));
    t.Dispatch(PlayerInfo(8, right));
    t.AdvanceSeconds(3);
}

// Alice, bob, the own player and carol seated; the players' sexes by view side may be given.
inline void SeatTable(TableClient& t, std::array<uint8_t, 4> sexBySide = {1, 1, 0, 0}) {
    std::array<Player, 4> bySide = {kMe, kBob, kAlice, kCarol};
    for (size_t side = 0; side < 4; ++side)
        bySide[side].sex = sexBySide[side];
    SeatPlayers(t, bySide);
}

}  // namespace seated

}  // namespace test
