// Drawing the frames: palettes swapped into the strip's table, scaling with and without the
// canvas, and mirroring of the frames, the canvas and the mask.
#include <gtest/gtest.h>

#include "giflib_oracle.h"
#include "image_support.h"
#include "window/anigif/gif_encoder.h"

namespace anigif {
namespace {

constexpr Rgb kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;
constexpr uint32_t kShown = 0xFF000000u;

GifEncodeFrame Frame(int left, int top, int width, int height, std::vector<uint8_t> indices) {
    GifEncodeFrame f;
    f.left = left;
    f.top = top;
    f.width = width;
    f.height = height;
    f.indices = std::move(indices);
    return f;
}

GifImage Load(const GifEncodeImage& gif) {
    GifImage image;
    EXPECT_TRUE(testing::LoadImage(EncodeGif(gif), image));
    return image;
}

// The picture flipped left to right and top to bottom.
plat::Bitmap Flipped(const plat::Bitmap& b) {
    plat::Bitmap out(b.width, b.height, 0);
    for (int y = 0; y < b.height; ++y) {
        for (int x = 0; x < b.width; ++x)
            out.At(b.width - 1 - x, b.height - 1 - y) = b.At(x, y);
    }
    return out;
}

// A transparent frame leaves its transparent index black in the strip's table; an opaque frame
// of the same palette drawn next must bring the true colour back.
TEST(Drawing, OpaqueFrameAfterTransparentFrameOfTheSamePalette) {
    GifEncodeImage gif;
    gif.globalPalette = {kRed, kGreen};
    gif.frames.push_back(Frame(0, 0, 2, 1, {0, 1}));
    gif.frames.back().transparentIndex = 1;
    gif.frames.back().disposal = 2;  // every frame restores: drawn without a canvas
    gif.frames.push_back(Frame(0, 0, 2, 1, {1, 1}));
    gif.frames.back().disposal = 2;
    GifImage image = Load(gif);
    ASSERT_FALSE(image.usesCanvas);
    plat::Bitmap first = testing::PaintFrame(image, 1, 2, 1);
    EXPECT_EQ(first.At(0, 0), kShown | kRed);
    EXPECT_EQ(first.At(1, 0) >> 24, 0u);  // see-through
    plat::Bitmap second = testing::PaintFrame(image, 2, 2, 1);
    EXPECT_EQ(second.At(0, 0), kShown | kGreen);
    EXPECT_EQ(second.At(1, 0), kShown | kGreen);
}

TEST(Drawing, ScaledPaints) {
    // Columns red, blue, red, blue over two rows.
    GifEncodeImage gif;
    gif.globalPalette = {kRed, kBlue};
    gif.frames.push_back(Frame(0, 0, 4, 2, {0, 1, 0, 1, 0, 1, 0, 1}));
    GifImage single = Load(gif);
    ASSERT_FALSE(single.usesCanvas);
    // The same frame twice: composed on the canvas.
    gif.frames.push_back(gif.frames.back());
    GifImage composed = Load(gif);
    ASSERT_TRUE(composed.usesCanvas);

    for (GifImage* image : {&single, &composed}) {
        SCOPED_TRACE(image == &single ? "without canvas" : "with canvas");
        // Half width: each pixel averages a red and a blue one.
        plat::Bitmap half = testing::PaintFrame(*image, 1, 2, 2, 0.5f, 1.0f);
        for (uint32_t p : half.pixels)
            EXPECT_EQ(p, kShown | 0x7F007Fu);
        // Double size: each source pixel covers two by two.
        plat::Bitmap twice = testing::PaintFrame(*image, 1, 8, 4, 2.0f, 2.0f);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 8; ++x)
                EXPECT_EQ(twice.At(x, y), kShown | ((x / 2) % 2 ? kBlue : kRed)) << x << "," << y;
        }
    }

