// The general GIF writer: what it writes, giflib and this control's reader both read back as
// described.
#include <gtest/gtest.h>

#include <stdexcept>

#include "giflib_oracle.h"
#include "window/anigif/gif_encoder.h"
#include "window/anigif/gif_scan.h"

namespace anigif {
namespace {

// The indices count 0, 1, 2 and so on, starting over at colours; the frame gets no palette of its
// own, so the caller must supply a local or global one.
GifEncodeFrame Frame(int left, int top, int width, int height, int colours) {
    GifEncodeFrame f;
    f.left = left;
    f.top = top;
    f.width = width;
    f.height = height;
    for (int i = 0; i < width * height; ++i)
        f.indices.push_back(static_cast<uint8_t>(i % colours));
    return f;
}

// Each step adds 1 to red, 2 to green and 3 to blue: Ramp(3, 0x100000) is 0x100000, 0x110203,
// 0x120406. In long ramps a full channel carries into the next, which still gives distinct
// colours.
std::vector<Rgb> Ramp(int n, Rgb base) {
    std::vector<Rgb> p;
    for (int i = 0; i < n; ++i)
        p.push_back(base + static_cast<Rgb>(i * 0x010203));
    return p;
}

TEST(GifEncoder, AnimationReadsBackInBothDecoders) {
    for (bool global : {true, false}) {
        SCOPED_TRACE(global ? "global table" : "local tables only");
        GifEncodeImage image;
        image.screenWidth = 40;
        image.screenHeight = 30;
        image.loopCount = 4;
        if (global) image.globalPalette = Ramp(3, 0x100000);  // padded to 4 entries
        GifEncodeFrame a = Frame(0, 0, 40, 30, 3);
        a.delayCentiseconds = 12;
        // 7 * 8 = 56 pixels use indices 0 to 55, so the transparent index 9 does occur, at pixel
        // 9.
        GifEncodeFrame b = Frame(5, 6, 7, 8, 200);
        b.localPalette = Ramp(200, 0x000010);
        b.disposal = 3;
        b.transparentIndex = 9;
        // A single pixel in the last column and row of the 40 x 30 screen.
        GifEncodeFrame c = Frame(39, 29, 1, 1, 2);
        c.disposal = 2;
        // The largest delay the 16-bit field can hold; the scan must return it as 655350 without
        // cutting it short.
        c.delayCentiseconds = 65535;
        c.localPalette = Ramp(2, 0xEE0000);
        // Without a global table, every frame needs a local one; the other two already have
        // theirs.
        if (!global) a.localPalette = Ramp(3, 0x100000);
        image.frames = {a, b, c};

        std::vector<uint8_t> file = EncodeGif(image);
        std::optional<testing::OracleGif> oracle = testing::DecodeWithGiflib(file);
        ASSERT_TRUE(oracle.has_value());
        EXPECT_EQ(oracle->screenWidth, 40);
        EXPECT_EQ(oracle->screenHeight, 30);
        EXPECT_EQ(oracle->loopCount, 4);
        GifScan scan;
        ASSERT_EQ(ScanGifBlocks(file, scan), 3);
        EXPECT_EQ(scan.loopCount, 4);
        ASSERT_EQ(oracle->frames.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const GifEncodeFrame& want = image.frames[i];
            const testing::OracleFrame& o = oracle->frames[i];
            EXPECT_EQ(o.indices, want.indices);
            EXPECT_EQ(o.left, want.left);
            EXPECT_EQ(o.top, want.top);
            EXPECT_EQ(o.delayCs, want.delayCentiseconds);
            EXPECT_EQ(o.disposal, want.disposal);
            EXPECT_EQ(o.transparent, want.transparentIndex ? *want.transparentIndex : -1);
            const std::vector<Rgb>& table =
                want.localPalette.empty() ? image.globalPalette : want.localPalette;
            // Tables grow to a power of two in the file, 3 colours to 4 and 200 to 256, so the
            // decoded one may be longer and only its start is compared.
            ASSERT_GE(o.colours.size(), table.size());
            EXPECT_TRUE(std::equal(table.begin(), table.end(), o.colours.begin()));
            const GifFrameInfo& f = scan.frames[i];
            // The file counts hundredths of a second, the scan milliseconds: 12 becomes 120.
            EXPECT_EQ(f.delay, want.delayCentiseconds * 10);
            EXPECT_EQ(f.transparent, want.transparentIndex ? 1 : 0);
            // Palette 0 is the global table; local ones have higher numbers.
            EXPECT_EQ(f.palette > 0, !want.localPalette.empty());
        }
    }
}

TEST(GifEncoder, ScreenSizeDefaultsToTheFrames) {
    GifEncodeImage image;
    image.globalPalette = Ramp(2, 0);
    image.frames = {Frame(3, 4, 10, 2, 2), Frame(0, 0, 2, 9, 2)};
    std::vector<uint8_t> file = EncodeGif(image);
    // Sizes are stored low byte first. The width comes from the first frame, 3 + 10 = 13, and the
    // height from the second, 0 + 9 = 9, as the first ends at 4 + 2 = 6.
    EXPECT_EQ(file[6] | (file[7] << 8), 13);
    EXPECT_EQ(file[8] | (file[9] << 8), 9);
}

TEST(GifEncoder, RefusesWhatItCannotWrite) {
    struct Case {
        const char* name;
        std::function<void(GifEncodeImage&)> spoil;
    };
    // Each entry breaks one rule of a valid 4 x 4 image with two colours, mostly by the smallest
    // step: index 2 is the first outside the table, and 8 the first disposal too large for its
    // three bits.
    const Case cases[] = {
        {"index outside the table", [](GifEncodeImage& i) { i.frames[0].indices[3] = 2; }},
        {"too few indices", [](GifEncodeImage& i) { i.frames[0].indices.pop_back(); }},
        {"no table at all", [](GifEncodeImage& i) { i.globalPalette.clear(); }},
        {"table of 257 colours", [](GifEncodeImage& i) { i.globalPalette.resize(257); }},
        {"negative position", [](GifEncodeImage& i) { i.frames[0].left = -1; }},
        {"size past 65535", [](GifEncodeImage& i) { i.screenWidth = 70000; }},
        {"delay past 65535", [](GifEncodeImage& i) { i.frames[0].delayCentiseconds = 65536; }},
        {"disposal 8", [](GifEncodeImage& i) { i.frames[0].disposal = 8; }},
        {"transparent index outside the table",
         [](GifEncodeImage& i) { i.frames[0].transparentIndex = 2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GifEncodeImage image;
        image.globalPalette = Ramp(2, 0);
        image.frames = {Frame(0, 0, 4, 4, 2)};
        // Proves the image is accepted before it is spoiled, so the exception below can only come
        // from the one change.
        EXPECT_NO_THROW(EncodeGif(image));
        c.spoil(image);
        EXPECT_THROW(EncodeGif(image), std::invalid_argument);
    }
}

}  // namespace
}  // namespace anigif
