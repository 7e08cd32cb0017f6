/*
 * Answers two read-only questions about an X display, each by one Xlib query on the connection
 * behind an SDL window, and says false wherever that connection cannot be had.
 */
#include "platform/sdl/x11_keyboard.h"

#include "platform/sdllib/x11_library.h"

namespace plat::sdl {

bool KeyboardUnheld(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = nullptr;
    const X11Library* x = X11Of(window, display);
    if (!x) return false;
    ::Window focus = 0;
    int revertTo = 0;
    x->GetInputFocus(display, &focus, &revertTo);
    // None and PointerRoot are reserved values, not window ids; a focus on another program's
    // window matches none of the three and gives false.
    return focus == None || focus == PointerRoot || focus == DefaultRootWindow(display);
#else
    (void)window;
    return false;
#endif
}

bool PointerOverBareScreen(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = nullptr;
    const X11Library* x = X11Of(window, display);
    if (!x) return false;
    ::Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x0 = 0, y0 = 0;
    unsigned int buttons = 0;
    // The call's result comes first: on another screen it is False and child is None too, which
    // alone would pass for bare screen.
    return x->QueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &x0,
                           &y0, &buttons) &&
           root == DefaultRootWindow(display) && child == None;
#else
    (void)window;
    return false;
#endif
}

}  // namespace plat::sdl
