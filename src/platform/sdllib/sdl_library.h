#pragma once
// SDL2 and SDL2_ttf, loaded when the program first needs them: a window, the sound card or text.
// The two libraries bring some fifty others along (the window systems, the sound servers, the
// font shaping), which take a headless client's start-up tens of milliseconds to map and set up
// when it may never draw a line of text. When a library cannot be loaded, what needs it is not
// available (no window, no sound, no text), as on a system without it.
#include <SDL.h>
#include <SDL_syswm.h>
#include <SDL_ttf.h>

namespace plat::sdl {

// The entry points the platform uses, as loaded; named after the functions without "SDL_".
struct SdlLibrary {
#define TC_SDL_ENTRY(name) decltype(&SDL_##name) name;
#include "platform/sdllib/sdl_entries.inc"
#undef TC_SDL_ENTRY
};

// The same for SDL2_ttf, without "TTF_".
struct TtfLibrary {
#define TC_TTF_ENTRY(name) decltype(&TTF_##name) name;
#include "platform/sdllib/ttf_entries.inc"
#undef TC_TTF_ENTRY
};

// Whether the library could be loaded (the first call loads it).
bool SdlAvailable();
bool TtfAvailable();
// The entry points; only after SdlAvailable() / TtfAvailable() said yes.
const SdlLibrary& Sdl();
const TtfLibrary& Ttf();

}  // namespace plat::sdl
