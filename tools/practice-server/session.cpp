/*
 * Turns a TCP byte stream into fixed-size packets and paces the packets going the other way.
 * Received bytes collect in pending_ until a whole packet can be cut off, logged and handed to
 * OnPacket. Outgoing packets wait in queue_ for Pump, which writes one when the pace and, on a
 * numbered stream, the window allow. Both directions meet in flow_: an echo in a received packet
 * can reopen the window. Every ending runs through Gone.
 */
#include "session.h"

#include <cstdio>

namespace practice {

std::string Hex(const Packet& p) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(2 * p.size());
    for (uint8_t b : p) {
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

Session::Session(plat::EventLoop& loop, int fd, int id, Log log, bool numbered)
    : loop_(loop), stream_(loop, this), id_(id), log_(std::move(log)), numbered_(numbered) {
    stream_.OnData = [this](size_t) { Arrived(); };
    stream_.OnPeerClosed = [this] { Gone("closed " + std::to_string(id_)); };
    stream_.OnError = [this](const std::string& what) {
        Gone("error " + std::to_string(id_) + " " + what);
    };
    stream_.Adopt(fd);
    log_("connected " + std::to_string(id_));
}

// The timer callbacks hold this, so none may outlive the session.
Session::~Session() {
    loop_.CancelOwner(this);
}

void Session::Arrived() {
    std::vector<uint8_t> bytes = stream_.TakeReceived();
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    size_t used = 0;
    while (!closed_ && pending_.size() - used >= kPacketSize) {
        Packet p;
        std::copy(pending_.begin() + static_cast<std::ptrdiff_t>(used),
                  pending_.begin() + static_cast<std::ptrdiff_t>(used + kPacketSize), p.begin());
        used += kPacketSize;
        log_("received " + std::to_string(id_) + " " + std::to_string(p[kCommandAt]) + " " +
             Hex(p));
        Taken(p);
        if (OnPacket) OnPacket(*this, p);
    }
    // Gone has already emptied pending_ if a handler closed the session, so erasing used bytes
    // then would run past its end.
    if (!closed_)
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(used));
}

void Session::Taken(const Packet& p) {
    if (!numbered_) return;
    const auto echo = static_cast<uint16_t>((p[kEchoTokenAt] << 8) | p[kEchoTokenAt + 1]);
    // The 16-bit cast keeps this right across the wrap: with taken 65534 and sent 2, four are in
    // flight, echo 1 is 3 ahead and counts, while echo 65533 is 65535 ahead and is ignored.
    const int ahead = static_cast<uint16_t>(echo - flow_.taken);
    // Only a number this stream has sent counts; anything else (a stale or made-up token) is
    // ignored.
    if (ahead > 0 && ahead <= flow_.InFlight()) {
        flow_.taken = echo;
        Pump();
    }
}

void Session::Queue(const Packet& p, std::function<void()> written) {
    if (closed_) return;
    if (queue_.size() >= kMaxWaiting) {
        Gone("error " + std::to_string(id_) + " the client takes no packets");
        return;
    }
    queue_.push_back({p, std::move(written)});
    Pump();
}

void Session::Pump() {
    // A set timer_ already means a later Pump; a running stall timer does not hold writing back.
    if (closed_ || queue_.empty() || timer_ != 0) return;
    const plat::Millis now = loop_.Now();
    if (now < nextWrite_) {
        timer_ = loop_.ScheduleAt(
            nextWrite_,
            [this] {
                timer_ = 0;
                Pump();
            },
            this);
        return;
    }
    // A full window waits for the client to take packets: its next packet reopens it.
    if (numbered_ && flow_.InFlight() >= kWindow) {
        if (stallTimer_ == 0) {
            stallTimer_ = loop_.ScheduleAt(
                now + kStallMs,
                [this, taken = flow_.taken] {
                    // Any progress since the timer was set spares the client; Pump starts a new
                    // wait if the window is still full.
                    stallTimer_ = 0;
                    if (flow_.taken == taken && flow_.InFlight() >= kWindow)
                        Gone("error " + std::to_string(id_) + " the client takes no packets");
                    else
                        Pump();
                },
                this);
        }
        return;
    }
    Outgoing out = std::move(queue_.front());
    queue_.pop_front();
    if (numbered_) {
        // Numbered on writing, not on queueing, so waiting packets do not fill the window.
        ++flow_.sent;
        out.packet[kEchoTokenAt] = static_cast<uint8_t>(flow_.sent >> 8);
        out.packet[kEchoTokenAt + 1] = static_cast<uint8_t>(flow_.sent & 0xFF);
    }
    stream_.Send(out.packet);
    log_("sent " + std::to_string(id_) + " " + std::to_string(out.packet[kCommandAt]));
    // Set before the callback, so a packet it queues also keeps the pace.
    nextWrite_ = now + kPaceMs;
    if (out.written) out.written();
    Pump();
}

void Session::Refuse(const std::string& what) {
    log_("refused " + std::to_string(id_) + " " + what);
}

void Session::Close() {
    Gone("closed " + std::to_string(id_));
}

void Session::Gone(const std::string& line) {
    if (closed_) return;
    // Set first, so that a nested call from the steps below returns at once.
    closed_ = true;
    if (timer_ != 0) loop_.Cancel(timer_);
    if (stallTimer_ != 0) loop_.Cancel(stallTimer_);
    timer_ = stallTimer_ = 0;
    // Packets already handled may still be in pending_; the remainder counts only the trailing
    // fragment.
    if (const size_t left = pending_.size() % kPacketSize; left != 0)
        Refuse(std::to_string(left) + " bytes that make no whole packet");
    pending_.clear();
    // Packets dropped here never run their written callbacks.
    queue_.clear();
    stream_.Close();
    log_(line);
    if (OnGone) OnGone(*this);
}

}  // namespace practice
