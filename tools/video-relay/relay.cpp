/*
 * Passes video messages between users who have bound each other by name. Received bytes go through
 * Arrived and the user's reader to Handle, which logs in, binds or forwards. Outgoing messages
 * wait in a control queue or in one frame queue per sender until Pump hands them to the socket,
 * and Tell reports link states as they change. Local users have no stream and take part through
 * LocalUser. Handling a message can remove its user, so removed users wait in graveyard_ for a
 * posted clean-up, and lifetime witnesses guard code that goes on after such calls.
 */
#include "relay.h"

#include <algorithm>
#include <deque>

namespace videorelay {

using vcapshow::Message;
using vcapshow::MessageType;

// One participant. A connection has a stream and a null local; a local user has local set and no
// stream, and counts as logged in from the start.
struct VideoRelay::User {
    int number = 0;  // names the connection in the log before its log-in
    LocalUser* local = nullptr;
    std::string name;
    bool loggedIn = false;
    std::unique_ptr<plat::TcpStream> stream;
    vcapshow::MessageReader reader;
    plat::Millis lastHeard = 0;
    plat::EventLoop::TimerId silenceTimer = 0;
    bool closing = false;  // refused: closed once the answer has gone out
    bool removed = false;
    // The names this user bound, each with the state last told (0: none yet).
    std::map<std::string, int16_t> binds;
    // Small messages waiting for the socket, and the headers' and settings' bytes among them.
    std::deque<std::vector<uint8_t>> control;
    size_t controlBytes = 0;
    // Frames waiting for the socket, by sender.
    struct Queue {
        std::deque<std::vector<uint8_t>> frames;
        // Set when a frame from this sender is dropped and cleared when the queue runs empty, so
        // the state does not flip with each frame.
        bool behind = false;
    };
    std::map<std::string, Queue> queues;
    std::string lastSender;  // the sender served last, for turns
    plat::Lifetime lifetime;

