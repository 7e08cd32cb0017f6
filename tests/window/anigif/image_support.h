#pragma once
// Loading pictures into the frame strip and painting them, as the control does, for tests of
// the decoding and drawing steps on their own.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/ui/picture.h"
#include "support/files.h"
#include "window/anigif/drawing.h"
#include "window/anigif/frame_strip.h"
#include "window/anigif/gif_scan.h"

namespace anigif::testing {

inline std::vector<uint8_t> ReadFixture(const std::string& name) {
    const std::filesystem::path file = std::filesystem::path(ANIGIF_FIXTURES) / name;
    EXPECT_TRUE(std::filesystem::is_regular_file(file)) << "missing fixture " << name;
    return test::ReadBytes(file);
}

// Reads the blocks, makes the strip and decodes every frame, as a load in run mode does.
// Returns false as the load would fail.
inline bool LoadImage(std::span<const uint8_t> bytes, GifImage& image, bool allFrames = true) {
    GifScan scan;
    int n = ScanGifBlocks(bytes, scan);
    if (n == 0) return false;
    FrameStripBuilder builder;
    if (!builder.Prepare(image, std::move(scan), allFrames && n > 1, raster::kDefaultMaxPixels)) {
        return false;
    }
    builder.DecodeFrames(image, bytes, 1, allFrames ? n : 1);
    return true;
}

// The host's drawing surface: see-through (alpha 0) wherever nothing was painted.
struct HostSurface {
    raster::Surface colour;
    raster::Surface cover;

    HostSurface(int width, int height)
        : colour(*raster::Surface::Create(raster::Depth::Bits24, width, height)),
          cover(*raster::Surface::Create(raster::Depth::Bits1, width, height)) {
        raster::FillRect(cover, raster::Rect{0, 0, width, height}, raster::kWhite);
    }
    DrawTarget Target() { return DrawTarget{&colour, &cover}; }
    plat::Bitmap Picture() const {
        plat::Bitmap b(colour.Width(), colour.Height(), 0);
        for (int y = 0; y < colour.Height(); ++y) {
            for (int x = 0; x < colour.Width(); ++x) {
                if (cover.Value(x, y) == 0) b.At(x, y) = 0xFF000000u | colour.ColorAt(x, y);
            }
        }
        return b;
    }
};

// Paints frame k on a fresh host surface (the host clears its background before each paint).
inline plat::Bitmap PaintFrame(GifImage& image, int k, int width, int height, float sx = 1.0f,
                               float sy = 1.0f) {
    HostSurface host(width, height);
    PaintCurrentFrame(image, k, host.Target(), sx, sy);
    return host.Picture();
}

// Compares two pictures; see-through pixels match whatever colour they carry.
inline ::testing::AssertionResult SamePicture(const plat::Bitmap& got, const plat::Bitmap& want) {
    if (got.width != want.width || got.height != want.height) {
        return ::testing::AssertionFailure() << "size " << got.width << "x" << got.height
                                             << " instead of " << want.width << "x" << want.height;
    }
    for (int y = 0; y < got.height; ++y) {
        for (int x = 0; x < got.width; ++x) {
            uint32_t g = got.At(x, y), w = want.At(x, y);
            bool same = ((g >> 24) == 0 && (w >> 24) == 0) || g == w;
            if (!same) {
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is "
                                                     << std::hex << g << " instead of " << w;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace anigif::testing
