#pragma once
// Loading the props plug-in: the shared library plugin/tools/Trovel.so under the program folder,
// its one entry, and the check of the table the entry returns. What it yields is the plug-in as
// the client calls it (PropPluginApi), or why there is none.
#include <filesystem>
#include <memory>
#include <string>

#include "props/plugin.h"

// Why a plug-in could not be loaded.
enum class PluginProblem {
    None,
    NoFile,         // no library file
    NotALibrary,    // the file does not load as a library
    NoEntry,        // the library exports no entry
    NoTable,        // the entry gave no table
    OtherVersion,   // the table is of another version or size
    MissingMember,  // the table lacks an entry
};

struct PluginLoad {
    std::unique_ptr<PropPluginApi> plugin;  // none when there is a problem
    PluginProblem problem = PluginProblem::None;
    std::string reason;  // the problem in words, for the trace
};

// The library's file under a program folder.
std::filesystem::path PropPluginFile(const std::filesystem::path& programFolder);
// Loads the plug-in of a program folder. Nothing of the plug-in runs but its entry.
PluginLoad LoadPropPlugin(const std::filesystem::path& programFolder);
