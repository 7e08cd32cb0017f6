#include "dispatch/video_setup.h"

#include "client/client.h"
#include "connection/flags.h"
#include "props/prop_host.h"
#include "video/own_camera.h"
#include "video/peer_panels.h"
#include "window/message_lines.h"

namespace {

// The kind of rec_state that tells whether a seat's panel shows live video.
constexpr int32_t kVideoState = 2;
// A peer at this state or above is connected.
constexpr int16_t kPeerConnected = 10;
// The capture setting the own camera starts with.
constexpr int16_t kOwnCaptureSetting = 2;
// The own camera stands this much (times the horizontal scale) shorter than the head picture.
constexpr float kCameraShorterBy = 7;

}  // namespace

void ResetRemotePanels(Client& c) {
    VideoState& v = c.video;
    if (PropPluginRuns(c)) {
        for (int16_t side = 1; side <= 3; ++side) {
            int16_t noVideo = On;
            c.props.PropPlugin->rec_state(kVideoState, noVideo, side);
        }
    }
    for (int side = 1; side <= 3; ++side) {
        v.PanelBlocked[side - 1] = 0;
        v.PeerPanelShown[side - 1] = 0;
        HidePeerPanel(c.main, side);
        // The side's enlarged video window comes with the video windows.
    }
}

void CheckChangedPlayer(Client& c, int side) {
    DispatchState& d = c.dispatch;
    VideoState& v = c.video;
    MainForm& m = c.main;
    if (side <= 0) return;
    const std::string& previous = d.PreviousTableNames[side - 1];
    if (previous.empty() || previous == c.table.custom[side].name) return;
    CountUp(d.ChangedSeatCount);
    if (!IsOn(v.VideoEnabled) || d.ChangedSeatCount != 1) return;
    for (int s = 1; s <= 3; ++s) {
        HidePeerPanel(m, s);
        m.Tou[s].SetVisible(true);
        m.Tou[s].ZOrder(0);
        for (int16_t peer = 1; peer <= P2PSocketControl::kPeers; ++peer) {
            if (m.P2PSocket1.UserID(peer) == d.PreviousTableNames[s - 1]) {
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
    if (!IsOn(c.video.VideoEnabled) || side == 0 || c.video.VideoServerOk != -1) return;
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
    if (!IsOn(c.video.VideoEnabled) || side != 0) return;
    std::string account = c.table.custom[0].name;
    m.P2PSocket1.Login(account);
    if (c.video.CameraPresent != 0) return;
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
