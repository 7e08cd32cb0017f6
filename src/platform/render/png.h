#pragma once
// PNG files of frames, through libpng. A picture is written whole (WriteWholeFile), so a reader
// never sees half a picture and nothing that stands at the path is opened.
#include <filesystem>
#include <optional>
#include <span>

#include "platform/ui/picture.h"

namespace plat::render {

// Writes RGB, or RGBA when some pixel is not opaque. False when the file cannot be written.
bool WritePng(const Bitmap& frame, const std::filesystem::path& path);
// Reads any PNG into 0xAARRGGBB pixels; nullopt when it is missing or not a PNG.
std::optional<Bitmap> ReadPng(const std::filesystem::path& path);
// The same from bytes in memory.
std::optional<Bitmap> ReadPng(std::span<const uint8_t> bytes);

}  // namespace plat::render
