// The table client: builds a Client on the real platform and runs the loop.
#include <memory>
#include <string>

#include "client/client.h"
#include "platform/app.h"
#include "platform/errors.h"
#include "platform/loop.h"
#include "platform/sound/choice.h"
#include "platform/window_registry.h"

namespace {

// The lobby passes one argument string; several arguments are joined with spaces.
std::string CommandLineOf(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        line += argv[i];
    }
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    plat::EventLoop loop(plat::EventLoop::ClockKind::Real);
    plat::WindowRegistry registry(loop, plat::RuntimeDirFromEnvironment());
    plat::App app(loop, registry, plat::ConfigFromEnvironment(argv[0], CommandLineOf(argc, argv)));
    app.SetSound(plat::MakeSound(plat::SoundBackendFromEnvironment(app.Headless()),
                                 [&app](const std::string& line) { app.Trace(line); }));
    auto client = std::make_unique<Client>(app);
    // A run-time error that no handler frame guards ends the program.
    loop.SetFailureHook([&app](plat::EventLoop::Owner, const char* what) {
        try {
            app.End(1, std::string("unhandled run-time error: ") + what);
        } catch (const plat::ProgramEnded&) {
        }
    });
    try {
        client->main.Load();
    } catch (const plat::ProgramEnded& e) {
        return e.code;
    }
    if (app.Ended()) return app.ExitCode();
    return loop.Run();
}
