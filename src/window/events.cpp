#include "window/events.h"

#include "window/browsers.h"
#include "window/chrome.h"

void BindWindowEvents(Client& c) {
    BindChromeEvents(c);
    BindBrowserEvents(c);
}
