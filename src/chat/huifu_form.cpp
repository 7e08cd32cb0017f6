/*
 * Runs the quick-phrase window: building it, loading its lists, opening it and sending a phrase.
 * OpenOn takes the list to show and the one to hide, so the two zones share it with the arguments
 * swapped. SendPhrase serves both lists as well, told apart by the kind: it composes the text into
 * ChatSendText, queues it through SendChatText and closes the window.
 */
#include "chat/huifu_form.h"

#include "chat/chat_packet.h"
#include "chat/outgoing.h"
#include "chat/phrase_window.h"
#include "chat/phrases.h"
#include "chat/placement.h"
#include "chat/talk_form.h"
#include "client/client.h"
#include "platform/core/errors.h"
#include "window/dialog_style.h"
#include "window/main_form.h"
#include "window/resources.h"
#include "window/sound.h"
#include "window/state.h"

namespace {

// Full volume of the shared sound buffer.
constexpr int32_t kFullVolume = 3000;

plat::Font PhraseListFont() {
    plat::Font f;
    f.name = "华文新魏";
    f.size = 14.25f;
    f.charset = 134;
    return f;
}

// Opens, switches or closes the window for one of its lists.
void OpenOn(Client& c, plat::ListBox& own, plat::ListBox& other) {
    HuifuForm& h = c.huifu;
    // PlaceOverTable puts both windows over the same part of the table, so the history gives way.
    if (c.Talk.Visible()) c.Talk.Hide();
    if (!h.Visible()) {
        h.Show();
        h.SetTopmost(true);
        PlaceOverTable(c, h, c.win.ScreenScaleX);
        own.SetVisible(true);
        other.SetVisible(false);
    } else if (own.Visible()) {
        h.Hide();
    } else {
        own.SetVisible(true);
        other.SetVisible(false);
    }
}

// The selected phrase of a list goes out; nothing without a selection.
void SendPhrase(Client& c, const plat::ListBox& list, int16_t kind) {
    if (list.ListCount() == 0 || list.ListIndex() < 0) return;
    const int index = list.ListIndex();
    MessageRecord rec = ChatRecord(c, kind);
    // List items count from 0 and phrase numbers from 1: the third item, index 2, goes out as 3.
    rec.value[3] = static_cast<int16_t>(index + 1);
    // Each step is guarded by itself, so a failed send still lets the window close and the focus
    // return to the chat box.
    plat::SkipIfFails([&] {
        // Reads the chat box before it is cleared below, because its text decides whether the
        // phrase is a whisper.
        ComposePhrase(c, rec, c.main.Chat.Text(), list.List(index));
        c.main.Chat.SetText("");
        SendChatText(c, rec);
    });
    if (kind == kChatVoicePhrase) {
        // The own recording plays whatever the sound switches say.
        plat::SkipIfFails([&] {
            std::string prefix = VoicePrefix(c, 0);
            // Leaves only this lambda: with no prefix nothing plays, but the window still closes.
            if (prefix.empty()) return;
            StopSound(c);
            // Named by the number counted from 1, as in the packet: index 2 plays the prefix
            // followed by "a3.wav".
            PlaySound(c, prefix + "a" + std::to_string(index + 1) + ".wav", false);
            SetSoundVolume(c, kFullVolume);
        });
    }
    plat::SkipIfFails([&] { c.huifu.Hide(); });
    plat::SkipIfFails([&] { c.main.Chat.SetFocus(); });
}

}  // namespace

HuifuForm::HuifuForm(plat::App& app) : Form(app, "huifu") {
    SetCaption("快捷短语");
    SetBorderless(true);
    SetScaleMode(plat::ScaleMode::Pixels);
    // The form itself is sized in twips; its controls are placed in pixels, by the scale mode set
    // above.
    Move(0, 0, 320 * plat::kTwipsPerPixel, 180 * plat::kTwipsPerPixel);
    SetPicture(StoredPicture("huifu", "Picture"));
    for (plat::ListBox* list : {&List1, &List2}) {
        Add(*list);
        list->Move(8, 18, 305, 154);
        list->SetFont(PhraseListFont());
    }
    List2.SetToolTipText("双击后发送你想说的话");
    List2.SetVisible(false);
    Add(Label1);
    Label1.Move(8, 0, 305, 17);
    Label1.SetBackStyle(0);
    Label1.SetMousePointer(kPointerCustom);
}

namespace huifu {

void Form_Load(Client& c) {
    // Guarded apart from the loading, so a failure here does not leave the lists empty.
    plat::SkipIfFails([&] { MakeDialogTranslucent(c.huifu); });
    plat::SkipIfFails([&] { LoadPhraseLists(c); });
}

void Label1_Click(Client& c) {
    c.huifu.Hide();
}

void List1_DblClick(Client& c) {
    SendPhrase(c, c.huifu.List1, kChatTextPhrase);
}

void List2_DblClick(Client& c) {
    SendPhrase(c, c.huifu.List2, kChatVoicePhrase);
}

}  // namespace huifu

void imgword1_Click(Client& c) {
    OpenOn(c, c.huifu.List1, c.huifu.List2);
}

void imgword2_Click(Client& c) {
    OpenOn(c, c.huifu.List2, c.huifu.List1);
}
