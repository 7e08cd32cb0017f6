// The result board and the record board: placement, closing, dragging by the background, the
// record board's rows pressed, scrolled and double-clicked with the mouse, and a hand read back
// from the history file into the result board.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/core/text.h"
#include "platform/render/geometry.h"
#include "platform/render/mouse_router.h"
#include "platform/render/text_painter.h"
#include "platform/ui/presenter.h"
#include "session/leave.h"
#include "settlement/hero_form.h"
#include "settlement/round_record.h"
#include "settlement/score_form.h"
#include "settlement_fixture.h"
#include "support/form_state.h"
#include "support/moving_presenter.h"
#include "support/recording_plugin.h"
#include "support/table_client.h"
#include "window/ini_file.h"
#include "window/main_form.h"
#include "window/pictures.h"
#include "window/state.h"

namespace {

using test::RecordingPlugin;
using test::StateOf;

using test::MovingPresenter;

// Fixture for mouse tests on both boards. Mouse events go through a MouseRouter, which gets the
// same TextPainter the tests use to work out row heights, so computed pixels and routed presses
// agree. A presenter that notes window moves stands in for a real one. The clock is advanced by
// hand, because the time between two presses decides whether they count as a double-click.
class RecordWindows : public settle::SettlementTest {
  protected:
    RecordWindows() : mouse(*tc->app, text) {}
    void SetUp() override {
        SettlementTest::SetUp();
        tc->app->SetPresenter(&presenter);
    }
    // The application holds a plain pointer to a member of this fixture, so it is detached before
    // that member is destroyed.
    void TearDown() override { tc->app->SetPresenter(nullptr); }

    // A left (or other) click at a pixel of a window.
    void Press(plat::Form& f, int x, int y, int button = plat::kLeftButton) {
        // Each press comes 1000 after the last one on the clock, so that two calls in a row stay
        // two single clicks.
        mouse.Press(f, x, y, button, 0, clock += 1000);
        mouse.Release(f, x, y, button, 0);
    }
    void DoubleClick(plat::Form& f, int x, int y) {
        // The first press is 1000 away from whatever came before and so cannot pair with it; the
        // second follows 100 later and makes the double-click. The clock itself stays at the first
        // press, which still leaves 900 before the next Press.
        clock += 1000;
        mouse.Press(f, x, y, plat::kLeftButton, 0, clock);
        mouse.Release(f, x, y, plat::kLeftButton, 0);
        mouse.Press(f, x, y, plat::kLeftButton, 0, clock + 100);
        mouse.Release(f, x, y, plat::kLeftButton, 0);
    }
    // The middle pixel of row `row` of a list.
    std::pair<int, int> Row(const plat::ListBox& list, int row) {
        plat::render::Rect r = plat::render::Locate(list).bounds;
        int lh = text.LineHeight(list.GetFont());
        return {r.x0 + 10, r.y0 + (row - list.TopIndex()) * lh + lh / 2};
    }
    void PressRow(plat::Form& f, const plat::ListBox& list, int row) {
        auto [x, y] = Row(list, row);
        Press(f, x, y);
    }
    // Fills the record board with hands, one row per hand in every list.
    void Hands(int n) {
        HeroForm& h = c().Hero;
        // Hand 2, for example, adds "2" to the numbers and "20" to "23" to the four columns. Only
        // the lists are filled: nothing goes into the history file, so a test that opens a hand
        // must write its section itself.
        for (int k = 1; k <= n; ++k) {
            h.Num.AddItem(std::to_string(k));
            for (int side = 0; side < 4; ++side)
                h.Grade[side].AddItem(std::to_string(10 * k + side));
        }
    }
    // The selected row of each list, the hand numbers first and then the four score columns from
    // left to right.
    std::vector<int> Selections() {
        HeroForm& h = c().Hero;
        return {h.Num.ListIndex(), h.Grade[0].ListIndex(), h.Grade[1].ListIndex(),
                h.Grade[2].ListIndex(), h.Grade[3].ListIndex()};
    }
    classIniFile History() {
        classIniFile ini;
        // The same file that LoadRoundRecord reads, so keys written through this object are what
        // the result board shows afterwards.
        ini.SetINIFileName(c().app.ProgramPath() + "/info.wq");
        return ini;
    }

