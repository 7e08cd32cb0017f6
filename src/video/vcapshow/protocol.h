#pragma once
// The video relay's wire format, shared by the transport control, the relay and its tests.
//
// Every message is a 4-byte big-endian length, then a type byte and the type's payload; the
// length counts the type byte and the payload. Names travel as one length byte and that many
// bytes (1 to kMaxNameBytes, no NUL); numbers are big-endian. A stream whose next length is 0
// or above kMaxMessageBytes, or whose message does not parse, is broken and is closed.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vcapshow {

constexpr uint16_t kProtocolVersion = 1;
// The most a message may carry (type byte and payload).
constexpr size_t kMaxMessageBytes = size_t{1} << 20;
constexpr size_t kMaxNameBytes = 64;
constexpr size_t kLengthBytes = 4;

enum class MessageType : uint8_t {
    Login = 1,       // client: version, own name
    LoginReply = 2,  // relay: state (kLoggedIn or kRefused), reason
    Bind = 3,        // client: the name of a user to exchange video with
    Unbind = 4,      // client: a name bound before
    PeerState = 5,   // relay: a bound user's name and the link's state
    Header = 6,      // either way: a user's name (the receiver, or the sender) and the bytes
    Setting = 7,     // either way: a name and a 16-bit setting
    Frame = 8,       // either way: a name and one frame's bytes
    Ping = 9,        // either way: nothing; keeps a quiet connection alive
    Logout = 10,     // client: nothing
};

// Log-in answers.
constexpr uint8_t kLoggedIn = 2;
constexpr uint8_t kRefused = 0;
// Why a log-in was refused.
enum class RefusalReason : uint8_t { None = 0, NameInUse = 1, BadVersion = 2, AlreadyLoggedIn = 3 };

// Link states, as the relay reports them and the transport's channels hold them.
constexpr int16_t kStateFree = 0;
constexpr int16_t kStateWaiting = 5;  // bound here, the other side has not bound back
constexpr int16_t kStateBehind = 12;  // bound both ways, frames are being dropped
constexpr int16_t kStateLinked = 15;  // bound both ways, every frame gets through

struct Message {
    MessageType type = MessageType::Ping;
    uint16_t version = 0;        // Login
    std::string name;            // Login, Bind, Unbind, PeerState, Header, Setting, Frame
    uint8_t state = 0;           // LoginReply, PeerState
    uint8_t reason = 0;          // LoginReply
    int16_t setting = 0;         // Setting
    std::vector<uint8_t> bytes;  // Header, Frame

    bool operator==(const Message&) const = default;
};

// Whether a name can travel: 1 to kMaxNameBytes bytes, none of them NUL.
bool ValidName(const std::string& name);

// Appends the whole message (length first) to out. The message must be encodable: a valid name
// where the type has one, and at most kMaxMessageBytes in all.
void AppendMessage(std::vector<uint8_t>& out, const Message& m);
std::vector<uint8_t> EncodeMessage(const Message& m);
// How many bytes the encoded message takes.
size_t EncodedSize(const Message& m);

// Parses one message's type and payload (without the length); nullopt when it is malformed.
std::optional<Message> ParseMessage(std::span<const uint8_t> body);

// Cuts a byte stream into messages.
class MessageReader {
  public:
    void Feed(std::span<const uint8_t> bytes);
    // The next whole message, or nullopt when none is complete yet or the stream is broken.
    std::optional<Message> Next();
    // A length out of range or a message that did not parse: nothing more is read.
    bool Broken() const { return broken_; }
    // Bytes received and not yet taken as messages.
    size_t Buffered() const { return buffer_.size() - start_; }

  private:
    std::vector<uint8_t> buffer_;
    size_t start_ = 0;
    bool broken_ = false;
};

// Convenience builders.
Message LoginMessage(const std::string& name, uint16_t version = kProtocolVersion);
Message LoginReplyMessage(uint8_t state, RefusalReason reason = RefusalReason::None);
Message NameMessage(MessageType type, const std::string& name);
Message PeerStateMessage(const std::string& name, int16_t state);
Message HeaderMessage(const std::string& name, std::vector<uint8_t> bytes);
Message SettingMessage(const std::string& name, int16_t setting);
Message FrameMessage(const std::string& name, std::vector<uint8_t> bytes);
Message PlainMessage(MessageType type);

}  // namespace vcapshow
