#pragma once
// A window's title in the legacy properties that window managers of the X11 core protocol read.
// SDL names a window by _NET_WM_NAME and by WM_NAME typed UTF8_STRING; a manager that knows only
// the ICCCM's encodings (twm) shows that as Latin-1 bytes, and titles a window with an empty name
// "Untitled". WM_NAME and WM_ICON_NAME are set again here as a STRING where the title is Latin-1
// and as COMPOUND_TEXT otherwise, beside SDL's _NET_WM_NAME, which managers that know it prefer.
#include <SDL.h>

#include <string>

namespace plat::sdl {

// Sets the legacy title properties of an SDL window on X11; elsewhere it does nothing.
void SetLegacyTitle(SDL_Window* window, const std::string& utf8);

}  // namespace plat::sdl
