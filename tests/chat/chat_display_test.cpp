// Received chat lines: decoding the GBK text, the sender's side, the own name, the history and
// the two-line panel, and the chat button's blink.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

#include "chat/bubbles.h"
#include "chat/chat_packet.h"
#include "chat/frm_speak_box.h"
#include "chat/huifu_form.h"
#include "chat/state.h"
#include "chat/talk_form.h"
#include "connection/packet.h"
#include "connection/roster_state.h"
#include "platform/core/text.h"
#include "platform/sound/recording_sound.h"
#include "session/read_steps.h"
#include "support/files.h"
#include "support/staging.h"
#include "support/table_client.h"
#include "window/main_form.h"

namespace {

using test::Cmd;

struct Chat : test::TableTest {
    void SetUp() override {
        TableTest::SetUp();
        if (HasFatalFailure()) return;
        c().main.TimerBong.SetEnabled(false);
        // Start-up leaves the connecting line and the no-camera message in the panel.
        c().main.Sysmsg[0].Clear();
        c().main.Sysmsg[1].Clear();
    }

    // Sends a chat line with the given text bytes from a seat bit and reads it.
    void Receive(const std::vector<uint8_t>& text, uint8_t seat, int16_t kind = 0,
                 int16_t phrase = 0) {
        Send(Cmd(19).Seat(seat).Values({kind, 0, 0, phrase}).Bytes(16, text));
        ReadNextPacket(c());
    }
    void Receive(const std::string& utf8, uint8_t seat, int16_t kind = 0, int16_t phrase = 0) {
        Receive(plat::Utf8ToGbk(utf8), seat, kind, phrase);
    }
    std::vector<std::string> Panel() {
        std::vector<std::string> out;
        for (int i = 0; i < 2; ++i) {
            if (c().main.Sysmsg[i].ListCount() > 0) out.push_back(c().main.Sysmsg[i].List(0));
        }
        return out;
    }
};

TEST_F(Chat, TextIsDecodedUpToTheFirstZero) {
    c().main.Sysmsg[0].Clear();
    Receive(std::vector<uint8_t>{0x41, 0xB0, 0xA1, 0x42, 0x00, 0x43}, 1);
    EXPECT_EQ(Panel(), (std::vector<std::string>{"A啊B"}));
    EXPECT_EQ(c().Talk.Text1.List(0), " A啊B");
}

TEST_F(Chat, LeadByteInTheLastTextByteTakesTheNextByte) {
    c().main.Sysmsg[0].Clear();
    std::vector<uint8_t> text(201, 'x');
    text[199] = 0xB0;  // byte 215: a lead byte
    text[200] = 0xA1;
    Send(Cmd(19).Seat(1).Bytes(16, text));
    ReadNextPacket(c());
    std::string history;
    for (const auto& item : c().Talk.Text1.Items())
        history += item.substr(1);
    EXPECT_EQ(history, std::string(199, 'x') + "啊");
}

struct SideCase {
    uint8_t own, sender;
    int side;  // the side whose bubble shows a quick phrase; -1: none, the own seat is not known
    bool blinks;
};

TEST_F(Chat, APhraseShowsBesideTheSendersSideAndOthersMakeTheButtonBlink) {
    const SideCase cases[] = {
        {4, 1, 2, true}, {4, 8, 3, true}, {4, 4, 0, false}, {0, 2, -1, true}, {0, 0, -1, false}};
    c().roster.RosterComplete = -1;
    c().huifu.List1.AddItem("快点吧");
    for (const auto& sc : cases) {
        SCOPED_TRACE(std::to_string(sc.own) + "/" + std::to_string(sc.sender));
        test::SetOwnSeat(c(), sc.own);
        test::BlinkChatButton(c(), 0);
        UnloadSpeechBubbles(c());
        Receive("hi", sc.sender, kChatTextPhrase, 1);
        for (int side = 0; side < 4; ++side)
            EXPECT_EQ(FindSpeakBox(c(), side) != nullptr, side == sc.side) << side;
        EXPECT_EQ(c().chat.ChatBlinkCount, sc.blinks ? 8 : 0);
    }
}

TEST_F(Chat, OwnNameBecomesYou) {
    test::SetNickName(c(), 0, "张三");
    test::SetOwnSeat(c(), 1);
    const std::pair<std::string, std::string> cases[] = {
        {"张三&说道: 你好张三", "你说道: 你好张三"},
        {"李四&说道: 张三在吗", "李四说道: 你在吗"},
        {"系统提示：张三进入了房间", "系统提示：张三进入了房间"},
        {"系统提示&张三", "系统提示张三"},
    };
    for (const auto& [line, shown] : cases) {
        c().Talk.Text1.Clear();
        Receive(line, 2);
        ASSERT_EQ(c().Talk.Text1.ListCount(), 1) << line;
        EXPECT_EQ(c().Talk.Text1.List(0), " " + shown) << line;
    }
    // An own name that itself begins with 系统提示: the name part before "&" still becomes 你,
    // the name elsewhere in the line stays.
    test::SetNickName(c(), 0, "系统提示员");
    c().Talk.Text1.Clear();
    Receive("系统提示员&说道: 系统提示员在吗", 2);
    ASSERT_EQ(c().Talk.Text1.ListCount(), 1);
    EXPECT_EQ(c().Talk.Text1.List(0), " 你说道: 系统提示员在吗");
}

TEST_F(Chat, ThreeLinesLeaveTheLastTwoInThePanel) {
    c().main.Sysmsg[0].Clear();
    c().main.Sysmsg[1].Clear();
    Receive("one", 1);
    Receive("two", 1);
    Receive("three", 1);
    EXPECT_EQ(Panel(), (std::vector<std::string>{"two", "three"}));
}

TEST_F(Chat, LongLineIsWrappedInTheHistoryAndCutInThePanel) {
    c().main.Sysmsg[0].Clear();
    std::string line(60, 'a');
    Receive(line, 1);
    EXPECT_EQ(c().Talk.Text1.Items(),
              (std::vector<std::string>{" " + std::string(46, 'a'), " " + std::string(14, 'a')}));
    EXPECT_EQ(c().Talk.Text1.TopIndex(), 1);
    EXPECT_EQ(Panel(), (std::vector<std::string>{std::string(45, 'a')}));
}

TEST_F(Chat, PhraseNumberOutsideTheListStillShowsTheLine) {
    test::SetOwnSeat(c(), 1);
    test::SetRosterComplete(c());
    c().huifu.List1.AddItem("快点吧");
    c().Talk.Text1.Clear();
    Receive("李四&说道: 快点吧", 2, 1, 9);
    EXPECT_EQ(c().Talk.Text1.ListCount(), 1);
    EXPECT_FALSE(Ended());
}

// The voice files asked for by received quick phrases (file names without their folder).
std::vector<std::string> VoicesLoaded(Client& c) {
    auto& sound = dynamic_cast<plat::RecordingSound&>(c.app.GetSound());
    std::vector<std::string> out;
    for (const auto& e : sound.Events()) {
        if (e.op == plat::RecordingSound::Op::Load && e.buffer == plat::VoiceBuffer(1))
            out.push_back(std::filesystem::path(e.file).filename());
    }
    return out;
}

TEST_F(Chat, AQuickPhraseSpeaksInTheSendersVoiceOnlyWhileTheTableIsInView) {
    struct Case {
        const char* what;
        int16_t kind, number;
        uint8_t own;
        bool minimised, rosterComplete;
        const char* voice;  // nullptr: nothing is played
    };
    const Case cases[] = {
        {"text phrase 3", 1, 3, 1, false, true, "v271013001003.wav"},
        {"text phrase 12", 1, 12, 1, false, true, "v271013001012.wav"},
        {"voice phrase 3", 2, 3, 1, false, true, "v271013002003.wav"},
        {"a number past the list", 1, 13, 1, false, true, nullptr},
        {"phrase number 0", 1, 0, 1, false, true, nullptr},
        {"window minimised", 1, 3, 1, true, true, nullptr},
        {"roster not complete", 1, 3, 1, false, false, nullptr},
        {"own seat not yet known", 1, 3, 0, false, true, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        test::TableClient fresh;
        ASSERT_TRUE(fresh.connected);
        // The lists are the ones below alone.
        std::filesystem::remove(fresh.Home() / "chat.ini");
        Client& c = fresh.c();
        if (!c.app.GetSound().DeviceOpen()) c.app.GetSound().OpenDevice();
        test::SetActionSound(c, true);
        for (int i = 1; i <= 12; ++i) {
            c.huifu.List1.AddItem("text " + std::to_string(i));
            c.huifu.List2.AddItem("voice " + std::to_string(i));
        }
        test::SetOwnSeat(c, k.own);
        test::SetRosterComplete(c, k.rosterComplete);
        test::GiveVoice(c.roster.PlayerInfo[1], "27", "10", 1);
        if (k.minimised) c.main.SetWindowState(plat::WindowState::Minimized);
        c.Talk.Text1.Clear();
        c.main.Sysmsg[0].Clear();
        c.main.Sysmsg[1].Clear();

        // Seat bit 8: side 1 of seat 1.
        fresh.Send(Cmd(19).Seat(8).Values({k.kind, 0, 0, k.number}).ChatText("李四说道: 快点"));
        ReadNextPacket(c);

        std::vector<std::string> expected;
        if (k.voice) expected.push_back(k.voice);
        EXPECT_EQ(VoicesLoaded(c), expected);
        // Whatever became of the phrase, the line reaches the history and the panel.
        EXPECT_EQ(c.Talk.Text1.Items(), std::vector<std::string>{" 李四说道: 快点"});
        EXPECT_EQ(c.main.Sysmsg[0].List(0), "李四说道: 快点");
    }
}

TEST_F(Chat, ChatPacketIsConsumedWhateverItHolds) {
    int32_t before = c().net.ReceiveReadIndex;
    Send(Cmd(19).Seat(0xFF).Values({2, 0, 0, 255}).Bytes(16, std::vector<uint8_t>(256, 0xFF)));
    ReadNextPacket(c());
    EXPECT_EQ(c().net.ReceiveReadIndex, (before + 272) % RingSize);
}

// The packet-stream fuzz target's chat seed: a seated table and phrases of every kind reach the
// bubbles and the history rather than stopping early.
TEST(ChatSeed, TheFuzzSeedsPhrasesReachTheBubblesAndTheHistory) {
    test::TableClient t({.stage = test::Stage::Welcomed});
    ASSERT_TRUE(t.connected);
    const std::vector<uint8_t> bytes = test::ReadBytes(
        std::string(TC_SOURCE_DIR) + "/tests/fuzz/corpus/packet_stream/seated_chat");
    ASSERT_EQ(bytes.size(), 16u * kPacketSize);
    t.SendBytes(bytes);
    t.AdvanceSeconds(2.5);  // every packet read, no bubble's fade over
    ASSERT_FALSE(t.Ended());
    Client& c = t.c();
    EXPECT_EQ(c.roster.RosterComplete, -1);
    // Text and voice phrases from the left, the top, the right (a whisper) and the own seat.
    for (int side : {0, 1, 2, 3}) {
        FrmSpeakBox* box = FindSpeakBox(c, side);
        ASSERT_NE(box, nullptr) << side;
        EXPECT_TRUE(box->tmrFadeIn.Enabled()) << side;
    }
    EXPECT_EQ(FindSpeakBox(c, 1)->labPhrase.Caption(), c.huifu.List1.List(2));
    // Every line reaches the history, the number past the list too.
    std::string history;
    for (const std::string& line : c.Talk.Text1.Items())
        history += line + "\n";
    for (const char* shown :
         {"鲍勃说道: 这一手打得真漂亮。", "卡萝说道: 你，快点", "卡萝对你说 ：再见",
          "你说道: 大家好", "鲍勃说道: ？", "系统提示：我自己进入了房间"})
        EXPECT_NE(history.find(shown), std::string::npos) << shown;
}

}  // namespace
