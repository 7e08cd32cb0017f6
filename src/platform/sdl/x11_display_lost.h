#pragma once
// A lost connection to the X display (the X server ended, or the link to it broke). Xlib would
// end the process there and then with status 1, with nothing of the program's own end done: no
// end in the trace, the lobby's window left hidden. The program ends instead as after an error
// no handler catches, through the loop's failure hook, and only then leaves the process: Xlib
// cannot go on with the display, and nothing may return into it.
#include <SDL.h>

#include "platform/core/app.h"

namespace plat::sdl {

// What the loss of the display does, never returning: a program still running ends as after an
// error no handler catches (through the loop's failure hook), and the process then ends with
// the program's status. A program that has ended already, for a reason of its own, keeps that
// status, and the hook is not called: what it would reach may be gone (the client goes before
// its windows are closed).
[[noreturn]] void EndAfterLostDisplay(App& app);

// While it lives, the loss of the display of `window` is handed to `app`'s loop as a failure.
// Nothing where the display is not X11, or where its Xlib cannot hand the loss over (before
// version 1.7).
class EndOnLostDisplay {
  public:
    EndOnLostDisplay(SDL_Window* window, App& app);
    // Xlib's own end again, for a display that outlives this.
    ~EndOnLostDisplay();
    EndOnLostDisplay(const EndOnLostDisplay&) = delete;
    EndOnLostDisplay& operator=(const EndOnLostDisplay&) = delete;

  private:
    void* display_ = nullptr;  // Xlib's Display, kept out of this header with Xlib's macros
};

}  // namespace plat::sdl
