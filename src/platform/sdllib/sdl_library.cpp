/*
 * Loads SDL2, SDL2_ttf and Xlib with dlopen and fills one table of function pointers for each. A
 * table exists only when its library opened and its symbols were all found. The loaders run once,
 * from function-local statics, and a failure is kept just like a success, so there is no second
 * attempt.
 */
#include "platform/sdllib/sdl_library.h"

#include "platform/sdllib/x11_library.h"

#include <dlfcn.h>

#include <optional>

namespace plat::sdl {
namespace {

template <class F>
bool Find(void* library, const char* name, F& entry) {
    entry = reinterpret_cast<F>(::dlsym(library, name));
    return entry != nullptr;
}

// The libraries stay loaded for the rest of the process.
std::optional<SdlLibrary> LoadSdl() {
    void* so = ::dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!so) return std::nullopt;
    SdlLibrary l{};
    bool found = true;
// One statement for each entry of the list: GetError looks up SDL_GetError and stores it in
// l.GetError. After a first miss, && skips the remaining lookups.
#define TC_SDL_ENTRY(name) found = found && Find(so, "SDL_" #name, l.name);
#include "platform/sdllib/sdl_entries.inc"
#undef TC_SDL_ENTRY
    if (!found) return std::nullopt;
    return l;
}

std::optional<TtfLibrary> LoadTtf() {
    // SDL2_ttf itself depends on SDL2, so a failed SDL load ends this one early.
    if (!SdlAvailable()) return std::nullopt;
    void* so = ::dlopen("libSDL2_ttf-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!so) return std::nullopt;
    TtfLibrary l{};
    bool found = true;
#define TC_TTF_ENTRY(name) found = found && Find(so, "TTF_" #name, l.name);
#include "platform/sdllib/ttf_entries.inc"
#undef TC_TTF_ENTRY
    if (!found) return std::nullopt;
    return l;
}

#if defined(SDL_VIDEO_DRIVER_X11)
// The library SDL's X11 driver loads by this name, so that both use one Xlib.
std::optional<X11Library> LoadX11() {
    void* so = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!so) return std::nullopt;
    X11Library l{};
    bool found = true;
#define TC_X11_ENTRY(name) found = found && Find(so, "X" #name, l.name);
#include "platform/sdllib/x11_entries.inc"
#undef TC_X11_ENTRY
    if (!found) return std::nullopt;
    return l;
}
#endif

const std::optional<SdlLibrary>& SdlOnce() {
    static const std::optional<SdlLibrary> library = LoadSdl();
    return library;
}

const std::optional<TtfLibrary>& TtfOnce() {
    static const std::optional<TtfLibrary> library = LoadTtf();
    return library;
}

}  // namespace

bool SdlAvailable() {
    return SdlOnce().has_value();
}

bool TtfAvailable() {
    return TtfOnce().has_value();
}

const SdlLibrary& Sdl() {
    // Dereferencing an empty optional is undefined, so SdlAvailable must have returned true first.
    return *SdlOnce();
}

const TtfLibrary& Ttf() {
    return *TtfOnce();
}

#if defined(SDL_VIDEO_DRIVER_X11)
bool X11WindowOf(SDL_Window* window, Display*& display, ::Window& xwindow) {
    if (!window || !SdlAvailable()) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    // The subsystem is tested before info.info.x11 is read, because info.info is a union and the
    // subsystem tells which member is valid.
    if (!Sdl().GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 ||
        !info.info.x11.display) {
        return false;
    }
    display = info.info.x11.display;
    xwindow = info.info.x11.window;
    return true;
}

const X11Library* X11Of(SDL_Window* window, Display*& display) {
    ::Window xwindow = 0;
    // X11() runs only for an X11 window, so another driver does not cause Xlib to load here.
    // display may be set even when the result is nullptr.
    return X11WindowOf(window, display, xwindow) ? X11() : nullptr;
}

const X11Library* X11() {
    // Loaded when first asked for; kept for the rest of the process.
    static const std::optional<X11Library> library = LoadX11();
    return library ? &*library : nullptr;
}
#endif

}  // namespace plat::sdl
