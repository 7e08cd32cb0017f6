/*
 * Takes the video of a hand through camera, log-in, channels and teardown. Each step leaves at
 * once when its entry in VideoGuards is set and otherwise sets it before working, so a repeated
 * call does nothing. The log-in and channel steps clear the teardown's guard, and the teardown
 * clears the guards of the other three, which is how one hand hands over to the next.
 */
#include "video/video_connection.h"

#include "client/client.h"
#include "connection/flags.h"
#include "platform/core/errors.h"
#include "props/prop_host.h"
#include "table/state.h"
#include "video/own_camera.h"
#include "video/peer_panels.h"
#include "video/seat_video.h"
#include "video/state.h"
#include "video/video_switch.h"
#include "video/video_windows.h"
#include "window/main_form.h"
#include "window/message_lines.h"

namespace {

// The guards of the four steps.
constexpr int kCameraOpened = 0;
constexpr int kLoggedIn = 1;
constexpr int kChannelsAssigned = 2;
constexpr int kTornDown = 3;

constexpr int16_t kLoginAccepted = 2;

}  // namespace

void OpenLocalCamera(Client& c) {
    VideoState& v = VideoOf(c);
    MainForm& m = c.main;
    // With video off the guard stays unset, so the step can still run later, once video is on.
    if (!IsOn(v.VideoEnabled) || v.VideoGuards[kCameraOpened] != 0) return;
    v.VideoGuards[kCameraOpened] = On;
    m.PicLocal[0].SetVisible(false);
    m.vcap1.SetVisible(false);
    if (v.CameraPresent == 0) {
        PrepareCameraOnHead(c);
        if (m.vcap1.StartCapture() == 0) {
            v.CameraPresent = On;
            // The own strip right under the picture.
            m.PicLocal[0].SetTop(m.vcap1.Top() + m.vcap1.Height());
            v.OwnCameraSwitchPending = On;
            v.OwnCameraSwitchTicks = 0;
        } else {
            v.CameraPresent = 0;
            m.vcap1.SetVisible(false);
            m.PicLocal[0].SetVisible(false);
            // Every nonzero answer, busy and failed included, adds this same line.
            AddToMessageLines(m, kNoCamera);
        }
    }
    ShowOwnCameraOrAvatar(c, v.CameraPresent, 0);
}

void LoginVideoServer(Client& c, bool watching) {
    VideoState& v = VideoOf(c);
    if (v.VideoGuards[kLoggedIn] != 0) return;
    // Both guards change before the test below, so a spectator or a client without video also uses
    // up the step.
    v.VideoGuards[kLoggedIn] = On;
    v.VideoGuards[kTornDown] = 0;
    if (IsOn(v.VideoEnabled) && !watching) {
        // Stays 0 until OnVideoLoginState sees the accepted state and sets -1; other states leave
        // it alone.
        v.VideoServerOk = 0;
        plat::SkipIfFails([&] {
            SetVideoServer(c);
            c.main.P2PSocket1.Login(c.table.custom[0].name);
        });
    }
    ShowOwnCameraOrAvatar(c, v.CameraPresent, 0);
}

void OnVideoLoginState(Client& c, int16_t state) {
    if (state == kLoginAccepted) VideoOf(c).VideoServerOk = -1;
}

void AssignVideoChannels(Client& c) {
    VideoState& v = VideoOf(c);
    if (v.VideoGuards[kChannelsAssigned] != 0) return;
    v.VideoGuards[kChannelsAssigned] = On;
    v.VideoGuards[kTornDown] = 0;
    if (!IsOn(v.VideoEnabled)) return;
    // Each side has its own SkipIfFails, so one failing channel does not keep the others from
    // being connected.
    for (int side = 1; side <= 3; ++side)
        plat::SkipIfFails([&] { ConnectChannelFor(c, side); });
}

void CloseAllVideo(Client& c) {
    VideoState& v = VideoOf(c);
    MainForm& m = c.main;
    if (v.VideoGuards[kTornDown] != 0) return;
    v.VideoGuards[kTornDown] = On;
    v.VideoGuards[kCameraOpened] = 0;
    v.VideoGuards[kLoggedIn] = 0;
    v.VideoGuards[kChannelsAssigned] = 0;
    // Tested only after the guards are reset: with video off the next hand's steps are still
    // freed, but no control or connection is touched.
    if (!IsOn(v.VideoEnabled)) return;
    for (int k = 1; k <= 3; ++k) {
        const std::string& name = c.table.custom[k].name;
        plat::SkipIfFails([&] {
            HidePeerPanel(m, k);
            m.Tou[k].SetVisible(true);
            m.Tou[k].ZOrder(0);
        });
        if (!name.empty()) {
            plat::SkipIfFails([&] { c.props->SeatVideo(k, true); });
            plat::SkipIfFails([&] { DropPeersOf(c, name); });
        }
        // These three arrays start at view seat 1 and LastVideoFrame at seat 0: for k = 3 the
        // entries are [2] here and [3] below.
        v.PeerPanelShown[k - 1] = 0;
        v.PanelBlocked[k - 1] = 0;
        v.PeerSendCounter[k - 1] = 0;
        plat::SkipIfFails([&] { HideVideoWindow(c, k); });
        v.LastVideoFrame[k].clear();
    }
    if (v.CameraPresent != 0) {
        plat::SkipIfFails([&] {
            m.vcap1.StopCapture();
            m.vcap1.SetVisible(false);
            m.PicLocal[0].SetVisible(false);
            m.Tiplbl.SetVisible(false);
            m.ImgShow[0].SetVisible(false);
            m.Tou[0].SetVisible(true);
            m.Tou[0].ZOrder(0);
        });
        plat::SkipIfFails([&] { c.props->SeatVideo(0, true); });
    }
    plat::SkipIfFails([&] { m.P2PSocket1.Logout(); });
    v.VideoServerOk = -1;
    v.VideoStarted = 0;
    // Cleared so that the next OpenLocalCamera starts the capture again.
    v.CameraPresent = 0;
}

void BindLoginEvents(Client& c) {
    c.main.P2PSocket1.OnVideoLoginState = [&c](int16_t state) { OnVideoLoginState(c, state); };
}
