// Typing and sending chat: the 272 bytes of every kind of message by Enter, the send button and
// a phrase's double-click; the 800 ms flood guard; whispers started by a click on a head and
// ended by Backspace in the prefix.
#include <gtest/gtest.h>

#include "chat/chat_box.h"
#include "chat_table.h"
#include "session/startup.h"
#include "support/recording_plugin.h"

namespace chat_test {
namespace {

using ChatInput = ChatTable;

// These codes go through Key, which hands them to the main window's DispatchKeyDown; characters,
// Enter and Backspace go through TypeText instead.
constexpr int kHome = 36, kLeft = 37, kRight = 39;
// The box addresses the reader as 你, while the packet says 我自己: "你对鲍勃说 ：hi" in the box leaves as
// "我自己对鲍勃说 ：hi". The two constants are therefore compared with the box and with WhisperPrefix, not
// with sent bytes.
const std::string kToBob = "你对鲍勃说 ：";      // the left head: bob, seat bit 2
const std::string kToAlice = "你对爱丽丝说 ：";  // the top head: alice, seat bit 1

// Each case compares the whole packet. Of the four values, the first is 0 for a typed line, 1 for
// a text phrase and 2 for a voice phrase; the second is the seat bit whispered to, or 0; the
// fourth is the phrase number counted from 1. A typed line to everybody has "&" after the name,
// whispers and phrases have none.
TEST_F(ChatInput, EveryKindOfMessageLeavesAsItsOwn272Bytes) {
    struct Case {
        const char* what;
        std::function<void()> send;
        Packet expected;
    };
    auto phrase = [this](bool voice, int index) {
        plat::ListBox& list = voice ? c().huifu.List2 : c().huifu.List1;
        return list.List(index);
    };
    // This must come before the array: the phrase lambda runs while the cases are being built, and
    // an unloaded list would give it no text to expect.
    c().huifu.Load();
    const Case cases[] = {
        {"a line, Enter",
         [this] {
             Type("hello");
             Enter();
         },
         Expected({0, 0, 0, 0}, "我自己&说道: hello")},
        {"a line, the send button",
         [this] {
             Type("大家好");
             m().AnNiu[0].FireClick();
         },
         Expected({0, 0, 0, 0}, "我自己&说道: 大家好")},
        {"a whisper to the left, Enter",
         [this] {
             m().Tou[1].FireClick();
             Type("hi");
             Enter();
         },
         Expected({0, 2, 0, 0}, "我自己对鲍勃说 ：hi")},
        {"a whisper to the top, the send button",
         [this] {
             // Here the text is typed before the head is clicked, the reverse of the case above,
             // so the prefix has to be put in front of text already in the box.
             Type("在吗");
             m().Tou[2].FireClick();
             m().AnNiu[0].FireClick();
         },
         Expected({0, 1, 0, 0}, "我自己对爱丽丝说 ：在吗")},
        {"text phrase 3",
         [this] {
             // List indexes start at 0 and phrase numbers at 1, so index 2 is sent as number 3.
             c().huifu.List1.SetListIndex(2);
             c().huifu.List1.FireDblClick();
         },
         Expected({1, 0, 0, 3}, "我自己说道: " + phrase(false, 2))},
        {"voice phrase 2",
         [this] {
             c().huifu.List2.SetListIndex(1);
             c().huifu.List2.FireDblClick();
         },
         Expected({2, 0, 97, 2}, "我自己说道: " + phrase(true, 1))},
        {"a voice phrase whispered to the right",
         [this] {
             // A phrase honours a whisper too: carol's seat bit 8 goes into the second value, and
             // the text opens with the whisper wording instead of 我自己说道.
             m().Tou[3].FireClick();
             c().huifu.List2.SetListIndex(0);
             c().huifu.List2.FireDblClick();
         },
         Expected({2, 8, 97, 1}, "我自己对卡萝说 ：" + phrase(true, 0))},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Flushed returns the chat packets sent since the client started, not just the new ones,
        // so the count is taken first and must grow by exactly one.
        const size_t before = Flushed().size();
        k.send();
        const std::vector<test::SentPacket> sent = Flushed();
        ASSERT_EQ(sent.size(), before + 1);
        EXPECT_EQ(sent.back().bytes, k.expected);
        // A send clears both the text and the prefix. Without that, the whisper to the left would
        // carry over into the following case.
        EXPECT_EQ(Box().Text(), "");
        EXPECT_EQ(c().chat.WhisperPrefix, "");
        AdvanceSeconds(1);  // past the flood guard
    }
}

// Replacement is by character, not by byte: the euro sign and the snowman each become a single
// question mark, while 5 stays one byte and 啊 keeps its two.
TEST_F(ChatInput, CharactersWithoutATwoByteOrPlainCodeGoOutAsQuestionMarks) {
    // The euro sign's code is the single byte 0x80, which a receiver takes for a lead byte.
    Type("€5☃啊");
    Enter();
    const std::vector<test::SentPacket> sent = Flushed();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].bytes, Expected({0, 0, 0, 0}, "我自己&说道: ?5?啊"));
}

