#include "platform/core/program_file.h"

#include <sys/auxv.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace plat {
namespace {

namespace fs = std::filesystem;

// One argument of the command line the system started the process with, and where it begins
// in that command line.
struct Argument {
    std::string text;
    size_t offset = 0;
};

// The command line as the system started the process, the loader's own arguments included (the
// loader hides them from the program, not from the system).
std::vector<Argument> CommandLineAsStarted() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string all{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<Argument> args;
    for (size_t at = 0; at < all.size();) {
        const size_t end = std::min(all.find('\0', at), all.size());
        args.push_back({all.substr(at, end - at), at});
        at = end + 1;
    }
    return args;
}

// The address at which that command line lies in the process's memory; 0 when it cannot be told.
uintptr_t CommandLineAddress() {
    std::ifstream in("/proc/self/stat");
    std::string stat;
    std::getline(in, stat);
    // The process's name comes second, in parentheses, and may hold spaces and parentheses of
    // its own; the fields after it are numbers, the 48th of them all the address.
    const size_t name = stat.rfind(')');
    if (name == std::string::npos) return 0;
    const char* field = stat.c_str() + name + 1;
    for (int number = 3; number <= 48; ++number) {
        char* end = nullptr;
        const unsigned long long value = std::strtoull(field, &end, 10);
        if (end == field) return 0;
        if (number == 48) return static_cast<uintptr_t>(value);
        field = end;
    }
    return 0;
}

// The file mapped where this code lies: the program's, which holds the platform layer.
fs::path FileOfThisCode() {
    const auto here = reinterpret_cast<uintptr_t>(&FileOfThisCode);
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        uintptr_t from = 0, to = 0;
        if (std::sscanf(line.c_str(), "%" SCNxPTR "-%" SCNxPTR, &from, &to) != 2) continue;
        if (here < from || here >= to) continue;
        const size_t path = line.find('/');
        return path == std::string::npos ? fs::path() : fs::path(line.substr(path));
    }
    return {};
}

}  // namespace

ProgramStart HowThisProgramStarted() {
    ProgramStart start;
    std::error_code ec;
    // The system loaded the program's interpreter for it (AT_BASE, where the interpreter lies)
    // only when it started the program itself; else the image it started is the loader.
    if (::getauxval(AT_BASE) != 0) {
        start.file = fs::read_symlink("/proc/self/exe", ec);
        return start;
    }
    const std::vector<Argument> args = CommandLineAsStarted();
    // The loader points AT_EXECFN at the argument it took for the program (glibc 2.36 and
    // later). An older loader leaves the loader's own name there: the program is then the first
    // argument that names the file this code was loaded from.
    const uintptr_t named = ::getauxval(AT_EXECFN);
    const uintptr_t commandLine = CommandLineAddress();
    size_t program = 0;
    for (size_t i = 1; i < args.size() && program == 0; ++i)
        if (commandLine != 0 && commandLine + args[i].offset == named) program = i;
    if (program == 0) {
        const fs::path code = FileOfThisCode();
        for (size_t i = 1; i < args.size() && program == 0; ++i)
            if (!code.empty() && fs::equivalent(args[i].text, code, ec)) program = i;
    }
    if (program == 0) return start;
    for (size_t i = 0; i < program; ++i)
        start.loader.push_back(args[i].text);
    start.file = fs::weakly_canonical(fs::absolute(args[program].text, ec), ec);
    if (ec) start.file.clear();
    return start;
}

}  // namespace plat
