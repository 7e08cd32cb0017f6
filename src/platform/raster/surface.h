#pragma once
// Off-screen raster surfaces of 1, 8 and 24 bits per pixel. The indexed depths carry a colour
// table (2 or 256 entries) that can be swapped without touching the pixels, which is how one
// indexed picture is shown with different palettes.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace plat::raster {

// A colour as 0x00RRGGBB, the layout of a colour-table entry.
using Rgb = uint32_t;
constexpr Rgb kBlack = 0x000000;
constexpr Rgb kWhite = 0xFFFFFF;

enum class Depth { Bits1 = 1, Bits8 = 8, Bits24 = 24 };

// Largest surface made unless the caller asks for another limit: 64 M pixels.
constexpr int64_t kDefaultMaxPixels = int64_t{1} << 26;

class Surface {
  public:
    // A surface filled with 0 (index 0, or black). The colour table of a 1-bit surface starts
    // black, white; that of an 8-bit surface all black. nullopt when a side is not positive or
    // the area exceeds maxPixels: the bitmap cannot be made.
    static std::optional<Surface> Create(Depth depth, int width, int height,
                                         int64_t maxPixels = kDefaultMaxPixels);

    Depth GetDepth() const { return depth_; }
    bool Indexed() const { return depth_ != Depth::Bits24; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    // The colour table: 2 entries (1 bit), 256 (8 bits), none (24 bits).
    std::span<const Rgb> ColorTable() const { return table_; }
    // Replaces entries from `start` on; entries past the end of the table are ignored.
    // Returns the number of entries set.
    int SetColorTable(int start, std::span<const Rgb> colours);

    // Pixel rows, top row 0. Indexed surfaces hold one index per byte (0 or 1 for 1 bit);
    // 24-bit surfaces hold one Rgb per pixel.
    uint8_t* IndexRow(int y) { return indices_.data() + static_cast<size_t>(y) * width_; }
    const uint8_t* IndexRow(int y) const {
        return indices_.data() + static_cast<size_t>(y) * width_;
    }
    Rgb* ColorRow(int y) { return colours_.data() + static_cast<size_t>(y) * width_; }
    const Rgb* ColorRow(int y) const { return colours_.data() + static_cast<size_t>(y) * width_; }

    // The stored value at (x, y): an index or a colour. (x, y) must lie inside.
    uint32_t Value(int x, int y) const;
    void SetValue(int x, int y, uint32_t v);
    // The colour shown at (x, y), through the colour table for indexed surfaces.
    Rgb ColorAt(int x, int y) const;

    // The table index nearest to a colour (indexed surfaces); the colour itself for 24 bits.
    uint32_t NearestValue(Rgb colour) const;

  private:
    Surface(Depth depth, int width, int height);

    Depth depth_;
    int width_;
    int height_;
    std::vector<uint8_t> indices_;
    std::vector<Rgb> colours_;
    std::vector<Rgb> table_;
};

}  // namespace plat::raster
