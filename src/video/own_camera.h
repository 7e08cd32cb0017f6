#pragma once
// The own camera picture or avatar at the bottom left.
#include <cstdint>

struct Client;

// With a camera (hasCamera non-zero): the head picture, the camera picture and its strip shown,
// the picture and then the strip in front, and the plug-in told the own seat shows live video.
// Without one, or with video switched off (the camera kept but stopped), nothing changes.
void ShowOwnCameraOrAvatar(Client& c, int16_t& hasCamera, int16_t second);
// The transparent label Proponeself frames the camera picture, 10 pixels beyond its left and top
// edges, and takes the mouse over it.
void FrameOwnCamera(Client& c);
// Starts the camera: when it runs, CameraPresent is -1 and its picture shows in front with its
// strip; otherwise CameraPresent is 0 and the picture is hidden. True when it runs.
bool StartCameraCapture(Client& c);
// The own camera started under its frame when the panels are laid out; without a camera the
// system lines say so.
void StartOwnCamera(Client& c);
// One scheduler tick of the delayed own-camera show: four ticks after a capture start the camera
// picture is shown once more.
void OwnCameraSwitch(Client& c);
