/*
 * Sizes, places and repaints the pop-up video windows, and repaints the panels on the table. A
 * window's step is not stored: StepOf reads it back from the width, and ZoomIn and ZoomOut go one
 * step from there through ApplyStep. Opening or zooming a window notes its seat in
 * ZoomedVideoWindow and arms Timer_Zoom, whose handler then paints that seat's last frame.
 * BindVideoWindowEvents has to run before a window is loaded, because the OnLoad handler gives it
 * its size, skin and buttons.
 */
#include "video/video_windows.h"

#include <array>

#include "client/client.h"
#include "platform/core/errors.h"
#include "video/state.h"
#include "window/main_form.h"
#include "window/pictures.h"
#include "window/record_window_style.h"
#include "window/state.h"

namespace {

// Design sizes of a step in twips: the window, the display and the display's place.
struct StepSizes {
    float width, height;
    float showWidth, showHeight;
    float showLeft, showTop;
};
// The rows follow the order of VideoStep, whose value is the index.
constexpr std::array<StepSizes, 3> kSteps = {{
    {2625, 2070, 2400, 1800, 110, 230},
    {4140, 3225, 3840, 2880, 150, 240},
    {6510, 5115, 6000, 4500, 240, 480},
}};

// The buttons' pictures, stored with the windows: close, zoom in, zoom out.
constexpr std::array<int32_t, 3> kButtonPictures = {860, 861, 862};
constexpr std::array<const char*, 3> kOwnButtonTips = {"关闭", "放大", "缩小"};
// Their size at load, and their lefts at the normal step after a zoom.
constexpr float kButtonWidth = 225, kButtonHeight = 240;
constexpr std::array<float, 3> kNormalButtonLefts = {3750, 3380, 3000};

constexpr int kZoomRepaintMs = 100;
constexpr int kPanelRepaintMs = 30;

const StepSizes& Sizes(VideoStep s) {
    return kSteps[static_cast<size_t>(s)];
}

float Sx(const Client& c) {
    return c.win.ScreenScaleX;
}
float Sy(const Client& c) {
    return c.win.ScreenScaleY;
}

void LoadSkin(Client& c, VideoWindow& w, VideoStep s) {
    plat::SkipIfFails([&] {
        // The offset selects the second set of three skins: Large is index 2 on a normal screen
        // and 2 + 3 = 5 on a small one.
        LoadGifResource(c, c.win.VideoSkinPictureIds[static_cast<size_t>(s) + w.SkinOffset], "GIF",
                        w);
    });
}

void PlaceDisplay(Client& c, VideoWindow& w, VideoStep s) {
    const StepSizes& z = Sizes(s);
    w.vshow1.SetWidth(z.showWidth * Sx(c));
    w.vshow1.SetHeight(z.showHeight * Sy(c));
    w.vshow1.SetTop(z.showTop * Sy(c));
    w.vshow1.SetLeft(z.showLeft * Sx(c));
}

// The window's place for its new size: the own window below and left of the table's centre (at
// the large step in its lower left corner), the left seat's above and left (upper left corner),
// the top and right seats' above and right (upper right corner).
void PlaceWindow(Client& c, VideoWindow& w, VideoStep s) {
    const MainForm& m = c.main;
    const float mw = m.Width(), mh = m.Height(), ml = m.Left(), mt = m.Top();
    // Read from the window itself, so the new size must be set before this call.
    const float W = w.Width(), H = w.Height();
    // The position that centres the window on the main form. With a form 12000 wide at left 0 and
    // a window 2625 wide, x0 is 4687.5, and the shift by 0.2 of the form's width puts the own
    // window at 2287.5.
    const float x0 = ml + (mw - W) / 2, y0 = mt + (mh - H) / 2;
    const bool large = s == VideoStep::Large;
    float left = 0, top = 0;
    switch (w.Number()) {
        case 0:
            left = large ? ml + 0.05f * mw : x0 - 0.2f * mw;
            top = large ? mt + mh - H - 0.07f * mh : y0 + 0.2f * mh;
            break;
        case 1:
            left = large ? ml + 0.05f * mw : x0 - 0.2f * mw;
            top = large ? mt + 0.07f * mh : y0 - 0.2f * mh;
            break;
        default:
            left = large ? ml + mw - W - 0.05f * mw : x0 + 0.2f * mw;
            top = large ? mt + 0.07f * mh : y0 - 0.2f * mh;
            break;
    }
    w.Move(left, top);
}

void PlaceButtonsSmallOrLarge(Client& c, VideoWindow& w, float factor, float margin, float gap,
                              float top) {
    // Runs upwards because each button is placed from the left edge of the one before it, starting
    // with close at the window's right edge.
    for (int i = 0; i < 3; ++i) {
        plat::Image& b = w.ImgCmd[i];
        b.SetWidth(b.Width() * factor);
        b.SetHeight(b.Height() * factor);
        // At scale 1 the small step shrinks the buttons from 225 to 150 wide, and their lefts
        // become 2625 - 150 - 80 = 2395, then 2185 and 1975.
        const float left = i == 0 ? w.Width() - b.Width() - margin * Sx(c)
                                  : w.ImgCmd[i - 1].Left() - b.Width() - gap * Sx(c);
        b.SetLeft(left);
        b.SetTop(top * Sy(c));
    }
}

// The order matters: the window gets its size first, since both its own place and the buttons'
// places are worked out from it. The step it comes from counts only for Normal, which can be
// reached from either side.
void ApplyStep(Client& c, VideoWindow& w, VideoStep s, VideoStep from) {
    LoadSkin(c, w, s);
    const StepSizes& z = Sizes(s);
    w.SetWidth(z.width * Sx(c));
    w.SetHeight(z.height * Sy(c));
    PlaceWindow(c, w, s);
    PlaceDisplay(c, w, s);
    // There is one slot for all windows, so if a second one is zoomed before the timer fires, only
    // that one is painted.
    VideoOf(c).ZoomedVideoWindow = static_cast<int16_t>(w.Number());
    VideoWindowsOf(c).Timer_Zoom.SetEnabled(true);
    switch (s) {
        case VideoStep::Small:
            PlaceButtonsSmallOrLarge(c, w, 2.0f / 3, 80, 60, 30);
            break;
        case VideoStep::Large:
            PlaceButtonsSmallOrLarge(c, w, 3.0f / 2, 150, 60, 80);
            break;
        case VideoStep::Normal:
            for (int i = 0; i < 3; ++i) {
                plat::Image& b = w.ImgCmd[i];
                b.SetLeft(kNormalButtonLefts[static_cast<size_t>(i)] * Sx(c));
                // Button sizes are scaled from their present value, so the factor must undo the
                // earlier one: 150 * 3/2 from Small and 337.5 * 2/3 from Large both give 225.
                const float factor = from == VideoStep::Small ? 3.0f / 2 : 2.0f / 3;
                b.SetWidth(b.Width() * factor);
                b.SetHeight(b.Height() * factor);
                b.SetTop(0);
            }
            break;
    }
}

// A fresh window: the normal step, its skin, 225 x 240 buttons right-aligned half a button apart.
void LoadWindow(Client& c, VideoWindow& w) {
    // Has to be set before LoadSkin, which adds it to the index.
    w.SkinOffset = Sx(c) < 1.0f ? 3 : 0;
    LoadSkin(c, w, VideoStep::Normal);
    w.vshow1.DisplayOptionA = true;
    w.vshow1.DisplayOptionB = true;
    const StepSizes& z = Sizes(VideoStep::Normal);
    w.SetWidth(z.width * Sx(c));
    w.SetHeight(z.height * Sy(c));
    PlaceDisplay(c, w, VideoStep::Normal);
    for (int i = 0; i < 3; ++i) {
        plat::Image& b = w.ImgCmd[i];
        const float bw = kButtonWidth * Sx(c);
        b.SetWidth(bw);
        b.SetHeight(kButtonHeight * Sy(c));
        // Uses the display's left as the right margin, so PlaceDisplay must come first. At scale 1
        // the lefts are 4140 - 150 - 225 = 3765, then 3427.5 and 3090, which leaves gaps of 112.5.
        b.SetLeft(w.Width() - w.vshow1.Left() - (i + 1) * bw - 0.5f * i * bw);
        b.SetTop(0);
    }
}

void PanelRepaint(Client& c, int side) {
    // Switching the timer off first makes it fire once for each arming.
    VideoWindowsOf(c).PanelTimer(side).SetEnabled(false);
    MainForm& m = c.main;
    if (!m.PicLocal[side].Visible()) return;
    const std::vector<uint8_t>& frame = VideoOf(c).LastVideoFrame[side];
    m.vshow1[side].ShowFrame(frame);
    m.vshow1[side].ShowFrame(frame);
}

void ZoomRepaint(Client& c) {
    VideoWindows& ws = VideoWindowsOf(c);
    ws.Timer_Zoom.SetEnabled(false);
    const int k = VideoOf(c).ZoomedVideoWindow;
    // Window() raises an error outside 0 to 3, so a number that names no window ends here.
    if (k < 0 || k > 3) return;
    ws.Window(k).vshow1.ShowFrame(VideoOf(c).LastVideoFrame[k]);
}

}  // namespace

