#pragma once
// The rules page of the game, opened in the desktop's web browser.
#include <string>

struct Client;

// The operator's web host, where the rules page lives.
inline constexpr const char* kOperatorWebHost = "http://www.dailan-mahjong.example";
// The page of the rules on that host.
inline constexpr const char* kRulesPagePath = "/gameinfo/dlqlyx/index.php";

// The line the player reads when the desktop has no program to open the page with.
inline constexpr const char* kNoRulesOpener = "没有打开网页的程序，无法显示规则页面。";

std::string RulesPageAddress();
// Opens the rules page with the desktop's opener.
void OpenRulesPage(Client& c);
