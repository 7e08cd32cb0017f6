// Bytes from outside: cut files, damaged data, absurd sizes and counts load as far as they can
// or fail cleanly, never reading or writing out of bounds (the sanitizer build checks that).
#include <gtest/gtest.h>

#include <random>

#include "ani_gif_host.h"
#include "gif_builder.h"
#include "image_support.h"
#include "window/anigif/first_frame.h"

namespace anigif {
namespace {

using testing::AniGifHost;
using testing::GifBuilder;

// An image descriptor of any size followed by a few bytes of data (clear code, end code).
GifBuilder& RawImage(GifBuilder& b, int width, int height) {
    b.Bytes({0x2C}).Word(0).Word(0).Word(width).Word(height).Bytes({0, 2, 2, 0x4C, 0x01, 0});
    return b;
}

TEST(HostileInput, EveryCutAndDamagedFileLoadsOrFailsCleanly) {
    AniGifHost h;
    for (const char* name : {"disposals.gif", "local_palettes_interlaced.gif", "odd_sizes.gif"}) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> whole = testing::ReadFixture(name);
        // (An empty array leaves the image as it was; any other failed load clears it.)
        for (size_t n = 1; n <= whole.size(); ++n) {
            std::vector<uint8_t> cut(whole.begin(), whole.begin() + n);
            bool loaded = h.gif.LoadAnimatedGIF_Array(cut);
            EXPECT_EQ(loaded, h.gif.FrameCount() > 0);
            h.AdvanceTo(h.loop.Now() + 500);
            (void)DecodeGifFirstFrame(cut);
        }
        // Damaged data: bytes after the header changed at random (a fixed seed).
        std::mt19937 random(7);
        for (int round = 0; round < 100; ++round) {
            std::vector<uint8_t> damaged = whole;
            for (int i = 0; i < 4; ++i) {
                size_t at = 13 + random() % (damaged.size() - 13);
                damaged[at] = static_cast<uint8_t>(random());
            }
            h.gif.LoadAnimatedGIF_Array(damaged);
            h.AdvanceTo(h.loop.Now() + 500);
            h.gif.AnimatedGIF();
        }
    }
}

TEST(HostileInput, AbsurdSizesFailTheLoad) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    {
        GifBuilder b;
        b.Header(16, 16, 2);
        RawImage(b, 65535, 65535).Trailer();
        cases.push_back({"one frame of 65535 x 65535", b.Build()});
    }
    {
        // Each frame is small, but side by side they need a strip of 20000 x 4000 pixels.
        GifBuilder b;
        b.Header(16, 16, 2);
        for (int i = 0; i < 5000; ++i)
            RawImage(b, 4, 4000);
        cases.push_back({"a strip too wide", b.Trailer().Build()});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AniGifHost h;
        EXPECT_FALSE(h.gif.LoadAnimatedGIF_Array(c.bytes));
        EXPECT_EQ(h.gif.FrameCount(), 0);
        EXPECT_EQ(h.gif.Action(), 0);
    }
    // The picture loader refuses the frame too large as well.
    EXPECT_FALSE(DecodeGifFirstFrame(cases[0].bytes).has_value());
}

TEST(HostileInput, FrameCountStopsAtTheLimit) {
    GifBuilder b;
    b.Header(1, 1, 1);
    for (int i = 0; i < kMaxFrames + 10; ++i)
        RawImage(b, 1, 1);
    AniGifHost h;
    h.gif.SetDelayAnimation(0);
    ASSERT_TRUE(h.gif.LoadAnimatedGIF_Array(b.Trailer().Build()));
    EXPECT_EQ(h.gif.FrameCount(), kMaxFrames);
    EXPECT_EQ(h.gif.Action(), 1);
    h.AdvanceTo(1000);  // a frame every 50 ms
    EXPECT_EQ(h.gif.CurrentFrame(), 21);
}

}  // namespace
}  // namespace anigif
