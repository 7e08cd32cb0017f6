/*
 * Stores the pixels of a surface and translates between stored values and colours. Either the
 * index array or the colour array is filled, depending on the depth, and the other stays empty.
 * Writes are masked so that an index stays inside its table and a colour keeps a zero top byte.
 */
#include "platform/raster/surface.h"

#include <algorithm>

namespace plat::raster {

Surface::Surface(Depth depth, int width, int height)
    : depth_(depth), width_(width), height_(height) {
    size_t area = static_cast<size_t>(width) * static_cast<size_t>(height);
    switch (depth) {
        case Depth::Bits1:
            indices_.assign(area, 0);
            table_ = {kBlack, kWhite};
            break;
        case Depth::Bits8:
            indices_.assign(area, 0);
            table_.assign(256, kBlack);
            break;
        case Depth::Bits24:
            colours_.assign(area, kBlack);
            break;
    }
}

std::optional<Surface> Surface::Create(Depth depth, int width, int height, int64_t maxPixels) {
    if (width <= 0 || height <= 0) return std::nullopt;
    // Multiplied in 64 bits: 65536 by 65536 is 2^32, which an int cannot hold.
    if (static_cast<int64_t>(width) * static_cast<int64_t>(height) > maxPixels) {
        return std::nullopt;
    }
    return Surface(depth, width, height);
}

int Surface::SetColorTable(int start, std::span<const Rgb> colours) {
    int size = static_cast<int>(table_.size());
    if (start < 0 || start >= size) return 0;
    // Ten colours from start 250 in a table of 256 set only 6 entries.
    int n = std::min<int>(static_cast<int>(colours.size()), size - start);
    for (int i = 0; i < n; ++i)
        table_[start + i] = colours[i] & 0xFFFFFFu;
    return n;
}

uint32_t Surface::Value(int x, int y) const {
    size_t at = static_cast<size_t>(y) * width_ + x;
    return Indexed() ? indices_[at] : colours_[at];
}

void Surface::SetValue(int x, int y, uint32_t v) {
    size_t at = static_cast<size_t>(y) * width_ + x;
    if (Indexed()) {
        // A 1-bit surface keeps the lowest bit, so 2 is stored as 0 and ColorAt cannot read past
        // the two entries.
        indices_[at] = static_cast<uint8_t>(v & (depth_ == Depth::Bits1 ? 1u : 0xFFu));
    } else {
        colours_[at] = v & 0xFFFFFFu;
    }
}

Rgb Surface::ColorAt(int x, int y) const {
    uint32_t v = Value(x, y);
    return Indexed() ? table_[v] : v;
}

// Uses the squared distance over red, green and blue. On a tie the lowest index wins, and an exact
// match ends the search. With black and white, 0x808080 is 49152 from black and 48387 from white,
// giving index 1.
uint32_t Surface::NearestValue(Rgb colour) const {
    if (!Indexed()) return colour & 0xFFFFFFu;
    auto distance = [](Rgb a, Rgb b) {
        int dr = static_cast<int>((a >> 16) & 255) - static_cast<int>((b >> 16) & 255);
        int dg = static_cast<int>((a >> 8) & 255) - static_cast<int>((b >> 8) & 255);
        int db = static_cast<int>(a & 255) - static_cast<int>(b & 255);
        return dr * dr + dg * dg + db * db;
    };
    uint32_t best = 0;
    int bestDistance = distance(colour, table_[0]);
    for (size_t i = 1; i < table_.size() && bestDistance > 0; ++i) {
        int d = distance(colour, table_[i]);
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<uint32_t>(i);
        }
    }
    return best;
}

}  // namespace plat::raster
