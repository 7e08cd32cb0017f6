#pragma once
// P2PSocket: the video transport. It logs in to the video relay at ServerHost:ServerPort (the
// program's TABLECLIENT_VIDEO_PORT in place of the port when set; 0 there says there is no
// relay, and a log-in fails at once) under a user name and carries channels 1 to UserCount, each
// bound by name to one other user. Frames, the capture header and the capture setting go to a
// channel's user; frames from a channel's user arrive as OnPeerFrame.
//
// Channel states (PeerState): 0 free; 5 bound here and waiting for the other user to bind back;
// 15 bound both ways, every frame gets through; 12 bound both ways while frames are being
// dropped on the way (the link falls behind), 15 again once it catches up. Every change of a
// channel's state raises OnPeerRequest with the new state. OnVideoLoginState is 2 once logged in
// and 0 when the log-in is refused or fails or the connection is lost; the control does not log
// in again by itself, and a lost connection leaves the channels bound and waiting.
//
// Every event is posted to the loop: none is raised inside a member call. Every member may be
// called in any order and twice; a channel outside 1..UserCount reads free and its calls do
// nothing. Nothing blocks: the name is looked up and the connection made by the loop, each
// channel keeps at most kSendBacklog frames waiting for the socket (the oldest is dropped and
// the channel goes to 12), at most kReadBytesPerPass bytes are read per pass of the loop, at
// most kUndelivered received frames per channel wait for their event (the oldest is dropped),
// and a message over 1 MiB closes the connection.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/loop.h"
#include "platform/ui/controls.h"

namespace vcapshow {

class P2PSocket : public plat::Control {
  public:
    // The most channels a socket carries.
    static constexpr int16_t kPeers = 3;
    static constexpr size_t kSendBacklog = 3;
    static constexpr size_t kUndelivered = 4;
    static constexpr size_t kReadBytesPerPass = 256 * 1024;
    // Bytes handed to the socket and not yet sent, above which frames wait in the backlog.
    static constexpr size_t kSocketHighWater = 128 * 1024;
    // Above this many unsent bytes, headers and settings are dropped too.
    static constexpr size_t kControlLimit = 1024 * 1024;
    static constexpr plat::Millis kLoginTimeoutMs = 10000;
    static constexpr plat::Millis kPingMs = 10000;
    static constexpr plat::Millis kSilenceMs = 30000;

    explicit P2PSocket(std::string name = "P2PSocket1");
    ~P2PSocket() override;
    std::unique_ptr<plat::Control> CloneHidden() const override;
    bool TakesMouse() const override { return false; }

    std::string ServerHost;
    int32_t ServerPort = 0;
    int16_t UserCount = 0;

    void Login(const std::string& name);
    void Logout();
    // The user bound to the channel; "" when it is free.
    std::string UserID(int16_t channel) const;
    int16_t PeerState(int16_t channel) const;
    // Binds the channel to a user (the binding goes to the relay now, or at the next log-in).
    void ConnectPeer(int16_t channel, const std::string& name);
    void DropPeer(int16_t channel);
    // Sent only while the channel is at 10 or above; an empty frame is not sent.
    void SendHeader(int16_t channel, std::span<const uint8_t> header);
    void SendSetting(int16_t channel, int16_t setting);
    void SendFrame(int16_t channel, std::span<const uint8_t> frame);

    std::function<void(int16_t channel, std::vector<uint8_t>& frame)> OnPeerFrame;
    std::function<void(int16_t state)> OnVideoLoginState;
    std::function<void(int16_t channel, int16_t code)> OnPeerRequest;

    bool LoggedIn() const;
    // Counts kept for the benchmark and the tests.
    struct Counts {
        uint64_t framesSent = 0;         // handed to the socket
        uint64_t framesDropped = 0;      // dropped from a full backlog
        uint64_t framesReceived = 0;     // delivered as OnPeerFrame
        uint64_t framesUndelivered = 0;  // dropped while waiting for their event
    };
    const Counts& Stats() const;

  private:
    // The connection, the channels and the queued events; see p2p_socket.cpp.
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vcapshow
