// Speech bubbles: a received quick phrase shows in a shaped window beside the sender's seat,
// fades in, holds, fades out and is parked; minimising, restoring, leaving and the reset deal
// with the windows.
#include <gtest/gtest.h>

#include <filesystem>

#include "chat/bubbles.h"
#include "chat/form_alpha.h"
#include "chat/frm_speak_box.h"
#include "chat/huifu_form.h"
#include "chat/state.h"
#include "chat_table.h"
#include "connection/roster_state.h"
#include "platform/sound/recording_sound.h"
#include "session/leave.h"
#include "session/read_steps.h"
#include "window/main_form.h"
#include "window/state.h"

namespace chat_test {
namespace {

constexpr int kTickMs = 10;  // the fade timer's floor
// The seat bit of each side for the own seat bit 4.
constexpr uint8_t kBitOfSide[4] = {4, 2, 1, 8};
struct Place {
    float x, y;
};
constexpr Place kShownAt[4] = {{1500, 7950}, {1050, 3000}, {6150, 1050}, {11400, 3000}};
constexpr Place kPhraseAt[4] = {{260, 180}, {570, 350}, {450, 620}, {270, 470}};
constexpr Place kPictureSize[4] = {{174, 92}, {198, 92}, {208, 104}, {208, 104}};

class Bubbles : public ChatTable {
  protected:
    explicit Bubbles(test::TableOptions options = {.stage = test::Stage::Welcomed})
        : ChatTable(options) {}
    void SetUp() override {
        ChatTable::SetUp();
        // Packets are read one by one by the test, so that the fade's ticks count from there.
        c().main.TimerBong.SetEnabled(false);
    }
    // A quick phrase (kind 1 text, 2 voice) from a side, read at once.
    void Phrase(int side, int16_t number, int16_t kind = 1) {
        Send(Cmd(CmdChat)
                 .Seat(kBitOfSide[side])
                 .Values({kind, 0, static_cast<int16_t>(kind == 2 ? 97 : 0), number})
                 .ChatText("某人说道: 短语"));
        ReadNextPacket(c());
    }
    std::string TextPhrase(int number) { return c().huifu.List1.List(number - 1); }
    FrmSpeakBox* Box(int side) { return FindSpeakBox(c(), side); }
    // Loaded windows captioned as bubbles.
    int BubbleWindows() {
        int n = 0;
        for (const plat::Form* f : c().app.Forms())
            if (f->Loaded() && f->Caption() == "speakbox") ++n;
        return n;
    }
    void Ticks(int n) { world.Advance(n * kTickMs); }
};

// The region a picture's opaque pixels make: one rectangle per run of a row.
std::vector<plat::PixelRect> OpaqueRuns(const plat::Bitmap& b) {
    std::vector<plat::PixelRect> out;
    for (int y = 0; y < b.height; ++y) {
        for (int x = 0; x < b.width;) {
            if ((b.At(x, y) >> 24) == 0) {
                ++x;
                continue;
            }
            int x1 = x;
            while (x < b.width && (b.At(x, y) >> 24) != 0)
                ++x;
            out.push_back({x1, y, x, y + 1});
        }
    }
    return out;
}

class BubblesAtScale : public Bubbles, public ::testing::WithParamInterface<std::pair<int, int>> {
  protected:
    BubblesAtScale()
        : Bubbles({.stage = test::Stage::Welcomed,
                   .screenWidth = GetParam().first,
                   .screenHeight = GetParam().second}) {}
};

TEST_P(BubblesAtScale, EachSidesPhraseShowsInItsOwnShapedWindowBesideTheSeat) {
    const float scale = c().win.ScreenScaleX;
    m().Move(1200, 900);
    ASSERT_FALSE(c().huifu.Loaded()) << "the phrases are read with the first phrase received";
    for (int side = 0; side < 4; ++side) {
        SCOPED_TRACE("side " + std::to_string(side));
        Phrase(side, static_cast<int16_t>(side + 1));
        FrmSpeakBox* box = Box(side);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->Caption(), "speakbox");
        EXPECT_EQ(box->Tag(), "speak" + std::to_string(side));
        EXPECT_TRUE(box->Visible());
        EXPECT_TRUE(box->Topmost());
        EXPECT_TRUE(box->NoActivate());
        EXPECT_FLOAT_EQ(box->Left(), 1200 + kShownAt[side].x * scale);
        EXPECT_FLOAT_EQ(box->Top(), 900 + kShownAt[side].y * scale);

        // The side's picture, unscaled, and a region of exactly its opaque pixels.
        const plat::Picture& picture = box->GetPicture();
        EXPECT_EQ(picture.Source(), "ART/frmSpeakBox/imgSpeakBox" + std::to_string(side));
        EXPECT_EQ(box->WidthPx(), kPictureSize[side].x);
        EXPECT_EQ(box->HeightPx(), kPictureSize[side].y);
        ASSERT_NE(picture.Get(), nullptr);
        const plat::Bitmap& b = *picture.Get();
        EXPECT_EQ(b.At(0, 0) >> 24, 0u) << "the corner is transparent";
        for (uint32_t px : b.pixels)
            ASSERT_FALSE((px >> 24) != 0 && (px & 0xFFFFFF) == 0xF0F0F0) << "no face colour";
        EXPECT_EQ(box->Region(), OpaqueRuns(b));

        EXPECT_EQ(box->labPhrase.Caption(), TextPhrase(side + 1));
        EXPECT_FLOAT_EQ(box->labPhrase.Left(), kPhraseAt[side].x * scale);
        EXPECT_FLOAT_EQ(box->labPhrase.Top(), kPhraseAt[side].y * scale);
        EXPECT_FLOAT_EQ(box->labPhrase.Width(), 2100);
        EXPECT_FLOAT_EQ(box->labPhrase.Height(), 750);
        EXPECT_TRUE(box->labPhrase.WordWrap());
        EXPECT_TRUE(m().Chat.HasFocus()) << "the keyboard stays with the chat box";
    }
    EXPECT_EQ(BubbleWindows(), 4);
    EXPECT_TRUE(c().huifu.Loaded());
    EXPECT_FALSE(c().huifu.Visible()) << "loaded hidden";
    // The right side's tail ends in the picture's last column.
    const std::vector<plat::PixelRect>& right = Box(3)->Region();
    EXPECT_TRUE(std::any_of(right.begin(), right.end(),
                            [](const plat::PixelRect& r) { return r.right == 208; }));
}

INSTANTIATE_TEST_SUITE_P(Screens, BubblesAtScale,
                         ::testing::Values(std::pair{1280, 1024}, std::pair{800, 600}));

TEST_F(Bubbles, ShapingTakesEveryRunToTheLastColumnAndClaimsASideOnce) {
    // A 5 x 3 picture: its corner transparent, runs that end in the last column.
    auto bitmap = std::make_shared<plat::Bitmap>(5, 3, 0u);
    const uint32_t ink = 0xFF102030u;
    for (auto [x, y] :
         {std::pair{4, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {0, 2}, {1, 2}, {3, 2}, {4, 2}})
        bitmap->At(x, y) = ink;
    FrmSpeakBox box(c().app);
    box.imgSpeakBox[0].SetPicture(plat::Picture(bitmap));
    int32_t key = 0;
    ASSERT_TRUE(ShapeSpeakBox(box, 0, key));
    EXPECT_EQ(key, static_cast<int32_t>(plat::Rgb(240, 240, 240))) << "the face colour";
    EXPECT_EQ(box.Region(), (std::vector<plat::PixelRect>{
                                {4, 0, 5, 1}, {1, 1, 5, 2}, {0, 2, 2, 3}, {3, 2, 5, 3}}));
    EXPECT_EQ(box.WidthPx(), 5);
    EXPECT_EQ(box.HeightPx(), 3);
    EXPECT_TRUE(box.picSplash.GetPicture().Empty());
    EXPECT_FALSE(box.Visible());

    // A second window for the side is refused and left alone.
    FrmSpeakBox second(c().app);
    int32_t noKey = 0;
    EXPECT_FALSE(ShapeSpeakBox(second, 0, noKey));
    EXPECT_EQ(second.Tag(), "");
    EXPECT_FALSE(second.Loaded());

    // A key colour given is used: the region is then what differs from the ink.
    FrmSpeakBox third(c().app);
    third.imgSpeakBox[1].SetPicture(plat::Picture(bitmap));
    int32_t inkKey = static_cast<int32_t>(plat::Rgb(0x10, 0x20, 0x30));
    ASSERT_TRUE(ShapeSpeakBox(third, 1, inkKey));
    EXPECT_EQ(third.Region(),
              (std::vector<plat::PixelRect>{{0, 0, 4, 1}, {0, 1, 1, 2}, {2, 2, 3, 3}}));
}

TEST_F(Bubbles, TheOpacityHelpersRefuseWhatIsOutOfRange) {
    plat::Form f(c().app, "f");
    EXPECT_TRUE(SetFormAlpha(f, 0));
    EXPECT_EQ(f.Opacity(), 0);
    EXPECT_FALSE(SetFormAlpha(f, -2));
    EXPECT_FALSE(SetFormAlpha(f, 256));
    EXPECT_EQ(f.Opacity(), 0);
    EXPECT_TRUE(SetFormAlpha(f, 255));
    SetFormTopmost(f, -1);
    EXPECT_TRUE(f.Topmost());
    SetFormTopmost(f, 1);
    EXPECT_FALSE(f.Topmost());
}

TEST_F(Bubbles, TheFadeRisesHoldsFallsAndParksTheWindow) {
    Phrase(1, 2);
    FrmSpeakBox* box = Box(1);
    ASSERT_NE(box, nullptr);
    const float top = box->Top();
    std::vector<int> opacity;
    for (int tick = 1; tick <= 329; ++tick) {
        Ticks(1);
        opacity.push_back(box->Opacity().value_or(-1));
    }
    for (int tick = 1; tick <= 329; ++tick) {
        int expected = tick <= 26 ? 8 * tick : tick <= 276 ? 208 : 210 - 4 * (tick - 276);
        if (tick == 329) expected = 2;  // -2 is refused: the last opacity stays
        ASSERT_EQ(opacity[static_cast<size_t>(tick - 1)], expected) << "tick " << tick;
    }
    EXPECT_FALSE(box->tmrFadeIn.Enabled());
    EXPECT_FLOAT_EQ(box->Left(), -2 * box->Width());
    EXPECT_FLOAT_EQ(box->Top(), top);
    EXPECT_EQ(box->labPhrase.Caption(), "");
    EXPECT_TRUE(box->Visible()) << "parked, still loaded";
}

TEST_F(Bubbles, ASecondPhraseOfTheSideRestartsTheFadeInTheSameWindow) {
    Phrase(2, 1);
    FrmSpeakBox* box = Box(2);
    ASSERT_NE(box, nullptr);
    Ticks(100);
    EXPECT_EQ(box->Opacity(), 208);
    Phrase(2, 3);
    EXPECT_EQ(Box(2), box);
    EXPECT_EQ(BubbleWindows(), 1);
    EXPECT_EQ(box->labPhrase.Caption(), TextPhrase(3));
    Ticks(1);
    EXPECT_EQ(box->Opacity(), 8);
    Ticks(327);
    EXPECT_TRUE(box->tmrFadeIn.Enabled());
    Ticks(1);
    EXPECT_FALSE(box->tmrFadeIn.Enabled());
}

TEST_F(Bubbles, MinimiseHidesRestoreQuietsThemOnceAHandHasStarted) {
    Phrase(1, 1);
    FrmSpeakBox* box = Box(1);
    ASSERT_NE(box, nullptr);
    Ticks(30);
    m().SetWindowState(plat::WindowState::Minimized);
    EXPECT_FALSE(box->Visible());
    // Before the first hand the restore leaves them hidden.
    test::SetHandNumber(c(), 0);
    m().SetWindowState(plat::WindowState::Normal);
    EXPECT_FALSE(box->Visible());
    // After it, every bubble's fade stops, transparent and topmost.
    m().SetWindowState(plat::WindowState::Minimized);
    test::SetHandNumber(c(), 1);
    m().SetWindowState(plat::WindowState::Normal);
    EXPECT_FALSE(box->Visible());
    EXPECT_FALSE(box->tmrFadeIn.Enabled());
    EXPECT_EQ(box->Opacity(), 0);
    EXPECT_TRUE(box->Topmost());
    // The side's next phrase shows it again.
    Phrase(1, 2);
    EXPECT_EQ(Box(1), box);
    EXPECT_TRUE(box->Visible());
    EXPECT_TRUE(box->tmrFadeIn.Enabled());
    // While minimised a phrase shows no bubble.
    m().SetWindowState(plat::WindowState::Minimized);
    Phrase(3, 1);
    EXPECT_EQ(Box(3), nullptr);
}

TEST_F(Bubbles, LeavingAndTheResetUnloadAndFreeEveryBubble) {
    const size_t forms = c().app.Forms().size();
    Phrase(1, 1);
    Phrase(2, 1);
    EXPECT_EQ(c().app.Forms().size(), forms + 2);
    LeaveTable(c());
    EXPECT_EQ(BubbleWindows(), 0);
    EXPECT_EQ(c().app.Forms().size(), forms) << "freed";
    EXPECT_TRUE(c().chat.SpeakBoxes.empty());
    // The next phrase of a side builds a fresh window with the side's tag.
    Phrase(2, 1);
    ASSERT_NE(Box(2), nullptr);
    EXPECT_EQ(Box(2)->Tag(), "speak2");
    EXPECT_EQ(BubbleWindows(), 1);
    ResetSession(c());
    EXPECT_EQ(BubbleWindows(), 0);
    EXPECT_EQ(c().app.Forms().size(), forms);
}

TEST_F(Bubbles, ARefusedVoiceNameShowsTheBubbleAndPlaysNothing) {
    auto& sound = dynamic_cast<plat::RecordingSound&>(c().app.GetSound());
    if (!sound.DeviceOpen()) sound.OpenDevice();
    test::SetActionSound(c(), true);
    struct Case {
        const char* set;
        const char* part;
        bool plays;
    };
    const Case cases[] = {{"27", "10", true},    {"../..", "10", false}, {"27", "a/b", false},
                          {"27", "a\\b", false}, {"..", "", false},      {"2.", "7", true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.set) + " " + k.part);
        PlayerRecord& left = c().roster.PlayerInfo[1];
        test::GiveVoice(left, k.set, k.part, left.Sex);
        const size_t before = sound.Events().size();
        Phrase(1, 1, 2);
        ASSERT_NE(Box(1), nullptr);
        EXPECT_TRUE(Box(1)->tmrFadeIn.Enabled());
        bool loaded = false;
        for (size_t i = before; i < sound.Events().size(); ++i) {
            const auto& e = sound.Events()[i];
            if (e.op == plat::RecordingSound::Op::Load) loaded = true;
        }
        EXPECT_EQ(loaded, k.plays);
    }
}

}  // namespace
}  // namespace chat_test
