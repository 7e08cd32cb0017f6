#pragma once
// The end of a hand's peer video: the camera, the channels and the log-in to the video server.

struct Client;

// Shuts the peer video down once per hand.
void CloseAllVideo(Client& c);
