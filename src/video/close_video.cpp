#include "video/close_video.h"

#include "client/client.h"

// This procedure comes with the video subsystem.
void CloseAllVideo(Client& c) {
    StandIn(c, "CloseAllVideo");
}