    std::string Who() const { return loggedIn ? name : "connection " + std::to_string(number); }
};

void LocalUser::BindPartner() {
    for (auto& u : relay_->users_) {
        if (u->local == this) {
            relay_->Bind(*u, partner_);
            return;
        }
    }
}

// The name in a message is the receiver on the way in and the sender on the way out. The partner
// is filled in here, and Forward swaps it.
void LocalUser::Send(Message m) {
    for (auto& u : relay_->users_) {
        if (u->local == this) {
            m.name = partner_;
            relay_->Forward(*u, m);
            return;
        }
    }
}

VideoRelay::VideoRelay(plat::EventLoop& loop, Log log, RelayLimits limits)
    : loop_(loop), log_(std::move(log)), limits_(limits), listener_(loop, this) {
    listener_.OnAccept = [this](int fd) { Accept(fd); };
}

// New connections stop first, then the loop's callbacks that use this relay, and the users they
// refer to go last.
VideoRelay::~VideoRelay() {
    listener_.Close();
    loop_.CancelOwner(this);
    users_.clear();
    graveyard_.clear();
}

bool VideoRelay::Listen(int port, const std::string& address) {
    if (!listener_.Listen(port, address)) return false;
    // The listener's own port is logged because with port 0 the system picks the number.
    log_("video listening " + std::to_string(listener_.Port()));
    return true;
}

// Local users do not count, so a connection may log in under a local user's name; Resolve tells
// the two apart.
bool VideoRelay::LoggedIn(const std::string& name) const {
    return std::any_of(users_.begin(), users_.end(),
                       [&](const auto& u) { return !u->local && u->loggedIn && u->name == name; });
}

size_t VideoRelay::FramesWaiting() const {
    size_t n = 0;
    for (const auto& u : users_)
        for (const auto& [sender, q] : u->queues)
            n += q.frames.size();
    return n;
}

// The returned reference stays valid as more users are added, since the vector holds pointers. It
// ends with RemoveLocalUser.
LocalUser& VideoRelay::AddLocalUser(const std::string& name, const std::string& partner) {
    auto handle = std::unique_ptr<LocalUser>(new LocalUser(*this, name, partner));
    auto u = std::make_unique<User>();
    u->local = handle.get();
    u->name = name;
    u->loggedIn = true;
    users_.push_back(std::move(u));
    localHandles_.push_back(std::move(handle));
    return *localHandles_.back();
}

// The user goes before its handle because Remove still asks the handle for the partner.
void VideoRelay::RemoveLocalUser(LocalUser& user) {
    for (auto& u : users_) {
        if (u->local == &user) {
            Remove(*u);
            break;
        }
    }
    std::erase_if(localHandles_, [&](const auto& h) { return h.get() == &user; });
}

// ---------------------------------------------------------------- connections

void VideoRelay::Accept(int fd) {
    auto u = std::make_unique<User>();
    User& user = *u;
    user.number = nextConnection_++;
    user.stream = std::make_unique<plat::TcpStream>(loop_, this);
    user.stream->SetReadLimit(limits_.readBytesPerPass);
    user.stream->OnData = [this, &user](size_t) { Arrived(user); };
    user.stream->OnDrained = [this, &user] {
        // A refused user was kept just to get its answer, which has now gone out.
        if (user.closing) {
            Close(user, "refused");
            return;
        }
        Pump(user);
    };
    user.stream->OnPeerClosed = [this, &user] { Close(user, "closed by the user"); };
    user.stream->OnError = [this, &user](const std::string& what) { Close(user, what); };
    user.lastHeard = loop_.Now();
    // The user is listed before the stream takes the descriptor, so that a Close from one of the
    // callbacks can find it.
    users_.push_back(std::move(u));
    user.stream->Adopt(fd);
    ArmSilence(user);
}

// Data does not move the timer; it just updates lastHeard, and the timer checks that when it
// fires. With a limit of 10000 and data at 0 and 7000, it fires at 10000, sees 3000 of silence and
// is set again for 17000.
void VideoRelay::ArmSilence(User& u) {
    plat::Lifetime::Witness alive = u.lifetime.Watch();
    u.silenceTimer = loop_.ScheduleAt(
        u.lastHeard + limits_.silenceMs,
        [this, &u, alive] {
            if (alive.Gone()) return;
            // This timer has fired, so Remove must not cancel its id.
            u.silenceTimer = 0;
            if (loop_.Now() - u.lastHeard >= limits_.silenceMs) {
                Close(u, "silent");
            } else {
                ArmSilence(u);
            }
        },
        this);
}

void VideoRelay::Arrived(User& u) {
    plat::Lifetime::Witness alive = u.lifetime.Watch();
    std::vector<uint8_t> bytes = u.stream->TakeReceived();
    // Any bytes count as a sign of life, even part of a message or input from a refused user,
    // which is then thrown away.
    u.lastHeard = loop_.Now();
    if (u.closing) return;
    u.reader.Feed(bytes);
    while (!alive.Gone() && !u.closing) {
        std::optional<Message> m = u.reader.Next();
        if (!m) break;
        Handle(u, *m);
    }
    if (!alive.Gone() && u.reader.Broken()) Close(u, "bad message");
}

// Ping and Logout are handled before the log-in check and so work without a log-in. A second Login
// reaches the default case and closes the connection.
void VideoRelay::Handle(User& u, const Message& m) {
    if (m.type == MessageType::Ping) {
        ToControl(u, vcapshow::PlainMessage(MessageType::Ping));
        return;
    }
    if (m.type == MessageType::Logout) {
        Close(u, "logged out");
        return;
    }
    if (!u.loggedIn) {
        if (m.type == MessageType::Login) {
            LogIn(u, m);
        } else {
            Close(u, "not logged in");
        }
        return;
    }
    switch (m.type) {
        case MessageType::Bind:
            Bind(u, m.name);
            return;
        case MessageType::Unbind:
            Unbind(u, m.name);
            return;
        case MessageType::Header:
        case MessageType::Setting:
        case MessageType::Frame:
            Forward(u, m);
            return;
        default:
            Close(u, "unexpected message");
            return;
    }
}

void VideoRelay::LogIn(User& u, const Message& m) {
    auto refuse = [&](vcapshow::RefusalReason reason, const std::string& why) {
        log_("video refused " + m.name + ": " + why);
        ToControl(u, vcapshow::LoginReplyMessage(vcapshow::kRefused, reason));
        u.closing = true;
        // If the answer has already left, no drain need follow, so the user is closed here;
        // otherwise OnDrained does it.
        if (u.stream && u.stream->Flushed()) Close(u, "refused");
    };
    if (m.version != vcapshow::kProtocolVersion) {
        refuse(vcapshow::RefusalReason::BadVersion, "version " + std::to_string(m.version));
        return;
    }
    if (LoggedIn(m.name)) {
        refuse(vcapshow::RefusalReason::NameInUse, "name in use");
        return;
    }
    u.name = m.name;
    u.loggedIn = true;
    log_("video login " + u.name);
    ToControl(u, vcapshow::LoginReplyMessage(vcapshow::kLoggedIn));
    // Whoever bound the name before hears of it only when it binds them back.
}

// Adds the log line that Remove leaves out. A second report about the same user stops at the
// removed flag.
void VideoRelay::Close(User& u, const std::string& why) {
    if (u.removed) return;
    log_("video close " + u.Who() + ": " + why);
    Remove(u);
}

void VideoRelay::Remove(User& u) {
    if (u.removed) return;
    u.removed = true;
    std::string name = u.name;
    // A connection that never logged in is unknown to the others, so they need not be told.
    bool counted = u.loggedIn;
    if (u.silenceTimer != 0) loop_.Cancel(u.silenceTimer);
    // Take the user out first, so that the others see it gone.
    std::unique_ptr<User> gone;
    for (auto it = users_.begin(); it != users_.end(); ++it) {
        if (it->get() == &u) {
            gone = std::move(*it);
            users_.erase(it);
            break;
        }
    }
    if (!gone) return;
    // The caller, or the stream's own handler, may still be using the user: it goes when this
    // event ends.
    if (gone->stream) gone->stream->Close();
    User& kept = *gone;
    graveyard_.push_back(std::move(gone));
    // The first entry posts the clean-up; users added before it runs go with it.
    if (graveyard_.size() == 1) {
        loop_.Post([this] { graveyard_.clear(); }, this, lifetime_);
    }
    if (!counted) return;
    for (auto& other : users_) {
        // Only its partner can see a local user. Others may hold frames from a connection of the
        // same name, and those must stay.
        if (kept.local && other->name != kept.local->Partner()) continue;
        DropFramesBetween(*other, name);
        if (Binds(*other, name)) Tell(*other, name);
    }
}

// ---------------------------------------------------------------- bindings

VideoRelay::User* VideoRelay::Resolve(const User& viewer, const std::string& name) const {
    // A name means different users to different viewers. A local user whose partner is the viewer
    // wins over a connection of that name; one with another partner is skipped. If "east" is both
    // a connection and a local user with partner "west", then "west" gets the local user and
    // "north" the connection.
    User* found = nullptr;
    for (const auto& u : users_) {
        if (!u->loggedIn || u->name != name || u.get() == &viewer) continue;
        if (u->local) {
            if (u->local->Partner() == viewer.name && !viewer.local) return u.get();
        } else if (!found) {
            found = u.get();
        }
    }
    // A local user sees only its partner.
    if (viewer.local && found && found->name != viewer.local->Partner()) return nullptr;
    return found;
}

bool VideoRelay::Binds(const User& u, const std::string& name) const {
    return u.binds.count(name) != 0;
}

// The state depends on the other side: whether it has bound the viewer back, and whether its queue
// of the viewer's frames has overflowed. So "behind" tells a sender that its receiver is slow.
int16_t VideoRelay::View(const User& viewer, const std::string& name) const {
    const User* other = Resolve(viewer, name);
    if (!other || !Binds(*other, viewer.name)) return vcapshow::kStateWaiting;
    auto q = other->queues.find(viewer.name);
    if (q != other->queues.end() && q->second.behind) return vcapshow::kStateBehind;
    return vcapshow::kStateLinked;
}

void VideoRelay::Tell(User& viewer, const std::string& name) {
    auto it = viewer.binds.find(name);
    if (it == viewer.binds.end()) return;
    int16_t state = View(viewer, name);
    if (it->second == state) return;
    // Stored before anyone is told, so that a nested Tell compares with the new state.
    it->second = state;
    if (viewer.local) {
        if (viewer.local->OnPeerState) viewer.local->OnPeerState(state);
        return;
    }
    ToControl(viewer, vcapshow::PeerStateMessage(name, state));
}

void VideoRelay::TellBoth(User& a, User& b) {
    Tell(a, b.name);
    Tell(b, a.name);
}

void VideoRelay::Bind(User& u, const std::string& name) {
    // A bind to oneself, a repeated one or one over the limit is ignored without an answer.
    if (name == u.name || Binds(u, name)) return;
    if (u.binds.size() >= limits_.bindsPerUser) return;
    u.binds[name] = 0;
    log_("video bind " + u.name + " -> " + name);
    User* other = Resolve(u, name);
    // The local user hears of the bind before any state is told, so if it binds back at once, the
    // first state already shows the link. The callback can also remove users, hence the witness
    // and the second Resolve.
    if (other && other->local && other->local->OnBound) {
        plat::Lifetime::Witness alive = u.lifetime.Watch();
        other->local->OnBound();
        if (alive.Gone()) return;
        other = Resolve(u, name);
    }
    Tell(u, name);
    if (other) Tell(*other, u.name);
}

void VideoRelay::Unbind(User& u, const std::string& name) {
    if (!Binds(u, name)) return;
    u.binds.erase(name);
    log_("video unbind " + u.name + " -> " + name);
    DropFramesBetween(u, name);
    // The other side keeps its own bind and is told that it waits again. The user itself has no
    // bind left to report on.
    if (User* other = Resolve(u, name)) {
        DropFramesBetween(*other, u.name);
        Tell(*other, u.name);
    }
}

void VideoRelay::DropFramesBetween(User& receiver, const std::string& sender) {
    // The behind flag goes with the queue, so a new link starts without it.
    receiver.queues.erase(sender);
}

// ---------------------------------------------------------------- forwarding

void VideoRelay::Forward(User& from, const Message& m) {
    User* to = Resolve(from, m.name);
    // Without a bind on both sides the message is dropped silently.
    if (!to || !Binds(from, m.name) || !Binds(*to, from.name)) return;
    Message out = m;
    out.name = from.name;
    if (to->local) return;  // local users show nothing
    if (m.type != MessageType::Frame) {
        size_t size = vcapshow::EncodedSize(out);
        // A header or setting over the byte limit is dropped and the connection stays. With a
        // limit of 1000 and 900 waiting, 100 more bytes pass and 101 do not.
        if (to->controlBytes + size > limits_.controlBytes) return;
        // Counted before queuing, because ToControl may pump the message out and subtract it at
        // once.
        to->controlBytes += size;
        ToControl(*to, out);
        return;
    }
    User::Queue& q = to->queues[from.name];
    q.frames.push_back(vcapshow::EncodeMessage(out));
    // The oldest frame gives way to the newest: with a limit of 3, a fourth frame leaves 2, 3 and
    // 4. Only the first drop of a backlog tells the sender.
    if (q.frames.size() > limits_.framesPerSender) {
        q.frames.pop_front();
        ++framesDropped_;
        if (!q.behind) {
            q.behind = true;
            Tell(from, m.name);
        }
    }
    Pump(*to);
}

void VideoRelay::ToControl(User& u, const Message& m) {
    if (u.local || !u.stream) return;
    // Control messages are not dropped to make room; a full queue ends the connection.
    if (u.control.size() >= limits_.controlMessages) {
        Close(u, "not reading");
        return;
    }
    u.control.push_back(vcapshow::EncodeMessage(m));
    Pump(u);
}

// Control messages go ahead of frames. Sending stops at the high-water mark so that further frames
// wait in the queues here, where old ones can still be dropped.
void VideoRelay::Pump(User& u) {
    plat::Lifetime::Witness alive = u.lifetime.Watch();
    while (!alive.Gone() && u.stream &&
           u.stream->GetStatus() == plat::TcpStream::Status::Connected &&
           u.stream->Pending() < limits_.socketHighWater) {
        if (!u.control.empty()) {
            std::vector<uint8_t> bytes = std::move(u.control.front());
            u.control.pop_front();
            // Byte 4 of an encoded message is its type. Headers and settings are the ones Forward
            // counted, so only they are subtracted.
            if (!bytes.empty() && (bytes[4] == static_cast<uint8_t>(MessageType::Header) ||
                                   bytes[4] == static_cast<uint8_t>(MessageType::Setting))) {
                u.controlBytes -= std::min(u.controlBytes, bytes.size());
            }
            u.stream->Send(bytes);
            continue;
        }
        // Frames in turns: the first sender after the one served last.
        auto it = u.queues.upper_bound(u.lastSender);
        auto pick = u.queues.end();
        for (size_t i = 0; i < u.queues.size(); ++i, ++it) {
            if (it == u.queues.end()) it = u.queues.begin();
            if (!it->second.frames.empty()) {
                pick = it;
                break;
            }
        }
        if (pick == u.queues.end()) return;
        u.lastSender = pick->first;
        std::vector<uint8_t> bytes = std::move(pick->second.frames.front());
        pick->second.frames.pop_front();
        // The name is copied and the flag cleared before Send, after which the queue is not
        // touched again. The sender is told later, when View already finds the flag cleared.
        std::string sender = pick->first;
        bool caughtUp = pick->second.frames.empty() && pick->second.behind;
        if (caughtUp) pick->second.behind = false;
        u.stream->Send(bytes);
        if (alive.Gone()) return;
        if (caughtUp) {
            if (User* s = Resolve(u, sender)) Tell(*s, u.name);
        }
    }
}

}  // namespace videorelay
