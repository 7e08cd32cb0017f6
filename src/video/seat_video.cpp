#include "video/seat_video.h"

#include "client/client.h"
#include "connection/flags.h"
#include "props/prop_host.h"
#include "video/own_camera.h"
#include "video/peer_panels.h"
#include "video/state.h"
#include "window/message_lines.h"

namespace {

// A peer at this state or above is connected.
constexpr int16_t kPeerConnected = 10;
// The capture setting the own camera starts with.
constexpr int16_t kOwnCaptureSetting = 2;
// The own camera stands this much (times the horizontal scale) shorter than the head picture.
constexpr float kCameraShorterBy = 7;

}  // namespace

void ResetRemotePanels(Client& c) {
    VideoState& v = VideoOf(c);
    for (int side = 1; side <= 3; ++side)
        c.props->SeatVideo(side, true);
    for (int side = 1; side <= 3; ++side) {
        v.PanelBlocked[side - 1] = 0;
        v.PeerPanelShown[side - 1] = 0;
        HidePeerPanel(c.main, side);
        // The side's enlarged video window comes with the video windows.
    }
}

void TearDownChangedTable(Client& c, const plat::CheckedArray<std::string, 3>& previousNames) {
    VideoState& v = VideoOf(c);
    MainForm& m = c.main;
    for (int s = 1; s <= 3; ++s) {
        HidePeerPanel(m, s);
        m.Tou[s].SetVisible(true);
        m.Tou[s].ZOrder(0);
        for (int16_t peer = 1; peer <= P2PSocketControl::kPeers; ++peer) {
            if (m.P2PSocket1.UserID(peer) == previousNames[s - 1]) {
                int16_t drop = peer;
                m.P2PSocket1.DropPeer(drop);
            }
        }
        v.PeerPanelShown[s - 1] = 0;
        v.PanelBlocked[s - 1] = 0;
        v.PeerSendCounter[s - 1] = 0;
        // The side's enlarged video window comes with the video windows.
        v.LastVideoFrame[s].clear();
    }
    m.P2PSocket1.Logout();
}

void ConnectSeatPeer(Client& c, int side) {
    MainForm& m = c.main;
    const VideoState& v = VideoOf(c);
    if (!IsOn(v.VideoEnabled) || side == 0 || v.VideoServerOk != -1) return;
    const std::string& name = c.table.custom[side].name;
    auto peer = static_cast<int16_t>(side);
    for (int16_t k = 1; k <= P2PSocketControl::kPeers; ++k) {
        if (m.P2PSocket1.UserID(k) == name) {
            peer = k;
            break;
        }
        if (m.P2PSocket1.UserID(peer) != name && m.P2PSocket1.PeerState(k) <= 0) peer = k;
    }
    if (m.P2PSocket1.PeerState(peer) < kPeerConnected && peer <= m.P2PSocket1.UserCount) {
        m.P2PSocket1.ConnectPeer(peer, name);
    }
}

void StartOwnVideo(Client& c, int side) {
    MainForm& m = c.main;
    const VideoState& v = VideoOf(c);
    if (!IsOn(v.VideoEnabled) || side != 0) return;
    std::string account = c.table.custom[0].name;
    m.P2PSocket1.Login(account);
    if (v.CameraPresent != 0) return;
    VCapControl& camera = m.vcap1;
    const plat::Image& head = m.Tou[0];
    camera.SetVisible(false);
    camera.PrepareCapture();
    camera.SetTop(head.Top());
    camera.SetLeft(head.Left());
    camera.SetHeight(head.Height() - kCameraShorterBy * c.win.ScreenScaleX);
    camera.SetWidth(head.Width());
    FrameOwnCamera(c);
    camera.CaptureOptionC = true;
    camera.CaptureOptionB = true;
    camera.CaptureSetting = kOwnCaptureSetting;
    camera.CaptureOptionA = false;
    if (!StartCameraCapture(c)) AddToMessageLines(m, kNoCamera);
}

void HideSeatVideo(Client& c, int side) {
    VideoState& v = VideoOf(c);
    HidePeerPanel(c.main, side);
    v.PeerPanelShown[side - 1] = 0;
    v.PanelBlocked[side - 1] = 0;
    v.PeerSendCounter[side - 1] = 0;
    // The seat's enlarged video window comes with the video windows.
    v.LastVideoFrame[side].clear();
}

void DropPeersOf(Client& c, const std::string& account) {
    P2PSocketControl& socket = c.main.P2PSocket1;
    for (int16_t peer = 1; peer <= P2PSocketControl::kPeers; ++peer) {
        if (socket.UserID(peer) == account) socket.DropPeer(peer);
    }
}

void LogInAgain(Client& c) {
    VideoState& v = VideoOf(c);
    v.VideoLoginOk = 0;
    v.VideoServerOk = 0;
    std::string account = c.table.custom[0].name;
    c.main.P2PSocket1.Login(account);
}

void TearDownVideo(Client& c) {
    MainForm& m = c.main;
    VideoState& v = VideoOf(c);
    if (IsOn(v.CameraPresent)) {
        m.vcap1.StopCapture();
        m.vcap1.SetVisible(false);
        if (m.PicLocal.Exists(0)) m.PicLocal[0].SetVisible(false);
        m.Tiplbl.SetVisible(false);
    }
    for (int16_t seat = 1; seat <= 3; ++seat) {
        v.PeerSendCounter[seat - 1] = 0;
        v.PanelBlocked[seat - 1] = 0;
        v.PeerPanelShown[seat - 1] = 0;
        HidePeerPanel(m, seat);
        // The seat's enlarged video window comes with the video windows.
        int16_t peer = seat;
        m.P2PSocket1.DropPeer(peer);
        c.table.custom[seat].name.clear();
        v.LastVideoFrame[seat].clear();
    }
    m.P2PSocket1.Logout();
}
