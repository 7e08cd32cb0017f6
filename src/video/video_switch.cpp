/*
 * Switches video on or off by setting VideoEnabled and bringing the controls and the transport
 * into line with it. VideoOff leaves CameraPresent as it is, which is how VideoOn knows to start
 * the camera again, and clears VideoStarted, which lets VideoOn log in again.
 */
#include "video/video_switch.h"

#include "client/client.h"
#include "connection/flags.h"
#include "connection/state.h"
#include "table/state.h"
#include "video/state.h"
#include "video/video_windows.h"
#include "window/main_form.h"

namespace {

// The video server listens at the game server's host on this port, with a channel for each
// other player.
constexpr int32_t kVideoServerPort = 8888;
constexpr int16_t kChannels = 3;

}  // namespace

// Only fills in the socket's settings; it has to come before Login, which takes just the player's
// name.
void SetVideoServer(Client& c) {
    P2PSocketControl& socket = c.main.P2PSocket1;
    socket.ServerHost = c.net.ServerHost;
    socket.ServerPort = kVideoServerPort;
    socket.UserCount = kChannels;
}

void ApplyVideoSwitch(Client& c, bool on) {
    VideoState& v = VideoOf(c);
    v.VideoEnabled = on ? On : 0;
    // Nothing is logged in here. The mark keeps VideoOn from logging in until VideoOff or
    // CloseAllVideo has cleared it.
    v.VideoStarted = on ? On : 0;
    if (on) SetVideoServer(c);
}

void VideoOff(Client& c) {
    MainForm& m = c.main;
    VideoState& v = VideoOf(c);
    v.VideoEnabled = 0;
    if (v.CameraPresent != 0 && m.vcap1.Visible()) {
        m.vcap1.StopCapture();
        m.vcap1.SetVisible(false);
        m.PicLocal[0].SetVisible(false);
        m.Tiplbl.SetVisible(false);
        m.Tou[0].SetVisible(true);
        m.Tou[0].ZOrder(0);
    }
    for (int j = 1; j <= 3; ++j) {
        if (!m.vshow1.Exists(j) || !m.vshow1[j].Visible()) continue;
        m.vshow1[j].SetVisible(false);
        m.ImgKuang[j].SetVisible(false);
        m.PicLocal[j].SetVisible(false);
        if (m.Tou.Exists(j)) {
            m.Tou[j].SetVisible(true);
            m.Tou[j].ZOrder(0);
        }
    }
    // Starts at 0 to include the own camera's window, which CloseAllVideo leaves out.
    for (int seat = 0; seat <= 3; ++seat)
        HideVideoWindow(c, seat);
    m.P2PSocket1.Logout();
    v.VideoServerOk = -1;
    v.VideoStarted = 0;
}

void VideoOn(Client& c) {
    MainForm& m = c.main;
    VideoState& v = VideoOf(c);
    v.VideoEnabled = On;
    // Without a name there is nobody to log in, and VideoStarted stays 0 so that a later call can
    // still do it.
    if (!c.table.custom[0].name.empty() && v.VideoStarted == 0) {
        v.VideoStarted = On;
        SetVideoServer(c);
        m.P2PSocket1.Login(c.table.custom[0].name);
    }
    if (v.CameraPresent != 0) {
        m.vcap1.StartCapture();
        m.vcap1.SetVisible(true);
        m.PicLocal[0].SetVisible(true);
        m.ImgShow[0].SetVisible(false);
        m.Tou[0].SetVisible(false);
        m.Tou[0].SetEnabled(false);
    }
    for (int j = 1; j <= 3; ++j) {
        // A visible ImgShow icon stands for a panel put away; seats without one are left as they
        // are.
        if (!m.ImgShow.Exists(j) || !m.ImgShow[j].Visible()) continue;
        // A panel shown again is not blocked, or it would stay frozen with no icon to open it.
        v.PanelBlocked[j - 1] = 0;
        if (m.vshow1.Exists(j)) m.vshow1[j].SetVisible(true);
        m.ImgKuang[j].SetVisible(true);
        m.PicLocal[j].SetVisible(true);
        m.ImgShow[j].SetVisible(false);
        if (m.Tou.Exists(j)) m.Tou[j].SetVisible(false);
    }
}
