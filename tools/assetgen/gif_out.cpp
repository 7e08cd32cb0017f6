/*
 * Turns one bitmap or a series of equal-sized ones into GIF bytes. The colours of all the pictures
 * are counted first and the most used ones become a single global palette; then each pixel is
 * replaced by its palette index, and the encoder gets the palette and the index frames. The table
 * must be built from the same pictures that are then indexed, because it decides whether a
 * transparent entry exists.
 */
#include "gif_out.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

#include "window/anigif/gif_encoder.h"

namespace assetgen {
namespace {

// The index starts with the exact palette colours and later also remembers the nearest match of
// colours that found no room.
struct Table {
    std::vector<anigif::Rgb> colours;
    std::unordered_map<uint32_t, uint8_t> index;  // colour (0x00RRGGBB) to entry
    bool transparent = false;
    uint8_t transparentIndex = 0;
};

// A squared distance with green weighted most and blue least: a difference of 10 counts 400 in
// green, 300 in red and 200 in blue.
int Distance(uint32_t a, uint32_t b) {
    int dr = static_cast<int>((a >> 16) & 255) - static_cast<int>((b >> 16) & 255);
    int dg = static_cast<int>((a >> 8) & 255) - static_cast<int>((b >> 8) & 255);
    int db = static_cast<int>(a & 255) - static_cast<int>(b & 255);
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

Table BuildTable(const std::vector<const plat::Bitmap*>& pictures) {
    std::unordered_map<uint32_t, size_t> counts;
    Table t;
    for (const plat::Bitmap* b : pictures)
        for (uint32_t p : b->pixels) {
            // Any alpha above zero counts as opaque and the alpha itself is dropped; IndexOf makes
            // the same test.
            if (p >> 24) {
                ++counts[p & 0xFFFFFFu];
            } else {
                t.transparent = true;
            }
        }
    std::vector<std::pair<uint32_t, size_t>> byUse(counts.begin(), counts.end());
    // Equal counts are ordered by colour value, so the palette does not depend on the hash map's
    // order.
    std::sort(byUse.begin(), byUse.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    // Indices are single bytes, so 256 entries is the limit, with one kept back for transparency.
    size_t room = t.transparent ? 255 : 256;
    for (size_t i = 0; i < byUse.size() && i < room; ++i) {
        t.index[byUse[i].first] = static_cast<uint8_t>(t.colours.size());
        t.colours.push_back(byUse[i].first);
    }
    if (t.colours.empty()) t.colours.push_back(0);
    // The transparent entry comes last and stays out of the index, so the nearest-colour search
    // can skip it by leaving off the last entry. Fully transparent pictures already have a filler
    // at 0, which puts it at 1.
    if (t.transparent) {
        t.transparentIndex = static_cast<uint8_t>(t.colours.size());
        t.colours.push_back(0xFF00FF);
    }
    // Pads a palette of one colour to two. With transparency there are two already, so the
    // transparent entry stays last.
    if (t.colours.size() < 2) t.colours.push_back(0);
    return t;
}

uint8_t IndexOf(Table& t, uint32_t pixel) {
    if (!(pixel >> 24)) return t.transparentIndex;
    uint32_t c = pixel & 0xFFFFFFu;
    auto it = t.index.find(c);
    if (it != t.index.end()) return it->second;
    size_t usable = t.transparent ? t.colours.size() - 1 : t.colours.size();
    size_t best = 0;
    // The strict comparison gives a tie to the lower index, which is the more used colour.
    for (size_t i = 1; i < usable; ++i)
        if (Distance(t.colours[i], c) < Distance(t.colours[best], c)) best = i;
    t.index[c] = static_cast<uint8_t>(best);
    return static_cast<uint8_t>(best);
}

anigif::GifEncodeFrame FrameOf(Table& t, const plat::Bitmap& b, int delay) {
    anigif::GifEncodeFrame f;
    f.width = b.width;
    f.height = b.height;
    f.delayCentiseconds = delay;
    // Disposal 2 clears a frame before the next one, as otherwise the old picture would show
    // through transparent pixels; 1 leaves it in place.
    f.disposal = t.transparent ? 2 : 1;
    if (t.transparent) f.transparentIndex = t.transparentIndex;
    f.indices.reserve(b.pixels.size());
    for (uint32_t p : b.pixels)
        f.indices.push_back(IndexOf(t, p));
    return f;
}

}  // namespace

std::vector<uint8_t> GifOf(const plat::Bitmap& picture) {
    Table t = BuildTable({&picture});
    anigif::GifEncodeImage image;
    image.screenWidth = picture.width;
    image.screenHeight = picture.height;
    image.frames.push_back(FrameOf(t, picture, 0));
    image.globalPalette = t.colours;
    return anigif::EncodeGif(image);
}

std::vector<uint8_t> AnimatedGifOf(const std::vector<plat::Bitmap>& frames, int delayCentiseconds) {
    if (frames.empty()) throw std::invalid_argument("an animation needs frames");
    std::vector<const plat::Bitmap*> all;
    for (const plat::Bitmap& f : frames) {
        if (f.width != frames[0].width || f.height != frames[0].height) {
            throw std::invalid_argument("animation frames differ in size");
        }
        all.push_back(&f);
    }
    // One table for all frames: transparency in a single frame reserves the entry and sets
    // disposal 2 for every frame.
    Table t = BuildTable(all);
    anigif::GifEncodeImage image;
    image.screenWidth = frames[0].width;
    image.screenHeight = frames[0].height;
    for (const plat::Bitmap& f : frames)
        image.frames.push_back(FrameOf(t, f, delayCentiseconds));
    image.globalPalette = t.colours;
    return anigif::EncodeGif(image);
}

}  // namespace assetgen
