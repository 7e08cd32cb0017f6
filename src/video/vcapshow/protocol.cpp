/*
 * Turns Message values into length-prefixed bytes and back. On the way out, AppendMessage takes
 * the size from EncodedSize, checks it and the name, then writes the fields in the order
 * ParseMessage expects. On the way in, Feed collects bytes in whatever pieces they arrive, and
 * Next cuts off one whole message at a time and hands its body to ParseMessage, which reads it
 * through a Cursor. One bad length or body breaks a MessageReader for good, since the start of the
 * next message can no longer be trusted.
 */
#include "video/vcapshow/protocol.h"

#include <stdexcept>

namespace vcapshow {
namespace {

// EncodedSize and AppendMessage both ask this, so they agree on which types carry a name.
// ParseMessage has its own switch, so a new type with a name has to be added in both places.
bool HasName(MessageType t) {
    switch (t) {
        case MessageType::Login:
        case MessageType::Bind:
        case MessageType::Unbind:
        case MessageType::PeerState:
        case MessageType::Header:
        case MessageType::Setting:
        case MessageType::Frame:
            return true;
        default:
            return false;
    }
}

void PutBig16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

void PutBig32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(v >> shift));
}

// Reads a payload front to back; every read past the end fails the whole parse.
class Cursor {
  public:
    // Holds only a view: the bytes must outlive the cursor.
    explicit Cursor(std::span<const uint8_t> b) : b_(b) {}
    bool Byte(uint8_t& v) {
        if (at_ + 1 > b_.size()) return false;
        v = b_[at_++];
        return true;
    }
    bool U16(uint16_t& v) {
        if (at_ + 2 > b_.size()) return false;
        v = static_cast<uint16_t>((b_[at_] << 8) | b_[at_ + 1]);
        at_ += 2;
        return true;
    }
    // Fails on a length of 0 or above kMaxNameBytes through ValidName, and on a length that runs
    // past the payload. v may already be overwritten when it fails, so the caller must discard it.
    bool Name(std::string& v) {
        uint8_t n = 0;
        if (!Byte(n) || at_ + n > b_.size()) return false;
        v.assign(reinterpret_cast<const char*>(b_.data() + at_), n);
        at_ += n;
        return ValidName(v);
    }
    // May be empty, so a header or frame with no bytes after the name still parses.
    std::vector<uint8_t> Rest() {
        std::vector<uint8_t> v(b_.begin() + static_cast<std::ptrdiff_t>(at_), b_.end());
        at_ = b_.size();
        return v;
    }
    bool AtEnd() const { return at_ == b_.size(); }

  private:
    std::span<const uint8_t> b_;
    // Never passes b_.size(), because each read checks the bound before it advances.
    size_t at_ = 0;
};

}  // namespace

bool ValidName(const std::string& name) {
    return !name.empty() && name.size() <= kMaxNameBytes && name.find('\0') == std::string::npos;
}

// Counts the length prefix too: a Bind for "bob" takes 4 + 1 + 1 + 3 = 9 bytes. It must match what
// AppendMessage writes, because the prefix goes out before the payload and is derived from this
// count.
size_t EncodedSize(const Message& m) {
    size_t n = kLengthBytes + 1;
    if (HasName(m.type)) n += 1 + m.name.size();
    switch (m.type) {
        case MessageType::Login:
            return n + 2;
        case MessageType::LoginReply:
            return n + 2;
        case MessageType::PeerState:
            return n + 1;
        case MessageType::Setting:
            return n + 2;
        case MessageType::Header:
        case MessageType::Frame:
            return n + m.bytes.size();
        default:
            return n;
    }
}

void AppendMessage(std::vector<uint8_t>& out, const Message& m) {
    size_t size = EncodedSize(m);
    // Checked before out is touched, so a throw leaves messages already queued there intact. The
    // limit covers the type byte and payload without the prefix, the same measure Next applies.
    if (size - kLengthBytes > kMaxMessageBytes || (HasName(m.type) && !ValidName(m.name))) {
        throw std::invalid_argument("video message cannot be encoded");
    }
    out.reserve(out.size() + size);
    // The prefix does not count itself: the 9-byte Bind for "bob" starts 00 00 00 05.
    PutBig32(out, static_cast<uint32_t>(size - kLengthBytes));
    out.push_back(static_cast<uint8_t>(m.type));
    // The version goes ahead of the name, unlike the other fields, which follow it.
    if (m.type == MessageType::Login) PutBig16(out, m.version);
    if (HasName(m.type)) {
        out.push_back(static_cast<uint8_t>(m.name.size()));
        out.insert(out.end(), m.name.begin(), m.name.end());
    }
    switch (m.type) {
        case MessageType::LoginReply:
            out.push_back(m.state);
            out.push_back(m.reason);
            break;
        case MessageType::PeerState:
            out.push_back(m.state);
            break;
        case MessageType::Setting:
            // Through uint16_t a negative setting keeps its bit pattern: -1 travels as FF FF, and
            // ParseMessage casts it back to -1.
            PutBig16(out, static_cast<uint16_t>(m.setting));
            break;
        case MessageType::Header:
        case MessageType::Frame:
            out.insert(out.end(), m.bytes.begin(), m.bytes.end());
            break;
        default:
            break;
    }
}

