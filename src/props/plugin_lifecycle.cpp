#include "props/plugin_lifecycle.h"

#include "client/client.h"
#include "props/state.h"

bool PropPluginRuns(const Client& c) {
    const PropsState& p = PropsOf(c);
    return p.Prop_GameDllState > 0 && p.PropPlugin != nullptr;
}

// The props host comes with the props subsystem; until then no plug-in runs.
void InitProp(Client& c) {
    // The first steps, which the window relies on whether or not the plug-in then starts.
    c.main.Bank.SetVisible(true);
    c.main.Bank.ZOrder(0);
    c.main.SetKeyPreview(true);
}

void ExitProp(Client& c, int16_t&) {
    PropsState& p = PropsOf(c);
    if (p.Prop_GameDllState <= 0) return;
    p.Prop_GameDllState = 0;
    p.PropPluginReady = 0;
}
