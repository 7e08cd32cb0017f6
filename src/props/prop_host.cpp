#include "props/prop_host.h"

#include "client/client.h"

// The props host comes with the props subsystem; until then no plug-in runs.
void InitProp(Client& c) {
    // The first steps, which the window relies on whether or not the plug-in then starts.
    c.main.Bank.SetVisible(true);
    c.main.Bank.ZOrder(0);
    c.main.SetKeyPreview(true);
}
void ExitProp(Client& c, int16_t&) {
    if (c.props.Prop_GameDllState <= 0) return;
    c.props.Prop_GameDllState = 0;
    c.props.PropPluginReady = 0;
}
void AddSystemMessage(Client&, const std::string&) {}
void ShowPropText(Client&, const std::string&, const std::vector<int32_t>&,
                  const std::vector<int32_t>&) {}
void StartChestRound(Client& c) {
    c.props.ChestCountdownOn = -1;
    c.net.ChestTick = 0;
    c.props.ChestCountdown = 5;
}
void OpenChest(Client&, int16_t) {}
