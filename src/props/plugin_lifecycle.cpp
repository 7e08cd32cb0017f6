/*
 * Moves the props plug-in between three conditions held in Prop_GameDllState: -1 unavailable, 0
 * stopped, above 0 running. InitProp loads the library if there is no object yet, starts it and
 * asks for its chests; ExitProp stops it but keeps the object. The failure handler that
 * WatchPlugin installs sets -1 from inside a failing call, so code that calls the plug-in here
 * checks Failed() before it writes the state again. An exit and a failure both clear the table
 * through HidePropDisplay.
 */
#include "props/plugin_lifecycle.h"

#include "client/client.h"
#include "connection/flags.h"
#include "connection/state.h"
#include "platform/ui/controls.h"
#include "props/plugin_library.h"
#include "props/state.h"
#include "window/main_form.h"
#include "window/state.h"

namespace {

// Layouts the plug-in is told of: the full-size table, the small one.
constexpr int16_t kFullLayout = 1;
constexpr int16_t kSmallLayout = 2;
constexpr int16_t kProps = 1;
// Counts element 0 too, so a start prepares 0 and then 1 to 14.
constexpr int kChestImages = 15;

// PropHost::PlayerInfo starts the plug-in only from state 0, so -1 keeps later player information
// from trying again.
void NotAvailable(Client& c, const std::string& reason) {
    c.app.Trace(reason);
    PropsOf(c).Prop_GameDllState = -1;
}

// A start that failed inside the plug-in: unavailable for the run, the object released.
bool FailedStart(Client& c) {
    // By now the failing call has returned, so the object can be released, which the failure
    // handler must not do.
    PropsState& p = PropsOf(c);
    p.Prop_GameDllState = -1;
    p.PropPluginReady = 0;
    p.PropPlugin.reset();
    return false;
}

}  // namespace

// The object outlives an exit, so its presence alone does not mean that the plug-in runs.
bool PropPluginRuns(const Client& c) {
    const PropsState& p = PropsOf(c);
    return p.Prop_GameDllState > 0 && p.PropPlugin != nullptr && !p.PropPlugin->Failed();
}

bool InitProp(Client& c) {
    PropsState& p = PropsOf(c);
    MainForm& m = c.main;
    m.Bank.SetVisible(true);
    m.Bank.ZOrder(0);
    m.SetKeyPreview(true);
    p.ChestResultNames = {};

    const bool loggedIn = c.net.LoggedIn != 0;
    // An object kept by an earlier ExitProp is started again without loading the library.
    if (!p.PropPlugin) {
        if (!loggedIn) {
            NotAvailable(c, "the props plug-in is not available: not logged in");
            return false;
        }
        PluginLoad load = LoadPropPlugin(c.app.ProgramFolder());
        if (!load.plugin) {
            NotAvailable(c, load.reason);
            return false;
        }
        p.PropPlugin = std::move(load.plugin);
        // The handlers are in place before Initdll, so that a failure during the start is traced
        // too.
        WatchPlugin(c, *p.PropPlugin);
    }
    if (!p.PropPlugin || !loggedIn) {
        p.Prop_GameDllState = -1;
        return false;
    }

    // The state stays -1 until both start calls have answered, so PropPluginRuns is false in the
    // meantime.
    p.Prop_GameDllState = -1;
    const int16_t layout = c.win.ScreenScaleY == 1.0f ? kFullLayout : kSmallLayout;
    const bool started = p.PropPlugin->Initdll(
        layout, p.PropInitParam, c.app.ProgramFolder().string(), kPluginConfiguration);
    if (p.PropPlugin->Failed()) return FailedStart(c);
    // A start refused without a failure leaves 0, not -1: the next player information may load and
    // start the plug-in afresh.
    if (!started) {
        p.PropPluginReady = 0;
        p.Prop_GameDllState = 0;
        p.PropPlugin.reset();
        return false;
    }
    const bool chests = p.PropPlugin->GetBaoInfo(p.Chests);
    p.ChestLooksMade = false;
    // Checked before the state is set, or the -1 from the failure handler would be overwritten
    // with a running state.
    if (p.PropPlugin->Failed()) return FailedStart(c);
    p.Prop_GameDllState = chests ? kPropsWithChests : kProps;

    m.ImgProp[0].SetVisible(false);
    m.ImgProp[0].SetEnabled(false);
    for (int i = 1; i < kChestImages; ++i) {
        plat::Image& chest = m.ImgProp.Exists(i) ? m.ImgProp[i] : m.ImgProp.Load(i);
        chest.SetVisible(false);
        chest.SetEnabled(false);
    }
    p.PropPluginReady = On;
    return true;
}

void ExitProp(Client& c, int16_t& flag) {
    PropsState& p = PropsOf(c);
    // A repeated exit, or one after a failure, ends here, so several leaving paths may call this.
    if (p.Prop_GameDllState <= 0) return;
    if (p.PropPlugin) p.PropPlugin->InitExit(flag);
    // A plug-in that failed in its exit stays unavailable.
    p.Prop_GameDllState = p.PropPlugin && p.PropPlugin->Failed() ? -1 : 0;
    p.PropPluginReady = 0;
    p.PropHandEnded = 0;
    p.PropScoreWait = 0;
    HidePropDisplay(c);
}

// The handler runs inside the failing call: the plug-in object stays until the start that failed
// or the window's unload releases it.
void WatchPlugin(Client& c, PropPluginApi& plugin) {
    // Both handlers hold the client by reference, so it must outlive the plug-in object.
    plugin.SetNoticeHandler([&c](const std::string& line) { c.app.Trace(line); });
    plugin.SetFailureHandler([&c](const std::string& reason) {
        c.app.Trace(reason);
        PropsState& p = PropsOf(c);
        // Asked before HidePropDisplay, which clears ChestStageRuns; afterwards a settlement
        // waiting only for the chests would seem not to be due.
        const bool due = SettlementAwaitsPlugin(c);
        p.Prop_GameDllState = -1;
        p.PropPluginReady = 0;
        HidePropDisplay(c);
        SettleWithoutPlugin(c, due);
    });
}

bool SettlementAwaitsPlugin(const Client& c) {
    const PropsState& p = PropsOf(c);
    return IsOn(p.PropHandEnded) || p.ChestStageRuns;
}

// The scheduler's next tick shows the settlement that is owed.
void SettleWithoutPlugin(Client& c, bool settlementDue) {
    PropsState& p = PropsOf(c);
    // Set anew from the caller's earlier answer, since ExitProp has cleared the flag by the time a
    // refused player leads here.
    p.PropHandEnded = settlementDue ? On : 0;
    p.PropScoreWait = 0;
    p.ChestStageRuns = false;
}

void HidePropDisplay(Client& c) {
    MainForm& m = c.main;
    PropsState& p = PropsOf(c);
    m.TimerProp.SetEnabled(false);
    p.ChestCountdownOn = 0;
    p.ChestResultShowing = false;
    p.ChestStageRuns = false;
    // Element 0 is only hidden further down, as InitProp uses it without loading it; the others
    // are loaded again at the next start.
    for (int i = m.ImgProp.UBound(); i >= 1; --i)
        if (m.ImgProp.Exists(i)) m.ImgProp.Unload(i);
    if (m.ImgProp.Exists(0)) {
        m.ImgProp[0].SetVisible(false);
        m.ImgProp[0].SetEnabled(false);
    }
    m.LbProp.SetCaption("");
    m.LbProp.SetVisible(false);
}
