#pragma once
// A top-level window: caption, place and size in twips, window state, visibility, layered
// opacity, a shaped region, topmost, key preview, a background picture, focus, and a window
// procedure that receives messages from other programs through the window registry.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/unload_hook.h"

namespace plat {

// Window messages and commands the client and the lobby exchange.
constexpr int32_t kWmSysCommand = 0x0112;
constexpr int32_t kWmClose = 0x0010;
constexpr int32_t kScRestore = 0xF120;
constexpr int32_t kScMinimize = 0xF020;
constexpr int32_t kScMove = 0xF010;
// A left press on the non-client part of a window; with the caption hit code the system moves
// the window with the mouse.
constexpr int32_t kWmNcLButtonDown = 0x00A1;
constexpr int32_t kHtCaption = 2;

enum class WindowState { Normal = 0, Minimized = 1, Maximized = 2 };

// A rectangle in pixels of the window's client area, used for shaped regions.
struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool operator==(const PixelRect&) const = default;
};

class Form : public Container, public ControlHost {
  public:
    using WndProc =
        std::function<int32_t(int32_t hWnd, int32_t msg, int32_t wParam, int32_t lParam)>;

    Form(App& app, std::string name);
    ~Form() override;

    App& GetApp() const { return *app_; }
    const std::string& Name() const { return name_; }
    Form* AsForm() override { return this; }
    ControlHost* AsHost() override { return this; }

    // The title; a new form is titled with its name, as the system titles a new form, until
    // the program gives it another.
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string c);

    // Place and size in twips.
    float Left() const { return left_; }
    float Top() const { return top_; }
    float Width() const { return width_; }
    float Height() const { return height_; }
    void SetLeft(float v);
    void SetTop(float v);
    void SetWidth(float v);
    void SetHeight(float v);
    void Move(float left, float top);
    void Move(float left, float top, float width, float height);
    int WidthPx() const;
    int HeightPx() const;

    // Shown or hidden; a form that is shown and not minimised is on screen.
    bool Visible() const { return visible_; }
    void Show();
    void Hide();
    WindowState GetWindowState() const { return state_; }
    // Changing the state raises Resize.
    void SetWindowState(WindowState s);

    // Loaded: the form exists until Unload; Unload raises the Unload event, hides the form,
    // stops its timers and drops it from the window registry.
    bool Loaded() const { return loaded_; }
    void Load();
    void Unload();
    // What unloading stops (the timers placed on the form): added when placed, removed when gone.
    void AddUnloadHook(UnloadHook* hook) { unloadHooks_.push_back(hook); }
    void RemoveUnloadHook(UnloadHook* hook) { std::erase(unloadHooks_, hook); }

    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool v) { keyPreview_ = v; }

    // Layered opacity 0-255, or none (opaque window).
    std::optional<int> Opacity() const { return opacity_; }
    void SetOpacity(std::optional<int> alpha);
    // Shaped region: the parts of the window that exist; empty means the whole window.
    const std::vector<PixelRect>& Region() const { return region_; }
    void SetRegion(std::vector<PixelRect> rects);
    bool Topmost() const { return topmost_; }
    void SetTopmost(bool v);
    // A window that never takes the keyboard: shown, raised and clicked without being
    // activated, the keyboard stays where it was.
    bool NoActivate() const { return noActivate_; }
    void SetNoActivate(bool v);
    // The keyboard goes to the program's active window (App::ActiveForm). Showing or restoring
    // a window activates it, and so do a click in it and SetFocus on one of its controls. A
    // window that hides, is minimised or unloads while active hands the keyboard to the
    // frontmost of the program's other windows on screen that can take it (or to none).
    bool Active() const;
    // Makes the window the active one; false, and nothing changes, when it never takes the
    // keyboard or is not on screen.
    bool Activate() override;
    // 0 brings the window in front of the program's other windows, 1 sends it behind them.
    void ZOrder(int position = 0);
    // Stacking order among the program's windows: higher is in front.
    int64_t Stacking() const { return stacking_; }

    const Picture& GetPicture() const { return picture_; }
    void SetPicture(Picture p);
    // The colour (0x00BBGGRR) of pixel (x, y) of the window's persistent image: its background
    // picture where that is opaque, its back colour elsewhere; system colours resolved.
    OleColor Point(int x, int y) const;
    OleColor BackColor() const { return backColor_; }
    void SetBackColor(OleColor c);
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    // Whether the window has the system's frame and title bar (the table window has none).
    bool Borderless() const { return borderless_; }
    void SetBorderless(bool v) {
        borderless_ = v;
        Touch();
    }

    Control* ActiveControl() const { return focus_; }
    void SetFocusTo(Control* c);

    // The window handle in the registry; 0 while the form is not registered.
    int32_t Handle() const { return handle_; }
    // Registers the form as a top-level window that other programs can find by caption; why it
    // cannot be registered (WindowRegistry::Register), empty when it is.
    std::string RegisterTopLevel();
    // The window procedure. The default handles restore, minimise and close.
    WndProc GetWndProc() const { return wndProc_; }
    // Replaces the window procedure and returns the previous one.
    WndProc SetWndProc(WndProc proc);
    int32_t DefWindowProc(int32_t hWnd, int32_t msg, int32_t wParam, int32_t lParam);
    // Delivers a message to the current window procedure.
    int32_t Deliver(int32_t msg, int32_t wParam, int32_t lParam);

    // Form-level events.
    std::function<void()> OnLoad;
    std::function<void()> OnUnload;
    std::function<void()> OnResize;
    std::function<void(int& keyCode, int shift)> OnKeyDown;
    std::function<void(int& keyCode, int shift)> OnKeyUp;
    std::function<void(int& keyAscii)> OnKeyPress;
    std::function<void(int button, int shift, float x, float y)> OnMouseDown;
    std::function<void(int button, int shift, float x, float y)> OnMouseMove;
    std::function<void(int button, int shift, float x, float y)> OnMouseUp;
    std::function<void()> OnClick;
    std::function<void()> OnDblClick;

    // A key typed while this form has the keyboard: key preview, then the focused control.
    void DispatchKeyDown(int keyCode, int shift);
    void DispatchKeyUp(int keyCode, int shift);
    void DispatchKeyPress(int keyAscii);

    // Redraw bookkeeping: every change increments the generation.
    uint64_t Generation() const { return generation_; }
    void Touch() { ++generation_; }

    // What the form's controls ask of it.
    void ControlChanged() override { Touch(); }
    Control* FocusedControl() const override { return focus_; }
    void FocusControl(Control* c) override { SetFocusTo(c); }
    bool ShowsControls() const override { return visible_ && state_ != WindowState::Minimized; }
    bool LoadedHost() const override { return loaded_; }

  private:
    // While active, hands the keyboard on (see Active).
    void PassKeyboardOn();

    App* app_;
    std::string name_;
    std::string caption_;
    float left_ = 0, top_ = 0, width_ = 4800, height_ = 3600;
    bool visible_ = false;
    bool loaded_ = false;
    WindowState state_ = WindowState::Normal;
    bool keyPreview_ = false;
    std::optional<int> opacity_;
    std::vector<PixelRect> region_;
    bool topmost_ = false;
    bool noActivate_ = false;
    int64_t stacking_ = 0;
    Picture picture_;
    OleColor backColor_ = 0x8000000F;
    std::string tag_;
    bool borderless_ = false;
    Control* focus_ = nullptr;
    int32_t handle_ = 0;
    WndProc wndProc_;
    uint64_t generation_ = 1;
    std::vector<UnloadHook*> unloadHooks_;
};

}  // namespace plat
