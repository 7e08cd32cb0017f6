/*
 * Carries video frames between named users through a relay, over numbered channels. Login resolves
 * the host, connects and sends the name; the relay's reply then releases the bindings made so far.
 * Received bytes pass through Arrived and Handle into an event queue, which the program's loop
 * empties one event at a time, so handlers do not run inside the call that caused the event.
 * Outgoing frames wait in a backlog per channel until Pump hands them to the stream. Bindings
 * outlive a lost connection, but not a Logout.
 */
#include "video/vcapshow/p2p_socket.h"

#include <algorithm>
#include <array>
#include <deque>
#include <optional>

#include "platform/core/app.h"
#include "platform/core/lifetime.h"
#include "platform/net/resolver.h"
#include "platform/net/tcp.h"
#include "video/vcapshow/host.h"
#include "video/vcapshow/protocol.h"

namespace vcapshow {

// The link state decides which replies, timers and callbacks still count. Idle means that no
// lookup, stream or timer is left, which CloseLink sees to.
struct P2PSocket::Impl {
    enum class Link { Idle, Resolving, Connecting, LoggingIn, LoggedIn };
    // UpdateState derives the state from the user and the three flags, so a change to any of these
    // must be followed by a call to it.
    struct Channel {
        std::string user;
        bool linked = false;       // the relay reports the binding both ways
        bool relayBehind = false;  // the relay drops frames for the other user
        bool localBehind = false;  // the backlog here dropped a frame
        int16_t state = kStateFree;
        std::deque<std::vector<uint8_t>> backlog;  // encoded frame messages
    };
    // A LoginState event uses channel 0 and carries the log-in result in code; a PeerRequest
    // carries the channel's new state there. Only Frame events fill the bytes.
    struct Event {
        enum class Kind { LoginState, PeerRequest, Frame } kind;
        int16_t channel = 0;
        int16_t code = 0;
        std::vector<uint8_t> frame;
    };

    explicit Impl(P2PSocket& owner) : self(owner) {}

    void Login(const std::string& name);
    void Logout();
    std::string UserID(int16_t channel) const;
    int16_t PeerState(int16_t channel) const;
    void ConnectPeer(int16_t channel, const std::string& name);
    void DropPeer(int16_t channel);
    void SendHeader(int16_t channel, std::span<const uint8_t> header);
    void SendSetting(int16_t channel, int16_t setting);
    void SendFrame(int16_t channel, std::span<const uint8_t> frame);

    int16_t Count() const;
    Channel* At(int16_t channel);
    const Channel* At(int16_t channel) const;
    bool Attach();
    void ConnectTo(const std::string& address);
    void Connected();
    void Arrived();
    void Handle(const Message& m);
    void LoggedInNow();
    void Lost();
    void CloseLink();
    void Unlink();
    bool Write(const Message& m);
    void Pump();
    bool NameElsewhere(const std::string& name, int16_t except) const;
    void SetPeer(const std::string& name, int16_t relayState);
    void UpdateState(int16_t channel);
    void ClearChannel(int16_t channel);
    void QueueEvent(Event e);
    void DropQueuedFrames(int16_t channel);
    void DeliverOne();
    void ArmPing();

