/*
 * Keeps an SDL window in step with each visible form and turns SDL's events into calls on those
 * forms. Pump drives the cycle: it drains the events, brings the windows to the forms' present
 * state, draws what changed and drains again. HandleEvent calls no form itself but queues
 * closures, which Pump posts to the program's loop; as a form may be gone by the time one runs,
 * the closures check Live first. Each Window record holds what was last applied to or heard from
 * the display, so that just the differences lead to SDL calls. Nothing reaches the program until
 * Install has registered the presenter.
 */
#include "platform/sdl/sdl_presenter.h"

#include <SDL_shape.h>

#include <algorithm>
#include <cstring>

#include "platform/render/geometry.h"
#include "platform/sdl/keymap.h"
#include "platform/sdl/video_session.h"
#include "platform/sdl/x11_keyboard.h"
#include "platform/sdl/x11_titles.h"
#include "platform/sdllib/sdl_library.h"
#include "platform/ui/form.h"

namespace plat::sdl {
namespace {

// The 0 for further buttons makes HandleEvent drop their presses and releases.
int MouseButton(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return kLeftButton;
        case SDL_BUTTON_RIGHT:
            return kRightButton;
        case SDL_BUTTON_MIDDLE:
            return render::kMiddleButton;
        default:
            return 0;
    }
}

// Positions are compared in whole pixels after this conversion, in Apply as well as for moves the
// display reports, so both sides round alike.
int FramePx(float twips) {
    return render::ToPixels(twips, kTwipsPerPixel);
}

}  // namespace

// Gives nullptr when SDL cannot be had or the video session does not start, leaving the caller to
// do without a display. No window is made here; that waits for the first SyncWindows.
std::unique_ptr<SdlPresenter> SdlPresenter::Open(App& app, const std::string& driver) {
    if (!SdlAvailable()) return nullptr;
    auto session = std::make_unique<VideoSession>(app, driver);
    if (!session->Ok()) return nullptr;
    return std::make_unique<SdlPresenter>(app, std::move(session), OpenKey{});
}

SdlPresenter::SdlPresenter(App& app, std::unique_ptr<VideoSession> session, OpenKey)
    : session_(std::move(session)),
      app_(&app),
      compositor_(text_),
      screenshots_(app, compositor_),
      mouse_(app, text_),
      keys_(app) {
    const char* name = sdl::Sdl().GetCurrentVideoDriver();
    // Under X11 the pointer can be asked for in screen coordinates. With other drivers GlobalMouse
    // has to work the position out from the event and its window.
    globalMouse_ = name && std::strcmp(name, "x11") == 0;
}

SdlPresenter::~SdlPresenter() {
    if (installed_) {
        // The pump and message box callbacks hold `this`, so they must go before the object does.
        // The presenter slot is cleared just when it still holds this one, so that a successor is
        // not thrown out.
        if (app_->GetPresenter() == this) app_->SetPresenter(nullptr);
        app_->Loop().SetPump(nullptr, 0);
        app_->SetMessageBoxUi(nullptr);
    }
    // The watch's callback holds `this` too, and the descriptor belongs to SDL's X11 connection,
    // so the loop has to let go of it before the session closes that connection.
    if (displayFd_ >= 0) app_->Loop().UnwatchFd(displayFd_);
    for (auto& w : windows_)
        Destroy(*w);
    windows_.clear();
    // SDL's video ends with session_, the last member to go.
}

// Kept apart from construction, so that a presenter that was opened but not installed does not
// take over the program's drawing, pump or message boxes.
void SdlPresenter::Install() {
    app_->SetPresenter(this);
    app_->Loop().SetPump([this] { Pump(); }, MaxWaitMs());
    app_->SetMessageBoxUi(
        [this](const std::string& text, const std::string& title) { ShowMessageBox(text, title); });
    installed_ = true;
}

// Compares addresses and never looks into the form, so a pointer to a form that has been destroyed
// may be passed; it gives nullptr then.
Form* SdlPresenter::Live(Form* form) const {
    const auto& forms = app_->Forms();
    return std::find(forms.begin(), forms.end(), form) != forms.end() ? form : nullptr;
}

