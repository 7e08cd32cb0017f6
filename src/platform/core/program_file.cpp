#include "platform/core/program_file.h"

#include <sys/auxv.h>

#include <algorithm>
#include <cstdint>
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

// The address at which that command line lies in the process's memory (the 48th field of
// /proc/self/stat); 0 when it cannot be told.
uintptr_t CommandLineAddress() {
    std::ifstream in("/proc/self/stat");
    std::string stat;
    std::getline(in, stat);
    // The process's name comes second, in parentheses, and may hold spaces and parentheses of
    // its own; then comes its state, one letter, and the fields after it are numbers.
    const size_t name = stat.rfind(')');
    if (name == std::string::npos || name + 3 >= stat.size()) return 0;
    const char* field = stat.c_str() + name + 3;
    for (int number = 4; number <= 48; ++number) {
        char* end = nullptr;
        const unsigned long long value = std::strtoull(field, &end, 10);
        if (end == field) return 0;
        if (number == 48) return static_cast<uintptr_t>(value);
        field = end;
    }
    return 0;
}

// The number of the program's own arguments, its name included, as its main function gets them:
// the loader's options are not among them. The system's start hands them to the program's
// constructors before anything else of the program runs; the count is written there once and
// only read afterwards. 0 when no start handed it over.
int programArguments = 0;

__attribute__((constructor)) void NoteProgramArguments(int argc, char**, char**) {
    programArguments = argc;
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
    // The program's own arguments are the last ones, the loader's (its name, then its options
    // and their values, which may name the program's file too) those before them.
    size_t program = 0;
    const auto count = static_cast<size_t>(std::max(programArguments, 0));
    if (count >= 1 && count < args.size()) program = args.size() - count;
    // Without the count, the loader points AT_EXECFN at the argument it took for the program
    // (glibc 2.36 and later; an older loader leaves its own name there).
    const uintptr_t named = ::getauxval(AT_EXECFN);
    const uintptr_t commandLine = CommandLineAddress();
    for (size_t i = 1; i < args.size() && program == 0; ++i)
        if (commandLine != 0 && commandLine + args[i].offset == named) program = i;
    if (program == 0) return start;
    for (size_t i = 0; i < program; ++i)
        start.loader.push_back(args[i].text);
    start.file = fs::weakly_canonical(fs::absolute(args[program].text, ec), ec);
    if (ec) start.file.clear();
    return start;
}

}  // namespace plat
