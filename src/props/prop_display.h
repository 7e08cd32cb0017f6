#pragma once
// What the props plug-in shows on the table: the system lines it sends, its timed prop texts,
// and the clearing of its display before a hand.
#include <cstdint>
#include <string>
#include <vector>

struct Client;

// Clears the prop display once for each coming hand.
void ClearPropDisplay(Client& c);
void AddSystemMessage(Client& c, const std::string& text);
void ShowPropText(Client& c, const std::string& text, const std::vector<int32_t>& geometry,
                  const std::vector<int32_t>& style);
