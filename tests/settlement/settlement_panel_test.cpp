// The settlement of a hand on the result board: the hu and flower breakdown line by line, the
// coin results and each player's figures, the board's alignment, its showing, the prompt and the
// countdown to the next hand, and the props plug-in's results.
#include <gtest/gtest.h>

#include <climits>

#include "connection/roster_state.h"
#include "platform/core/text.h"
#include "platform/render/headless_presenter.h"
#include "props/state.h"
#include "settlement/hero_form.h"
#include "settlement/score_form.h"
#include "settlement/settlement.h"
#include "settlement/state.h"
#include "settlement_fixture.h"
#include "support/recording_plugin.h"
#include "support/screenshots.h"
#include "table/hand_state.h"
#include "table/state.h"
#include "table/turn_state.h"
#include "window/main_form.h"
#include "window/pictures.h"
#include "window/record_window_style.h"
#include "window/resources.h"
#include "window/state.h"

namespace settle {
namespace {

// The line each winning side's list gets after its self-draw or discard line; the table names it
// because several cases expect it unchanged.
const std::string kRun = " 跑  20       20花";
const std::string kRule = "------------------------------";
// Separator widths differ from side to side, so they are kept as four values per row. Hands whose
// lists have other widths spell out their own row, for example 29, 27, 30, 29.
const Lines kSeparatorsA = {Hyphens(30), Hyphens(29), Hyphens(29), Hyphens(27)};
const Lines kSeparatorsB = {Hyphens(27), Hyphens(28), Hyphens(28), Hyphens(27)};

// The coin lines of a side in a hand without doublings: the rule, the empty line that aligns
// the block, the block's last line, the hand total, the cap line, the spacer of a side that
// neither won nor gained, the final score.
std::vector<std::string> Coins(const std::string& total, const std::string& final, bool spacer,
                               const std::string& cap = "") {
    // The empty second line is the one blank put before the block's last line when all four blocks
    // are equally long. With the spacer the result has eight lines, without it seven. The final
    // score must stay last, because the test takes coins.back() as the whole content of the side's
    // second list.
    std::vector<std::string> l = {kRule, "", " ", "胡牌总分：" + total, "", cap};
    if (spacer) l.push_back("    ");
    l.push_back("最终分：" + final);
    return l;
}

// What a player's record must hold after one hand that began at 1000 coins and 100 points. A loss
// of 1200 leaves 0 coins, not -200, and 1 point, not -1100. Wins and losses do not simply follow
// the sign of the score: a side that moves 50 in another's win counts neither, and of two winners
// only the one named as the winner counts a win.
struct Figures {
    double coins, points;
    int32_t wins, losses;
};

// The arguments of test::AddGang apart from the client, in its order. The discarder matters for
// the lines of kinds 1 and 2, where only that side gets the paying line; in the rows with kind 3
// it is left at 0 and all three other sides pay.
struct GangMade {
    int tile, side, kind, discarder;
};

// Each factor comes as a switch or number and, separately, as the text the board prints and
// divides by. The two may disagree: a wealth of 3 with the text "x3" is printed as it stands but
// leaves the subtotal undivided by it.
struct Doubling {
    int16_t dice = 0;
    std::string diceText;
    int32_t wealth = 0;
    std::string wealthText;
};

// One hand: what goes in (sides, winner, gangs, doubling) and what must come out. A winnerSide of
// -1 means that nobody won. The rows are aggregates filled by position, so a new field belongs at
// the end with a default, or every row has to change.
struct SettlementCase {
    const char* what;
    std::array<Side, 4> sides;
    int16_t winnerSide;
    std::vector<GangMade> gangs;
    Doubling doubling;
    // One entry per board line, each holding the text for all four sides. A side with nothing to
    // show still gets an empty line, so the four lists stay level through the breakdown.
    std::vector<Lines> breakdown;
    // Everything from the rule under the breakdown to the final score, by side, without the six
    // opening lines, which the test adds itself.
    std::array<std::vector<std::string>, 4> coins;
    std::array<Figures, 4> figures;
    // Expected MeatBunChoice. It stays 0 except in the case with two winners, where side 3 has
    // DoubleFlags 3 and -1 is expected.
    int16_t meatBun = 0;
};

// A hand won by the own seat's self-draw with no pattern, flowers or gangs.
const std::vector<Lines> kPlainSelfDraw = {
    Only(0, " 自  摸        "), Only(0, kRun), kSeparatorsA, All(""), kSeparatorsB,
    All(Hyphens(26)),
};
// HuPattern 1 adds no pattern line, and WinWay 2 gives the self-draw line. In the other rows
// WinWay 1 marks a win on a discard and 3 the side that discarded.
const std::vector<std::pair<int, int>> kOwnSelfDraw = {{HuPattern, 1}, {WinWay, 2}};

// Flower amounts follow the doubling of the side that sets them: a concealed gang pays 36 and
// costs 12 when doubled, where the plain amounts are 18 and 6. The subtotal is the total divided
// by the factors in force: with dice 3 and wealth 2, 1200 becomes 200, while -315 gives -52.5 and
// shows -52, and -285 gives -47.5 and shows -48, both rounded to the even neighbour. With the dice
// switch off, a dice text of "6" is ignored and 800 is divided by 4 alone. A flower total is high
// byte times 256 plus low byte, so 1 and 4 make 260.
const SettlementCase kCases[] = {
    {"nobody won: the drawn hand's gang is paid at the amounts of side 0's doubling",
     {Side{{{DoubleFlags, 1}}}, Side{{{ConcealedGangs, 1}}}, Side{}, Side{}},
     -1,
     {{0x41, 1, 3, 0}},
     {},
     {All(" 黄  庄"), kSeparatorsA, All(""), kSeparatorsB,
      Own(1, " 1 万暗杠     36花", " 1 万暗杠    -12花"), All(Hyphens(26))},
     {Coins("0金币", "0金币", true), Coins("0金币", "0金币", true), Coins("0金币", "0金币", true),
      Coins("0金币", "0金币", true)},
     {Figures{1000, 100, 0, 0}, {1000, 100, 0, 0}, {1000, 100, 0, 0}, {1000, 100, 0, 0}}},

    {"one winner by a discard: the feeder loses, the winner wins, the others count nothing",
     {Side{{{WinWay, 3}}, -1200, -1200}, Side{{}, -50, -50},
      Side{{{HuPattern, 2},
            {WinWay, 1},
            {SuitKind, 2},
            {MissingSuit, 1},
            {WaitKind, 3},
            {HardFlowers, 2},
            {TotalFlowersHigh, 1},
            {TotalFlowersLow, 4},
            {DealerAndCap, 1}},
           1200,
           1200},
      Side{{}, 50, 50}},
     2,
     {},
     {},
     {{" 点  炮        ", "", " 吃  炮        ", ""},
      Only(2, kRun),
      Only(2, " 对对胡       40花"),
      Only(2, " 清一色       60花"),
      Only(2, " 缺  一        2花"),
      Only(2, " 压  档       2花"),
      Only(2, " 硬  花  ×2  4花"),
      kSeparatorsA,
      Only(2, "胡牌总花数 :    260花"),
      kSeparatorsB,
      All(Hyphens(26))},
     {Coins("-1200金币", "-1200金币", true), Coins("-50金币", "-50金币", true),
      Coins("1200金币", "1200金币", false), Coins("50金币", "50金币", false)},
     {Figures{0, 1, 0, 1}, {950, 50, 0, 0}, {2200, 1300, 1, 0}, {1050, 150, 0, 0}}},

    {"self-draw in a doubled hand: a flower gang, the small gang bloom with the totals",
     {Side{{}, -1000, -1000},
      Side{{{HuPattern, 3},
            {WinWay, 2},
            {HandOpenness, 2},
            {DoubleFlags, 1},
            {TotalFlowersLow, 40},
            {GangBloom, 2},
            {FlowerGangs, 1}},
           3000,
           3000},
      Side{{}, -1000, -1000}, Side{{}, -1000, -1000}},
     1,
     {},
     {},
     {Only(1, " 比下胡        × 2"),
      Only(1, " 自  摸        "),
      Only(1, kRun),
      Only(1, " 七  对       60花"),
      Only(1, " 门  清       20花"),
      Only(1, " 无花果       40花"),
      Only(1, " 小杠开花     20花 "),
      {Hyphens(29), Hyphens(27), Hyphens(30), Hyphens(29)},
      Only(1, "胡牌总花数 :    40花"),
      {Hyphens(29), Hyphens(27), Hyphens(30), Hyphens(29)},
      Own(1, " 花  杠    60花 ", " 花  杠    -20花 "),
      All(Hyphens(26))},
     {Coins("-1000金币", "-1000金币", true), Coins("3000金币", "3000金币", false),
      Coins("-1000金币", "-1000金币", true), Coins("-1000金币", "-1000金币", true)},
     {Figures{0, 1, 0, 1}, {4000, 3100, 1, 0}, {0, 1, 0, 1}, {0, 1, 0, 1}}},

    {"two winners: the first in side order takes the heaven line and sets the amounts",
     {Side{{{WinWay, 3}, {HeavenEarth, 2}}, -1600, -1600},
      Side{{{HuPattern, 1}, {WinWay, 1}}, 800, 800}, Side{{{FollowCount, 1}, {FollowTiles, 0x23}}},
      Side{{{HuPattern, 4}, {WinWay, 1}, {DoubleFlags, 3}, {HeavenEarth, 3}}, 800, 800}},
     1,
     {},
     {},
     {Only(3, " 比下胡        × 2"),
      {" 点  炮        ", " 吃  炮        ", "", " 吃  炮        "},
      {"", kRun, "", kRun},
      Only(1, " 天  胡        320花"),
      Only(3, " 地  胡       40花"),
      Only(3, " 双七对       120花"),
      kSeparatorsA,
      All(""),
      kSeparatorsB,
      Own(2, " 3 条跟打    -30花", " 3 条跟打    10花"),
      All(Hyphens(26))},
     {Coins("-1600金币", "-1600金币", true), Coins("800金币", "800金币", false),
      Coins("0金币", "0金币", true), Coins("800金币", "800金币", false)},
     {Figures{0, 1, 0, 1}, {1800, 900, 1, 0}, {1000, 100, 0, 0}, {1800, 900, 0, 0}},
     -1},

    {"gangs of each kind in a doubled hand, the big gang bloom of a side that did not win",
     {Side{{{HuPattern, 2},
            {WinWay, 2},
            {DoubleFlags, 1},
            {ConcealedGangs, 1},
            {HardFlowers, 1},
            {TotalFlowersLow, 10}},
           2400,
           2400},
      Side{{}, -800, -800}, Side{{{ExposedGangs, 1}, {GangBloom, 1}}, -800, -800},
      Side{{{ExposedGangs, 1}, {FourthCount, 1}, {FourthTiles, 0x15}}, -800, -800}},
     0,
     {{0x87, 2, 1, 0}, {0x11, 0, 3, 0}, {0x29, 3, 2, 1}},
     {},
     {Only(0, " 比下胡        × 2"),
      Only(0, " 自  摸        "),
      Only(0, kRun),
      Only(0, " 对对胡       40花"),
      Only(0, " 硬  花  ×1  2花"),
      Only(2, " 大杠开花     ×2 "),
      {Hyphens(29), Hyphens(29), Hyphens(27), Hyphens(30)},
      Own(0, " 东风暗杠     36花", " 东风暗杠    -12花"),
      {" 点杠7 筒    -20花", "", " 7 筒明杠     20花", ""},
      {"", " 点杠9 条    -20花", "", " 9 条明杠     20花"},
      Own(3, " 红中打四    -60花", " 红中打四    20花"),
      All(Hyphens(26))},
     {Coins("2400金币", "2400金币", false), Coins("-800金币", "-800金币", true),
      Coins("-800金币", "-800金币", true), Coins("-800金币", "-800金币", true)},
     {Figures{3400, 2500, 1, 0}, {200, 1, 0, 1}, {200, 1, 0, 1}, {200, 1, 0, 1}}},

    {"flowers: wind pairs, hard flowers, flower gangs of two sides, every side's total",
     {Side{{{HuPattern, 5},
            {WinWay, 2},
            {HandOpenness, 1},
            {WaitKind, 5},
            {WindPairs, 3},
            {HardFlowers, 5},
            {RobbedGang, 1},
            {GangBloom, 1},
            {FlowerGangs, 2},
            {TotalFlowersHigh, 1},
            {TotalFlowersLow, 4}},
           3000,
           3000},
      Side{{{PayAll, 2}, {TotalFlowersLow, 12}}, -1000, -1000}, Side{{}, -1000, -1000},
      Side{{{FlowerGangs, 1}, {TotalFlowersLow, 7}}, -1000, -1000}},
     0,
     {},
     {},
     {Only(0, " 自  摸        "),
      Only(0, kRun),
      Only(0, " 超豪华七对   240花"),
      Only(0, " 全球独钓     60花"),
      Only(0, " 压  绝      40花"),
      Only(0, " 风  对  ×3  6花"),
      Only(0, " 硬  花  ×5  10花"),
      Only(0, " 抢  杠       "),
      Only(1, " 抢杠包牌      "),
      Only(0, " 大杠开花     ×2 "),
      {Hyphens(27), Hyphens(30), Hyphens(29), Hyphens(29)},
      {"胡牌总花数 :    260花", "胡牌总花数 :    12花", "", "胡牌总花数 :    7花"},
      {Hyphens(27), Hyphens(30), Hyphens(29), Hyphens(29)},
      Own(0, " 花  杠    30花 ", " 花  杠    -10花 "),
      Own(0, " 花  杠    30花 ", " 花  杠    -10花 "),
      Own(3, " 花  杠    30花 ", " 花  杠    -10花 "),
      All(Hyphens(26))},
     {Coins("3000金币", "3000金币", false), Coins("-1000金币", "-1000金币", true),
      Coins("-1000金币", "-1000金币", true), Coins("-1000金币", "-1000金币", true)},
     {Figures{4000, 3100, 1, 0}, {0, 1, 0, 1}, {0, 1, 0, 1}, {0, 1, 0, 1}}},

    {"dice and wealth doubling: the subtotal before both, halves rounded to even",
     {Side{kOwnSelfDraw, 1200, 1200}, Side{{}, -600, -600}, Side{{}, -315, -315},
      Side{{}, -285, -285}},
     0,
     {},
     {1, "3", 2, "2"},
     kPlainSelfDraw,
     {std::vector<std::string>{kRule, " ", "小计:200金币", "骰子加倍 ×3", "", "财富加倍 ×2",
                               "胡牌总分：1200金币", "", "", "最终分：1200金币"},
      {kRule, " ", "小计:-100金币", "骰子加倍 ×3", "", "财富加倍 ×2", "胡牌总分：-600金币", "", "",
       "    ", "最终分：-600金币"},
      {kRule, " ", "小计:-52金币", "骰子加倍 ×3", "", "财富加倍 ×2", "胡牌总分：-315金币", "", "",
       "    ", "最终分：-315金币"},
      {kRule, " ", "小计:-48金币", "骰子加倍 ×3", "", "财富加倍 ×2", "胡牌总分：-285金币", "", "",
       "    ", "最终分：-285金币"}},
     {Figures{2200, 1300, 1, 0}, {400, 1, 0, 1}, {685, 1, 0, 1}, {715, 1, 0, 1}}},

    {"wealth doubling alone: the dice factor is left out while the dice doubling is off",
     {Side{kOwnSelfDraw, 800, 800}, Side{{}, -800, -800}, Side{}, Side{}},
     0,
     {},
     {0, "6", 4, "4"},
     kPlainSelfDraw,
     {std::vector<std::string>{kRule, " ", "小计:200金币", "", "财富加倍 ×4", "胡牌总分：800金币",
                               "", "", "最终分：800金币"},
      {kRule, " ", "小计:-200金币", "", "财富加倍 ×4", "胡牌总分：-800金币", "", "", "    ",
       "最终分：-800金币"},
      {kRule, " ", "小计:0金币", "", "财富加倍 ×4", "胡牌总分：0金币", "", "", "    ",
       "最终分：0金币"},
      {kRule, " ", "小计:0金币", "", "财富加倍 ×4", "胡牌总分：0金币", "", "", "    ",
       "最终分：0金币"}},
     {Figures{1800, 900, 1, 0}, {200, 1, 0, 1}, {1000, 100, 0, 0}, {1000, 100, 0, 0}}},

    {"a wealth factor that is no number: the subtotal takes the dice factor alone",
     {Side{kOwnSelfDraw, 1200, 1200}, Side{{}, -1200, -1200}, Side{}, Side{}},
     0,
     {},
     {1, "4", 3, "x3"},
     kPlainSelfDraw,
     {std::vector<std::string>{kRule, " ", "小计:300金币", "骰子加倍 ×4", "", "财富加倍 ×x3",
                               "胡牌总分：1200金币", "", "", "最终分：1200金币"},
      {kRule, " ", "小计:-300金币", "骰子加倍 ×4", "", "财富加倍 ×x3", "胡牌总分：-1200金币", "",
       "", "    ", "最终分：-1200金币"},
      {kRule, " ", "小计:0金币", "骰子加倍 ×4", "", "财富加倍 ×x3", "胡牌总分：0金币", "", "",
       "    ", "最终分：0金币"},
      {kRule, " ", "小计:0金币", "骰子加倍 ×4", "", "财富加倍 ×x3", "胡牌总分：0金币", "", "",
       "    ", "最终分：0金币"}},
     {Figures{2200, 1300, 1, 0}, {0, 1, 0, 1}, {1000, 100, 0, 0}, {1000, 100, 0, 0}}},

    {"caps: dealer and cap lines, gold bars, coins held at 0 and points at 1",
     {Side{{{HuPattern, 1}, {WinWay, 2}, {DealerAndCap, 3}}, 10000, 10000},
      Side{{{DealerAndCap, 1}}, 0, 0, 0}, Side{{{DealerAndCap, 2}}, -10000, -10000, 2}, Side{}},
     0,
     {},
     {},
     kPlainSelfDraw,
     {Coins("10000金币", "10000金币", false, "封顶"), Coins("0金条", "0金条", true),
      Coins("-10000金条", "-10000金条", true, "封顶"), Coins("0金币", "0金币", true)},
     {Figures{11000, 10100, 1, 0}, {1000, 100, 0, 0}, {0, 1, 0, 1}, {1000, 100, 0, 0}}},
};

// Returns the first value listed for the field, and 0 for a field the side does not list, so a
// case names only the fields it needs.
int FieldOf(const Side& s, int k) {
    for (const auto& [field, value] : s.fields)
        if (field == k) return value;
    return 0;
}

// The unit belongs to the side and is also put after its running figures, so a side with unit 0
// that holds 1000 coins shows "1000金条".
std::string Unit(const Side& s) {
    return s.unit == 1 ? "金币" : "金条";
}

// GoogleTest finds this by argument-dependent lookup and prints the case's description for the
// parameter; without it a failure would show the raw bytes of the struct. It has to stay in the
// namespace of SettlementCase to be found.
void PrintTo(const SettlementCase& k, std::ostream* os) {
    *os << k.what;
}

// SetUp of the base runs before each case, so each one starts again from 1000 coins, 100 points
// and hand 1, whatever the case before it did.
class SettlementPanel : public SettlementTest,
                        public ::testing::WithParamInterface<SettlementCase> {};

// Gangs, doubling and winner are put in place before Settle, because the lists are written while
// the settlement messages are being handled. Set afterwards, they would be absent from the lines
// compared here.
TEST_P(SettlementPanel, ShowsTheBreakdownTheCoinsAndTheFigures) {
    const SettlementCase& k = GetParam();
    for (const GangMade& g : k.gangs)
        test::AddGang(c(), static_cast<int16_t>(g.tile), g.side, static_cast<int16_t>(g.kind),
                      static_cast<int16_t>(g.discarder));
    // The switch and the caption are set independently, which lets a case carry a dice text while
    // the dice doubling is off.
    test::SetDiceDoubling(c(), k.doubling.dice != 0);
    c().main.lblDifen.SetCaption(k.doubling.diceText);
    test::SetWealthMultiplier(c(), k.doubling.wealth);
    test::SetWealthFactorText(c(), k.doubling.wealthText);
    test::SetWinner(c(), k.winnerSide);
    Settle(k.sides);
    const RosterState& d = c().roster;

    ScoreForm& score = c().Score;
    HeroForm& hero = c().Hero;
    EXPECT_TRUE(score.Visible());
    // One settled hand makes one row on the record board, with the hand number padded on the left.
    EXPECT_EQ(hero.Num.Items(), std::vector<std::string>{"           1"});
    for (int side = 0; side < 4; ++side) {
        SCOPED_TRACE("side " + std::to_string(side));
        const Side& s = k.sides[side];
        // The field packs two facts: 1 is the dealer, 2 is a capped score, 3 is both. Only the
        // dealer half decides the sixth line; the cap half appears among the coin lines.
        int dealer = FieldOf(s, DealerAndCap);
        // The opening lines are the same in every case. The 500 comes from the stake words 1 and
        // 244 that SettlementPacket sends: 1 * 256 + 244.
        std::vector<std::string> expected = {"   初始：1000",
                                             " -------------------  ",
                                             "",
                                             "   房间底金:  500",
                                             " ",
                                             dealer == 1 || dealer == 3 ? "      庄家" : " "};
        // Takes this side's column of the breakdown, its empty lines included, since a missing one
        // would shift everything below it.
        for (const Lines& l : k.breakdown)
            expected.push_back(l[side]);
        const std::vector<std::string>& coins = k.coins[side];
        expected.insert(expected.end(), coins.begin(), coins.end());
        EXPECT_EQ(Items(side), expected);
        // Lists 4 to 7 belong to sides 0 to 3 again and hold the final score alone.
        EXPECT_EQ(Items(side + 4), std::vector<std::string>{coins.back()});

        const Figures& f = k.figures[side];
        const PlayerRecord& player = d.PlayerInfo[side];
        EXPECT_EQ(player.Coins, f.coins);
        EXPECT_EQ(player.Points, f.points);
        EXPECT_EQ(player.WinCount, f.wins);
        EXPECT_EQ(player.LossCount, f.losses);
        // After a single hand the hand's score and the session's are equal; they part only when a
        // second hand is added.
        EXPECT_EQ(c().settle.HandScore[side], s.score);
        EXPECT_EQ(c().settle.SessionScore[side], s.score);
        const std::string score_ = std::to_string(s.score);
        // The coins are a double, so the expected value goes through int64_t to be written without
        // decimals.
        EXPECT_EQ(c().main.Cash[side].Caption(), std::to_string(int64_t(f.coins)) + Unit(s));
        // The score is right-aligned in nine characters: "1200" gets five spaces, "-1200" four.
        // The subtraction is unsigned, so a case's score may have at most nine characters, sign
        // included.
        EXPECT_EQ(hero.Grade[side].Items(),
                  std::vector<std::string>{std::string(9 - score_.size(), ' ') + score_ + Unit(s)});
        EXPECT_EQ(hero.sumScore[side].Caption(), score_ + Unit(s));
        EXPECT_EQ(score.ID[side].Caption(), "玩家" + std::to_string(side + 1));
        // SetUp gives side n the head 3n as text, so sides 0 to 3 must show pictures 0, 3, 6 and
        // 9; distinct heads reveal a mix-up between seats.
        EXPECT_EQ(score.Tou[side].GetPicture().Source(),
                  ResourceLabel("GIF", c().win.AvatarPictureIds[3 * side]));
    }
    EXPECT_EQ(c().settle.MeatBunChoice, k.meatBun);
}

// Each row becomes a test of its own, so a failing hand does not stop the others.
INSTANTIATE_TEST_SUITE_P(Hands, SettlementPanel, ::testing::ValuesIn(kCases));

// Where a control stands among its container's children, back to front.
size_t StackPosition(const plat::Control& ctl) {
    // The control is looked up by its address. A higher position is nearer the front; a control
    // that is not among the children would give the number of children, which compares as
    // frontmost.
    const auto& children = ctl.Parent()->Children();
    return static_cast<size_t>(std::find(children.begin(), children.end(), &ctl) -
                               children.begin());
}

// The names stand on the board's dark header: they take the light colour of a seat that did not
// win, which reads there, where the lists turn black.
TEST_F(SettlementTest, AHandNobodyWonTurnsEveryListBlackAndEveryNameReadable) {
    ScoreForm& score = c().Score;
    score.Load();
    // Red is neither of the colours expected later, so a list or name that the settlement leaves
    // alone fails the test.
    for (int i = 0; i < 8; ++i)
        score.State[i].SetForeColor(plat::Rgb(255, 0, 0));
    for (int i = 0; i < 4; ++i)
        score.ID[i].SetForeColor(plat::Rgb(255, 0, 0));
    Settle({Side{}, Side{}, Side{}, Side{}});
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(score.State[i].ForeColor(), 0u) << i;
    // The contrast is measured on what is drawn, not derived from the colour value, so a name that
    // has the right colour on an unsuitable background fails too.
    plat::render::HeadlessPresenter presenter(*tc->app);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(score.ID[i].ForeColor(), records::kNotWinnerName) << i;
        EXPECT_GT(test::LabelContrast(presenter.GetCompositor(), score, score.ID[i]), 4.5) << i;
    }
}

// Relies on a side's own leftover lines making its block longer, and checks that the blanks go in
// just before the block's last line, so that the totals stand level across the four lists.
TEST_F(SettlementTest, BlocksOfDifferentLengthsAreAlignedOnTheLongest) {
    // Lines left over in lists 1 and 2 (their sides' end of hand did not clear them) make the
    // blocks 13, 15, 14 and 13 lines long.
    Settle({Side{}, Side{}, Side{}, Side{}});
    ScoreForm& score = c().Score;
    // Both lists of each side are emptied, so that the only leftovers are the ones added next.
    for (int side = 0; side < 4; ++side) {
        score.State[side].Clear();
        score.State[side + 4].Clear();
    }
    score.State[1].AddItem("a");
    score.State[1].AddItem("b");
    score.State[2].AddItem("c");
    // Only settlement messages follow, sent with Deliver; Settle would send the end-of-hand
    // messages first, and those clear the leftovers this test needs.
    test::SetHandNumber(c(), 2);
    for (int side = 0; side < 4; ++side)
        Deliver(SettlementPacket(side, Side{}));
    // A block without leftovers is 13 lines: six opening lines, five of the breakdown of a hand
    // nobody won, the rule and the last line. Two leftovers make 15, one makes 14.
    const int blocks[] = {13, 15, 14, 13};
    // Each block is filled to one line more than the longest, so even the longest gets a blank: 16
    // - 13 = 3, 16 - 15 = 1, 16 - 14 = 2. The first blank goes to index blocks - 1, where the last
    // line stood, and pushes that line to index 15.
    const int inserted[] = {3, 1, 2, 3};
    for (int side = 0; side < 4; ++side) {
        const std::vector<std::string> list = Items(side);
        // Guards the direct indexing below, which reads up to index 16.
        ASSERT_GT(list.size(), 17u);
        for (int k = 0; k < inserted[side]; ++k)
            EXPECT_EQ(list[static_cast<size_t>(blocks[side] - 1 + k)], "") << side << " " << k;
        EXPECT_EQ(list[15], " ") << side;  // the block's last line
        EXPECT_EQ(list[16], "胡牌总分：0金币") << side;
    }
}

TEST_F(SettlementTest, TheBoardWaitsForTheWinAnimationAndStaysHiddenBehindTheBossKey) {
    // An afterAnimation of -1 means that the showing is still owed once the animation ends; 0
    // means that nothing is pending.
    struct ShowCase {
        int animation;
        int16_t bossKey;
        bool shown;
        int16_t afterAnimation;
    };
    // The boss key alone hides the board and leaves nothing pending, whereas a running animation
    // defers the showing whether or not the boss key is set.
    const ShowCase cases[] = {
        {0, 0, true, 0}, {1, 0, false, -1}, {0, -1, false, 0}, {1, -1, false, -1}};
    for (const ShowCase& k : cases) {
        SCOPED_TRACE("animation " + std::to_string(k.animation) + " boss key " +
                     std::to_string(k.bossKey));
        // Every case needs its own client, because a board already shown or an animation already
        // played would carry over into the next.
        test::TableClient fresh({.stage = test::Stage::Welcomed});
        ASSERT_TRUE(fresh.connected);
        Client& f = fresh.c();
        MainForm& m = f.main;
        // Moves the window off the origin, so that a board centred on anything but the main window
        // misses the expected position.
        m.Move(3000, 1500);
        // A win animation played once, still running when the settlement comes.
        if (k.animation != 0) {
            ASSERT_TRUE(m.bombPlayer.LoadAnimatedGIF_Array(*FindResource("GIF", 584)));
            // One loop only: the wait further down runs until Action() returns 0, and an animation
            // repeating for ever would never let it end.
            m.bombPlayer.SetLoops(1);
            m.bombPlayer.SetVisible(true);
            // The animation needs a tick to get going; the assertion after it makes sure that it
            // is really running when the settlement arrives.
            fresh.AdvanceTicks(1);
            ASSERT_EQ(m.bombPlayer.Action(), 1);
        }
        m.Img_bg.SetVisible(k.animation != 0);
        test::SetBossKeyUsed(f, k.bossKey != 0);
        SettleNothing(f);
        ScoreForm& score = f.Score;
        EXPECT_EQ(score.Visible(), k.shown);
        EXPECT_EQ(f.settle.ScoreAfterAnimation, k.afterAnimation);
        if (k.shown) {
            // Centred on the main window: its left edge plus half the difference of the widths,
            // and the same for the height.
            EXPECT_FLOAT_EQ(score.Left(), 3000 + (m.Width() - score.Width()) / 2);
            EXPECT_FLOAT_EQ(score.Top(), 1500 + (m.Height() - score.Height()) / 2);
        }
        // What follows concerns only the deferred showing, which the cases without an animation do
        // not have.
        if (k.animation == 0) continue;
        // Once the animation has run the next tick shows the board.
        while (m.bombPlayer.Action() != 0)
            fresh.AdvanceTicks(1);
        // The loop stops when the animation has ended; the pending flag is acted on at the tick
        // after that. This holds for the case with the boss key as well.
        fresh.AdvanceTicks(1);
        EXPECT_TRUE(score.Visible());
        EXPECT_EQ(f.settle.ScoreAfterAnimation, 0);
    }
}

// Follows the hand-over between two timer slots: SetUp switches the action countdown on, and the
// settlement must turn it off and start the ready countdown in its place.
TEST_F(SettlementTest, TheNextHandIsPromptedAndCountedDown) {
    MainForm& m = c().main;
    Settle({Side{}, Side{}, Side{}, Side{}});
    EXPECT_EQ(m.Sysmsg[0].Items(), std::vector<std::string>{"请点击【继续】按钮继续游戏！"});
    EXPECT_EQ(m.Sysmsg[1].Items(), std::vector<std::string>{"游戏将在15秒内开始"});
    EXPECT_EQ(c().win.ButtonDisabled[2], 0);
    EXPECT_EQ(c().hand.GameRunning, 0);
    EXPECT_EQ(c().hand.HandResetDone, 0);
    EXPECT_EQ(c().net.TickFlag[SlotActionCountdown], 0);
    // A switched-on slot reads -1, not 1.
    EXPECT_EQ(c().net.TickFlag[SlotReadyCountdown], -1);
    EXPECT_EQ(c().turn.ActionCountdown, 15);
    EXPECT_EQ(m.Number.Caption(), "15");
    EXPECT_EQ(m.Number.ForeColor(), plat::Rgb(0, 255, 0));
    EXPECT_TRUE(m.Number.Visible());
    EXPECT_TRUE(m.Time_Img.Visible());
    // The digits must stand in front of the clock picture, or the picture would cover them.
    EXPECT_GT(StackPosition(m.Number), StackPosition(m.Time_Img));

    // The countdown runs on the clock and, at its end, the client tells the server it is ready.
    const size_t before = Sent(CmdContinue).size();
    // The extra tenth of a second carries the clock safely past the tenth step: 15 - 10 leaves 5,
    // by now in red instead of green.
    AdvanceSeconds(10.1);
    EXPECT_EQ(m.Number.Caption(), "5");
    EXPECT_EQ(m.Number.ForeColor(), plat::Rgb(255, 0, 0));
    // Brings the total to 16.6 seconds, beyond the end of the countdown. Exactly one message is
    // expected, so a countdown that fired again would be noticed.
    AdvanceSeconds(6.5);
    std::vector<test::SentPacket> ready = Sent(CmdContinue);
    ASSERT_EQ(ready.size(), before + 1);
    // The message carries the own seat's bit, not its side number, and a 1 in the last of its four
    // values.
    EXPECT_EQ(ready.back().rec.seat, kSeatBits[0]);
    EXPECT_EQ(ready.back().rec.value, (std::array<int16_t, 4>{0, 0, 0, 1}));
    EXPECT_FALSE(m.Number.Visible());
}

TEST_F(SettlementTest, AWatcherSeesThePromptButNoCountdown) {
    // Has to come before Settle, which decides whether a countdown starts.
    test::SetSpectating(c());
    MainForm& m = c().main;
    // A caption the countdown would never begin with, so that finding it unchanged proves that the
    // number was not written at all.
    m.Number.SetCaption("7");
    Settle({Side{}, Side{}, Side{}, Side{}});
    EXPECT_EQ(m.Sysmsg[0].Items(), std::vector<std::string>{"请点击【继续】按钮继续游戏！"});
    EXPECT_EQ(m.Sysmsg[1].Items(), std::vector<std::string>{"游戏将在15秒内开始"});
    EXPECT_EQ(c().net.TickFlag[SlotReadyCountdown], 0);
    EXPECT_EQ(m.Number.Caption(), "7");
    EXPECT_FALSE(m.Number.Visible());
    EXPECT_FALSE(m.Time_Img.Visible());
}

TEST_F(SettlementTest, ThePluginsResultsFollowTheFinalScoreInTheirColours) {
    PropsState& p = PropsOf(c());
    // Pieces are separated by "|", and the last eight characters of a piece are its colour:
    // "再来一局00000255" gives the text "再来一局" and colour 255. In "xyz不是一个颜色数字" the eight characters
    // after "xyz" are cut off all the same, but are no number and give colour 0.
    p.PropResultTexts = {"", "", "宝箱金币00000000|再来一局00000255", "短|xyz不是一个颜色数字"};
    // Extra gold by side: side 2 goes from 300 to 340, side 3 from -100 to -95.
    p.PropSeatGold = {0, 0, 40, 5};
    // Filled so that the check at the end can tell that the prize texts were cleared; the board's
    // closing lines do not contain it.
    p.PropPrizeTexts[0][2] = "奖";
    test::SetWinner(c(), 2);
    Settle({Side{{}, -100, -100}, Side{{}, -100, -100}, Side{{{HuPattern, 1}}, 300, 300},
            Side{{}, -100, -100}});
    const std::vector<std::string> two = Items(2);
    // The next check steps back five lines from the end, which needs a list at least that long.
    ASSERT_GE(two.size(), 5u);
    // The plug-in's pieces stand between two empty lines below the final score. That score still
    // reads 300, without the gold.
    EXPECT_EQ(std::vector<std::string>(two.end() - 5, two.end()),
              (std::vector<std::string>{"最终分：300金币", "", "宝箱金币", "再来一局", ""}));
    EXPECT_EQ(c().Score.State[2].ForeColor(), 255u);
    // A piece shorter than eight characters stays whole; a colour that is no number is none.
    const std::vector<std::string> three = Items(3);
    EXPECT_EQ(std::vector<std::string>(three.end() - 5, three.end()),
              (std::vector<std::string>{"最终分：-100金币", "", "短", "xyz", ""}));
    EXPECT_EQ(c().Score.State[3].ForeColor(), 0u);
    // The gold counts in everything written after the main list's final score.
    EXPECT_EQ(c().settle.HandScore[2], 340);
    EXPECT_EQ(c().settle.SessionScore[2], 340);
    EXPECT_EQ(c().roster.PlayerInfo[2].Coins, 1340);
    EXPECT_EQ(c().main.Cash[2].Caption(), "1340金币");
    // The short list is written after the gold is added, so it shows 340 where the main list shows
    // 300.
    EXPECT_EQ(Items(6), std::vector<std::string>{"最终分：340金币"});
    EXPECT_EQ(c().Hero.Grade[2].Items(), std::vector<std::string>{"      340金币"});
    EXPECT_EQ(c().Hero.sumScore[3].Caption(), "-95金币");
    // Taken over and cleared.
    EXPECT_EQ(p.PropSeatGold, (std::vector<double>{0, 0, 0, 0}));
    EXPECT_EQ(p.PropResultTexts, (std::vector<std::string>{"", "", "", ""}));
    EXPECT_TRUE(NoPrizeTexts(p.PropPrizeTexts));
}

TEST_F(SettlementTest, AnUnloadOfThePluginWaitsForTheEndOfTheSettlement) {
    struct UnloadCase {
        int16_t exitAfter;
        int16_t state, phase;
    };
    // With the flag at -1 the unload is carried out at the end of the settlement and both state
    // and phase read 0; with 0 the plug-in stays, with state 1 and phase 2.
    for (const UnloadCase& k : {UnloadCase{-1, 0, 0}, UnloadCase{0, 1, 2}}) {
        test::TableClient fresh({.stage = test::Stage::Welcomed});
        ASSERT_TRUE(fresh.connected);
        Client& f = fresh.c();
        test::InstallPlugin(f, 1);
        PropsOf(f).PropExitAfterSettlement = k.exitAfter;
        // Called directly, with no hand played and no messages, so that only the closing work of
        // the settlement is tested.
        ShowSettlement(f);
        EXPECT_EQ(PropsOf(f).Prop_GameDllState, k.state) << k.exitAfter;
        EXPECT_EQ(PropsOf(f).PropSettlementPhase, k.phase) << k.exitAfter;
    }
}

TEST_F(SettlementTest, HeadsLevelsAndCountsOfTheSeats) {
    const RosterState& d = c().roster;
    // A head index that is none of the twenty heads shows the first.
    const char* heads[] = {"4", "", "25", "x"};
    for (int side = 0; side < 4; ++side)
        test::SetRoundSeat(c(), side, RoundSeatName(side), heads[side]);
    // Both counters start at the largest value they can hold and must still read the same
    // afterwards; a wrap would make them negative.
    test::SetWinLoss(c(), 1, INT32_MAX, 0);
    test::SetWinLoss(c(), 2, 0, INT32_MAX);
    // The title travels as GBK, two bytes for each of the two characters, so it fills exactly the
    // four title fields.
    std::vector<uint8_t> title = plat::Utf8ToGbk("雀圣");
    Side own{{{LevelTitle, title[0]},
              {LevelTitle + 1, title[1]},
              {LevelTitle + 2, title[2]},
              {LevelTitle + 3, title[3]}}};
    // Single-byte characters with the fourth field left at 0: the title ends there and reads
    // "ABC".
    Side oneByte{{{LevelTitle, 'A'}, {LevelTitle + 1, 'B'}, {LevelTitle + 2, 'C'}}, 100, 100};
    // The first byte is 0, so the title is empty even though a byte follows it.
    Side empty{{{LevelTitle + 1, 0xA1}}, -100, -100};
    // Side 3 sends no title at all, and its old caption must be wiped, not kept.
    c().main.Level[3].SetCaption("old");
    Settle({own, oneByte, empty, Side{}});
    // Only "4" is a valid head. The empty text, the 25 beyond the range and the "x" that is no
    // number all fall back to 0.
    const int shown[] = {4, 0, 0, 0};
    for (int side = 0; side < 4; ++side) {
        EXPECT_EQ(c().Score.Tou[side].GetPicture().Source(),
                  ResourceLabel("GIF", c().win.AvatarPictureIds[shown[side]]))
            << side;
    }
    EXPECT_EQ(c().main.Level[0].Caption(), "雀圣");
    EXPECT_EQ(d.PlayerInfo[0].LevelName, "雀圣");
    EXPECT_EQ(c().main.Level[1].Caption(), "ABC");
    EXPECT_EQ(c().main.Level[2].Caption(), "");
    EXPECT_EQ(c().main.Level[3].Caption(), "");
    EXPECT_EQ(d.PlayerInfo[1].WinCount, INT32_MAX);
    EXPECT_EQ(d.PlayerInfo[2].LossCount, INT32_MAX);
}

TEST_F(SettlementTest, CountsBeyondWhatAHandHoldsAreHeldToTheLimits) {
    // Twenty gangs counted for a list of sixteen; 25 penalties for twenty slots; a flower total
    // beyond 16 bits.
    for (int n = 0; n < 16; ++n)
        test::AddGang(c(), 0x11, 2, 3);
    // Each count is larger than the store behind it, so a loop that trusted the count would read
    // past the end of the gang list or the penalty slots.
    Side many{{{ConcealedGangs, 20},
               {FollowCount, 25},
               {FourthCount, 21},
               {TotalFlowersHigh, 200},
               {TotalFlowersLow, 10}}};
    // Every slot gets a real tile, so each line printed can be told by its text: 0x21 appears as
    // "1 条" and 0x49 as "9 万".
    for (int i = 0; i < kPenaltySlots; ++i) {
        many.fields.emplace_back(FollowTiles + i, 0x21);
        many.fields.emplace_back(FourthTiles + i, 0x49);
    }
    Settle({Side{}, Side{}, many, Side{}});
    EXPECT_EQ(c().table.GangList.Count, 16);
    const std::vector<std::string> list = Items(2);
    // Counts exact matches of the whole line, spacing included.
    auto count = [&](const std::string& line) {
        return std::count(list.begin(), list.end(), line);
    };
    // Sixteen lines, one for each gang in the list, although the message claims twenty.
    EXPECT_EQ(count(" 东风暗杠     18花"), 16);
    // The claimed 25 is held to the twenty slots, as is the 21 of the next kind. Each line costs
    // this side 30, which is 10 for each of the three others.
    EXPECT_EQ(count(" 1 条跟打    -30花"), 20);
    EXPECT_EQ(count(" 9 万打四    -30花"), 20);
    // 200 * 256 + 10 = 51210, more than a signed 16-bit number can hold, so the total must be
    // worked out in a wider type to stay positive.
    EXPECT_EQ(count("胡牌总花数 :    51210花"), 1);
}

}  // namespace
}  // namespace settle
