#pragma once
// State of the peer video.
#include <array>
#include <cstdint>
#include <vector>

struct VideoState {
    int16_t VideoEnabled = 0;
    int16_t VideoStarted = 0;
    int16_t VideoAllowed = 0;
    int16_t VideoServerOk = 0;
    int16_t CameraPresent = 0;
    std::array<int16_t, 4> VideoGuards{};
    std::array<int16_t, 3> PeerSendCounter{};
    std::array<int16_t, 3> PanelBlocked{};
    std::array<int16_t, 3> PeerPanelShown{};
    std::array<std::vector<uint8_t>, 3> LastVideoFrame{};
    int16_t OwnCameraSwitchTicks = 0;
    int16_t OwnCameraSwitchPending = 0;
};
