// The platform's picture loader: bytes in memory, told apart by their content, GIF through the
// installed decoder and BMP built in; anything else gives no picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/app.h"
#include "platform/core/window_registry.h"
#include "support/world.h"

namespace {

struct PictureLoader : ::testing::Test {
    test::TempDir dir;
    plat::EventLoop loop{plat::EventLoop::ClockKind::Simulated};
    plat::WindowRegistry registry{loop, dir.Path()};
    plat::App app{loop, registry, plat::AppConfig{}};
};

std::vector<uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// A 3 x 2 bitmap with a different colour in every pixel.
plat::Bitmap Sample() {
    plat::Bitmap b(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            b.At(x, y) = 0xFF000000u | static_cast<uint32_t>(0x102030 * (1 + x + 3 * y));
    return b;
}

TEST_F(PictureLoader, ContentDecidesTheDecoderAndOtherBytesGiveNoPicture) {
    // The installed GIF decoder answers with a 7 x 5 picture whatever it is given.
    int gifCalls = 0;
    app.SetGifDecoder([&gifCalls](std::span<const uint8_t>) {
        ++gifCalls;
        return std::optional<plat::Bitmap>(plat::Bitmap(7, 5));
    });
    std::vector<uint8_t> bmp = plat::EncodeBmp(Sample());
    std::vector<uint8_t> bmpCut(bmp.begin(), bmp.end() - 1);
    std::vector<uint8_t> bmp16 = bmp;
    bmp16[28] = 16;  // bits per pixel: uncompressed 16-bit is not read
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int width, height, gifCalls;
    };
    const Case cases[] = {
        {"GIF89a", Bytes("GIF89a...."), 7, 5, 1},
        {"GIF87a", Bytes("GIF87a"), 7, 5, 1},
        {"a GIF signature cut short", Bytes("GIF89"), 0, 0, 0},
        {"BMP", bmp, 3, 2, 0},
        {"BMP cut short", bmpCut, 0, 0, 0},
        {"BMP of 16 bits", bmp16, 0, 0, 0},
        {"JPEG", Bytes("\xFF\xD8\xFF\xE0"), 0, 0, 0},
        {"PNG", Bytes("\x89PNG\r\n\x1A\n"), 0, 0, 0},
        {"nothing", {}, 0, 0, 0},
    };
    for (const Case& k : cases) {
        gifCalls = 0;
        plat::Picture p = plat::LoadPicture(app, k.bytes, "label");
        EXPECT_EQ(p.WidthPx(), k.width) << k.what;
        EXPECT_EQ(p.HeightPx(), k.height) << k.what;
        EXPECT_EQ(p.Empty(), k.width == 0) << k.what;
        EXPECT_EQ(gifCalls, k.gifCalls) << k.what;
        EXPECT_EQ(p.Source(), k.width == 0 ? "" : "label") << k.what;
    }
}

TEST_F(PictureLoader, ABmpKeepsItsPixelsAndAGifNeedsADecoder) {
    plat::Picture bmp = plat::LoadPicture(app, plat::EncodeBmp(Sample()), "bmp");
    ASSERT_FALSE(bmp.Empty());
    EXPECT_EQ(bmp.Get()->pixels, Sample().pixels);
    // Without an installed decoder a GIF is no picture.
    EXPECT_TRUE(plat::LoadPicture(app, Bytes("GIF89a...."), "gif").Empty());
}

}  // namespace
