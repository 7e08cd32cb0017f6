/*
 * Encodes finished pictures and files them in the pack under a numbered key or a window and
 * control pair; Number runs first on the numbered paths, so a repeated id throws before anything
 * is added, while the window paths make no such check.
 */
#include <stdexcept>

#include "catalogue.h"
#include "gif_out.h"

namespace assetgen {

void Output::Number(int id) {
    if (!numbers_.insert(id).second) {
        throw std::logic_error("picture " + std::to_string(id) + " drawn twice");
    }
}

void Output::Picture(int id, const Bitmap& picture) {
    Number(id);
    pack_.Add(respack::NumberedKey("GIF", id), GifOf(picture));
}

void Output::Animation(int id, const std::vector<Bitmap>& frames, int delayCentiseconds) {
    Number(id);
    pack_.Add(respack::NumberedKey("GIF", id), AnimatedGifOf(frames, delayCentiseconds));
}

// The bytes are BMP although the key kind is GIF, and the id counts against the same set as
// Picture's.
void Output::BitmapData(int id, const Bitmap& picture) {
    Number(id);
    pack_.Add(respack::NumberedKey("GIF", id), plat::EncodeBmp(picture));
}

void Output::Stored(const std::string& window, const std::string& control, const Bitmap& picture) {
    pack_.Add(respack::ArtKey(window, control), GifOf(picture));
}

void Output::StoredBitmap(const std::string& window, const std::string& control,
                          const Bitmap& picture) {
    pack_.Add(respack::ArtKey(window, control), plat::EncodeBmp(picture));
}

}  // namespace assetgen