// The id is asked of SDL each time instead of being stored, because Apply may replace a form's SDL
// window and the new one has another id.
SdlPresenter::Window* SdlPresenter::Find(uint32_t windowId) {
    for (auto& w : windows_)
        if (w->sdl && sdl::Sdl().GetWindowID(w->sdl) == windowId) return w.get();
    return nullptr;
}

SdlPresenter::Window* SdlPresenter::Find(const Form& form) {
    for (auto& w : windows_)
        if (w->form == &form) return w.get();
    return nullptr;
}

SDL_Window* SdlPresenter::WindowOf(const Form& form) const {
    for (auto& w : windows_)
        if (w->form == &form) return w->sdl;
    return nullptr;
}

// Clearing the motion flag keeps a later motion from overwriting this entry: motion, press, motion
// stays three entries in that order.
void SdlPresenter::Post(std::function<void()> fn) {
    batch_.push_back(std::move(fn));
    lastWasMotion_ = false;
}

// The pointer in screen coordinates. On false, x and y are left as they were; that happens without
// a global pointer for events other than motion and buttons, or when the event's window is gone.
bool SdlPresenter::GlobalMouse(const SDL_Event& e, int& x, int& y) const {
    if (globalMouse_) {
        // This is where the pointer is now, which may be further on than where the event was
        // raised.
        sdl::Sdl().GetGlobalMouseState(&x, &y);
        return true;
    }
    uint32_t id = 0;
    int ex = 0, ey = 0;
    if (e.type == SDL_MOUSEMOTION) {
        id = e.motion.windowID;
        ex = e.motion.x;
        ey = e.motion.y;
    } else if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
        id = e.button.windowID;
        ex = e.button.x;
        ey = e.button.y;
    } else {
        return false;
    }
    // A window at (100, 50) and an event at (10, 5) inside it give (110, 55).
    SDL_Window* win = sdl::Sdl().GetWindowFromID(id);
    if (!win) return false;
    int wx = 0, wy = 0;
    sdl::Sdl().GetWindowPosition(win, &wx, &wy);
    x = wx + ex;
    y = wy + ey;
    return true;
}

