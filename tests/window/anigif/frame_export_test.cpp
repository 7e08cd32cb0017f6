// Frame export: the frame now shown as a one-frame GIF that giflib and this control's own
// decoder read back identically.
#include <gtest/gtest.h>

#include "giflib_oracle.h"
#include "image_support.h"
#include "window/anigif/first_frame.h"
#include "window/anigif/frame_export.h"

namespace anigif {
namespace {

// Checks the exported file of frame k against the strip and the frame's palette.
void ExpectExportMatches(const GifImage& image, int k) {
    // A fatal ASSERT leaves only this helper, so a caller's loop still goes on to the next frame;
    // the trace tells which one failed.
    SCOPED_TRACE("frame " + std::to_string(k));
    const GifFrameInfo& f = image.Frame(k);
    std::vector<uint8_t> file = EncodeFrameGif(image, k);
    ASSERT_FALSE(file.empty());

    std::optional<testing::OracleGif> oracle = testing::DecodeWithGiflib(file);
    ASSERT_TRUE(oracle.has_value());
    ASSERT_EQ(oracle->frames.size(), 1u);
    const testing::OracleFrame& o = oracle->frames[0];
    // The frame fills its own file: the screen takes the frame's size and the image sits at 0, 0,
    // wherever the frame lies on the canvas.
    EXPECT_EQ(oracle->screenWidth, f.width);
    EXPECT_EQ(oracle->screenHeight, f.height);
    EXPECT_EQ(o.left, 0);
    EXPECT_EQ(o.top, 0);
    EXPECT_EQ(o.transparent, f.transparent ? int{f.transparentIndex} : -1);
    // The table has the full 256 entries however few colours the palette holds; those from p.count
    // up must read back as black.
    ASSERT_EQ(o.colours.size(), 256u);
    const Palette& p = image.FramePalette(k);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(o.colours[i], i < p.count ? p.colours[i] : 0u);
    for (int y = 0; y < f.height; ++y) {
        // The frame's pixels start at column stripX of each strip row. Indices are compared, not
        // colours, so two entries of equal colour can't stand in for each other.
        const uint8_t* row = image.strip->IndexRow(y) + f.stripX;
        ASSERT_TRUE(std::equal(row, row + f.width, o.indices.begin() + y * f.width));
    }
    // After the 256-entry table: a graphic control extension only for a transparent frame.
    ASSERT_GT(file.size(), 782u);
    // The header takes 6 bytes, the screen descriptor 7 and the table 3 * 256 = 768, so byte 781
    // is the first after the table: 0x21 opens an extension, 0x2C an image.
    EXPECT_EQ(file[781], f.transparent ? 0x21 : 0x2C);

    std::optional<plat::Bitmap> ours = DecodeGifFirstFrame(file);
    ASSERT_TRUE(ours.has_value());
    // With default rules and a canvas of the frame's size, the first composed picture is the frame
    // alone, its transparent pixels left see-through.
    std::vector<plat::Bitmap> theirs = testing::ComposeOracle(*oracle, f.width, f.height, {});
    EXPECT_TRUE(testing::SamePicture(*ours, theirs[0]));
}

TEST(FrameExport, EveryFixtureFrameRoundTrips) {
    for (const char* name : {"disposals.gif", "local_palettes.gif", "many_frames.gif", "noise.gif",
                             "odd_sizes.gif", "interlaced.gif"}) {
        SCOPED_TRACE(name);
        std::vector<uint8_t> bytes = testing::ReadFixture(name);
        GifImage image;
        ASSERT_TRUE(testing::LoadImage(bytes, image));
        for (int k = 1; k <= image.FrameCount(); ++k)
            ExpectExportMatches(image, k);
    }
}

TEST(FrameExport, FrameAloneAtItsOwnSize) {
    std::vector<uint8_t> bytes = testing::ReadFixture("many_frames.gif");
    GifImage image;
    ASSERT_TRUE(testing::LoadImage(bytes, image));
    // A frame smaller than the canvas exports at its own size, not the composed picture.
    int small = 0;
    // Frame numbers start at 1, so 0 can mean none found; the loop ends at the first frame
    // narrower than the canvas.
    for (int k = 1; k <= image.FrameCount() && !small; ++k) {
        if (image.Frame(k).width < image.canvasWidth) small = k;
    }
    ASSERT_NE(small, 0);
    std::optional<plat::Bitmap> picture = DecodeGifFirstFrame(EncodeFrameGif(image, small));
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->width, image.Frame(small).width);
    EXPECT_EQ(picture->height, image.Frame(small).height);
    picture = DecodeGifFirstFrame(EncodeFrameGif(image, 1));
    EXPECT_EQ(picture->width, 150);
    EXPECT_EQ(picture->height, 143);
}

TEST(FrameExport, MirroredFrameExportsMirrored) {
    std::vector<uint8_t> bytes = testing::ReadFixture("disposals.gif");
    GifImage image;
    ASSERT_TRUE(testing::LoadImage(bytes, image));
    // Exported before the call below, because MirrorFrames changes the image in place.
    std::vector<uint8_t> before = EncodeFrameGif(image, 2);
    MirrorFrames(image, 0, 1, 1, image.FrameCount(), true);
    std::optional<testing::OracleGif> plain = testing::DecodeWithGiflib(before);
    std::optional<testing::OracleGif> mirrored =
        testing::DecodeWithGiflib(EncodeFrameGif(image, 2));
    ASSERT_TRUE(plain && mirrored);
    const testing::OracleFrame& a = plain->frames[0];
    const testing::OracleFrame& b = mirrored->frames[0];
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            // Column x must hold what column width - 1 - x held before: in a frame 4 wide, column
            // 0 matches the old column 3.
            EXPECT_EQ(b.indices[y * a.width + x], a.indices[y * a.width + (a.width - 1 - x)]);
        }
    }
}

TEST(FrameExport, NoFrameNoFile) {
    std::vector<uint8_t> bytes = testing::ReadFixture("disposals.gif");
    GifImage image;
    ASSERT_TRUE(testing::LoadImage(bytes, image));
    // The numbers just below and just past the valid range, then an image without frames, each
    // give an empty result instead of a file.
    EXPECT_TRUE(EncodeFrameGif(image, 0).empty());
    EXPECT_TRUE(EncodeFrameGif(image, image.FrameCount() + 1).empty());
    EXPECT_TRUE(EncodeFrameGif(GifImage{}, 1).empty());
}

}  // namespace
}  // namespace anigif