VideoWindow::VideoWindow(plat::App& app, std::string name, int number)
    : Form(app, std::move(name)), number_(number) {
    SetCaption("视频");
    SetBorderless(true);
    Add(vshow1);
    for (int i = 0; i < 3; ++i) {
        plat::Image& b = ImgCmd.Define(i);
        // Lets the picture fill the button at whatever size the steps give it.
        b.SetStretch(true);
    }
}

VideoWindows::VideoWindows(plat::App& app)
    : frm_Local(app, "frm_Local", 0),
      frm_Remote1(app, "frm_Remote1", 1),
      frm_Remote2(app, "frm_Remote2", 2),
      frm_Remote3(app, "frm_Remote3", 3),
      Timer_Zoom(app, "Timer_Zoom"),
      Timer_Vshow1(app, "Timer_Vshow1"),
      Timer_Vshow2(app, "Timer_Vshow2"),
      Timer_Vshow3(app, "Timer_Vshow3") {
    Timer_Zoom.SetInterval(kZoomRepaintMs);
    for (plat::Timer* t : {&Timer_Vshow1, &Timer_Vshow2, &Timer_Vshow3})
        t->SetInterval(kPanelRepaintMs);
}

// The list must keep the order of the numbers given in the constructor, so that Window(k).Number()
// is k.
VideoWindow& VideoWindows::Window(int number) {
    plat::CheckIndex(number, 0, 3, "video window");
    std::array<VideoWindow*, 4> all = {&frm_Local, &frm_Remote1, &frm_Remote2, &frm_Remote3};
    return *all[static_cast<size_t>(number)];
}

