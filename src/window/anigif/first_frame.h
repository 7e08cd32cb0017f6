#pragma once
// The platform's picture loader for GIF: the first frame of a GIF as a 32-bit picture.
#include <cstdint>
#include <optional>
#include <span>

#include "platform/raster/surface.h"
#include "platform/ui/picture.h"

namespace anigif {

// The picture has the logical screen's size (the first frame's extent when the screen size is
// 0) with the first frame at its place; the frame's transparent colour, pixels outside the frame
// and pixels the data does not reach are transparent (alpha 0). nullopt when the bytes are not a
// usable GIF or the picture would exceed maxPixels. Fits plat::App::SetGifDecoder.
std::optional<plat::Bitmap> DecodeGifFirstFrame(
    std::span<const uint8_t> bytes, int64_t maxPixels = plat::raster::kDefaultMaxPixels);

}  // namespace anigif
