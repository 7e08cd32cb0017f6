/*
 * Produces the pixels behind pictures and converts them from and to BMP data. LoadPicture picks a
 * decoder from the leading bytes and wraps the result, while Deferred only records a size and a
 * function that Shared runs on first use. Pixels are 32-bit values with alpha in the top byte,
 * then red, green and blue. DecodeBmp checks header, palette and pixel range before reading each,
 * and returns nothing when one does not fit.
 */
#include "platform/ui/picture.h"

#include <fstream>
#include <iterator>

#include "platform/core/app.h"
#include "platform/raster/little_endian.h"

namespace plat {

Picture Picture::Deferred(int width, int height, std::function<std::optional<Bitmap>()> make,
                          std::string source) {
    Picture p;
    if (width <= 0 || height <= 0) return p;
    p.pixels_ = std::make_shared<Pixels>(width, height, std::move(make));
    p.source_ = std::move(source);
    return p;
}

std::shared_ptr<const Bitmap> Picture::Shared() const {
    if (!pixels_) return nullptr;
    Pixels& px = *pixels_;
    if (px.make) {
        // Taken out and cleared before the call, so the function runs at most once for these
        // pixels.
        auto make = std::move(px.make);
        px.make = nullptr;
        std::optional<Bitmap> made = make();
        // The picture keeps the size it was given, whatever was made.
        if (!made || made->width != px.width || made->height != px.height ||
            made->pixels.size() < static_cast<size_t>(px.width) * px.height) {
            made = Bitmap(px.width, px.height, 0x00000000u);
        }
        px.bitmap = std::make_shared<const Bitmap>(std::move(*made));
    }
    return px.bitmap;
}

// Compares identity, not colours: two pictures are equal when they share pixels or a finished
// bitmap. A pending make is not run for this, so a picture still waiting for its pixels equals
// only one that shares them.
bool Picture::operator==(const Picture& other) const {
    if (pixels_ == other.pixels_) return true;
    if (!pixels_ || !other.pixels_ || pixels_->make || other.pixels_->make) return false;
    return pixels_->bitmap == other.pixels_->bitmap;
}

std::optional<Bitmap> DecodeBmp(std::span<const uint8_t> b) {
    // 54 bytes cover the 14-byte file header and the 40-byte info header, so the fixed-offset
    // reads below stay in range.
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return std::nullopt;
    uint32_t dataOffset = U32(b, 10);
    uint32_t headerSize = U32(b, 14);
    if (headerSize < 40 || 14 + static_cast<size_t>(headerSize) > b.size()) return std::nullopt;
    auto width = static_cast<int32_t>(U32(b, 18));
    auto rawHeight = static_cast<int32_t>(U32(b, 22));
    uint16_t bpp = U16(b, 28);
    uint32_t compression = U32(b, 30);
    uint32_t colorsUsed = U32(b, 46);
    if (compression != 0 && !(compression == 3 && (bpp == 32 || bpp == 16))) return std::nullopt;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return std::nullopt;
    // A negative height marks rows stored top to bottom. INT32_MIN is refused because negating it
    // overflows.
    if (width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN) return std::nullopt;
    bool topDown = rawHeight < 0;
    int32_t height = topDown ? -rawHeight : rawHeight;
    if (width > 16384 || height > 16384) return std::nullopt;

    std::vector<uint32_t> palette;
    if (bpp <= 8) {
        // Zero means a full palette of two to the power of bpp entries, such as 16 at 4 bits.
        size_t count = colorsUsed ? colorsUsed : (1u << bpp);
        if (count > 256) return std::nullopt;
        size_t at = 14 + headerSize;
        if (at + count * 4 > b.size()) return std::nullopt;
        for (size_t i = 0; i < count; ++i) {
            size_t p = at + i * 4;
            palette.push_back(0xFF000000u | (b[p + 2] << 16) | (b[p + 1] << 8) | b[p]);
        }
    }
    // Rows are padded to four bytes: 5 pixels at 24 bits give (120 + 31) / 32 = 4 words, so 16
    // bytes.
    size_t rowBytes = ((static_cast<size_t>(width) * bpp + 31) / 32) * 4;
    // The offset is tested first so that the subtraction cannot wrap below zero.
    if (dataOffset > b.size() || rowBytes * height > b.size() - dataOffset) return std::nullopt;

    Bitmap out(width, height);
    for (int32_t row = 0; row < height; ++row) {
        int32_t y = topDown ? row : height - 1 - row;
        size_t base = dataOffset + rowBytes * row;
        for (int32_t x = 0; x < width; ++x) {
            uint32_t px = 0;
            switch (bpp) {
                case 1:
                case 4:
                case 8: {
                    // Leftmost pixels sit in the high bits: at 4 bits, x = 3 gives bit 12, so byte
                    // 1 with shift 0, its low half.
                    size_t bit = static_cast<size_t>(x) * bpp;
                    uint8_t byte = b[base + bit / 8];
                    unsigned shift = 8 - bpp - (bit % 8);
                    unsigned idx = (byte >> shift) & ((1u << bpp) - 1);
                    // A palette may hold fewer colours than the indices can reach; an index beyond
                    // it becomes opaque black.
                    px = idx < palette.size() ? palette[idx] : 0xFF000000u;
                    break;
                }
                case 24: {
                    size_t p = base + x * 3;
                    px = 0xFF000000u | (b[p + 2] << 16) | (b[p + 1] << 8) | b[p];
                    break;
                }
                case 32: {
                    size_t p = base + x * 4;
                    px = 0xFF000000u | (b[p + 2] << 16) | (b[p + 1] << 8) | b[p];
                    break;
                }
            }
            out.At(x, y) = px;
        }
    }
    return out;
}

// Alpha is dropped, so transparent pixels come back opaque from DecodeBmp. Rows go out bottom
// first, which the positive height in the header announces.
std::vector<uint8_t> EncodeBmp(const Bitmap& bmp) {
    size_t rowBytes = ((static_cast<size_t>(bmp.width) * 24 + 31) / 32) * 4;
    size_t dataSize = rowBytes * bmp.height;
    std::vector<uint8_t> out;
    out.reserve(54 + dataSize);
    out.push_back('B');
    out.push_back('M');
    Put32(out, static_cast<uint32_t>(54 + dataSize));
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(bmp.width));
    Put32(out, static_cast<uint32_t>(bmp.height));
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);
    Put32(out, static_cast<uint32_t>(dataSize));
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    for (int y = bmp.height - 1; y >= 0; --y) {
        size_t start = out.size();
        for (int x = 0; x < bmp.width; ++x) {
            uint32_t p = bmp.At(x, y);
            out.push_back(static_cast<uint8_t>(p));
            out.push_back(static_cast<uint8_t>(p >> 8));
            out.push_back(static_cast<uint8_t>(p >> 16));
        }
        // Pads to the row size computed above: 5 pixels take 15 bytes and get one zero.
        while (out.size() - start < rowBytes)
            out.push_back(0);
    }
    return out;
}

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
}

// The leading bytes decide the format, not source. GIF data with no decoder set, unknown data and
// a failed decode all give an empty picture without the source.
Picture LoadPicture(const App& app, std::span<const uint8_t> bytes, std::string source) {
    std::optional<Bitmap> bitmap;
    if (bytes.size() >= 6 && bytes[0] == 'G' && bytes[1] == 'I' && bytes[2] == 'F') {
        if (app.GetGifDecoder()) bitmap = app.GetGifDecoder()(bytes);
    } else if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') {
        bitmap = DecodeBmp(bytes);
    }
    if (!bitmap) return {};
    return Picture(std::make_shared<const Bitmap>(std::move(*bitmap)), std::move(source));
}

}  // namespace plat