// Seat 0 has no panel timer, so the index is shifted by one and 0 is an error.
plat::Timer& VideoWindows::PanelTimer(int side) {
    plat::CheckIndex(side, 1, 3, "video panel");
    std::array<plat::Timer*, 3> all = {&Timer_Vshow1, &Timer_Vshow2, &Timer_Vshow3};
    return *all[static_cast<size_t>(side - 1)];
}

// The handlers hold references to the client and the windows, so both must outlive the bindings.
void BindVideoWindowEvents(Client& c) {
    VideoWindows& ws = VideoWindowsOf(c);
    for (int k = 0; k < 4; ++k) {
        VideoWindow& w = ws.Window(k);
        w.OnLoad = [&c, &w] {
            // Sets the normal step, so a window that was closed while large loads at Normal again.
            LoadWindow(c, w);
            for (int i = 0; i < 3; ++i) {
                plat::SkipIfFails([&] {
                    LoadGifResource(c, kButtonPictures[static_cast<size_t>(i)], "GIF", w.ImgCmd[i]);
                });
                if (w.Number() == 0)
                    w.ImgCmd[i].SetToolTipText(kOwnButtonTips[static_cast<size_t>(i)]);
            }
        };
        w.OnMouseDown = [&w](int button, int, float, float) {
            // A borderless window has no caption to drag, so its background takes that part.
            if (button == plat::kLeftButton) records::DragByCaption(w);
        };
        w.ImgCmd.Events().Click = [&c, &w](int index) {
            switch (index) {
                case 0:
                    w.Unload();
                    break;
                case 1:
                    ZoomIn(c, w);
                    break;
                case 2:
                    ZoomOut(c, w);
                    break;
                default:
                    break;
            }
        };
    }
    ws.Timer_Zoom.OnTimer = [&c] { ZoomRepaint(c); };
    for (int side = 1; side <= 3; ++side)
        ws.PanelTimer(side).OnTimer = [&c, side] { PanelRepaint(c, side); };
}

