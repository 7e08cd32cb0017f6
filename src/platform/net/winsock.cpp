/*
 * Gives a TcpStream the states and events of a socket control. Connect looks the remote host up
 * when it is a name and passes the address to ConnectTo; from there the stream's handlers move
 * state_ on and raise the matching event. Each handler sets the state before it calls out, so the
 * callee sees the new one. Close returns to kClosed, the one state from which Connect may start.
 */
#include "platform/net/winsock.h"

#include "platform/core/app.h"
#include "platform/core/errors.h"

namespace plat {

Winsock::Winsock(App& app, std::string name)
    : app_(&app), name_(std::move(name)), stream_(app.Loop(), &app) {
    stream_.OnConnected = [this] {
        state_ = kConnected;
        if (OnConnect) OnConnect();
    };
    stream_.OnData = [this](size_t n) {
        if (OnDataArrival) OnDataArrival(static_cast<int32_t>(n));
    };
    stream_.OnPeerClosed = [this] {
        state_ = kClosing;
        if (OnClose) OnClose();
    };
    stream_.OnError = [this](const std::string& what) {
        state_ = kError;
        if (OnError) OnError(kErrorRefused, what);
    };
}

Winsock::~Winsock() = default;

void Winsock::Connect() {
    if (state_ != kClosed) {
        throw RuntimeError(40020, name_ + ": invalid operation at current state");
    }
    if (remotePort_ < 0 || remotePort_ > 65535) {
        throw RuntimeError(380, name_ + ": invalid port");
    }
    state_ = kConnecting;
    if (IsDottedIPv4(remoteHost_)) {
        ConnectTo(remoteHost_);
        return;
    }
    std::string host = remoteHost_;
    // Holding the look-up in lookup_ lets Close cancel it.
    lookup_ = app_->Resolver().Resolve(host, [this, host](std::optional<std::string> address) {
        if (state_ != kConnecting) return;
        if (address) {
            ConnectTo(*address);
            return;
        }
        state_ = kError;
        if (OnError) OnError(kErrorHostNotFound, "host not found: " + host);
    });
}

void Winsock::ConnectTo(const std::string& address) {
    if (!stream_.Connect(address, remotePort_)) {
        state_ = kError;
        std::string what = stream_.LastError();
        // Posted so that OnError is not raised inside ConnectTo; a Close in between changes state_
        // and silences it.
        app_->Loop().Post(
            [this, what] {
                if (state_ == kError && OnError) OnError(kErrorHostNotFound, what);
            },
            app_, lifetime_);
        return;
    }
    // A connection made at once counts as kConnected already, so SendData works before OnConnect
    // is raised.
    if (stream_.GetStatus() == TcpStream::Status::Connected) state_ = kConnected;
}

void Winsock::Close() {
    // The look-up goes first, so no late answer can open the stream again.
    lookup_.reset();
    stream_.Close();
    state_ = kClosed;
}

void Winsock::SendData(std::span<const uint8_t> bytes) {
    if (state_ != kConnected) {
        throw RuntimeError(RuntimeError::kWrongSocketState,
                           name_ + ": wrong protocol or connection state");
    }
    stream_.Send(bytes);
}

std::vector<uint8_t> Winsock::GetData() {
    return stream_.TakeReceived();
}

}  // namespace plat
