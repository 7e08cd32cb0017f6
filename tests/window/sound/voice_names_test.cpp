// The names of the voice files, and the voices of quick phrases received in chat.
#include <gtest/gtest.h>

#include "chat/chat_display.h"
#include "chat/huifu_form.h"
#include "connection/roster_state.h"
#include "platform/core/errors.h"
#include "sound_fixture.h"
#include "window/sound.h"
#include "window/state.h"

namespace {

using test::SoundTest;

TEST_F(SoundTest, AManWithVoicePart30Discarding5WanSpeaksV27301385) {
    Client& c = Start();
    BuildSoundTable(c);
    test::GiveVoice(c.roster.PlayerInfo[2], "27", "30", 1);
    EXPECT_EQ(TileVoiceFile(c, 2, 0x45), c.win.SoundFolder + "v27301385.wav");
}

TEST_F(SoundTest, TheSuitDigitExchanges4And8) {
    struct Case {
        int tile;
        const char* ending;
    };
    const Case cases[] = {
        {0x11, "11.wav"},  // 东
        {0x17, "17.wav"},  // 白
        {0x27, "27.wav"},  // 7条
        {0x49, "89.wav"},  // 9万
        {0x83, "43.wav"},  // 3筒
    };
    Client& c = Start();
    BuildSoundTable(c);
    test::GiveVoice(c.roster.PlayerInfo[0], "27", "10", 0);
    for (const Case& t : cases) {
        EXPECT_EQ(TileVoiceFile(c, 0, t.tile), c.win.SoundFolder + "v271002" + t.ending)
            << std::hex << t.tile;
    }
}

TEST_F(SoundTest, AVoicePrefixNeedsASideFromZeroToThree) {
    Client& c = Start();
    for (int side : {-1, 4}) {
        EXPECT_THROW(VoicePrefix(c, side), plat::RuntimeError) << side;
    }
}

// The server's voice texts never lead a name out of the sound folder: such a voice plays
// nothing, on the shared buffer or a side's.
TEST_F(SoundTest, AVoiceNameThatWouldLeaveTheSoundFolderPlaysNothing) {
    Client& c = StartWithSound();
    const std::pair<std::string, std::string> refused[] = {
        {"..", "10"}, {"27", "../10"}, {"2/7", "10"}, {"27", "1\\0"}, {"a..b", "10"}};
    for (const auto& [set, part] : refused) {
        SCOPED_TRACE(set + " " + part);
        test::GiveVoice(c.roster.PlayerInfo[2], set, part, 0);
        EXPECT_EQ(VoicePrefix(c, 2), "");
        EXPECT_EQ(TileVoiceFile(c, 2, 0x45), "");
        const size_t before = Rec().Events().size();
        PlaySound(c, VoicePrefix(c, 2) + "08.wav", false);
        PlayVoiceChannel(c, VoicePrefix(c, 2) + "001003.wav", 2);
        for (size_t i = before; i < Rec().Events().size(); ++i)
            EXPECT_NE(Rec().Events()[i].op, Op::Load) << "nothing is looked for";
    }
    test::GiveVoice(c.roster.PlayerInfo[2], "27", "30", 1);
    EXPECT_NE(VoicePrefix(c, 2), "");
}

// A quick phrase arrives in chat: the receive path plays the sender's voice on the sender's
// side. Two phrases of one side cut each other; those of two sides overlap.
TEST_F(SoundTest, ReceivedQuickPhrasesSpeakOnTheirSidesChannel) {
    Client& c = StartWithSound();
    test::SetOwnSeat(c, 1);
    test::SetRosterComplete(c);
    for (const char* phrase : {"你好", "谢谢", "再见"})
        c.huifu.List2.AddItem(phrase);
    test::GiveVoice(c.roster.PlayerInfo[1], "27", "20", 1);
    test::GiveVoice(c.roster.PlayerInfo[3], "27", "40", 0);
    std::string side1 = Voice("v272013002002.wav");
    std::string side1Again = Voice("v272013002003.wav");
    std::string side3 = Voice("v274002002001.wav");

    auto receive = [&c](uint8_t seatBit, int16_t phrase) {
        Packet msg{};
        MessageRecord info;
        info.cmd = 19;
        info.seat = seatBit;
        info.value[0] = 2;  // a voice phrase
        info.value[3] = phrase;
        ShowChatLine(c, info, msg);
    };
    receive(8, 2);  // seat bit 8: side 1 for own seat bit 1
    receive(2, 1);  // seat bit 2: side 3
    receive(8, 3);

    EXPECT_EQ(Files(Op::Play, plat::VoiceBuffer(1)),
              (std::vector<std::string>{"v272013002002.wav", "v272013002003.wav"}));
    EXPECT_EQ(Files(Op::Stop, plat::VoiceBuffer(1)),
              (std::vector<std::string>{"v272013002002.wav"}));
    EXPECT_EQ(FileIn(plat::VoiceBuffer(1)), "v272013002003.wav");
    EXPECT_EQ(FileIn(plat::VoiceBuffer(3)), "v274002002001.wav");
    EXPECT_TRUE(Rec().Buffer(plat::VoiceBuffer(3)).playing);
    EXPECT_EQ(Rec().Buffer(plat::VoiceBuffer(1)).volume, -800);
    EXPECT_EQ(Rec().Succeeded(Op::Play).size(), 3u) << "nothing on the shared buffer";
}

}  // namespace
