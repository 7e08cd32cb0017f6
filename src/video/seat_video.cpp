/*
 * Keeps the peer channels, the remote panels and the own camera in step with who sits at the
 * table. Side 0 is the own player and sides 1-3 the others: the flag arrays hold only the others
 * and are indexed by side - 1, while names, head pictures and last frames are indexed by the side
 * itself. Channels are looked up by player name, since a player need not be on the channel with
 * the number of the side. ConnectSeatPeer asks for a peer only while VideoServerOk is -1.
 */
#include "video/seat_video.h"

#include "client/client.h"
#include "connection/flags.h"
#include "props/prop_host.h"
#include "table/seats.h"
#include "table/state.h"
#include "video/own_camera.h"
#include "video/peer_panels.h"
#include "video/state.h"
#include "video/video_windows.h"
#include "window/main_form.h"
#include "window/message_lines.h"
#include "window/state.h"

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
        // Closed, not only hidden: it opens again at its normal size for the new seats.
        HideVideoWindow(c, side);
        CloseVideoWindow(c, side);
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
            // The player may be bound on a channel with another number than the side, so every
            // channel is compared; previousNames holds side 1 at index 0.
            if (m.P2PSocket1.UserID(peer) == previousNames[s - 1]) {
                int16_t drop = peer;
                m.P2PSocket1.DropPeer(drop);
            }
        }
        v.PeerPanelShown[s - 1] = 0;
        v.PanelBlocked[s - 1] = 0;
        v.PeerSendCounter[s - 1] = 0;
        HideVideoWindow(c, s);
        v.LastVideoFrame[s].clear();
    }
    m.P2PSocket1.Logout();
}

void ConnectChannelFor(Client& c, int side) {
    P2PSocketControl& socket = c.main.P2PSocket1;
    const std::string& name = c.table.custom[side].name;
    // A seat without a player binds no channel.
    if (name.empty()) return;
    // A player already on a channel keeps it, wherever it is; only then does the first free
    // channel count, so that no player is bound twice.
    auto peer = static_cast<int16_t>(side);
    // One flag serves both searches: a match by name skips the search for a free channel. With the
    // player of side 3 on channel 1, peer becomes 1 even if channel 2 is free.
    bool found = false;
    for (int16_t k = 1; k <= P2PSocketControl::kPeers && !found; ++k) {
        if (socket.UserID(k) == name) {
            peer = k;
            found = true;
        }
    }
    for (int16_t k = 1; k <= P2PSocketControl::kPeers && !found; ++k) {
        if (socket.PeerState(k) <= 0) {
            peer = k;
            found = true;
        }
    }
    // When neither search finds a channel, peer is still the side's own number. A channel above
    // UserCount is not asked for.
    if (socket.PeerState(peer) < kPeerConnected && peer <= socket.UserCount) {
        socket.ConnectPeer(peer, name);
    }
}

void ConnectSeatPeer(Client& c, int side) {
    const VideoState& v = VideoOf(c);
    if (!IsOn(v.VideoEnabled) || side == 0 || v.VideoServerOk != -1) return;
    ConnectChannelFor(c, side);
}

void PrepareCameraOnHead(Client& c) {
    MainForm& m = c.main;
    VCapControl& camera = m.vcap1;
    const plat::Image& head = m.Tou[0];
    camera.PrepareCapture();
    camera.SetTop(head.Top());
    camera.SetLeft(head.Left());
    camera.SetWidth(head.Width());
    // At a ScreenScaleX of 2 the camera ends 14 units above the bottom of the head picture.
    camera.SetHeight(head.Height() - kCameraShorterBy * c.win.ScreenScaleX);
    FrameOwnCamera(c);
    camera.CaptureOptionC = true;
    camera.CaptureOptionB = true;
    camera.CaptureSetting = kOwnCaptureSetting;
    camera.CaptureOptionA = false;
}

void StartOwnVideo(Client& c, int side, bool watching) {
    MainForm& m = c.main;
    const VideoState& v = VideoOf(c);
    if (!IsOn(v.VideoEnabled) || side != 0) return;
    // The log-in comes before the camera test, so it is sent even when a camera is already
    // present.
    if (!watching) m.P2PSocket1.Login(c.table.custom[0].name);
    if (v.CameraPresent != 0) return;
    m.vcap1.SetVisible(false);
    PrepareCameraOnHead(c);
    if (!StartCameraCapture(c)) AddToMessageLines(m, kNoCamera);
}

// Needs a side from 1 to 3, as side 0 would index the flags at -1. The channel stays bound;
// DropPeersOf releases it by account name.
void HideSeatVideo(Client& c, int side) {
    VideoState& v = VideoOf(c);
    HidePeerPanel(c.main, side);
    v.PeerPanelShown[side - 1] = 0;
    v.PanelBlocked[side - 1] = 0;
    v.PeerSendCounter[side - 1] = 0;
    HideVideoWindow(c, side);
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
    // Cleared before the log-in, so ConnectSeatPeer asks for no peer until the value is -1 again.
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
        int16_t peer = seat;
        // Dropped by channel number, not by name, so it does not matter which player each channel
        // carries.
        m.P2PSocket1.DropPeer(peer);
        SetSeatName(c, seat, "");
        HideVideoWindow(c, seat);
        CloseVideoWindow(c, seat);
        v.LastVideoFrame[seat].clear();
    }
    m.P2PSocket1.Logout();
}
