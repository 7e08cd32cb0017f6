#pragma once
// What the GIF control keeps of its picture: the GIF's bytes, the decoded frames and the drawing
// surface. Only the control's own sources include it.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/raster/surface.h"
#include "window/anigif/frame_strip.h"
#include "window/anigif/gif_image.h"

namespace anigif {

struct ControlFrames {
    std::vector<uint8_t> gifBytes;
    GifImage image;
    std::unique_ptr<FrameStripBuilder> builder;  // while frames wait to be decoded
    // The drawing surface: colours, and which pixels were painted (0) or show the host (1).
    std::optional<raster::Surface> paintColour;
    std::optional<raster::Surface> paintCover;
};

}  // namespace anigif
