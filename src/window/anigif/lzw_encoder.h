#pragma once
// The LZW compressor of GIF image data, with a hashed string table (5003 slots, double hashing)
// so that each pixel costs a few probes.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace anigif {

class LzwEncoder {
  public:
    // Appends the compressed indices as data sub-blocks of at most 254 bytes, each preceded by
    // its length byte; the minimum code size byte before and the block terminator after are the
    // caller's. Every index must be below 2^minCodeSize; minCodeSize is 2..8.
    void Encode(std::span<const uint8_t> indices, int minCodeSize, std::vector<uint8_t>& out);

  private:
    static constexpr int kTableSize = 5003;
    static constexpr int kMaxCodes = 4096;

    void ResetTable();
    // Appends a code of the current width; -1 flushes what is held.
    void PackGifCode(int code);

    std::array<int32_t, kTableSize> keys_{};
    std::array<uint16_t, kTableSize> codes_{};
    int minCodeSize_ = 8;
    int clearCode_ = 256;
    int width_ = 9;
    int largest_ = 511;
    int next_ = 258;
    uint32_t accumulator_ = 0;
    int bitCount_ = 0;
    std::array<uint8_t, 255> block_{};  // [0] the length, then up to 254 data bytes
    int fill_ = 0;                      // data bytes in the block
    std::vector<uint8_t>* out_ = nullptr;
};

}  // namespace anigif