TEST_F(ChatInput, TheSendersLineIsNotFilteredButItsEchoIs) {
    Type("shit happens");
    Enter();
    const std::vector<test::SentPacket> sent = Flushed();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().ChatText(), "我自己&说道: shit happens");
    c().Talk.Text1.Clear();
    // The server's echo is played by hand, coming from the own seat. On display the own name
    // before "&" becomes 你 and the filtered word is cut out, which leaves the blanks on both its
    // sides: hence two spaces before "happens".
    Dispatch(Cmd(CmdChat).Seat(test::seated::kOwnSeat).ChatText("我自己&说道: shit happens"));
    ASSERT_EQ(c().Talk.Text1.ListCount(), 1);
    EXPECT_EQ(c().Talk.Text1.List(0), " 你说道:  happens");
}

TEST_F(ChatInput, ASecondEnterWithinTheWaitIsTooFastAndSendsNothing) {
    plat::ListBox& history = c().Talk.Text1;
    history.Clear();
    Type("one");
    Enter();
    // The first Enter closes the gate: ChatMaySend falls from -1 to 0 and TimerChat runs until it
    // is set back.
    EXPECT_TRUE(m().TimerChat.Enabled());
    EXPECT_EQ(c().chat.ChatMaySend, 0);
    Type("two");
    Enter();
    EXPECT_EQ(Box().Text(), "");
    // The single line is the notice. The sent "one" adds nothing by itself, since an own line
    // enters the history only when its echo is received.
    ASSERT_EQ(history.ListCount(), 1);
    EXPECT_EQ(history.List(0), "（发送消息太快！）");
    EXPECT_EQ(history.TopIndex(), 0);
    // An empty box too fast adds no line.
    Enter();
    EXPECT_EQ(history.ListCount(), 1);

    // A tick is 50 ms, so 15 ticks make 750 ms. "three" is refused, and its notice is the second
    // line in the history.
    AdvanceTicks(15);  // 750 ms after the first Enter: the wait has not ended
    Type("three");
    Enter();
    EXPECT_EQ(history.ListCount(), 2);
    // The gate opens 800 ms after the first Enter. The refused ones in between, the last at 750
    // ms, do not start the wait again, or it would still be closed at 850 ms.
    AdvanceTicks(2);  // 850 ms
    EXPECT_FALSE(m().TimerChat.Enabled());
    EXPECT_EQ(c().chat.ChatMaySend, -1);
    Type("four");
    Enter();
    std::vector<std::string> lines;
    for (const auto& p : Flushed())
        lines.push_back(p.ChatText());
    EXPECT_EQ(lines, (std::vector<std::string>{"我自己&说道: one", "我自己&说道: four"}));
}

TEST_F(ChatInput, AnEnterThatSendsNothingStartsTheWaitAllTheSame) {
    for (const std::string& nothing : {std::string(), std::string("   ")}) {
        SCOPED_TRACE("box: '" + nothing + "'");
        // Ends the wait left by the previous pass. Otherwise the Enter on blanks would itself be
        // too fast, and the single notice expected below could not be put down to "x".
        AdvanceSeconds(1);
        c().Talk.Text1.Clear();
        Type(nothing);
        Enter();
        EXPECT_EQ(Box().Text(), "");
        EXPECT_EQ(c().chat.ChatMaySend, 0);
        // The "x" is there to prove the wait: it is refused, giving one notice, although nothing
        // had been sent before it.
        Type("x");
        Enter();
        EXPECT_EQ(c().Talk.Text1.ListCount(), 1) << "too fast";
    }
    EXPECT_TRUE(Flushed().empty());
}

TEST_F(ChatInput, PhrasesAndTheSendButtonKnowNoWaitAndStartNone) {
    Type("one");
    Enter();
    AdvanceTicks(10);
    Type("two");
    // Pressed 500 ms after the Enter, inside the wait, and still sent; the phrase's double-click
    // right after it is sent as well.
    m().AnNiu[0].FireClick();
    c().huifu.Load();
    c().huifu.List1.SetListIndex(0);
    c().huifu.List1.FireDblClick();
    // Flushed itself spends 6 ticks. With the 10 before and the 2 after, the gate is checked 18
    // ticks, or 900 ms, after the Enter. Had the button or the phrase restarted the wait at 500
    // ms, it would last until 1300 ms and the check would fail.
    EXPECT_EQ(Flushed().size(), 3u);
    AdvanceTicks(2);  // 800 ms after the Enter, whatever was sent since
    EXPECT_EQ(c().chat.ChatMaySend, -1);
}

