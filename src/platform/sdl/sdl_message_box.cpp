// The program's message boxes on the display: a framed window of the presenter's own, drawn in
// the program's font (render/message_box_face), with a modal wait of its own that takes the
// box's input and the display's requests to draw the other windows again, and nothing else.
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/render/message_box_face.h"
#include "platform/sdl/sdl_presenter.h"
#include "platform/sdl/video_session.h"
#include "platform/sdl/x11_display_lost.h"
#include "platform/sdl/x11_titles.h"
#include "platform/sdllib/sdl_library.h"
#include "platform/ui/form.h"

namespace plat::sdl {
namespace {

bool AnswersTheBox(SDL_Keycode key) {
    return key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_SPACE || key == SDLK_ESCAPE;
}

// The window an event is for; 0 for events of no window.
uint32_t WindowOfEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_WINDOWEVENT:
            return e.window.windowID;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return e.key.windowID;
        case SDL_TEXTINPUT:
            return e.text.windowID;
        case SDL_TEXTEDITING:
            return e.edit.windowID;
        case SDL_MOUSEMOTION:
            return e.motion.windowID;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return e.button.windowID;
        case SDL_MOUSEWHEEL:
            return e.wheel.windowID;
        default:
            return 0;
    }
}

// The button under the pointer as it is pressed, followed and let go: a click is a press and a
// release both on the button.
struct OkPress {
    bool held = false;    // the left button went down on it
    bool inside = false;  // and the pointer is over it now
};

}  // namespace

std::pair<int, int> SdlPresenter::MessageBoxPlace(int width, int height) {
    int screenW = app_->Config().screenWidthPx, screenH = app_->Config().screenHeightPx;
    SDL_DisplayMode mode;
    if (sdl::Sdl().GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
        screenW = mode.w;
        screenH = mode.h;
    }
    // Over the active window, else over the program's first window on the screen (the table).
    const Window* owner = nullptr;
    auto ownerOf = [this](const Form* f) -> const Window* {
        const Window* w = f ? Find(*f) : nullptr;
        if (!w || !w->sdl || !w->shown || w->applied == WindowState::Minimized || f->NoActivate())
            return nullptr;
        return w;
    };
    owner = ownerOf(app_->ActiveForm());
    for (const Form* f : app_->Forms())
        if (!owner) owner = ownerOf(f);
    int x = (screenW - width) / 2, y = (screenH - height) / 2;
    if (owner) {
        x = owner->x + (owner->w - width) / 2;
        y = owner->y + (owner->h - height) / 2;
    }
    x = std::clamp(x, 0, std::max(0, screenW - width));
    y = std::clamp(y, 0, std::max(0, screenH - height));
    return {x, y};
}

void SdlPresenter::WaitForDisplay() {
    if (displayFd_ < 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(MaxWaitMs()));
        return;
    }
    pollfd p{displayFd_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(MaxWaitMs())) <= 0) return;
    if ((p.revents & (POLLHUP | POLLERR | POLLNVAL)) == 0) return;
    // The server hung up: reading what is left meets the end of the connection, where Xlib hands
    // the loss over; should it not, the loss is the program's end all the same.
    sdl::Sdl().PumpEvents();
    EndAfterLostDisplay(*app_);
}

