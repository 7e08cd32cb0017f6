#pragma once
// The video relay: users log in under a name over TCP (the framed messages of
// video/vcapshow/protocol.h) and bind other users by name; the capture header, the setting and
// the frames go from one user to another only while both have bound each other. A second log-in
// under a name that is logged in is refused. A connection silent for 30 seconds is closed.
//
// Each receiver keeps a few frames per sender waiting for its socket; when a new one finds the
// queue full the oldest is dropped and the sender is told that the link falls behind (12); once
// the queue has drained it is told 15 again. Bound users are told 5 while the other side has not
// bound them back, 15 when it has.
//
// Local users live in the relay's own process (the practice tables' bots): each is seen only by
// one partner, who binds it by name like any user.
//
// Log lines: "video listening PORT", "video login NAME", "video refused NAME: REASON",
// "video bind A -> B", "video unbind A -> B", "video close WHO: REASON".
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/lifetime.h"
#include "platform/core/loop.h"
#include "platform/net/tcp.h"
#include "video/vcapshow/protocol.h"

namespace videorelay {

using Log = std::function<void(const std::string&)>;

struct RelayLimits {
    plat::Millis silenceMs = 30000;
    // Frames per sender waiting for a receiver's socket.
    size_t framesPerSender = 3;
    size_t readBytesPerPass = 256 * 1024;
    // Bytes handed to a socket and not yet sent, above which the relay holds back.
    size_t socketHighWater = 128 * 1024;
    // Headers and settings waiting for a receiver beyond this many bytes are dropped.
    size_t controlBytes = 1024 * 1024;
    // A receiver with this many small messages waiting is not reading and is closed.
    size_t controlMessages = 1024;
    // Names one user may bind at once.
    size_t bindsPerUser = 16;
};

class VideoRelay;

// A user that lives in the relay's process, seen only by its partner.
class LocalUser {
  public:
    const std::string& Name() const { return name_; }
    const std::string& Partner() const { return partner_; }
    // Binds the partner (the only user this one can see).
    void BindPartner();
    // Sends a header, setting or frame message to the partner (the message's name is ignored).
    void Send(vcapshow::Message m);
    // The partner has bound this user.
    std::function<void()> OnBound;
    // The state of the link to the partner: 5, 12 or 15.
    std::function<void(int16_t state)> OnPeerState;

  private:
    friend class VideoRelay;
    LocalUser(VideoRelay& relay, std::string name, std::string partner)
        : relay_(&relay), name_(std::move(name)), partner_(std::move(partner)) {}
    VideoRelay* relay_;
    std::string name_;
    std::string partner_;
};

class VideoRelay {
  public:
    VideoRelay(plat::EventLoop& loop, Log log, RelayLimits limits = {});
    ~VideoRelay();
    VideoRelay(const VideoRelay&) = delete;
    VideoRelay& operator=(const VideoRelay&) = delete;

    // Listens on the address and port (0 picks a free one); logs "video listening PORT".
    bool Listen(int port, const std::string& address = "127.0.0.1");
    int Port() const { return listener_.Port(); }

    LocalUser& AddLocalUser(const std::string& name, const std::string& partner);
    void RemoveLocalUser(LocalUser& user);

    // For tests and the benchmark.
    bool LoggedIn(const std::string& name) const;
    size_t Connections() const { return users_.size(); }
    // Frames dropped from full queues since the start, and frames waiting now.
    uint64_t FramesDropped() const { return framesDropped_; }
    size_t FramesWaiting() const;

  private:
    friend class LocalUser;
    struct User;

    void Accept(int fd);
    void Arrived(User& u);
    void Handle(User& u, const vcapshow::Message& m);
    void LogIn(User& u, const vcapshow::Message& m);
    void Bind(User& u, const std::string& name);
    void Unbind(User& u, const std::string& name);
    void Forward(User& from, const vcapshow::Message& m);
    void Close(User& u, const std::string& why);
    void Remove(User& u);
    void ArmSilence(User& u);

    // The user that `name` means for `viewer`: the viewer's own local user of that name, else
    // the logged-in user.
    User* Resolve(const User& viewer, const std::string& name) const;
    bool Binds(const User& u, const std::string& name) const;
    int16_t View(const User& viewer, const std::string& name) const;
    void Tell(User& viewer, const std::string& name);
    void TellBoth(User& a, User& b);
    void ToControl(User& u, const vcapshow::Message& m);
    void Pump(User& u);
    void DropFramesBetween(User& receiver, const std::string& sender);

    plat::EventLoop& loop_;
    Log log_;
    RelayLimits limits_;
    plat::TcpListener listener_;
    std::vector<std::unique_ptr<User>> users_;
    std::vector<std::unique_ptr<User>> graveyard_;  // removed users, freed after the event
    std::vector<std::unique_ptr<LocalUser>> localHandles_;
    int nextConnection_ = 1;
    uint64_t framesDropped_ = 0;
    plat::Lifetime lifetime_;
};

}  // namespace videorelay