// Updates the presenter's own records at once and queues whatever concerns a form. Besides Pump,
// the message box's wait calls it for window events of the other windows. Values are copied out of
// the event because the closures outlive it.
void SdlPresenter::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            int button = MouseButton(e.button.button);
            // The left button is tracked before the window is looked up, so that a release outside
            // the program's windows still clears leftDown_ and ends a window move.
            if (button == kLeftButton) {
                leftDown_ = down;
                int gx = 0, gy = 0;
                if (down && GlobalMouse(e, gx, gy)) {
                    move_.mouseX = gx;  // where a window move started from
                    move_.mouseY = gy;
                }
                if (!down && move_.form) {
                    move_ = Move{};  // the move ends; the control never sees this release
                    return;
                }
            }
            Window* w = Find(e.button.windowID);
            if (!w || !button) return;
            Form* form = w->form;
            int x = e.button.x, y = e.button.y;
            // SDL's mouse events carry no modifier keys, so the state is read now, not when the
            // closure runs.
            int shift = ShiftState(sdl::Sdl().GetModState());
            int64_t time = e.button.timestamp;
            Post([this, form, x, y, button, shift, time, down] {
                if (!Live(form)) return;
                if (down) {
                    // A press in a window that takes the keyboard gives it the display's keyboard
                    // too, where no window manager does (see GiveKeyboard).
                    if (!form->NoActivate()) {
                        // Forgetting the keyboard's holder makes the next GiveKeyboard act even if
                        // the active form has not changed, and pressed_ lets it ask for the focus
                        // although SDL reports none.
                        keyboard_ = nullptr;
                        pressed_ = true;
                    }
                    mouse_.Press(*form, x, y, button, shift, time);
                } else {
                    mouse_.Release(*form, x, y, button, shift);
                }
            });
            return;
        }
        case SDL_MOUSEMOTION: {
            // During a window move the pointer drives the window, and the form's controls hear
            // nothing of it.
            if (move_.form) {
                int gx = 0, gy = 0;
                if (GlobalMouse(e, gx, gy)) ContinueMove(gx, gy);
                return;
            }
            Window* w = Find(e.motion.windowID);
            if (!w) return;
            Form* form = w->form;
            int x = e.motion.x, y = e.motion.y;
            int shift = ShiftState(sdl::Sdl().GetModState());
            auto fn = [this, form, x, y, shift] {
                if (Live(form)) mouse_.Motion(*form, x, y, shift);
            };
            // A run of motions leaves a single entry, so a slow handler does not fall behind the
            // pointer. A motion after some other input gets a new entry, which keeps the order.
            if (lastWasMotion_ && !batch_.empty()) {
                batch_.back() = std::move(fn);  // only the latest position matters
            } else {
                batch_.push_back(std::move(fn));
            }
            lastWasMotion_ = true;
            return;
        }
        case SDL_MOUSEWHEEL: {
            Window* w = Find(e.wheel.windowID);
            if (!w) return;
            Form* form = w->form;
            // With reversed scrolling SDL reports the opposite sign; turning it back gives the
            // handlers one direction for both settings.
            int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            int x = e.wheel.mouseX, y = e.wheel.mouseY;
            Post([this, form, x, y, notches] {
                if (Live(form)) mouse_.Wheel(*form, x, y, notches);
            });
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            Window* w = Find(e.key.windowID);
            if (!w) return;
            Form* form = w->form;
            int vk = VirtualKey(e.key.keysym.sym);
            int ch = ControlCharacter(e.key.keysym.sym);
            int shift = ShiftState(e.key.keysym.mod);
            bool down = e.type == SDL_KEYDOWN;
            // Set on presses alone and before the early return below, since SDL sends the text of
            // a key after its press: the SDL_TEXTINPUT case reads what the latest press left here.
            if (down) altKey_ = (e.key.keysym.mod & KMOD_LALT) != 0;
            // Keys without either code, such as those of other alphabets, reach the program
            // through text input instead.
            if (!vk && !ch) return;
            Post([this, form, vk, ch, shift, down] {
                if (Live(form)) keys_.Key(*form, vk, ch, shift, down);
            });
            return;
        }
        case SDL_TEXTINPUT: {
            // A letter pressed with the left Alt is a command key (Alt+C opens the chat history)
            // and types nothing into a text box; the right Alt may be a layout's AltGr, which
            // types characters.
            if (altKey_) return;
            Window* w = Find(e.text.windowID);
            if (!w) return;
            Form* form = w->form;
            std::string text = e.text.text;
            Post([this, form, text] {
                if (Live(form)) keys_.Text(*form, text);
            });
            return;
        }
        case SDL_WINDOWEVENT: {
            Window* w = Find(e.window.windowID);
            if (!w) return;
            Form* form = w->form;
            auto setState = [this, form](WindowState s) {
                Post([this, form, s] {
                    if (Live(form)) form->SetWindowState(s);
                });
            };
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    Post([this, form] {
                        if (Live(form)) form->Deliver(kWmClose, 0, 0);
                    });
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    // When Apply minimised the window itself, it has recorded the state already,
                    // so the display's echo posts nothing to the form. The two cases below work
                    // the same way.
                    if (w->applied != WindowState::Minimized) {
                        w->applied = WindowState::Minimized;
                        setState(WindowState::Minimized);
                    }
                    break;
                case SDL_WINDOWEVENT_MAXIMIZED:
                    if (w->applied != WindowState::Maximized) {
                        w->applied = WindowState::Maximized;
                        setState(WindowState::Maximized);
                    }
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    // The window's contents may be lost while it is away. The composed frame is
                    // still there, so copying it again is enough.
                    w->blit = true;
                    if (w->applied != WindowState::Normal) {
                        w->applied = WindowState::Normal;
                        setState(WindowState::Normal);
                    }
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                    w->blit = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    // The display gave a window the keyboard (its window manager, or SDL showing
                    // it): the program's active window follows, but a window that never takes
                    // the keyboard hands it back to the active one.
                    Post([this, form] {
                        if (!Live(form)) return;
                        if (!form->NoActivate() && form->Activate()) {
                            // Recording the holder keeps GiveKeyboard from asking for a focus the
                            // display has just given. The nullptr in the other branch does the
                            // opposite: the next GiveKeyboard hands the keyboard to the active
                            // form's window.
                            keyboard_ = form;
                        } else {
                            keyboard_ = nullptr;
                        }
                    });
                    break;
                // The program lost the keyboard, or the pointer came in, where a window manager
                // may have given the keyboard to no window as the pointer left another
                // program's window (one that offers windows the keyboard does so once it has):
                // KeepKeyboard sees whether to take it.
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_ENTER:
                case SDL_WINDOWEVENT_TAKE_FOCUS:
                    keyboardAdrift_ = true;
                    break;
                case SDL_WINDOWEVENT_MOVED: {
                    int x = e.window.data1, y = e.window.data2;
                    // The echo of a position the presenter set itself ends here.
                    if (x == w->x && y == w->y) break;
                    w->x = x;
                    w->y = y;
                    Post([this, form, x, y] {
                        if (!Live(form)) return;
                        // Compared in pixels, so that a form whose twips fall between two pixels
                        // keeps its exact place when the window already stands on the right one.
                        if (FramePx(form->Left()) != x || FramePx(form->Top()) != y) {
                            form->Move(static_cast<float>(x * kTwipsPerPixel),
                                       static_cast<float>(y * kTwipsPerPixel));
                        }
                    });
                    break;
                }
                default:
                    break;
            }
            return;
        }
        default:
            return;
    }
}

