/*
 * Runs the chat history window: building it, adding wrapped lines to its capped list, showing and
 * hiding it. The two openers on the main window share ToggleTalk, which shows it through
 * ShowTalkOverTable; the close strip and Alt with C only hide it. AltAndCPressed keeps its
 * progress in the chat state between key events.
 */
#include "chat/talk_form.h"

#include "chat/chat_history.h"
#include "chat/placement.h"
#include "chat/state.h"
#include "client/client.h"
#include "connection/text_columns.h"
#include "window/dialog_style.h"
#include "window/main_form.h"
#include "window/resources.h"
#include "window/state.h"

namespace {

constexpr int kKeyAlt = 18;
constexpr int kKeyC = 67;
// The lines the history keeps, so that a flood of lines (the server's or the props plug-in's)
// costs no more than these.
constexpr int kHistoryLines = 500;

void ToggleTalk(Client& c) {
    if (c.Talk.Visible()) {
        c.Talk.Hide();
    } else {
        ShowTalkOverTable(c);
    }
}

}  // namespace

TalkForm::TalkForm(plat::App& app) : Form(app, "Talk") {
    SetCaption("聊天");
    SetBorderless(true);
    SetScaleMode(plat::ScaleMode::Pixels);
    Move(0, 0, 320 * plat::kTwipsPerPixel, 180 * plat::kTwipsPerPixel);
    SetPicture(StoredPicture("Talk", "Picture"));
    Add(Text1);
    Text1.Move(8, 16, 305, 158);
    Add(Label1);
    Label1.Move(8, 0, 305, 17);
    Label1.SetBackStyle(0);
    Label1.SetMousePointer(kPointerCustom);
}

void AddToHistory(TalkForm& talk, const std::string& text, int16_t columns) {
    plat::ListBox& history = talk.Text1;
    AddWrappedText(history, text, columns);
    // The oldest lines sit at the top and go first; one text can wrap into several lines, hence a
    // loop.
    while (history.ListCount() > kHistoryLines)
        history.RemoveItem(0);
    // The test keeps an empty list from being given -1 as its top line.
    if (history.ListCount() > 0) history.SetTopIndex(history.ListCount() - 1);
}

bool AltAndCPressed(Client& c, int keyCode) {
    auto& seen = c.chat.AltCKeyState;
    if (keyCode == kKeyAlt) {
        seen[0] = 1;
    } else if (keyCode == kKeyC) {
        seen[1] = 1;
    } else {
        // Another key forgets both: Alt, X, C does not count, while C and then Alt does, since the
        // order is not tested.
        seen = {0, 0};
    }
    if (seen[0] != 1 || seen[1] != 1) return false;
    seen = {0, 0};
    return true;
}

void ShowTalkOverTable(Client& c) {
    TalkForm& t = c.Talk;
    t.Show();
    t.SetTopmost(true);
    // Comes after Show, because a first Show loads the window and Form_Load moves it too; the
    // place set here has to be the last.
    PlaceOverTable(c, t, c.win.ScreenScaleY);
}

namespace Talk {

void Form_Load(Client& c) {
    TalkForm& t = c.Talk;
    MakeDialogTranslucent(t);
    t.Move(0.3f * c.main.Width(), 0.66f * c.main.Height());
}

void Label1_Click(Client& c) {
    c.Talk.Hide();
}

void Text1_KeyDown(Client& c, int keyCode, int) {
    if (AltAndCPressed(c, keyCode)) c.Talk.Hide();
}

}  // namespace Talk

void Lbchat_Click(Client& c) {
    ToggleTalk(c);
}

void Sysmsg_Click(Client& c, int16_t) {
    ToggleTalk(c);
}
