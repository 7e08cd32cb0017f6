/*
 * Turns a program folder into a plug-in object through checks that stop at the first failure: the
 * file, the library, its entry symbol, the returned table, the table's version and size, and its
 * members. A failure comes back as a PluginLoad with a null plugin, a problem kind and a worded
 * reason; success carries the plug-in and leaves the problem at None. The open library stays a
 * local until the last check has passed, then moves into the adapter together with the table.
 */
#include "props/plugin_library.h"

#include <system_error>

#include "platform/core/shared_library.h"
#include "props/plugin_abi.h"
#include "props/plugin_adapter.h"

namespace {

// The plugin pointer stays null here, which is what InitProp tests; the shared prefix makes each
// reason a full line for the trace.
PluginLoad Problem(PluginProblem problem, std::string reason) {
    PluginLoad load;
    load.problem = problem;
    load.reason = "the props plug-in is not available: " + std::move(reason);
    return load;
}

// The first entry of the table that is missing; nullptr when there is none.
const char* MissingMember(const TrovelTable& t) {
    // Casting to plain addresses lets functions of different signatures share one array. A new
    // table member needs its own line here, or a null one passes the check.
    const std::pair<const void*, const char*> members[] = {
        {reinterpret_cast<const void*>(t.Initdll), "Initdll"},
        {reinterpret_cast<const void*>(t.GetBaoInfo), "GetBaoInfo"},
        {reinterpret_cast<const void*>(t.CheckSendBuff), "CheckSendBuff"},
        {reinterpret_cast<const void*>(t.GetSendBuff), "GetSendBuff"},
        {reinterpret_cast<const void*>(t.Rec_MSG), "Rec_MSG"},
        {reinterpret_cast<const void*>(t.InitShowEnd), "InitShowEnd"},
        {reinterpret_cast<const void*>(t.GetScoreInfo), "GetScoreInfo"},
        {reinterpret_cast<const void*>(t.InitShowNext), "InitShowNext"},
        {reinterpret_cast<const void*>(t.ShowGif), "ShowGif"},
        {reinterpret_cast<const void*>(t.SetUserinfo), "SetUserinfo"},
        {reinterpret_cast<const void*>(t.ClearUser), "ClearUser"},
        {reinterpret_cast<const void*>(t.Ainit), "Ainit"},
        {reinterpret_cast<const void*>(t.rec_state), "rec_state"},
        {reinterpret_cast<const void*>(t.SetKeyDown), "SetKeyDown"},
        {reinterpret_cast<const void*>(t.setbankstate), "setbankstate"},
        {reinterpret_cast<const void*>(t.FixBuffPos), "FixBuffPos"},
        {reinterpret_cast<const void*>(t.ShowWqVideo), "ShowWqVideo"},
        {reinterpret_cast<const void*>(t.UpdataMyProp), "UpdataMyProp"},
        {reinterpret_cast<const void*>(t.InitExit), "InitExit"},
        {reinterpret_cast<const void*>(t.close), "close"},
    };
    for (const auto& [entry, name] : members)
        if (!entry) return name;
    return nullptr;
}

}  // namespace

std::filesystem::path PropPluginFile(const std::filesystem::path& programFolder) {
    return programFolder / (std::string(TROVEL_LIBRARY_PATH) + plat::kSharedLibrarySuffix);
}

PluginLoad LoadPropPlugin(const std::filesystem::path& programFolder) {
    const std::filesystem::path file = PropPluginFile(programFolder);
    std::error_code ec;
    // The error_code overload returns false instead of throwing when the lookup itself fails, so
    // such a path also ends as NoFile.
    if (!std::filesystem::is_regular_file(file, ec)) {
        return Problem(PluginProblem::NoFile, "no library " + file.string());
    }
    std::string error;
    plat::SharedLibrary library = plat::SharedLibrary::Open(file, error);
    if (!library.IsOpen()) return Problem(PluginProblem::NotALibrary, error);
    auto entry = reinterpret_cast<TrovelEntryFunction>(library.Symbol(TROVEL_ENTRY_SYMBOL));
    if (!entry) {
        return Problem(PluginProblem::NoEntry,
                       file.string() + " exports no " + TROVEL_ENTRY_SYMBOL);
    }
    const TrovelTable* table = entry();
    if (!table) return Problem(PluginProblem::NoTable, "its entry gave no table");
    // This must precede the member check: in a table of another layout the pointers would be read
    // at the wrong offsets.
    if (table->version != TROVEL_ABI_VERSION || table->size != sizeof(TrovelTable)) {
        return Problem(PluginProblem::OtherVersion,
                       "its table is of version " + std::to_string(table->version) + " with " +
                           std::to_string(table->size) + " bytes, the client's of version " +
                           std::to_string(TROVEL_ABI_VERSION) + " with " +
                           std::to_string(sizeof(TrovelTable)) + " bytes");
    }
    if (const char* missing = MissingMember(*table)) {
        return Problem(PluginProblem::MissingMember, std::string("its table lacks ") + missing);
    }
    PluginLoad load;
    // The library goes in with the table because the table's pointers lead into its code, which
    // must stay loaded while they can be called.
    load.plugin = MakeLibraryPlugin(std::move(library), *table);
    return load;
}
