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
    // Stored artwork is part of the window definition: GIF or a bitmap, read here directly.
    std::optional<plat::Bitmap> bitmap = plat::DecodeBmp(*bytes);
    if (!bitmap) bitmap = anigif::DecodeGifFirstFrame(*bytes);
    if (!bitmap) return {};
    return plat::Picture(std::make_shared<const plat::Bitmap>(std::move(*bitmap)), key);
}
