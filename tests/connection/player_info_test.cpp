// The player-information record decoded from the body of command 20, and the head picture its
// figure code names.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "connection/player_info.h"
#include "support/packets.h"

namespace {

using test::Cmd;
using test::PacketBuilder;

using Read = std::function<std::string(const PlayerRecord&)>;

// Seventeen significant digits tell any two different doubles apart, so comparing the texts is as
// strict as comparing the numbers. Whole amounts such as 2500 come out without a fraction or
// exponent.
std::string Number(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

// These readers each turn one part of the record into text, so that a single table with a string
// result can cover fields of every type.
const Read kNickName = [](const PlayerRecord& r) { return r.NickName; };
const Read kFigureCode = [](const PlayerRecord& r) { return r.FigureCode; };
const Read kSex = [](const PlayerRecord& r) { return std::to_string(r.Sex); };
const Read kLocality = [](const PlayerRecord& r) { return r.Locality; };
const Read kLevelName = [](const PlayerRecord& r) { return r.LevelName; };
const Read kTitle = [](const PlayerRecord& r) { return r.Title; };
const Read kAccount = [](const PlayerRecord& r) { return r.Account; };
// Both voice fields share one reader; the slash shows which of them a character ended up in.
const Read kVoice = [](const PlayerRecord& r) { return r.VoiceSet + "/" + r.VoicePart; };
const Read kPoints = [](const PlayerRecord& r) { return Number(r.Points); };
const Read kCredit = [](const PlayerRecord& r) { return Number(r.Credit); };
const Read kCoins = [](const PlayerRecord& r) { return Number(r.Coins); };
const Read kSpares = [](const PlayerRecord& r) {
    return Number(r.SpareAmount1) + " " + Number(r.SpareAmount2) + " " + Number(r.SpareAmount3) +
           " " + Number(r.SpareAmount4);
};
const Read kUserId = [](const PlayerRecord& r) { return Number(r.UserId); };
// The order is log-ins, drops, wins, losses, the same as the offsets 152, 156, 160 and 164 in the
// body.
const Read kCounts = [](const PlayerRecord& r) {
    return std::to_string(r.LoginCount) + " " + std::to_string(r.DropCount) + " " +
           std::to_string(r.WinCount) + " " + std::to_string(r.LossCount);
};

std::vector<uint8_t> Repeat(uint8_t b, int n) {
    return std::vector<uint8_t>(static_cast<size_t>(n), b);
}

// Takes the first list by value, so it extends its own copy and the caller's list stays as it was.
std::vector<uint8_t> Join(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// One field check: body writes into an otherwise empty command 20 packet, read picks the field out
// of the parsed record, and why is printed when the two texts differ.
struct Case {
    const char* why;
    std::function<void(PacketBuilder&)> body;
    Read read;
    std::string expected;
};

TEST(ParsePlayerInfo, DecodesEveryFieldOfTheBody) {
    const std::string bad = "\xEF\xBF\xBD";                               // U+FFFD
    const std::vector<uint8_t> zhang = {0xD5, 0xC5}, san = {0xC8, 0xFD};  // 张 三
    // Several cases put a byte just past a full field, such as 8 at offset 64 after sixteen 7s
    // from 48, to catch a reader that runs on into the next field. Amounts are eight bytes, low
    // byte first: a 1 in byte 87 is the top byte of the points and stands for 2 to the 56th. Eight
    // FF bytes are 2 to the 64th minus 1, which a double rounds up to 2 to the 64th.
    const Case cases[] = {
        {"an empty figure field", [](PacketBuilder&) {}, kFigureCode, "m1"},
        {"a figure code", [](PacketBuilder& p) { p.Gbk(48, "w3"); }, kFigureCode, "w3"},
        {"a figure field without a zero byte",
         [](PacketBuilder& p) { p.Bytes(48, Repeat('7', 16)).Byte(64, '8'); }, kFigureCode,
         std::string(16, '7')},
        {"a nickname whose first byte is zero", [](PacketBuilder& p) { p.Gbk(17, "late"); },
         kNickName, ""},
        {"a nickname of 32 single-byte characters",
         [](PacketBuilder& p) { p.Bytes(16, Repeat('a', 32)).Byte(48, 'm'); }, kNickName,
         std::string(32, 'a')},
        {"single-byte letters, then two double-byte characters",
         [&](PacketBuilder& p) { p.Gbk(16, "ab").Bytes(18, Join(zhang, san)); }, kNickName,
         "ab张三"},
        {"a lead byte in the nickname's last byte stands alone",
         [&](PacketBuilder& p) { p.Bytes(16, Repeat('x', 31)).Byte(47, 0xD5).Byte(48, 0xC5); },
         kNickName, std::string(31, 'x') + bad},
        {"a lead byte whose next byte is no trail byte",
         [](PacketBuilder& p) {
             // 0x81 opens a pair that 0x20 cannot complete. The two bytes together become one
             // replacement character, the space does not reappear, and decoding goes on at z.
             p.Bytes(16, {0x81, 0x20, 'z'});
         },
         kNickName, bad + "z"},
        {"a locality in pairs", [](PacketBuilder& p) { p.Gbk(72, "北京"); }, kLocality, "北京"},
        {"a pair whose first byte is zero ends the locality",
         [](PacketBuilder& p) { p.Gbk(72, "北").Byte(75, 'q').Gbk(76, "京"); }, kLocality, "北"},
        {"a pair of letters is no character", [](PacketBuilder& p) { p.Gbk(72, "BJ"); }, kLocality,
         bad},
        {"a level name", [](PacketBuilder& p) { p.Gbk(112, "高手"); }, kLevelName, "高手"},
        {"a title filling its 24 bytes",
         [](PacketBuilder& p) { p.Gbk(184, "一二三四五六七八九十百千").Byte(208, 1); }, kTitle,
         "一二三四五六七八九十百千"},
        {"the account, one byte per character", [](PacketBuilder& p) { p.Gbk(168, "player2"); },
         kAccount, "player2"},
        {"the voice fields", [](PacketBuilder& p) { p.Gbk(210, "00").Gbk(218, "30"); }, kVoice,
         "00/30"},
        {"sex", [](PacketBuilder& p) { p.Byte(64, 2); }, kSex, "2"},
        {"points 1", [](PacketBuilder& p) { p.Byte(80, 1); }, kPoints, "1"},
        {"points from the highest byte", [](PacketBuilder& p) { p.Byte(87, 1); }, kPoints,
         Number(72057594037927936.0)},
        {"every bit of the credit", [](PacketBuilder& p) { p.Bytes(88, Repeat(0xFF, 8)); }, kCredit,
         Number(18446744073709551616.0)},
        {"coins", [](PacketBuilder& p) { p.Little64(96, 2500); }, kCoins, "2500"},
        {"the kept amounts",
         [](PacketBuilder& p) {
             // The first amount lies apart from the other three, and four different values make a
             // swapped offset visible.
             p.Little64(104, 1).Little64(128, 2).Little64(136, 3).Little64(144, 4);
         },
         kSpares, "1 2 3 4"},
        {"the user number", [](PacketBuilder& p) { p.Little64(226, 123456); }, kUserId, "123456"},
        {"counts",
         [](PacketBuilder& p) {
             // 0x2710 is 10000, sent low byte first. The two counts between stay zero, so the 7
             // must come from offset 164 and no earlier.
             p.Bytes(152, {0x10, 0x27, 0, 0}).Little32(164, 7);
         },
         kCounts, "10000 0 0 7"},
        {"counts with the top bit set",
         [](PacketBuilder& p) {
             // A set top bit gives a negative count, and FFFFFFFF is -1. The lowest result is
             // -2147483647: both 0x80000000 and 0x80000001 end there.
             p.Little32(152, 0xFFFFFFFF).Little32(156, 0x80000000).Little32(160, 0x80000001);
         },
         kCounts, "-1 -2147483647 -2147483647 0"},
    };
    // Packet and record are new for each case, so an untouched field shows its default and not the
    // result of the case before.
    for (const Case& k : cases) {
        PacketBuilder p = Cmd(CmdPlayerInfo);
        k.body(p);
        PlayerRecord r;
        ParsePlayerInfo(r, p.Build());
        EXPECT_EQ(k.read(r), k.expected) << k.why;
    }
}

TEST(ParsePlayerInfo, ASecondBodyLeavesNothingOfTheFirstButTheVoiceVariantAndFaceUpFlag) {
    PlayerRecord r;
    // Fills fields of every kind, text, byte, 32-bit count and 64-bit amount, so that the second
    // parse has something to clear in each.
    ParsePlayerInfo(r, Cmd(CmdPlayerInfo)
                           .Gbk(16, "张三")
                           .Gbk(48, "w2")
                           .Byte(64, 1)
                           .Gbk(72, "上海")
                           .Little64(96, 900)
                           .Gbk(112, "新手")
                           .Little32(160, 5)
                           .Gbk(168, "zs")
                           .Gbk(184, "大侠")
                           .Gbk(210, "27")
                           .Little64(226, 77));
    // These two are set by hand between the parses. They have to outlive the second body, unlike
    // the fields that are decoded from it.
    r.VoiceVariant = 3;
    r.FaceUpFlag = -1;
    // Apart from the nickname this body is all zeros, so each other field must be overwritten with
    // its empty value and not skipped.
    ParsePlayerInfo(r, Cmd(CmdPlayerInfo).Gbk(16, "李四"));
    EXPECT_EQ(r.NickName, "李四");
    // The figure code falls back to m1, not to an empty text, because that is how an empty figure
    // field is read.
    EXPECT_EQ(r.FigureCode, "m1");
    EXPECT_EQ(r.Sex, 0);
    EXPECT_EQ(r.Locality, "");
    EXPECT_EQ(r.Coins, 0);
    EXPECT_EQ(r.LevelName, "");
    EXPECT_EQ(r.WinCount, 0);
    EXPECT_EQ(r.Account, "");
    EXPECT_EQ(r.Title, "");
    EXPECT_EQ(r.VoiceSet, "");
    EXPECT_EQ(r.UserId, 0);
    EXPECT_EQ(r.VoiceVariant, 3);
    EXPECT_EQ(r.FaceUpFlag, -1);
}

TEST(HeadPictureIndex, FigureCodes) {
    // A number from 1 to 10 counts from 0 for m and from 10 for w: m10 gives 9, w3 gives 12. The
    // letter x counts like m. A number above 10 falls back to the first head of its letter, so m25
    // gives 0 and w11 gives 10, whereas w0 gives 0 and not 10.
    const std::pair<const char*, int> cases[] = {
        {"m1", 0},
        {"m10", 9},
        {"m25", 0},
        {"w3", 12},
        {"w10", 19},
        {"x5", 4},
        {"w11", 10},
        // No picture named: the first head.
        {"", 0},
        {"m", 0},
        {"m0", 0},
        {"w0", 0},
        {"mx", 0},
        {"m1x", 0},
        {"m100", 0},
    };
    for (auto [code, index] : cases)
        EXPECT_EQ(HeadPictureIndex(code), index) << code;
}

}  // namespace
