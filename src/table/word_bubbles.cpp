/*
 * Places a bubble from the current screen scale, fills it with a picture, and restarts the slot
 * that hides it. The bubble arrays are indexed by side - 1, so callers must pass 1-3.
 */
#include "table/word_bubbles.h"

#include "client/client.h"
#include "connection/flags.h"
#include "connection/state.h"
#include "connection/tick_counts.h"
#include "table/state.h"
#include "window/main_form.h"
#include "window/pictures.h"
#include "window/state.h"

void PlaceWordBubble(Client& c, plat::Image& bubble, int side) {
    const float sx = c.win.ScreenScaleX, sy = c.win.ScreenScaleY;
    if (side == 2) {
        const plat::Image& head = c.main.Tou[2];
        // With sy 1 and a head at top 10, height 100, the bubble's top is 10 + 80 + 65 = 155.
        bubble.SetTop(head.Top() + 0.8f * head.Height() + 65 * sy);
        // The design moves it left by a vertical measure.
        bubble.SetLeft(head.Left() + 0.8f * head.Width() - 60 * sy);
        return;
    }
    bubble.SetTop(280 * sy + 50 * sy);
    // Side 3 takes the 936 branch.
    bubble.SetLeft((side == 1 ? 8 : 936) * sx);
}

void RestartBubbleHide(Client& c, int side) {
    RestartSlot(c, SlotClaimWord);
    // Stored zero-based, so side 3 becomes 2, its index in the bubble arrays.
    c.table.BubbleSide = static_cast<int16_t>(side - 1);
}

void ShowActionWord(Client& c, int side, int32_t pictureId) {
    MainForm& m = c.main;
    plat::Image& bubble = m.tsSpeak[side - 1];
    PlaceWordBubble(c, bubble, side);
    LoadGifResource(c, pictureId, "GIF", bubble);
    m.Speak[side - 1].SetVisible(false);
    bubble.ZOrder(0);
    bubble.SetVisible(true);
    RestartBubbleHide(c, side);
    for (int other = 1; other <= 3; ++other) {
        if (other == side) continue;
        m.Speak[other - 1].SetVisible(false);
        m.tsSpeak[other - 1].SetVisible(false);
    }
    m.Speak[side - 1].SetVisible(false);
    m.Words.SetVisible(false);
}
