#pragma once
// The video switch: as vidiosetting.ini gives it at start-up, and the player switching video
// off or on in the settings dialog.

struct Client;

// The switch read at start-up; with video on, the transport learns the video server.
void ApplyVideoSwitch(Client& c, bool on);
// Off: the own camera stops, the peers' video is put away and the own player logs out.
void VideoOff(Client& c);
// On: the own player logs in when not yet started and known, the own camera starts again, and
// the peers' panels that wait behind their icons come back.
void VideoOn(Client& c);
