/*
 * Keeps the state of one program window and moves the keyboard between the program's windows as
 * they appear, minimise, hide and unload. Visibility, window state and the loaded flag decide
 * whether a form may be active, so methods change those fields first and then call Activate or
 * PassKeyboardOn. Registry messages reach Deliver, which runs the current window procedure; the
 * default one turns them into Show, SetWindowState, Unload or a presenter drag. Keys go through
 * the Dispatch methods to the form, the focused control or both.
 */
#include "platform/ui/form.h"

#include <cmath>
#include <utility>

#include "platform/core/app.h"
#include "platform/core/text.h"
#include "platform/core/window_registry.h"
#include "platform/ui/presenter.h"
#include "platform/ui/system_colors.h"

namespace plat {
namespace {

// The window that takes the keyboard from `leaving`: the frontmost of the program's other
// windows on screen that can take it, topmost ones in front of the rest.
Form* NextActive(const App& app, const Form& leaving) {
    Form* next = nullptr;
    for (Form* f : app.Forms()) {
        if (f == &leaving || f->NoActivate() || !f->LoadedHost() || !f->ShowsControls()) continue;
        // Pairs compare the topmost flag first and stacking only on a tie, so a topmost window at
        // stacking 3 beats an ordinary one at 9.
        if (!next ||
            std::pair(f->Topmost(), f->Stacking()) > std::pair(next->Topmost(), next->Stacking())) {
            next = f;
        }
    }
    return next;
}

}  // namespace

Form::Form(App& app, std::string name) : app_(&app), name_(std::move(name)), caption_(name_) {
    SetScaleMode(ScaleMode::Twips);
    wndProc_ = [this](int32_t hWnd, int32_t msg, int32_t w, int32_t l) {
        return DefWindowProc(hWnd, msg, w, l);
    };
    app_->AddForm(*this);
    stacking_ = app_->NextStacking(true);
}

Form::~Form() {
    // The registered callback captures this, so the entry has to go before the form does.
    if (handle_ != 0) app_->Registry().Unregister(handle_);
    app_->RemoveForm(*this);
}

void Form::SetCaption(std::string c) {
    if (caption_ == c) return;
    caption_ = std::move(c);
    if (handle_ != 0) app_->Registry().SetCaption(handle_, caption_);
    Touch();
}

void Form::SetLeft(float v) {
    left_ = v;
    Touch();
}
void Form::SetTop(float v) {
    top_ = v;
    Touch();
}
void Form::SetWidth(float v) {
    if (v < 0) throw RuntimeError(380, name_ + ": invalid width");
    width_ = v;
    Touch();
}
void Form::SetHeight(float v) {
    if (v < 0) throw RuntimeError(380, name_ + ": invalid height");
    height_ = v;
    Touch();
}
void Form::Move(float left, float top) {
    left_ = left;
    top_ = top;
    Touch();
}
void Form::Move(float left, float top, float width, float height) {
    Move(left, top);
    SetWidth(width);
    SetHeight(height);
}

int Form::WidthPx() const {
    return static_cast<int>(std::lround(width_ / kTwipsPerPixel));
}
int Form::HeightPx() const {
    return static_cast<int>(std::lround(height_ / kTwipsPerPixel));
}

void Form::Load() {
    if (loaded_) return;
    // Set before OnLoad, so a handler that calls Load or Show finds the form loaded and does not
    // raise the event again.
    loaded_ = true;
    Touch();
    if (OnLoad) OnLoad();
}

void Form::Show() {
    if (!loaded_) Load();
    if (visible_) return;
    visible_ = true;
    stacking_ = app_->NextStacking(true);
    Touch();
    // Needs visible_ set above, since Activate refuses a form that is not on screen; a minimised
    // form therefore stays inactive here.
    Activate();
    if (OnResize) OnResize();
}

void Form::Hide() {
    if (!visible_) return;
    visible_ = false;
    Touch();
    PassKeyboardOn();
}

void Form::SetWindowState(WindowState s) {
    if (state_ == s) return;
    // Only leaving Minimized activates: Minimized to Normal takes the keyboard, Normal to
    // Maximized leaves it where it is.
    const bool restored = state_ == WindowState::Minimized;
    state_ = s;
    Touch();
    if (s == WindowState::Minimized) {
        PassKeyboardOn();
    } else if (restored) {
        Activate();
    }
    if (visible_ && OnResize) OnResize();
}

void Form::SetNoActivate(bool v) {
    noActivate_ = v;
    if (v) PassKeyboardOn();
}

bool Form::Active() const {
    return app_->ActiveForm() == this;
}

bool Form::Activate() {
    if (noActivate_ || !loaded_ || !ShowsControls()) return false;
    app_->SetActiveForm(this);
    return true;
}

void Form::PassKeyboardOn() {
    if (Active()) app_->SetActiveForm(NextActive(*app_, *this));
}

void Form::Unload() {
    if (!loaded_) return;
    // Runs while the form is still loaded and its focus and handle are untouched, so the handler
    // can still use them.
    if (OnUnload) OnUnload();
    loaded_ = false;
    visible_ = false;
    focus_ = nullptr;
    PassKeyboardOn();
    // A hook must not add or remove hooks from inside FormUnloaded, because that would change the
    // vector during this walk.
    for (UnloadHook* hook : unloadHooks_)
        hook->FormUnloaded();
    if (handle_ != 0) {
        app_->Registry().Unregister(handle_);
        // Zero lets RegisterTopLevel register the form again later and keeps the destructor from
        // unregistering twice.
        handle_ = 0;
    }
    Touch();
}

void Form::SetOpacity(std::optional<int> alpha) {
    opacity_ = alpha;
    Touch();
}

void Form::SetRegion(std::vector<PixelRect> rects) {
    region_ = std::move(rects);
    Touch();
}

void Form::SetTopmost(bool v) {
    topmost_ = v;
    Touch();
}

void Form::ZOrder(int position) {
    stacking_ = app_->NextStacking(position == 0);
    Touch();
}

void Form::SetPicture(Picture p) {
    picture_ = std::move(p);
    Touch();
}

OleColor Form::Point(int x, int y) const {
    if (const Bitmap* b = picture_.Get(); b && x >= 0 && y >= 0 && x < b->width && y < b->height) {
        uint32_t argb = b->At(x, y);
        // Any non-zero alpha counts as covered and the colour is taken unblended: 0xFF102030 gives
        // red 16, green 32, blue 48.
        if ((argb >> 24) != 0) {
            return Rgb(static_cast<int>((argb >> 16) & 255), static_cast<int>((argb >> 8) & 255),
                       static_cast<int>(argb & 255));
        }
    }
    return ResolveColor(backColor_);
}

void Form::SetBackColor(OleColor c) {
    backColor_ = c;
    Touch();
}

void Form::SetFocusTo(Control* c) {
    if (focus_ == c) return;
    Control* old = focus_;
    // Changed before the events, so a LostFocus handler already sees the new control as the
    // focused one.
    focus_ = c;
    Touch();
    if (old) {
        auto& ev = old->Events();
        if (ev.LostFocus) ev.LostFocus(old->Index());
    }
    if (c) {
        auto& ev = c->Events();
        if (ev.GotFocus) ev.GotFocus(c->Index());
    }
}

std::string Form::RegisterTopLevel() {
    if (handle_ != 0) return {};
    std::string fault;
    handle_ = app_->Registry().Register(
        caption_, [this](int32_t msg, int32_t w, int32_t l, bool) { return Deliver(msg, w, l); },
        app_, &fault);
    return fault;
}

Form::WndProc Form::SetWndProc(WndProc proc) {
    WndProc old = std::move(wndProc_);
    wndProc_ = std::move(proc);
    return old;
}

int32_t Form::DefWindowProc(int32_t, int32_t msg, int32_t wParam, int32_t) {
    if (msg == kWmSysCommand) {
        // The low four bits are not part of the command: 0xF012 masks to 0xF010, which is kScMove.
        switch (wParam & 0xFFF0) {
            case kScRestore:
                // Show does not activate a form that is still minimised; the change to Normal that
                // follows does.
                if (!visible_) Show();
                SetWindowState(WindowState::Normal);
                return 0;
            case kScMinimize:
                SetWindowState(WindowState::Minimized);
                return 0;
            case kScMove:
                // The system drags the window with the mouse (where a presenter shows it).
                if (Presenter* p = app_->GetPresenter()) p->BeginMove(*this);
                return 0;
            default:
                return 0;
        }
    }
    if (msg == kWmNcLButtonDown && wParam == kHtCaption) {
        if (Presenter* p = app_->GetPresenter()) p->BeginMove(*this);
        return 0;
    }
    if (msg == kWmClose) {
        Unload();
        return 0;
    }
    return 0;
}

int32_t Form::Deliver(int32_t msg, int32_t wParam, int32_t lParam) {
    if (!wndProc_) return 0;
    WndProc proc = wndProc_;  // the procedure may replace itself while it runs
    return proc(handle_, msg, wParam, lParam);
}

void Form::DispatchKeyDown(int keyCode, int shift) {
    if (keyPreview_ && OnKeyDown) {
        OnKeyDown(keyCode, shift);
        // The handler gets the code by reference: setting it to 0 swallows the key, and any other
        // value is what the control receives.
        if (keyCode == 0) return;
    }
    if (focus_) {
        Control* target = focus_;
        // Judged before the handlers run, as they can change keyCode; the caret also stays put
        // when they move the focus elsewhere.
        const bool caretKey =
            target->Kind() == ControlKind::TextBox && TextBox::MovesCaret(keyCode);
        target->FireKeyDown(keyCode, shift);
        // A text box moves its caret on the keys its handlers left alone.
        if (caretKey && keyCode != 0 && focus_ == target) {
            static_cast<TextBox*>(target)->MoveCaret(keyCode);
        }
    } else if (!keyPreview_ && OnKeyDown) {
        // With key preview on, the form has already had the key above, so it is raised here only
        // when preview is off.
        OnKeyDown(keyCode, shift);
    }
}

void Form::DispatchKeyUp(int keyCode, int shift) {
    if (keyPreview_ && OnKeyUp) {
        OnKeyUp(keyCode, shift);
        if (keyCode == 0) return;
    }
    if (focus_) {
        focus_->FireKeyUp(keyCode, shift);
    } else if (!keyPreview_ && OnKeyUp) {
        OnKeyUp(keyCode, shift);
    }
}

void Form::DispatchKeyPress(int keyAscii) {
    if (keyPreview_ && OnKeyPress) {
        OnKeyPress(keyAscii);
        if (keyAscii == 0) return;
    }
    if (focus_) {
        if (focus_->Kind() == ControlKind::TextBox) {
            // A text box takes the character itself (KeyPress first, then the text).
            static_cast<TextBox*>(focus_)->TypeText(CharFromCode(keyAscii));
        } else {
            focus_->FireKeyPress(keyAscii);
        }
    } else if (!keyPreview_ && OnKeyPress) {
        OnKeyPress(keyAscii);
    }
}

}  // namespace plat
