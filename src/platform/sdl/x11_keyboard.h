#pragma once
// Who holds the keyboard of an X display. A window manager that gives the keyboard to the window
// under the pointer hands it to no window at all (PointerRoot) when the pointer goes into a
// window it does not manage, such as a pop-up of the program mapped under the pointer; SDL then
// delivers the keys to none of the program's windows. It does so too when a window of the
// program that held the keyboard goes away while the pointer rests on the bare screen.
#include <SDL.h>

namespace plat::sdl {

// Whether no window holds the keyboard of the display that `window` is on: its input focus is
// none, the root window or whatever lies under the pointer. False where the display is not X11
// or cannot tell.
bool KeyboardUnheld(SDL_Window* window);
// Whether the pointer of the display that `window` is on is over no window at all, only the
// bare screen (the root window). False where the display is not X11 or cannot tell.
bool PointerOverBareScreen(SDL_Window* window);

}  // namespace plat::sdl
