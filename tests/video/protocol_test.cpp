// The relay's wire format: every message survives the trip, a stream cut anywhere reads the same,
// and a stream that breaks the rules is given up.
#include <gtest/gtest.h>

#include "video/vcapshow/protocol.h"

namespace {

using namespace vcapshow;

// The round-trip test compares against a fresh call of this list, so its order and contents must
// be the same each time. Among ordinary messages it holds edge values: a name in multi-byte
// characters, a negative setting, and a longest-allowed name with an empty frame.
std::vector<Message> Every() {
    return {LoginMessage("player1"),
            LoginReplyMessage(kLoggedIn),
            LoginReplyMessage(kRefused, RefusalReason::NameInUse),
            NameMessage(MessageType::Bind, "alice"),
            NameMessage(MessageType::Unbind, "小林"),
            PeerStateMessage("alice", kStateBehind),
            HeaderMessage("bob", std::vector<uint8_t>(40, 7)),
            SettingMessage("bob", -2),
            FrameMessage("bob", std::vector<uint8_t>(57654, 3)),
            FrameMessage(std::string(kMaxNameBytes, 'n'), {}),
            PlainMessage(MessageType::Ping),
            PlainMessage(MessageType::Logout)};
}

TEST(VideoProtocol, EveryMessageReadsBackAsItWasWrittenHoweverTheStreamIsCut) {
    std::vector<uint8_t> stream;
    for (const Message& m : Every()) {
        std::vector<uint8_t> one = EncodeMessage(m);
        EXPECT_EQ(one.size(), EncodedSize(m));
        stream.insert(stream.end(), one.begin(), one.end());
    }
    // One-byte pieces split every length prefix and field, while the last size hands over the
    // whole stream in one Feed.
    for (size_t piece : {size_t{1}, size_t{3}, size_t{1000}, stream.size()}) {
        MessageReader reader;
        std::vector<Message> read;
        for (size_t at = 0; at < stream.size(); at += piece) {
            size_t n = std::min(piece, stream.size() - at);
            reader.Feed({stream.data() + at, n});
            // One Feed may complete several messages or none, so the reader is drained before the
            // next piece.
            while (auto m = reader.Next())
                read.push_back(*m);
        }
        EXPECT_FALSE(reader.Broken());
        EXPECT_EQ(reader.Buffered(), 0u);
        EXPECT_EQ(read, Every()) << "pieces of " << piece;
    }
}

TEST(VideoProtocol, AStreamThatBreaksTheRulesIsGivenUp) {
    struct Case {
        const char* why;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> login = EncodeMessage(LoginMessage("ab"));
    std::vector<uint8_t> longName = login;
    longName[7] = 3;  // the name's length runs past the message
    std::vector<uint8_t> trailing = EncodeMessage(PlainMessage(MessageType::Ping));
    // A ping's length is 1, its type byte alone. Raising it to 2 and appending a byte gives a
    // complete message with a surplus, not an unfinished one.
    trailing[3] = 2;
    trailing.push_back(0);
    // Each case carries all the bytes its length announces, so waiting for more cannot explain the
    // failure. The exception is 0x00100001, or 1048577, which must be refused from the four length
    // bytes alone.
    const Case cases[] = {
        {"a length of 0", {0, 0, 0, 0}},
        {"a message over 1 MiB", {0, 0x10, 0, 1}},
        {"an unknown type", {0, 0, 0, 1, 99}},
        {"a name longer than the message", longName},
        {"an empty name", {0, 0, 0, 2, 3, 0}},
        {"a name with a NUL", {0, 0, 0, 4, 3, 2, 'a', 0}},
        {"bytes after a ping", trailing},
        {"a setting one byte short", {0, 0, 0, 4, 7, 1, 'a', 0}},
    };
    for (const Case& k : cases) {
        MessageReader reader;
        reader.Feed(k.bytes);
        EXPECT_FALSE(reader.Next()) << k.why;
        EXPECT_TRUE(reader.Broken()) << k.why;
        // Nothing more is read once broken.
        reader.Feed(EncodeMessage(PlainMessage(MessageType::Ping)));
        EXPECT_FALSE(reader.Next()) << k.why;
    }
    // A message of exactly 1 MiB is fine.
    MessageReader reader;
    // The type, the name's length byte and the one-byte name take 3 bytes of the limit; the
    // four-byte length prefix is not counted.
    reader.Feed(EncodeMessage(FrameMessage("a", std::vector<uint8_t>(kMaxMessageBytes - 3, 1))));
    EXPECT_TRUE(reader.Next());
    EXPECT_THROW(EncodeMessage(FrameMessage("a", std::vector<uint8_t>(kMaxMessageBytes, 1))),
                 std::invalid_argument);
}

TEST(VideoProtocol, NamesAreOneTo64BytesWithoutNul) {
    EXPECT_TRUE(ValidName("a"));
    EXPECT_TRUE(ValidName(std::string(64, 'x')));
    EXPECT_FALSE(ValidName(""));
    EXPECT_FALSE(ValidName(std::string(65, 'x')));
    // The explicit size 3 keeps the bytes after the NUL; the literal alone would give "a", a valid
    // name.
    EXPECT_FALSE(ValidName(std::string("a\0b", 3)));
}

}  // namespace