    MovingPresenter presenter;
    // Must stay declared before the router, whose constructor is given it: members are built in
    // the order of their declaration.
    plat::render::TextPainter text;
    plat::render::MouseRouter mouse;
    int64_t clock = 0;
};

TEST_F(RecordWindows, BothBoardsAreTranslucentAndCentredWhenFirstMade) {
    // A table away from the origin shows that the boards are centred on the table's window and not
    // at a fixed place.
    m().Move(3000, 1500);
    struct Case {
        plat::Form* board;
        const char* caption;
        int width, height;
    };
    const Case cases[] = {{&c().Score, "战绩板", 640, 480}, {&c().Hero, "英雄榜", 655, 454}};
    for (const Case& k : cases) {
        k.board->Show();
        EXPECT_EQ(k.board->Caption(), k.caption);
        EXPECT_EQ(k.board->WidthPx(), k.width);
        EXPECT_EQ(k.board->HeightPx(), k.height);
        EXPECT_EQ(k.board->Opacity(), 200);
        // Its face, with the glyphs under the hot spots, fills it.
        EXPECT_EQ(k.board->GetPicture().WidthPx(), k.width);
        EXPECT_EQ(k.board->GetPicture().HeightPx(), k.height);
        // Were the table 12000 wide and the board 9600, the board's left edge would be at 3000 +
        // 2400 / 2 = 4200.
        EXPECT_FLOAT_EQ(k.board->Left(), 3000 + (m().Width() - k.board->Width()) / 2);
        EXPECT_FLOAT_EQ(k.board->Top(), 1500 + (m().Height() - k.board->Height()) / 2);
        // Placed once: showing it again after the table moved leaves it where it was.
        float left = k.board->Left();
        k.board->Hide();
        m().Move(0, 0);
        k.board->Show();
        EXPECT_FLOAT_EQ(k.board->Left(), left);
        // Puts the table back, since the next board in the loop is placed at its first showing and
        // the expected values above count from this position.
        m().Move(3000, 1500);
    }
    EXPECT_EQ(c().Score.ID[3].Caption(), "玩家3");
    EXPECT_EQ(c().Hero.Label1.Caption(), "点击查看明细");
    EXPECT_EQ(c().Hero.Label2.Caption(), "输赢总分：");
    EXPECT_EQ(c().Hero.sumScore[2].Alignment(), plat::Label::Center);
}

TEST_F(RecordWindows, BothHotSpotsCloseTheBoardsWhichKeepTheirContents) {
    for (int spot : {0, 1}) {
        c().Score.Show();
        c().Score.State[0].AddItem("自摸 8 花");
        plat::render::Rect r = plat::render::Locate(c().Score.Image1[spot]).bounds;
        Press(c().Score, r.x0 + 2, r.y0 + 2);
        EXPECT_FALSE(c().Score.Visible()) << spot;
        c().Hero.Show();
        r = plat::render::Locate(c().Hero.Image1[spot]).bounds;
        Press(c().Hero, r.x0 + 2, r.y0 + 2);
        EXPECT_FALSE(c().Hero.Visible()) << spot;
    }
    c().Score.Show();
    // Each round of the loop added one line and closed the board again, so two lines show that
    // closing only hides the board and empties nothing.
    EXPECT_EQ(c().Score.State[0].ListCount(), 2);
    // A press on a hot spot must close the board without also starting a drag of the window.
    EXPECT_TRUE(presenter.moved.empty());
}

TEST_F(RecordWindows, TheBoardsAreDraggedByTheirBackground) {
    ScoreForm& s = c().Score;
    HeroForm& h = c().Hero;
    s.Show();
    h.Show();
    // A point three pixels in from the control's upper left corner, in pixels of the window as the
    // router expects them.
    auto inside = [](const plat::Control& ctl) {
        plat::render::Rect r = plat::render::Locate(ctl).bounds;
        return std::pair<int, int>{r.x0 + 3, r.y0 + 3};
    };
    struct Case {
        const char* what;
        plat::Form* board;
        std::pair<int, int> at;
        int button;
        bool drags;
    };
    // The two boards differ. On the result board names and heads keep the press for themselves,
    // while on the record board names, heads and the heading let it through to the drag. The score
    // lists and totals of the record board do not, nor does the list tried on the result board.
    // The right button drags as well as the left.
    const Case cases[] = {
        {"result board background", &s, {300, 20}, plat::kLeftButton, true},
        {"result board background, right button", &s, {300, 20}, plat::kRightButton, true},
        {"result board name", &s, inside(s.ID[1]), plat::kLeftButton, false},
        {"result board head", &s, inside(s.Tou[1]), plat::kLeftButton, false},
        {"result board list", &s, inside(s.State[5]), plat::kLeftButton, false},
        {"record board background", &h, {350, 10}, plat::kLeftButton, true},
        {"record board name", &h, inside(h.ID[2]), plat::kLeftButton, true},
        {"record board head", &h, inside(h.Tou[3]), plat::kLeftButton, true},
        {"record board heading", &h, inside(h.Label1), plat::kLeftButton, true},
        {"record board scores", &h, inside(h.Grade[0]), plat::kLeftButton, false},
        {"record board totals", &h, inside(h.sumScore[0]), plat::kLeftButton, false},
    };
    for (const Case& k : cases) {
        // Emptied for each case, so that the comparison below demands exactly one move of the
        // right window, or none.
        presenter.moved.clear();
        Press(*k.board, k.at.first, k.at.second, k.button);
        EXPECT_EQ(presenter.moved,
                  k.drags ? std::vector<std::string>{k.board->Name()} : std::vector<std::string>{})
            << k.what;
    }
}

TEST_F(RecordWindows, PressingARowSelectsItInEveryList) {
    HeroForm& h = c().Hero;
    h.Show();
    Hands(5);
    PressRow(h, h.Grade[2], 3);
    EXPECT_EQ(Selections(), (std::vector<int>{3, 3, 3, 3, 3}));
    PressRow(h, h.Num, 1);
    EXPECT_EQ(Selections(), (std::vector<int>{1, 1, 1, 1, 1}));
    // A list without that row keeps its own selection.
    h.Grade[0].RemoveItem(4);
    // The first column now ends at row 3, so it stays on row 1 from the press before while the
    // other four go to row 4.
    PressRow(h, h.Num, 4);
    EXPECT_EQ(Selections(), (std::vector<int>{4, 1, 4, 4, 4}));
}

// Forty hands: the hand numbers and the four columns of scores are one table, with one scroll
// bar on the rightmost column: every way of scrolling moves the five lists together, and a
// double-click on any of them shows the hand whose amounts stand on that line.
TEST_F(RecordWindows, FortyHandsScrollAsOneTableAndADoubleClickShowsTheHandOfItsLine) {
    settle::SettleHands(c(), 40);
    HeroForm& h = c().Hero;
    ScoreForm& s = c().Score;
    s.Hide();
    h.Show();
    const std::vector<plat::ListBox*> lists = {&h.Num, &h.Grade[0], &h.Grade[1], &h.Grade[2],
                                               &h.Grade[3]};
    auto tops = [&] {
        std::vector<int> t;
        for (const plat::ListBox* list : lists)
            t.push_back(list->TopIndex());
        return t;
    };
    // Measured afresh at each call, because the thumb's rectangle follows the list's top row; a
    // stored result would be out of date after the first scroll.
    auto bar = [&](const plat::ListBox& list) {
        return plat::render::MeasureScrollBar(list, plat::render::Locate(list).bounds,
                                              text.LineHeight(list.GetFont()));
    };
    EXPECT_EQ(tops(), std::vector<int>(5, 0)) << "the first hand on top";
    // All five lists hold forty rows, more than they can show, yet only the rightmost may have a
    // bar.
    for (const plat::ListBox* list : lists)
        EXPECT_EQ(bar(*list).shown, list == &h.Grade[3]) << list->Name() << list->Index();

    auto press = [&](const plat::render::Rect& r) {
        Press(h, (r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2);
    };
    // A negative count scrolls down, and each notch is worth three rows. The pointer is put on the
    // first row in view, which exists wherever the list stands.
    auto wheel = [&](const plat::ListBox& list, int notches) {
        auto [x, y] = Row(list, list.TopIndex());
        mouse.Wheel(h, x, y, notches);
    };
    auto dragThumb = [&](int dy) {
        // Takes the thumb one pixel below its upper edge and pulls it far past the end of the
        // track, so the list has to stop at its first or last possible top row.
        const plat::render::Rect t = bar(h.Grade[3]).thumb;
        const int x = (t.x0 + t.x1) / 2, y = t.y0 + 1;
        mouse.Press(h, x, y, plat::kLeftButton, 0, clock += 1000);
        mouse.Motion(h, x, y + dy, 0);
        mouse.Release(h, x, y + dy, plat::kLeftButton, 0);
    };
    // The number of rows in view fixes the largest top row, 40 - rows: with 12 rows in view the
    // last hand is reached at top row 28.
    const int rows = bar(h.Grade[3]).rows;
    const int page = plat::render::PageRows(bar(h.Grade[3]));
    // The steps build on each other: each expected top row counts from where the step before left
    // the lists, so they cannot be reordered or dropped singly. With 12 rows in view and a page of
    // 11, the top rows run 1, 4, 10, 21, 28, 27, 16, 0, 28, 22.
    struct Step {
        const char* what;
        std::function<void()> act;
        int top;
    };
    const Step steps[] = {
        {"the down arrow", [&] { press(bar(h.Grade[3]).down); }, 1},
        {"the wheel over the hand numbers", [&] { wheel(h.Num, -1); }, 4},
        {"the wheel over a middle column", [&] { wheel(h.Grade[1], -2); }, 10},
        {"the track below the thumb",
         [&] {
             // The free track between the thumb's lower edge and the track's end; a press in its
             // middle moves one page down. It is measured when the step runs, after the earlier
             // steps have moved the thumb.
             const plat::render::ListScrollBar b = bar(h.Grade[3]);
             press({b.bar.x0, b.thumb.y1, b.bar.x1, b.track.y1});
         },
         std::min(10 + page, 40 - rows)},
        {"the thumb to the bottom", [&] { dragThumb(1000); }, 40 - rows},
        {"the up arrow", [&] { press(bar(h.Grade[3]).up); }, 39 - rows},
        {"the track above the thumb",
         [&] {
             const plat::render::ListScrollBar b = bar(h.Grade[3]);
             press({b.bar.x0, b.track.y0, b.bar.x1, b.thumb.y0});
         },
         std::max(39 - rows - page, 0)},
        {"the thumb to the top", [&] { dragThumb(-1000); }, 0},
        {"the wheel far down over the first column", [&] { wheel(h.Grade[0], -40); }, 40 - rows},
        {"the wheel over the last column", [&] { wheel(h.Grade[3], 2); }, 34 - rows},
    };
    for (const Step& k : steps) {
        k.act();
        EXPECT_EQ(tops(), std::vector<int>(5, k.top)) << k.what;
    }

    // The third line shown, double-clicked in each list: the result board shows the hand whose
    // number and amounts stand on that line.
    const int line = h.Grade[3].TopIndex() + 2;
    // Rows count from zero and hands from one. With 12 rows in view the top row is 22, the line is
    // 24 and the hand is 25, whose first seat has 250 coins.
    const std::string hand = std::to_string(line + 1);
    for (const plat::ListBox* list : lists) {
        SCOPED_TRACE(list->Name() + std::to_string(list->Index()));
        // Hiding the board and emptying its list makes sure that what is checked below comes from
        // this double-click and not from the list tried before.
        s.Hide();
        s.State[4].Clear();
        auto [x, y] = Row(*list, line);
        DoubleClick(h, x, y);
        ASSERT_TRUE(s.Visible());
        EXPECT_EQ(list->ListIndex(), line);
        // Trimmed because the texts in the lists may be padded with blanks to line up.
        EXPECT_EQ(plat::Trim(h.Num.List(line)), hand);
        EXPECT_EQ(plat::Trim(h.Grade[0].List(line)), std::to_string(10 * (line + 1)) + "金币");
        EXPECT_EQ(s.State[4].Items(),
                  std::vector<std::string>{"最终分：" + std::to_string(10 * (line + 1)) + "金币"});
    }
    EXPECT_EQ(tops(), std::vector<int>(5, line - 2)) << "a double-click scrolls nothing";
}

// The four seats' lines of the result board are aligned line by line, and stay so when they
// outgrow their lists: one bar, on the rightmost, scrolls the four; the row of second lists
// below scrolls apart from them.
TEST_F(RecordWindows, TheResultBoardsSeatsScrollAsOne) {
    ScoreForm& s = c().Score;
    s.Show();
    for (int side = 0; side < 4; ++side) {
        for (int i = 0; i < 60; ++i)
            s.State[side].AddItem(std::to_string(i));
        s.State[side + 4].AddItem("最终分：0金币");
    }
    const plat::ListBox& right = s.State[3];
    const plat::render::ListScrollBar bar = plat::render::MeasureScrollBar(
        right, plat::render::Locate(right).bounds, text.LineHeight(right.GetFont()));
    ASSERT_TRUE(bar.shown);
    // The arrow moves the lists by one row and the wheel notch below by three, which gives the top
    // row 4 expected of the four upper lists.
    Press(s, (bar.down.x0 + bar.down.x1) / 2, (bar.down.y0 + bar.down.y1) / 2);
    // Row 1 is the first row in view after the arrow press; row 0 would now lie above the list.
    auto [x, y] = Row(s.State[0], 1);
    mouse.Wheel(s, x, y, -1);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(s.State[i].TopIndex(), i < 4 ? 4 : 0) << i;
}

TEST_F(RecordWindows, DoubleClickWithoutASelectionShowsTheResultBoardAsItWas) {
    HeroForm& h = c().Hero;
    h.Show();
    // Loaded before the caption is set, so that the board's starting captions are in place and
    // cannot overwrite this one when it is shown.
    c().Score.Load();
    c().Score.ID[0].SetCaption("上一局");
    // The board was loaded before this move, so the position checked below must come from the
    // double-click itself.
    m().Move(3000, 1500);
    auto [x, y] = Row(h.Num, 0);
    // On an empty list nothing is selected.
    DoubleClick(h, x, y);
    ScoreForm& s = c().Score;
    ASSERT_TRUE(s.Visible());
    // Reading a hand that is not in the history would have blanked the names, so the kept caption
    // shows that no hand was read.
    EXPECT_EQ(s.ID[0].Caption(), "上一局");
    // Opened from the record board, the result board is centred over the table's Pic1 and not over
    // the whole window as at its first showing.
    EXPECT_FLOAT_EQ(s.Left(), 3000 + m().Pic1.Left() + (m().Pic1.Width() - s.Width()) / 2);
    EXPECT_FLOAT_EQ(s.Top(), 1500 + m().Pic1.Top() + (m().Pic1.Height() - s.Height()) / 2);
    EXPECT_GT(s.Stacking(), h.Stacking());
}

TEST_F(RecordWindows, DoubleClickOnARowShowsThatHand) {
    classIniFile history = History();
    // Row 1 of the lists stands for hand 2, so the section carries the hand's number and not the
    // row's index.
    history.WriteIniKey("juNum:2", "name( 0 )", "东家");
    history.WriteIniKey("juNum:2", "count( 0 )", "2");
    history.WriteIniKey("juNum:2", "count( 0 )( 0 )", "胡牌");
    history.WriteIniKey("juNum:2", "count( 0 )( 1 )", "+16");
    HeroForm& h = c().Hero;
    h.Show();
    Hands(3);
    for (plat::ListBox* list : {&h.Num, &h.Grade[3]}) {
        c().Score.Hide();
        auto [x, y] = Row(*list, 1);
        DoubleClick(h, x, y);
        ScoreForm& s = c().Score;
        ASSERT_TRUE(s.Visible()) << list->Name();
        EXPECT_EQ(s.ID[0].Caption(), "东家") << list->Name();
        // The second time round the same hand is read into lists that are already filled; still
        // finding two lines shows that reading replaces the lines instead of adding to them.
        EXPECT_EQ(s.State[0].Items(), (std::vector<std::string>{"胡牌", "+16"}));
    }
}

TEST_F(RecordWindows, LeavingTheTableEmptiesAndHidesBothBoards) {
    HeroForm& h = c().Hero;
    ScoreForm& s = c().Score;
    h.Show();
    s.Show();
    Hands(2);
    // Every seat's head, total and lists get some content first, so that finding them empty
    // afterwards means something.
    for (int side = 0; side < 4; ++side) {
        LoadGifResource(c(), c().win.AvatarPictureIds[0], "GIF", h.Tou[side]);
        LoadGifResource(c(), c().win.AvatarPictureIds[0], "GIF", s.Tou[side]);
        h.sumScore[side].SetCaption("12");
        s.State[side].AddItem("x");
        s.State[side + 4].AddItem("y");
    }
    ResetSession(c());
    EXPECT_FALSE(h.Visible());
    EXPECT_FALSE(s.Visible());
    EXPECT_EQ(h.Num.ListCount(), 0);
    for (int side = 0; side < 4; ++side) {
        EXPECT_TRUE(h.Tou[side].GetPicture().Empty()) << side;
        EXPECT_TRUE(s.Tou[side].GetPicture().Empty()) << side;
        EXPECT_EQ(h.ID[side].Caption(), "") << side;
        EXPECT_EQ(s.ID[side].Caption(), "") << side;
        EXPECT_EQ(h.Grade[side].ListCount(), 0) << side;
        EXPECT_EQ(h.sumScore[side].Caption(), "") << side;
        EXPECT_EQ(s.State[side].ListCount(), 0) << side;
        EXPECT_EQ(s.State[side + 4].ListCount(), 0) << side;
    }
}

// ---------------------------------------------------------------- a hand from the history

TEST_F(RecordWindows, AHandIsReadBackFromTheHistory) {
    classIniFile history = History();
    const std::string hand = "juNum:3";
    history.WriteIniKey(hand, "name( 1 )", "南家");
    history.WriteIniKey(hand, "PicIndex( 1 )", "4");
    history.WriteIniKey(hand, "PicIndex( 2 )", "25");   // no such head: the first head
    history.WriteIniKey(hand, "PicIndex( 3 )", "abc");  // no number: the first head
    history.WriteIniKey(hand, "count( 0 )", "3");
    history.WriteIniKey(hand, "count( 0 )( 0 )", "平胡");
    history.WriteIniKey(hand, "count( 0 )( 2 )", "-8");
    history.WriteIniKey(hand, "count( 1 )", "1");
    history.WriteIniKey(hand, "count( 1 )( 0 )", "+8");
    // count( 2 ) is missing: lists 2 and on and the colours are left as they are.
    history.WriteIniKey(hand, "count( 3 )", "1");
    history.WriteIniKey(hand, "count( 0 ) ForeColor", "255");
    history.WriteIniKey(hand, "count( 1 ) ForeColor", "red");

    ScoreForm& s = c().Score;
    s.Load();
    for (int i = 0; i < 4; ++i)
        s.State[i].AddItem("old");
    // List 1 then holds five lines against the one stored, which shows that reading clears the
    // surplus.
    for (const char* line : {"a", "b", "c", "d"})
        s.State[1].AddItem(line);
    // A colour unlike the plain 0, so that "left alone" can be told from "set to black".
    s.State[1].SetForeColor(plat::Rgb(1, 2, 3));
    const plat::Picture head0 = s.Tou[0].GetPicture();

    LoadRoundRecord(c(), 3);
    EXPECT_EQ(s.ID[0].Caption(), "");
    EXPECT_EQ(s.ID[1].Caption(), "南家");
    EXPECT_TRUE(s.Tou[0].GetPicture() == head0);  // no stored index: the head stays
    EXPECT_EQ(s.Tou[1].GetPicture().Source(), ResourceLabel("GIF", c().win.AvatarPictureIds[4]));
    for (int seat : {2, 3}) {
        EXPECT_EQ(s.Tou[seat].GetPicture().Source(),
                  ResourceLabel("GIF", c().win.AvatarPictureIds[0]))
            << seat;
    }
    EXPECT_EQ(s.State[0].Items(), (std::vector<std::string>{"平胡", " ", "-8"}));
    EXPECT_EQ(s.State[1].Items(), std::vector<std::string>{"+8"});
    EXPECT_EQ(s.State[2].Items(), std::vector<std::string>{"old"});
    // List 3 does have a stored count, but reading stops at the first missing one, that of list 2,
    // and never gets to it.
    EXPECT_EQ(s.State[3].Items(), std::vector<std::string>{"old"});
    EXPECT_EQ(s.State[0].ForeColor(), 0u);
    EXPECT_EQ(s.State[1].ForeColor(), plat::Rgb(1, 2, 3));

    // With every list stored, the colours follow: one that is missing or no number repeats
    // the colour read before it.
    for (int i = 2; i < 8; ++i)
        history.WriteIniKey(hand, "count( " + std::to_string(i) + " )", "0");
    history.WriteIniKey(hand, "count( 3 ) ForeColor", "65280");
    LoadRoundRecord(c(), 3);
    EXPECT_EQ(s.State[0].ForeColor(), 255u);
    // "red" is no number, so list 1 takes the 255 of list 0; list 2 has no key and takes it too,
    // and list 3 has its own 65280.
    EXPECT_EQ(s.State[1].ForeColor(), 255u);
    EXPECT_EQ(s.State[2].ForeColor(), 255u);
    EXPECT_EQ(s.State[3].ForeColor(), 65280u);

    // Hand 0 and a hand the history does not hold.
    LoadRoundRecord(c(), 0);
    // Hand 0 is turned away before anything is touched, so even the names stay.
    EXPECT_EQ(s.ID[1].Caption(), "南家");
    LoadRoundRecord(c(), 9);
    EXPECT_EQ(s.ID[1].Caption(), "");
    // A hand without a section blanks the names, but with no count for list 0 the lists keep the
    // lines of the hand shown before.
    EXPECT_EQ(s.State[0].ListCount(), 3);
}

}  // namespace
