/*
 * Switches buttons between their plain and highlighted pictures and keeps the flags that say which
 * are lit or disabled. For the command bar, PlainEntry turns a button index into a picture entry
 * and ShowLook loads it into the control. The hover flags keep repeated mouse moves from loading
 * the same picture again. HoldBarForRestore and ReleaseBarAfterRestore work as a pair around a
 * table's restore, and the release recognises a hold by the disabled flags of send and chat.
 */
#include "window/button_looks.h"

#include "client/client.h"
#include "connection/flags.h"
#include "platform/core/errors.h"
#include "window/main_form.h"
#include "window/pictures.h"
#include "window/state.h"

namespace {

// The start button's face while it waits for the next hand (a ButtonPictureIds entry).
constexpr int kStartFaceWaiting = 6;
// The buttons a restore holds: send, chat and start.
constexpr int kHeldByRestore[] = {kSendButton, kChatButton, kStartButton};

// ButtonPictureIds entry of a button's plain look; its highlighted look is the entry after it.
int PlainEntry(int index, bool startLooks) {
    // Buttons 0 and 1 use entries 0 and 2. The start button owns two pairs, 4-5 and 6-7, which
    // moves the later buttons up by two: button 3 has entry 8 and button 8 has entry 18.
    if (index < 2) return 2 * index;
    if (index == 2) return startLooks ? 4 : 6;
    return 2 * index + 2;
}

void ShowLook(Client& c, int index, int entry) {
    if (!c.main.AnNiu.Exists(index)) return;
    LoadGifResource(c, c.win.ButtonPictureIds[static_cast<size_t>(entry)], "GIF",
                    c.main.AnNiu[index]);
}

}  // namespace

void ShowContinueLook(Client& c) {
    ShowLook(c, 2, kStartFaceWaiting);
}

void EnableButton(Client& c, int index, bool enabled) {
    c.win.ButtonDisabled[index] = enabled ? 0 : On;
}

void HoldBarForRestore(Client& c) {
    for (int k : kHeldByRestore) {
        EnableButton(c, k, false);
        if (!c.main.AnNiu.Exists(k)) continue;
        c.main.AnNiu[k].SetEnabled(false);
        // Gives entries 1, 3 and 5, the highlighted looks. For the start button that is the one of
        // its start pair, whatever the hand count.
        ShowLook(c, k, 2 * k + 1);
    }
}

void ReleaseBarAfterRestore(Client& c, bool startLooks) {
    // Only a restore sets the send and chat buttons' flags.
    if (c.win.ButtonDisabled[kSendButton] == 0 && c.win.ButtonDisabled[kChatButton] == 0) return;
    for (int k : kHeldByRestore) {
        if (k != kStartButton) EnableButton(c, k, true);
        // The plain look is loaded below, so the hover flag must go too, or LightButton would take
        // the button for lit and do nothing.
        c.win.ButtonHover[k] = 0;
        if (!c.main.AnNiu.Exists(k)) continue;
        c.main.AnNiu[k].SetEnabled(true);
        ShowLook(c, k, PlainEntry(k, startLooks));
    }
}

void LightButton(Client& c, int16_t index, bool startLooks) {
    // The index is not checked here, so the caller must pass one of the bar's buttons.
    int16_t& hover = c.win.ButtonHover[index];
    if (hover != 0) return;
    hover = On;
    ShowLook(c, index, PlainEntry(index, startLooks) + 1);
}

void UnlightButton(Client& c, int16_t index, bool startLooks) {
    int16_t& hover = c.win.ButtonHover[index];
    if (hover == 0) return;
    hover = 0;
    ShowLook(c, index, PlainEntry(index, startLooks));
}

void LightBank(Client& c) {
    if (c.win.BankHover != 0) return;
    LoadGifResource(c, 451, "GIF", c.main.Bank);
    c.win.BankHover = -1;
}

void UnlightBank(Client& c) {
    if (c.win.BankHover == 0) return;
    c.win.BankHover = 0;
    LoadGifResource(c, 450, "GIF", c.main.Bank);
}

void LightKoupai(Client& c, int index) {
    // The range test comes first, so an index outside 0 and 1 never reaches the arrays.
    if (index < 0 || index > 1 || c.win.KoupaiHover[index] != 0) return;
    // The ids lie in pairs, plain then lit: picture 1 uses entries 2 and 3.
    LoadGifResource(c, c.win.KoupaiPictureIds[2 * index + 1], "GIF", c.main.imgKoupai[index]);
    c.win.KoupaiHover[index] = -1;
}

void UnlightKoupai(Client& c) {
    for (int index = 0; index <= 1; ++index) {
        if (c.win.KoupaiHover[index] == 0) continue;
        LoadGifResource(c, c.win.KoupaiPictureIds[2 * index], "GIF", c.main.imgKoupai[index]);
        c.win.KoupaiHover[index] = 0;
    }
}

void PutKoupaiBack(Client& c) {
    MainForm& m = c.main;
    if (!m.imgKoupai.Exists(0) || !m.imgKoupai[0].Visible()) return;
    for (int k = 0; k < 2; ++k) {
        if (c.win.KoupaiHover[k] == 0 || !m.imgKoupai.Exists(k)) continue;
        // A load that fails is skipped, so the flag is still cleared and the other picture still
        // gets its turn.
        plat::SkipIfFails(
            [&] { LoadGifResource(c, c.win.KoupaiPictureIds[2 * k], "GIF", m.imgKoupai[k]); });
        c.win.KoupaiHover[k] = 0;
    }
}
