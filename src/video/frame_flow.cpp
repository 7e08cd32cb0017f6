#include "video/frame_flow.h"

#include <exception>
#include <string>

#include "client/client.h"
#include "connection/flags.h"
#include "props/prop_host.h"
#include "table/state.h"
#include "video/state.h"
#include "video/video_windows.h"
#include "window/main_form.h"

namespace {

// A channel at this state or above is connected; at kFullRate it takes every frame.
constexpr int16_t kConnected = 10;
constexpr int16_t kFullRate = 15;
// Below full rate a channel gets frames while its counter is under kBurst, then none until the
// counter reaches kResend, which sends one and starts the gap again.
constexpr int16_t kBurst = 3;
constexpr int16_t kResend = 23;
// The states at which a channel is sent the header, the setting and the last frame.
constexpr int16_t kReadyA = 14;
constexpr int16_t kReadyB = 15;

// The view seat 1-3 whose player the channel carries; 0 for none (an empty name matches none).
int SeatOf(const Client& c, const std::string& user) {
    if (user.empty()) return 0;
    for (int k = 1; k <= 3; ++k) {
        if (c.table.custom[k].name == user) return k;
    }
    return 0;
}

template <class Handler>
void Guarded(Client& c, const char* what, Handler&& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        c.app.Trace(std::string("video ") + what + " dropped: " + e.what());
    }
}

}  // namespace

void OnCameraFrame(Client& c, const std::vector<uint8_t>& frame) {
    VideoState& v = VideoOf(c);
    P2PSocketControl& socket = c.main.P2PSocket1;
    v.LastVideoFrame[0] = frame;
    const int16_t n = socket.UserCount;
    for (int16_t ch = 1; ch <= n && ch <= P2PSocketControl::kPeers; ++ch) {
        const int16_t state = socket.PeerState(ch);
        if (state < kConnected) continue;
        if (state == kFullRate) {
            socket.SendFrame(ch, frame);
            continue;
        }
        int16_t& k = v.PeerSendCounter[ch - 1];
        if (k < kBurst) {
            socket.SendFrame(ch, frame);
            ++k;
        } else if (k < kResend) {
            ++k;
        } else {
            k = kBurst;
            socket.SendFrame(ch, frame);
        }
    }
    PaintVideoWindow(c, 0, frame);
}

void OnPeerFrame(Client& c, int16_t channel, const std::vector<uint8_t>& frame) {
    VideoState& v = VideoOf(c);
    MainForm& m = c.main;
    P2PSocketControl& socket = m.P2PSocket1;
    if (channel < 1 || channel > socket.UserCount) return;
    const int k = SeatOf(c, socket.UserID(channel));
    if (k == 0) return;
    // The top and right seats keep every frame; the left seat only the frames it draws.
    if (k >= 2) v.LastVideoFrame[k] = frame;
    if (socket.PeerState(channel) < kConnected || v.PanelBlocked[k - 1] != 0) return;
    if (k == 1) v.LastVideoFrame[1] = frame;
    VShowControl& display = m.vshow1[k];
    if (!display.Visible() && v.PeerPanelShown[k - 1] == 0) {
        c.props->SeatVideo(k, false);
        m.ImgKuang[k].SetVisible(true);
        m.PicLocal[k].SetVisible(true);
        ArmPanelRepaint(c, k);
        display.SetVisible(true);
        display.ZOrder(0);
        v.PeerPanelShown[k - 1] = On;
        display.ShowFrame(v.LastVideoFrame[k]);
    } else {
        display.ShowFrame(frame);
    }
    PaintVideoWindow(c, k, frame);
}

void OnPeerRequest(Client& c, int16_t channel, int16_t code) {
    if (code != kReadyA && code != kReadyB) return;
    MainForm& m = c.main;
    m.P2PSocket1.SendHeader(channel, m.vcap1.CaptureHeader());
    m.P2PSocket1.SendSetting(channel, m.vcap1.CaptureSetting);
    m.P2PSocket1.SendFrame(channel, VideoOf(c).LastVideoFrame[0]);
}

void BindFrameEvents(Client& c) {
    MainForm& m = c.main;
    m.vcap1.OnCameraFrame = [&c](std::vector<uint8_t>& frame) {
        Guarded(c, "camera frame", [&] { OnCameraFrame(c, frame); });
    };
    m.P2PSocket1.OnPeerFrame = [&c](int16_t channel, std::vector<uint8_t>& frame) {
        Guarded(c, "peer frame", [&] { OnPeerFrame(c, channel, frame); });
    };
    m.P2PSocket1.OnPeerRequest = [&c](int16_t channel, int16_t code) {
        Guarded(c, "peer request", [&] { OnPeerRequest(c, channel, code); });
    };
}
