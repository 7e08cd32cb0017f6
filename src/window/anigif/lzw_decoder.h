#pragma once
// The variable-length-code LZW decompressor of GIF image data.
#include <cstdint>
#include <span>
#include <vector>

namespace anigif {

class LzwDecoder {
  public:
    struct Result {
        size_t pixels = 0;      // indices written to the output, from its start
        bool complete = false;  // the output was filled without an error in the data
    };

    // Decodes the image data that starts with its minimum code size byte at dataStart and runs
    // as sub-blocks up to `end` (exclusive, at most bytes.size()). Writes indices in file order
    // (no de-interlacing) until the output is full, the end code comes, the data runs out or a
    // code is out of range; what was written before stays.
    Result Decode(std::span<const uint8_t> bytes, size_t dataStart, size_t end,
                  std::span<uint8_t> out);

  private:
    static constexpr int kMaxCodes = 4096;

    uint16_t prefix_[kMaxCodes];
    uint8_t suffix_[kMaxCodes];
    uint8_t first_[kMaxCodes];
    uint16_t length_[kMaxCodes];
    uint8_t spill_[kMaxCodes];   // a string that does not fit the rest of the output
    std::vector<uint8_t> data_;  // the sub-blocks' bytes joined
};

// Row y of the picture that holds the r-th row of an interlaced image of the given height.
int InterlacedRow(int r, int height);

}  // namespace anigif