TEST(ChatSpectator, EnterInSpectatorModeDoesNothingAndTheTextStays) {
    test::TableClient t({.stage = test::Stage::Welcomed});
    ASSERT_TRUE(t.connected);
    test::SetSpectating(t.c());
    // The text ends in an Enter. The letters are accepted, but the Enter neither empties the box
    // nor starts the wait, so ChatMaySend stays -1.
    t.m().Chat.TypeText("hello\r");
    EXPECT_EQ(t.m().Chat.Text(), "hello");
    EXPECT_EQ(t.c().chat.ChatMaySend, -1);
    t.AdvanceTicks(6);
    EXPECT_TRUE(t.Sent(CmdChat).empty());
}

TEST_F(ChatInput, AFullHistoryIsEmptiedAtTheNextKey) {
    plat::ListBox& history = c().Talk.Text1;
    history.Clear();
    for (int i = 0; i < 100; ++i)
        history.AddItem("line");
    // The limit is tested when a key arrives, not when a line is added: at exactly 100 lines the
    // key leaves the history alone, and at 101 the next key empties it. The key still reaches the
    // box both times.
    Type("a");
    EXPECT_EQ(history.ListCount(), 100) << "100 lines stay";
    history.AddItem("line");
    Type("b");
    EXPECT_EQ(history.ListCount(), 0);
    EXPECT_EQ(Box().Text(), "ab");
}

// --- Whispers ---------------------------------------------------------------------------------

TEST_F(ChatInput, AClickOnAnotherHeadStartsAWhisperOrReplacesIt) {
    Type("hi");
    m().Tou[1].FireClick();
    EXPECT_EQ(Box().Text(), kToBob + "hi");
    // The caret is counted in characters, not bytes: the prefix for bob has 7, so with "hi" the
    // caret stands at 9, ready for more typing.
    EXPECT_EQ(Box().SelStart(), static_cast<int>(plat::CharCount(kToBob + "hi")));
    EXPECT_EQ(c().chat.WhisperPrefix, kToBob);
    EXPECT_EQ(c().chat.WhisperSeat, 2);
    EXPECT_TRUE(Box().HasFocus());
    // The old prefix has to be taken off before the new one is put on; otherwise the box would
    // hold both and the line would name two receivers.
    m().Tou[2].FireClick();
    EXPECT_EQ(Box().Text(), kToAlice + "hi") << "one prefix, for the top player";
    EXPECT_EQ(c().chat.WhisperSeat, 1);
    m().Tou[2].FireClick();
    EXPECT_EQ(Box().Text(), kToAlice + "hi") << "the same head again";
}