// Starts dragging a whole window. The button must still be down: handlers run after the events
// were read, so the release may already have been seen, and a move begun then would have nothing
// to end it.
void SdlPresenter::BeginMove(Form& form) {
    Window* w = Find(form);
    if (!w || !w->sdl || !w->shown || !leftDown_) return;
    // Without a global pointer, the place recorded at the press stays the starting point.
    if (globalMouse_) sdl::Sdl().GetGlobalMouseState(&move_.mouseX, &move_.mouseY);
    move_.form = &form;
    move_.windowX = w->x;
    move_.windowY = w->y;
    mouse_.Cancel();  // the system has the mouse now: no release, no click
}

// Moves the SDL window at once and lets the form hear of it through the queue. If the form or its
// window went away during the drag, the move is dropped.
void SdlPresenter::ContinueMove(int globalX, int globalY) {
    Form* form = Live(move_.form);
    Window* w = form ? Find(*form) : nullptr;
    if (!w || !w->sdl) {
        move_ = Move{};
        return;
    }
    // Worked out from the start of the move, not from the last step, so no error adds up: window
    // at 100, pointer from 300 to 340, new place 140.
    int nx = move_.windowX + globalX - move_.mouseX;
    int ny = move_.windowY + globalY - move_.mouseY;
    if (nx == w->x && ny == w->y) return;
    sdl::Sdl().SetWindowPosition(w->sdl, nx, ny);
    // Recorded here so that the SDL_WINDOWEVENT_MOVED for this same position is ignored.
    w->x = nx;
    w->y = ny;
    Post([this, form, nx, ny] {
        if (Live(form)) {
            form->Move(static_cast<float>(nx * kTwipsPerPixel),
                       static_cast<float>(ny * kTwipsPerPixel));
        }
    });
}