void SdlPresenter::ShowMessageBox(const std::string& text, const std::string& title) {
    // A box that nobody could see or answer is answered at once, as without a display.
    if (DriverShowsNothing()) return;
    // The windows show what the program made of them so far, under the box.
    if (!pumping_) {
        SyncWindows();
        for (auto& w : windows_)
            Draw(*w);
    }
    // Keys pressed before the box shows were meant for the windows under it (a line typed into the
    // chat box, its Enter): none of them answers a box the player has not seen yet.
    sdl::Sdl().PumpEvents();
    sdl::Sdl().FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
    const render::MessageBoxFace face = render::LayOutMessageBox(text_, text, title);
    const auto [x, y] = MessageBoxPlace(face.width, face.height);
    SDL_Window* box =
        sdl::Sdl().CreateWindow(title.c_str(), x, y, face.width, face.height, SDL_WINDOW_HIDDEN);
    if (!box) return;
    SetLegacyTitle(box, title);
    WatchDisplay(box);
    const uint32_t boxId = sdl::Sdl().GetWindowID(box);
    sdl::Sdl().ShowWindow(box);
    auto takeKeyboard = [box] {
        sdl::Sdl().RaiseWindow(box);
        sdl::Sdl().SetWindowInputFocus(box);
    };
    takeKeyboard();

    Bitmap frame;
    OkPress press;
    bool redraw = true;
    bool answered = false;
    while (!answered) {
        if (redraw) {
            render::DrawMessageBox(text_, face, press.held && press.inside, frame);
            CopyToWindow(box, frame);
            redraw = false;
        }
        for (auto& w : windows_)
            Draw(*w);
        sdl::Sdl().PumpEvents();
        SDL_Event e;
        bool heard = false;
        while (!answered && sdl::Sdl().PollEvent(&e)) {
            heard = true;
            const uint32_t id = WindowOfEvent(e);
            // The box is the program's active window: every key the program gets is its own,
            // also one that the display handed to another of the program's windows (a window
            // manager whose focus follows the pointer) before the box took the keyboard back.
            if (e.type == SDL_KEYDOWN && (id == boxId || id == 0 || Find(id))) {
                answered = !e.key.repeat && AnswersTheBox(e.key.keysym.sym);
                continue;
            }
            if (id == boxId) {
                switch (e.type) {
                    case SDL_MOUSEBUTTONDOWN:
                        if (e.button.button != SDL_BUTTON_LEFT) break;
                        press.held = press.inside = face.button.Contains(e.button.x, e.button.y);
                        redraw = true;
                        break;
                    case SDL_MOUSEMOTION:
                        if (!press.held) break;
                        if (press.inside != face.button.Contains(e.motion.x, e.motion.y)) {
                            press.inside = !press.inside;
                            redraw = true;
                        }
                        break;
                    case SDL_MOUSEBUTTONUP:
                        if (e.button.button != SDL_BUTTON_LEFT || !press.held) break;
                        answered = face.button.Contains(e.button.x, e.button.y);
                        press = OkPress{};
                        redraw = true;
                        break;
                    case SDL_WINDOWEVENT:
                        if (e.window.event == SDL_WINDOWEVENT_CLOSE) answered = true;
                        // The window manager offers the keyboard (as the pointer comes in).
                        if (e.window.event == SDL_WINDOWEVENT_TAKE_FOCUS) takeKeyboard();
                        if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                            e.window.event == SDL_WINDOWEVENT_SHOWN ||
                            e.window.event == SDL_WINDOWEVENT_RESTORED)
                            redraw = true;
                        break;
                    default:
                        break;
                }
                continue;
            }
            // The other windows take no input while the box waits: a press in one of them, or
            // the keyboard offered or given to one (a window manager whose focus follows the
            // pointer), brings the box to the front with the keyboard. What the system did to
            // them (shown, exposed, minimised, moved) is kept, and their forms hear of it after
            // the box.
            if (!Find(id)) continue;
            const bool window = e.type == SDL_WINDOWEVENT;
            if (e.type == SDL_MOUSEBUTTONDOWN ||
                (window && (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                            e.window.event == SDL_WINDOWEVENT_TAKE_FOCUS))) {
                takeKeyboard();
            } else if (window && e.window.event != SDL_WINDOWEVENT_CLOSE) {
                HandleEvent(e);
            }
        }
        if (!answered && !heard && !redraw) WaitForDisplay();
    }
    sdl::Sdl().DestroyWindow(box);
    // The mouse was the box's: no press of before goes on to a click or a drag.
    mouse_.Cancel();
    leftDown_ = false;
    move_ = Move{};
    // The window the box stood over takes the keyboard back.
    keyboard_ = nullptr;
    if (Form* active = app_->ActiveForm()) {
        Window* w = Find(*active);
        if (w && w->sdl && w->shown && w->applied != WindowState::Minimized &&
            !active->NoActivate()) {
            sdl::Sdl().SetWindowInputFocus(w->sdl);
            keyboard_ = active;
        }
    }
}

}  // namespace plat::sdl
