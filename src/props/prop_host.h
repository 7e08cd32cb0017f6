#pragma once
// Hosting of the props plug-in: what the rest of the client calls.
#include <cstdint>
#include <string>
#include <vector>

#include "connection/packet_format.h"

struct Client;

// What setbankstate tells the plug-in when a window of the table opens over its bank.
constexpr int32_t kBankCovered = 2;

// Whether the plug-in runs, so that calls may reach it.
bool PropPluginRuns(const Client& c);
// Tells a running plug-in whether the game connection is up (rec_state kind 3).
void TellPluginConnected(Client& c, bool connected);
// A received packet of the plug-in goes to it whole; nothing when it does not run.
void PassPacketToPlugin(Client& c, Packet& packet);

// Prepares the table for the props plug-in and starts it: the bank image shows in front and the
// main window previews every key from then on.
void InitProp(Client& c);
// Shuts the plug-in down (only while it is running).
void ExitProp(Client& c, int16_t& flag);
void AddSystemMessage(Client& c, const std::string& text);
void ShowPropText(Client& c, const std::string& text, const std::vector<int32_t>& geometry,
                  const std::vector<int32_t>& style);
