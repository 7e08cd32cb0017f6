#include "window/rules_page.h"

#include "client/client.h"
#include "platform/ui/shell.h"

std::string RulesPageAddress() {
    return std::string(kOperatorWebHost) + kRulesPagePath;
}

void OpenRulesPage(Client& c) {
    // Whether the page opens is not the program's concern.
    plat::ShellOpen(c.app, RulesPageAddress());
}
