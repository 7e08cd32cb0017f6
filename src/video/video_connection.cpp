#include "video/video_connection.h"

#include "client/client.h"

// These procedures come with the video subsystem.
void OpenLocalCamera(Client& c) {
    StandIn(c, "OpenLocalCamera");
}

void LoginVideoServer(Client& c) {
    StandIn(c, "LoginVideoServer");
}

void AssignVideoChannels(Client& c) {
    StandIn(c, "AssignVideoChannels");
}

void CloseAllVideo(Client& c) {
    StandIn(c, "CloseAllVideo");
}
