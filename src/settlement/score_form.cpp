/*
 * Builds the result window as a fixed face with four seat columns and ties its events to the
 * client. The constructor creates and places the controls but leaves the result lists empty; the
 * settlement code fills them later through c.Score. BindScoreEvents then routes load, mouse and
 * click events to the handlers in namespace Score.
 */
#include "settlement/score_form.h"

#include "client/client.h"
#include "settlement/result_board.h"
#include "window/dialog_style.h"
#include "window/main_form.h"
#include "window/record_window_style.h"
#include "window/resources.h"

namespace {

constexpr records::Box kFirstLists[4] = {
    {6, 84, 151, 328}, {162, 84, 155, 328}, {322, 84, 155, 328}, {484, 84, 149, 328}};
constexpr records::Box kSecondLists[4] = {
    {8, 422, 147, 50}, {164, 422, 151, 50}, {326, 424, 149, 50}, {486, 422, 147, 50}};
constexpr records::Box kScoreHotSpots[2] = {{598, 8, 19, 23}, {618, 8, 23, 21}};

}  // namespace

ScoreForm::ScoreForm(plat::App& app) : Form(app, "Score") {
    SetCaption("战绩板");
    SetBorderless(true);
    SetScaleMode(plat::ScaleMode::Pixels);
    // The form's own size is in twips, while the controls below are placed in pixels.
    Move(0, 0, 640 * plat::kTwipsPerPixel, 480 * plat::kTwipsPerPixel);
    SetPicture(StoredPicture("Score", "Picture"));

    const plat::Font names = records::SimSun(10.5f, true);
    // The lines line their columns up with blanks.
    plat::Font lines = records::SimSun(9, true);
    lines.fixedPitch = true;
    for (int i = 0; i < 4; ++i) {
        plat::Image& head = Tou.Define(i);
        // Stretching fits a head picture of whatever size into the 45 by 41 box.
        head.SetStretch(true);
        head.Move(8.0f + 160 * i, 32, 45, 41);
        plat::Label& name = ID.Define(i);
        records::StyleLabel(name, records::kNameText, names);
        name.SetCaption("玩家" + std::to_string(i));
        name.Move(56.0f + 160 * i, 40, 96, 20);
    }
    for (int i = 0; i < 8; ++i) {
        plat::ListBox& list = State.Define(i);
        // Lists 4-7 sit beneath 0-3: list 5 takes kSecondLists[1], under list 1.
        const records::Box& b = i < 4 ? kFirstLists[i] : kSecondLists[i - 4];
        list.Move(b.left, b.top, b.width, b.height);
        list.SetBackColor(records::kListBack);
        list.SetFont(lines);
        list.SetForeColor(plat::Rgb(0, 0, 0));
    }
    // The seats' lines are aligned line by line: each row of lists scrolls as one, by the bar
    // of its rightmost list.
    for (int i = 0; i < 3; ++i) {
        // Runs after the loop above because lists 3 and 7 must exist before others can follow
        // them.
        State[i].FollowTopIndexOf(State[3]);
        State[i + 4].FollowTopIndexOf(State[7]);
    }
    for (int i = 0; i < 2; ++i) {
        plat::Image& spot = Image1.Define(i);
        records::StyleHotSpot(spot);
        spot.Move(kScoreHotSpots[i].left, kScoreHotSpots[i].top, kScoreHotSpots[i].width,
                  kScoreHotSpots[i].height);
    }
}

namespace Score {

void Form_Load(Client& c) {
    MakeDialogTranslucent(c.Score);
    records::CentreOver(c.Score, c.main);
}

void Form_MouseDown(Client& c, int) {
    // Without a border there is no title bar to drag by, so a press on the background stands in.
    records::DragByCaption(c.Score);
}

void Image1_Click(Client& c, int) {
    // Hiding keeps the form and its lines; either hot spot does the same, so the index is ignored.
    c.Score.Hide();
}

}  // namespace Score

void BindScoreEvents(Client& c) {
    ScoreForm& f = c.Score;
    // The handlers keep a reference to the client, which must outlive them.
    f.OnLoad = [&c] { Score::Form_Load(c); };
    f.OnMouseDown = [&c](int button, int, float, float) { Score::Form_MouseDown(c, button); };
    f.Image1.Events().Click = [&c](int i) { Score::Image1_Click(c, i); };
}
