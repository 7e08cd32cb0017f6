/*
 * Finds, answers, closes and photographs message boxes on a real X display, from outside the
 * program that shows them. Searches, keys and clicks go through xdotool commands, while close
 * requests and pictures use a short-lived Xlib connection. Key presses reach whichever window has
 * the focus, so a box should first be awaited with MessageBoxShown. Answering then waits for the
 * box to vanish, and falls back to a close request so that the program is not left blocked.
 */
#include "support/x_message_box.h"

#include <cstdio>
#include <cstdlib>

#include "platform/render/message_box_face.h"
#include "support/real_clock.h"
#include "support/x_window_manager.h"

// Xlib last: its macros (None, Status, Bool) would rename what the headers above declare.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace test {
namespace {

std::optional<unsigned long> WindowNumber(const std::optional<std::string>& out) {
    if (!out || out->empty()) return std::nullopt;
    // Parsing stops at the first character that is not a digit, so of several lines of output the
    // first window counts.
    return std::strtoul(out->c_str(), nullptr, 10);
}

// A connection to the display, closed when it goes.
struct Connection {
    // For an empty name Xlib gets a null pointer and takes the display from the DISPLAY variable.
    explicit Connection(const std::string& display)
        : d(::XOpenDisplay(display.empty() ? nullptr : display.c_str())) {}
    ~Connection() {
        if (d) ::XCloseDisplay(d);
    }
    // A copy would close the same display twice.
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ::Display* d;
};

// What a window manager's close button does: it asks the window's program to close it.
bool RequestClose(unsigned long window, const std::string& display) {
    Connection x(display);
    if (!x.d) return false;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = ::XInternAtom(x.d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(::XInternAtom(x.d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    // With an empty event mask and no propagation, the X server delivers the event to the client
    // that created the window. Success means that the request was sent, not that the window has
    // closed.
    const bool sent = ::XSendEvent(x.d, window, False, NoEventMask, &e) != 0;
    ::XSync(x.d, False);
    return sent;
}

// The shown window titled `title` of the program `pid` (0: any program's).
std::optional<unsigned long> FindBox(const std::string& title, const std::string& display,
                                     int pid) {
    // By default xdotool accepts a window that meets any one condition; --all makes both the
    // process and the title count. The anchors around the title keep "Table" from matching "Table
    // 2".
    const std::string program = pid > 0 ? "--all --pid " + std::to_string(pid) + " " : "";
    return WindowNumber(
        XDoTool("search --onlyvisible " + program + "--name '^" + title + "$'", display));
}

// The keys name no window and go to the focused one; the click and the close request use the box's
// number.
bool Send(unsigned long box, BoxAnswer how, const std::string& display) {
    switch (how) {
        case BoxAnswer::Return:
            return XDoTool("key Return", display).has_value();
        case BoxAnswer::KeypadEnter:
            return XDoTool("key KP_Enter", display).has_value();
        case BoxAnswer::Space:
            return XDoTool("key space", display).has_value();
        case BoxAnswer::Escape:
            return XDoTool("key Escape", display).has_value();
        case BoxAnswer::ClickOk: {
            const std::optional<std::string> shell =
                XDoTool("getwindowgeometry --shell " + std::to_string(box), display);
            int x = 0, y = 0, width = 0, height = 0;
            // Reading starts at "X=" to pass over the window line that comes first, and all four
            // numbers must be found. A box at 100,200 sized 300 by 150 is clicked at x = 250, and
            // at y = 350 less the button's bottom margin and half its height.
            if (!shell || shell->find("X=") == std::string::npos ||
                std::sscanf(shell->c_str() + shell->find("X="), "X=%d\nY=%d\nWIDTH=%d\nHEIGHT=%d",
                            &x, &y, &width, &height) != 4)
                return false;
            // The button stands in the middle of the box's foot.
            const int bx = x + width / 2;
            const int by = y + height - plat::render::kMessageBoxButtonBottom -
                           plat::render::kMessageBoxButtonHeight / 2;
            return ClickAt({bx, by}, display);
        }
        case BoxAnswer::CloseButton:
            return RequestClose(box, display);
    }
    return false;
}

bool Gone(unsigned long box, const std::string& display) {
    const std::optional<std::string> shown = XDoTool("search --onlyvisible --name .", display);
    // Line breaks around both texts make the whole number match, so that 123 is not found within
    // 1234. No output at all counts as gone.
    return !shown || ("\n" + *shown).find("\n" + std::to_string(box) + "\n") == std::string::npos;
}

}  // namespace

std::optional<unsigned long> MessageBoxShown(const std::string& title, const std::string& display,
                                             int pid) {
    std::optional<unsigned long> box;
    const bool holds = WaitUntil(
        [&] {
            box = FindBox(title, display, pid);
            // Being visible is not enough: without the focus, a key press would go to another
            // window.
            return box && WindowNumber(XDoTool("getwindowfocus", display)) == box;
        },
        kRealWaitMs, {}, 50);
    // After a timeout, box may still hold a window that never got the focus, so it is not
    // returned.
    return holds ? box : std::nullopt;
}

bool CloseMessageBox(const std::string& title, const std::string& display, int pid) {
    const std::optional<unsigned long> box = FindBox(title, display, pid);
    return box && RequestClose(*box, display);
}

bool AnswerMessageBox(unsigned long box, BoxAnswer how, const std::string& display) {
    if (Send(box, how, display) &&
        WaitUntil([&] { return Gone(box, display); }, kRealWaitMs, {}, 20))
        return true;
    // Not answered: closed all the same, so that the program waiting in it goes on (and the
    // test fails on the answer's result rather than waiting for ever).
    RequestClose(box, display);
    return false;
}

bool AnswerMessageBox(const std::string& title, BoxAnswer how, const std::string& display,
                      int pid) {
    const std::optional<unsigned long> box = MessageBoxShown(title, display, pid);
    if (box) return AnswerMessageBox(*box, how, display);
    // A box that appeared without getting the focus is still asked to close, so that its program
    // can go on.
    CloseMessageBox(title, display, pid);
    return false;
}

std::optional<plat::Bitmap> WindowPicture(unsigned long window, const std::string& display) {
    Connection x(display);
    if (!x.d) return std::nullopt;
    XWindowAttributes a{};
    if (!::XGetWindowAttributes(x.d, window, &a) || a.width <= 0 || a.height <= 0)
        return std::nullopt;
    // XGetImage needs the window to be viewable and wholly on the screen; otherwise the X server
    // reports an error.
    XImage* image = ::XGetImage(x.d, window, 0, 0, static_cast<unsigned>(a.width),
                                static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
    if (!image) return std::nullopt;
    plat::Bitmap picture(a.width, a.height);
    for (int y = 0; y < a.height; ++y)
        for (int px = 0; px < a.width; ++px)
            picture.At(px, y) = 0xFF000000u | (XGetPixel(image, px, y) & 0xFFFFFFu);
    XDestroyImage(image);
    return picture;
}

}  // namespace test
