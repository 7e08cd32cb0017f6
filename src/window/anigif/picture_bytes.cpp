/*
 * Makes two passes over the pixels: the first numbers the distinct colours in order of appearance
 * and builds the palette, the second writes each pixel's number, and EncodeGif turns the result
 * into bytes.
 */
#include "window/anigif/picture_bytes.h"

#include <unordered_map>

#include "window/anigif/gif_encoder.h"

namespace anigif {

std::vector<uint8_t> GifBytesFromPicture(const plat::Picture& picture) {
    const plat::Bitmap* bitmap = picture.Get();
    if (!bitmap || bitmap->Empty() || bitmap->width > 65535 || bitmap->height > 65535) return {};
    GifEncodeImage image;
    GifEncodeFrame frame;
    frame.width = bitmap->width;
    frame.height = bitmap->height;
    frame.indices.reserve(bitmap->pixels.size());
    std::unordered_map<uint32_t, uint8_t> index;
    bool seeThrough = false;
    for (uint32_t p : bitmap->pixels) {
        if ((p >> 24) == 0) {
            seeThrough = true;
            continue;
        }
        // Alpha is dropped here, so a partly see-through pixel counts as opaque.
        uint32_t colour = p & 0xFFFFFFu;
        if (index.count(colour)) continue;
        if (index.size() == 256) return {};
        index.emplace(colour, static_cast<uint8_t>(index.size()));
        image.globalPalette.push_back(colour);
    }
    if (seeThrough && index.size() == 256) return {};
    // See-through pixels get the entry just after the colours: with 5 colours (0 to 4) it is 5.
    // With 256 colours the cast wraps to 0, but then no pixel uses it.
    uint8_t transparent = static_cast<uint8_t>(index.size());
    if (seeThrough) image.globalPalette.push_back(0);
    // A GIF colour table has at least two entries, so a picture of one colour gets a filler.
    if (image.globalPalette.size() < 2) image.globalPalette.push_back(0);
    for (uint32_t p : bitmap->pixels) {
        frame.indices.push_back((p >> 24) == 0 ? transparent : index[p & 0xFFFFFFu]);
    }
    if (seeThrough) frame.transparentIndex = transparent;
    image.frames.push_back(std::move(frame));
    return EncodeGif(image);
}

}  // namespace anigif
