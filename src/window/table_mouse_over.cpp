/*
 * Puts the table's hover effects back when the pointer moves over Pic1: lit buttons, the
 * information window, the koupai and bank highlights, the plug-in's popup and the tip label. The
 * steps are guarded separately, so one failure does not stop the rest.
 */
#include "window/table_mouse_over.h"

#include "client/client.h"
#include "connection/helpers.h"
#include "platform/errors.h"
#include "props/prop_host.h"
#include "window/button_bar.h"
#include "window/chrome.h"

namespace {

constexpr int16_t kButtons = 9;

void ClosePluginPopup(Client& c) {
    WindowState& w = c.win;
    w.PluginPopupArmed = 0;
    if (w.PluginPopupSeat < 1 || w.PluginPopupSeat > 4) return;
    plat::SkipIfFails([&] {
        if (PropPluginRuns(c)) {
            // The stored seat runs from 1 to 4 with 0 for none, while the plug-in gets 0 to 3.
            c.props.PropPlugin->ShowWqVideo(static_cast<int16_t>(w.PluginPopupSeat - 1), false, 0);
        }
    });
    // Cleared even if the call failed or was skipped, so the next move returns early.
    w.PluginPopupSeat = 0;
}

}  // namespace

void Pic1_MouseMove(Client& c, float, float) {
    MainForm& m = c.main;
    // Each step is cheap while it has nothing to put back; a step that fails is passed over.
    for (int16_t i = 0; i < kButtons; ++i)
        plat::SkipIfFails([&] { UnlightButton(c, i); });
    plat::SkipIfFails([&] {
        if (c.Information.Visible()) c.Information.Hide();
    });
    plat::SkipIfFails([&] {
        if (m.imgKoupai[0].Visible()) UnlightKoupai(c);
    });
    plat::SkipIfFails([&] { UnlightBank(c); });
    ClosePluginPopup(c);
    plat::SkipIfFails([&] {
        if (IsOn(c.video.CameraPresent) && m.Tiplbl.Visible()) m.Tiplbl.SetVisible(false);
    });
}

void BindTableMouseOverEvents(Client& c) {
    // The handler keeps a reference to c, which must outlive it.
    c.main.Pic1.Events().MouseMove = [&c](int, int, int, float x, float y) {
        Pic1_MouseMove(c, x, y);
    };
}