    // Without a canvas the frame's place scales too.
    std::vector<uint8_t> bytes = testing::ReadFixture("all_restore.gif");
    GifImage restore;
    ASSERT_TRUE(testing::LoadImage(bytes, restore));
    ASSERT_FALSE(restore.usesCanvas);
    const GifFrameInfo& f = restore.Frame(2);  // opaque, 4 x 3 at (4, 3)
    ASSERT_FALSE(f.transparent);
    plat::Bitmap picture = testing::PaintFrame(restore, 2, 20, 14, 2.0f, 2.0f);
    for (int y = 0; y < 14; ++y) {
        for (int x = 0; x < 20; ++x) {
            bool inside = x >= 2 * f.left && x < 2 * (f.left + f.width) && y >= 2 * f.top &&
                          y < 2 * (f.top + f.height);
            EXPECT_EQ((picture.At(x, y) >> 24) != 0, inside) << x << "," << y;
        }
    }
}

TEST(Drawing, MirroringMovesFramesAndFlipsTheirPixels) {
    GifEncodeImage gif;
    gif.globalPalette = {kRed, kGreen, kBlue, 0};
    gif.frames.push_back(Frame(0, 0, 100, 50, std::vector<uint8_t>(5000, 0)));
    std::vector<uint8_t> patch(20 * 4, 1);
    patch[0] = 2;  // the top left corner
    gif.frames.push_back(Frame(10, 5, 20, 4, patch));
    GifImage image = Load(gif);

    MirrorFrames(image, 0, 1, 1, 2, true);
    EXPECT_EQ(image.Frame(2).left, 70);
    EXPECT_EQ(image.Frame(2).top, 5);
    plat::Bitmap once = testing::PaintFrame(image, 2, 100, 50);
    EXPECT_EQ(once.At(89, 5), kShown | kBlue);  // the corner is now top right
    EXPECT_EQ(once.At(70, 5), kShown | kGreen);

    MirrorFrames(image, 1, 3, 1, 2, true);  // then top to bottom as well
    EXPECT_EQ(image.Frame(2).left, 70);
    EXPECT_EQ(image.Frame(2).top, 41);
    EXPECT_EQ(testing::PaintFrame(image, 2, 100, 50).At(89, 44), kShown | kBlue);

    MirrorFrames(image, 3, 3, 1, 2, true);  // the same mode: nothing changes
    EXPECT_EQ(image.Frame(2).left, 70);
    EXPECT_EQ(image.Frame(2).top, 41);
}

// Mirrored both ways in the middle of a pass, the canvas and its mask flip with the frames: every
// later frame shows the plain picture turned upside down and left to right.
TEST(Drawing, MirroredInMidAnimationMatchesTheFlippedPictures) {
    struct Fixture {
        const char* file;
        testing::OwnRules rules;
    };
    const Fixture fixtures[] = {
        {"disposals.gif", {}},
        {"many_frames.gif", {}},
        {"odd_sizes.gif", {.uncoveredIsBlack = true}},
    };
    for (const Fixture& fx : fixtures) {
        SCOPED_TRACE(fx.file);
        std::vector<uint8_t> bytes = testing::ReadFixture(fx.file);
        std::optional<testing::OracleGif> oracle = testing::DecodeWithGiflib(bytes);
        ASSERT_TRUE(oracle.has_value());
        GifImage image;
        ASSERT_TRUE(testing::LoadImage(bytes, image));
        std::vector<plat::Bitmap> want =
            testing::ComposeOracle(*oracle, image.canvasWidth, image.canvasHeight, fx.rules);
        int w = image.canvasWidth, h = image.canvasHeight;
        testing::PaintFrame(image, 1, w, h);
        testing::PaintFrame(image, 2, w, h);
        MirrorFrames(image, 0, 3, 1, image.FrameCount(), true);
        for (int k = 3; k <= image.FrameCount(); ++k) {
            EXPECT_TRUE(
                testing::SamePicture(testing::PaintFrame(image, k, w, h), Flipped(want[k - 1])))
                << "frame " << k;
        }
    }
}

}  // namespace
}  // namespace anigif
