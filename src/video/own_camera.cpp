/*
 * Starts the own camera and keeps its picture, strip and frame label stacked in order.
 * StartOwnCamera frames first and then captures; the outcome goes into CameraPresent, which
 * OwnCameraSwitch later hands to ShowOwnCameraOrAvatar.
 */
#include "video/own_camera.h"

#include "client/client.h"
#include "connection/flags.h"
#include "platform/core/errors.h"
#include "props/prop_host.h"
#include "video/state.h"
#include "window/message_lines.h"

namespace {

// Ticks the delayed own-camera switch waits.
constexpr int16_t kCameraSwitchTicks = 4;

}  // namespace

void ShowOwnCameraOrAvatar(Client& c, int16_t& hasCamera, int16_t) {
    // Switched off, the camera stands still: its last frame would cover the head.
    if (hasCamera == 0 || !IsOn(VideoOf(c).VideoEnabled)) return;
    MainForm& m = c.main;
    // Wrapped one by one, so a failure in one step does not keep the later ones from running.
    plat::SkipIfFails([&] { m.Tou[0].SetVisible(true); });
    plat::SkipIfFails([&] { c.props->SeatVideo(0, false); });
    plat::SkipIfFails([&] {
        m.vcap1.SetVisible(true);
        m.PicLocal[0].SetVisible(true);
        m.vcap1.ZOrder(0);
        m.PicLocal[0].ZOrder(0);
    });
}

void FrameOwnCamera(Client& c) {
    MainForm& m = c.main;
    m.Proponeself.SetTop(m.vcap1.Top() - 10);
    m.Proponeself.SetLeft(m.vcap1.Left() - 10);
    m.Proponeself.SetHeight(m.vcap1.Height() + 35);
    m.Proponeself.SetWidth(m.vcap1.Width() + 15);
    m.Proponeself.SetEnabled(true);
    m.Proponeself.ZOrder(0);
}

bool StartCameraCapture(Client& c) {
    MainForm& m = c.main;
    // A return of 0 means the capture runs.
    if (m.vcap1.StartCapture() == 0) {
        VideoOf(c).CameraPresent = -1;
        m.PicLocal[0].SetVisible(true);
        m.vcap1.SetVisible(true);
        m.vcap1.ZOrder(0);
        return true;
    }
    VideoOf(c).CameraPresent = 0;
    m.vcap1.SetVisible(false);
    return false;
}

void StartOwnCamera(Client& c) {
    FrameOwnCamera(c);
    if (StartCameraCapture(c)) {
        // StartCameraCapture raised the picture last, so the strip has to be raised again to stay
        // above it.
        c.main.PicLocal[0].ZOrder(0);
    } else {
        AddToMessageLines(c.main, kNoCamera);
    }
}

void OwnCameraSwitch(Client& c) {
    VideoState& v = VideoOf(c);
    if (!IsOn(v.OwnCameraSwitchPending)) return;
    // Counts before comparing: calls one to three only wait, the fourth shows the picture.
    // Clearing both fields makes this happen once per request.
    if (++v.OwnCameraSwitchTicks >= kCameraSwitchTicks) {
        v.OwnCameraSwitchPending = 0;
        v.OwnCameraSwitchTicks = 0;
        ShowOwnCameraOrAvatar(c, v.CameraPresent, 0);
    }
}
