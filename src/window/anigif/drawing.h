#pragma once
// Drawing the frames of an image: palettes swapped into the strip's colour table, transparency
// through a mask palette, composing on the canvas with the disposal methods, scaling and
// mirroring.
#include "platform/raster/blit.h"
#include "window/anigif/gif_image.h"

namespace anigif {

// Where drawing goes. `colour` receives the pixels; `cover`, when given, is a 1-bit surface of
// the same size that tracks what the host's background still shows (1) and what has been
// painted (0): the control draws onto a surface of its own and the host shows its background
// wherever nothing was painted.
struct DrawTarget {
    raster::Surface* colour = nullptr;
    raster::Surface* cover = nullptr;
};

// Draws frame k >= 1 from the strip, or with -k the composed canvas, into the rectangle;
// `stretch` scales the source to the rectangle with averaging.
void BlitFrame(GifImage& image, int frame, DrawTarget dst, bool stretch, const raster::Rect& to);

// Paints frame k at the scale sx, sy: through the canvas when the image composes, else straight
// into the target. False when k is not a frame.
bool PaintCurrentFrame(GifImage& image, int k, DrawTarget dst, float sx, float sy);

// Before frame k is drawn into the canvas (after = false): a fresh canvas at frame 1, the backup
// for disposal 3, the frame's opaque pixels into the mask. After it has been shown
// (after = true): disposal 2 clears its rectangle to transparent, disposal 3 restores it.
void ComposeFrame(GifImage& image, int k, bool after);

// Flips frames first..last (and, when asked, the canvas and mask as wholes) from the mirror
// mode `from` to the mode `to`: bit 0 left-right, bit 1 top-bottom. Frame positions move with
// them.
void MirrorFrames(GifImage& image, int from, int to, int first, int last, bool withCanvas);

// Rounds to the nearest integer, halves to even.
int RoundHalfEven(double v);

}  // namespace anigif
