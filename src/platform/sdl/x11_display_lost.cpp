#include "platform/sdl/x11_display_lost.h"

#include <unistd.h>

#include "platform/core/errors.h"
#include "platform/sdllib/x11_library.h"

namespace plat::sdl {

void EndAfterLostDisplay(App& app) {
    static constexpr const char* kLost = "the connection to the display was lost";
    if (!app.Ended()) app.Loop().ReportFailure(nullptr, kLost);
    if (!app.Ended()) {
        try {
            app.End(1, kLost);
        } catch (const ProgramEnded&) {
            // Ended: the process goes below.
        }
    }
    ::_exit(app.ExitCode());
}

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// The program that a loss of the display ends. Xlib's handler takes no data of its own and is
// one for the whole process, so the program it serves is kept beside it, by the guards alone.
App* lostDisplayApp = nullptr;

int EndTheProgram(Display*) {
    if (lostDisplayApp) EndAfterLostDisplay(*lostDisplayApp);
    return 0;  // no program: Xlib ends the process itself
}

}  // namespace

EndOnLostDisplay::EndOnLostDisplay(App& app) {
    const X11Library* x = X11();
    if (!x) return;
    outerHandler_ = x->SetIOErrorHandler(EndTheProgram);
    outerApp_ = lostDisplayApp;
    lostDisplayApp = &app;
    installed_ = true;
}

EndOnLostDisplay::~EndOnLostDisplay() {
    if (!installed_) return;
    X11()->SetIOErrorHandler(outerHandler_);
    lostDisplayApp = outerApp_;
}

#else
EndOnLostDisplay::EndOnLostDisplay(App&) {}
EndOnLostDisplay::~EndOnLostDisplay() = default;
#endif

}  // namespace plat::sdl
