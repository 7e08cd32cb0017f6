#pragma once
// The look at a shared library's file before the dynamic loader maps it. The loader maps each
// segment as its header says and touches it; a library cut short (an interrupted copy or update,
// a full disk) would be mapped past the file's end, and touching that ends the process (SIGBUS).
#include <string>

namespace plat {

// Empty when the open file `fd` is a shared object for this machine (class, byte order,
// processor, type) whose every part the dynamic loader reads lies inside the file: its program
// headers, each segment's bytes, the dynamic section and the tables it names, and its section
// headers; else what is wrong. Reads only the headers and tables, never the code.
std::string CheckSharedObject(int fd);

}  // namespace plat
