#pragma once
// The program's message boxes on an X display, met as a person meets them: found by their title
// once they show and hold the keyboard, answered by a key or a click on OK, or closed by the
// window manager's close button; and a window's picture as the display shows it.
#include <optional>
#include <string>

#include "platform/ui/picture.h"

namespace test {

// How a box is answered.
enum class BoxAnswer { Return, KeypadEnter, Space, Escape, ClickOk, CloseButton };

// The window of the box titled `title` on `display` (empty: $DISPLAY), of the program `pid` (0:
// any program's), once it shows and holds the keyboard; nullopt when it did not within the real
// clock's allowance.
std::optional<unsigned long> MessageBoxShown(const std::string& title,
                                             const std::string& display = {}, int pid = 0);
// Answers a shown box: true once it has gone. When it has not, it is closed with the window
// manager's close request, so that the program waiting in it goes on, and the answer is false.
bool AnswerMessageBox(unsigned long box, BoxAnswer how, const std::string& display = {});
// Waits for the box and answers it; false when it did not show or was not answered (then it is
// closed all the same, when it shows at all: CloseMessageBox).
bool AnswerMessageBox(const std::string& title, BoxAnswer how = BoxAnswer::Return,
                      const std::string& display = {}, int pid = 0);
// Closes the box with the window manager's close request, whether or not it holds the keyboard,
// so that a program waiting in a box that a test could not answer goes on; false when none shows.
bool CloseMessageBox(const std::string& title, const std::string& display = {}, int pid = 0);

// The picture of a window as the display shows it now; nullopt when it cannot be read.
std::optional<plat::Bitmap> WindowPicture(unsigned long window, const std::string& display = {});

}  // namespace test
