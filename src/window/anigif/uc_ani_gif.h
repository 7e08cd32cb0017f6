#pragma once
// ucAniGIF: a picture control that plays animated GIF images. It takes a GIF from a file, a
// byte array, a picture or a download, decodes every frame once into its frame strip, and
// composes and draws the frames (transparency, disposal, stretching, mirroring) onto a surface
// of its own size that the host shows, advancing them on a one-shot timer of its own.
//
// Host services: the loop of the form it sits on (timers, downloads), its container's units,
// visibility, size and mouse notifications through plat::Control, a property bag for its
// settings, and the run-mode flag (UserMode). Mouse positions given to FireMouseDown/Up/Move are
// measured from the control's corner in its container's units, as the platform reports them.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/loop.h"
#include "platform/net/http_fetch.h"
#include "platform/ui/controls.h"
#include "platform/ui/property_bag.h"

namespace anigif {

struct ControlFrames;
struct GifImage;

class ucAniGIF : public plat::Control {
  public:
    explicit ucAniGIF(std::string name = "ucAniGIF");
    ~ucAniGIF() override;

    std::unique_ptr<plat::Control> CloneHidden() const override;
    // The drawn picture: the control's size in pixels, see-through (alpha 0) where nothing is
    // drawn. nullptr while the control has no area.
    const plat::Bitmap* CustomSurface() const override;
    void SetWidth(float v) override;
    void SetHeight(float v) override;

    // The host's run-mode flag: true in a running program, false in a designer (only frame 1
    // is decoded, nothing animates, the outline is drawn).
    bool UserMode() const { return userMode_; }
    void SetUserMode(bool running) { userMode_ = running; }

    // Properties.
    plat::Picture AnimatedGIF() const;
    void SetAnimatedGIF(const plat::Picture& aGif);
    void SetEnabled(bool Enable);
    int32_t FrameCount() const;
    void SetFrameCount(int32_t) {}
    int32_t ActualWidth() const;
    int32_t ActualHeight() const;
    int32_t Stretch() const { return stretch_; }
    void SetStretch(int32_t newScale);
    int32_t MinFrameDelay() const { return minFrameDelay_; }
    void SetMinFrameDelay(int32_t Delay);
    int32_t loops() const { return loopLimit_; }
    void SetLoops(int32_t Count);
    int32_t LoopsRemaining() const;
    int32_t Mirrored() const { return mirrored_; }
    void SetMirrored(int32_t MirrorStyle);
    int32_t Action() const { return state_; }
    void SetAction(int32_t Act);
    int32_t DelayAnimation() const { return delayAnimation_; }
    void SetDelayAnimation(int32_t Mode);
    const plat::Picture& MouseIcon() const { return mouseIcon_; }
    void SetMouseIcon(const plat::Picture& MousePic);

    // Methods.
    bool LoadAnimatedGIF_File(const std::filesystem::path& path);
    void LoadAnimatedGIF_Remote(const std::string& RemotePath);
    bool LoadAnimatedGIF_Array(std::span<const uint8_t> Bytes);
    void Refresh();

    // Settings kept by the host.
    void ReadProperties(const plat::PropertyBag& bag);
    void WriteProperties(plat::PropertyBag& bag) const;

    // Events.
    std::function<void()> OnClick;
    std::function<void(int16_t& Button, int16_t& Shift, float& X, float& Y)> OnMouseDown;
    std::function<void(int16_t& Button, int16_t& Shift, float& X, float& Y)> OnMouseUp;
    std::function<void(int16_t& Button, int16_t& Shift, float& X, float& Y)> OnMouseMove;
    std::function<void()> OnLoopsEnded;
    std::function<void(float gifWidth, float gifHeight, bool& Cancel)> OnRemoteLoadComplete;
    std::function<void()> OnRemoteLoadFailure;
    std::function<void(int32_t curFrame)> OnReportOver;
    // Tells the host that a setting changed ("AnimatedGIF", "Enabled", "Stretch", "Delay",
    // "Loops", "Mirrored", "DelayAnimation", "MouseIcon").
    std::function<void(const std::string& property)> OnPropertyChanged;

    // The frame now shown (0 none) and the image, for tests and tools.
    int32_t CurrentFrame() const { return frame_; }
    const GifImage& Image() const;
    float ScaleX() const { return sx_; }
    float ScaleY() const { return sy_; }

  protected:
    void VisibleChanged() override;

  private:
    enum class TimerAim { FrameTick, DelayedDecoding };
    // Kept in the mirror field while frame 1 is mirrored and frames 2..N wait for decoding.
    static constexpr int32_t kMirrorPending = 32;

    // Loading.
    bool CommonLoad();
    void FinishDecoding(bool start);
    void DecodePendingFrames(bool start);
    void ClearGif();
    void ResizeAfterLoad();
    void DownloadFinished(plat::HttpResponse response);

    // Playback.
    void StartStep();
    void DelayedDecodingStart();
    void StopStep();
    void FrameTick();
    void DelayedDecodingTick();
    bool SetTimer(int ms);
    void KillTimer();
    int FrameInterval() const;

    // Drawing and fitting.
    void Repaint();
    void OnResize();
    int WidthPx() const;
    int HeightPx() const;
    float UnitsPerPixel() const;
    void Changed(const char* property);
    void BindMouse();

    bool userMode_ = true;
    int16_t minFrameDelay_ = 50;
    int32_t stretch_ = 1;
    int32_t delayAnimation_ = 1;
    int32_t mirrored_ = 0;  // the mode, with kMirrorPending while frames 2..N wait
    int32_t loopLimit_ = 0;
    plat::Picture mouseIcon_;

    int32_t state_ = 0;        // 0 stopped, 1 running, 2 paused
    int32_t frame_ = 0;        // 0 none, else 1..N
    int32_t loopCounter_ = 0;  // completed passes
    float sx_ = 0.0f;
    float sy_ = 0.0f;
    bool resizing_ = false;

    // The GIF's bytes, its decoded frames and the drawing surface, kept out of this header so
    // that the forms that hold the control do not compile the decoder (control_frames.h).
    std::unique_ptr<ControlFrames> frames_;

    plat::EventLoop* timerLoop_ = nullptr;
    plat::EventLoop::TimerId timer_ = 0;
    TimerAim aim_ = TimerAim::FrameTick;

    std::unique_ptr<plat::HttpFetch> download_;
    plat::Bitmap surface_;
};

}  // namespace anigif
