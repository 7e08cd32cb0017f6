#include "window/rules_page.h"

#include "client/client.h"
#include "platform/ui/shell.h"
#include "window/message_lines.h"

std::string RulesPageAddress() {
    return std::string(kOperatorWebHost) + kRulesPagePath;
}

void OpenRulesPage(Client& c) {
    // Without a program to open it the player is told, rather than nothing happening.
    if (!plat::ShellOpen(c.app, RulesPageAddress())) AddToMessageLines(c.main, kNoRulesOpener);
}
