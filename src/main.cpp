// The table client: builds a Client on the real platform and runs the loop.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "client/client.h"
#include "platform/core/app.h"
#include "platform/core/child_signal.h"
#include "platform/core/descriptor_limit.h"
#include "platform/core/errors.h"
#include "platform/core/loop.h"
#include "platform/core/window_registry.h"
#include "platform/core/write_signals.h"
#include "platform/render/headless_presenter.h"
#include "platform/sdl/sdl_presenter.h"
#include "platform/sdl/video_session.h"
#include "platform/sound/choice.h"
#include "platform/ui/presenter.h"
#include "platform/ui/timer.h"
#include "window/anigif/first_frame.h"
#include "window/main_form.h"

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
    // A file-size limit or a trace pipe whose reader went fails the write, not the program.
    plat::LetRefusedWritesFail();
    // A launcher that ignored the end of its children does not take the client's from it.
    plat::LetChildrenBeWaitedFor();
    // A launcher's low open-file limit is raised to what the table needs, within its hard limit,
    // beside the descriptors the launcher left open.
    const uint64_t openAtStart = plat::DescriptorsOpenBeyondStandard();
    plat::MakeRoomForDescriptors(plat::kDescriptorsToPlay + openAtStart);
    plat::EventLoop loop(plat::EventLoop::ClockKind::Real);
    plat::WindowRegistry registry(loop, plat::RuntimeDirFromEnvironment());
    plat::AppConfig config = plat::ConfigFromEnvironment(argv[0], CommandLineOf(argc, argv));
    config.descriptorsOpenAtStart = openAtStart;
    plat::App app(loop, registry, std::move(config));

    // With a display, the screen is the display's unless TABLECLIENT_SCREEN sets a size;
    // a display that cannot be opened leaves the client headless. The session outlives the
    // presenter and goes before the app: a display lost from its opening to its closing ends the
    // app.
    std::unique_ptr<plat::sdl::VideoSession> video;
    if (!app.Headless()) {
        video = std::make_unique<plat::sdl::VideoSession>(app);
        if (!video->Ok()) {
            std::fprintf(stderr, "tableclient: no display (%s), running headless\n",
                         video->Why().c_str());
            video.reset();
            app.SetHeadless();
        } else if (!app.Config().screenSizeSet) {
            if (auto size = video->DesktopSize()) app.SetScreenSize(size->first, size->second);
        }
    }
    // The program's picture loader reads GIF with the project's own decoder.
    app.SetGifDecoder(
        [](std::span<const uint8_t> bytes) { return anigif::DecodeGifFirstFrame(bytes); });
    app.SetSound(plat::MakeSound(plat::SoundBackendFromEnvironment(app.Headless()),
                                 [&app](const std::string& line) { app.Trace(line); }));

    std::unique_ptr<plat::Presenter> presenter;
    if (!app.Headless()) {
        if (auto sdl = plat::sdl::SdlPresenter::Open(app)) {
            sdl->Install();
            presenter = std::move(sdl);
        }
    }
    if (!presenter) {
        auto headless = std::make_unique<plat::render::HeadlessPresenter>(app);
        headless->Install();
        presenter = std::move(headless);
    }

    auto client = std::make_unique<Client>(app);
    // For bench/startup_bench: one line on standard error when start-up is done and the loop
    // runs, and one at the scheduler's first tick.
    if (const char* probe = std::getenv("TABLECLIENT_STARTUP_PROBE"); probe && *probe) {
        loop.ScheduleAt(
            loop.Now(), [] { std::fputs("startup: loop running\n", stderr); }, nullptr);
        plat::Timer& bong = client->main.TimerBong;
        bong.OnTimer = [tick = bong.OnTimer, first = true]() mutable {
            if (first) std::fputs("startup: first tick\n", stderr);
            first = false;
            if (tick) tick();
        };
    }
    // A run-time error that no handler frame guards ends the program, the lobby's window
    // restored first.
    Client& c = *client;
    loop.SetFailureHook(EndAfterUnhandledErrors(c));
    int code = 0;
    try {
        try {
            client->main.Load();
        } catch (const std::exception& e) {
            EndAfterUnhandledError(c, e.what());
        }
        code = app.Ended() ? app.ExitCode() : loop.Run();
    } catch (const plat::ProgramEnded& e) {
        code = e.code;
    }
    client.reset();
    return code;
}
