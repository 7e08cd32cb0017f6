#pragma once
// The independent decoder of the tests: giflib reads a GIF, and a plain composition of its
// frames by the GIF rules gives the picture each frame should show.
#include <gif_lib.h>

#include <cstring>
#include <optional>
#include <span>
#include <vector>

#include "platform/ui/picture.h"

namespace anigif::testing {

struct OracleFrame {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<uint8_t> indices;   // de-interlaced
    std::vector<uint32_t> colours;  // the table in use, 0x00RRGGBB
    int disposal = 0;
    int transparent = -1;
    int delayCs = 0;
};

struct OracleGif {
    int screenWidth = 0, screenHeight = 0;
    std::vector<OracleFrame> frames;
    std::optional<int> loopCount;
};

inline std::optional<OracleGif> DecodeWithGiflib(std::span<const uint8_t> bytes) {
    struct Reader {
        std::span<const uint8_t> bytes;
        size_t pos = 0;
    } reader{bytes};
    auto read = [](GifFileType* gif, GifByteType* buf, int n) -> int {
        auto* r = static_cast<Reader*>(gif->UserData);
        size_t take = std::min(static_cast<size_t>(n), r->bytes.size() - r->pos);
        std::memcpy(buf, r->bytes.data() + r->pos, take);
        r->pos += take;
        return static_cast<int>(take);
    };
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, read, &error);
    if (!gif) return std::nullopt;
    std::optional<OracleGif> result;
    if (DGifSlurp(gif) == GIF_OK) {
        OracleGif out;
        out.screenWidth = gif->SWidth;
        out.screenHeight = gif->SHeight;
        for (int i = 0; i < gif->ImageCount; ++i) {
            const SavedImage& s = gif->SavedImages[i];
            OracleFrame f;
            f.left = s.ImageDesc.Left;
            f.top = s.ImageDesc.Top;
            f.width = s.ImageDesc.Width;
            f.height = s.ImageDesc.Height;
            f.indices.assign(s.RasterBits, s.RasterBits + f.width * f.height);
            const ColorMapObject* map =
                s.ImageDesc.ColorMap ? s.ImageDesc.ColorMap : gif->SColorMap;
            for (int c = 0; map && c < map->ColorCount; ++c) {
                const GifColorType& rgb = map->Colors[c];
                f.colours.push_back((uint32_t{rgb.Red} << 16) | (uint32_t{rgb.Green} << 8) |
                                    rgb.Blue);
            }
            GraphicsControlBlock gcb;
            if (DGifSavedExtensionToGCB(gif, i, &gcb) == GIF_OK) {
                f.disposal = gcb.DisposalMode;
                f.transparent = gcb.TransparentColor;
                f.delayCs = gcb.DelayTime;
            }
            for (int e = 0; e + 1 < s.ExtensionBlockCount; ++e) {
                const ExtensionBlock& b = s.ExtensionBlocks[e];
                const ExtensionBlock& next = s.ExtensionBlocks[e + 1];
                if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 &&
                    std::memcmp(b.Bytes, "NETSCAPE2.0", 11) == 0 && next.ByteCount == 3) {
                    out.loopCount = next.Bytes[1] | (next.Bytes[2] << 8);
                }
            }
            out.frames.push_back(std::move(f));
        }
        result = std::move(out);
    }
    DGifCloseFile(gif, &error);
    return result;
}

// Where this control's own rules differ from the plain GIF rules on purpose.
struct OwnRules {
    // Disposal 3 on the first frame counts as 0: the first frame stays.
    bool firstFrameRestoreIsNone = false;
    // A canvas composed without a mask (no transparency, no disposal 2 or 3) is shown opaque:
    // parts no frame has covered yet are black instead of see-through.
    bool uncoveredIsBlack = false;
};

// The picture of every frame, composed on a canvas of the given size that starts see-through:
// each frame's opaque pixels are drawn over what the previous frame left after its disposal
// (2 clears its rectangle to see-through, 3 restores what it covered).
inline std::vector<plat::Bitmap> ComposeOracle(const OracleGif& gif, int width, int height,
                                               const OwnRules& rules) {
    std::vector<plat::Bitmap> shown;
    plat::Bitmap canvas(width, height, 0);
    for (size_t k = 0; k < gif.frames.size(); ++k) {
        const OracleFrame& f = gif.frames[k];
        int disposal = f.disposal > 3 ? 0 : f.disposal;
        if (k == 0 && rules.firstFrameRestoreIsNone && disposal == 3) disposal = 0;
        plat::Bitmap before = canvas;
        for (int y = 0; y < f.height; ++y) {
            for (int x = 0; x < f.width; ++x) {
                int cx = f.left + x, cy = f.top + y;
                if (cx >= width || cy >= height) continue;
                uint8_t index = f.indices[static_cast<size_t>(y) * f.width + x];
                if (index == f.transparent) continue;
                uint32_t colour = index < f.colours.size() ? f.colours[index] : 0;
                canvas.At(cx, cy) = 0xFF000000u | colour;
            }
        }
        plat::Bitmap picture = canvas;
        if (rules.uncoveredIsBlack) {
            for (uint32_t& p : picture.pixels) {
                if ((p >> 24) == 0) p = 0xFF000000u;
            }
        }
        shown.push_back(picture);
        if (disposal == 2) {
            for (int y = f.top; y < std::min(height, f.top + f.height); ++y) {
                for (int x = f.left; x < std::min(width, f.left + f.width); ++x) {
                    canvas.At(x, y) = 0;
                }
            }
        } else if (disposal == 3) {
            canvas = before;
        }
    }
    return shown;
}

}  // namespace anigif::testing
