// The result history file: hands stored and shown again as they were, what a damaged file or a
// failed write does, and the record board leading back to a stored hand.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "connection/roster_state.h"
#include "platform/core/text.h"
#include "props/state.h"
#include "settlement/hero_form.h"
#include "settlement/round_record.h"
#include "settlement/score_form.h"
#include "settlement/state.h"
#include "settlement_fixture.h"
#include "support/seating.h"
#include "window/ini_file.h"
#include "window/pictures.h"
#include "window/state.h"

namespace settle {
namespace {

// What the result board shows.
struct Board {
    std::array<std::vector<std::string>, 8> lists;
    std::array<std::string, 4> names;
    std::array<plat::OleColor, 4> colours;
    std::array<std::string, 4> heads;
    // The lower lists' and the names' colours.
    std::array<plat::OleColor, 4> lowerColours;
    std::array<plat::OleColor, 4> nameColours;
    bool operator==(const Board&) const = default;
};

void PrintTo(const Board& b, std::ostream* os) {
    for (size_t i = 0; i < 8; ++i) {
        *os << "\nlist " << i << ":";
        for (const std::string& l : b.lists[i])
            *os << " [" << l << "]";
    }
    for (size_t i = 0; i < 4; ++i)
        *os << "\nseat " << i << ": " << b.names[i] << " " << b.colours[i] << " " << b.heads[i]
            << " " << b.lowerColours[i] << " " << b.nameColours[i];
}

class History : public SettlementTest {
  protected:
    Board Shown() {
        ScoreForm& s = c().Score;
        Board b;
        for (int i = 0; i < 8; ++i)
            b.lists[i] = s.State[i].Items();
        for (int i = 0; i < 4; ++i) {
            b.names[i] = s.ID[i].Caption();
            b.colours[i] = s.State[i].ForeColor();
            b.heads[i] = s.Tou[i].GetPicture().Source();
            b.lowerColours[i] = s.State[i + 4].ForeColor();
            b.nameColours[i] = s.ID[i].ForeColor();
        }
        return b;
    }
    // Another board in the window: other lines, names, colours and heads.
    void Scribble() {
        ScoreForm& s = c().Score;
        for (int i = 0; i < 8; ++i) {
            s.State[i].Clear();
            s.State[i].AddItem("x");
        }
        for (int i = 0; i < 4; ++i) {
            s.ID[i].SetCaption("x");
            s.State[i].SetForeColor(plat::Rgb(1, 2, 3));
            s.State[i + 4].SetForeColor(plat::Rgb(1, 2, 3));
            s.ID[i].SetForeColor(plat::Rgb(1, 2, 3));
            LoadGifResource(c(), c().win.AvatarPictureIds[19], "GIF", s.Tou[i]);
        }
    }
    classIniFile File() {
        classIniFile ini;
        ini.SetINIFileName(HistoryPath());
        return ini;
    }
    // A hand: the number, its sides and its plug-in results.
    void Hand(int16_t n, const std::array<Side, 4>& sides, int16_t winner = -1) {
        test::SetHandNumber(c(), n);
        test::SetWinner(c(), winner);
        Settle(sides, 1, plat::Utf8ToGbk("恭喜"));
    }
};

// A board read back shows its lines without blanks at either end, an empty line as one blank.
Board AsReadBack(Board b) {
    for (auto& list : b.lists) {
        for (std::string& line : list) {
            line = plat::Trim(line);
            if (line.empty()) line = " ";
        }
    }
    return b;
}

TEST_F(History, HandsAreShownAgainAsTheyWereStored) {
    std::vector<Board> boards;
    PropsOf(c()).PropResultTexts = {"", "", "宝箱00000255", ""};
    PropsOf(c()).PropSeatGold = {0, 0, 10, 0};
    Hand(1,
         {Side{{{WinWay, 3}}, -300, -300}, Side{}, Side{{{HuPattern, 2}, {WinWay, 1}}, 300, 300},
          Side{}},
         2);
    boards.push_back(Shown());
    Hand(2, {Side{}, Side{}, Side{}, Side{}});
    boards.push_back(Shown());
    for (int side = 0; side < 4; ++side)
        test::SetRoundSeat(c(), side, "新" + std::to_string(side), std::to_string(19 - side));
    Hand(3,
         {Side{{{HuPattern, 3}, {WinWay, 2}, {FlowerGangs, 2}, {TotalFlowersLow, 9}}, 900, 900},
          Side{{}, -300, -300}, Side{{}, -300, -300}, Side{{}, -300, -300}},
         0);
    boards.push_back(Shown());
    EXPECT_EQ(boards[0].colours[2], 255u);
    EXPECT_EQ(boards[1].colours[0], 0u);

    for (int16_t n : {2, 1, 3}) {
        Scribble();
        LoadRoundRecord(c(), n);
        EXPECT_EQ(Shown(), AsReadBack(boards[n - 1])) << "hand " << n;
    }
}

TEST_F(History, AHandIsOneSectionOfKeysNamedAfterTheBoard) {
    Hand(2, {Side{}, Side{}, Side{}, Side{}});
    classIniFile file = File();
    EXPECT_EQ(file.GetIniKey("juNum:2", "name( 3 )"), "玩家4");
    EXPECT_EQ(file.GetIniKey("juNum:2", "PicIndex( 3 )"), "9");
    EXPECT_EQ(file.GetIniKey("juNum:2", "count( 5 )"), "1");
    EXPECT_EQ(file.GetIniKey("juNum:2", "count( 5 )( 0 )"), "最终分：0金币");
    EXPECT_EQ(file.GetIniKey("juNum:2", "count( 0 )"), std::to_string(Items(0).size()));
    EXPECT_EQ(file.GetIniKey("juNum:2", "count( 1 ) ForeColor"), "0");
    // A line that starts with blanks is stored with them.
    const std::vector<uint8_t> head = plat::Utf8ToGbk("\r\ncount( 0 )( 0 )=   初始：1000\r\n");
    EXPECT_NE(HistoryBytes().find(std::string(head.begin(), head.end())), std::string::npos);
    EXPECT_EQ(HistoryBytes().find("[juNum:1]"), std::string::npos);
}

TEST_F(History, AHandStoredAgainReplacesWhatItShows) {
    ScoreForm& s = c().Score;
    s.Load();
    for (const char* line : {"a", "b", "c", "d"})
        s.State[0].AddItem(line);
    SaveRoundRecord(c(), 1);
    s.State[0].Clear();
    s.State[0].AddItem("e");
    SaveRoundRecord(c(), 1);
    Scribble();
    LoadRoundRecord(c(), 1);
    EXPECT_EQ(Items(0), std::vector<std::string>{"e"});
}

TEST_F(History, AHandTheHistoryDoesNotHoldLeavesTheListsAndHeads) {
    Hand(1, {Side{}, Side{}, Side{}, Side{}});
    Scribble();
    const Board before = Shown();
    LoadRoundRecord(c(), 7);
    Board expected = before;
    expected.names = {"", "", "", ""};
    EXPECT_EQ(Shown(), expected);
    // Hand 0, as during the first hand, changes nothing.
    LoadRoundRecord(c(), 0);
    EXPECT_EQ(Shown(), expected);
}

// A history larger than any table's is not read: a hand shows as one the history does not
// hold, and the trace says why. The next hand stored starts the file afresh.
TEST_F(History, AFileTooLargeToReadHoldsNoHand) {
    Hand(1, {Side{}, Side{}, Side{}, Side{}});
    const Board stored = AsReadBack(Shown());
    const std::string hand = "\n" + HistoryBytes();
    for (bool over : {false, true}) {
        SCOPED_TRACE(over ? "one byte over" : "at the limit");
        test::WriteSparseFile(HistoryPath(), kLargestHistoryFile + (over ? 1 : 0), hand);
        Scribble();
        Board expected = Shown();
        expected.names = {"", "", "", ""};
        LoadRoundRecord(c(), 1);
        EXPECT_EQ(Shown(), over ? expected : stored);
        EXPECT_EQ(tc->TraceHas("taken as absent: " + HistoryPath()), over);
    }
    Hand(2, {Side{}, Side{}, Side{}, Side{}});
    EXPECT_LT(HistoryBytes().size(), hand.size() + 10);
    EXPECT_EQ(HistoryBytes().find("[juNum:1]"), std::string::npos);
}

// A history that is no regular file is taken as absent, and the trace says so: a hand's end
// writes the hand into a regular file in its place and shows it again from there; a folder takes
// no hand and shows none. A link to a regular file is written through, and stays a link.
TEST_F(History, AFileThatIsNoRegularFileIsTakenAsAbsent) {
    Hand(1, {Side{}, Side{}, Side{}, Side{}});
    const Board stored = AsReadBack(Shown());
    const std::filesystem::path history = HistoryPath();
    for (test::NotAFile kind : test::kNotAFile) {
        SCOPED_TRACE(test::Describe(kind));
        test::PutInPlaceOfAFile(history, kind);
        const long traced =
            tc->TraceCount("ini file is no regular file, taken as absent: " + HistoryPath());
        Hand(1, {Side{}, Side{}, Side{}, Side{}});
        Scribble();
        Board expected = Shown();
        expected.names = {"", "", "", ""};
        LoadRoundRecord(c(), 1);
        const bool linked = kind == test::NotAFile::LinkToAFile;
        EXPECT_EQ(Shown(), kind == test::NotAFile::Folder ? expected : stored);
        EXPECT_EQ(std::filesystem::is_symlink(history), linked);
        EXPECT_EQ(tc->TraceCount("ini file is no regular file, taken as absent: " + HistoryPath()) >
                      traced,
                  !linked);
        std::filesystem::remove_all(history);
        std::filesystem::remove(HistoryPath() + ".target");
    }
}

TEST_F(History, ADamagedFileShowsWhatCanBeRead) {
    struct DamageCase {
        const char* what;
        std::string section;  // the hand's lines after its header
        size_t rows0;         // lines of list 0 afterwards
        std::vector<std::string> list1;
        std::string head0;  // the head of seat 0 afterwards ("" unchanged)
    };
    const std::string heads0 = ResourceLabel("GIF", 191);
    const DamageCase cases[] = {
        {"a line count beyond any hand is capped",
         "count( 0 )=99999\ncount( 1 )=0\n",
         2048,
         {},
         ""},
        {"a line count that is no number skips its list",
         "count( 0 )=abc\ncount( 1 )=1\ncount( 1 )( 0 )=ok\n",
         1,
         {"ok"},
         ""},
        {"a negative line count empties the list", "count( 0 )=-3\ncount( 1 )=0\n", 0, {}, ""},
        {"a line count's whole part", "count( 0 )=2.7\ncount( 1 )=1\n", 2, {" "}, ""},
        {"a head that is no number is the first head", "PicIndex( 0 )=x\n", 1, {"x"}, heads0},
        {"a head beyond the twenty is the first head", "PicIndex( 0 )=20\n", 1, {"x"}, heads0},
        {"a line cut before its value reads as absent",
         "count( 0 )=1\ncount( 1 )=1\ncount( 1 )( 0",
         1,
         {" "},
         ""},
        {"bytes that are no text",
         "count( 0 )=1\ncount( 1 )=1\ncount( 1 )( 0 )=\xff\x80\x81\n",
         1,
         {"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
         ""},
    };
    for (const DamageCase& k : cases) {
        SCOPED_TRACE(k.what);
        {
            std::ofstream out(HistoryPath(), std::ios::binary | std::ios::trunc);
            out << "[juNum:1]\n" << k.section;
        }
        Scribble();
        const std::string head0 = c().Score.Tou[0].GetPicture().Source();
        LoadRoundRecord(c(), 1);
        EXPECT_EQ(Items(0).size(), k.rows0);
        EXPECT_EQ(Items(1), k.list1);
        EXPECT_EQ(c().Score.Tou[0].GetPicture().Source(), k.head0.empty() ? head0 : k.head0);
    }
}

TEST_F(History, LineBreaksInANameOrALineStayInsideTheirValue) {
    const std::string head1 = c().roster.RoundSeats[1].PicIndex;
    test::SetRoundSeat(c(), 1, "甲\r\n[juNum:2]\r\nname( 1 )=乙", head1);
    Hand(1, {Side{{}, 100, 100}, Side{{}, -100, -100}, Side{}, Side{}});
    c().Score.State[4].AddItem("a\nb");
    SaveRoundRecord(c(), 1);
    const Board first = Shown();
    test::SetRoundSeat(c(), 1, RoundSeatName(1), head1);
    Hand(2, {Side{}, Side{}, Side{}, Side{}});
    Scribble();
    LoadRoundRecord(c(), 1);
    Board expected = AsReadBack(first);
    expected.names[1] = "甲  [juNum:2]  name( 1 )=乙";
    expected.lists[4].back() = "a b";
    EXPECT_EQ(Shown(), expected);
    LoadRoundRecord(c(), 2);
    EXPECT_EQ(c().Score.ID[1].Caption(), "玩家2");
}

// On a full disk a hand's end writes nothing and the trace says why; the file keeps every hand
// saved before, whole. The hands that could not be written go in at the first hand's end that
// finds room, and each shows again as it was.
TEST_F(History, HandsThatCannotBeWrittenGoInAtTheNextHandsEndThatCan) {
    Hand(1, {Side{}, Side{}, Side{}, Side{}});
    const std::string before = HistoryBytes();
    const std::string failed =
        "ini file not written, " + std::string(std::strerror(EFBIG)) + ": " + HistoryPath();
    std::vector<Board> boards;
    {
        test::FilesFullPast full(before.size());
        Hand(2, {Side{{}, 100, 100}, Side{{}, -100, -100}, Side{}, Side{}});
        boards.push_back(Shown());
        Hand(3, {Side{}, Side{{}, 200, 200}, Side{{}, -200, -200}, Side{}});
        boards.push_back(Shown());
    }
    EXPECT_EQ(HistoryBytes(), before);
    EXPECT_FALSE(std::filesystem::exists(HistoryPath() + ".tmp"));
    // One try at each hand's end: the older hand first, and the newer one waits behind it.
    EXPECT_EQ(tc->TraceCount(failed), 2);
    Hand(4, {Side{}, Side{}, Side{}, Side{}});
    boards.push_back(Shown());
    EXPECT_EQ(tc->TraceCount(failed), 2);
    for (int16_t n : {2, 3, 4}) {
        Scribble();
        LoadRoundRecord(c(), n);
        EXPECT_EQ(Shown(), AsReadBack(boards[static_cast<size_t>(n - 2)])) << "hand " << n;
    }
}

// A folder put in the history's place is never removed: the hands wait for it, each hand's end
// saying why, and go in once it is gone. A new roster forgets the waiting hands (they belong to
// the table before) and deletes the history, but leaves a folder where it stands.
TEST_F(History, AFolderInTheHistorysPlaceStaysAndTheHandsWaitForIt) {
    const std::string failed =
        "ini file not written, " + std::string(std::strerror(EISDIR)) + ": " + HistoryPath();
    std::filesystem::create_directory(HistoryPath());
    Hand(1, {Side{{}, 100, 100}, Side{{}, -100, -100}, Side{}, Side{}});
    const Board first = Shown();
    Hand(2, {Side{}, Side{}, Side{}, Side{}});
    EXPECT_EQ(tc->TraceCount(failed), 2);
    EXPECT_TRUE(std::filesystem::is_directory(HistoryPath()));
    std::filesystem::remove(HistoryPath());
    Hand(3, {Side{}, Side{}, Side{}, Side{}});
    Scribble();
    LoadRoundRecord(c(), 1);
    EXPECT_EQ(Shown(), AsReadBack(first));

    std::filesystem::remove(HistoryPath());
    std::filesystem::create_directory(HistoryPath());
    Hand(4, {Side{}, Side{}, Side{}, Side{}});
    Dispatch(test::RosterName(kSeatBits[1], "newcomer"));
    EXPECT_TRUE(std::filesystem::is_directory(HistoryPath()));
    std::filesystem::remove(HistoryPath());
    Hand(1, {Side{}, Side{}, Side{}, Side{}});
    EXPECT_EQ(File().GetIniKey("juNum:4", "count( 0 )"), "");
    EXPECT_NE(File().GetIniKey("juNum:1", "count( 0 )"), "");
    // A history that is a file goes with the roster.
    Dispatch(test::RosterName(kSeatBits[2], "another"));
    EXPECT_FALSE(std::filesystem::exists(HistoryPath()));
}

// Each hand keeps its winner's colours: the name and the lower list in red, the others plain.
TEST_F(History, EachHandKeepsItsWinnersColours) {
    const plat::OleColor red = plat::Rgb(255, 0, 0), black = 0, nameText = plat::Rgb(255, 255, 128);
    auto markWinner = [&](int winner) {
        ScoreForm& s = c().Score;
        s.Load();
        for (int side = 0; side < 4; ++side) {
            s.ID[side].SetForeColor(side == winner ? red : black);
            s.State[side + 4].SetForeColor(side == winner ? red : black);
        }
    };
    markWinner(2);
    Hand(1,
         {Side{{{WinWay, 3}}, -300, -300}, Side{}, Side{{{HuPattern, 2}, {WinWay, 1}}, 300, 300},
          Side{}},
         2);
    markWinner(0);
    Hand(2,
         {Side{{{HuPattern, 2}, {WinWay, 1}}, 300, 300}, Side{{{WinWay, 3}}, -300, -300}, Side{},
          Side{}},
         0);
    EXPECT_EQ(File().GetIniKey("juNum:1", "name( 2 ) ForeColor"), std::to_string(red));
    EXPECT_EQ(File().GetIniKey("juNum:1", "count( 6 ) ForeColor"), std::to_string(red));

    LoadRoundRecord(c(), 1);
    const Board first = Shown();
    EXPECT_EQ(first.nameColours, (std::array<plat::OleColor, 4>{black, black, red, black}));
    EXPECT_EQ(first.lowerColours, (std::array<plat::OleColor, 4>{black, black, red, black}));
    LoadRoundRecord(c(), 2);
    EXPECT_EQ(Shown().nameColours[0], red);
    EXPECT_EQ(Shown().nameColours[2], black);

    // A history written before these keys shows the names and lower lists in their plain colours.
    {
        std::ofstream out(HistoryPath(), std::ios::binary | std::ios::trunc);
        out << "[juNum:1]\nname( 0 )=old\ncount( 0 )=1\ncount( 0 )( 0 )=a\ncount( 0 ) "
               "ForeColor=255\n"
               "count( 1 )=0\ncount( 2 )=0\ncount( 3 )=0\ncount( 4 )=1\ncount( 4 )( 0 )=b\n"
               "count( 5 )=0\ncount( 6 )=0\ncount( 7 )=0\n";
    }
    Scribble();
    LoadRoundRecord(c(), 1);
    const Board old = Shown();
    EXPECT_EQ(old.names[0], "old");
    EXPECT_EQ(old.lists[4], std::vector<std::string>{"b"});
    EXPECT_EQ(old.colours[0], red);
    EXPECT_EQ(old.lowerColours, (std::array<plat::OleColor, 4>{black, black, black, black}));
    EXPECT_EQ(old.nameColours,
              (std::array<plat::OleColor, 4>{nameText, nameText, nameText, nameText}));
}

TEST_F(History, TheRecordBoardLeadsBackToEachHand) {
    Hand(1, {Side{{}, 100, 100}, Side{{}, -100, -100}, Side{}, Side{}});
    const Board first = Shown();
    Hand(2, {Side{{}, -200, -200}, Side{{}, 200, 200}, Side{}, Side{}});
    const Board second = Shown();
    HeroForm& hero = c().Hero;
    ASSERT_EQ(hero.Num.ListCount(), 2);
    EXPECT_EQ(hero.Grade[1].Items(), (std::vector<std::string>{"     -100金币", "      200金币"}));
    EXPECT_EQ(hero.sumScore[1].Caption(), "100金币");

    c().Score.Hide();
    hero.Grade[1].SetListIndex(0);
    hero.Grade[1].FireMouseDown(plat::kLeftButton, 0, 5, 5);
    EXPECT_EQ(hero.Num.ListIndex(), 0);
    hero.Grade[1].FireDblClick();
    EXPECT_TRUE(c().Score.Visible());
    EXPECT_EQ(Shown(), AsReadBack(first));
    hero.Num.SetListIndex(1);
    hero.Num.FireDblClick();
    EXPECT_EQ(Shown(), AsReadBack(second));
}

}  // namespace
}  // namespace settle
