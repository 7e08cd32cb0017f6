/*
 * Builds the window of played hands and answers its mouse. Num and the four Grade lists act as one
 * table: a row number means the same hand in each, so the handlers copy a selection from the
 * clicked list to the others. A double click turns the row into a hand number, loads that hand
 * through LoadRoundRecord and shows the result board. The constructor only lays out the controls;
 * BindHeroEvents has to run before the handlers answer.
 */
#include "settlement/hero_form.h"

#include "client/client.h"
#include "platform/core/errors.h"
#include "settlement/record_board.h"
#include "settlement/round_record.h"
#include "settlement/score_form.h"
#include "settlement/state.h"
#include "window/dialog_style.h"
#include "window/main_form.h"
#include "window/record_window_style.h"
#include "window/resources.h"

namespace {

constexpr records::Box kHeads[4] = {
    {136, 24, 41, 41}, {264, 24, 41, 41}, {392, 24, 41, 41}, {528, 24, 41, 41}};
constexpr float kNamesLeft[4] = {176, 304, 432, 568};
// Columns must not overlap: the first ends at 134 + 123 = 257, before the second starts at 262. A
// new width has to keep such a gap.
constexpr records::Box kGrades[4] = {
    {134, 74, 123, 314}, {262, 74, 125, 315}, {394, 74, 127, 314}, {526, 74, 123, 314}};
constexpr float kTotalsLeft[4] = {144, 272, 400, 536};
constexpr records::Box kHeroHotSpots[2] = {{608, 8, 17, 17}, {628, 8, 21, 17}};

// Selects row `index` in a list; a row the list does not have is skipped.
void Select(plat::ListBox& list, int index) {
    plat::SkipIfFails([&] { list.SetListIndex(index); });
}

// Shows a stored hand in the result board, over the table.
void ShowHand(Client& c, const plat::ListBox& clicked) {
    // Rows count from 0 and stored hands from 1, so row 4 opens hand 5. A ListIndex of -1 would
    // give 0, which LoadRoundRecord ignores because it is below 1.
    int16_t n = static_cast<int16_t>(clicked.ListIndex() + 1);
    LoadRoundRecord(c, n);
    ScoreForm& s = c.Score;
    MainForm& m = c.main;
    s.Load();
    // Centres the board on Pic1: half the difference in width is added to Pic1's left edge, so a
    // board 600 wide over a Pic1 1000 wide starts 200 further right.
    s.Move(m.Left() + m.Pic1.Left() + (m.Pic1.Width() - s.Width()) / 2,
           m.Top() + m.Pic1.Top() + (m.Pic1.Height() - s.Height()) / 2);
    s.Show();
    s.ZOrder(0);
}

}  // namespace

HeroForm::HeroForm(plat::App& app) : Form(app, "Hero") {
    SetCaption("英雄榜");
    SetBorderless(true);
    SetScaleMode(plat::ScaleMode::Pixels);
    // The form itself is sized in twips, hence the factor, while the controls below take plain
    // pixels.
    Move(0, 0, 655 * plat::kTwipsPerPixel, 454 * plat::kTwipsPerPixel);
    SetPicture(StoredPicture("Hero", "Picture"));

    const plat::Font names = records::SimSun(10.5f, true);
    const plat::Font totals = records::SimSun(12, true);
    // The rows right-align their numbers with blanks.
    plat::Font rows = names;
    rows.fixedPitch = true;
    Add(Label1);
    records::StyleLabel(Label1, records::kNameText, names);
    Label1.SetCaption("点击查看明细");
    Label1.Move(16, 32, 100, 20);
    Add(Num);
    Num.Move(8, 74, 121, 316);
    Num.SetBackColor(records::kListBack);
    Num.SetFont(rows);
    for (int i = 0; i < 4; ++i) {
        plat::Image& head = Tou.Define(i);
        head.SetStretch(true);
        head.Move(kHeads[i].left, kHeads[i].top, kHeads[i].width, kHeads[i].height);
        plat::Label& name = ID.Define(i);
        records::StyleLabel(name, records::kNameText, names);
        name.SetCaption("玩家" + std::to_string(i));
        name.Move(kNamesLeft[i], 32, 84, 20);
        plat::ListBox& grade = Grade.Define(i);
        grade.Move(kGrades[i].left, kGrades[i].top, kGrades[i].width, kGrades[i].height);
        grade.SetBackColor(records::kListBack);
        grade.SetFont(rows);
    }
    // The rows are one table: the hand numbers and the scores scroll by the rightmost
    // column's bar.
    Num.FollowTopIndexOf(Grade[3]);
    for (int i = 0; i < 3; ++i)
        Grade[i].FollowTopIndexOf(Grade[3]);
    Add(Label2);
    records::StyleLabel(Label2, records::kTotalText, totals);
    Label2.SetCaption("输赢总分：");
    Label2.Move(32, 408, 97, 25);
    for (int i = 0; i < 4; ++i) {
        plat::Label& total = sumScore.Define(i);
        records::StyleLabel(total, records::kTotalText, totals);
        total.SetAlignment(plat::Label::Center);
        total.Move(kTotalsLeft[i], 408, 113, 25);
    }
    for (int i = 0; i < 2; ++i) {
        plat::Image& spot = Image1.Define(i);
        records::StyleHotSpot(spot);
        spot.Move(kHeroHotSpots[i].left, kHeroHotSpots[i].top, kHeroHotSpots[i].width,
                  kHeroHotSpots[i].height);
    }
}

