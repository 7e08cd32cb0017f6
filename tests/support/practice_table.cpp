#include "support/practice_table.h"

#include <cstdio>
#include <fstream>
#include <utility>

#include "platform/render/png.h"
#include "support/real_clock.h"
#include "support/x_server.h"

namespace test {

// A failed ASSERT ends only this function, so a test that must not go on without its programs has
// to check for a fatal failure after the call.
void PracticeTable::Start(const PracticeOptions& options) {
    std::vector<std::string> args = {BuiltProgram("practice-server"),
                                     "--fast",
                                     "--turn-seconds",
                                     std::to_string(options.turnSeconds),
                                     "--seed",
                                     std::to_string(options.seed),
                                     "--video-port",
                                     "0",
                                     "--bot-chat",
                                     options.botChat};
    if (options.props) {
        for (const char* arg : {"--props", "--chest-seats", "0"})
            args.emplace_back(arg);
        const std::filesystem::path tools = home.Path() / "plugin" / "tools";
        std::filesystem::create_directories(tools);
        // The link keeps the name Trovel.so whatever file it leads to, and it is made before any
        // program starts.
        std::filesystem::create_symlink(
            options.plugin.empty()
                ? std::filesystem::path(TC_BINARY_DIR) / "plugin" / "tools" / "Trovel.so"
                : options.plugin,
            tools / "Trovel.so");
    }
    args.insert(args.end(), options.serverArgs.begin(), options.serverArgs.end());
    ASSERT_TRUE(server.Start(args, options.env));
    // The server's first two lines must be its game port and its video port, in this order. The
    // number starts right after the prefix, 10 characters for "listening " and 16 for "video
    // listening ", so "listening 4000" gives 4000.
    auto line = server.ReadLine(5000);
    ASSERT_TRUE(line && line->rfind("listening ", 0) == 0);
    port = std::stoi(line->substr(10));
    line = server.ReadLine(5000);
    ASSERT_TRUE(line && line->rfind("video listening ", 0) == 0);
    videoPort = std::stoi(line->substr(16));
    GiveChatIni(home.Path());
    // Only the client's side changes with a relay; `port` remains the server's own.
    const int clientPort = options.through ? options.through(port) : port;
    const std::string commandLine =
        !options.commandLine.empty() ? options.commandLine
        : options.watch
            ? "watcher$watch$127.0.0.1$" + std::to_string(clientPort) + "$练习桌$2"
            : "alice$TK$127.0.0.1$" + std::to_string(clientPort) +
                  "$练习桌$0$$0$$$1$Lobby Practice$Table$" + (options.props ? "1" : "0") + "$0$";
    const std::string caption = options.watch ? "沃丘山庄" : "Lobby Practice";
    std::filesystem::path trace = TracePath();
    // The pipe and its reader are made before the client starts, so the client finds a reader when
    // it opens its trace. The text still ends up in TracePath(), and the functions that read the
    // trace need not know of the pipe.
    if (options.traceThroughPipe) {
        trace = home.Path() / "trace.pipe";
        tracePipe = std::make_unique<PipeIntoFile>(trace, TracePath());
    }
    std::vector<std::pair<std::string, std::string>> env = {
        {"TABLECLIENT_RUNTIME", runtime.Path().string()},
        {"TABLECLIENT_SOUND", "record"},
        {"TABLECLIENT_TRACE", trace.string()},
        {"TABLECLIENT_CAMERA", "pattern"},
        {"TABLECLIENT_VIDEO_PORT", std::to_string(videoPort)}};
    if (options.launcher.empty()) env.emplace_back("TABLECLIENT_HOME", home.Path().string());
    if (!options.windowed) env.emplace_back("TABLECLIENT_HEADLESS", "1");
    if (options.windowed) env.push_back(kNoSessionBus);
    if (!options.screen.empty()) env.emplace_back("TABLECLIENT_SCREEN", options.screen);
    env.insert(env.end(), options.env.begin(), options.env.end());
    std::vector<std::string> lobbyArgs = {BuiltProgram("lobby-standin"), "--caption", caption};
    if (!options.launcher.empty()) {
        const std::filesystem::path client = home.Path() / "tableclient";
        std::filesystem::copy_file(BuiltProgram("tableclient"), client);
        // The stand-in starts one program with the command line: a script that hands the
        // launcher its process.
        std::string script = "#!/bin/sh\nexec";
        // Each word is quoted so that spaces in it survive, and "$@" passes the client's arguments
        // on unsplit. A launcher of prlimit and --nofile=64 gives: exec 'prlimit' '--nofile=64'
        // '<home>/tableclient' "$@". A word must not hold a single quote itself, as that would end
        // the quoting.
        for (const std::string& word : options.launcher)
            script += " '" + word + "'";
        script += " '" + client.string() + "' \"$@\"\n";
        const std::filesystem::path launch = home.Path() / "launch-client";
        WriteAll(launch, script);
        std::filesystem::permissions(launch, std::filesystem::perms::owner_all);
        lobbyArgs.insert(lobbyArgs.end(), {"--client", launch.string()});
    }
    lobbyArgs.insert(lobbyArgs.end(), {"--", commandLine});
    ASSERT_TRUE(lobby.Start(lobbyArgs, env));
}

void PracticeTable::TearDown() {
    // The output is printed only for a failed test, and before the lobby is told to quit. Server
    // lines are cut to 80 characters.
    if (HasFailure()) {
        for (const std::string& l : lobby.Lines())
            std::printf("lobby: %s\n", l.c_str());
        for (const std::string& l : server.Lines())
            std::printf("server: %.80s\n", l.c_str());
        std::ifstream trace(TracePath());
        for (std::string l; std::getline(trace, l);)
            std::printf("client: %s\n", l.c_str());
    }
    lobby.WriteLine("quit");
    lobby.Wait(5000);
}

bool PracticeTable::PluginLogged(const std::string& start, int ms) const {
    return WaitUntil(
        [&] {
            // The log is opened anew on each try, so a file that does not exist yet just counts as
            // no line so far.
            std::ifstream in(home.Path() / "practice-plugin.log");
            for (std::string line; std::getline(in, line);)
                if (line.rfind(start, 0) == 0) return true;
            return false;
        },
        ms);
}

bool PracticeTable::ScreenshotTo(const std::filesystem::path& png, const std::string& kind) {
    // The request is written under another name and then renamed, so the client can never read
    // half of it. The unnamed stream closes the file at the end of this statement, before the
    // rename.
    std::ofstream(home.Path() / "request.tmp")
        << (kind.empty() ? "" : kind + " ") << png.string() << "\n";
    std::filesystem::rename(home.Path() / "request.tmp", home.Path() / "screenshot.request");
    // The trace is searched from its start, so `png` must be a path not asked for before: an older
    // line with the same path would pass for the answer.
    return TraceShows(TracePath(), "screenshot " + png.string(), 5000);
}

std::vector<std::string> PracticeTable::ServerLines(const std::string& start) const {
    std::vector<std::string> out;
    for (const std::string& l : server.Lines())
        if (l.rfind(start, 0) == 0) out.push_back(l);
    return out;
}

std::optional<plat::Bitmap> PracticeTable::Screenshot(const std::string& kind) {
    // The counter gives every picture a name of its own, which the search of the trace in
    // ScreenshotTo() relies on.
    const std::filesystem::path png = home.Path() / ("shot" + std::to_string(++shots_) + ".png");
    if (!ScreenshotTo(png, kind)) return std::nullopt;
    return plat::render::ReadPng(png);
}

// Lines written before the call count too, so this tells that something has happened at some time,
// not that it happened again.
bool TraceShows(const std::filesystem::path& trace, const std::string& fragment, int ms) {
    return WaitUntil(
        [&] {
            std::ifstream in(trace);
            for (std::string line; std::getline(in, line);)
                if (line.find(fragment) != std::string::npos) return true;
            return false;
        },
        ms, {}, 50);
}

}  // namespace test
