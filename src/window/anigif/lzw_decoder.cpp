/*
 * Turns the LZW codes of one GIF image back into colour indices. Decode first joins the sub-blocks
 * into data_, then reads codes of growing width from a bit buffer and builds the string table as
 * it goes. Each table entry is a link to a shorter string plus one last index, so a string is
 * written from its end to its start. The indices come out in file order, and InterlacedRow gives
 * the picture row of each stored row. The tables are members that each call refills, so one
 * decoder can't serve two calls at once.
 */
#include "window/anigif/lzw_decoder.h"

#include <algorithm>
#include <cstring>

namespace anigif {

// Subtracts the size of each pass from r until r falls within one. With height 10 the passes hold
// 2, 1, 2 and 5 rows, so r = 4 leaves 1 in the third pass and gives row 6.
int InterlacedRow(int r, int height) {
    // Passes: rows 0, 8, 16...; 4, 12...; 2, 6, 10...; 1, 3, 5...
    int pass1 = (height + 7) / 8;
    if (r < pass1) return r * 8;
    r -= pass1;
    int pass2 = (height + 3) / 8;
    if (r < pass2) return 4 + r * 8;
    r -= pass2;
    int pass3 = (height + 1) / 4;
    if (r < pass3) return 2 + r * 4;
    r -= pass3;
    return 1 + r * 2;
}

LzwDecoder::Result LzwDecoder::Decode(std::span<const uint8_t> bytes, size_t dataStart, size_t end,
                                      std::span<uint8_t> out) {
    Result result;
    end = std::min(end, bytes.size());
    if (dataStart >= end) return result;
    int minCodeSize = bytes[dataStart];
    if (minCodeSize < 1 || minCodeSize > 8) return result;

    // Join the data sub-blocks.
    data_.clear();
    size_t p = dataStart + 1;
    while (p < end) {
        size_t size = bytes[p];
        if (size == 0) break;
        // A block cut off by the end gives only the bytes that are there; p then passes end and
        // the loop stops.
        size_t take = std::min(size, end - p - 1);
        data_.insert(data_.end(), bytes.begin() + p + 1, bytes.begin() + p + 1 + take);
        p += size + 1;
    }

    const int clearCode = 1 << minCodeSize;
    const int endCode = clearCode + 1;
    for (int c = 0; c < clearCode; ++c) {
        suffix_[c] = static_cast<uint8_t>(c);
        first_[c] = static_cast<uint8_t>(c);
        length_[c] = 1;
        prefix_[c] = 0;
    }
    int width = minCodeSize + 1;
    int next = endCode + 1;
    int prev = -1;

    const uint8_t* in = data_.data();
    const uint8_t* inEnd = in + data_.size();
    uint64_t bits = 0;
    int bitCount = 0;

    uint8_t* dst = out.data();
    const size_t total = out.size();
    size_t pos = 0;

    while (pos < total) {
        if (bitCount < width) {
            // At 56 bits or fewer another whole byte still fits in the 64-bit buffer.
            while (bitCount <= 56 && in < inEnd) {
                bits |= uint64_t{*in++} << bitCount;
                bitCount += 8;
            }
            if (bitCount < width) break;  // the data ran out
        }
        int code = static_cast<int>(bits & ((1u << width) - 1));
        bits >>= width;
        bitCount -= width;

        if (code == clearCode) {
            width = minCodeSize + 1;
            next = endCode + 1;
            prev = -1;
            continue;
        }
        if (code == endCode) break;

        int emit;
        if (prev < 0) {
            if (code > clearCode) break;  // a first code must be a single index
            emit = code;
        } else if (code < next) {
            emit = code;
            // Once 4096 entries exist nothing more is added, but known codes still decode until a
            // clear code comes.
            if (next < kMaxCodes) {
                prefix_[next] = static_cast<uint16_t>(prev);
                suffix_[next] = first_[code];
                first_[next] = first_[prev];
                length_[next] = static_cast<uint16_t>(length_[prev] + 1);
                ++next;
            }
        } else if (code == next && next < kMaxCodes) {
            // The code being defined: the previous string plus its own first index.
            prefix_[next] = static_cast<uint16_t>(prev);
            // With a minimum code size of 2, codes 1 then 6 arrive while next is 6: entry 6
            // becomes the string 1, 1 and is written at once.
            suffix_[next] = first_[prev];
            first_[next] = first_[prev];
            length_[next] = static_cast<uint16_t>(length_[prev] + 1);
            emit = next;
            ++next;
        } else {
            break;  // a code out of range
        }
        prev = code;
        // The width grows as soon as the next entry would need another bit: from 3 to 4 bits when
        // next reaches 8. It stays at 12 after that.
        if (next == (1 << width) && width < 12) ++width;

        // Write the string backwards from its last index.
        size_t len = length_[emit];
        if (len <= total - pos) {
            uint8_t* w = dst + pos + len;
            int c = emit;
            for (size_t i = 0; i < len; ++i) {
                *--w = suffix_[c];
                c = prefix_[c];
            }
            pos += len;
        } else {
            // The walk meets the end of the string first, so the whole string is unrolled in
            // spill_ and only its head is copied.
            int c = emit;
            for (size_t i = len; i > 0; --i) {
                spill_[i - 1] = suffix_[c];
                c = prefix_[c];
            }
            std::memcpy(dst + pos, spill_, total - pos);
            pos = total;
        }
    }
    result.pixels = pos;
    result.complete = pos == total;
    return result;
}

}  // namespace anigif
