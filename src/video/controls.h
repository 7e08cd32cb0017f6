#pragma once
// The video controls of the table window (camera capture, frame display, transport). Until the
// video subsystem is in place they stand in with no camera and no video server.
#include <cstdint>
#include <string>

#include "platform/controls.h"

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
    int16_t StartCapture() { return -1; }
    void StopCapture() {}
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
    void Login(std::string& account) { (void)account; }
    void Logout() {}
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
