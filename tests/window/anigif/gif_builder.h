/*
 * Appends the blocks of a GIF to one byte buffer, in the order the calls are made, and hands the
 * buffer out at the end. Calls chain, since each block method returns the builder. Nothing checks
 * the order or completeness of the blocks, so a test can leave out the trailer, repeat an
 * extension or slip in raw bytes. A well-formed file needs the header first, a graphic control
 * extension right before its image, and the trailer last.
 */
#pragma once
// Builds GIF files block by block for tests, including malformed ones.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "window/anigif/lzw_decoder.h"
#include "window/anigif/lzw_encoder.h"

namespace anigif::testing {

class GifBuilder {
  public:
    // Header and logical screen; a global table of 2^globalBits grey levels when globalBits > 0.
    GifBuilder& Header(int width, int height, int globalBits, const std::string& sig = "GIF89a") {
        Put(sig);
        Word(width);
        Word(height);
        // The top bit announces a table and the low three bits hold its size as bits - 1:
        // globalBits 2 gives 0x81, four entries.
        bytes_.push_back(globalBits > 0 ? static_cast<uint8_t>(0x80 | (globalBits - 1)) : 0);
        bytes_.push_back(0);
        bytes_.push_back(0);
        if (globalBits > 0) Table(globalBits, 0);
        return *this;
    }
    // A colour table of 2^bits entries; entry i is (i + seed, i, 255 - i).
    GifBuilder& Table(int bits, int seed) {
        for (int i = 0; i < (1 << bits); ++i) {
            // Wraps past 255. With seed 100, entry 1 is (101, 1, 254), or 0x6501FE.
            bytes_.push_back(static_cast<uint8_t>(i + seed));
            bytes_.push_back(static_cast<uint8_t>(i));
            bytes_.push_back(static_cast<uint8_t>(255 - i));
        }
        return *this;
    }
    // The id's length goes into the file as written, so another id still makes a well-formed
    // extension. The count sits in a sub-block of 3 bytes: a 1, then the count, low byte first.
    GifBuilder& Loop(int count, const std::string& id = "NETSCAPE2.0") {
        Bytes({0x21, 0xFF, static_cast<uint8_t>(id.size())});
        Put(id);
        Bytes({3, 1});
        Word(count);
        bytes_.push_back(0);
        return *this;
    }
    // A graphic control extension; transparentIndex < 0 means no transparency.
    GifBuilder& Gce(int disposal, int delayCs, int transparentIndex = -1) {
        Bytes({0x21, 0xF9, 4});
        // Disposal starts at bit 2 and bit 0 flags transparency: disposal 1 with an index gives 5.
        bytes_.push_back(static_cast<uint8_t>((disposal << 2) | (transparentIndex >= 0 ? 1 : 0)));
        Word(delayCs);
        bytes_.push_back(static_cast<uint8_t>(transparentIndex >= 0 ? transparentIndex : 0));
        bytes_.push_back(0);
        return *this;
    }
    GifBuilder& Comment(const std::string& text) {
        // One length byte covers the whole text, so it can be at most 255 characters.
        Bytes({0x21, 0xFE, static_cast<uint8_t>(text.size())});
        Put(text);
        bytes_.push_back(0);
        return *this;
    }
    // An image; indices default to a pattern (x + y) mod 2^bits. localBits > 0 adds a local
    // table (seeded so that its colours differ from the global table's).
    GifBuilder& Image(int left, int top, int width, int height, int localBits = 0,
                      std::vector<uint8_t> indices = {}, bool interlaced = false,
                      int paletteBits = 2) {
        // Without a local table the pattern follows paletteBits; the builder doesn't remember the
        // size given to Header.
        int bits = localBits > 0 ? localBits : paletteBits;
        if (indices.empty()) {
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    indices.push_back(static_cast<uint8_t>((x + y) % (1 << bits)));
                }
            }
        }
        if (interlaced) {
            std::vector<uint8_t> ordered(indices.size());
            for (int r = 0; r < height; ++r) {
                // Row r of the file holds picture row y; for 8 rows GIF stores 0, 4, 2, 6, 1, 3,
                // 5, 7.
                int y = InterlacedRow(r, height);
                std::copy_n(indices.begin() + y * width, width, ordered.begin() + r * width);
            }
            indices = ordered;
        }
        bytes_.push_back(0x2C);
        Word(left);
        Word(top);
        Word(width);
        Word(height);
        uint8_t packed = interlaced ? 0x40 : 0;
        if (localBits > 0) packed |= static_cast<uint8_t>(0x80 | (localBits - 1));
        bytes_.push_back(packed);
        if (localBits > 0) Table(localBits, 100);
        // GIF allows no minimum code size below 2, even for two colours.
        int minCodeSize = std::max(2, bits);
        bytes_.push_back(static_cast<uint8_t>(minCodeSize));
        LzwEncoder encoder;
        encoder.Encode(indices, minCodeSize, bytes_);
        bytes_.push_back(0);
        return *this;
    }
    GifBuilder& Trailer() {
        bytes_.push_back(0x3B);
        return *this;
    }
    GifBuilder& Bytes(std::initializer_list<uint8_t> b) {
        bytes_.insert(bytes_.end(), b);
        return *this;
    }
    GifBuilder& Put(const std::string& s) {
        bytes_.insert(bytes_.end(), s.begin(), s.end());
        return *this;
    }
    GifBuilder& Word(int v) {
        bytes_.push_back(static_cast<uint8_t>(v & 0xFF));
        bytes_.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
        return *this;
    }
    std::vector<uint8_t> Build() const { return bytes_; }

  private:
    std::vector<uint8_t> bytes_;
};

}  // namespace anigif::testing
