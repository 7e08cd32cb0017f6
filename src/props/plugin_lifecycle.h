#pragma once
// Starting and unloading the props plug-in.
#include <cstdint>

struct Client;
class PropPluginApi;

// The plug-in's configuration name: it is started with it, and starts again from its .xml after
// a hand.
inline constexpr const char* kPluginConfiguration = "newwqp";

// Whether the plug-in runs, so that calls may reach it.
bool PropPluginRuns(const Client& c);
// Prepares the table for the props plug-in and starts it: the bank image shows in front and the
// main window previews every key from then on; the plug-in's library is loaded when there is no
// plug-in yet. True when the plug-in started; why it is unavailable goes to the trace.
bool InitProp(Client& c);
// Shuts the plug-in down (only while it is running); flag goes to the plug-in, 1 when the main
// window unloads. The plug-in object stays for the next start.
void ExitProp(Client& c, int16_t& flag);
// Makes the host hear of the plug-in's failure (a failed call makes it unavailable for the run)
// and trace what of its answers the client left out.
void WatchPlugin(Client& c, PropPluginApi& plugin);
// The plug-in went away while the table is kept (a refused player, a failed call): a settlement
// that waited for it is shown by the scheduler's next tick. settlementDue: it waited when the
// plug-in went.
void SettleWithoutPlugin(Client& c, bool settlementDue);
// The prop pictures and the props label cleared as an unload leaves them, the props timer and
// the chests stopped.
void HidePropDisplay(Client& c);
// Whether the hand's settlement waits for the plug-in: its results, or its chests.
bool SettlementAwaitsPlugin(const Client& c);
