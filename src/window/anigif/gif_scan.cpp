#include "window/anigif/gif_scan.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

namespace anigif {
namespace {

// Raised when a read needs a byte past the end of the file; ends the block walk.
struct EndOfData {};

// A read position over the GIF bytes.
class GifReader {
  public:
    explicit GifReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    size_t Position() const { return pos_; }
    void MoveTo(size_t pos) { pos_ = pos; }

    uint8_t Byte() {
        if (pos_ >= bytes_.size()) throw EndOfData{};
        return bytes_[pos_++];
    }
    uint16_t Word() {
        if (pos_ >= bytes_.size() || bytes_.size() - pos_ < 2) throw EndOfData{};
        uint16_t w = static_cast<uint16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
        pos_ += 2;
        return w;
    }
    // n bytes into `out`; when fewer remain, `out` is all zeros and the position stays.
    void Bytes(size_t n, std::array<uint8_t, 256>& out) {
        out.fill(0);
        if (pos_ > bytes_.size() || bytes_.size() - pos_ < n) return;
        std::memcpy(out.data(), bytes_.data() + pos_, n);
        pos_ += n;
    }
    // Steps over data sub-blocks and their block terminator.
    void SkipSubBlocks() {
        while (pos_ < bytes_.size()) {
            uint8_t size = bytes_[pos_];
            if (size == 0) break;
            pos_ += size + 1u;
        }
        pos_ += 1;
    }
    // A colour table of 2^bits colours; it must be followed by at least one more byte.
    void Palette(anigif::Palette& row, int bits) {
        size_t count = size_t{1} << bits;
        if (pos_ >= bytes_.size() || bytes_.size() - pos_ <= 3 * count) throw EndOfData{};
        row = anigif::Palette{};
        row.count = static_cast<int>(count);
        const uint8_t* p = bytes_.data() + pos_;
        for (size_t i = 0; i < count; ++i, p += 3) {
            row.colours[i] = (Rgb{p[0]} << 16) | (Rgb{p[1]} << 8) | p[2];
        }
        pos_ += 3 * count;
    }

  private:
    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
};

bool EqualsIgnoringCase(const uint8_t* text, size_t n, const char* expected) {
    if (std::strlen(expected) != n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (std::tolower(text[i]) != std::tolower(static_cast<unsigned char>(expected[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool HasGifSignature(std::span<const uint8_t> bytes) {
    if (bytes.size() < 6) return false;
    return EqualsIgnoringCase(bytes.data(), 6, "gif89a") ||
           EqualsIgnoringCase(bytes.data(), 6, "gif87a");
}

int ScanGifBlocks(std::span<const uint8_t> bytes, GifScan& scan, int maxFrames) {
    scan = GifScan{};
    scan.palettes.emplace_back();  // row 0: the global table, empty until one is read
    if (!HasGifSignature(bytes)) return 0;

    GifReader in(bytes);
    const GifFrameInfo blank{};
    GifFrameInfo current = blank;
    bool hasGlobal = false;
    int n = 0;
    try {
        in.MoveTo(10);
        uint8_t screenPacked = in.Byte();
        in.MoveTo(13);
        if (screenPacked & 0x80) {
            in.Palette(scan.palettes[0], (screenPacked & 7) + 1);
            hasGlobal = true;
        }
        while (n < maxFrames) {
            uint8_t block = in.Byte();
            if (block == 0x00) continue;
            if (block == 0x21) {
                uint8_t label = in.Byte();
                if (label == 0xFF) {
                    std::array<uint8_t, 256> id;
                    size_t size = in.Byte();
                    in.Bytes(size, id);
                    if (EqualsIgnoringCase(id.data(), size, "NETSCAPE2.0")) {
                        if (in.Byte() == 3) {
                            in.Byte();  // sub-block identifier
                            scan.loopCount = in.Word();
                        } else {
                            in.MoveTo(in.Position() - 1);
                        }
                    }
                    in.SkipSubBlocks();
                } else if (label == 0xF9) {
                    current = blank;
                    size_t source = in.Position() - 2;
                    in.Byte();  // block size
                    uint8_t packed = in.Byte();
                    uint8_t disposal = (packed >> 2) & 7;
                    if (disposal > 3 || (disposal == 3 && n == 0)) disposal = 0;
                    current.disposal = disposal;
                    current.delay = in.Word() * 10;
                    current.transparent = packed & 1;
                    if (current.transparent) {
                        current.transparentIndex = in.Byte();
                    } else {
                        in.MoveTo(source + 7);
                    }
                    in.SkipSubBlocks();
                } else {
                    in.SkipSubBlocks();
                }
                continue;
            }
            if (block != 0x2C) break;  // the trailer, or anything unknown, ends the walk

            GifFrameSpan span;
            span.start = in.Position() - 1;
            current.left = in.Word();
            current.top = in.Word();
            current.width = in.Word();
            current.height = in.Word();
            uint8_t packed = in.Byte();
            span.interlaced = (packed & 0x40) != 0;
            if (packed & 0x80) {
                current.palette = static_cast<int32_t>(scan.palettes.size());
                scan.palettes.emplace_back();
                in.Palette(scan.palettes.back(), (packed & 7) + 1);
            } else if (!hasGlobal) {
                // An image with no colour table to use makes the whole file unusable.
                scan.frames.clear();
                scan.spans.clear();
                return 0;
            }
            span.dataStart = in.Position();
            in.Byte();  // minimum code size
            in.SkipSubBlocks();
            // The terminator may lie past a truncated file's end; the span stops at the end.
            span.length = std::min(in.Position(), bytes.size()) - span.start;
            scan.frames.push_back(current);
            scan.spans.push_back(span);
            ++n;
            scan.canvasWidth = std::max(scan.canvasWidth, current.left + current.width);
            scan.canvasHeight = std::max(scan.canvasHeight, current.top + current.height);
            current = blank;
        }
    } catch (const EndOfData&) {
        // The frames found so far are used.
    }
    return n;
}

}  // namespace anigif