// The exact comparison of floats works because LoadWindow and ApplyStep set the width with this
// same product. At scale 1 a width of 4140 is Normal and 4000 is no step; a width set in another
// way, or a scale changed since, makes both zoom buttons do nothing.
std::optional<VideoStep> StepOf(const Client& c, const VideoWindow& w) {
    for (VideoStep s : {VideoStep::Small, VideoStep::Normal, VideoStep::Large}) {
        if (w.Width() == Sizes(s).width * Sx(c)) return s;
    }
    return std::nullopt;
}

// At Large, or at a width that fits no step, neither branch applies and the window stays as it is.
void ZoomIn(Client& c, VideoWindow& w) {
    std::optional<VideoStep> s = StepOf(c, w);
    if (s == VideoStep::Small) {
        ApplyStep(c, w, VideoStep::Normal, VideoStep::Small);
    } else if (s == VideoStep::Normal) {
        ApplyStep(c, w, VideoStep::Large, VideoStep::Normal);
    }
}

void ZoomOut(Client& c, VideoWindow& w) {
    std::optional<VideoStep> s = StepOf(c, w);
    if (s == VideoStep::Normal) {
        ApplyStep(c, w, VideoStep::Small, VideoStep::Normal);
    } else if (s == VideoStep::Large) {
        ApplyStep(c, w, VideoStep::Normal, VideoStep::Large);
    }
}

void ToggleVideoWindow(Client& c, int seat) {
    VideoWindow& w = VideoWindowsOf(c).Window(seat);
    if (w.Visible()) {
        w.Unload();
        return;
    }
    // Loading comes first because OnLoad sets the size that the centring below reads.
    w.Load();
    w.Show();
    w.SetTopmost(true);
    // Towards the seat: the own window below and left of the table's centre, the others above
    // it, the left seat's to the left and the right seat's to the right.
    const MainForm& m = c.main;
    // Each pair is the shift down, then the shift right, as a share of the main form's size. Seat
    // 3 has {-0.2, 0.25}: on a form 12000 wide and 9000 high it lies 1800 above and 3000 right of
    // the centre.
    constexpr std::array<std::array<float, 2>, 4> kOffsets = {
        {{0.2f, -0.2f}, {-0.2f, -0.25f}, {-0.2f, 0}, {-0.2f, 0.25f}}};
    const auto& off = kOffsets[static_cast<size_t>(seat)];
    w.Move(m.Left() + (m.Width() - w.Width()) / 2 + off[1] * m.Width(),
           m.Top() + (m.Height() - w.Height()) / 2 + off[0] * m.Height());
    VideoOf(c).ZoomedVideoWindow = static_cast<int16_t>(seat);
    VideoWindowsOf(c).Timer_Zoom.SetEnabled(true);
}

void HideVideoWindow(Client& c, int seat) {
    VideoWindow& w = VideoWindowsOf(c).Window(seat);
    // Hidden rather than unloaded, so the width, and with it the step, is kept for as long as the
    // window stays loaded.
    if (w.Visible()) w.Hide();
}

void CloseVideoWindow(Client& c, int seat) {
    VideoWindowsOf(c).Window(seat).Unload();
}

void PaintVideoWindow(Client& c, int seat, std::span<const uint8_t> frame) {
    VideoWindow& w = VideoWindowsOf(c).Window(seat);
    // Frames for a closed or hidden window are dropped here; after opening, ZoomRepaint paints
    // from LastVideoFrame instead.
    if (!w.Visible()) return;
    w.vshow1.ShowFrame(frame);
    w.vshow1.SetVisible(true);
    w.vshow1.ZOrder(0);
}

// PanelRepaint switches the timer off again, so several calls before it fires lead to a single
// repaint. The frame is read when the timer fires, not when it is armed.
void ArmPanelRepaint(Client& c, int side) {
    VideoWindowsOf(c).PanelTimer(side).SetEnabled(true);
}
