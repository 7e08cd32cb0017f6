#include "commands/table_mouse_over.h"

#include "client/client.h"
#include "commands/chrome.h"
#include "commands/info_popup.h"
#include "connection/spectating.h"
#include "platform/core/errors.h"
#include "platform/ui/controls.h"
#include "props/prop_host.h"
#include "table/state.h"
#include "video/peer_video.h"
#include "window/button_looks.h"
#include "window/main_form.h"
#include "window/state.h"

namespace {

// The last tile slot of the own hand that a hovered tile may stand in.
constexpr int16_t kLastHoverSlot = 20;
// A hovered own tile stands this many pixels above its row.
constexpr float kRaisedBy = 10;

// A raised own tile goes back down once the pointer has left it and the strip it uncovered
// below it. A slot without a tile ends the scan.
void LowerRaisedTile(Client& c, float x, float y) {
    if (c.win.ButtonDisabled[kStartButton] == 0 || Spectating(c)) return;
    SeatRecord& own = c.table.custom[0];
    if (own.FirstConcealed + own.ConcealedCount - 1 > kLastHoverSlot) {
        own.ConcealedCount = static_cast<int16_t>(kLastHoverSlot + 1 - own.FirstConcealed);
    }
    const float rest = own.HandY;
    for (int s = own.FirstConcealed; s <= own.FirstConcealed + own.ConcealedCount - 1; ++s) {
        plat::Image& tile = c.main.MJ_Image[own.Slot[s].ImageIndex];
        if (tile.Top() != rest - kRaisedBy) continue;
        bool left = x <= tile.Left() || x >= tile.Left() + tile.Width() || y <= tile.Top() ||
                    y >= tile.Top() + tile.Height() + kRaisedBy;
        if (left) {
            tile.SetTop(rest);
            return;
        }
    }
}

void ClosePluginPopup(Client& c) {
    WindowState& w = c.win;
    w.PluginPopupArmed = 0;
    if (w.PluginPopupSeat < 1 || w.PluginPopupSeat > 4) return;
    plat::SkipIfFails(
        [&] { c.props->ClosePlayerPopup(static_cast<int16_t>(w.PluginPopupSeat - 1)); });
    w.PluginPopupSeat = 0;
}

}  // namespace

void Pic1_MouseMove(Client& c, float x, float y) {
    MainForm& m = c.main;
    // Each step is cheap while it has nothing to put back; a step that fails is passed over.
    for (int16_t i = 0; i < kButtons; ++i)
        plat::SkipIfFails([&] { UnlightButton(c, i); });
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
