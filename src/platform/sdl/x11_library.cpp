/*
 * Resolves a handful of Xlib functions by name at run time and reads the X display and window out
 * of an SDL window. The table is all or nothing: one missing symbol gives no table. The result of
 * the first lookup, found or not, is kept for later calls.
 */
#include "platform/sdl/x11_library.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include <dlfcn.h>

#include <optional>

#include "platform/sdllib/sdl_library.h"

namespace plat::sdl {
namespace {

template <class F>
bool Find(void* library, const char* name, F& entry) {
    entry = reinterpret_cast<F>(::dlsym(library, name));
    return entry != nullptr;
}

std::optional<Xlib> LoadXlib() {
    // RTLD_NOLOAD gives a handle only when the library is already in the process; it does not load
    // one.
    void* so = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    if (!so) return std::nullopt;
    Xlib x{};
    if (!Find(so, "Xutf8TextListToTextProperty", x.Utf8TextListToTextProperty) ||
        !Find(so, "XSetWMName", x.SetWMName) || !Find(so, "XSetWMIconName", x.SetWMIconName) ||
        !Find(so, "XFree", x.Free) || !Find(so, "XGetInputFocus", x.GetInputFocus)) {
        return std::nullopt;
    }
    return x;
}

}  // namespace

const Xlib* XlibCalls() {
    // Loaded when first asked for, with an X11 window there; the library stays for the rest of
    // the process.
    static const std::optional<Xlib> library = LoadXlib();
    return library ? &*library : nullptr;
}

bool X11WindowOf(SDL_Window* window, Display*& display, ::Window& xwindow) {
    if (!window || !SdlAvailable()) return false;
    SDL_SysWMinfo info;
    // SDL checks the version the caller fills in, so it must be set before the query.
    SDL_VERSION(&info.version);
    if (!sdl::Sdl().GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 ||
        !info.info.x11.display) {
        return false;
    }
    display = info.info.x11.display;
    xwindow = info.info.x11.window;
    return true;
}

}  // namespace plat::sdl
#endif
