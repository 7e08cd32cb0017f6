// Every fixture decoded by this control and by giflib: the frame table, the indices in the
// strip and every composed frame must agree pixel for pixel, except where the control's own
// rules differ on purpose (named per fixture below).
#include <gtest/gtest.h>

#include "giflib_oracle.h"
#include "image_support.h"
#include "window/anigif/first_frame.h"

namespace anigif {
namespace {

using testing::OwnRules;

struct Fixture {
    const char* file;
    OwnRules rules;
};

const Fixture kFixtures[] = {
    {"disposals.gif", {}},                  // every disposal method, offsets, transparency
    {"local_palettes.gif", {}},             // local tables, a loop count
    {"local_palettes_interlaced.gif", {}},  // the same, interlaced
    {"all_restore.gif", {}},                // all disposal 2: drawn without a canvas
    {"interlaced.gif", {}},                 // one interlaced frame of odd size
    {"noise.gif", {}},                      // 256 colours, clear codes in the data
    {"many_frames.gif", {}},                // 24 optimised frames of 150 x 143
    // Opaque frames that do not cover the canvas, no disposal 2 or 3: no mask is made, and the
    // parts of the canvas no frame has covered yet show black in every frame.
    {"no_mask.gif", {.uncoveredIsBlack = true}},
    {"odd_sizes.gif", {.uncoveredIsBlack = true}},  // 1 x 1 to 31 x 29, past the logical screen
    // Frame 1 has disposal 3, which the control reads as 0: frame 2 is drawn over frame 1
    // instead of over an empty canvas.
    {"first_restores.gif", {.firstFrameRestoreIsNone = true}},
};

TEST(GiflibOracle, FramesAgreeWithGiflib) {
    for (const Fixture& fx : kFixtures) {
        SCOPED_TRACE(fx.file);
        std::vector<uint8_t> bytes = testing::ReadFixture(fx.file);
        std::optional<testing::OracleGif> oracle = testing::DecodeWithGiflib(bytes);
        ASSERT_TRUE(oracle.has_value());
        GifImage image;
        ASSERT_TRUE(testing::LoadImage(bytes, image));
        ASSERT_EQ(image.FrameCount(), static_cast<int>(oracle->frames.size()));

        for (int k = 1; k <= image.FrameCount(); ++k) {
            SCOPED_TRACE("frame " + std::to_string(k));
            const GifFrameInfo& f = image.Frame(k);
            const testing::OracleFrame& o = oracle->frames[k - 1];
            EXPECT_EQ(f.left, o.left);
            EXPECT_EQ(f.top, o.top);
            EXPECT_EQ(f.width, o.width);
            EXPECT_EQ(f.height, o.height);
            EXPECT_EQ(f.delay, o.delayCs * 10);
            EXPECT_EQ(f.transparent ? int{f.transparentIndex} : -1, o.transparent);
            int disposal = o.disposal > 3 || (k == 1 && o.disposal == 3) ? 0 : o.disposal;
            EXPECT_EQ(f.disposal, disposal);
            const Palette& p = image.FramePalette(k);
            ASSERT_EQ(p.count, static_cast<int>(o.colours.size()));
            for (int i = 0; i < p.count; ++i)
                EXPECT_EQ(p.colours[i], o.colours[i]);
            for (int y = 0; y < f.height; ++y) {
                const uint8_t* row = image.strip->IndexRow(y) + f.stripX;
                ASSERT_TRUE(std::equal(row, row + f.width, o.indices.begin() + y * f.width))
                    << "strip row " << y;
            }
        }
        if (oracle->loopCount) {
            GifScan scan;
            ScanGifBlocks(bytes, scan);
            EXPECT_EQ(scan.loopCount, oracle->loopCount);
        }

        std::vector<plat::Bitmap> want =
            testing::ComposeOracle(*oracle, image.canvasWidth, image.canvasHeight, fx.rules);
        // Two passes: every pass through the animation starts from an empty canvas.
        for (int pass = 0; pass < 2; ++pass) {
            for (int k = 1; k <= image.FrameCount(); ++k) {
                plat::Bitmap got =
                    testing::PaintFrame(image, k, image.canvasWidth, image.canvasHeight);
                EXPECT_TRUE(testing::SamePicture(got, want[k - 1]))
                    << "pass " << pass << ", frame " << k;
            }
        }
    }
}

TEST(GiflibOracle, PictureLoaderShowsTheFirstFrame) {
    for (const Fixture& fx : kFixtures) {
        SCOPED_TRACE(fx.file);
        std::vector<uint8_t> bytes = testing::ReadFixture(fx.file);
        std::optional<testing::OracleGif> oracle = testing::DecodeWithGiflib(bytes);
        ASSERT_TRUE(oracle.has_value());
        std::optional<plat::Bitmap> picture = DecodeGifFirstFrame(bytes);
        ASSERT_TRUE(picture.has_value());
        ASSERT_EQ(picture->width, oracle->screenWidth);
        ASSERT_EQ(picture->height, oracle->screenHeight);
        testing::OracleGif first = *oracle;
        first.frames.resize(1);
        std::vector<plat::Bitmap> want =
            testing::ComposeOracle(first, oracle->screenWidth, oracle->screenHeight, {});
        EXPECT_TRUE(testing::SamePicture(*picture, want[0]));
    }
}

}  // namespace
}  // namespace anigif