    // The control whose properties, trace and events these are.
    P2PSocket& self;
    plat::App* app_ = nullptr;
    plat::EventLoop* loop_ = nullptr;
    Link link_ = Link::Idle;
    std::string loginName_;
    std::string host_;
    int port_ = 0;
    std::unique_ptr<plat::NameResolver::Lookup> lookup_;
    std::unique_ptr<plat::TcpStream> stream_;
    MessageReader reader_;
    plat::EventLoop::TimerId loginTimer_ = 0;
    plat::EventLoop::TimerId pingTimer_ = 0;
    plat::Millis lastHeard_ = 0;
    std::array<Channel, kPeers> channels_{};
    // Index at which Pump starts its next search. It may equal the number of channels, as Pump
    // takes it modulo that number.
    size_t nextToSend_ = 0;
    std::deque<Event> events_;
    Counts counts_;
    // The log-in and ping timers hold a witness of this and do nothing once it is gone; posted
    // deliveries are tied to it too.
    plat::Lifetime lifetime_;
};

P2PSocket::P2PSocket(std::string name)
    : Control(plat::ControlKind::Custom, std::move(name)), impl_(std::make_unique<Impl>(*this)) {}

P2PSocket::~P2PSocket() {
    // Ends the timers, the lookup and the stream while the members they use still exist. The relay
    // gets no Logout message here.
    impl_->CloseLink();
}

std::unique_ptr<plat::Control> P2PSocket::CloneHidden() const {
    // The copy starts with an Impl of its own: no connection, no bound channels and no queued
    // events.
    auto p = std::make_unique<P2PSocket>(Name());
    CopyPropertiesTo(*p);
    p->ServerHost = ServerHost;
    p->ServerPort = ServerPort;
    p->UserCount = UserCount;
    return p;
}

void P2PSocket::Login(const std::string& name) {
    impl_->Login(name);
}

void P2PSocket::Logout() {
    impl_->Logout();
}

std::string P2PSocket::UserID(int16_t channel) const {
    return impl_->UserID(channel);
}

int16_t P2PSocket::PeerState(int16_t channel) const {
    return impl_->PeerState(channel);
}

void P2PSocket::ConnectPeer(int16_t channel, const std::string& name) {
    impl_->ConnectPeer(channel, name);
}

void P2PSocket::DropPeer(int16_t channel) {
    impl_->DropPeer(channel);
}

void P2PSocket::SendHeader(int16_t channel, std::span<const uint8_t> header) {
    impl_->SendHeader(channel, header);
}

void P2PSocket::SendSetting(int16_t channel, int16_t setting) {
    impl_->SendSetting(channel, setting);
}

void P2PSocket::SendFrame(int16_t channel, std::span<const uint8_t> frame) {
    impl_->SendFrame(channel, frame);
}

bool P2PSocket::LoggedIn() const {
    return impl_->link_ == Impl::Link::LoggedIn;
}

const P2PSocket::Counts& P2PSocket::Stats() const {
    return impl_->counts_;
}

// ---------------------------------------------------------------- channels by number

bool P2PSocket::Impl::Attach() {
    // Looked up until a window is found, then kept. The loop is set together with the program, so
    // a null loop_ means that the control has not been attached yet.
    if (!app_) {
        app_ = AppOf(self);
        if (app_) loop_ = &app_->Loop();
    }
    return app_ != nullptr;
}

int16_t P2PSocket::Impl::Count() const {
    // UserCount is a plain property that may hold any number, so it is limited here to the
    // channels that exist. Channels above it cannot be reached through At, yet the loops up to
    // kPeers still clear and unlink them.
    return std::clamp<int16_t>(self.UserCount, 0, kPeers);
}

P2PSocket::Impl::Channel* P2PSocket::Impl::At(int16_t channel) {
    if (channel < 1 || channel > Count()) return nullptr;
    return &channels_[static_cast<size_t>(channel - 1)];
}

const P2PSocket::Impl::Channel* P2PSocket::Impl::At(int16_t channel) const {
    return const_cast<Impl*>(this)->At(channel);
}

// ---------------------------------------------------------------- the members

void P2PSocket::Impl::Login(const std::string& name) {
    const bool attached = Attach();
    // The program's setting takes the place of the port set here; a port of 0 there says there
    // is no relay: the log-in fails below. The trace names the port the log-in goes to.
    const int port =
        attached ? app_->Config().videoPort.value_or(self.ServerPort) : self.ServerPort;
    TraceCall(self, "video login " + self.ServerHost + ":" + std::to_string(port) +
                        " peers=" + std::to_string(self.UserCount) + " " + name);
    if (!attached) return;
    if (link_ != Link::Idle && name == loginName_ && self.ServerHost == host_ && port == port_) {
        // Already there, or on the way: the answer is the one the log-in has or will have.
        if (link_ == Link::LoggedIn) QueueEvent({Event::Kind::LoginState, 0, kLoggedIn, {}});
        return;
    }
    // The bound names stay on their channels and only their link goes, so that LoggedInNow can
    // bind them again at the new log-in.
    CloseLink();
    Unlink();
    loginName_ = name;
    host_ = self.ServerHost;
    port_ = port;
    // The refusal arrives as an event, like every other log-in result. The link stays Idle, so a
    // repeated call with the same name is tried afresh and not taken for one on the way.
    if (!ValidName(name) || host_.empty() || port <= 0 || port > 65535) {
        QueueEvent({Event::Kind::LoginState, 0, kRefused, {}});
        return;
    }
    plat::Lifetime::Witness alive = lifetime_.Watch();
    // One deadline covers the lookup, the connection and the relay's reply together. LoggedInNow
    // and CloseLink cancel it, so it fires only for a log-in still on the way.
    loginTimer_ = loop_->ScheduleAt(
        loop_->Now() + kLoginTimeoutMs,
        [this, alive] {
            if (alive.Gone()) return;
            loginTimer_ = 0;
            if (link_ != Link::LoggedIn && link_ != Link::Idle) Lost();
        },
        app_);
    // A numeric address needs no lookup.
    if (plat::IsDottedIPv4(host_)) {
        ConnectTo(host_);
        return;
    }
    link_ = Link::Resolving;
    lookup_ = app_->Resolver().Resolve(host_, [this](std::optional<std::string> address) {
        lookup_.reset();
        // An answer counts only while the lookup is what the log-in waits for.
        if (link_ != Link::Resolving) return;
        if (address) {
            ConnectTo(*address);
        } else {
            Lost();
        }
    });
}

void P2PSocket::Impl::Logout() {
    TraceCall(self, "video logout");
    // Must go out before CloseLink, which destroys the stream.
    if (link_ == Link::LoggedIn) Write(PlainMessage(MessageType::Logout));
    CloseLink();
    loginName_.clear();
    // With the link already Idle, ClearChannel sends no Unbind for each name; the Logout message
    // has ended the session. All channels are cleared, including those above UserCount.
    for (int16_t c = 1; c <= kPeers; ++c)
        ClearChannel(c);
}

std::string P2PSocket::Impl::UserID(int16_t channel) const {
    const Channel* ch = At(channel);
    return ch ? ch->user : std::string();
}

int16_t P2PSocket::Impl::PeerState(int16_t channel) const {
    const Channel* ch = At(channel);
    return ch ? ch->state : kStateFree;
}

void P2PSocket::Impl::ConnectPeer(int16_t channel, const std::string& name) {
    Channel* ch = At(channel);
    if (!ch) return;
    TraceCall(self, "video connect peer " + std::to_string(channel) + " " + name);
    Attach();
    // An unusable name leaves the channel's present user bound, and asking again for the same user
    // changes nothing.
    if (!ValidName(name) || ch->user == name) return;
    // Releases the former user first: otherwise frames of theirs still queued for delivery would
    // reach the handler under the new user's channel.
    if (!ch->user.empty()) ClearChannel(channel);
    ch->user = name;
    // A user bound on another channel already shares that channel's link.
    for (int16_t other = 1; other <= kPeers; ++other) {
        const Channel& o = channels_[static_cast<size_t>(other - 1)];
        if (other != channel && o.user == name) {
            ch->linked = o.linked;
            ch->relayBehind = o.relayBehind;
        }
    }
    UpdateState(channel);
    // The relay is told of each name once, however many channels carry it. While logged out
    // nothing is sent; LoggedInNow makes up for it.
    if (link_ == Link::LoggedIn && !NameElsewhere(name, channel)) {
        Write(NameMessage(MessageType::Bind, name));
    }
}

void P2PSocket::Impl::DropPeer(int16_t channel) {
    if (!At(channel)) return;
    TraceCall(self, "video drop peer " + std::to_string(channel));
    ClearChannel(channel);
}

void P2PSocket::Impl::SendHeader(int16_t channel, std::span<const uint8_t> header) {
    Channel* ch = At(channel);
    if (!ch || ch->state < 10 || link_ != Link::LoggedIn || header.empty()) return;
    // Counts the longest possible name instead of this user's, so the limit does not depend on who
    // is bound.
    if (header.size() + kMaxNameBytes + 2 > kMaxMessageBytes) return;
    Write(HeaderMessage(ch->user, std::vector<uint8_t>(header.begin(), header.end())));
}

void P2PSocket::Impl::SendSetting(int16_t channel, int16_t setting) {
    Channel* ch = At(channel);
    if (!ch || ch->state < 10 || link_ != Link::LoggedIn) return;
    Write(SettingMessage(ch->user, setting));
}

void P2PSocket::Impl::SendFrame(int16_t channel, std::span<const uint8_t> frame) {
    Channel* ch = At(channel);
    if (!ch || ch->state < 10 || link_ != Link::LoggedIn || frame.empty()) return;
    if (frame.size() + kMaxNameBytes + 2 > kMaxMessageBytes) return;
    // A full backlog gives up its oldest frame, so the newest pictures are the ones that go out.
    // The channel then counts as behind until Pump has emptied its backlog.
    if (ch->backlog.size() >= kSendBacklog) {
        ch->backlog.pop_front();
        ++counts_.framesDropped;
        ch->localBehind = true;
        UpdateState(channel);
    }
    ch->backlog.push_back(
        EncodeMessage(FrameMessage(ch->user, std::vector<uint8_t>(frame.begin(), frame.end()))));
    // Tries at once; what the stream has no room for waits for OnDrained.
    Pump();
}

// ---------------------------------------------------------------- the connection

void P2PSocket::Impl::ConnectTo(const std::string& address) {
    // Set before Connect, because Lost ignores an Idle link and a connection that fails at once
    // would go unreported.
    link_ = Link::Connecting;
    stream_ = std::make_unique<plat::TcpStream>(*loop_, app_);
    stream_->SetReadLimit(kReadBytesPerPass);
    stream_->OnConnected = [this] { Connected(); };
    stream_->OnData = [this](size_t) { Arrived(); };
    stream_->OnDrained = [this] { Pump(); };
    stream_->OnPeerClosed = [this] { Lost(); };
    stream_->OnError = [this](const std::string&) { Lost(); };
    if (!stream_->Connect(address, port_)) Lost();
}

void P2PSocket::Impl::Connected() {
    link_ = Link::LoggingIn;
    // The silence is measured from here until the first bytes arrive.
    lastHeard_ = loop_->Now();
    Write(LoginMessage(loginName_));
}

void P2PSocket::Impl::Arrived() {
    if (!stream_) return;
    std::vector<uint8_t> bytes = stream_->TakeReceived();
    // Any bytes count as a sign of life, even part of a message.
    lastHeard_ = loop_->Now();
    reader_.Feed(bytes);
    // Handling a message can lose the connection, which also replaces the reader, so the link is
    // tested before each further message.
    while (link_ != Link::Idle) {
        std::optional<Message> m = reader_.Next();
        if (!m) break;
        Handle(*m);
    }
    // A message that does not parse, or one over the limit, ends the connection.
    if (link_ != Link::Idle && reader_.Broken()) Lost();
}

void P2PSocket::Impl::Handle(const Message& m) {
    switch (m.type) {
        case MessageType::LoginReply:
            // A reply outside the log-in phase is ignored; a second one would otherwise announce
            // the log-in and start the ping timer again.
            if (link_ != Link::LoggingIn) return;
            if (m.state == kLoggedIn) {
                LoggedInNow();
            } else {
                Lost();
            }
            return;
        case MessageType::PeerState:
            if (link_ == Link::LoggedIn) SetPeer(m.name, m.state);
            return;
        case MessageType::Frame: {
            if (link_ != Link::LoggedIn) return;
            // The frame goes to the lowest matching channel only: a user bound on channels 1 and
            // 3, both linked, is shown on 1. A frame from a user without a linked channel is
            // discarded.
            for (int16_t c = 1; c <= Count(); ++c) {
                const Channel& ch = channels_[static_cast<size_t>(c - 1)];
                if (ch.user == m.name && ch.state >= 10) {
                    QueueEvent({Event::Kind::Frame, c, 0, m.bytes});
                    return;
                }
            }
            return;
        }
        default:
            // Pings only keep the connection alive; headers and settings of other users are
            // not used here.
            return;
    }
}

void P2PSocket::Impl::LoggedInNow() {
    link_ = Link::LoggedIn;
    if (loginTimer_ != 0) loop_->Cancel(loginTimer_);
    loginTimer_ = 0;
    QueueEvent({Event::Kind::LoginState, 0, kLoggedIn, {}});
    // The bindings made while logged out go now, each name once.
    for (int16_t c = 1; c <= kPeers; ++c) {
        const std::string& user = channels_[static_cast<size_t>(c - 1)].user;
        if (user.empty()) continue;
        // With the users A, B, A on channels 1 to 3, Bind is sent for channels 1 and 2 and skipped
        // for 3.
        bool earlier = false;
        for (int16_t o = 1; o < c; ++o)
            earlier = earlier || channels_[static_cast<size_t>(o - 1)].user == user;
        // A failed write means the connection cannot be used, so the remaining names and the ping
        // timer are left alone.
        if (!earlier && !Write(NameMessage(MessageType::Bind, user))) return;
    }
    ArmPing();
}

// Schedules a single ping; each one that is written arms the next, so the chain ends by itself
// when the link goes. Silence is checked at ping times only, so a dead connection is noticed at
// the first ping due once kSilenceMs have passed without bytes.
void P2PSocket::Impl::ArmPing() {
    plat::Lifetime::Witness alive = lifetime_.Watch();
    pingTimer_ = loop_->ScheduleAt(
        loop_->Now() + kPingMs,
        [this, alive] {
            if (alive.Gone()) return;
            pingTimer_ = 0;
            if (link_ != Link::LoggedIn) return;
            if (loop_->Now() - lastHeard_ >= kSilenceMs) {
                Lost();
                return;
            }
            if (Write(PlainMessage(MessageType::Ping))) ArmPing();
        },
        app_);
}

void P2PSocket::Impl::Lost() {
    // Several callbacks can report the same failure; only the first gets past this test, so the
    // program hears of one refusal.
    if (link_ == Link::Idle) return;
    CloseLink();
    Unlink();
    QueueEvent({Event::Kind::LoginState, 0, kRefused, {}});
}

// Puts down the connection without telling the relay or the program; callers add the messages and
// events they need. It may be called before the control was attached and when nothing is open.
void P2PSocket::Impl::CloseLink() {
    link_ = Link::Idle;
    lookup_.reset();
    stream_.reset();
    // A half-received message must not be joined to the first bytes of the next connection.
    reader_ = MessageReader();
    if (loop_) {
        if (loginTimer_ != 0) loop_->Cancel(loginTimer_);
        if (pingTimer_ != 0) loop_->Cancel(pingTimer_);
    }
    loginTimer_ = pingTimer_ = 0;
}

void P2PSocket::Impl::Unlink() {
    // Without a connection every bound channel waits again.
    for (int16_t c = 1; c <= kPeers; ++c) {
        Channel& ch = channels_[static_cast<size_t>(c - 1)];
        ch.linked = ch.relayBehind = ch.localBehind = false;
        // Frames encoded for the old connection are not kept for the next one.
        ch.backlog.clear();
        UpdateState(c);
    }
}

// False tells the caller that the connection can no longer be used, not that a single message was
// left out.
bool P2PSocket::Impl::Write(const Message& m) {
    if (!stream_ || stream_->GetStatus() != plat::TcpStream::Status::Connected) return false;
    bool control = m.type == MessageType::Header || m.type == MessageType::Setting;
    // Headers and settings are skipped while much is still unsent. That counts as success, since
    // the connection itself still works.
    if (control && stream_->Pending() > kControlLimit) return true;
    stream_->Send(EncodeMessage(m));
    // A callback run during Send may have called Lost, which destroys the stream.
    return stream_ != nullptr;
}

void P2PSocket::Impl::Pump() {
    // Filling the stream only up to the high-water mark keeps later frames in the backlogs, where
    // SendFrame can still replace old ones. The stream is tested anew each round because a Send
    // may have ended the connection.
    while (stream_ && link_ == Link::LoggedIn && stream_->Pending() < kSocketHighWater) {
        Channel* next = nullptr;
        int16_t number = 0;
        for (size_t i = 0; i < channels_.size() && !next; ++i) {
            // Starts after the channel served last, so a busy channel cannot hold up the others:
            // after index 0 has sent, index 1 is looked at first and 0 last.
            size_t k = (nextToSend_ + i) % channels_.size();
            if (!channels_[k].backlog.empty()) {
                next = &channels_[k];
                number = static_cast<int16_t>(k + 1);
                nextToSend_ = k + 1;
            }
        }
        if (!next) return;
        std::vector<uint8_t> bytes = std::move(next->backlog.front());
        next->backlog.pop_front();
        ++counts_.framesSent;
        // The mark goes only when the backlog is empty, not as soon as one place is free, which
        // keeps the state from flickering with every frame.
        if (next->backlog.empty() && next->localBehind) {
            next->localBehind = false;
            UpdateState(number);
        }
        stream_->Send(bytes);
    }
}

// ---------------------------------------------------------------- channels and events

bool P2PSocket::Impl::NameElsewhere(const std::string& name, int16_t except) const {
    for (int16_t c = 1; c <= kPeers; ++c) {
        if (c != except && channels_[static_cast<size_t>(c - 1)].user == name) return true;
    }
    return false;
}

void P2PSocket::Impl::SetPeer(const std::string& name, int16_t relayState) {
    for (int16_t c = 1; c <= kPeers; ++c) {
        Channel& ch = channels_[static_cast<size_t>(c - 1)];
        if (ch.user != name) continue;
        ch.linked = relayState >= 10;
        ch.relayBehind = relayState == kStateBehind;
        // An unlinked user can receive nothing, so waiting frames go, and with them the reason to
        // count as behind.
        if (!ch.linked) {
            ch.localBehind = false;
            ch.backlog.clear();
        }
        UpdateState(c);
    }
}

void P2PSocket::Impl::UpdateState(int16_t channel) {
    Channel& ch = channels_[static_cast<size_t>(channel - 1)];
    // The first condition that holds wins: a channel without a user is free whatever its flags
    // say, and an unlinked one waits even if marked as behind.
    int16_t state = ch.user.empty()                    ? kStateFree
                    : !ch.linked                       ? kStateWaiting
                    : ch.relayBehind || ch.localBehind ? kStateBehind
                                                       : kStateLinked;
    // Only a change is announced. The state is stored before its event is delivered, so a handler
    // that asks PeerState may already see a later state than the one it was passed.
    if (state == ch.state) return;
    ch.state = state;
    QueueEvent({Event::Kind::PeerRequest, channel, state, {}});
}

void P2PSocket::Impl::ClearChannel(int16_t channel) {
    Channel& ch = channels_[static_cast<size_t>(channel - 1)];
    if (ch.user.empty()) return;
    // Kept aside for the Unbind below, as the channel must be empty before its new state is worked
    // out.
    std::string name = std::move(ch.user);
    ch.user.clear();
    ch.linked = ch.relayBehind = ch.localBehind = false;
    ch.backlog.clear();
    DropQueuedFrames(channel);
    UpdateState(channel);
    // With the same user on channels 1 and 2, dropping 1 sends nothing; dropping 2 afterwards
    // sends the Unbind.
    if (link_ == Link::LoggedIn && !NameElsewhere(name, channel)) {
        Write(NameMessage(MessageType::Unbind, name));
    }
}

void P2PSocket::Impl::QueueEvent(Event e) {
    // Without a loop nothing could deliver the event, so it is discarded.
    if (!loop_) return;
    if (e.kind == Event::Kind::Frame) {
        size_t waiting = 0;
        for (const Event& q : events_)
            waiting += q.kind == Event::Kind::Frame && q.channel == e.channel ? 1 : 0;
        // A slow handler costs the channel its oldest waiting frame, while log-in and state events
        // are never thrown out to make room.
        if (waiting >= kUndelivered) {
            auto oldest = std::find_if(events_.begin(), events_.end(), [&](const Event& q) {
                return q.kind == Event::Kind::Frame && q.channel == e.channel;
            });
            events_.erase(oldest);
            ++counts_.framesUndelivered;
        }
    }
    events_.push_back(std::move(e));
    // One delivery is posted for each event. Frames removed from the queue leave their deliveries
    // behind, so there can be more deliveries than events.
    loop_->Post([this] { DeliverOne(); }, app_, lifetime_);
}

void P2PSocket::Impl::DropQueuedFrames(int16_t channel) {
    std::erase_if(events_, [&](const Event& q) {
        return q.kind == Event::Kind::Frame && q.channel == channel;
    });
}

void P2PSocket::Impl::DeliverOne() {
    // Happens when the event meant for this delivery was removed or an earlier delivery took it.
    if (events_.empty()) return;
    Event e = std::move(events_.front());
    // Taken off the queue before the handler runs, since a handler may call Login or DropPeer and
    // so change the queue.
    events_.pop_front();
    switch (e.kind) {
        case Event::Kind::LoginState:
            if (self.OnVideoLoginState) self.OnVideoLoginState(e.code);
            break;
        case Event::Kind::PeerRequest:
            if (self.OnPeerRequest) self.OnPeerRequest(e.channel, e.code);
            break;
        case Event::Kind::Frame:
            // Counts frames that reach this point, whether or not a handler is set.
            ++counts_.framesReceived;
            if (self.OnPeerFrame) self.OnPeerFrame(e.channel, e.frame);
            break;
    }
}

}  // namespace vcapshow