// Has the program's loop wait on the X11 connection, so that it wakes when the display sends
// something. The connection is reached through a window, so this runs as windows are made and
// returns early once a descriptor is watched.
void SdlPresenter::WatchDisplay(SDL_Window* window) {
    if (displayFd_ >= 0) return;
    SDL_SysWMinfo info;
    // SDL checks the version in the structure and refuses the call if it is not filled in.
    SDL_VERSION(&info.version);
    if (!sdl::Sdl().GetWindowWMInfo(window, &info)) return;
#if defined(SDL_VIDEO_DRIVER_X11)
    if (info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display) return;
    displayFd_ = ConnectionNumber(info.info.x11.display);
    int fd = displayFd_;
    app_->Loop().WatchFd(
        fd, true, false,
        [this, fd](bool, bool, bool failed) {
            // Events are read by the pump that follows; a broken connection is no longer
            // waited on, so that the loop cannot spin on it.
            if (failed && displayFd_ == fd) {
                // With displayFd_ back at -1, the destructor does not unwatch it a second time.
                app_->Loop().UnwatchFd(fd);
                displayFd_ = -1;
            }
        },
        this);
    // The pump is set again so that MaxWaitMs is asked anew, now that there is a descriptor to
    // wait on.
    if (installed_) app_->Loop().SetPump([this] { Pump(); }, MaxWaitMs());
#endif
}

// Makes the SDL window hidden and resets the record to what a fresh window has; Apply then brings
// over the rest and shows it. w.sdl must be null on entry, and it stays null if SDL fails, which
// callers check.
void SdlPresenter::Create(Window& w) {
    Form& f = *w.form;
    w.w = std::clamp(f.WidthPx(), 1, render::kMaxFrameSide);
    w.h = std::clamp(f.HeightPx(), 1, render::kMaxFrameSide);
    w.x = FramePx(f.Left());
    w.y = FramePx(f.Top());
    w.borderless = f.Borderless();
    w.caption = f.Caption();
    Uint32 flags = SDL_WINDOW_HIDDEN | (w.borderless ? SDL_WINDOW_BORDERLESS : 0);
    // A window that never takes the keyboard is left to itself by the window manager.
    if (f.NoActivate()) flags |= SDL_WINDOW_TOOLTIP | SDL_WINDOW_SKIP_TASKBAR;
    w.shaped = false;
    // SDL can shape just those windows that were created for it. If that fails, w.sdl is still
    // null and the plain window below takes its place.
    if (!f.Region().empty()) {
        w.sdl = sdl::Sdl().CreateShapedWindow(w.caption.c_str(), w.x, w.y, w.w, w.h, flags);
        w.shaped = w.sdl != nullptr;
    }
    if (!w.sdl) w.sdl = sdl::Sdl().CreateWindow(w.caption.c_str(), w.x, w.y, w.w, w.h, flags);
    SetLegacyTitle(w.sdl, w.caption);
    w.shown = false;
    w.dirty = true;
    w.blit = true;
    w.applied = WindowState::Normal;
    w.topmost = false;
    w.opacity.reset();
    w.region.clear();
    w.regionApplied = false;
    w.stacking = 0;
    if (w.sdl) WatchDisplay(w.sdl);
}

// Closes the SDL window but leaves the record in windows_, for the caller to erase or to fill
// again through Create. The form is compared by address alone, so it may already be gone.
void SdlPresenter::Destroy(Window& w) {
    if (move_.form == w.form) move_ = Move{};
    if (w.sdl) sdl::Sdl().DestroyWindow(w.sdl);
    w.sdl = nullptr;
    w.shown = false;
}

