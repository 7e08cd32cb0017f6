#pragma once
// Hosting of the props plug-in: what the rest of the client calls.
#include <cstdint>
#include <string>
#include <vector>

struct Client;

// Prepares the table for the props plug-in and starts it: the bank image shows in front and the
// main window previews every key from then on.
void InitProp(Client& c);
// Shuts the plug-in down (only while it is running).
void ExitProp(Client& c, int16_t& flag);
void AddSystemMessage(Client& c, const std::string& text);
void ShowPropText(Client& c, const std::string& text, const std::vector<int32_t>& geometry,
                  const std::vector<int32_t>& style);
void StartChestRound(Client& c);
void OpenChest(Client& c, int16_t index);
