#pragma once
// The Xlib calls the presenter makes beside SDL, taken from the library that SDL's X11 driver has
// loaded (the program does not link Xlib itself), and the display and window of an SDL window.
// Only sources built outside the unity batches include this header: it brings Xlib's macros.
#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace plat::sdl {

struct Xlib {
    decltype(&::Xutf8TextListToTextProperty) Utf8TextListToTextProperty;
    decltype(&::XSetWMName) SetWMName;
    decltype(&::XSetWMIconName) SetWMIconName;
    decltype(&::XFree) Free;
    decltype(&::XGetInputFocus) GetInputFocus;
};

// The calls, once SDL's X11 driver runs; nullptr before, and where they cannot be found.
const Xlib* XlibCalls();

// The X display and window of an SDL window on X11; false for another driver or no window.
bool X11WindowOf(SDL_Window* window, Display*& display, ::Window& xwindow);

}  // namespace plat::sdl
#endif
