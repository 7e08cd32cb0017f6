#pragma once
// The frames: every own camera frame is kept and sent to the connected channels (all of them at
// full rate, the first three and then one in 21 below it); every frame of another player is kept
// for that player's seat and drawn in its panel, the first one bringing the panel up; a channel
// that becomes ready gets the capture header, the capture setting and the own last frame.
#include <cstdint>
#include <vector>

struct Client;

void OnCameraFrame(Client& c, const std::vector<uint8_t>& frame);
void OnPeerFrame(Client& c, int16_t channel, const std::vector<uint8_t>& frame);
void OnPeerRequest(Client& c, int16_t channel, int16_t code);
// The transport's and the camera's events go to the handlers above; a handler that fails drops
// its frame with one trace line, and the table runs on.
void BindFrameEvents(Client& c);
