// ucAniGIF: loading from bytes, files, downloads and property bags, and releasing an image.
#include <cmath>
#include <system_error>

#include "platform/core/app.h"
#include "platform/ui/form.h"
#include "window/anigif/control_frames.h"
#include "window/anigif/drawing.h"
#include "window/anigif/fitting.h"
#include "window/anigif/gif_scan.h"
#include "window/anigif/uc_ani_gif.h"

namespace anigif {

// The timer is stopped first, so no tick can reach an image that is already gone. gifBytes stays
// untouched, because CommonLoad calls this and then reads the new bytes from there.
void ucAniGIF::ClearGif() {
    StopStep();
    frames_->builder.reset();
    frames_->image = GifImage{};
    state_ = 0;
    frame_ = 0;
    // A pending mirror belongs to the image being released.
    mirrored_ &= 3;
}

// Expects the new image in frames_->gifBytes. A failure empties both the bytes and the image and
// leaves frame_ at 0, so the picture shown before is gone in either case.
bool ucAniGIF::CommonLoad() {
    ClearGif();
    loopLimit_ = 0;
    sx_ = sy_ = 0.0f;

    bool ok = false;
    if (!frames_->gifBytes.empty()) {
        GifScan scan;
        int n = ScanGifBlocks(frames_->gifBytes, scan);
        if (n > 0) {
            if (scan.loopCount) loopLimit_ = *scan.loopCount;
            auto builder = std::make_unique<FrameStripBuilder>();
            if (builder->Prepare(frames_->image, std::move(scan), userMode_ && n > 1,
                                 raster::kDefaultMaxPixels)) {
                // Only frame 1 is decoded here. The builder and gifBytes are kept because
                // DecodePendingFrames needs both to go on from frame 2.
                builder->DecodeFrames(frames_->image, frames_->gifBytes, 1, 1);
                frames_->builder = std::move(builder);
                ok = true;
            }
        }
    }
    if (!ok) {
        frames_->gifBytes.clear();
        ClearGif();
        return false;
    }

    // Must be set before any start below: StartStep and DelayedDecodingStart both return at once
    // while frame_ is 0.
    frame_ = 1;
    Fit fit = FitPicture(stretch_, WidthPx(), HeightPx(), frames_->image.canvasWidth,
                         frames_->image.canvasHeight);
    sx_ = fit.sx;
    sy_ = fit.sy;
    int n = frames_->image.FrameCount();
    // With delayAnimation_ 1 and five frames in a running program, frame 1 is mirrored now, and
    // frames 2 to 5 are decoded and mirrored when the timer fires. With delayAnimation_ 0 all five
    // are done before this returns. In a designer only frame 1 is ever decoded.
    if (!userMode_) {
        FinishDecoding(false);
    } else if (delayAnimation_ == 0) {
        DecodePendingFrames(true);
    } else if (n > 1) {
        // Frame 1 is shown before the others are decoded, 20 ms later.
        MirrorFrames(frames_->image, 0, mirrored_ & 3, 1, 1, false);
        // Tells FinishDecoding that frame 1 has been mirrored, so that it begins at frame 2 and
        // does not put frame 1 through the mirroring twice.
        mirrored_ |= kMirrorPending;
        DelayedDecodingStart();
    } else {
        FinishDecoding(true);
    }
    // StartStep sets no timer for a single frame, so no tick would come to paint it.
    if (userMode_ && n == 1) Repaint();
    return true;
}

// The builder doubles as the mark of undecoded frames. Once it is gone a further call does
// nothing, so both the timer tick and SetAction may call this.
void ucAniGIF::DecodePendingFrames(bool start) {
    if (!frames_->builder) return;
    frames_->builder->DecodeFrames(frames_->image, frames_->gifBytes, 2,
                                   frames_->image.FrameCount());
    FinishDecoding(start);
}

void ucAniGIF::FinishDecoding(bool start) {
    frames_->builder.reset();
    if (mirrored_ & kMirrorPending) {
        mirrored_ &= 3;
        MirrorFrames(frames_->image, 0, mirrored_, 2, frames_->image.FrameCount(), false);
    } else {
        // Nothing has been mirrored yet on this path, so it starts at frame 1. A designer stops
        // there too, as no other frame was decoded.
        MirrorFrames(frames_->image, 0, mirrored_ & 3, 1,
                     userMode_ ? frames_->image.FrameCount() : 1, false);
    }
    if (!userMode_) return;
    // A running control has no more use for the encoded bytes. A designer returned above and keeps
    // them for WriteProperties.
    frames_->gifBytes = {};
    // Bit 2 of delayAnimation_ holds the animation back: with 2 or 3 the frames are decoded, but
    // playing waits for SetAction.
    if (start && !(delayAnimation_ & 2)) StartStep();
}

void ucAniGIF::ResizeAfterLoad() {
    if (stretch_ != 1 && stretch_ != 3 && stretch_ != 4) return;
    float oldWidth = Width(), oldHeight = Height();
    OnResize();
    // The host repaints a control whose size changed.
    if (Width() != oldWidth || Height() != oldHeight) Repaint();
}

bool ucAniGIF::LoadAnimatedGIF_File(const std::filesystem::path& path) {
    // With an error code passed in, a path that cannot be examined counts as no regular file
    // instead of throwing.
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) {
        if (std::optional<std::vector<uint8_t>> bytes = plat::ReadFileBytes(path)) {
            frames_->gifBytes = std::move(*bytes);
        }
    }
    if (!CommonLoad()) return false;
    ResizeAfterLoad();
    return true;
}

