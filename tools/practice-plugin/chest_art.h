#pragma once
// The practice plug-in's chest pictures, drawn by the plug-in itself and written as GIF files
// with the program's own encoder: a closed chest and an opened one full of gold, transparent
// around them, at any size.
#include <cstdint>
#include <vector>

namespace practice_plugin {

std::vector<uint8_t> ClosedChestGif(int width, int height);
std::vector<uint8_t> OpenedChestGif(int width, int height);

}  // namespace practice_plugin
