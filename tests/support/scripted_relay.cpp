/*
 * Plays the far end of the relay protocol for a test: a listener wraps each accepted descriptor in
 * a connection that records what arrives and sends what the test asks. A normal connection gives
 * its descriptor to the stream, whose data callback feeds the reader, answers log-ins and pings
 * and stores the messages. A deaf one keeps the bare descriptor in deafFd_, sets no callbacks and
 * writes straight to the socket. A non-negative deafFd_ selects that second path.
 */
#include "support/scripted_relay.h"

#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace test {

using vcapshow::Message;
using vcapshow::MessageType;

RelayConnection::RelayConnection(plat::EventLoop& loop, int fd, bool answerLogin, bool deaf)
    : stream_(loop, this), answerLogin_(answerLogin) {
    if (deaf) {
        // The log-in is taken as made: the answer goes out at once and nothing is read again.
        deafFd_ = fd;
        // A small receive buffer fills after little data, so the client's own sends back up early.
        int small = 4096;
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        if (answerLogin_) SendBytes(vcapshow::EncodeMessage(vcapshow::LoginReplyMessage(2)));
        return;
    }
    stream_.OnData = [this](size_t) { Take(stream_.TakeReceived()); };
    stream_.OnPeerClosed = [this] {
        closed_ = true;
        stream_.Close();
    };
    stream_.OnError = [this](const std::string&) { closed_ = true; };
    stream_.Adopt(fd);
}

RelayConnection::~RelayConnection() {
    if (deafFd_ >= 0) ::close(deafFd_);
}

void RelayConnection::Take(const std::vector<uint8_t>& bytes) {
    reader_.Feed(bytes);
    while (std::optional<Message> m = reader_.Next()) {
        if (m->type == MessageType::Login && answerLogin_) {
            Send(vcapshow::LoginReplyMessage(vcapshow::kLoggedIn));
        }
        if (m->type == MessageType::Ping) Send(vcapshow::PlainMessage(MessageType::Ping));
        // The move comes last because the checks above still read the message.
        received_.push_back(std::move(*m));
    }
}

std::vector<Message> RelayConnection::Received(MessageType type) const {
    std::vector<Message> out;
    for (const Message& m : received_)
        if (m.type == type) out.push_back(m);
    return out;
}

std::string RelayConnection::LoginName() const {
    for (const Message& m : received_)
        if (m.type == MessageType::Login) return m.name;
    return {};
}

void RelayConnection::Send(const Message& m) {
    SendBytes(vcapshow::EncodeMessage(m));
}

void RelayConnection::SendBytes(const std::vector<uint8_t>& bytes) {
    // MSG_DONTWAIT keeps a full socket from blocking the test, and MSG_NOSIGNAL keeps a vanished
    // peer from raising SIGPIPE.
    if (deafFd_ >= 0) {
        ::send(deafFd_, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        return;
    }
    stream_.Send(bytes);
}

void RelayConnection::Close() {
    stream_.Close();
    if (deafFd_ >= 0) ::close(deafFd_);
    // Keeps the destructor from closing the same descriptor number twice.
    deafFd_ = -1;
    closed_ = true;
}

ScriptedRelay::ScriptedRelay(plat::EventLoop& loop) : loop_(loop), listener_(loop, this) {
    listener_.OnAccept = [this](int fd) {
        // Both switches are read at accept, so a change affects later connections only.
        connections_.push_back(std::make_unique<RelayConnection>(loop_, fd, answerLogin, deaf));
    };
    if (!listener_.Listen(0)) throw std::runtime_error("cannot listen");
}

RelayConnection& ScriptedRelay::Last() {
    if (connections_.empty()) throw std::runtime_error("no connection to the scripted relay");
    return *connections_.back();
}

RelayConnection* ScriptedRelay::Of(const std::string& name) {
    // Runs from the newest back: three connections are tried as 2, 1, 0, and an empty list ends at
    // once.
    for (size_t i = connections_.size(); i-- > 0;)
        if (connections_[i]->LoginName() == name) return connections_[i].get();
    return nullptr;
}

}  // namespace test
