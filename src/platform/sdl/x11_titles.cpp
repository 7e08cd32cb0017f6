#include "platform/sdl/x11_titles.h"

#include <dlfcn.h>

#include <optional>

#include "platform/sdllib/sdl_library.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xutil.h>
#endif

namespace plat::sdl {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// The Xlib calls, from the library SDL's X11 driver has loaded.
struct Xlib {
    decltype(&::Xutf8TextListToTextProperty) Utf8TextListToTextProperty;
    decltype(&::XSetWMName) SetWMName;
    decltype(&::XSetWMIconName) SetWMIconName;
    decltype(&::XFree) Free;
};

template <class F>
bool Find(void* library, const char* name, F& entry) {
    entry = reinterpret_cast<F>(::dlsym(library, name));
    return entry != nullptr;
}

std::optional<Xlib> LoadXlib() {
    void* so = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    if (!so) return std::nullopt;
    Xlib x{};
    if (!Find(so, "Xutf8TextListToTextProperty", x.Utf8TextListToTextProperty) ||
        !Find(so, "XSetWMName", x.SetWMName) || !Find(so, "XSetWMIconName", x.SetWMIconName) ||
        !Find(so, "XFree", x.Free)) {
        return std::nullopt;
    }
    return x;
}

// Loaded once the first X11 window is titled; the library stays for the rest of the process.
const std::optional<Xlib>& XlibOnce() {
    static const std::optional<Xlib> library = LoadXlib();
    return library;
}

}  // namespace
#endif

void SetLegacyTitle(SDL_Window* window, const std::string& utf8) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (!window || !SdlAvailable()) return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!sdl::Sdl().GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 ||
        !info.info.x11.display) {
        return;
    }
    const std::optional<Xlib>& x = XlibOnce();
    if (!x) return;
    std::string title = utf8;
    char* list[] = {title.data()};
    XTextProperty property{};
    // STRING when every character is Latin-1, COMPOUND_TEXT otherwise; a character that no
    // encoding holds is replaced, and the rest of the title still shows.
    const int status =
        x->Utf8TextListToTextProperty(info.info.x11.display, list, 1, XStdICCTextStyle, &property);
    if (status < Success) return;
    x->SetWMName(info.info.x11.display, info.info.x11.window, &property);
    x->SetWMIconName(info.info.x11.display, info.info.x11.window, &property);
    if (property.value) x->Free(property.value);
#else
    (void)window;
    (void)utf8;
#endif
}

}  // namespace plat::sdl
