#pragma once
// A folder the program keeps files in (the window registry's, the photos'), made when it is
// missing.
#include <filesystem>
#include <string>

namespace plat {

// Makes the folder, and those above it, when it is missing. Empty when there is a folder at the
// path (or a link to one), else why there is none: the system's words ("Not a directory" for a
// file or a named pipe at its name), or what stands there where the system's words would
// mislead ("a link that leads nowhere", which the system calls "File exists").
std::string MakeFolder(const std::filesystem::path& folder);

}  // namespace plat
