// The seating of a table from the server's packets: the roster and the player information fill
// the seats, the panels, the table's rules and wealth, the result windows' heads and names, and
// close the seating series with each player's voice; at both screen scales.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

#include "connection/roster_state.h"
#include "dispatch/state.h"
#include "props/state.h"
#include "settlement/hero_form.h"
#include "settlement/score_form.h"
#include "support/recording_plugin.h"
#include "support/seating.h"
#include "support/staging.h"
#include "support/table_client.h"
#include "table/hand_state.h"
#include "table/state.h"
#include "window/main_form.h"
#include "window/pictures.h"
#include "window/state.h"

namespace {

using test::Player;
using test::PlayerInfo;
using test::RosterName;
using test::TableClient;
using namespace test::seated;

struct Screen {
    int width, height;
    float sx;
};

test::TableOptions Options(const Screen& s) {
    return {.stage = test::Stage::Welcomed, .screenWidth = s.width, .screenHeight = s.height};
}

std::string Head(Client& c, int index) {
    return ResourceLabel("GIF", c.win.AvatarPictureIds[index]);
}

class Seating : public ::testing::TestWithParam<Screen> {};

TEST_P(Seating, FourPlayersFillTheirSeatsAndPanels) {
    const Screen screen = GetParam();
    TableClient t(Options(screen));
    ASSERT_TRUE(t.connected);
    Client& c = t.c();
    ASSERT_FLOAT_EQ(c.win.ScreenScaleX, screen.sx);
    SeatTable(t);
    ASSERT_FALSE(t.Ended());
    MainForm& m = c.main;

    struct Seat {
        uint8_t bit;
        const Player& player;
        int head;
        const char* panelName;
        const char* cash;
    };
    const Seat seats[] = {{4, kMe, 2, "[平民] 我自己", "3000金币"},
                          {2, kBob, 9, "[] 鲍勃", "0金币"},
                          {1, kAlice, 11, "[骑士] 爱丽丝", "2500金币"},
                          {8, kCarol, 19, "[女王] 卡萝", "800金币"}};
    for (int side = 0; side < 4; ++side) {
        const Seat& s = seats[side];
        SCOPED_TRACE(side);
        EXPECT_EQ(c.table.custom[side].SeatBit, s.bit);
        EXPECT_EQ(c.table.custom[side].name, s.player.account);
        EXPECT_EQ(c.roster.PlayerInfo[side].NickName, s.player.nickName);
        EXPECT_EQ(m.Nid[side].Caption(), s.panelName);
        EXPECT_EQ(m.Cash[side].Caption(), s.cash);
        EXPECT_EQ(m.Level[side].Caption(), s.player.level);
        EXPECT_EQ(m.Tou[side].GetPicture().Source(), Head(c, s.head));
        EXPECT_EQ(c.Hero.ID[side].Caption(), s.player.nickName);
        EXPECT_EQ(c.Hero.Tou[side].GetPicture().Source(), Head(c, s.head));
        EXPECT_EQ(c.Score.Tou[side].Tag(), std::to_string(s.head));
        EXPECT_EQ(c.roster.RoundSeats[side].name, s.player.nickName);
        EXPECT_EQ(c.roster.RoundSeats[side].PicIndex, std::to_string(s.head));
    }
    // Bob is ready.
    EXPECT_TRUE(m.OK[1].Visible());
    EXPECT_FALSE(m.OK[2].Visible());

    // The rules of the table, and its wealth: the smallest multiple of the seats.
    EXPECT_TRUE(m.lbfont[0].Visible());
    EXPECT_TRUE(m.lbfont[1].Visible());
    EXPECT_TRUE(m.lbfont[2].Visible());
    const float sx = c.win.ScreenScaleX, sy = c.win.ScreenScaleY;
    const bool small = sx < 1.0f;
    EXPECT_EQ(m.lbwealth.Caption(), "50");
    EXPECT_TRUE(m.lbwealth.Visible());
    EXPECT_TRUE(m.Imgwealth.Visible());
    EXPECT_FLOAT_EQ(m.lbwealth.GetFont().size, 18);
    EXPECT_FLOAT_EQ(m.lbwealth.Left(), 56 * sx + (small ? 8 : 0));
    EXPECT_FLOAT_EQ(m.lbwealth.Top(), 609 * sy - 320 * sy);
    EXPECT_FLOAT_EQ(m.Imgwealth.Top(), (607 - 320) * sy);

    // The series is over: the seat-wind draw has shown the own wind and the compass turned to the
    // own seat; the result buttons take clicks, the start button waits for the own information
    // again.
    EXPECT_TRUE(m.ZhiNan.Visible());
    EXPECT_EQ(m.ZhiNan.GetPicture().Source(), ResourceLabel("GIF", c.win.CompassPictureIds[2]));
    for (int j = 0; j < 4; ++j)
        EXPECT_FALSE(m.MJ_Image[j].Visible()) << "seat-wind tile " << j;
    EXPECT_EQ(c.dispatch.RosterSeriesOpen, 0);
    EXPECT_EQ(c.roster.SeatPacketCount, 5);
    EXPECT_EQ(c.roster.RosterComplete, -1);
    EXPECT_EQ(c.win.ButtonDisabled[5], 0);
    EXPECT_EQ(c.win.ButtonDisabled[6], 0);
    EXPECT_EQ(c.win.ButtonDisabled[2], -1);
    EXPECT_EQ(m.AnNiu[2].GetPicture().Source(), ResourceLabel("GIF", c.win.ButtonPictureIds[6]));
    EXPECT_FALSE(m.TimerKeepAlive.Enabled());

    // Each player has a voice of the own sex that no other player has.
    std::set<std::string> male, female;
    for (int side = 0; side < 4; ++side) {
        const PlayerRecord& p = c.roster.PlayerInfo[side];
        EXPECT_EQ(p.VoiceSet, "27");
        EXPECT_EQ(p.VoiceVariant, p.Sex == 0 ? 2 : 3);
        EXPECT_EQ(c.roster.SavedVoiceParts[side], p.VoicePart);
        (p.Sex == 0 ? female : male).insert(p.VoicePart);
    }
    EXPECT_EQ(male.size(), 2u);
    EXPECT_EQ(female.size(), 2u);

    // The first hand of the seated table marks its dealer, bob on the left.
    t.Dispatch(test::Cmd(CmdHandStart).Seat(2).Values({1, 1, 1, 1}));
    ASSERT_FALSE(t.Ended());
    for (int side = 0; side < 4; ++side)
        EXPECT_EQ(c.table.custom[side].DealerFlag, side == 1 ? -1 : 0) << side;
    EXPECT_TRUE(m.Host.Visible());
    EXPECT_TRUE(m.Zhuang.Visible());
    EXPECT_EQ(c.roster.RoundSeats[1].name, kBob.nickName);
}

TEST_P(Seating, AMultipleOfThreeDigitsTakesTheSmallerFontAndItsOwnPlace) {
    const Screen screen = GetParam();
    TableClient t(Options(screen));
    ASSERT_TRUE(t.connected);
    Client& c = t.c();
    t.Dispatch(PlayerInfo(0, kAlice));
    const float sx = c.win.ScreenScaleX, sy = c.win.ScreenScaleY;
    plat::Label& l = c.main.lbwealth;
    EXPECT_EQ(l.Caption(), "150");
    EXPECT_FLOAT_EQ(l.GetFont().size, 13);
    EXPECT_FLOAT_EQ(l.Left(), 56 * sx - 4 * sx + (sx < 1.0f ? 10 : 0));
    EXPECT_FLOAT_EQ(l.Top(), 609 * sy + 3 * sy - 320 * sy);
}

INSTANTIATE_TEST_SUITE_P(Scales, Seating,
                         ::testing::Values(Screen{1280, 1024, 1.0f}, Screen{800, 600, 0.78125f}));

TEST(VoiceSlots, EachPlayerDrawsAVoiceNoOtherPlayerOfTheSameSexHas) {
    struct Case {
        std::array<uint8_t, 4> sex;
        double random;
        std::array<const char*, 4> parts;
        std::array<uint8_t, 4> variants;
    };
    // A slot already taken gives way to the lowest free one. A player of neither sex keeps the
    // voice the body sent.
    const Case cases[] = {
        {{1, 1, 1, 1}, 0.0, {"10", "20", "30", "40"}, {3, 3, 3, 3}},
        {{0, 0, 0, 0}, 0.99, {"40", "10", "20", "30"}, {2, 2, 2, 2}},
        {{1, 0, 2, 0}, 0.5, {"30", "30", "00", "10"}, {3, 2, 3, 2}},
    };
    for (const Case& k : cases) {
        TableClient t;
        ASSERT_TRUE(t.connected);
        t.world.Loop().SetRandomSource([r = k.random] { return r; });
        SeatTable(t, k.sex);
        for (int side = 0; side < 4; ++side) {
            const PlayerRecord& p = t.c().roster.PlayerInfo[side];
            EXPECT_EQ(p.VoicePart, k.parts[side]) << k.random << " " << side;
            EXPECT_EQ(p.VoiceSet, k.sex[side] < 2 ? "27" : "00") << side;
            EXPECT_EQ(p.VoiceVariant, k.variants[side]) << side;
            EXPECT_EQ(t.c().roster.SavedVoiceParts[side], p.VoicePart) << side;
        }
    }
}

using SeatingTest = test::TableTest;

TEST_F(SeatingTest, ThePlayersAreRegisteredWithThePlugin) {
    PropsOf(c()).Prop_swicth = 1;
    test::RecordingPlugin& plugin = test::InstallPlugin(c());
    SeatTable(*this);
    const std::vector<std::string> registered = [&] {
        std::vector<std::string> r;
        for (const std::string& call : plugin.calls) {
            if (call.rfind("SetUserinfo", 0) == 0 || call.rfind("ClearUser", 0) == 0) {
                r.push_back(call);
            }
        }
        return r;
    }();
    // The own information before the roster has no seat bit yet: the first seat stands in.
    // Bob has no coins and is not registered; the own seat-bit message registers the own
    // player with the seat bit.
    const std::vector<std::string> expected = {
        "SetUserinfo 我自己 player1 1 0 credit 1 平民 m3",
        "ClearUser 1",
        "ClearUser 2",
        "ClearUser 3",
        "SetUserinfo 爱丽丝 alice 1 2 credit 0 骑士 w2",
        "SetUserinfo 我自己 player1 4 0 credit 1 平民 m3",
        "SetUserinfo 卡萝 carol 8 3 credit 0 女王 w10",
    };
    EXPECT_EQ(registered, expected);
    // Registered heads give way to the plug-in's; bob's stays.
    EXPECT_FALSE(m().Tou[0].Visible());
    EXPECT_TRUE(m().Tou[1].Visible());
    EXPECT_FALSE(m().Tou[2].Visible());
    // Each seat-bit message tells the plug-in that the three other seats show no video; each
    // registration tells it the seat's own state.
    EXPECT_EQ(std::count(plugin.calls.begin(), plugin.calls.end(), "rec_state 2 -1 2"), 4 + 1);
    EXPECT_EQ(std::count(plugin.calls.begin(), plugin.calls.end(), "rec_state 2 -1 0"), 1);
}

// The heads the registration hid stand again at every hand start, still disabled (the plug-in
// gives their whisper and card); the plug-in is told the other seats' panels are in use and
// starts over. Nothing of it comes between hands.
TEST_F(SeatingTest, EveryHandStartShowsTheHeadsThePluginTookStillDisabled) {
    PropsOf(c()).Prop_swicth = 1;
    test::RecordingPlugin& plugin = test::InstallPlugin(c());
    SeatTable(*this);
    for (int hand = 1; hand <= 2; ++hand) {
        SCOPED_TRACE(hand);
        for (int side : {0, 2, 3})
            m().Tou[side].SetVisible(false);
        const size_t before = plugin.calls.size();
        Dispatch(test::Cmd(CmdHandStart).Seat(kOwnSeat).Values({1, 2, 3, 4}));
        for (int side = 0; side < 4; ++side)
            EXPECT_TRUE(m().Tou[side].Visible()) << side;
        // Bob has no coins and was not registered: his head alone takes the pointer.
        EXPECT_FALSE(m().Tou[0].Enabled());
        EXPECT_TRUE(m().Tou[1].Enabled());
        EXPECT_FALSE(m().Tou[2].Enabled());
        EXPECT_FALSE(m().Tou[3].Enabled());
        const std::vector<std::string> told(plugin.calls.begin() + static_cast<long>(before),
                                            plugin.calls.end());
        EXPECT_EQ(told, (std::vector<std::string>{"rec_state 2 0 1", "rec_state 2 0 2",
                                                  "rec_state 2 0 3", "Ainit newwqp.xml"}));
        Dispatch(test::Cmd(CmdHandEnd).Seat(kOwnSeat));
        EXPECT_TRUE(m().Tou[2].Visible()) << "between hands";
    }
}

TEST_F(SeatingTest, APluginThatRefusesAPlayerIsUnloadedForTheConnection) {
    PropsOf(c()).Prop_swicth = 1;
    test::RecordingPlugin& plugin = test::InstallPlugin(c());
    plugin.acceptUsers = false;
    Dispatch(PlayerInfo(15, kMe));
    EXPECT_EQ(PropsOf(c()).Prop_GameDllState, -1);
    EXPECT_FALSE(m().Tou[0].Visible());
    Dispatch(PlayerInfo(0, kAlice));
    EXPECT_EQ(std::count_if(plugin.calls.begin(), plugin.calls.end(),
                            [](const std::string& s) { return s.rfind("SetUserinfo", 0) == 0; }),
              1);
}

TEST(SeatingPlugin, TheFirstInformationOfATableWithPropsStartsThePluginOthersKeepItOff) {
    struct Case {
        int16_t propsSwitch;
        uint8_t noProps;
        bool started;
    };
    const Case cases[] = {{1, 0, true}, {1, 1, false}, {0, 0, false}, {2, 0, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.propsSwitch << " " << int(k.noProps));
        TableClient t;
        ASSERT_TRUE(t.connected);
        PropsOf(t.c()).Prop_swicth = k.propsSwitch;
        t.Dispatch(PlayerInfo(15, kMe).Byte(kInfoNoPropsAt, k.noProps));
        // The plug-in's start shows the bank and lets the table window preview the keys.
        EXPECT_EQ(t.m().KeyPreview(), k.started);
        // Without its library in the program folder the plug-in is not available.
        EXPECT_EQ(PropsOf(t.c()).Prop_GameDllState, -1);
        // Once off, a table with props does not start it again.
        t.Dispatch(PlayerInfo(0, kAlice));
        EXPECT_EQ(t.m().KeyPreview(), k.started);
    }
}

TEST_F(SeatingTest, APlayerWhoLeavesIsReplacedOnTheSameSeat) {
    SeatTable(*this);
    const Player& dave = test::seated::kDave;
    Dispatch(test::Cmd(CmdPlayerLeft).Gbk(kRosterNameAt, "bob"));
    // The departure withdraws the seat bits until the next roster: the newcomer is seated
    // before the seats are known and takes the free side.
    Dispatch(PlayerInfo(0, dave));
    ASSERT_FALSE(Ended());
    const PlayerRecord& left = c().roster.PlayerInfo[1];
    EXPECT_EQ(c().table.custom[1].name, "dave");
    EXPECT_EQ(left.NickName, "大卫");
    EXPECT_EQ(left.LevelName, "老手");
    EXPECT_EQ(m().Nid[1].Caption(), "[勇士] 大卫");
    EXPECT_EQ(m().Cash[1].Caption(), "1800金币");
    EXPECT_EQ(m().Tou[1].GetPicture().Source(), Head(c(), 4));
    EXPECT_EQ(c().roster.RoundSeats[1].name, "大卫");
    EXPECT_EQ(c().Hero.ID[1].Caption(), "大卫");
    // The other seats and the own record stay; the closed series draws no voices again.
    EXPECT_EQ(c().table.custom[0].name, "player1");
    EXPECT_EQ(c().roster.PlayerInfo[0].NickName, "我自己");
    EXPECT_EQ(m().Nid[2].Caption(), "[骑士] 爱丽丝");
    EXPECT_EQ(c().roster.SeatPacketCount, 5);
    EXPECT_EQ(left.VoiceSet, "00");
}

TEST_F(SeatingTest, PlayersSeatedBeforeTheRosterTakeTheFreeSidesInTurn) {
    // The dealer of an earlier table.
    test::MarkDealer(c(), 2);
    m().Host.SetVisible(true);
    m().Zhuang.SetVisible(true);
    int minimizes = lobby.Minimizes();
    Dispatch(PlayerInfo(15, kMe));
    Dispatch(PlayerInfo(0, kAlice));
    Dispatch(PlayerInfo(0, kBob));
    EXPECT_EQ(lobby.Minimizes(), minimizes);
    Dispatch(PlayerInfo(0, kCarol));
    EXPECT_EQ(m().Nid[1].Caption(), "[骑士] 爱丽丝");
    EXPECT_EQ(m().Nid[2].Caption(), "[] 鲍勃");
    EXPECT_EQ(m().Nid[3].Caption(), "[女王] 卡萝");
    EXPECT_EQ(c().table.custom[3].name, "carol");
    // The third player brings the table window forward, puts the lobby away and resets the
    // table for the first hand.
    EXPECT_EQ(c().roster.SeatedCount, 3);
    EXPECT_EQ(lobby.Minimizes(), minimizes + 1);
    EXPECT_EQ(m().GetWindowState(), plat::WindowState::Normal);
    EXPECT_EQ(c().hand.HandResetDone, -1);
    EXPECT_FALSE(m().Host.Visible());
    EXPECT_FALSE(m().Zhuang.Visible());
    EXPECT_EQ(c().table.custom[2].DealerFlag, 0);
    ASSERT_EQ(m().Sysmsg[0].ListCount(), 1);
    EXPECT_EQ(m().Sysmsg[0].List(0), "游戏将在15秒内开始");
    // A fourth finds no free side: the seats stay as they are, and the player is counted.
    const Player& dave = test::seated::kDave;
    Dispatch(PlayerInfo(0, dave));
    ASSERT_FALSE(Ended());
    EXPECT_EQ(c().roster.SeatedCount, 4);
    EXPECT_EQ(c().roster.PlayerInfo[0].NickName, "我自己");
    EXPECT_EQ(c().table.custom[0].name, "player1");
    for (int side = 1; side <= 3; ++side)
        EXPECT_NE(c().table.custom[side].name, "dave") << side;
}

TEST_F(SeatingTest, WhenEverybodyElseIsReadyAfterAHandTheTableIsReset) {
    SeatTable(*this);
    test::SetFirstHandStarted(c());
    test::SetHandResetDone(c(), false);
    for (uint8_t seat : {1, 2}) {
        Player p = seat == 1 ? kAlice : kBob;
        p.ready = true;
        Dispatch(PlayerInfo(seat, p));
        EXPECT_EQ(c().hand.HandResetDone, 0) << int(seat);
    }
    // A mark already shown stays when a later message does not say ready.
    Player bob = kBob;
    bob.ready = false;
    Dispatch(PlayerInfo(2, bob));
    EXPECT_TRUE(m().OK[1].Visible());
    Player carol = kCarol;
    carol.ready = true;
    Dispatch(PlayerInfo(8, carol));
    EXPECT_EQ(c().hand.HandResetDone, -1);
}

TEST_F(SeatingTest, OnlyTheOwnInformationWritesTheOwnRecord) {
    Dispatch(PlayerInfo(15, kMe));
    // Before the roster the own seat bit is not known: a seated player's message has no side.
    // Before the roster, with no own seat bit, and a seat field that is no seat: neither
    // message has a side.
    const std::pair<uint8_t, Player> others[] = {{1, kAlice}, {3, kCarol}, {12, kBob}};
    for (const auto& [seat, player] : others) {
        Dispatch(PlayerInfo(seat, player));
        ASSERT_FALSE(Ended());
        EXPECT_EQ(c().table.custom[0].name, "player1") << int(seat);
        EXPECT_EQ(c().roster.PlayerInfo[0].NickName, "我自己") << int(seat);
        EXPECT_EQ(m().Nid[0].Caption(), "[平民] 我自己") << int(seat);
        for (int side = 1; side <= 3; ++side)
            EXPECT_EQ(c().table.custom[side].name, "") << int(seat) << " " << side;
    }
    // What concerns the whole table still happens: alice's dice rule, bob's coin cap and wealth.
    EXPECT_TRUE(m().lbfont[0].Visible());
    EXPECT_TRUE(m().lbfont[2].Visible());
    EXPECT_EQ(c().roster.WealthMultiplier, 50);
}

TEST_F(SeatingTest, WealthBytesWithTheTopBitSetDoNotEndTheClient) {
    Player rich = kAlice;
    rich.wealth = 0x80000000;
    Dispatch(PlayerInfo(0, rich));
    ASSERT_FALSE(Ended());
    EXPECT_EQ(c().roster.WealthMultiplier, -2147483647);
    EXPECT_EQ(c().roster.SeatWealth[1], -2147483647);
    // No seat has a positive multiple.
    EXPECT_EQ(m().lbwealth.Caption(), "0");
}

// A fifth message (the server describes the table again on a spectator's reconnect) changes
// nothing but the coins of the seat it names, which a hand that ended meanwhile has moved.
TEST_F(SeatingTest, ASpectatorKeepsTheFirstFourMessagesAndTakesOnlyTheCoinsOfAFifth) {
    test::SetSpectating(c());
    // The fill puts the watched player's name on the result board: the first kept packet's,
    // whose number (none) is the watched one.
    auto fills = [&] { return c().Score.ID[0].Caption() == kMe.nickName ? 1 : 0; };
    const Player players[] = {kMe, kAlice, kBob};
    for (const Player& p : players) {
        Dispatch(PlayerInfo(15, p));
        EXPECT_EQ(c().roster.PlayerInfo[0].NickName, "") << p.account;
    }
    EXPECT_EQ(fills(), 0);
    Dispatch(PlayerInfo(15, kCarol));
    EXPECT_EQ(fills(), 1);
    // The fourth seats the watched table and goes on like any other message.
    EXPECT_EQ(c().roster.PlayerInfo[0].NickName, "卡萝");
    EXPECT_EQ(c().roster.SpectatorInfoPackets[3], PlayerInfo(15, kCarol).Build());
    Dispatch(PlayerInfo(15, kMe));
    ASSERT_FALSE(Ended());
    EXPECT_EQ(fills(), 1);
    EXPECT_EQ(c().roster.PlayerInfo[0].NickName, "卡萝");

    Player richer = kCarol;
    richer.nickName = "另一个";
    richer.coins = kCarol.coins + 66;
    Dispatch(PlayerInfo(15, richer));
    EXPECT_EQ(c().roster.PlayerInfo[0].Coins, 866);
    EXPECT_EQ(m().Cash[0].Caption(), "866金币");
    EXPECT_EQ(c().roster.PlayerInfo[0].NickName, "卡萝") << "only the coins";
    EXPECT_EQ(c().roster.SpectatorInfoPackets[3], PlayerInfo(15, kCarol).Build());
}

}  // namespace
