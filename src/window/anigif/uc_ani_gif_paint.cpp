// ucAniGIF: painting the current frame onto the control's surface, and fitting the picture to
// the control's size.
#include "window/anigif/drawing.h"
#include "window/anigif/fitting.h"
#include "window/anigif/uc_ani_gif.h"

namespace anigif {

void ucAniGIF::Repaint() {
    int width = WidthPx();
    int height = HeightPx();
    bool hasArea = width > 0 && height > 0;
    if (hasArea &&
        (!paintColour_ || paintColour_->Width() != width || paintColour_->Height() != height)) {
        paintColour_ = raster::Surface::Create(raster::Depth::Bits24, width, height);
        paintCover_ = raster::Surface::Create(raster::Depth::Bits1, width, height);
    }
    if (!hasArea || !paintColour_ || !paintCover_) {
        surface_ = plat::Bitmap();
    } else {
        // Each paint starts from the host's background: nothing painted yet.
        raster::Rect all{0, 0, width, height};
        raster::FillRect(*paintColour_, all, raster::kBlack);
        raster::FillRect(*paintCover_, all, raster::kWhite);
        PaintCurrentFrame(image_, frame_, DrawTarget{&*paintColour_, &*paintCover_}, sx_, sy_);

        if (surface_.width != width || surface_.height != height) {
            surface_ = plat::Bitmap(width, height, 0);
        }
        for (int y = 0; y < height; ++y) {
            const raster::Rgb* colours = paintColour_->ColorRow(y);
            const uint8_t* cover = paintCover_->IndexRow(y);
            uint32_t* out = surface_.pixels.data() + static_cast<size_t>(y) * width;
            for (int x = 0; x < width; ++x) {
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
    if (frame_ != 0 && frame_ == image_.FrameCount() && OnReportOver) OnReportOver(frame_);
}

void ucAniGIF::OnResize() {
    if (frame_ == 0 || resizing_) return;
    Fit fit = FitPicture(stretch_, WidthPx(), HeightPx(), image_.canvasWidth, image_.canvasHeight);
    sx_ = fit.sx;
    sy_ = fit.sy;
    float upp = UnitsPerPixel();
    resizing_ = true;
    Control::SetWidth(static_cast<float>(fit.width) * upp);
    Control::SetHeight(static_cast<float>(fit.height) * upp);
    resizing_ = false;
}

}  // namespace anigif
