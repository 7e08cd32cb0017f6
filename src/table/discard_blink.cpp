/*
 * Blinks the newest discard by toggling its image once per call while DiscardBlinkCount lasts,
 * then holds it visible. The setters choose the image, and BlinkImage remembers which one the last
 * step toggled.
 */
#include "table/discard_blink.h"

#include "client/client.h"
#include "table/state.h"
#include "window/main_form.h"

void BlinkLatestDiscard(Client& c) {
    TableState& t = c.table;
    MainForm& m = c.main;
    if (t.DiscardBlinkCount > 0) {
        --t.DiscardBlinkCount;
        // A discard that changes in mid-blink may leave the earlier image hidden, so that one is
        // shown before the new one toggles.
        if (t.BlinkImage >= 0 && t.BlinkImage != t.PendingDiscardImage &&
            m.MJ_Image.Exists(t.BlinkImage)) {
            m.MJ_Image[t.BlinkImage].SetVisible(true);
        }
        if (t.PendingDiscardImage >= 0 && m.MJ_Image.Exists(t.PendingDiscardImage)) {
            plat::Image& img = m.MJ_Image[t.PendingDiscardImage];
            img.SetVisible(!img.Visible());
        }
        t.BlinkImage = t.PendingDiscardImage;
    } else if (t.PendingDiscardImage >= 0 && m.MJ_Image.Exists(t.PendingDiscardImage)) {
        // An odd count ends hidden: from visible, 3 steps give hidden, shown, hidden, and this
        // step shows the tile.
        m.MJ_Image[t.PendingDiscardImage].SetVisible(true);
    }
}

void ForgetLatestDiscard(Client& c) {
    c.table.PendingDiscardImage = -1;
    c.table.BlinkImage = -1;
}

void SetLatestDiscard(Client& c, int16_t image, int side) {
    c.table.PendingDiscardImage = image;
    c.table.DiscarderSide = static_cast<uint8_t>(side);
}

void SetLatestDiscardImage(Client& c, int16_t image) {
    c.table.PendingDiscardImage = image;
}

void SetDiscardedTile(Client& c, int16_t tile) {
    c.table.PendingDiscard = tile;
}
