#pragma once
// Tile names.
#include <cstdint>
#include <string>

// The name of a tile: the honours by rank 1-7 for suit bit 1, the rank followed by the suit for
// suit bits 2 (条), 4 (万) and 8 (筒); empty for anything else.
std::string TileName(int16_t rank, int16_t suit);
