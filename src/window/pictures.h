#pragma once
// Picture tables and the loading of the program's picture resources.
#include <cstdint>
#include <string>

#include "platform/controls.h"

struct Client;

void BuildPictureTables(Client& c);
// Puts picture resource `id` into the target; 1 when the picture was set, 0 on any failure (the
// target then keeps its picture).
int16_t LoadGifResource(Client& c, int32_t id, const std::string& type, plat::Image& target);
int16_t LoadGifResource(Client& c, int32_t id, const std::string& type, plat::PictureBox& target);
