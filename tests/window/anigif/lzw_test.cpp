// The LZW compressor and decompressor: round trips through this decoder and giflib, the clear
// code of a full string table, and data that breaks the rules.
#include <gtest/gtest.h>

#include <random>

#include "giflib_oracle.h"
#include "window/anigif/gif_encoder.h"
#include "window/anigif/lzw_decoder.h"
#include "window/anigif/lzw_encoder.h"

namespace anigif {
namespace {

// Packs codes of given widths into data sub-blocks behind a minimum code size byte.
std::vector<uint8_t> PackCodes(int minCodeSize, const std::vector<std::pair<int, int>>& codes) {
    // Codes are packed lowest bit first, as GIF stores them. For {4, 3}, {1, 3}, {7, 3} the
    // accumulator becomes 4 | 1 << 3 | 7 << 6 = 0x1CC, which gives byte 0xCC and leaves one bit
    // over for a last byte 0x01.
    std::vector<uint8_t> data;
    uint32_t acc = 0;
    int bits = 0;
    for (auto [code, width] : codes) {
        // At most 7 bits are left over from the code before, so even a 12-bit code fits the 32-bit
        // accumulator.
        acc |= static_cast<uint32_t>(code) << bits;
        bits += width;
        while (bits >= 8) {
            data.push_back(static_cast<uint8_t>(acc));
            acc >>= 8;
            bits -= 8;
        }
    }
    if (bits > 0) data.push_back(static_cast<uint8_t>(acc));
    std::vector<uint8_t> out{static_cast<uint8_t>(minCodeSize)};
    // A sub-block's length is a single byte, so the data is split every 255 bytes; the zero length
    // pushed after the loop ends the chain.
    for (size_t i = 0; i < data.size(); i += 255) {
        size_t n = std::min<size_t>(255, data.size() - i);
        out.push_back(static_cast<uint8_t>(n));
        out.insert(out.end(), data.begin() + i, data.begin() + i + n);
    }
    out.push_back(0);
    return out;
}

// Reads the codes of a stream by the decoder's width rules and counts the clear codes after
// the first one.
int CountLaterClearCodes(const std::vector<uint8_t>& stream) {
    // The stream must be well formed, starting with its code size byte: sub-block lengths are
    // followed as they stand. The sub-blocks are joined first because a code may straddle two of
    // them.
    int minCodeSize = stream[0];
    std::vector<uint8_t> data;
    for (size_t p = 1; p < stream.size() && stream[p] != 0; p += stream[p] + 1u) {
        data.insert(data.end(), stream.begin() + p + 1, stream.begin() + p + 1 + stream[p]);
    }
    // The two codes after the literals are clear and end, so the first free table code is clear +
    // 2.
    int clear = 1 << minCodeSize, width = minCodeSize + 1, next = clear + 2, clears = 0;
    bool first = true;
    size_t bit = 0;
    while (bit + width <= data.size() * 8) {
        int code = 0;
        for (int i = 0; i < width; ++i, ++bit)
            code |= ((data[bit / 8] >> (bit % 8)) & 1) << i;
        if (code == clear) {
            // The bit position is already past this code, so it equals the width only when the
            // code was the very first in the stream. That opening clear code is not counted.
            if (bit > static_cast<size_t>(width)) ++clears;
            width = minCodeSize + 1;
            next = clear + 2;
            first = true;
            continue;
        }
        if (code == clear + 1) break;
        // The first code after a clear has no string before it to extend, so it adds no table
        // entry. A full table stays at 4096.
        if (!first && next < 4096) ++next;
        first = false;
        // The width grows as soon as the next free code needs one more bit: with code size 8 it
        // goes from 9 to 10 bits when next reaches 512. It stops at 12 even when the table is
        // full.
        if (next == (1 << width) && width < 12) ++width;
    }
    return clears;
}

std::vector<uint8_t> Decode(const std::vector<uint8_t>& stream, size_t pixels,
                            LzwDecoder::Result* result = nullptr) {
    // The fill value shows which pixels the decoder never wrote; the broken-data cases compare
    // against it.
    std::vector<uint8_t> out(pixels, 0xEE);
    auto decoder = std::make_unique<LzwDecoder>();
    LzwDecoder::Result r = decoder->Decode(stream, 0, stream.size(), out);
    if (result) *result = r;
    return out;
}

// The pixel function must return values below 1 << bits, because bits sets both the palette size
// and the code size.
struct RoundTrip {
    const char* name;
    int width, height, bits;
    std::function<uint8_t(int x, int y, std::mt19937&)> pixel;
};

TEST(Lzw, RoundTripsThroughBothDecoders) {
    const RoundTrip cases[] = {
        {"one colour", 150, 143, 8, [](int, int, std::mt19937&) { return uint8_t{7}; }},
        {"noise of 256 colours fills the table", 300, 200, 8,
         [](int, int, std::mt19937& g) { return static_cast<uint8_t>(g()); }},
        {"two colours of noise", 97, 61, 1,
         [](int, int, std::mt19937& g) { return static_cast<uint8_t>(g() & 1); }},
        {"runs of four colours", 640, 8, 2,
         [](int x, int y, std::mt19937&) { return static_cast<uint8_t>((x / 13 + y) % 4); }},
        {"one pixel", 1, 1, 8, [](int, int, std::mt19937&) { return uint8_t{255}; }},
        {"gradient of 32 colours", 256, 100, 5,
         [](int x, int y, std::mt19937&) { return static_cast<uint8_t>((x + y / 3) % 32); }},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.name);
        // Seeded anew for each case, so a picture does not depend on the cases run before it.
        std::mt19937 gen(42);
        GifEncodeFrame frame;
        frame.width = c.width;
        frame.height = c.height;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x)
                frame.indices.push_back(c.pixel(x, y, gen));
        }
        GifEncodeImage image;
        image.globalPalette.assign(size_t{1} << c.bits, 0x123456);
        image.frames.push_back(frame);
        std::vector<uint8_t> file = EncodeGif(image);

