#pragma once
// The program's own resources: numbered pictures under a resource type ("GIF") and the artwork
// stored with the windows, all drawn at build time and linked into the program.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/ui/picture.h"

// The whole pack.
std::span<const uint8_t> ResourcePack();
// The bytes of a numbered resource, found in constant time; nullopt when the program has none
// under that type and number.
std::optional<std::span<const uint8_t>> FindResource(std::string_view type, int32_t id);
// A picture stored with a window's definition; an empty picture when there is none.
plat::Picture StoredPicture(std::string_view window, std::string_view control);
