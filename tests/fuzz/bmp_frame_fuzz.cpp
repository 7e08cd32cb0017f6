// A received frame as the display takes it: any bytes are kept and, when painted, read by the
// platform's BMP reader only when the header gives at most 1024 pixels a side, then scaled to
// the display. Nothing may fail, and a picture that is drawn has the display's size.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/ui/picture.h"
#include "video/vcapshow/frame_picture.h"
#include "video/vcapshow/vshow.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    if (auto picture = vcapshow::ReadFramePicture(bytes)) {
        if (picture->width > vcapshow::kMaxDisplaySide ||
            picture->height > vcapshow::kMaxDisplaySide)
            std::abort();
    }
    vcapshow::vshow display;
    display.Move(0, 0, 37, 29);
    display.ShowFrame(bytes);
    if (const plat::Bitmap* s = display.CustomSurface()) {
        if (s->width != 37 || s->height != 29) {
            std::fprintf(stderr, "bmp frame: drawn at %dx%d\n", s->width, s->height);
            std::abort();
        }
    }
    return 0;
}