        std::optional<testing::OracleGif> oracle = testing::DecodeWithGiflib(file);
        ASSERT_TRUE(oracle.has_value());
        EXPECT_EQ(oracle->frames[0].indices, frame.indices);

        // GIF allows no code size below 2, so a two-colour picture is coded with 2 as well.
        int minCodeSize = std::max(2, c.bits);
        std::vector<uint8_t> stream;
        // The encoder appends only sub-blocks; the code size byte before them and the zero
        // terminator after them are added here.
        stream.push_back(static_cast<uint8_t>(minCodeSize));
        LzwEncoder encoder;
        encoder.Encode(frame.indices, minCodeSize, stream);
        stream.push_back(0);
        LzwDecoder::Result r;
        EXPECT_EQ(Decode(stream, frame.indices.size(), &r), frame.indices);
        EXPECT_TRUE(r.complete);
    }
}

TEST(Lzw, FullTableEmitsClearCode) {
    std::mt19937 gen(1);
    // With code size 8 the table has room for 4096 - 258 = 3838 strings. Noise seldom repeats, so
    // 40000 pixels fill it several times over.
    std::vector<uint8_t> noise(200 * 200);
    for (uint8_t& p : noise)
        p = static_cast<uint8_t>(gen());
    std::vector<uint8_t> stream{8};
    LzwEncoder().Encode(noise, 8, stream);
    stream.push_back(0);
    EXPECT_GT(CountLaterClearCodes(stream), 0);

    // In a flat picture each code covers one pixel more than the last: 1 + 2 + ... + 44 = 990, so
    // about 45 codes cover all 1000 pixels and the table never fills.
    std::vector<uint8_t> flat(1000, 3);
    std::vector<uint8_t> small{8};
    LzwEncoder().Encode(flat, 8, small);
    small.push_back(0);
    EXPECT_EQ(CountLaterClearCodes(small), 0);
}

TEST(Lzw, SubBlocksHoldAtMost254Bytes) {
    std::mt19937 gen(3);
    std::vector<uint8_t> noise(5000);
    for (uint8_t& p : noise)
        p = static_cast<uint8_t>(gen());
    std::vector<uint8_t> stream;
    LzwEncoder().Encode(noise, 8, stream);
    size_t p = 0, blocks = 0;
    while (p < stream.size()) {
        EXPECT_LE(stream[p], 254);
        EXPECT_GT(stream[p], 0);
        p += stream[p] + 1u;
        ++blocks;
    }
    // Landing exactly on the end shows that the last length is right and that nothing follows the
    // final sub-block.
    EXPECT_EQ(p, stream.size());
    EXPECT_GT(blocks, 1u);
}

