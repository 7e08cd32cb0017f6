#pragma once
// The presenter on a display: every shown window of the program becomes an SDL window (titled
// by its caption, framed or borderless, placed and sized from the form, layered, shaped, topmost,
// minimised or restored as the form says), drawn by the software compositor when its form
// changed, and SDL's mouse, keyboard and text input become the controls' events.
//
// Input is not handled inside the pump: each SDL event becomes one posted call on the loop, so
// that it runs as an event of its own, also inside a handler's yielding wait. A window that the
// system minimises or restores sets its form's state (raising Resize); a window closed by the
// system receives the close message.
//
// The keyboard: keys go to the program's active window (KeyRouter). The display's keyboard
// follows it while the program holds it (GiveKeyboard): a press in a window gives that window
// the keyboard, as a window manager that focuses by click does, and where no window manager
// gives the keyboard out at all; a window the display focuses becomes the active one; a window
// that never takes the keyboard gives it back at once. A keyboard that no window at all holds
// while the pointer is over one of the program's windows or over the bare screen goes to the
// active window (KeepKeyboard): after the program lost it (a pop-up that maps or moves under the
// pointer, a window holding it that hides while the pointer rests beside the table, where the
// window manager gives the keyboard to the window under the pointer), and as the pointer comes
// back from another program's window (where the window manager gave it to none as the pointer
// left). A keyboard that another program holds is never taken, nor one the window manager gave
// to nobody while the pointer is over another program's window.
//
// The loop waits on the display's connection where SDL has one (X11), and otherwise wakes the
// pump a few dozen times a second; nothing is drawn while no form changed.
//
// The program's message boxes are windows of the presenter's own, drawn in the program's font
// (sdl_message_box.cpp): modal, each holds up the step that showed it until it is answered.
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/app.h"
#include "platform/core/lifetime.h"
#include "platform/render/compositor.h"
#include "platform/render/key_router.h"
#include "platform/render/mouse_router.h"
#include "platform/render/screenshots.h"
#include "platform/render/text_painter.h"
#include "platform/ui/presenter.h"

namespace plat::sdl {

class VideoSession;

class SdlPresenter : public Presenter {
    struct OpenKey {
        explicit OpenKey() = default;
    };

  public:
    // Starts SDL's video with a driver ("x11", "dummy"; empty: SDL_VIDEODRIVER or SDL's choice).
    // nullptr when no display can be opened.
    static std::unique_ptr<SdlPresenter> Open(App& app, const std::string& driver = {});
    // Made by Open, once SDL's video runs in `session`.
    SdlPresenter(App& app, std::unique_ptr<VideoSession> session, OpenKey);
    ~SdlPresenter() override;
    SdlPresenter(const SdlPresenter&) = delete;
    SdlPresenter& operator=(const SdlPresenter&) = delete;

    // Becomes the program's presenter, the loop's pump and the program's message boxes.
    void Install();

    void Pump() override;
    bool Screenshot(const std::filesystem::path& png) override;
    void BeginMove(Form& form) override;

    // A modal message box with an OK button (确定), titled `title`: a window over the active
    // window (or the program's first shown one), else in the middle of the screen, that takes the
    // keyboard and returns once it is answered: a click on OK, Return, Space or Escape, or its
    // window's close button. Meanwhile every key the program gets is the box's, the other
    // windows are drawn again where the display asks and take no click (a press in one brings
    // the box back to the front with the keyboard), and nothing else of the program runs: no
    // timer, socket or posted event. A display lost meanwhile ends the program
    // (EndOnLostDisplay). Without a window for it, or on a driver that shows nothing, it
    // returns at once.
    void ShowMessageBox(const std::string& text, const std::string& title);

    // The SDL window of a form; nullptr while it has none.
    SDL_Window* WindowOf(const Form& form) const;
    // Longest wait of the loop between pumps.
    int64_t MaxWaitMs() const { return displayFd_ >= 0 ? 50 : 16; }
    bool Moving() const { return move_.form != nullptr; }
    render::Compositor& GetCompositor() { return compositor_; }

  private:
    struct Window {
        Form* form = nullptr;
        SDL_Window* sdl = nullptr;
        bool shaped = false;
        bool shown = false;
        bool dirty = true;  // the frame must be composed again
        bool blit = true;   // the frame must be copied to the window again
        uint64_t drawnGeneration = 0;
        WindowState applied = WindowState::Normal;
        int x = 0, y = 0, w = 0, h = 0;
        bool borderless = false;
        bool topmost = false;
        std::optional<int> opacity;
        std::vector<PixelRect> region;
        bool regionApplied = false;
        int64_t stacking = 0;
        std::string caption;
        Bitmap frame;
    };
    struct Move {
        Form* form = nullptr;
        int windowX = 0, windowY = 0;
        int mouseX = 0, mouseY = 0;
    };

    void HandleEvent(const SDL_Event& e);
    void Post(std::function<void()> fn);
    void SyncWindows();
    // Gives the display's keyboard to the active window's SDL window once it shows, when the
    // program holds the keyboard (`held`): never taken from another program.
    void GiveKeyboard(bool held);
    // After the program lost the display's keyboard, or the pointer came into one of its
    // windows: takes the keyboard for the active window when no window of any program holds it
    // and the pointer is over one of the program's windows or over the bare screen.
    void KeepKeyboard();
    void Create(Window& w);
    void Destroy(Window& w);
    void Apply(Window& w);
    void Draw(Window& w);
    // Copies a frame to an SDL window's surface.
    static void CopyToWindow(SDL_Window* window, const Bitmap& frame);
    // Where a box of this size stands on the screen (ShowMessageBox).
    std::pair<int, int> MessageBoxPlace(int width, int height);
    // Waits up to the pump's longest wait for the display to send something.
    void WaitForDisplay();
    void Shape(Window& w);
    void WatchDisplay(SDL_Window* window);
    void ContinueMove(int globalX, int globalY);
    bool GlobalMouse(const SDL_Event& e, int& x, int& y) const;
    Window* Find(uint32_t windowId);
    Window* Find(const Form& form);
    Form* Live(Form* form) const;

    // SDL's video, held open until the last member has gone.
    std::unique_ptr<VideoSession> session_;
    App* app_;
    bool installed_ = false;
    bool pumping_ = false;
    bool shapeUnsupported_ = false;
    bool globalMouse_ = false;  // the driver reports the pointer's screen position
    int displayFd_ = -1;
    bool leftDown_ = false;
    // The left Alt was held at the latest key pressed: the text that key gives is no text.
    bool altKey_ = false;
    render::TextPainter text_;
    render::Compositor compositor_;
    render::Screenshots screenshots_;
    render::MouseRouter mouse_;
    render::KeyRouter keys_;
    // The form whose window was last given the display's keyboard (or that the display gave it).
    Form* keyboard_ = nullptr;
    // A press in a window that takes the keyboard since the last sync.
    bool pressed_ = false;
    // One of the program's windows lost the display's keyboard, or the pointer came into one,
    // since the last sync: whether the keyboard is to be taken is asked again.
    bool keyboardAdrift_ = false;
    std::vector<std::unique_ptr<Window>> windows_;
    Move move_;
    // Posted input waiting for the end of the batch; a motion replaces the motion before it.
    std::vector<std::function<void()>> batch_;
    bool lastWasMotion_ = false;
    Lifetime lifetime_;  // input posted by the presenter goes with it
};

}  // namespace plat::sdl
