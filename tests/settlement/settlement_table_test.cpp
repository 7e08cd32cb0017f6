// The settlement messages of a hand (command 17): the rows they fill, the stake, the note text,
// and the fourth message that starts the settlement or hands it to the props plug-in.
#include <gtest/gtest.h>

#include "platform/core/text.h"
#include "props/state.h"
#include "settlement_fixture.h"
#include "support/recording_plugin.h"

namespace settle {
namespace {

// Turns a UTF-8 literal into the bytes a message carries: a Chinese character takes two, so 恭喜发财
// is 8 bytes, while ASCII stays at one.
std::vector<uint8_t> Gbk(const std::string& utf8) {
    return plat::Utf8ToGbk(utf8);
}

TEST_F(SettlementTest, FourMessagesFillFourRowsAndTheFourthStartsTheSettlement) {
    std::array<Packet, 4> packets;
    // Field k of a row comes from message byte k + 14, so k starts at 2, just past the stake and
    // unit words in bytes 8 to 15. Side 3 with k = 2 gets 180 + 4 + 1 = 185, which would come back
    // negative if the byte were read as signed.
    for (int side = 0; side < 4; ++side) {
        packets[side] = SettlementPacket(side, Side{});
        // Every body byte distinct, many of them 128 or more.
        for (int k = 2; k < kSettlementFields; ++k)
            packets[side][k + 14] = static_cast<uint8_t>(60 * side + 2 * k + 1);
    }
    // The first three messages only store their row and raise the count; the board stays hidden
    // and the list stays empty.
    for (int side = 0; side < 3; ++side) {
        Deliver(packets[side]);
        EXPECT_EQ(c().settle.SettlementCount, side + 1);
    }
    EXPECT_FALSE(c().Score.Visible());
    EXPECT_EQ(c().Hero.Num.ListCount(), 0);
    Deliver(packets[3]);
    // The count is back at 0, so the next message counts as the first of a new hand.
    EXPECT_EQ(c().settle.SettlementCount, 0);
    EXPECT_EQ(PropsOf(c()).PropHandEnded, 0);
    EXPECT_TRUE(c().Score.Visible());
    EXPECT_EQ(c().Hero.Num.ListCount(), 1);
    for (int side = 0; side < 4; ++side) {
        for (int k = 2; k < kSettlementFields; ++k)
            EXPECT_EQ(c().settle.Field(side, k), packets[side][k + 14]) << side << " " << k;
        EXPECT_EQ(c().settle.Field(side, BaseStake), 500);
        EXPECT_EQ(c().settle.Field(side, AmountUnit), 1);
    }
}

// The stake is high * 256 + low with both words signed: 1 * 256 + 244 = 500, and -1 * 256 - 12 =
// -268. The extreme cases go far beyond 16 bits, so a sum cut to one word would fail here.
TEST_F(SettlementTest, TheStakeOfTheTwoWordsIsKeptWhole) {
    struct StakeCase {
        int16_t high, low;
        int32_t stake;
    };
    const StakeCase cases[] = {
        {0, 500, 500},
        {1, 244, 500},
        {-1, -12, -268},
        {200, 100, 51300},
        {-200, -100, -51300},
        {32767, 32767, 8421119},
        {-32768, -32768, -8421376},
    };
    for (const StakeCase& k : cases) {
        // Each the first message of a hand.
        test::SetSettlementCount(c(), 0);
        Packet p = SettlementPacket(2, Side{});
        // Builds the four words as a command of its own and copies just those 8 bytes over, which
        // leaves the rest of the settlement message as it was. The unit 258 needs both of its
        // bytes, so reading only one would show.
        Packet words = test::Cmd(CmdSettlement).Seat(kSeatBits[2]).Values({k.high, k.low, 0, 258});
        std::copy(words.begin() + 8, words.begin() + 16, p.begin() + 8);
        Deliver(p);
        EXPECT_EQ(c().settle.Field(2, BaseStake), k.stake) << k.high << " " << k.low;
        EXPECT_EQ(c().settle.Field(2, AmountUnit), 258);
    }
    // The board shows the stake as it came.
    for (int side : {0, 1, 3})
        Deliver(SettlementPacket(side, Side{}));
    // The last case was the first message of its hand, so the three others complete it and the
    // board shows that case's stake.
    EXPECT_EQ(c().Score.State[2].List(3), "   房间底金:  -8421376");
}

// The seat picks the row a message fills, but the settlement starts on the number of messages
// alone. Here seat 1 sends twice and seat 3 never does.
TEST_F(SettlementTest, MessagesAreCountedNotMatchedToSeats) {
    // A row from an earlier hand.
    test::SetSettlementField(c(), 3, HuPattern, 6);
    Deliver(SettlementPacket(0, Side{{{WinWay, 2}}}));
    Deliver(SettlementPacket(1, Side{{{WinWay, 1}}}));
    Deliver(SettlementPacket(1, Side{{{WinWay, 3}}}));
    EXPECT_FALSE(c().Score.Visible());
    Deliver(SettlementPacket(2, Side{}));
    EXPECT_TRUE(c().Score.Visible());
    // The second message of seat 1 has overwritten its first.
    EXPECT_EQ(c().settle.Field(1, WinWay), 3);
    // Row 3 got no message and keeps the earlier hand's value, since starting a settlement does
    // not clear the rows.
    EXPECT_EQ(c().settle.Field(3, HuPattern), 6);
}

TEST_F(SettlementTest, TheNoteIsReadInCharactersOfOneOrTwoBytes) {
    struct NoteCase {
        const char* what;
        std::vector<uint8_t> bytes;  // from byte 235
        std::string note;
    };
    // The 19 letters fill bytes 235 to 253, which puts the lead byte at 254, the last place where
    // a character may begin.
    std::vector<uint8_t> leadAt254(19, 'a');
    leadAt254.push_back(0xB0);  // with byte 255, 0xA1: 啊
    std::vector<uint8_t> spaced = {' ', ' '};
    for (uint8_t b : Gbk("恭喜 发财"))
        spaced.push_back(b);
    // Two blanks and 9 bytes of text make 11, so 9 more blanks fill the note to 20. The blank
    // inside the text has to survive the trimming.
    spaced.resize(20, ' ');
    const NoteCase cases[] = {
        {"twenty single-byte characters", Gbk("abcdefghijklmnopqrst"), "abcdefghijklmnopqrst"},
        {"a lead byte at 254 takes byte 255", leadAt254, std::string(19, 'a') + "啊"},
        {"zero bytes are characters, not trimmed", Gbk("自摸"), "自摸" + std::string(16, '\0')},
        {"blanks trimmed at both ends", spaced, "恭喜 发财"},
    };
    // Byte 255 is set in each case but belongs to the note only when a lead byte stands at 254. In
    // the zero byte case 自摸 takes 4 bytes, the 16 zeros end at 254, and the 0xA1 stays out.
    for (const NoteCase& k : cases) {
        Packet p = SettlementPacket(0, Side{}, 0, k.bytes);
        p[255] = 0xA1;
        Deliver(p);
        EXPECT_EQ(c().settle.SettlementNote, k.note) << k.what;
    }
}

TEST_F(SettlementTest, TheNoteShowsForTheWinnersWithoutItsPadding) {
    test::SetWinner(c(), 1);
    Settle({Side{{}, -100}, Side{{{HuPattern, 1}}, 100}, Side{}, Side{}}, 1, Gbk("恭喜发财"));
    const std::vector<std::string> winner = Items(1);
    EXPECT_NE(std::find(winner.begin(), winner.end(), "恭喜发财"), winner.end());
    for (int side : {0, 2, 3}) {
        const std::vector<std::string> list = Items(side);
        EXPECT_EQ(std::find(list.begin(), list.end(), "恭喜发财"), list.end()) << side;
    }
    // The history holds the note as shown, with no NUL of its padding.
    const std::string file = HistoryBytes();
    // The history is compared as raw bytes, so the expected line is encoded first. The line break
    // directly after the text shows that the padding was dropped.
    const std::vector<uint8_t> line = Gbk("=恭喜发财\r\n");
    EXPECT_NE(file.find(std::string(line.begin(), line.end())), std::string::npos);
    EXPECT_EQ(file.find('\0'), std::string::npos);
}

// In states 1 and 2 the board stays hidden and the plug-in is told once that the hand is over; in
// state -1 the settlement shows at once, as it does with no plug-in.
TEST_F(SettlementTest, WithThePluginRunningTheFourthMessageHandsTheHandToIt) {
    struct PluginCase {
        int16_t state;
        bool shownAtOnce;
    };
    for (const PluginCase& k : {PluginCase{1, false}, PluginCase{2, false}, PluginCase{-1, true}}) {
        test::TableClient fresh({.stage = test::Stage::Welcomed});
        ASSERT_TRUE(fresh.connected);
        Client& f = fresh.c();
        test::RecordingPlugin& p = test::InstallPlugin(f, k.state);
        // Filled beforehand so that finding these empty afterwards proves that the handover
        // cleared them.
        PropsOf(f).PropSeatGold = {5, 6, 7, 8};
        PropsOf(f).PropResultTexts = {"a", "b", "c", "d"};
        PropsOf(f).PropPrizeTexts[0][0] = "x";
        SettleNothing(f);
        EXPECT_EQ(f.Score.Visible(), k.shownAtOnce) << k.state;
        // Only a hand handed to the plug-in waits for it, so its settlement comes once.
        EXPECT_EQ(PropsOf(f).PropHandEnded, k.shownAtOnce ? 0 : -1) << k.state;
        if (k.shownAtOnce) continue;
        EXPECT_EQ(p.showEnds, 1) << k.state;
        EXPECT_EQ(PropsOf(f).PropSettlementPhase, 1) << k.state;
        EXPECT_TRUE(PropsOf(f).PropSeatGold.empty());
        EXPECT_TRUE(PropsOf(f).PropResultTexts.empty());
        EXPECT_TRUE(NoPrizeTexts(PropsOf(f).PropPrizeTexts));
    }
}

// The board is built some ticks after the fourth message, when the current message is a
// keep-alive. The note can only appear if its flag was saved when the fourth message came.
TEST_F(SettlementTest, ASettlementShownLaterKeepsTheNoteFlagOfTheFourthMessage) {
    test::InstallPlugin(c(), 1);
    test::SetWinner(c(), 1);
    Settle({Side{{}, -100}, Side{{{HuPattern, 1}}, 100}, Side{}, Side{}}, 1, Gbk("恭喜"));
    EXPECT_FALSE(c().Score.Visible());
    // Another packet is the current message by the time the plug-in lets the board show.
    test::Receive(c(), test::Cmd(CmdKeepAlive).Seat(kSeatBits[2]).Build());
    AdvanceTicks(2);
    ASSERT_TRUE(c().Score.Visible());
    const std::vector<std::string> winner = Items(1);
    EXPECT_NE(std::find(winner.begin(), winner.end(), "恭喜"), winner.end());
}

}  // namespace
}  // namespace settle
