#pragma once
// The pictures of a page: the size each will have, read from its header before anything is
// decoded, and the decoding (GIF through the program's decoder, BMP, PNG).
#include <cstdint>
#include <optional>
#include <span>

#include "platform/core/app.h"
#include "platform/ui/picture.h"

namespace plat::render {

struct PictureExtent {
    int64_t width = 0;
    int64_t height = 0;
};

// The extent decoding works over: PNG's IHDR, the BMP header's size, or a GIF's logical screen
// together with the place and size of its first frame. nullopt when the bytes are none of the
// three or end before the size.
std::optional<PictureExtent> PictureExtentOf(std::span<const uint8_t> bytes);

// The picture itself: GIF through `gif` (none decodes no GIF), BMP or PNG.
std::optional<Bitmap> DecodePicture(std::span<const uint8_t> bytes, const GifDecoder& gif);

}  // namespace plat::render
