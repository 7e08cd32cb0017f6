#include "video/vcapshow/p2p_socket.h"

#include <algorithm>

#include "platform/core/app.h"
#include "video/vcapshow/host.h"

namespace vcapshow {

P2PSocket::P2PSocket(std::string name) : Control(plat::ControlKind::Custom, std::move(name)) {}

P2PSocket::~P2PSocket() {
    CloseLink();
}

std::unique_ptr<plat::Control> P2PSocket::CloneHidden() const {
    auto p = std::make_unique<P2PSocket>(Name());
    CopyPropertiesTo(*p);
    p->ServerHost = ServerHost;
    p->ServerPort = ServerPort;
    p->UserCount = UserCount;
    return p;
}

bool P2PSocket::Attach() {
    if (!app_) {
        app_ = AppOf(*this);
        if (app_) loop_ = &app_->Loop();
    }
    return app_ != nullptr;
}

int16_t P2PSocket::Count() const {
    return std::clamp<int16_t>(UserCount, 0, kPeers);
}

P2PSocket::Channel* P2PSocket::At(int16_t channel) {
    if (channel < 1 || channel > Count()) return nullptr;
    return &channels_[static_cast<size_t>(channel - 1)];
}

const P2PSocket::Channel* P2PSocket::At(int16_t channel) const {
    return const_cast<P2PSocket*>(this)->At(channel);
}

// ---------------------------------------------------------------- the members

void P2PSocket::Login(const std::string& name) {
    TraceCall(*this, "video login " + ServerHost + ":" + std::to_string(ServerPort) +
                         " peers=" + std::to_string(UserCount) + " " + name);
    if (!Attach()) return;
    int port = app_->Config().videoPort > 0 ? app_->Config().videoPort : ServerPort;
    if (link_ != Link::Idle && name == loginName_ && ServerHost == host_ && port == port_) {
        // Already there, or on the way: the answer is the one the log-in has or will have.
        if (link_ == Link::LoggedIn) QueueEvent({Event::Kind::LoginState, 0, kLoggedIn, {}});
        return;
    }
    CloseLink();
    Unlink();
    loginName_ = name;
    host_ = ServerHost;
    port_ = port;
    if (!ValidName(name) || host_.empty() || port <= 0 || port > 65535) {
        QueueEvent({Event::Kind::LoginState, 0, kRefused, {}});
        return;
    }
    plat::Lifetime::Witness alive = lifetime_.Watch();
    loginTimer_ = loop_->ScheduleAt(
        loop_->Now() + kLoginTimeoutMs,
        [this, alive] {
            if (alive.Gone()) return;
            loginTimer_ = 0;
            if (link_ != Link::LoggedIn && link_ != Link::Idle) Lost();
        },
        app_);
    if (plat::IsDottedIPv4(host_)) {
        ConnectTo(host_);
        return;
    }
    link_ = Link::Resolving;
    lookup_ = app_->Resolver().Resolve(host_, [this](std::optional<std::string> address) {
        lookup_.reset();
        if (link_ != Link::Resolving) return;
        if (address) {
            ConnectTo(*address);
        } else {
            Lost();
        }
    });
}

void P2PSocket::Logout() {
    TraceCall(*this, "video logout");
    if (link_ == Link::LoggedIn) Write(PlainMessage(MessageType::Logout));
    CloseLink();
    loginName_.clear();
    for (int16_t c = 1; c <= kPeers; ++c)
        ClearChannel(c);
}

std::string P2PSocket::UserID(int16_t channel) const {
    const Channel* ch = At(channel);
    return ch ? ch->user : std::string();
}

int16_t P2PSocket::PeerState(int16_t channel) const {
    const Channel* ch = At(channel);
    return ch ? ch->state : kStateFree;
}

void P2PSocket::ConnectPeer(int16_t channel, const std::string& name) {
    Channel* ch = At(channel);
    if (!ch) return;
    TraceCall(*this, "video connect peer " + std::to_string(channel) + " " + name);
    Attach();
    if (!ValidName(name) || ch->user == name) return;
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
    if (link_ == Link::LoggedIn && !NameElsewhere(name, channel)) {
        Write(NameMessage(MessageType::Bind, name));
    }
}

void P2PSocket::DropPeer(int16_t channel) {
    if (!At(channel)) return;
    TraceCall(*this, "video drop peer " + std::to_string(channel));
    ClearChannel(channel);
}

void P2PSocket::SendHeader(int16_t channel, std::span<const uint8_t> header) {
    Channel* ch = At(channel);
    if (!ch || ch->state < 10 || link_ != Link::LoggedIn || header.empty()) return;
    if (header.size() + kMaxNameBytes + 2 > kMaxMessageBytes) return;
    Write(HeaderMessage(ch->user, std::vector<uint8_t>(header.begin(), header.end())));
}

void P2PSocket::SendSetting(int16_t channel, int16_t setting) {
    Channel* ch = At(channel);
    if (!ch || ch->state < 10 || link_ != Link::LoggedIn) return;
    Write(SettingMessage(ch->user, setting));
}

void P2PSocket::SendFrame(int16_t channel, std::span<const uint8_t> frame) {
    Channel* ch = At(channel);
    if (!ch || ch->state < 10 || link_ != Link::LoggedIn || frame.empty()) return;
    if (frame.size() + kMaxNameBytes + 2 > kMaxMessageBytes) return;
    if (ch->backlog.size() >= kSendBacklog) {
        ch->backlog.pop_front();
        ++counts_.framesDropped;
        ch->localBehind = true;
        UpdateState(channel);
    }
    ch->backlog.push_back(
        EncodeMessage(FrameMessage(ch->user, std::vector<uint8_t>(frame.begin(), frame.end()))));
    Pump();
}

// ---------------------------------------------------------------- the connection

void P2PSocket::ConnectTo(const std::string& address) {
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

void P2PSocket::Connected() {
    link_ = Link::LoggingIn;
    lastHeard_ = loop_->Now();
    Write(LoginMessage(loginName_));
}

void P2PSocket::Arrived() {
    if (!stream_) return;
    std::vector<uint8_t> bytes = stream_->TakeReceived();
    lastHeard_ = loop_->Now();
    reader_.Feed(bytes);
    while (link_ != Link::Idle) {
        std::optional<Message> m = reader_.Next();
        if (!m) break;
        Handle(*m);
    }
    // A message that does not parse, or one over the limit, ends the connection.
    if (link_ != Link::Idle && reader_.Broken()) Lost();
}

void P2PSocket::Handle(const Message& m) {
    switch (m.type) {
        case MessageType::LoginReply:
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

void P2PSocket::LoggedInNow() {
    link_ = Link::LoggedIn;
    if (loginTimer_ != 0) loop_->Cancel(loginTimer_);
    loginTimer_ = 0;
    QueueEvent({Event::Kind::LoginState, 0, kLoggedIn, {}});
    // The bindings made while logged out go now, each name once.
    for (int16_t c = 1; c <= kPeers; ++c) {
        const std::string& user = channels_[static_cast<size_t>(c - 1)].user;
        if (user.empty()) continue;
        bool earlier = false;
        for (int16_t o = 1; o < c; ++o)
            earlier = earlier || channels_[static_cast<size_t>(o - 1)].user == user;
        if (!earlier && !Write(NameMessage(MessageType::Bind, user))) return;
    }
    ArmPing();
}

void P2PSocket::ArmPing() {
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

void P2PSocket::Lost() {
    if (link_ == Link::Idle) return;
    CloseLink();
    Unlink();
    QueueEvent({Event::Kind::LoginState, 0, kRefused, {}});
}

void P2PSocket::CloseLink() {
    link_ = Link::Idle;
    lookup_.reset();
    stream_.reset();
    reader_ = MessageReader();
    if (loop_) {
        if (loginTimer_ != 0) loop_->Cancel(loginTimer_);
        if (pingTimer_ != 0) loop_->Cancel(pingTimer_);
    }
    loginTimer_ = pingTimer_ = 0;
}

void P2PSocket::Unlink() {
    // Without a connection every bound channel waits again.
    for (int16_t c = 1; c <= kPeers; ++c) {
        Channel& ch = channels_[static_cast<size_t>(c - 1)];
        ch.linked = ch.relayBehind = ch.localBehind = false;
        ch.backlog.clear();
        UpdateState(c);
    }
}

bool P2PSocket::Write(const Message& m) {
    if (!stream_ || stream_->GetStatus() != plat::TcpStream::Status::Connected) return false;
    bool control = m.type == MessageType::Header || m.type == MessageType::Setting;
    if (control && stream_->Pending() > kControlLimit) return true;
    stream_->Send(EncodeMessage(m));
    return stream_ != nullptr;
}

void P2PSocket::Pump() {
    while (stream_ && link_ == Link::LoggedIn && stream_->Pending() < kSocketHighWater) {
        Channel* next = nullptr;
        int16_t number = 0;
        for (size_t i = 0; i < channels_.size() && !next; ++i) {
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
        if (next->backlog.empty() && next->localBehind) {
            next->localBehind = false;
            UpdateState(number);
        }
        stream_->Send(bytes);
    }
}

// ---------------------------------------------------------------- channels and events

bool P2PSocket::NameElsewhere(const std::string& name, int16_t except) const {
    for (int16_t c = 1; c <= kPeers; ++c) {
        if (c != except && channels_[static_cast<size_t>(c - 1)].user == name) return true;
    }
    return false;
}

void P2PSocket::SetPeer(const std::string& name, int16_t relayState) {
    for (int16_t c = 1; c <= kPeers; ++c) {
        Channel& ch = channels_[static_cast<size_t>(c - 1)];
        if (ch.user != name) continue;
        ch.linked = relayState >= 10;
        ch.relayBehind = relayState == kStateBehind;
        if (!ch.linked) {
            ch.localBehind = false;
            ch.backlog.clear();
        }
        UpdateState(c);
    }
}

void P2PSocket::UpdateState(int16_t channel) {
    Channel& ch = channels_[static_cast<size_t>(channel - 1)];
    int16_t state = ch.user.empty()                    ? kStateFree
                    : !ch.linked                       ? kStateWaiting
                    : ch.relayBehind || ch.localBehind ? kStateBehind
                                                       : kStateLinked;
    if (state == ch.state) return;
    ch.state = state;
    QueueEvent({Event::Kind::PeerRequest, channel, state, {}});
}

void P2PSocket::ClearChannel(int16_t channel) {
    Channel& ch = channels_[static_cast<size_t>(channel - 1)];
    if (ch.user.empty()) return;
    std::string name = std::move(ch.user);
    ch.user.clear();
    ch.linked = ch.relayBehind = ch.localBehind = false;
    ch.backlog.clear();
    DropQueuedFrames(channel);
    UpdateState(channel);
    if (link_ == Link::LoggedIn && !NameElsewhere(name, channel)) {
        Write(NameMessage(MessageType::Unbind, name));
    }
}

void P2PSocket::QueueEvent(Event e) {
    if (!loop_) return;
    if (e.kind == Event::Kind::Frame) {
        size_t waiting = 0;
        for (const Event& q : events_)
            waiting += q.kind == Event::Kind::Frame && q.channel == e.channel ? 1 : 0;
        if (waiting >= kUndelivered) {
            auto oldest = std::find_if(events_.begin(), events_.end(), [&](const Event& q) {
                return q.kind == Event::Kind::Frame && q.channel == e.channel;
            });
            events_.erase(oldest);
            ++counts_.framesUndelivered;
        }
    }
    events_.push_back(std::move(e));
    loop_->Post([this] { DeliverOne(); }, app_, lifetime_);
}

void P2PSocket::DropQueuedFrames(int16_t channel) {
    std::erase_if(events_, [&](const Event& q) {
        return q.kind == Event::Kind::Frame && q.channel == channel;
    });
}

void P2PSocket::DeliverOne() {
    if (events_.empty()) return;
    Event e = std::move(events_.front());
    events_.pop_front();
    switch (e.kind) {
        case Event::Kind::LoginState:
            if (OnVideoLoginState) OnVideoLoginState(e.code);
            break;
        case Event::Kind::PeerRequest:
            if (OnPeerRequest) OnPeerRequest(e.channel, e.code);
            break;
        case Event::Kind::Frame:
            ++counts_.framesReceived;
            if (OnPeerFrame) OnPeerFrame(e.channel, e.frame);
            break;
    }
}

}  // namespace vcapshow
