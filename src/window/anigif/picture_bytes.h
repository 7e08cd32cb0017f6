#pragma once
// The GIF bytes of a picture object: a picture that came from a GIF is written back as a
// one-frame GIF of its pixels.
#include <cstdint>
#include <vector>

#include "platform/ui/picture.h"

namespace anigif {

// A one-frame GIF of the picture, its see-through pixels as the transparent colour. Empty when
// the picture is empty or needs more than 256 table entries (its colours, plus one for
// see-through).
std::vector<uint8_t> GifBytesFromPicture(const plat::Picture& picture);

}  // namespace anigif
