/*
 * Connects the table window's controls to their handlers by passing the one client to a separate
 * binder for each area, so an area's events take effect only once its call stands here.
 */
#include "window/events.h"

#include "settlement/hero_form.h"
#include "settlement/score_form.h"
#include "table/claim_buttons.h"
#include "window/browsers.h"
#include "window/button_bar.h"
#include "window/chrome.h"
#include "window/hotkeys.h"
#include "window/info_popup.h"
#include "window/settings_form.h"
#include "window/table_mouse_over.h"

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
