/*
 * Sets the flags in c.dispatch that the command handlers share, and reads them for the start
 * button's look.
 */
#include "dispatch/dispatch_flags.h"

#include "client/client.h"
#include "connection/flags.h"
#include "dispatch/state.h"
#include "table/hand_state.h"

void StartDispatcher(Client& c) {
    DispatchState& d = c.dispatch;
    d.StartEnabled = On;
    d.ContinuePromptArmed = -1;
    d.RosterSeriesOpen = 0;
    d.FirstHandStarted = 0;
    d.TableClosed = 0;
}

void AllowStart(Client& c, bool allowed) {
    c.dispatch.StartEnabled = allowed ? On : 0;
}

bool StartButtonLooksNew(const Client& c) {
    // Once juNum reaches 1 the new look is gone, even while StartEnabled stays on.
    return c.hand.juNum < 1 && IsOn(c.dispatch.StartEnabled);
}

void MarkTableClosed(Client& c) {
    c.dispatch.TableClosed = On;
}
