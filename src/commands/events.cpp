/*
 * Calls the binders of the title bar, browsers, button bar, keys, pop-up windows and table input
 * in turn, as one step that the Client constructor takes once its forms exist.
 */
#include "commands/events.h"

#include "commands/button_bar.h"
#include "commands/chrome.h"
#include "commands/hotkeys.h"
#include "commands/player_card.h"
#include "commands/settings_dialog.h"
#include "commands/table_mouse_over.h"
#include "settlement/record_board.h"
#include "settlement/result_board.h"
#include "table/claim_buttons.h"
#include "window/browsers.h"

void BindWindowEvents(Client& c) {
    BindChromeEvents(c);
    BindBrowserEvents(c);
    BindButtonBarEvents(c);
    BindHotkeyEvents(c);
    BindSettingsEvents(c);
    BindScoreEvents(c);
    BindHeroEvents(c);
    BindInfoPopupEvents(c);
    BindTableMouseOverEvents(c);
    BindTableInputEvents(c);
}
