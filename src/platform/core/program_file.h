#pragma once
// The running program's own file, and how it was started. Started by the system, the program is
// the process's image (/proc/self/exe); started through the dynamic loader
// (`ld-linux-x86-64.so.2 [OPTIONS] PROGRAM ARGS`, as bundles with libraries of their own start
// it), the image is the loader, and the program is the file named among the loader's arguments:
// the first of the program's own arguments, which are the last ones of the command line as the
// system started the process (however many the loader's options take, and whatever they name).
#include <filesystem>
#include <string>
#include <vector>

namespace plat {

struct ProgramStart {
    // The program's file, with no link in its path; empty when it cannot be told.
    std::filesystem::path file;
    // Started through the loader: the loader's own arguments before the program's path, its
    // name first and then its options (such as --library-path DIR). Empty when the system
    // started the program itself.
    std::vector<std::string> loader;
};

ProgramStart HowThisProgramStarted();

}  // namespace plat
