// ucAniGIF: construction, properties, host notifications and mouse events.
#include "window/anigif/uc_ani_gif.h"
#include "window/anigif/control_frames.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/ui/form.h"
#include "window/anigif/drawing.h"
#include "window/anigif/first_frame.h"
#include "window/anigif/frame_export.h"
#include "window/anigif/picture_bytes.h"

namespace anigif {

ucAniGIF::ucAniGIF(std::string name)
    : Control(plat::ControlKind::Custom, std::move(name)),
      frames_(std::make_unique<ControlFrames>()) {
    BindMouse();
}

ucAniGIF::~ucAniGIF() {
    download_.reset();
    ClearGif();
}

const GifImage& ucAniGIF::Image() const {
    return frames_->image;
}

// Copies settings only: the clone starts with no image and no frame, and the On... handlers are
// not passed on. Masking with 3 drops kMirrorPending, because the clone has no frames waiting to
// be decoded.
std::unique_ptr<plat::Control> ucAniGIF::CloneHidden() const {
    auto p = std::make_unique<ucAniGIF>(Name());
    CopyPropertiesTo(*p);
    p->userMode_ = userMode_;
    p->minFrameDelay_ = minFrameDelay_;
    p->stretch_ = stretch_;
    p->delayAnimation_ = delayAnimation_;
    p->mirrored_ = mirrored_ & 3;
    p->loopLimit_ = loopLimit_;
    p->mouseIcon_ = mouseIcon_;
    return p;
}

const plat::Bitmap* ucAniGIF::CustomSurface() const {
    // The pointer leads to the control's own surface, not a copy, so it must not outlive the
    // control.
    return surface_.Empty() ? nullptr : &surface_;
}

void ucAniGIF::BindMouse() {
    // The platform reports positions from the control's corner in the container's units; the
    // events carry them rounded down to whole units.
    auto raise = [](const std::function<void(int16_t&, int16_t&, float&, float&)>& handler,
                    int button, int shift, float x, float y) {
        // The handler is looked up at each event, so the host may set or replace it at any time.
        // It gets references to local copies, and whatever it writes to them is dropped.
        if (!handler) return;
        int16_t b = static_cast<int16_t>(button);
        int16_t s = static_cast<int16_t>(shift);
        float X = std::floor(x);
        float Y = std::floor(y);
        handler(b, s, X, Y);
    };
    Events().Click = [this](int) {
        if (OnClick) OnClick();
    };
    Events().MouseDown = [this, raise](int, int button, int shift, float x, float y) {
        raise(OnMouseDown, button, shift, x, y);
    };
    Events().MouseUp = [this, raise](int, int button, int shift, float x, float y) {
        raise(OnMouseUp, button, shift, x, y);
    };
    Events().MouseMove = [this, raise](int, int button, int shift, float x, float y) {
        raise(OnMouseMove, button, shift, x, y);
    };
}

void ucAniGIF::Changed(const char* property) {
    if (OnPropertyChanged) OnPropertyChanged(property);
}

float ucAniGIF::UnitsPerPixel() const {
    return Parent() ? Parent()->UnitsPerPixel() : 1.0f;
}
int ucAniGIF::WidthPx() const {
    // The size is kept in container units: 300 units at 15 per pixel make 20 pixels.
    return RoundHalfEven(Width() / UnitsPerPixel());
}
int ucAniGIF::HeightPx() const {
    return RoundHalfEven(Height() / UnitsPerPixel());
}

void ucAniGIF::SetWidth(float v) {
    float old = Width();
    Control::SetWidth(v);
    // Compares the width read back from the base class, not v, so a call that changes nothing
    // causes no refit. While resizing_ is set, the code that set it does the fitting itself.
    if (Width() != old && !resizing_) {
        OnResize();
        Repaint();
    }
}

void ucAniGIF::SetHeight(float v) {
    float old = Height();
    Control::SetHeight(v);
    if (Height() != old && !resizing_) {
        OnResize();
        Repaint();
    }
}

void ucAniGIF::VisibleChanged() {
    if (Visible()) {
        StartStep();
    } else {
        // Action 2 pauses rather than stops, so showing the control again can go on through
        // StartStep.
        SetAction(2);
    }
}

plat::Picture ucAniGIF::AnimatedGIF() const {
    if (frame_ == 0) return {};
    // The shown frame is encoded as a GIF of its own and decoded again, so the result owns its
    // pixels and doesn't follow the animation. A failed decode gives an empty picture.
    std::optional<plat::Bitmap> bitmap =
        DecodeGifFirstFrame(EncodeFrameGif(frames_->image, frame_));
    if (!bitmap) return {};
    return plat::Picture(std::make_shared<const plat::Bitmap>(std::move(*bitmap)),
                         Name() + ".AnimatedGIF");
}

void ucAniGIF::SetAnimatedGIF(const plat::Picture& aGif) {
    if (aGif.Empty()) {
        // An empty picture still goes through CommonLoad below, with no bytes. The repaint and the
        // notification follow whether or not loading succeeds.
        frames_->gifBytes.clear();
    } else {
        frames_->gifBytes = GifBytesFromPicture(aGif);
    }
    if (CommonLoad() && !userMode_) {
        // In a designer the control takes the picture's size.
        float upp = UnitsPerPixel();
        resizing_ = true;
        // Calling the base setters directly skips this class's overrides and so their OnResize;
        // that is why the scale is set to 1 by hand. A canvas 40 pixels wide at 15 units per pixel
        // gives a width of 600.
        Control::SetWidth(static_cast<float>(frames_->image.canvasWidth) * upp);
        Control::SetHeight(static_cast<float>(frames_->image.canvasHeight) * upp);
        resizing_ = false;
        sx_ = sy_ = 1.0f;
    }
    Repaint();
    Changed("AnimatedGIF");
}

void ucAniGIF::SetEnabled(bool Enable) {
    Control::SetEnabled(Enable);
    Changed("Enabled");
}

int32_t ucAniGIF::FrameCount() const {
    // Counts as 0 until a frame is shown, even if the image already lists some.
    return frame_ != 0 ? frames_->image.FrameCount() : 0;
}

int32_t ucAniGIF::ActualWidth() const {
    // The result is in container units, rounded down: 33 pixels at 1.5 units each give 49.
    return static_cast<int32_t>(std::floor(frames_->image.canvasWidth * UnitsPerPixel()));
}

int32_t ucAniGIF::ActualHeight() const {
    return static_cast<int32_t>(std::floor(frames_->image.canvasHeight * UnitsPerPixel()));
}

void ucAniGIF::SetStretch(int32_t newScale) {
    if (newScale < 0 || newScale > 4 || newScale == stretch_) return;
    // Read before the pause, which changes state_. The refit runs while paused, and then the
    // earlier state is asked for again.
    int32_t remembered = state_;
    stretch_ = newScale;
    SetAction(2);
    OnResize();
    SetAction(remembered);
    if (remembered != 1) Repaint();
    Changed("Stretch");
}

void ucAniGIF::SetMinFrameDelay(int32_t Delay) {
    // Clamped before comparing, so asking for 5 when the delay is already 10 changes nothing and
    // sends no notification. The upper limit fits the 16-bit field.
    int32_t v = std::clamp(Delay, 10, 32700);
    if (v == minFrameDelay_) return;
    minFrameDelay_ = static_cast<int16_t>(v);
    Changed("Delay");
}

void ucAniGIF::SetLoops(int32_t Count) {
    if (Count == loopLimit_) return;
    // The sign is dropped, so -3 is stored as 3. INT32_MIN has no positive counterpart in 32 bits
    // and becomes INT32_MAX.
    loopLimit_ = Count == INT32_MIN ? INT32_MAX : std::abs(Count);
    Changed("Loops");
}

int32_t ucAniGIF::LoopsRemaining() const {
    if (frame_ == 0) return -1;
    if (loopLimit_ == 0) return 0;
    // With a limit of 5 and 2 completed passes, 3 remain. A result of 0 can mean a limit of 0 or
    // one that has been used up; -1 means no frame.
    return loopLimit_ - loopCounter_;
}

void ucAniGIF::SetMirrored(int32_t MirrorStyle) {
    if (MirrorStyle < 0 || MirrorStyle > 3) return;
    // With no frame there is nothing to flip, so the mode is only stored.
    if (frame_ == 0) {
        mirrored_ = MirrorStyle;
        Changed("Mirrored");
        return;
    }
    // The same mode is skipped only if no frames wait: mode 1 with the pending flag is 33, which
    // goes on so that every frame ends up in that mode.
    if ((mirrored_ & 3) == MirrorStyle && !(mirrored_ & kMirrorPending)) return;
    int32_t remembered = state_;
    SetAction(2);  // also finishes decoding frames that still wait
    // Flips the strip from the old mode to the new one, so the old mode must still be in
    // mirrored_. In a designer only frame 1 is decoded, so only that one is flipped.
    MirrorFrames(frames_->image, mirrored_ & 3, MirrorStyle, 1,
                 userMode_ ? frames_->image.FrameCount() : 1, true);
    // Storing the plain mode also clears kMirrorPending.
    mirrored_ = MirrorStyle;
    if (remembered == 1) {
        SetAction(1);
    } else {
        Repaint();
    }
    Changed("Mirrored");
}

void ucAniGIF::SetDelayAnimation(int32_t Mode) {
    if (Mode < 0 || Mode > 3 || Mode == delayAnimation_) return;
    delayAnimation_ = Mode;
    Changed("DelayAnimation");
}

void ucAniGIF::SetMouseIcon(const plat::Picture& MousePic) {
    mouseIcon_ = MousePic;
    // Without an icon the pointer goes back to 0.
    if (MousePic.Empty()) SetMousePointer(0);
    Changed("MouseIcon");
}

void ucAniGIF::Refresh() {
    Repaint();
}

}  // namespace anigif
