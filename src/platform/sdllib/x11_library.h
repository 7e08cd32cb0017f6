#pragma once
// Xlib, as far as the platform calls it beside SDL: the library that SDL's X11 driver loads (the
// program does not link Xlib itself), and the display and window of an SDL window on X11. Only
// the sources built outside the unity batches include this header: it brings Xlib's macros.
#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace plat::sdl {

// The entry points, named after the functions without their leading "X".
struct X11Library {
#define TC_X11_ENTRY(name) decltype(&X##name) name;
#include "platform/sdllib/x11_entries.inc"
#undef TC_X11_ENTRY
};

// The X display and window of an SDL window; false for another video driver or no window.
bool X11WindowOf(SDL_Window* window, Display*& display, ::Window& xwindow);
// The entry points, Xlib loaded when SDL has not loaded it yet (the handler of a lost display is
// set before SDL opens the display); nullptr where they cannot be found.
const X11Library* X11();
// The entry points and the display of an SDL window on X11; nullptr for another video driver,
// no window, or entry points that cannot be found.
const X11Library* X11Of(SDL_Window* window, Display*& display);

}  // namespace plat::sdl
#endif
