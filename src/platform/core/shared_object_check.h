#pragma once
// The look at a shared library's file before the dynamic loader maps it. The loader maps each
// segment as its header says and touches it; a library cut short (an interrupted copy or update,
// a full disk) would be mapped past the file's end, and touching that ends the process (SIGBUS).
#include <filesystem>
#include <string>

namespace plat {

// Whether the file at `path` is a shared object for this machine (class, byte order, processor,
// type) whose every part the dynamic loader reads lies inside the file: its program headers,
// each segment's bytes, the dynamic section and the tables it names, and its section headers.
// Reads only the headers and tables, never the code. When not, `why` says what is wrong.
bool CheckSharedObject(const std::filesystem::path& path, std::string& why);

}  // namespace plat
