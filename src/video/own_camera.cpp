#include "video/own_camera.h"

#include "client/client.h"

// The own camera view comes with the video subsystem.
void ShowOwnCameraOrAvatar(Client&, int16_t&, int16_t) {}
