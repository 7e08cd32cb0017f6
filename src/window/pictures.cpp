/*
 * Works out which numbered pictures the window uses and puts them into images, picture boxes and
 * forms. BuildPictureTables writes the numbers into the window state, callers pick one from there,
 * and the LoadGifResource overloads share one template that decodes a resource on its first
 * request and reuses it by label afterwards. The screen scale must be set before the tables are
 * built, since two of them depend on it.
 */
#include "window/pictures.h"

#include "client/client.h"
#include "window/resource_pack.h"
#include "window/resources.h"
#include "window/state.h"

namespace {

// The entry rule is a plain function pointer, so the lambdas passed in cannot capture; layout
// differences are chosen outside them.
template <size_t N>
void Fill(std::array<int16_t, N>& table, int (*entry)(int)) {
    for (int i = 0; i < static_cast<int>(N); ++i)
        table[i] = static_cast<int16_t>(entry(i));
}

// The picture comes straight from the linked bytes, decoded once and then shared.
template <class Target>
int16_t LoadInto(Client& c, int32_t id, const std::string& type, Target& target) {
    std::string label = ResourceLabel(type, id);
    auto cached = c.win.DecodedPictures.find(label);
    if (cached == c.win.DecodedPictures.end()) {
        auto bytes = FindResource(type, id);
        // Failures are not cached, so a later call with the same id searches or decodes again.
        if (!bytes) return 0;
        plat::Picture picture = plat::LoadPicture(c.app, *bytes, label);
        if (picture.Empty()) return 0;
        cached = c.win.DecodedPictures.emplace(std::move(label), std::move(picture)).first;
    }
    target.SetPicture(cached->second);
    return 1;
}

}  // namespace

std::string ResourceLabel(const std::string& type, int32_t id) {
    return respack::NumberedKey(type, id);
}

void BuildPictureTables(Client& c) {
    WindowState& w = c.win;
    // The exact comparison works because FitWindowToScreen assigns either the literal 1.0f or
    // 0.78125, not a computed value close to 1.
    bool normal = w.ScreenScaleX == 1.0f;
    if (normal) {
        Fill(w.ButtonPictureIds, [](int i) { return 101 + i; });
    } else {
        Fill(w.ButtonPictureIds, [](int i) { return i < 2 ? 101 + i : 379 + i; });
    }
    // Faces and backs, then the flowers, of the five picture sets.
    for (int s = 0; s < 5; ++s)
        for (int u = 0; u < 4; ++u)
            for (int r = 1; r <= 9; ++r)
                w.TilePictureTable[36 * s + 9 * u + r - 1] =
                    static_cast<int16_t>(200 + 36 * s + 9 * u + r);
    // These follow the 180 entries filled above: s = 1 and r = 3 fill entry 191 with picture 512.
    for (int s = 0; s < 5; ++s)
        for (int r = 1; r <= 9; ++r)
            w.TilePictureTable[180 + 9 * s + r - 1] = static_cast<int16_t>(500 + 9 * s + r);
    // Pictures 150 to 152 are skipped: entry 8 is 149 and entry 9 is 153.
    Fill(w.ClaimButtonPictureIds, [](int i) { return i <= 8 ? 141 + i : 144 + i; });
    Fill(w.DicePictureIds, [](int i) { return 161 + i; });
    Fill(w.ActionWordPictureIds, [](int i) { return 183 + i; });
    Fill(w.KoupaiPictureIds, [](int i) { return 411 + i; });
    Fill(w.FlowerBubblePictureIds, [](int i) { return 562 + i; });
    Fill(w.FlowerBubblePictureIdsAlt, [](int i) { return 569 + i; });
    Fill(w.ActionBubblePictureIds, [](int i) { return 418 + i; });
    Fill(w.AvatarPictureIds, [](int i) { return i < 10 ? 191 + i : 391 + i; });
    Fill(w.DialogButtonPictureIds, [](int i) { return 130 + i; });
    if (normal) {
        Fill(w.CompassPictureIds, [](int i) { return 565 + i; });
    } else {
        Fill(w.CompassPictureIds, [](int i) { return 126 + i; });
    }
    Fill(w.VideoButtonPictureIds, [](int i) { return 850 + i; });
    Fill(w.VideoSkinPictureIds, [](int i) { return 870 + i; });
    Fill(w.SmallDicePictureIds, [](int i) { return 600 + i; });
}

int16_t LoadGifResource(Client& c, int32_t id, const std::string& type, plat::Image& target) {
    return LoadInto(c, id, type, target);
}
int16_t LoadGifResource(Client& c, int32_t id, const std::string& type, plat::PictureBox& target) {
    return LoadInto(c, id, type, target);
}
int16_t LoadGifResource(Client& c, int32_t id, const std::string& type, plat::Form& target) {
    return LoadInto(c, id, type, target);
}
