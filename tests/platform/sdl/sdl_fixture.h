#pragma once
// A program shown through the SDL presenter, with SDL input pushed into SDL's queue as a display
// would deliver it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "platform/render/render_fixture.h"
#include "platform/sdl/sdl_presenter.h"
#include "support/x_window_manager.h"

namespace sdl_test {

class SdlTest : public render_test::RenderTest {
  protected:
    // Opens the presenter on a driver; false (and a skip message) when it cannot be opened.
    bool Open(const std::string& driver) {
        presenter_ = plat::sdl::SdlPresenter::Open(app_, driver);
        if (!presenter_) return false;
        presenter_->Install();
        return true;
    }
    ~SdlTest() override { presenter_.reset(); }

    // One turn of the pump, then the input it posted.
    void Turn() {
        presenter_->Pump();
        loop_.DoEvents();
    }
    // Turns until the condition holds or the real clock's generous deadline has passed.
    bool TurnUntil(const std::function<bool()>& done) {
        return test::TurnUntil([&] { Turn(); }, done);
    }
    // Whether the form's window shows on the display, turning until it does.
    bool Shows(const plat::Form& f) {
        return TurnUntil([&] {
            SDL_Window* w = presenter_->WindowOf(f);
            return w && (SDL_GetWindowFlags(w) & SDL_WINDOW_SHOWN) != 0;
        });
    }

    uint32_t IdOf(const plat::Form& f) {
        SDL_Window* w = presenter_->WindowOf(f);
        return w ? SDL_GetWindowID(w) : 0;
    }

    void PushButton(const plat::Form& f, bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = IdOf(f);
        e.button.button = button;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    void Click(const plat::Form& f, int x, int y) {
        PushButton(f, true, x, y);
        PushButton(f, false, x, y);
    }
    void PushMotion(const plat::Form& f, int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = IdOf(f);
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
    }
    void PushKey(const plat::Form& f, bool down, SDL_Keycode key, Uint16 mod = 0) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = IdOf(f);
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }
    void PushText(const plat::Form& f, const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = IdOf(f);
        std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
        SDL_PushEvent(&e);
    }
    void PushWindowEvent(const plat::Form& f, Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = IdOf(f);
        e.window.event = what;
        SDL_PushEvent(&e);
    }

    std::unique_ptr<plat::sdl::SdlPresenter> presenter_;
};

}  // namespace sdl_test
