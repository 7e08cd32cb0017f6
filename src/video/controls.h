#pragma once
// The video controls of the table window (camera capture, frame display, transport). Until the
// video subsystem is in place they stand in with no camera and no video server; the calls that
// start and stop the camera, log in and out and connect and drop peers are written to the trace,
// and the answers they give (the camera's start result, each peer's user and state) are theirs
// to set.
#include <cstdint>
#include <string>

#include "platform/core/app.h"
#include "platform/core/checked_array.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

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
    // Capture settings, made before the capture starts.
    bool CaptureOptionA = false;
    bool CaptureOptionB = false;
    bool CaptureOptionC = false;
    int16_t CaptureSetting = 0;
    void PrepareCapture() { TraceVideoCall(*this, "camera prepare"); }
    // 0 when the camera started; anything else when there is none or it is in use.
    int16_t StartCapture() {
        TraceVideoCall(*this, "camera start");
        return startResult;
    }
    // What the stand-in's StartCapture answers: no camera.
    int16_t startResult = -1;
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
    // Peers are numbered 1 to kPeers, peer k being view seat k.
    static constexpr int16_t kPeers = 3;
    std::string VideoServerHost;
    int32_t VideoServerPort = 0;
    int16_t PeerCount = 0;
    // The user connected as the peer; a peer outside 1 to kPeers is a run-time error.
    std::string PeerUserName(int16_t peer) const { return peers[Peer(peer)].user; }
    // Above 9 connected, 15 streaming, 0 or less free.
    int16_t PeerState(int16_t peer) const { return peers[Peer(peer)].state; }
    void ConnectPeer(int16_t peer, const std::string& user) {
        Peer(peer);
        TraceVideoCall(*this, "video connect peer " + std::to_string(peer) + " " + user);
    }
    void Login(std::string& account) {
        TraceVideoCall(*this, "video login " + VideoServerHost + ":" +
                                  std::to_string(VideoServerPort) +
                                  " peers=" + std::to_string(PeerCount) + " " + account);
    }
    void Logout() { TraceVideoCall(*this, "video logout"); }
    void DropPeer(int16_t& peer) {
        Peer(peer);
        TraceVideoCall(*this, "video drop peer " + std::to_string(peer));
    }

    // The stand-in's peers, by number (entry 0 unused).
    struct PeerSlot {
        std::string user;
        int16_t state = 0;
    };
    plat::CheckedArray<PeerSlot, kPeers + 1> peers{};

  private:
    static int16_t Peer(int16_t peer) {
        if (peer < 1 || peer > kPeers) {
            throw plat::RuntimeError(plat::RuntimeError::kInvalidCall,
                                     "no video peer " + std::to_string(peer));
        }
        return peer;
    }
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
