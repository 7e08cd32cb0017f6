#pragma once
// The table window shown on a real X display (Xvfb, with twm managing windows or with none)
// through the SDL presenter, for tests that drive it as the display does.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/render/geometry.h"
#include "platform/render/list_scroll_bar.h"
#include "platform/render/text_painter.h"
#include "platform/sdl/sdl_presenter.h"
#include "support/pointer.h"
#include "support/table_client.h"
#include "support/x_window_manager.h"
#include "window/main_form.h"

namespace test {

class TableOnXTest : public ::testing::Test {
  protected:
    void TearDown() override { presenter_.reset(); }

    // Starts the window manager (unless told not to) and a client at the stage, from the
    // command line given for the server's port or the usual one; why it cannot, or "".
    std::string Start(Stage stage, bool windowManager = true,
                      std::function<std::string(int port)> commandLine = {}) {
        if (!windowManager) {
            const char* display = std::getenv("DISPLAY");
            if (!display || !*display) return "no X display: run under xvfb-run";
        } else if (std::string why = wm_.Start(); !why.empty()) {
            return why;
        }
        table_ = std::make_unique<TableClient>(
            TableOptions{.stage = stage, .commandLine = std::move(commandLine)});
        tc_ = table_->tc;
        return "";
    }
    // The program's windows go on the display from now on; why they cannot, or "".
    std::string Present() {
        presenter_ = plat::sdl::SdlPresenter::Open(*tc_->app, "x11");
        if (!presenter_) return std::string("the X display cannot be opened: ") + SDL_GetError();
        presenter_->Install();
        return "";
    }
    // Puts the program's windows on the display and shows the table window at its normal size;
    // why it cannot, or "". A window that does not show fails the test.
    std::string ShowTable() {
        if (std::string why = Present(); !why.empty()) return why;
        Main().SetWindowState(plat::WindowState::Normal);
        Main().Show();
        if (TableShown()) return "";
        ADD_FAILURE() << "the table window does not show";
        return "the table window does not show";
    }
    // Starts a welcomed client under twm with xdotool at hand, lets `seat` seat it and shows the
    // table; why it cannot, or "".
    std::string ShowWelcomedTable(const std::function<void(Client&)>& seat) {
        if (!XDoTool("version")) return "xdotool is not installed";
        if (std::string why = Start(Stage::Welcomed); !why.empty()) return why;
        if (!table_->connected) {
            ADD_FAILURE() << "the client did not connect";
            return "the client did not connect";
        }
        seat(table_->c());
        return ShowTable();
    }
    bool TableShown() {
        return TurnUntil([&] {
            SDL_Window* w = Window();
            return w && (SDL_GetWindowFlags(w) & SDL_WINDOW_SHOWN);
        });
    }

    MainForm& Main() { return tc_->client->main; }
    SDL_Window* Window() { return presenter_->WindowOf(Main()); }

    // Moves the pointer with xdotool to a place of the screen, as the mouse does.
    void PointAt(ScreenPoint to) { ASSERT_TRUE(test::MovePointer(to)); }
    // To a pixel of a shown window.
    void PointAt(const plat::Form& form, WindowPixel at) {
        SDL_Window* w = presenter_->WindowOf(form);
        ASSERT_NE(w, nullptr) << form.Name();
        int wx = 0, wy = 0;
        SDL_GetWindowPosition(w, &wx, &wy);
        PointAt(ScreenPoint{wx + at.x, wy + at.y});
    }
    // Onto a control where the pointer reaches it.
    void PointAt(const plat::Control& target) {
        std::optional<WindowPixel> at = PixelOn(target);
        ASSERT_TRUE(at) << target.Name();
        PointAt(*target.OwnerForm(), *at);
    }
    void ClickOn(const plat::Control& target) {
        PointAt(target);
        ASSERT_TRUE(XDoTool("click 1"));
    }

    // A list's scroll bar where it is drawn.
    plat::render::ListScrollBar BarOf(const plat::ListBox& list) {
        return plat::render::MeasureScrollBar(list, plat::render::Locate(list).bounds,
                                              text_.LineHeight(list.GetFont()));
    }

    void Turn() {
        presenter_->Pump();
        table_->world.Loop().DoEvents();
    }
    bool TurnUntil(const std::function<bool()>& done) {
        return test::TurnUntil([&] { Turn(); }, done);
    }

    std::unique_ptr<TableClient> table_;
    TestClient* tc_ = nullptr;
    std::unique_ptr<plat::sdl::SdlPresenter> presenter_;
    XWindowManager wm_;
    plat::render::TextPainter text_;
};

}  // namespace test
