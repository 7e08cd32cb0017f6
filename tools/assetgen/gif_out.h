#pragma once
// The generated pictures as GIF files, through the program's own encoder: colours are reduced to
// one table of at most 255 entries (the most used ones, the rest mapped to the nearest), and
// transparent pixels take an entry of their own.
#include <cstdint>
#include <vector>

#include "platform/ui/picture.h"

namespace assetgen {

std::vector<uint8_t> GifOf(const plat::Bitmap& picture);
// An animation: every frame the size of the first, shown for delayCentiseconds, played once.
std::vector<uint8_t> AnimatedGifOf(const std::vector<plat::Bitmap>& frames, int delayCentiseconds);

}  // namespace assetgen
