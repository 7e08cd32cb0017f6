#pragma once
// The video controls of the table window (camera capture, frame display, transport). Until the
// video subsystem is in place they stand in with no camera and no video server; the calls that
// start and stop the camera and the video server are written to the trace.
#include <cstdint>
#include <string>

#include "platform/app.h"
#include "platform/controls.h"
#include "platform/form.h"

// What a stand-in control is asked to do, for the trace of its window's program.
inline void TraceVideoCall(const plat::Control& control, const std::string& what) {
    if (const plat::Form* f = control.OwnerForm()) f->GetApp().Trace(what);
}

// Camera capture with its preview.
class VCapControl : public plat::Control {
  public:
    explicit VCapControl(std::string name = "vcap1")
        : Control(plat::ControlKind::Custom, std::move(name)) {}
    std::unique_ptr<plat::Control> CloneHidden() const override {
        auto p = std::make_unique<VCapControl>(Name());
        CopyPropertiesTo(*p);
        return p;
    }
    // 0 when the camera started; anything else when there is none or it is in use.
    int16_t StartCapture() {
        TraceVideoCall(*this, "camera start");
        return -1;
    }
    void StopCapture() { TraceVideoCall(*this, "camera stop"); }
    void CloseCaptureDevice() {}
};

// Transport to the video server.
class P2PSocketControl : public plat::Control {
  public:
    explicit P2PSocketControl(std::string name = "P2PSocket1")
        : Control(plat::ControlKind::Custom, std::move(name)) {}
    std::unique_ptr<plat::Control> CloneHidden() const override {
        auto p = std::make_unique<P2PSocketControl>(Name());
        CopyPropertiesTo(*p);
        return p;
    }
    std::string VideoServerHost;
    int32_t VideoServerPort = 0;
    int16_t PeerCount = 0;
    void Login(std::string& account) {
        TraceVideoCall(*this, "video login " + VideoServerHost + ":" +
                                  std::to_string(VideoServerPort) +
                                  " peers=" + std::to_string(PeerCount) + " " + account);
    }
    void Logout() { TraceVideoCall(*this, "video logout"); }
    void DropPeer(int16_t& seat) { (void)seat; }
};

// Display of a peer's frames.
class VShowControl : public plat::Control {
  public:
    explicit VShowControl(std::string name = "vshow1")
        : Control(plat::ControlKind::Custom, std::move(name)) {}
    std::unique_ptr<plat::Control> CloneHidden() const override {
        auto p = std::make_unique<VShowControl>(Name());
        CopyPropertiesTo(*p);
        p->DisplayOptionB = DisplayOptionB;
        return p;
    }
    bool DisplayOptionB = false;
};
