#pragma once
// A lost connection to the X display (the X server ended, or the link to it broke). Xlib would
// end the process there and then with status 1, with nothing of the program's own end done: no
// end in the trace, the lobby's window left hidden. The program ends instead as after an error
// no handler catches, through the loop's failure hook, and only then leaves the process: Xlib
// cannot go on with the display, and nothing may return into it.
#include "platform/core/app.h"

struct _XDisplay;  // Xlib's Display, whose header brings macros this one keeps out

namespace plat::sdl {

// What the loss of the display does, never returning: a program still running ends as after an
// error no handler catches (through the loop's failure hook; where no hook ends it, before the
// program has set one or once what it reaches has gone, the app ends itself with status 1), and
// the process then ends with the program's status. A program that has ended already, for a
// reason of its own, keeps that status, and the hook is not called: what it would reach may be
// gone (the client goes before its windows are closed).
[[noreturn]] void EndAfterLostDisplay(App& app);

// While it lives, the loss of any X display of the process is handed to `app`. Made before SDL
// opens the display and kept until SDL has closed it, so that a loss while SDL starts, while the
// first window is made or while the windows and the display close after the end is caught too.
// Xlib's handler is one for the whole process: guards nest, the inner one giving the handler and
// its app back to the outer one as it goes. Nothing where Xlib cannot be loaded.
class EndOnLostDisplay {
  public:
    explicit EndOnLostDisplay(App& app);
    ~EndOnLostDisplay();
    EndOnLostDisplay(const EndOnLostDisplay&) = delete;
    EndOnLostDisplay& operator=(const EndOnLostDisplay&) = delete;

  private:
    bool installed_ = false;
    App* outerApp_ = nullptr;
    int (*outerHandler_)(_XDisplay*) = nullptr;  // Xlib's handler before this one
};

}  // namespace plat::sdl
