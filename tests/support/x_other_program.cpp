/*
 * Opens a separate Xlib connection with one plain window and plays the part of a foreign client
 * that competes for the keyboard. A successful Open fills the connection that the other methods
 * use, and a null display in it marks the program as closed. There is no event loop here: presses
 * wait in the queue until Pump runs, so HoldsKeyboard cannot reflect a click before then.
 */
#include "support/x_other_program.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>

#include "support/real_clock.h"

namespace test {

struct XOtherProgram::Connection {
    ::Display* display = nullptr;
    ::Window window = 0;
};

XOtherProgram::XOtherProgram() : x_(std::make_unique<Connection>()) {}

XOtherProgram::~XOtherProgram() {
    Close();
}

std::string XOtherProgram::Open(ScreenPoint at, int width, int height) {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) return "no X display: run under xvfb-run";
    x_->display = ::XOpenDisplay(name);
    if (!x_->display) return "the X display cannot be opened";
    ::Display* d = x_->display;
    at_ = at;
    width_ = width;
    height_ = height;
    x_->window =
        ::XCreateSimpleWindow(d, DefaultRootWindow(d), at.x, at.y, width, height, 0,
                              BlackPixel(d, DefaultScreen(d)), WhitePixel(d, DefaultScreen(d)));
    // Placed where asked (a window manager would otherwise let the user place it) and given
    // the keyboard by a window manager that gives it out.
    XSizeHints size{};
    size.flags = USPosition | USSize;
    size.x = at.x;
    size.y = at.y;
    size.width = width;
    size.height = height;
    ::XSetWMNormalHints(d, x_->window, &size);
    XWMHints hints{};
    hints.flags = InputHint;
    hints.input = True;
    ::XSetWMHints(d, x_->window, &hints);
    ::XStoreName(d, x_->window, "other program");
    ::XSelectInput(d, x_->window, ButtonPressMask | StructureNotifyMask);
    ::XMapWindow(d, x_->window);
    ::XFlush(d);
    // Kept outside the condition because reading MapNotify removes it from the queue, so a later
    // check would not find it again.
    bool mapped = false;
    if (!WaitUntil([&] {
            XEvent e;
            // Takes only MapNotify and never blocks; a ButtonPress stays queued for Pump.
            while (::XCheckTypedWindowEvent(d, x_->window, MapNotify, &e))
                mapped = true;
            return mapped;
        }))
        return "the other program's window does not show";
    return "";
}

void XOtherProgram::Pump() {
    if (!x_->display) return;
    XEvent e;
    // XNextEvent blocks on an empty queue, so it runs only while events are pending.
    while (::XPending(x_->display) > 0) {
        ::XNextEvent(x_->display, &e);
        // The press's own server time is passed because the server ignores a focus request older
        // than the last focus change.
        if (e.type == ButtonPress)
            ::XSetInputFocus(x_->display, x_->window, RevertToPointerRoot, e.xbutton.time);
    }
    ::XFlush(x_->display);
}

bool XOtherProgram::HoldsKeyboard() {
    if (!x_->display) return false;
    ::Window focus = 0;
    int revertTo = 0;
    ::XGetInputFocus(x_->display, &focus, &revertTo);
    return focus == x_->window;
}

// Harmless when repeated, so the destructor may follow an explicit Close.
void XOtherProgram::Close() {
    if (!x_->display) return;
    ::XCloseDisplay(x_->display);  // its window goes with its connection
    x_->display = nullptr;
    x_->window = 0;
}

ScreenPoint XOtherProgram::Middle() const {
    // The requested place serves once closed: x 100 with width 301 gives 250, as the half is cut
    // to 150.
    ScreenPoint middle{at_.x + width_ / 2, at_.y + height_ / 2};
    ::Window child = 0;
    if (x_->display)  // where a window manager's frame put it
        ::XTranslateCoordinates(x_->display, x_->window, DefaultRootWindow(x_->display), width_ / 2,
                                height_ / 2, &middle.x, &middle.y, &child);
    return middle;
}

}  // namespace test
