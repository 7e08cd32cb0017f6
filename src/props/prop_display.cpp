#include "props/prop_display.h"

#include "client/client.h"

// The prop display comes with the props subsystem.
void ClearPropDisplay(Client& c) {
    StandIn(c, "ClearPropDisplay");
}
void AddSystemMessage(Client&, const std::string&) {}
void ShowPropText(Client&, const std::string&, const std::vector<int32_t>&,
                  const std::vector<int32_t>&) {}
