#include "props/prop_host.h"

#include "client/client.h"
#include "connection/flags.h"

namespace {

// The kind of rec_state that tells the connection's state.
constexpr int32_t kConnectionState = 3;

}  // namespace

bool PropPluginRuns(const Client& c) {
    return c.props.Prop_GameDllState > 0 && c.props.PropPlugin != nullptr;
}

void TellPluginConnected(Client& c, bool connected) {
    if (!PropPluginRuns(c)) return;
    int16_t flag = connected ? On : 0;
    c.props.PropPlugin->rec_state(kConnectionState, flag, kNoSeat);
}

void PassPacketToPlugin(Client& c, Packet& packet) {
    if (PropPluginRuns(c)) c.props.PropPlugin->Rec_MSG(packet);
}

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
