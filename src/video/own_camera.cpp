#include "video/own_camera.h"

#include "client/client.h"

// The own camera view comes with the video subsystem.
void ShowOwnCameraOrAvatar(Client&, int16_t&, int16_t) {}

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
    if (m.vcap1.StartCapture() == 0) {
        c.video.CameraPresent = -1;
        m.PicLocal[0].SetVisible(true);
        m.vcap1.SetVisible(true);
        m.vcap1.ZOrder(0);
        return true;
    }
    c.video.CameraPresent = 0;
    m.vcap1.SetVisible(false);
    return false;
}
