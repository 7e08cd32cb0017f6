#pragma once
// Picture tables and the loading of the program's picture resources.
#include <cstdint>
#include <string>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"

struct Client;

// Fills the picture tables for the layout chosen at start-up (ScreenScaleX exactly 1.0 or not).
void BuildPictureTables(Client& c);

// Puts picture resource `id` of the given type into the target, decoded from the program's own
// bytes (nothing is written anywhere) and shared with every other control showing it; 1 when
// the picture was set, 0 on any failure (the target then keeps its picture).
int16_t LoadGifResource(Client& c, int32_t id, const std::string& type, plat::Image& target);
int16_t LoadGifResource(Client& c, int32_t id, const std::string& type, plat::PictureBox& target);
int16_t LoadGifResource(Client& c, int32_t id, const std::string& type, plat::Form& target);

// The label a picture loaded from resource `id` carries (its Source), for tracing and tests.
std::string ResourceLabel(const std::string& type, int32_t id);
