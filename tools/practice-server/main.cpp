// The practice server: a game server for the table client with three bots at every table, so
// that a player can sit down and play whole hands. Prints one flushed line per event (see
// session.h and table_host.h); ends with the process.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "options.h"
#include "platform/core/loop.h"
#include "platform/core/program_file.h"
#include "server.h"

int main(int argc, char** argv) {
    practice::ServerOptions options;
    // The page the build wrote, unless the command line names another folder.
    options.pageFolder = PRACTICE_PAGE_FOLDER;
    if (auto error =
            practice::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), options)) {
        std::fprintf(stderr, "practice-server: %s\n%s\n", error->c_str(), practice::kUsage);
        return 2;
    }
    if (options.help) {
        std::printf("%s\n", practice::kUsage);
        return 0;
    }
    // The bots say the client's quick phrases: the chat.ini the build puts beside both programs.
    if (options.chatIni.empty())
        options.chatIni = plat::HowThisProgramStarted().file.parent_path() / "chat.ini";
    plat::EventLoop loop(plat::EventLoop::ClockKind::Real);
    practice::PracticeServer server(loop, options, [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    });
    if (!server.Listen()) {
        std::fprintf(stderr, "practice-server: cannot listen on %s:%d\n", options.address.c_str(),
                     options.port);
        return 1;
    }
    return loop.Run();
}
