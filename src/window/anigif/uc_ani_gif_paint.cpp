// ucAniGIF: painting the current frame onto the control's surface, and fitting the picture to
// the control's size.
#include "window/anigif/control_frames.h"
#include "window/anigif/drawing.h"
#include "window/anigif/fitting.h"
#include "window/anigif/uc_ani_gif.h"

namespace anigif {

// The frame is composed on two work surfaces, a 24-bit one for colour and a 1-bit one for cover,
// and then merged into surface_ with alpha. The work surfaces are kept between paints and made
// anew only when the pixel size changes.
void ucAniGIF::Repaint() {
    int width = WidthPx();
    int height = HeightPx();
    bool hasArea = width > 0 && height > 0;
    if (hasArea && (!frames_->paintColour || frames_->paintColour->Width() != width ||
                    frames_->paintColour->Height() != height)) {
        frames_->paintColour = raster::Surface::Create(raster::Depth::Bits24, width, height);
        frames_->paintCover = raster::Surface::Create(raster::Depth::Bits1, width, height);
    }
    // Either surface may be absent after Create, so both are checked before they are dereferenced
    // below.
    if (!hasArea || !frames_->paintColour || !frames_->paintCover) {
        surface_ = plat::Bitmap();
    } else {
        // Each paint starts from the host's background: nothing painted yet.
        raster::Rect all{0, 0, width, height};
        raster::FillRect(*frames_->paintColour, all, raster::kBlack);
        raster::FillRect(*frames_->paintCover, all, raster::kWhite);
        PaintCurrentFrame(frames_->image, frame_,
                          DrawTarget{&*frames_->paintColour, &*frames_->paintCover}, sx_, sy_);

        if (surface_.width != width || surface_.height != height) {
            surface_ = plat::Bitmap(width, height, 0);
        }
        for (int y = 0; y < height; ++y) {
            const raster::Rgb* colours = frames_->paintColour->ColorRow(y);
            const uint8_t* cover = frames_->paintCover->IndexRow(y);
            uint32_t* out = surface_.pixels.data() + static_cast<size_t>(y) * width;
            for (int x = 0; x < width; ++x) {
                // Cover starts white, and a pixel still set there was not painted, so it becomes
                // fully transparent. Elsewhere colour 0x102030 becomes the opaque 0xFF102030.
                out[x] = cover[x] ? 0u : 0xFF000000u | colours[x];
            }
        }
        if (!userMode_) {
            // The dotted outline shown in a designer.
            for (int x = 0; x < width; x += 2) {
                surface_.At(x, 0) = 0xFF000000u;
                surface_.At(x, height - 1) = 0xFF000000u;
            }
            for (int y = 0; y < height; y += 2) {
                surface_.At(0, y) = 0xFF000000u;
                surface_.At(width - 1, y) = 0xFF000000u;
            }
        }
    }
    Touch();
    // Without the test for 0, an empty image would report too, as its frame and its count are both
    // 0.
    if (frame_ != 0 && frame_ == frames_->image.FrameCount() && OnReportOver) OnReportOver(frame_);
}

// Setting the size below can lead back here, and resizing_ ends that second call at once. With
// frame_ at 0 there is no frame to fit.
void ucAniGIF::OnResize() {
    if (frame_ == 0 || resizing_) return;
    Fit fit = FitPicture(stretch_, WidthPx(), HeightPx(), frames_->image.canvasWidth,
                         frames_->image.canvasHeight);
    sx_ = fit.sx;
    sy_ = fit.sy;
    float upp = UnitsPerPixel();
    resizing_ = true;
    // The fitted size is in pixels, while the control takes its host's units.
    Control::SetWidth(static_cast<float>(fit.width) * upp);
    Control::SetHeight(static_cast<float>(fit.height) * upp);
    resizing_ = false;
}

}  // namespace anigif
