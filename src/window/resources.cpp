#include "window/resources.h"

#include <memory>
#include <string>

#include "window/anigif/first_frame.h"
#include "window/resource_pack.h"

namespace {

// The index of the linked pack, read on first use; the pack never changes, nor does the index.
const respack::Index& PackIndex() {
    static const respack::Index index(ResourcePack());
    return index;
}

}  // namespace

std::optional<std::span<const uint8_t>> FindResource(std::string_view type, int32_t id) {
    return PackIndex().FindNumbered(type, id);
}

plat::Picture StoredPicture(std::string_view window, std::string_view control) {
    std::string key = respack::ArtKey(window, control);
    auto bytes = PackIndex().Find(key);
    if (!bytes) return {};
    // Stored artwork is part of the window definition: GIF or a bitmap, read here directly. A
    // GIF that names its size is decoded when it is first drawn: much of it never is.
    const std::span<const uint8_t> b = *bytes;
    if (b.size() >= 10 && b[0] == 'G' && b[1] == 'I' && b[2] == 'F') {
        const int width = b[6] | (b[7] << 8), height = b[8] | (b[9] << 8);
        if (width > 0 && height > 0) {
            return plat::Picture::Deferred(
                width, height, [b] { return anigif::DecodeGifFirstFrame(b); }, key);
        }
    }
    std::optional<plat::Bitmap> bitmap = plat::DecodeBmp(b);
    if (!bitmap) bitmap = anigif::DecodeGifFirstFrame(b);
    if (!bitmap) return {};
    return plat::Picture(std::make_shared<const plat::Bitmap>(std::move(*bitmap)), key);
}