TEST_F(ChatInput, AClickOnTheOwnHeadANamelessSeatOrWhileLoggedOutDoesNothing) {
    struct Case {
        const char* what;
        int head;
        std::function<void()> setUp;
    };
    const Case cases[] = {
        {"the own head", 0, [] {}},
        {"a seat without a player", 3, [this] { test::SetNickName(c(), 3, ""); }},
        {"logged out", 1, [this] { test::SetLoggedIn(c(), false); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The changes are not undone between cases, so the order matters: logging out comes last
        // because it would make the cases after it pass for the wrong reason.
        k.setUp();
        Box().SetText("hi");
        m().Tou[k.head].FireClick();
        EXPECT_EQ(Box().Text(), "hi");
        EXPECT_EQ(c().chat.WhisperPrefix, "");
        EXPECT_EQ(c().chat.WhisperSeat, 0);
    }
}

TEST_F(ChatInput, AWhisperThePlugInAsksForStartsAsAClickOnTheHeadDoes) {
    test::RecordingPlugin& plugin = test::InstallPlugin(c());
    Type("hi");
    // The own side and a side past the table are not whispered to.
    plugin.items = {{3, "0"}, {3, "4"}};
    AdvanceTicks(4);
    EXPECT_EQ(Box().Text(), "hi");
    EXPECT_EQ(c().chat.WhisperPrefix, "");
    // Item 3 carries the side as text. Side 1 is the left head, so the whisper goes to bob's seat
    // bit 2, and the request is gone from the list once handled.
    plugin.items = {{3, "1"}};
    AdvanceTicks(4);
    EXPECT_TRUE(plugin.items.empty());
    EXPECT_EQ(Box().Text(), kToBob + "hi");
    EXPECT_EQ(c().chat.WhisperSeat, 2);
    EXPECT_TRUE(Box().HasFocus());
}

TEST_F(ChatInput, BackspaceAtOrInThePrefixEndsTheWhisperAndKeepsTheTypedText) {
    const int prefix = static_cast<int>(plat::CharCount(kToBob));
    struct Case {
        const char* what;
        int rights;  // caret steps right from the start of the box
        std::string after;
        bool whispering;
    };
    // The prefix has 7 characters. With 7 steps or fewer, but at least one, Backspace removes the
    // whole prefix; with 8 it deletes only the "h" before the caret; with 0 there is nothing
    // before the caret and the whisper goes on.
    const Case cases[] = {
        {"right after the prefix", prefix, "hi", false},
        {"inside the prefix", 3, "hi", false},
        {"after the prefix's first character", 1, "hi", false},
        {"in the typed text", prefix + 1, kToBob + "i", true},
        {"at the very start", 0, kToBob + "hi", true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The last two cases leave a whisper running, so both the text and the prefix are cleared
        // here; the click that follows sets WhisperSeat anew.
        Box().SetText("");
        c().chat.WhisperPrefix.clear();
        m().Tou[1].FireClick();
        Type("hi");
        Key(kHome);
        for (int i = 0; i < k.rights; ++i)
            Key(kRight);
        ASSERT_EQ(Box().SelStart(), k.rights);
        Backspace();
        EXPECT_EQ(Box().Text(), k.after);
        EXPECT_EQ(c().chat.WhisperPrefix.empty(), !k.whispering);
        EXPECT_EQ(c().chat.WhisperSeat, k.whispering ? 2 : 0);
        EXPECT_FALSE(c().chat.WhisperEraseArmed);
        if (!k.whispering) {
            EXPECT_EQ(Box().SelStart(), 2) << "the caret at the end";
        }
    }
    // The line after an ended whisper goes to everybody.
    Box().SetText("");
    m().Tou[1].FireClick();
    Type("yo");
    // Two steps left over "yo" put the caret right behind the prefix, this time coming from the
    // end of the text.
    Key(kLeft);
    Key(kLeft);
    Backspace();
    Enter();
    const std::vector<test::SentPacket> sent = Flushed();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().ChatText(), "我自己&说道: yo");
    EXPECT_EQ(sent.back().rec.value[1], 0);
}

// An Enter that sends nothing, or comes too fast, empties the box but keeps the whisper prefix:
// the Backspace that follows deletes one typed character, not the new text, and the next line
// goes out as a plain line.
class ChatStalePrefix : public ChatTable {
  protected:
    // Expects a whisper to bob whose text was just emptied by an Enter that sent nothing. The
    // argument is the number of chat packets sent up to then, so that exactly one more can be
    // required.
    void ExpectTheTypedTextKept(size_t sentBefore) {
        EXPECT_EQ(Box().Text(), "");
        EXPECT_EQ(c().chat.WhisperPrefix, kToBob) << "the prefix is kept";
        Type("abc");
        // The prefix is still remembered but no longer stands in the box, so Backspace must not
        // treat "abc" as the text of a whisper.
        Backspace();
        EXPECT_EQ(Box().Text(), "ab") << "one character deleted, the new text kept";
        EXPECT_FALSE(c().chat.WhisperEraseArmed);
        // The Enter that emptied the box also started or fell within the wait, so the wait has to
        // run out before this line can go.
        AdvanceSeconds(1);
        Enter();
        const std::vector<test::SentPacket> sent = Flushed();
        ASSERT_EQ(sent.size(), sentBefore + 1);
        EXPECT_EQ(sent.back().ChatText(), "我自己&说道: ab") << "no longer a whisper";
        EXPECT_EQ(sent.back().rec.value[1], 0);
    }
};

TEST_F(ChatStalePrefix, LeftByAnEnterThatSentNothing) {
    m().Tou[1].FireClick();
    Type("  ");
    Enter();  // only the prefix and blanks: nothing goes out
    // No packet has gone out at this point, since blanks behind a prefix count as an empty line.
    ExpectTheTypedTextKept(0);
}

TEST_F(ChatStalePrefix, LeftByATooFastEnter) {
    Type("one");
    Enter();
    m().Tou[1].FireClick();
    Type("hi");
    Enter();  // within the wait: nothing goes out
    // One packet, the plain line "one", went out before the whisper was begun, so the helper must
    // find two in the end.
    ExpectTheTypedTextKept(1);
}

TEST_F(ChatInput, OnlyThePrefixAndBlanksSendNothingByEnterOrButton) {
    m().Tou[1].FireClick();
    Type(" ");
    m().AnNiu[0].FireClick();
    EXPECT_EQ(Box().Text(), kToBob + " ") << "the button leaves the box";
    Enter();
    // Only the text was emptied; the prefix is still remembered, which is what the next step
    // relies on.
    EXPECT_EQ(Box().Text(), "");
    // A prefix set while the box holds blanks of another line.
    Box().SetText("   ");
    m().AnNiu[0].FireClick();
    EXPECT_TRUE(Flushed().empty());
}

}  // namespace
}  // namespace chat_test