namespace Hero {

void Form_Load(Client& c) {
    HeroForm& h = c.Hero;
    MakeDialogTranslucent(h);
    records::CentreOver(h, c.main);
    for (int i = 0; i < 4; ++i) {
        plat::ListBox& grade = h.Grade[i];
        // Scrolls to the newest hand: with 20 rows the top index asked for is 19. An empty list is
        // passed over, since its last index would be -1.
        if (grade.ListCount() > 0) grade.SetTopIndex(grade.ListCount() - 1);
    }
}

// The form has no border and so no title bar of its own; this and the next three handlers stand in
// for one.
void Form_MouseDown(Client& c, int) {
    records::DragByCaption(c.Hero);
}
void ID_MouseDown(Client& c, int, int) {
    records::DragByCaption(c.Hero);
}
void Tou_MouseDown(Client& c, int, int) {
    records::DragByCaption(c.Hero);
}
void Label1_MouseDown(Client& c, int) {
    records::DragByCaption(c.Hero);
}

void Image1_Click(Client& c, int) {
    // Hidden, not unloaded, so the rows are still there at the next showing.
    c.Hero.Hide();
}

// The clicked list already has its selection, so the row is read from it and given to the three
// other columns and Num; the highlight then runs across the whole line.
void Grade_MouseDown(Client& c, int index, int) {
    HeroForm& h = c.Hero;
    if (!h.Grade.Exists(index)) return;
    int row = h.Grade[index].ListIndex();
    for (int k = 0; k < 4; ++k) {
        if (k != index) Select(h.Grade[k], row);
    }
    Select(h.Num, row);
}

void Num_MouseDown(Client& c, int) {
    HeroForm& h = c.Hero;
    int row = h.Num.ListIndex();
    for (int k = 0; k < 4; ++k)
        Select(h.Grade[k], row);
}

void Grade_DblClick(Client& c, int index) {
    if (!c.Hero.Grade.Exists(index)) return;
    ShowHand(c, c.Hero.Grade[index]);
}

void Num_DblClick(Client& c) {
    ShowHand(c, c.Hero.Num);
}

}  // namespace Hero

// The handlers hold the client by reference, so it must outlive the form's events.
void BindHeroEvents(Client& c) {
    HeroForm& h = c.Hero;
    h.OnLoad = [&c] { Hero::Form_Load(c); };
    h.OnMouseDown = [&c](int button, int, float, float) { Hero::Form_MouseDown(c, button); };
    h.ID.Events().MouseDown = [&c](int i, int b, int, float, float) {
        Hero::ID_MouseDown(c, i, b);
    };
    h.Tou.Events().MouseDown = [&c](int i, int b, int, float, float) {
        Hero::Tou_MouseDown(c, i, b);
    };
    h.Label1.Events().MouseDown = [&c](int, int b, int, float, float) {
        Hero::Label1_MouseDown(c, b);
    };
    h.Image1.Events().Click = [&c](int i) { Hero::Image1_Click(c, i); };
    h.Grade.Events().MouseDown = [&c](int i, int b, int, float, float) {
        Hero::Grade_MouseDown(c, i, b);
    };
    h.Num.Events().MouseDown = [&c](int, int b, int, float, float) { Hero::Num_MouseDown(c, b); };
    h.Grade.Events().DblClick = [&c](int i) { Hero::Grade_DblClick(c, i); };
    h.Num.Events().DblClick = [&c](int) { Hero::Num_DblClick(c); };
}

void ClearRecordBoard(Client& c) {
    HeroForm& h = c.Hero;
    // All five lists are emptied together; one left filled would shift its rows against the others
    // and break the selection by row number.
    h.Num.Clear();
    for (int side = 0; side < 4; ++side) {
        h.Grade[side].Clear();
        h.sumScore[side].SetCaption("");
    }
    c.settle.SessionScore = {0, 0, 0, 0};
}
