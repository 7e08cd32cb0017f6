#pragma once
// The scheduler's relay of the props plug-in: the plug-in's outgoing items carried out by kind,
// the end of a hand waiting for the plug-in's results, and the chest countdown.

struct Client;

// One run of the relay, while the plug-in is ready. False when the rest of the tick is to be
// skipped: the plug-in went away during its items, or a hand ended with it gone.
bool PluginRelay(Client& c);
