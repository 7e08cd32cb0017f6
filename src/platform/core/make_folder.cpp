/*
 * Creates the folder first, then judges success by what stands at the path.
 */
#include "platform/core/make_folder.h"

#include <cerrno>
#include <cstring>
#include <system_error>

namespace plat {

std::string MakeFolder(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (std::error_code dir; fs::is_directory(folder, dir)) return {};
    std::error_code link;
    if (fs::is_symlink(fs::symlink_status(folder, link)) &&
        fs::status(folder, link).type() == fs::file_type::not_found) {
        return "a link that leads nowhere";
    }
    // With ec clear but no folder there, ENOTDIR's words keep the result from being empty, which
    // means success.
    return ec ? ec.message() : std::strerror(ENOTDIR);
}

}  // namespace plat