// Brings one window to its form's present state. Size and place come before showing, so that the
// window does not appear elsewhere first; minimising, maximising and raising come after, as they
// act on a window that is shown. A form that is unloaded or invisible hides its window, and its
// other changes wait until it is visible again.
void SdlPresenter::Apply(Window& w) {
    Form& f = *w.form;
    if (!f.Loaded() || !f.Visible()) {
        if (w.shown) sdl::Sdl().HideWindow(w.sdl);
        w.shown = false;
        return;
    }
    // A form that gained a region after its window was made needs a new, shaped window. If none
    // can be had, shapeUnsupported_ stops later passes from rebuilding the window over and over.
    if (!f.Region().empty() && !w.shaped && !shapeUnsupported_) {
        Destroy(w);
        Create(w);
        if (!w.shaped) shapeUnsupported_ = true;
        if (!w.sdl) return;
    }
    if (f.Caption() != w.caption) {
        w.caption = f.Caption();
        sdl::Sdl().SetWindowTitle(w.sdl, w.caption.c_str());
        SetLegacyTitle(w.sdl, w.caption);
    }
    if (f.Borderless() != w.borderless) {
        w.borderless = f.Borderless();
        sdl::Sdl().SetWindowBordered(w.sdl, w.borderless ? SDL_FALSE : SDL_TRUE);
    }
    int width = std::clamp(f.WidthPx(), 1, render::kMaxFrameSide);
    int height = std::clamp(f.HeightPx(), 1, render::kMaxFrameSide);
    // A new size needs a new picture, and a mask made for the old size no longer fits.
    if (width != w.w || height != w.h) {
        w.w = width;
        w.h = height;
        sdl::Sdl().SetWindowSize(w.sdl, width, height);
        w.dirty = true;
        w.regionApplied = false;
    }
    int x = FramePx(f.Left()), y = FramePx(f.Top());
    // While a form is being dragged, its Left and Top lag behind the window until the queued Move
    // runs. Applying them would pull the window back under the pointer.
    if ((x != w.x || y != w.y) && move_.form != &f) {
        w.x = x;
        w.y = y;
        sdl::Sdl().SetWindowPosition(w.sdl, x, y);
    }
    if (f.Topmost() != w.topmost) {
        w.topmost = f.Topmost();
        sdl::Sdl().SetWindowAlwaysOnTop(w.sdl, w.topmost ? SDL_TRUE : SDL_FALSE);
    }
    if (f.Opacity() != w.opacity) {
        w.opacity = f.Opacity();
        // No opacity counts as 255, fully opaque; 51 gives 0.2.
        float alpha = static_cast<float>(std::clamp(w.opacity.value_or(255), 0, 255)) / 255.0f;
        sdl::Sdl().SetWindowOpacity(w.sdl,
                                    alpha);  // ignored where the display cannot blend windows
    }
    if (f.Region() != w.region) {
        w.region = f.Region();
        w.regionApplied = false;
    }
    if (!w.shown) {
        // Where no window manager gives the keyboard out, SDL hands it to every window it
        // shows; a window that must not take it gives it straight back.
        SDL_Window* keyboard = f.NoActivate() ? sdl::Sdl().GetKeyboardFocus() : nullptr;
        sdl::Sdl().ShowWindow(w.sdl);
        if (keyboard && keyboard != w.sdl) sdl::Sdl().SetWindowInputFocus(keyboard);
        w.shown = true;
        w.blit = true;
    }
    if (f.GetWindowState() != w.applied) {
        w.applied = f.GetWindowState();
        switch (w.applied) {
            case WindowState::Minimized:
                sdl::Sdl().MinimizeWindow(w.sdl);
                break;
            case WindowState::Maximized:
                sdl::Sdl().MaximizeWindow(w.sdl);
                break;
            case WindowState::Normal:
                sdl::Sdl().RestoreWindow(w.sdl);
                // Under X11 the restore maps the window again but can leave SDL believing it
                // hidden; showing it sets SDL's own state right.
                sdl::Sdl().ShowWindow(w.sdl);
                break;
        }
        w.blit = true;
    }
    // A window still recorded with 0 has not been stacked before: its first number is noted
    // without a raise, since it has just been shown.
    if (f.Stacking() != w.stacking) {
        bool wasShown = w.stacking != 0;
        w.stacking = f.Stacking();
        bool front = true;
        // Raised only if no other form outside the topmost ones stands higher. A form going from 3
        // to 7 among 5 and 6 is raised; with an 8 present it is not.
        for (const Form* other : render::ScreenOrder(*app_))
            if (other != &f && !other->Topmost() && other->Stacking() > f.Stacking()) front = false;
        // Raising activates the window too; one that never takes the keyboard stays where
        // showing put it (topmost, as such windows are).
        if (wasShown && front && w.applied != WindowState::Minimized && !f.NoActivate())
            sdl::Sdl().RaiseWindow(w.sdl);
    }
}

