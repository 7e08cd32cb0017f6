/*
 * Recognises PNG, GIF and BMP by their leading bytes, then either reads the size out of the header
 * or passes the bytes to the matching decoder. The size path allocates nothing, so a caller can
 * judge a picture before paying for its pixels. The integer readers check no bounds: each caller
 * tests the span's length first.
 */
#include "platform/render/web_page_pictures.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/render/png.h"

namespace plat::render {
namespace {

constexpr uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Reads b[at] to b[at + 3], so `at + 4` must not exceed the size. PNG stores its numbers in this
// order, GIF and BMP the other way round.
uint32_t BigEndian32(std::span<const uint8_t> b, size_t at) {
    return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) |
           b[at + 3];
}
uint32_t LittleEndian32(std::span<const uint8_t> b, size_t at) {
    return b[at] | (uint32_t{b[at + 1]} << 8) | (uint32_t{b[at + 2]} << 16) |
           (uint32_t{b[at + 3]} << 24);
}
int LittleEndian16(std::span<const uint8_t> b, size_t at) {
    return b[at] | (b[at + 1] << 8);
}

bool IsPng(std::span<const uint8_t> b) {
    return b.size() >= sizeof kPngSignature &&
           std::memcmp(b.data(), kPngSignature, sizeof kPngSignature) == 0;
}
bool IsGif(std::span<const uint8_t> b) {
    return b.size() >= 6 && b[0] == 'G' && b[1] == 'I' && b[2] == 'F';
}
bool IsBmp(std::span<const uint8_t> b) {
    return b.size() >= 2 && b[0] == 'B' && b[1] == 'M';
}

// The logical screen, widened to the first frame's place and size; the blocks before the frame
// (extensions and their sub-blocks) are stepped over.
std::optional<PictureExtent> GifExtent(std::span<const uint8_t> b) {
    // The six signature bytes and the seven of the logical screen descriptor.
    if (b.size() < 13) return std::nullopt;
    PictureExtent e{LittleEndian16(b, 6), LittleEndian16(b, 8)};
    size_t at = 13;
    // With n in the low three flag bits, the global colour table has 2^(n+1) entries of three
    // bytes: n = 7 gives 3 << 8 = 768, so the blocks start at 781.
    if (b[10] & 0x80) at += size_t{3} << ((b[10] & 7) + 1);
    while (at < b.size()) {
        if (b[at] == 0x2C) {
            if (at + 9 > b.size()) return std::nullopt;
            e.width =
                std::max<int64_t>(e.width, LittleEndian16(b, at + 1) + LittleEndian16(b, at + 5));
            e.height =
                std::max<int64_t>(e.height, LittleEndian16(b, at + 3) + LittleEndian16(b, at + 7));
            return e;
        }
        if (b[at] != 0x21 || at + 2 > b.size()) return std::nullopt;
        at += 2;
        // Each sub-block is a length byte and that many bytes, and a zero length ends the chain. A
        // length that runs past the end stops both loops, and the result is nullopt.
        while (at < b.size() && b[at] != 0)
            at += size_t{b[at]} + 1;
        ++at;
    }
    return std::nullopt;
}

}  // namespace

std::optional<PictureExtent> PictureExtentOf(std::span<const uint8_t> b) {
    if (IsPng(b)) {
        // Width and height end at byte 24: signature 8, chunk length 4, chunk type 4, then two
        // numbers of 4.
        if (b.size() < 24 || BigEndian32(b, 8) != 13 || std::memcmp(&b[12], "IHDR", 4) != 0)
            return std::nullopt;
        return PictureExtent{BigEndian32(b, 16), BigEndian32(b, 20)};
    }
    if (IsGif(b)) return GifExtent(b);
    if (IsBmp(b)) {
        if (b.size() < 26) return std::nullopt;
        // A negative height marks rows stored top down. It is widened to 64 bits before std::abs,
        // as the magnitude of the lowest int32_t does not fit an int.
        const auto height = static_cast<int32_t>(LittleEndian32(b, 22));
        return PictureExtent{static_cast<int32_t>(LittleEndian32(b, 18)),
                             std::abs(static_cast<int64_t>(height))};
    }
    return std::nullopt;
}

std::optional<Bitmap> DecodePicture(std::span<const uint8_t> bytes, const GifDecoder& gif) {
    if (IsPng(bytes)) return ReadPng(bytes);
    if (IsGif(bytes)) return gif ? gif(bytes) : std::nullopt;
    if (IsBmp(bytes)) return DecodeBmp(bytes);
    return std::nullopt;
}

}  // namespace plat::render
