#pragma once
// Another program on the X display the tests run under (xvfb-run): one framed window of its own
// connection, which a window manager manages, and which takes the display's keyboard when it is
// pressed, as a program does where no window manager gives the keyboard out.
#include <memory>
#include <string>

#include "support/x_window_manager.h"

namespace test {

class XOtherProgram {
  public:
    XOtherProgram();
    ~XOtherProgram();
    XOtherProgram(const XOtherProgram&) = delete;
    XOtherProgram& operator=(const XOtherProgram&) = delete;

    // Shows its window at a place of the screen and waits until it is mapped; why it cannot
    // (for GTEST_SKIP), or "" when it shows.
    std::string Open(ScreenPoint at, int width, int height);
    // Handles what the display sent it: a press takes the keyboard.
    void Pump();
    // Whether its window holds the display's keyboard.
    bool HoldsKeyboard();
    // Ends, as a program that closes: the keyboard it held goes to no window (PointerRoot).
    void Close();
    // The middle of its window on the screen.
    ScreenPoint Middle() const;

  private:
    struct Connection;  // Xlib's, kept out of this header
    std::unique_ptr<Connection> x_;
    ScreenPoint at_;
    int width_ = 0, height_ = 0;
};

}  // namespace test
