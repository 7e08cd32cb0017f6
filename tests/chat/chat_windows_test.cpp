// The chat windows: the quick phrases read from chat.ini, a phrase's double-click, the own
// recording of a voice phrase, and the history and phrase windows opened, switched and closed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "chat/huifu_form.h"
#include "chat/talk_form.h"
#include "chat_table.h"
#include "platform/core/profile.h"
#include "platform/sound/recording_sound.h"
#include "platform/sound/sound.h"
#include "window/main_form.h"
#include "window/sound.h"
#include "window/state.h"

namespace chat_test {
namespace {

using ChatWindow = ChatTable;

// The client reads chat.ini as GBK, while the test's strings are UTF-8. Binary mode keeps the
// bytes and line ends as given, and the temporary stream closes at the end of the statement, so
// the file is complete before a Load that follows.
void WriteGbk(const std::filesystem::path& file, const std::string& utf8) {
    std::vector<uint8_t> gbk = plat::Utf8ToGbk(utf8);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(gbk.data()), static_cast<std::streamsize>(gbk.size()));
}

// The length of a list comes from num alone, never from the keys present: a number without a key
// still takes its place as an empty phrase, so later phrases keep their numbers, and keys past num
// are left out.
TEST(QuickPhrases, TheListsAreAsLongAsNumSays) {
    struct Case {
        const char* what;
        const char* num;  // nullptr: no num key; "-": no file
        std::vector<std::string> list;
    };
    // A half goes to the even neighbour, so 2.5 gives 2 phrases and 3.5 gives 4. Digits at the
    // start are enough, as in "2 phrases". A negative number or one past 32767 gives an empty list
    // and is not cut down to the limit.
    const Case cases[] = {
        {"3 with a gap", "3", {"甲", "", "丙"}},
        {"not a number", "abc", {}},
        {"missing", nullptr, {}},
        {"2.5 rounds to even", "2.5", {"甲", ""}},
        {"3.5 rounds to even", "3.5", {"甲", "", "丙", "丁"}},
        {"a leading number", "2 phrases", {"甲", ""}},
        {"below zero", "-1", {}},
        {"past 32767", "40000", {}},
        {"no file", "-", {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Each case needs its own client, because a client reads the file a single time and would
        // keep the first case's lists.
        test::TableClient t({.stage = test::Stage::Welcomed});
        ASSERT_TRUE(t.connected);
        const std::filesystem::path ini = t.Home() / "chat.ini";
        std::filesystem::remove(ini);
        // The null check comes first because building a std::string from a null pointer is
        // undefined.
        if (std::string(k.num ? k.num : "") != "-") {
            // The second section stands first in the file to show that order does not matter, and
            // the blanks around 你好 to show that a value is trimmed.
            std::string text = "[Phrase2]\nnum=1\n1=  你好  \n[Phrase1]\n";
            if (k.num) text += "num=" + std::string(k.num) + "\n";
            // Key 2 is missing on purpose and makes the empty phrase; key 4 is reached only when
            // num rounds to 4.
            text += "1=甲\n3=丙\n4=丁\n";
            WriteGbk(ini, text);
        }
        t.c().huifu.Load();
        EXPECT_EQ(t.c().huifu.List1.Items(), k.list);
        const bool file = std::string(k.num ? k.num : "") != "-";
        EXPECT_EQ(t.c().huifu.List2.Items(),
                  file ? std::vector<std::string>{"你好"} : std::vector<std::string>{});
        // Read once: a later change of the file is not seen.
        std::filesystem::remove(ini);
        // Hidden first, so that the click opens the window again and would show a second reading
        // if there were one.
        t.c().huifu.Hide();
        t.m().imgword1.FireClick();
        EXPECT_EQ(t.c().huifu.List1.Items(), k.list);
    }
}

// A chat.ini larger than any list of phrases is not read: the lists stay empty and the trace
// says why. One at the limit is read.
TEST(QuickPhrases, AFileTooLargeToReadLeavesTheListsEmpty) {
    for (bool over : {false, true}) {
        SCOPED_TRACE(over ? "one byte over" : "at the limit");
        test::TableClient t({.stage = test::Stage::Welcomed});
        const std::filesystem::path ini = t.Home() / "chat.ini";
        // The limit itself is still allowed: a file of exactly kLargestProfileFile bytes gives its
        // phrase, and one byte more gives an empty list and a line in the trace.
        test::WriteSparseFile(ini, plat::kLargestProfileFile + (over ? 1 : 0),
                              "\n[Phrase1]\r\nnum=1\r\n1=hello\r\n");
        t.c().huifu.Load();
        EXPECT_EQ(t.c().huifu.List1.Items(),
                  over ? std::vector<std::string>{} : std::vector<std::string>{"hello"});
        EXPECT_EQ(t.tc->TraceHas("taken as absent: " + ini.string()), over);
    }
}

// A chat.ini that is no regular file is taken as absent: the lists stay empty, at once, and the
// trace says why. A link to a regular file is read.
TEST(QuickPhrases, AFileThatIsNoRegularFileLeavesTheListsEmpty) {
    for (test::NotAFile kind : test::kNotAFile) {
        SCOPED_TRACE(test::Describe(kind));
        test::TableClient t({.stage = test::Stage::Welcomed});
        const std::filesystem::path ini = t.Home() / "chat.ini";
        test::PutInPlaceOfAFile(ini, kind, "[Phrase1]\r\nnum=1\r\n1=hello\r\n");
        t.c().huifu.Load();
        // Of the kinds tried, only the link leads to a regular file, so it alone must give the
        // phrase and leave no trace line.
        const bool linked = kind == test::NotAFile::LinkToAFile;
        EXPECT_EQ(t.c().huifu.List1.Items(),
                  linked ? std::vector<std::string>{"hello"} : std::vector<std::string>{});
        EXPECT_EQ(t.tc->TraceHas("ini file is no regular file, taken as absent: " + ini.string()),
                  !linked);
    }
}

TEST_F(ChatWindow, TheGapInTheListGoesOutAsAnEmptyPhraseOfItsNumber) {
    // The file written below counts only if the window has not loaded yet, since the lists are
    // read once; the click then loads them.
    ASSERT_FALSE(c().huifu.Loaded());
    WriteGbk(Home() / "chat.ini", "[Phrase1]\nnum=3\n1=甲\n3=丙\n");
    m().imgword1.FireClick();
    ASSERT_EQ(c().huifu.List1.Items(), (std::vector<std::string>{"甲", "", "丙"}));
    c().huifu.List1.SetListIndex(1);
    c().huifu.List1.FireDblClick();
    const std::vector<test::SentPacket> sent = Flushed();
    ASSERT_EQ(sent.size(), 1u);
    // The gap is sent, not skipped: index 1 goes out as number 2, and the text ends after the
    // colon and blank.
    EXPECT_EQ(sent[0].bytes, Expected({1, 0, 0, 2}, "我自己说道: "));
}

TEST_F(ChatWindow, ADoubleClickWithoutASelectionOrPhraseSendsNothing) {
    HuifuForm& h = c().huifu;
    m().imgword1.FireClick();
    // Makes sure there are phrases to send, so that the silence below comes from the missing
    // selection and not from an empty list.
    ASSERT_GT(h.List1.ListCount(), 0);
    h.List1.SetListIndex(-1);
    h.List1.FireDblClick();
    EXPECT_TRUE(h.Visible());
    h.List2.Clear();
    // The second way to have nothing to send: the list itself is empty.
    h.List2.FireDblClick();
    EXPECT_TRUE(Flushed().empty());
}

TEST_F(ChatWindow, AVoicePhrasePlaysTheOwnRecordingWhateverTheSoundSwitchSays) {
    auto& sound = dynamic_cast<plat::RecordingSound&>(c().app.GetSound());
    if (!sound.DeviceOpen()) sound.OpenDevice();
    // The switch is off throughout, so whatever plays after the double-click plays in spite of it.
    test::SetActionSound(c(), false);
    // The clips the build made, and a sound on the shared buffer before the phrase.
    test::SetSoundFolder(c(), std::string(TC_BINARY_DIR) + "/../common/dailan/");
    PlaySound(c(), c().win.SoundFolder + "v271013a1.wav", true);
    // Side 0 is the own seat, whose voice chooses the prefix; the 3 is the phrase number for list
    // index 2.
    const std::string file = VoicePrefix(c(), 0) + "a3.wav";
    Type("typed");
    m().imgword2.FireClick();
    c().huifu.List2.SetListIndex(2);
    // The log already holds the sound started above, so only events from here on are looked at.
    const size_t before = sound.Events().size();
    c().huifu.List2.FireDblClick();
    using Op = plat::RecordingSound::Op;
    // The shared buffer is stopped, then the recording loads and plays once at full volume.
    std::vector<std::pair<Op, std::string>> shared;
    // Reduces the log to what matters: other buffers and releases are dropped, a run of stops
    // counts as one, and the file name is kept just for loading and playing. The test thus fixes
    // the order of the steps but not how often the buffer is stopped.
    for (size_t i = before; i < sound.Events().size(); ++i) {
        const auto& e = sound.Events()[i];
        if (e.buffer != plat::Sound::kSharedBuffer || e.op == Op::Release) continue;
        if (e.op == Op::Stop && !shared.empty() && shared.back().first == Op::Stop) continue;
        shared.emplace_back(e.op, e.op == Op::Load || e.op == Op::Play ? e.file : "");
    }
    const std::vector<std::pair<Op, std::string>> expected = {
        {Op::Stop, ""}, {Op::Load, file}, {Op::Play, file}, {Op::Volume, ""}};
    EXPECT_EQ(shared, expected);
    EXPECT_FALSE(sound.Buffer(plat::Sound::kSharedBuffer).looping);
    // Volume counts down from 0, so 0 is the loudest setting and not silence.
    EXPECT_EQ(sound.Buffer(plat::Sound::kSharedBuffer).volume, 0) << "full volume";
    // The phrase went, the typed text with it, and the window closed.
    EXPECT_EQ(Box().Text(), "");
    EXPECT_FALSE(c().huifu.Visible());
    EXPECT_TRUE(Box().HasFocus());
    ASSERT_EQ(Flushed().size(), 1u);
    // A text phrase plays nothing.
    const size_t after = sound.Events().size();
    c().huifu.List1.SetListIndex(0);
    c().huifu.List1.FireDblClick();
    EXPECT_EQ(sound.Events().size(), after);
}

TEST_F(ChatWindow, ThePhraseZonesOpenSwitchAndCloseThePhraseWindow) {
    HuifuForm& h = c().huifu;
    TalkForm& t = c().Talk;
    // Away from the screen's corner, so the positions below hold only if the main window's own
    // Left and Top are added in.
    m().Move(3000, 1500);
    m().imgword1.FireClick();
    ASSERT_TRUE(h.Visible());
    EXPECT_TRUE(h.Topmost());
    EXPECT_TRUE(h.List1.Visible());
    EXPECT_FALSE(h.List2.Visible());
    EXPECT_FLOAT_EQ(h.Left(), 3000 + m().Pic1.Left() + 0.3f * m().Pic1.Width());
    EXPECT_FLOAT_EQ(h.Top(), 1500 + m().Pic1.Top() + 0.66f * m().Pic1.Height());
    EXPECT_EQ(h.Opacity(), 200);
    // With the window open, the zone of the other list changes the list shown, and the zone of the
    // list already shown closes the window.
    m().imgword2.FireClick();
    EXPECT_TRUE(h.Visible()) << "switched";
    EXPECT_TRUE(h.List2.Visible());
    EXPECT_FALSE(h.List1.Visible());
    EXPECT_EQ(h.List2.ToolTipText(), "双击后发送你想说的话");
    m().imgword2.FireClick();
    EXPECT_FALSE(h.Visible()) << "closed by its own list's zone";

    // The history window: the label and either message line toggle it; it does not close the
    // phrase window, the phrase zones close it.
    m().Lbchat.FireClick();
    ASSERT_TRUE(t.Visible());
    EXPECT_TRUE(t.Topmost());
    EXPECT_EQ(t.Opacity(), 200);
    // The phrase window is closed at this point, so the one click both hides the history and opens
    // the phrases.
    m().imgword1.FireClick();
    EXPECT_FALSE(t.Visible());
    EXPECT_TRUE(h.Visible());
    m().Sysmsg[1].FireClick();
    EXPECT_TRUE(t.Visible());
    EXPECT_TRUE(h.Visible());
    m().Sysmsg[0].FireClick();
    EXPECT_FALSE(t.Visible());

    // The close strips.
    m().Lbchat.FireClick();
    t.Label1.FireClick();
    EXPECT_FALSE(t.Visible());
    h.Label1.FireClick();
    EXPECT_FALSE(h.Visible());
    EXPECT_EQ(t.Label1.MousePointer(), h.Label1.MousePointer());
}

TEST_F(ChatWindow, AltThenCInTheHistoryClosesIt) {
    // 18 is Alt, 67 is C and 88 is X. The two keys close the window in either order, but a key
    // between them breaks the pair and one of them alone does nothing.
    const std::vector<std::vector<int>> closing = {{18, 67}, {67, 18}};
    const std::vector<std::vector<int>> notClosing = {{18, 88, 67}, {67}, {18}};
    for (bool closes : {true, false}) {
        for (const auto& keys : closes ? closing : notClosing) {
            // Forgets the keys of the previous pass; a leftover Alt would let the lone C close the
            // window.
            test::ReleaseAltC(c());
            m().Lbchat.FireClick();
            ASSERT_TRUE(c().Talk.Visible());
            for (int key : keys) {
                int k = key;
                c().Talk.Text1.FireKeyDown(k, 0);
            }
            EXPECT_EQ(c().Talk.Visible(), !closes) << keys.size();
            // The label toggles, so a history left open by a sequence that does not close it would
            // be closed by the next pass's click.
            c().Talk.Hide();
        }
    }
}

TEST(ChatWindows, AtTheSmallScaleTheyOpenByTheMainWindowsSize) {
    test::TableClient t({.stage = test::Stage::Welcomed, .screenWidth = 800, .screenHeight = 600});
    ASSERT_TRUE(t.connected);
    MainForm& m = t.m();
    m.imgword1.FireClick();
    HuifuForm& h = t.c().huifu;
    // On the 800 by 600 screen the offsets are 0.22 and 0.6 of the whole main window, not 0.3 and
    // 0.66 of Pic1 as at the larger size.
    EXPECT_FLOAT_EQ(h.Left(), m.Left() + m.Pic1.Left() + 0.22f * m.Width());
    EXPECT_FLOAT_EQ(h.Top(), m.Top() + m.Pic1.Top() + 0.6f * m.Height());
    m.Lbchat.FireClick();
    TalkForm& talk = t.c().Talk;
    // Both windows work out the same spot, so the history opens exactly where the phrases stand.
    EXPECT_FLOAT_EQ(talk.Left(), h.Left());
    EXPECT_FLOAT_EQ(talk.Top(), h.Top());
}

TEST(ChatWindows, TheHistoryFirstStandsByTheMainWindowsSize) {
    test::TableClient t({.stage = test::Stage::Welcomed});
    ASSERT_TRUE(t.connected);
    TalkForm& talk = t.c().Talk;
    t.m().Chat.TypeText("a");  // the first key makes the window, hidden
    ASSERT_TRUE(talk.Loaded());
    EXPECT_FALSE(talk.Visible());
    // Before it is first opened the window stands at a share of the main window's size alone,
    // without that window's Left and Top or those of Pic1.
    EXPECT_FLOAT_EQ(talk.Left(), 0.3f * t.m().Width());
    EXPECT_FLOAT_EQ(talk.Top(), 0.66f * t.m().Height());
    EXPECT_EQ(talk.Caption(), "聊天");
    EXPECT_EQ(talk.WidthPx(), 320);
    EXPECT_EQ(talk.HeightPx(), 180);
    EXPECT_FALSE(talk.GetPicture().Empty());
    EXPECT_FALSE(t.c().huifu.GetPicture().Empty());
}

// The two windows' skins, close strips, lists and fonts, in the windows' pixels.
TEST(ChatWindows, TheirSkinsStripsAndListsStandWhereTheyBelong) {
    test::TableClient t({.stage = test::Stage::Welcomed});
    ASSERT_TRUE(t.connected);
    TalkForm& talk = t.c().Talk;
    HuifuForm& h = t.c().huifu;
    // Loading is enough to build the controls; neither window has to be shown for its layout to be
    // checked.
    talk.Load();
    h.Load();
    EXPECT_EQ(h.WidthPx(), 320);
    EXPECT_EQ(h.HeightPx(), 180);
    auto place = [](const plat::Control& k) {
        return std::vector<float>{k.Left(), k.Top(), k.Width(), k.Height()};
    };
    EXPECT_EQ(place(talk.Text1), (std::vector<float>{8, 16, 305, 158}));
    for (plat::ListBox* list : {&h.List1, &h.List2}) {
        // The two lists share one place because only one shows at a time. They end at 8 + 305 =
        // 313 across and 18 + 154 = 172 down, inside the 320 by 180 skin.
        EXPECT_EQ(place(*list), (std::vector<float>{8, 18, 305, 154}));
        EXPECT_EQ(list->GetFont().name, "华文新魏");
        EXPECT_FLOAT_EQ(list->GetFont().size, 14.25f);
        EXPECT_EQ(list->GetFont().charset, 134);
    }
    for (plat::Label* strip : {&talk.Label1, &h.Label1}) {
        // The strip covers rows 0 to 16, just above the phrase lists that start at 18. It is
        // transparent, so the skin shows through and the pointer is what marks it as something to
        // click.
        EXPECT_EQ(place(*strip), (std::vector<float>{8, 0, 305, 17}));
        EXPECT_EQ(strip->BackStyle(), 0) << "transparent";
        EXPECT_EQ(strip->MousePointer(), kPointerCustom);
    }
}

}  // namespace
}  // namespace chat_test
