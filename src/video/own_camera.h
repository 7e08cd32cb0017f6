#pragma once
// The own camera picture or avatar at the bottom left.
#include <cstdint>

struct Client;

void ShowOwnCameraOrAvatar(Client& c, int16_t& hasCamera, int16_t noCamera);
