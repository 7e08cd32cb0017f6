/*
 * Undoes hover effects whenever the pointer moves over the bare table picture. Pic1_MouseMove runs
 * its steps under separate SkipIfFails calls, so an error in one does not keep the later ones from
 * running.
 */
#include "commands/table_mouse_over.h"

#include "client/client.h"
#include "commands/button_bar.h"
#include "commands/chrome.h"
#include "commands/info_popup.h"
#include "commands/state.h"
#include "connection/spectating.h"
#include "dispatch/dispatch_flags.h"
#include "platform/core/errors.h"
#include "platform/ui/controls.h"
#include "props/prop_host.h"
#include "table/own_hand_input.h"
#include "table/state.h"
#include "video/peer_video.h"
#include "window/button_looks.h"
#include "window/main_form.h"
#include "window/state.h"

namespace {

// Clears the request mark first, whatever PluginPopupSeat holds, so that a new pop-up can be asked
// for. PluginPopupSeat is 1 + the view side: 3 closes side 2, and 0 means there is nothing to
// close.
void ClosePluginPopup(Client& c) {
    CommandsState& w = c.commands;
    w.PluginPopupArmed = 0;
    if (w.PluginPopupSeat < 1 || w.PluginPopupSeat > 4) return;
    plat::SkipIfFails(
        [&] { c.props->ClosePlayerPopup(static_cast<int16_t>(w.PluginPopupSeat - 1)); });
    // Reached even when the close call failed, so a failing pop-up is tried once and not on every
    // move.
    w.PluginPopupSeat = 0;
}

}  // namespace

void Pic1_MouseMove(Client& c, float x, float y) {
    MainForm& m = c.main;
    // Each step is cheap while it has nothing to put back; a step that fails is passed over.
    for (int16_t i = 0; i < kButtons; ++i)
        plat::SkipIfFails([&] { UnlightButton(c, i, StartButtonLooksNew(c)); });
    plat::SkipIfFails([&] { LowerRaisedTile(c, x, y); });
    plat::SkipIfFails([&] {
        if (c.Information.Visible()) c.Information.Hide();
    });
    plat::SkipIfFails([&] {
        if (m.imgKoupai[0].Visible()) UnlightKoupai(c);
    });
    plat::SkipIfFails([&] { UnlightBank(c); });
    ClosePluginPopup(c);
    plat::SkipIfFails([&] { c.video->PointerOnTable(); });
}

void BindTableMouseOverEvents(Client& c) {
    c.main.Pic1.Events().MouseMove = [&c](int, int, int, float x, float y) {
        Pic1_MouseMove(c, x, y);
    };
}