// An empty span is refused before anything changes, so the current image stays. Bytes that fail in
// CommonLoad cost the current image.
bool ucAniGIF::LoadAnimatedGIF_Array(std::span<const uint8_t> Bytes) {
    if (Bytes.empty()) return false;
    frames_->gifBytes.assign(Bytes.begin(), Bytes.end());
    if (!CommonLoad()) return false;
    ResizeAfterLoad();
    return true;
}

void ucAniGIF::LoadAnimatedGIF_Remote(const std::string& RemotePath) {
    if (RemotePath.empty()) return;
    // The earlier download is let go first. If no form owns the control there is no loop to run a
    // new one on, download_ stays empty and the failure event is raised before this returns.
    download_.reset();
    if (plat::Form* form = OwnerForm()) {
        plat::App& app = form->GetApp();
        download_ = plat::HttpFetch::Start(
            app.Loop(), &app, RemotePath,
            [this](plat::HttpResponse response) { DownloadFinished(std::move(response)); },
            app.DownloadOptions());
    }
    if (!download_ && OnRemoteLoadFailure) OnRemoteLoadFailure();
}

void ucAniGIF::DownloadFinished(plat::HttpResponse response) {
    auto fail = [this] {
        if (OnRemoteLoadFailure) OnRemoteLoadFailure();
    };
    if (!response.ok || response.body.size() < 15) {
        fail();
        return;
    }
    // Ten bytes are enough for the signature and the two sizes, so the host can be asked before
    // the whole image is taken over.
    frames_->gifBytes.assign(response.body.begin(), response.body.begin() + 10);
    if (!HasGifSignature(frames_->gifBytes)) {
        fail();
        return;
    }
    float upp = UnitsPerPixel();
    // The sizes are 16-bit with the low byte first: bytes 0x40 and 0x01 give 64 + 256 = 320
    // pixels, which are then turned into the control's units.
    float width = std::floor((frames_->gifBytes[6] | (frames_->gifBytes[7] << 8)) * upp);
    float height = std::floor((frames_->gifBytes[8] | (frames_->gifBytes[9] << 8)) * upp);
    bool cancel = false;
    if (OnRemoteLoadComplete) OnRemoteLoadComplete(width, height, cancel);
    frames_->gifBytes.clear();
    // A handler that sets cancel stops the load before CommonLoad has released the image on show.
    if (cancel) return;
    frames_->gifBytes = std::move(response.body);
    if (CommonLoad()) ResizeAfterLoad();
}

void ucAniGIF::ReadProperties(const plat::PropertyBag& bag) {
    frames_->gifBytes = bag.ReadProperty<plat::PropertyBag::Bytes>("GIF", frames_->gifBytes);
    minFrameDelay_ = bag.ReadProperty<int16_t>("Delay", minFrameDelay_);
    stretch_ = bag.ReadProperty<int32_t>("Stretch", 1);
    delayAnimation_ = bag.ReadProperty<int32_t>("DelayLoad", 1);
    // -1 has every bit set, so without this the test of bit 2 in FinishDecoding would keep the
    // animation from starting.
    if (delayAnimation_ == -1) delayAnimation_ = 1;
    mirrored_ = bag.ReadProperty<int32_t>("Mirror", 0);
    Control::SetEnabled(bag.ReadProperty<bool>("Enabled", true));
    mouseIcon_ = bag.ReadProperty<plat::Picture>("MouseIcon", plat::Picture());
    SetMousePointer(bag.ReadProperty<int16_t>("MousePointer", 0));
    // Read last, because CommonLoad resets loopLimit_ and takes the count from the GIF. That count
    // is then the fallback when the bag holds no "Loops".
    if (CommonLoad()) loopLimit_ = bag.ReadProperty<int32_t>("Loops", loopLimit_);
}

void ucAniGIF::WriteProperties(plat::PropertyBag& bag) const {
    // The property names must match those in ReadProperties. The bytes are still there in a
    // designer, since only a running control drops them after decoding.
    bag.WriteProperty<plat::PropertyBag::Bytes>("GIF", frames_->gifBytes);
    bag.WriteProperty<int16_t>("Delay", minFrameDelay_, int16_t{50});
    bag.WriteProperty<int32_t>("Stretch", stretch_, 1);
    bag.WriteProperty<int32_t>("Loops", loopLimit_, 0);
    bag.WriteProperty<int32_t>("DelayLoad", delayAnimation_, 1);
    bag.WriteProperty<int32_t>("Mirror", mirrored_, 0);
    bag.WriteProperty<plat::Picture>("MouseIcon", mouseIcon_, plat::Picture());
    bag.WriteProperty<int16_t>("MousePointer", static_cast<int16_t>(MousePointer()), int16_t{0});
    bag.WriteProperty<bool>("Enabled", Enabled(), true);
}

}  // namespace anigif
