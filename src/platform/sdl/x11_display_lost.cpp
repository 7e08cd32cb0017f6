#include "platform/sdl/x11_display_lost.h"

#include <unistd.h>

#include "platform/sdllib/x11_library.h"

namespace plat::sdl {

void EndAfterLostDisplay(App& app) {
    if (!app.Ended()) app.Loop().ReportFailure(nullptr, "the connection to the display was lost");
    ::_exit(app.Ended() ? app.ExitCode() : 1);
}

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// Xlib's own handler of a lost connection ends the process; this one leaves the end to the
// display's exit handler, which Xlib calls once it returns.
int LeaveTheEndToTheDisplay(Display*) {
    return 0;
}

void DisplayLost(Display*, void* data) {
    EndAfterLostDisplay(*static_cast<App*>(data));
}

}  // namespace

EndOnLostDisplay::EndOnLostDisplay(SDL_Window* window, App& app) {
    Display* display = nullptr;
    const X11Library* x = X11Of(window, display);
    if (!x || !x->SetIOErrorExitHandler) return;
    x->SetIOErrorHandler(LeaveTheEndToTheDisplay);
    x->SetIOErrorExitHandler(display, DisplayLost, &app);
    display_ = display;
}

EndOnLostDisplay::~EndOnLostDisplay() {
    if (display_) X11()->SetIOErrorExitHandler(static_cast<Display*>(display_), nullptr, nullptr);
}

#else
EndOnLostDisplay::EndOnLostDisplay(SDL_Window*, App&) {}
EndOnLostDisplay::~EndOnLostDisplay() = default;
#endif

}  // namespace plat::sdl
