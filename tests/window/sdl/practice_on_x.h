#pragma once
// The real programs on a real X display (Xvfb, with twm managing windows): the lobby stand-in
// starts the table client in its window against the practice server, and xdotool moves and
// clicks the pointer and types as a person does. Skipped without an X display, twm or xdotool.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/practice_table.h"
#include "support/real_clock.h"
#include "support/x_window_manager.h"

namespace test {

// The table picture's place in the skinned window at the full-size layout.
inline constexpr int kTableLeft = 8, kTableTop = 20;
// The chat box's middle in the window at the full-size layout.
inline constexpr int kChatX = kTableLeft + 318 + 60;
inline constexpr int kChatY = kTableTop + 729 + 9;

class PracticeOnXTest : public PracticeTable {
  protected:
    void SetUp() override {
        if (!XDoTool("version")) GTEST_SKIP() << "xdotool is not installed";
        if (std::string why = wm_.Start(); !why.empty()) GTEST_SKIP() << why;
    }

    // The ready round before the player's first hand: once its countdown has gone out, the start
    // button (开始) is clicked until the server takes the answer. The table window's corner, or
    // nullopt when it never shows or the answer never comes.
    std::optional<ScreenPoint> PressStart() {
        if (!server.WaitFor("sent 1 21", kRealWaitMs)) return std::nullopt;
        const std::optional<ScreenPoint> window = WindowPlace(kCaption);
        if (!window) return std::nullopt;
        const bool ready = WaitUntil(
            [&] {
                return MovePointer({window->x + kStartX, window->y + kStartY}) &&
                       XDoTool("click 1") && server.WaitFor("received 1 16 ", 2000);
            },
            kRealWaitMs, {}, 0);
        if (!ready) return std::nullopt;
        return window;
    }

    static constexpr const char* kCaption = "Table";
    // The middles of the send (发送), chat (聊天) and start buttons in the window.
    static constexpr int kSendX = kTableLeft + 573 + 24, kSendY = kTableTop + 730 + 15;
    static constexpr int kChatButtonX = kTableLeft + 648 + 27, kChatButtonY = kTableTop + 714;
    static constexpr int kStartX = kTableLeft + 748, kStartY = kTableTop + 714;
    XWindowManager wm_;
};

}  // namespace test
