#pragma once
// The rules page of the game, opened in the desktop's web browser.
#include <string>

struct Client;

// The operator's web host, where the rules page lives.
inline constexpr const char* kOperatorWebHost = "http://www.dailan-mahjong.example";
// The page of the rules on that host.
inline constexpr const char* kRulesPagePath = "/gameinfo/dlqlyx/index.php";

std::string RulesPageAddress();
// Opens the rules page with the desktop's opener.
void OpenRulesPage(Client& c);
