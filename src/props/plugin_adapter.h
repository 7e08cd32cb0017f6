#pragma once
// The props plug-in of a shared library, as the client calls it: PropPluginApi over the
// library's table of C entries (props/plugin_abi.h). A failed entry, or an answer that does not
// fit the client, gives the plug-in up (PropPluginApi::Failed) and its code is not entered
// again. The texts it hands back are cut to the lengths plugin_abi.h gives for their places.
// Destroying the adapter ends the plug-in (its `close`), unless the plug-in was given up; the
// library stays loaded either way (plat::SharedLibrary).
#include <memory>

#include "platform/core/shared_library.h"
#include "props/plugin.h"
#include "props/plugin_abi.h"

// The adapter over a loaded library and the table its entry returned (checked by the loader).
std::unique_ptr<PropPluginApi> MakeLibraryPlugin(plat::SharedLibrary library,
                                                 const TrovelTable& table);
