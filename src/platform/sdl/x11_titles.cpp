#include "platform/sdl/x11_titles.h"

#include "platform/sdllib/x11_library.h"

namespace plat::sdl {

void SetLegacyTitle(SDL_Window* window, const std::string& utf8) {
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = nullptr;
    ::Window xwindow = 0;
    if (!X11WindowOf(window, display, xwindow)) return;
    const X11Library* x = X11();
    if (!x) return;
    std::string title = utf8;
    char* list[] = {title.data()};
    XTextProperty property{};
    // STRING when every character is Latin-1, COMPOUND_TEXT otherwise; a character that no
    // encoding holds is replaced, and the rest of the title still shows.
    const int status = x->utf8TextListToTextProperty(display, list, 1, XStdICCTextStyle, &property);
    if (status < Success) return;
    x->SetWMName(display, xwindow, &property);
    x->SetWMIconName(display, xwindow, &property);
    if (property.value) x->Free(property.value);
#else
    (void)window;
    (void)utf8;
#endif
}

}  // namespace plat::sdl