std::vector<uint8_t> EncodeMessage(const Message& m) {
    std::vector<uint8_t> out;
    AppendMessage(out, m);
    return out;
}

// The && chains fix the reading order and stop at the first failure. Where the layout is fixed,
// AtEnd also rejects surplus bytes. A half-filled message is never returned.
std::optional<Message> ParseMessage(std::span<const uint8_t> body) {
    if (body.empty()) return std::nullopt;
    Message m;
    // The enum has a fixed uint8_t base, so casting an unknown byte is well defined; it ends in
    // the default case and is refused.
    m.type = static_cast<MessageType>(body[0]);
    Cursor in(body.subspan(1));
    bool ok = false;
    switch (m.type) {
        case MessageType::Login:
            ok = in.U16(m.version) && in.Name(m.name) && in.AtEnd();
            break;
        case MessageType::LoginReply:
            ok = in.Byte(m.state) && in.Byte(m.reason) && in.AtEnd();
            break;
        case MessageType::Bind:
        case MessageType::Unbind:
            ok = in.Name(m.name) && in.AtEnd();
            break;
        case MessageType::PeerState:
            ok = in.Name(m.name) && in.Byte(m.state) && in.AtEnd();
            break;
        case MessageType::Setting: {
            uint16_t v = 0;
            ok = in.Name(m.name) && in.U16(v) && in.AtEnd();
            m.setting = static_cast<int16_t>(v);
            break;
        }
        case MessageType::Header:
        case MessageType::Frame:
            ok = in.Name(m.name);
            if (ok) m.bytes = in.Rest();
            break;
        case MessageType::Ping:
        case MessageType::Logout:
            ok = in.AtEnd();
            break;
        default:
            ok = false;
            break;
    }
    if (!ok) return std::nullopt;
    return m;
}

void MessageReader::Feed(std::span<const uint8_t> bytes) {
    if (broken_) return;
    // Drop what has been taken before the buffer grows again.
    if (start_ > 0 && start_ * 2 >= buffer_.size()) {
        // Waits until at least half the buffer has been taken, so an erase never moves more bytes
        // than it drops: with 600 of 1000 taken it moves 400, with 300 taken it does nothing.
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(start_));
        start_ = 0;
    }
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}

// Yields one message a call, so a caller repeats it until nullopt and then asks Broken() whether
// to wait for more bytes or give up. The message owns copies of its data and stays valid after
// later Feed calls.
std::optional<Message> MessageReader::Next() {
    if (broken_ || Buffered() < kLengthBytes) return std::nullopt;
    const uint8_t* p = buffer_.data() + start_;
    size_t length = (size_t{p[0]} << 24) | (size_t{p[1]} << 16) | (size_t{p[2]} << 8) | p[3];
    // Judged as soon as the four length bytes are in, so an oversized message is refused without
    // waiting for its body.
    if (length == 0 || length > kMaxMessageBytes) {
        broken_ = true;
        buffer_.clear();
        start_ = 0;
        return std::nullopt;
    }
    // Nothing has been taken yet; the next call reads the same length again.
    if (Buffered() < kLengthBytes + length) return std::nullopt;
    std::optional<Message> m = ParseMessage({p + kLengthBytes, length});
    start_ += kLengthBytes + length;
    if (!m) {
        broken_ = true;
        buffer_.clear();
        start_ = 0;
        return std::nullopt;
    }
    // Buffer and start_ are reset together, as Buffered() subtracts one from the other.
    if (start_ == buffer_.size()) {
        buffer_.clear();
        start_ = 0;
    }
    return m;
}

Message LoginMessage(const std::string& name, uint16_t version) {
    Message m;
    m.type = MessageType::Login;
    m.version = version;
    m.name = name;
    return m;
}

Message LoginReplyMessage(uint8_t state, RefusalReason reason) {
    Message m;
    m.type = MessageType::LoginReply;
    m.state = state;
    m.reason = static_cast<uint8_t>(reason);
    return m;
}

// Does not check the name; an invalid one shows only when AppendMessage throws.
Message NameMessage(MessageType type, const std::string& name) {
    Message m;
    m.type = type;
    m.name = name;
    return m;
}

Message PeerStateMessage(const std::string& name, int16_t state) {
    Message m = NameMessage(MessageType::PeerState, name);
    // The link states 0, 5, 12 and 15 fit the single byte; a larger value would lose its high
    // bits, 256 becoming 0.
    m.state = static_cast<uint8_t>(state);
    return m;
}

// Takes the bytes by value, so a caller that moves its vector in avoids a copy.
Message HeaderMessage(const std::string& name, std::vector<uint8_t> bytes) {
    Message m = NameMessage(MessageType::Header, name);
    m.bytes = std::move(bytes);
    return m;
}

Message SettingMessage(const std::string& name, int16_t setting) {
    Message m = NameMessage(MessageType::Setting, name);
    m.setting = setting;
    return m;
}

Message FrameMessage(const std::string& name, std::vector<uint8_t> bytes) {
    Message m = NameMessage(MessageType::Frame, name);
    m.bytes = std::move(bytes);
    return m;
}

// Suits Ping and Logout, which consist of the type byte alone.
Message PlainMessage(MessageType type) {
    Message m;
    m.type = type;
    return m;
}

}  // namespace vcapshow
