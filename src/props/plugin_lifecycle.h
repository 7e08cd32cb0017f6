#pragma once
// Starting and unloading the props plug-in.
#include <cstdint>

struct Client;

// Whether the plug-in runs, so that calls may reach it.
bool PropPluginRuns(const Client& c);
// Prepares the table for the props plug-in and starts it: the bank image shows in front and the
// main window previews every key from then on.
void InitProp(Client& c);
// Shuts the plug-in down (only while it is running); flag goes to the plug-in, 1 when the main
// window unloads.
void ExitProp(Client& c, int16_t& flag);