// Cuts the window to the opaque part of its composed picture, so it has to run after ComposeForm.
// Until there is a frame it returns with regionApplied unset.
void SdlPresenter::Shape(Window& w) {
    if (!w.shaped || w.regionApplied || w.frame.Empty()) return;
    // The surface borrows the frame's pixels without copying them: the frame must stay put until
    // FreeSurface, which leaves the pixels alone.
    SDL_Surface* mask = sdl::Sdl().CreateRGBSurfaceWithFormatFrom(
        w.frame.pixels.data(), w.frame.width, w.frame.height, 32, w.frame.width * 4,
        SDL_PIXELFORMAT_ARGB8888);
    if (!mask) return;
    SDL_WindowShapeMode mode;
    mode.mode = ShapeModeBinarizeAlpha;
    // Pixels with alpha 0 fall outside the window; from 1 upwards they belong to it.
    mode.parameters.binarizationCutoff = 1;
    sdl::Sdl().SetWindowShape(w.sdl, mask, &mode);
    sdl::Sdl().FreeSurface(mask);
    w.regionApplied = true;
}

// Two flags part the costly work from the cheap: dirty, or a new form generation, composes the
// picture anew, while blit alone copies the existing frame, as after an expose. For a hidden or
// minimised window both stay set until it can be drawn.
void SdlPresenter::Draw(Window& w) {
    if (!w.sdl || !w.shown || w.applied == WindowState::Minimized) return;
    Form& f = *w.form;
    if (w.dirty || f.Generation() != w.drawnGeneration) {
        compositor_.ComposeForm(f, w.frame);
        w.drawnGeneration = f.Generation();
        w.dirty = false;
        w.blit = true;
        if (!w.region.empty()) Shape(w);
    }
    if (!w.blit || w.frame.Empty()) return;
    CopyToWindow(w.sdl, w.frame);
    w.blit = false;
}

void SdlPresenter::CopyToWindow(SDL_Window* window, const Bitmap& frame) {
    // Fetched for each copy, because SDL invalidates a window's surface when the window is
    // resized. Its size may differ from the frame's for a while, so the part common to both is
    // copied.
    SDL_Surface* s = sdl::Sdl().GetWindowSurface(window);
    if (!s || frame.Empty()) return;
    int cw = std::min(s->w, frame.width), ch = std::min(s->h, frame.height);
    if (SDL_MUSTLOCK(s)) sdl::Sdl().LockSurface(s);
    Uint32 format = s->format->format;
    // Both formats lay out a pixel as the frame does, RGB888 merely ignoring the top byte, so rows
    // can be copied unchanged. Others go through SDL's conversion.
    if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) {
        for (int y = 0; y < ch; ++y) {
            // Row by row, because the surface's pitch is in bytes and may include padding, while
            // the frame's rows follow each other and are indexed in whole pixels.
            std::memcpy(static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                        frame.pixels.data() + static_cast<size_t>(y) * frame.width,
                        static_cast<size_t>(cw) * 4);
        }
    } else {
        sdl::Sdl().ConvertPixels(cw, ch, SDL_PIXELFORMAT_ARGB8888, frame.pixels.data(),
                                 frame.width * 4, format, s->pixels, s->pitch);
    }
    if (SDL_MUSTLOCK(s)) sdl::Sdl().UnlockSurface(s);
    sdl::Sdl().UpdateWindowSurface(window);
}

// Lets the display's keyboard follow the program's active form. `held` says whether the program
// had the keyboard before windows were hidden; without it the change is recorded, but the focus is
// not taken from another program.
void SdlPresenter::GiveKeyboard(bool held) {
    Form* active = app_->ActiveForm();
    if (active == keyboard_) return;
    Window* w = active ? Find(*active) : nullptr;
    // Returns before keyboard_ is changed, so a form whose window is not on screen yet is tried
    // again at the next pass.
    if (active && (!w || !w->sdl || !w->shown || w->applied == WindowState::Minimized)) return;
    keyboard_ = active;
    if (w && held && sdl::Sdl().GetKeyboardFocus() != w->sdl)
        sdl::Sdl().SetWindowInputFocus(w->sdl);
}

