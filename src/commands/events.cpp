#include "commands/events.h"

#include "commands/button_bar.h"
#include "commands/chrome.h"
#include "commands/hotkeys.h"
#include "commands/info_popup.h"
#include "commands/settings_form.h"
#include "commands/table_mouse_over.h"
#include "settlement/hero_form.h"
#include "settlement/score_form.h"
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