TEST(Lzw, BrokenDataKeepsWhatWasDecoded) {
    const uint8_t kUntouched = 0xEE;
    struct Case {
        const char* name;
        std::vector<uint8_t> stream;
        size_t pixels;
        std::vector<uint8_t> want;
        bool complete;
    };
    // Minimum code size 2: clear 4, end 5, first free code 6, codes 3 bits wide.
    const Case cases[] = {
        {"code beyond the next free code",
         PackCodes(2, {{4, 3}, {1, 3}, {7, 3}}),
         4,
         {1, kUntouched, kUntouched, kUntouched},
         false},
        {"first code not a single index",
         PackCodes(2, {{4, 3}, {6, 3}}),
         2,
         {kUntouched, kUntouched},
         false},
        {"the code being defined",
         PackCodes(2, {{4, 3}, {1, 3}, {6, 3}, {5, 3}}),
         3,
         {1, 1, 1},
         true},
        {"no clear code at the start", PackCodes(2, {{2, 3}, {3, 3}, {5, 3}}), 2, {2, 3}, true},
        {"end code before the picture is full",
         PackCodes(2, {{4, 3}, {1, 3}, {5, 3}, {2, 3}}),
         3,
         {1, kUntouched, kUntouched},
         false},
        // One byte: clear, 3, and two bits that cannot make a code.
        {"data runs out", {2, 1, 0x1C, 0}, 3, {3, kUntouched, kUntouched}, false},
        {"a string longer than the rest of the picture",
         PackCodes(2, {{4, 3}, {1, 3}, {2, 3}, {6, 3}}),
         3,
         {1, 2, 1},
         true},
        {"code size 0 is refused", PackCodes(0, {{1, 1}}), 1, {kUntouched}, false},
        {"code size 9 is refused", PackCodes(9, {{512, 10}, {1, 10}}), 1, {kUntouched}, false},
        {"sub-block longer than the data", {2, 200, 0x8C}, 2, {1, kUntouched}, false},
        {"no data at all", {2}, 1, {kUntouched}, false},
    };
    // A result is complete once every pixel is written, with or without an end code. In "the code
    // being defined", 6 is the next free code, so it stands for the previous string plus its own
    // first index: 1, then 1 1. In the case of the overlong string, 6 stands for 1 2, but only its
    // first pixel still fits.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LzwDecoder::Result r;
        EXPECT_EQ(Decode(c.stream, c.pixels, &r), c.want);
        EXPECT_EQ(r.complete, c.complete);
    }
}

TEST(Lzw, FullTableWithoutClearKeepsDecoding) {
    // Literal codes until the table holds 4096 entries, then more at 12 bits with no clear.
    std::vector<std::pair<int, int>> codes{{256, 9}};
    std::vector<uint8_t> want;
    int next = 258, width = 9;
    bool first = true;
    // The first literal adds no entry, so next goes from 258 to 4096 after 3839 literals, and the
    // last 181 are read with the table full.
    for (int i = 0; i < 4000 + 20; ++i) {
        int literal = i % 200;
        // Each code is written at the width in force before its own table entry is counted; the
        // steps below must match the decoder's width rules or every later code is misread.
        codes.push_back({literal, width});
        want.push_back(static_cast<uint8_t>(literal));
        if (!first && next < 4096) ++next;
        first = false;
        if (next == (1 << width) && width < 12) ++width;
    }
    codes.push_back({257, width});
    std::vector<uint8_t> stream = PackCodes(8, codes);
    EXPECT_EQ(Decode(stream, want.size()), want);

    std::vector<uint8_t> file{'G', 'I', 'F', '8', '9', 'a', 0xA0, 0x0F, 1, 0, 0xF7, 0, 0};
    for (int i = 0; i < 256 * 3; ++i)
        file.push_back(static_cast<uint8_t>(i));
    // The frame width bytes 0xB4, 0x0F are 0x0FB4 = 4020, one pixel for each literal, so they must
    // change together with the loop count above.
    file.insert(file.end(), {0x2C, 0, 0, 0, 0, 0xB4, 0x0F, 1, 0, 0});
    // The packed stream already carries its code size byte and terminator, so it follows the
    // descriptor directly.
    file.insert(file.end(), stream.begin(), stream.end());
    file.push_back(0x3B);
    std::optional<testing::OracleGif> oracle = testing::DecodeWithGiflib(file);
    ASSERT_TRUE(oracle.has_value());
    EXPECT_EQ(oracle->frames[0].indices, want);
}

}  // namespace
}  // namespace anigif
