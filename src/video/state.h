#pragma once
// State of the peer video: the video folder's own. The client's VideoHost owns it; the video
// procedures and the tests reach it with VideoOf.
#include <cstdint>
#include <vector>

#include "platform/core/checked_array.h"

struct VideoState {
    int16_t VideoEnabled = 0;
    int16_t VideoStarted = 0;
    int16_t VideoServerOk = 0;
    int16_t CameraPresent = 0;
    plat::CheckedArray<int16_t, 4> VideoGuards{};
    plat::CheckedArray<int16_t, 3> PeerSendCounter{};
    plat::CheckedArray<int16_t, 3> PanelBlocked{};
    plat::CheckedArray<int16_t, 3> PeerPanelShown{};
    // The latest frame of the own camera (0) and of view seats 1-3.
    plat::CheckedArray<std::vector<uint8_t>, 4> LastVideoFrame{};
    int16_t OwnCameraSwitchTicks = 0;
    int16_t OwnCameraSwitchPending = 0;
    // The enlarged window (0 own, 1-3 view seats) that the zoom timer paints next.
    int16_t ZoomedVideoWindow = 0;
    // Each command icon of the panels while it shows its hover picture.
    plat::CheckedArray<int16_t, 16> VideoButtonHovered{};
};

struct Client;

// The client's video state (defined with the host, video/peer_video.cpp).
VideoState& VideoOf(Client& c);
const VideoState& VideoOf(const Client& c);
