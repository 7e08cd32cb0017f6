/*
 * Rebuilds a GIF from one frame's indices in the strip and its palette, so no colour conversion
 * takes place. The blocks go out in file order: header, global table, optional transparency
 * extension, image descriptor and LZW data.
 */
#include "window/anigif/frame_export.h"

#include <algorithm>

#include "window/anigif/lzw_encoder.h"

namespace anigif {

std::vector<uint8_t> EncodeFrameGif(const GifImage& image, int k) {
    if (!image.HasFrame(k) || !image.strip) return {};
    const raster::Surface& strip = *image.strip;
    const GifFrameInfo& f = image.Frame(k);
    const Palette& palette = image.FramePalette(k);

    // The frame's indices, as the strip holds them (mirrored if the frame is shown mirrored).
    // Columns or rows outside the strip read as 0.
    std::vector<uint8_t> indices(static_cast<size_t>(f.width) * static_cast<size_t>(f.height), 0);
    // The subtraction is 64-bit and clamped, so a frame that starts at or past the strip's right
    // edge yields 0 columns.
    int columns = std::clamp<int64_t>(int64_t{strip.Width()} - f.stripX, 0, f.width);
    int rows = std::min(f.height, strip.Height());
    for (int y = 0; y < rows; ++y) {
        std::copy_n(strip.IndexRow(y) + f.stripX, columns,
                    indices.begin() + static_cast<size_t>(y) * f.width);
    }

    std::vector<uint8_t> out;
    out.reserve(indices.size() + 800);
    out.insert(out.end(), {'G', 'I', 'F', '8', '9', 'a'});
    auto putWord = [&out](int v) {
        out.push_back(static_cast<uint8_t>(v & 0xFF));
        out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    };
    putWord(f.width);
    putWord(f.height);
    out.insert(out.end(), {0x87, 0, 0});
    for (int i = 0; i < 256; ++i) {
        Rgb c = i < palette.count ? palette.colours[i] : 0;
        out.insert(out.end(), {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                               static_cast<uint8_t>(c)});
    }
    if (f.transparent) out.insert(out.end(), {0x21, 0xF9, 4, 1, 0, 0, f.transparentIndex, 0});
    out.push_back(0x2C);
    putWord(0);
    putWord(0);
    putWord(f.width);
    putWord(f.height);
    // No local table and no interlacing: the strip already holds the rows in picture order.
    out.push_back(0);
    // The minimum code size must equal the one given to Encode; 8 bits cover the 256 table
    // entries.
    out.push_back(8);
    LzwEncoder encoder;
    encoder.Encode(indices, 8, out);
    // A zero-length block ends the image data, then the trailer ends the file.
    out.insert(out.end(), {0, 0x3B});
    return out;
}

}  // namespace anigif