// Takes the keyboard back when it may have been left with no window at all. The flag is cleared
// first, so the questions to the display are asked once per hint from HandleEvent, not at each
// pump.
void SdlPresenter::KeepKeyboard() {
    if (!keyboardAdrift_) return;
    keyboardAdrift_ = false;
    Form* active = app_->ActiveForm();
    Window* w = active ? Find(*active) : nullptr;
    if (!w || !w->sdl || !w->shown || w->applied == WindowState::Minimized) return;
    if (sdl::Sdl().GetKeyboardFocus()) return;  // one of the program's windows has it again
    SDL_Window* pointer = sdl::Sdl().GetMouseFocus();
    const bool overOwn =
        pointer && std::any_of(windows_.begin(), windows_.end(),
                               [&](const auto& o) { return o->sdl == pointer && o->shown; });
    // Over another program's window the keyboard is left to the window manager; over the bare
    // screen there is nobody else it could be meant for.
    if (!(overOwn || PointerOverBareScreen(w->sdl)) || !KeyboardUnheld(w->sdl)) return;
    // Reached when the pointer is over one of the program's shown windows or the bare screen, and
    // KeyboardUnheld confirms that nobody else has the keyboard.
    sdl::Sdl().SetWindowInputFocus(w->sdl);
    keyboard_ = active;
}

// Matches the list of windows to the program's forms. Records of forms that are gone are removed
// first, because Apply reads the form behind each record; the keyboard is settled last, when it is
// known which windows are shown.
void SdlPresenter::SyncWindows() {
    // Whether the program holds the display's keyboard before windows hide (which drops it).
    const bool held = pressed_ || sdl::Sdl().GetKeyboardFocus() != nullptr;
    pressed_ = false;
    // A destroyed form must not stay as the holder, or a new form at the same address would seem
    // to have the keyboard already.
    if (!Live(keyboard_)) keyboard_ = nullptr;
    for (auto& w : windows_)
        if (!Live(w->form)) Destroy(*w);
    std::erase_if(windows_, [](const auto& w) { return w->sdl == nullptr; });
    for (Form* f : app_->Forms()) {
        Window* w = Find(*f);
        if (!w) {
            // A form gets its window when it first becomes visible. Once it has one, hiding the
            // form keeps the window for the next time.
            if (!f->Loaded() || !f->Visible()) continue;
            auto made = std::make_unique<Window>();
            made->form = f;
            Create(*made);
            if (!made->sdl) continue;
            windows_.push_back(std::move(made));
            w = windows_.back().get();
        }
        Apply(*w);
    }
    // Apply may have failed to rebuild a window. Dropping its record here lets the next pass make
    // it afresh.
    std::erase_if(windows_, [](const auto& w) { return w->sdl == nullptr; });
    GiveKeyboard(held);
    KeepKeyboard();
}

// One round of input, windows and drawing. The guard turns away a nested call, which would
// otherwise change windows_ and batch_ while they are being walked; ShowMessageBox reads the same
// flag before it syncs and draws.
void SdlPresenter::Pump() {
    if (pumping_) return;
    pumping_ = true;
    bool posted = false;
    auto drain = [this, &posted] {
        sdl::Sdl().PumpEvents();
        SDL_Event e;
        while (sdl::Sdl().PollEvent(&e))
            HandleEvent(e);
        posted = posted || !batch_.empty();
        // Handlers run from the loop, not in here, so they are free to open or close forms. The
        // flag is reset with the batch, so motions merge within one drain but not across two.
        for (auto& fn : batch_)
            app_->Loop().Post(std::move(fn), app_, lifetime_);
        batch_.clear();
        lastWasMotion_ = false;
    };
    drain();
    SyncWindows();
    for (auto& w : windows_)
        Draw(*w);
    drain();  // what arrived while drawing
    // Input posted just now has not been handled yet: a picture waits for the next pump, so that
    // it shows what the handlers made of the input that came before the request.
    if (!posted) screenshots_.Poll();
    pumping_ = false;
}

bool SdlPresenter::Screenshot(const std::filesystem::path& png) {
    return screenshots_.MainWindow(png);
}

}  // namespace plat::sdl
