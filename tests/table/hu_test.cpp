// Announced hu: the kind of the hu in the winner's voice, the win animations chosen by the
// announcement and played once over the table by the animated-GIF control, two and three winners
// of one discard, the first winner marked on the result board, the own win on a discard, and the
// result board shown once the animation has ended.
#include <gtest/gtest.h>

#include "hand_driver.h"
#include "platform/render/headless_presenter.h"
#include "support/screenshots.h"
#include "table/announced_hu.h"
#include "window/anigif/gif_scan.h"
#include "window/pictures.h"
#include "window/record_window_style.h"
#include "window/resources.h"

namespace tabletest {
namespace {

constexpr plat::OleColor kBlack = 0;
// An OLE colour keeps red in its lowest byte, so 255 is full red with no green or blue.
constexpr plat::OleColor kRed = 255;

// The win animation the control holds: the resource with the same frames (places, sizes,
// delays) and colours; 0 for none.
int HeldAnimation(const anigif::ucAniGIF& gif) {
    const anigif::GifImage& held = gif.Image();
    // The ids are tried in rising order and the first match is returned. Each id between the two
    // constants has to name a GIF resource, because the lookup result is dereferenced straight
    // away.
    for (int id = kCannonTwoShots; id <= kVegetableBun; ++id) {
        anigif::GifScan scan;
        anigif::ScanGifBlocks(*FindResource("GIF", id), scan);
        // The counts are compared first because the loops below index the held image with the
        // resource's counts; a shorter held image would be read past its end.
        if (scan.frames.size() != held.frames.size() ||
            scan.palettes.size() != held.palettes.size())
            continue;
        bool same = true;
        for (size_t k = 0; k < scan.frames.size(); ++k) {
            const anigif::GifFrameInfo &a = scan.frames[k], &b = held.frames[k];
            same = same && a.left == b.left && a.top == b.top && a.width == b.width &&
                   a.height == b.height && a.delay == b.delay;
        }
        // Matching places and delays are not enough to name an animation, so the colour tables
        // must agree as well.
        for (size_t k = 0; k < scan.palettes.size(); ++k)
            same = same && scan.palettes[k].colours == held.palettes[k].colours;
        if (same) return id;
    }
    return 0;
}

// The result board's entries of a side: its name and its two result lists.
std::vector<plat::OleColor> BoardColours(Client& c, int side) {
    // State holds two labels for a side, four entries apart: side 1 owns State[1] and State[5].
    // The name comes first, and All and NotWinner build their lists in this same order.
    return {c.Score.ID[side].ForeColor(), c.Score.State[side].ForeColor(),
            c.Score.State[side + 4].ForeColor()};
}
std::vector<plat::OleColor> All(plat::OleColor colour) {
    return {colour, colour, colour};
}
// A seat that did not win: black lists, and its name in the light colour that reads on the
// board's dark header.
std::vector<plat::OleColor> NotWinner() {
    return {records::kNotWinnerName, kBlack, kBlack};
}

// Whether two rectangles of the table overlap.
bool Overlap(const test::SceneItem& a, const test::SceneItem& b) {
    // The comparisons are strict, so rectangles that only touch do not overlap: one from 0 with
    // width 48 and one starting at 48 give 48 < 48, which is false.
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

// The rows fix the precedence of the bytes. With b15 at 0x25, b14 = 0x01 gives "02", while b14 =
// 0x00 gives "01", so b14 is asked before b15. The first row has a value in all three bytes and
// still gets "04", the answer 0xF2 in b13 gets alone. 0x03 in b13 names no kind, so its bits are
// not tested one by one.
TEST(HuVoice, TheFirstKindTheBytesTellNamesTheVoice) {
    const struct {
        uint8_t b13, b14, b15;
        const char* suffix;
    } cases[] = {
        {0x02, 0x13, 0x25, "04"}, {0x11, 0x00, 0x00, "05"},  {0xF2, 0x00, 0x00, "04"},
        {0x00, 0x01, 0x25, "02"}, {0x00, 0x0F, 0x00, "016"}, {0x00, 0x10, 0x25, "10"},
        {0x00, 0x20, 0x25, "01"}, {0x00, 0x00, 0x25, "01"},  {0x00, 0x00, 0x31, "07"},
        {0x00, 0x00, 0x48, "08"}, {0x00, 0x00, 0x05, "09"},  {0x00, 0x00, 0x08, "11"},
        {0x03, 0x20, 0x06, ""},   {0x00, 0x00, 0x00, ""},
    };
    for (const auto& k : cases) {
        // The casts to int make the failure message print numbers; a uint8_t would be streamed as
        // a character.
        EXPECT_EQ(HuVoiceSuffix(k.b13, k.b14, k.b15), k.suffix)
            << std::hex << int(k.b13) << " " << int(k.b14) << " " << int(k.b15);
    }
}

// Each test gets a fresh Hand at the window size of its Scale, and expected positions are the
// full-size numbers times S().
class Hu : public ::testing::TestWithParam<Scale> {
  protected:
    Hu() : h(GetParam().width, GetParam().height) {}
    float S() const { return GetParam().s; }
    void Deal(int dealer) {
        h.StartHand(dealer);
        h.DealAll(dealer, kOwnHand);
        h.GiveVoices();
    }
    // Another seat lets a tile go.
    void Discard(int side, int16_t code) {
        // The draw comes first so that the seat has a tile to let go. The sounds are forgotten
        // last, which leaves only the announcement's own sounds for a test to read.
        h.Draw(side);
        h.Discard(side, code);
        h.forgetSounds();
    }
    // Time passes until the animation has run; how long it took.
    plat::Millis RunOut() {
        // Action() is 0 once the control has stopped, so a finished animation returns 0 ms at
        // once. The 10000 ms limit ends the loop for an animation that never stops, and the caller
        // then sees a run of at least that length.
        const plat::Millis start = h.now();
        while (h.m().bombPlayer.Action() != 0 && h.now() - start < 10000)
            h.t.AdvanceTicks(1);
        return h.now() - start;
    }
    Hand h;
};

TEST_P(Hu, AnotherSeatsHuSpeaksItsKindAndMarksTheFirstWinnerRed) {
    Deal(0);
    // The labels start red, so the black lists and light names expected of the other seats prove
    // that the announcement recolours the losers too, not just the winner.
    for (int side = 0; side < 4; ++side) {
        h.c().Score.ID[side].SetForeColor(kRed);
        h.c().Score.State[side].SetForeColor(kRed);
    }
    h.OwnDiscard(0x25);
    h.forgetSounds();
    // The arguments after the side are b13, b14 and b15. Bytes 0, 0, 0x25 give the suffix "01",
    // which follows the "09" of the hu in the expected file name 0901.wav.
    h.Hu(1, 0, 0, 0x25);
    EXPECT_TRUE(h.m().Speak[0].Visible());
    EXPECT_EQ(h.m().Words.GetPicture().Source(), ResourceLabel("GIF", 190));
    EXPECT_EQ(h.sounds(), std::vector<std::string>{h.Voice(1, "0901.wav")});
    EXPECT_FALSE(h.m().bombPlayer.Visible()) << "no animation for this kind";
    EXPECT_FALSE(h.m().Img_bg.Visible());
    EXPECT_EQ(h.table().WinnerSide, 1);
    EXPECT_EQ(h.table().HuCount, 1);
    EXPECT_EQ(h.table().MultiWinCount, 0);
    // The contrast is measured on the composed board, hence the compositor. The winner's red name
    // has to exceed 3.0, the light names of the others 4.5.
    plat::render::HeadlessPresenter presenter(*h.t.tc->app);
    for (int side = 0; side < 4; ++side) {
        EXPECT_EQ(BoardColours(h.c(), side), side == 1 ? All(kRed) : NotWinner()) << side;
        // Every name reads on the board, the winner's bold red too.
        EXPECT_GT(test::LabelContrast(presenter.GetCompositor(), h.c().Score, h.c().Score.ID[side]),
                  side == 1 ? 3.0 : 4.5)
            << side;
    }
    EXPECT_FALSE(h.c().Score.Visible()) << "the board is shown by the settlement";

    // A later winner of the hand changes neither the winner nor the board.
    h.forgetSounds();
    // No kind bytes are passed here, so the voice is the plain 09.wav without a suffix. HuCount
    // still rises to 2, while WinnerSide stays with the first announcement.
    h.Hu(2);
    EXPECT_EQ(h.sounds(), std::vector<std::string>{h.Voice(2, "09.wav")});
    EXPECT_EQ(h.table().WinnerSide, 1);
    EXPECT_EQ(h.table().HuCount, 2);
    EXPECT_EQ(BoardColours(h.c(), 2), NotWinner());
    EXPECT_EQ(BoardColours(h.c(), 1), All(kRed));
}

TEST_P(Hu, EachWinAnimationIsChosenByItsKindAndPlaysOnceOverTheTable) {
    const float s = S();
    Deal(0);
    MainForm& m = h.m();
    // With 0x08 the meat bun choice makes no difference: 0 and -1 both give kGangTileTaken. With
    // 0x80 it decides: -1 gives kMeatBun and 0 gives kVegetableBun. 0xC3 contains the 0x80 bit and
    // gives the bun as well, and the rows for side 0 show that an own win is animated too.
    const struct {
        int side;
        uint8_t b15;
        int16_t meatBun;
        int animation;
    } cases[] = {
        {2, 0x08, 0, kGangTileTaken}, {3, 0x08, -1, kGangTileTaken}, {1, 0x80, -1, kMeatBun},
        {2, 0x80, 0, kVegetableBun},  {0, 0xC3, 0, kVegetableBun},   {0, 0x08, -1, kGangTileTaken},
    };
    // The cases share one hand, so each must let its animation run out before the next; otherwise
    // Action() being 1 could be left from the case before.
    for (const auto& k : cases) {
        SCOPED_TRACE("side " + std::to_string(k.side) + " byte " + std::to_string(k.b15));
        test::SetMeatBunChoice(h.c(), k.meatBun);
        const plat::Millis start = h.now();
        h.Hu(k.side, 0, 0, k.b15);
        EXPECT_EQ(h.now() - start, 100) << "the wait before the animation shows";
        EXPECT_EQ(HeldAnimation(m.bombPlayer), k.animation);
        EXPECT_EQ(m.bombPlayer.loops(), 1);
        EXPECT_EQ(m.bombPlayer.Action(), 1);
        EXPECT_TRUE(m.bombPlayer.Visible());
        EXPECT_TRUE(m.Img_bg.Visible());
        // The place is the plain product, not rounded to whole pixels: at a scale of 0.78125 the
        // left edge is 312.5 and the top 203.125.
        EXPECT_FLOAT_EQ(m.Img_bg.Left(), 400 * s);
        EXPECT_FLOAT_EQ(m.Img_bg.Top(), 260 * s);
        EXPECT_FLOAT_EQ(m.Img_bg.Width(), 225 * s);
        EXPECT_FLOAT_EQ(m.Img_bg.Height(), 225 * s);
        EXPECT_FLOAT_EQ(m.bombPlayer.Left(), 400 * s);
        EXPECT_FLOAT_EQ(m.bombPlayer.Top(), 260 * s);
        // Over the disc and over every tile it covers.
        const auto scene = test::DumpScene(m.Pic1);
        const test::SceneItem* animation = nullptr;
        const test::SceneItem* disc = nullptr;
        for (const auto& item : scene) {
            if (item.name == "bombPlayer") animation = &item;
            if (item.name == "Img_bg") disc = &item;
        }
        // The two pointers refer into scene and stay null if a name is not found, so the test
        // stops here before they are dereferenced.
        ASSERT_TRUE(animation && disc);
        // A larger place means drawn later, hence nearer the viewer.
        EXPECT_GT(animation->place, disc->place);
        for (const auto& item : scene) {
            // Tiles that are hidden or lie outside the animation's rectangle may have any place in
            // the order, so they are passed over.
            if (item.name != "MJ_Image" || !item.visible || !Overlap(item, *animation)) continue;
            EXPECT_LT(item.place, animation->place) << item;
        }
        // One run: 20 ms before the frames after the first are decoded, then each frame once.
        const plat::Millis run = RunOut();
        // This also catches an animation that never stops, since RunOut then returns 10000 ms or
        // more.
        EXPECT_LT(run, 3000);
        EXPECT_EQ(m.bombPlayer.Action(), 0);
        EXPECT_TRUE(m.bombPlayer.Visible()) << "stays until the table is cleared";
    }
    EXPECT_FALSE(h.t.tc->Ended());
}

TEST_P(Hu, TwoWinnersOfOneDiscardFireTheCannonAtTheSecondAndAtEveryLaterClaim) {
    Deal(0);
    MainForm& m = h.m();
    Discard(2, 0x25);
    // The 6 in b15 sets MultiWinCount to 2. After this first hu HuCount is 1, short of 2, so the
    // control still holds no animation; the next hu brings the count level and fires the cannon.
    h.Hu(1, 0, 0, 6);
    EXPECT_EQ(h.table().MultiWinCount, 2);
    EXPECT_EQ(h.table().HuCount, 1);
    EXPECT_EQ(HeldAnimation(m.bombPlayer), 0);
    EXPECT_FALSE(m.bombPlayer.Visible());
    h.Hu(3, 0, 0, 6);
    EXPECT_EQ(h.table().HuCount, 2);
    EXPECT_EQ(HeldAnimation(m.bombPlayer), kCannonTwoShots);
    EXPECT_EQ(m.bombPlayer.Action(), 1);
    EXPECT_EQ(h.table().WinnerSide, 1);
    EXPECT_EQ(BoardColours(h.c(), 3), NotWinner());
    // The cannon has to stop first, so that Action() being 1 after the pass can only come from a
    // new start.
    RunOut();

    // Any later announcement of the hand fires it again.
    h.Claim(2, ClaimPass);
    EXPECT_EQ(HeldAnimation(m.bombPlayer), kCannonTwoShots);
    EXPECT_EQ(m.bombPlayer.Action(), 1);
}

TEST_P(Hu, ThreeWinnersOfOneDiscardFireTheCannonOnlyAtTheThird) {
    Deal(0);
    MainForm& m = h.m();
    h.OwnDiscard(0x25);
    for (int side = 1; side <= 3; ++side) {
        // The 7 in b15 announces three winners from the first hu on. HuCount goes 1, 2, 3 and the
        // cannon is loaded only when it reaches 3.
        h.Hu(side, 0, 0, 7);
        EXPECT_EQ(h.table().MultiWinCount, 3);
        EXPECT_EQ(HeldAnimation(m.bombPlayer), side == 3 ? kCannonThreeShots : 0) << side;
    }
    EXPECT_EQ(h.table().WinnerSide, 1);
}

TEST_P(Hu, TheOwnWinOnADiscardShowsTheDiscardAfterTheRow) {
    const float s = S();
    // Another seat deals, so the own row holds 13 tiles and the winning tile is still the discard
    // on the table.
    Deal(1);
    SeatRecord& own = h.seat(0);
    ASSERT_EQ(own.ConcealedCount, 13);
    Discard(2, 0x25);
    const int16_t discard = h.table().PendingDiscardImage;
    // own is a reference to the live record, so the slots are copied to have something to compare
    // with after the win.
    const std::vector<TileSlot> slots(own.Slot.begin(), own.Slot.end());
    const auto before = h.scene();
    h.Hu(0);
    const auto after = h.scene();
    const float w = ScaledInt(48, s), ht = ScaledInt(78, s);
    const test::SceneItem& last = after[static_cast<size_t>(own.Slot[16].ImageIndex)];
    const test::SceneItem& shown = after[static_cast<size_t>(discard)];
    EXPECT_FLOAT_EQ(shown.left, last.left + w);
    EXPECT_FLOAT_EQ(shown.top, own.HandY);
    EXPECT_EQ(shown.width, w);
    EXPECT_EQ(shown.height, ht);
    EXPECT_EQ(shown.picture, h.picture(TilePicture(0, 0x25)));
    // The win only moves the picture: the discard enters no slot and the count stays at 13, so the
    // row must not be taken to hold the winning tile.
    EXPECT_EQ(std::vector<TileSlot>(own.Slot.begin(), own.Slot.end()), slots);
    EXPECT_EQ(own.ConcealedCount, 13);
    EXPECT_EQ(h.table().WinnerSide, 0);
    EXPECT_EQ(BoardColours(h.c(), 0), All(kRed));
    EXPECT_FALSE(h.m().Words.Visible());
    EXPECT_TRUE(h.sounds().empty()) << "the own hu button spoke already";
    for (int i = 0; i < kTileImages; ++i) {
        if (i == discard) continue;
        EXPECT_EQ(after[i].left, before[i].left) << after[i];
        EXPECT_EQ(after[i].picture, before[i].picture) << after[i];
    }
}

TEST_P(Hu, NoTileMovesForAnOwnWinOnTheOwnDrawALaterOwnWinOrNoDiscardImage) {
    // Each row removes one condition for moving the discard: the own seat dealt and no discard was
    // made, another seat won first, or the discard has no image.
    const struct {
        int dealer;
        bool earlierWinner, discardImage;
    } cases[] = {{0, false, true}, {1, true, true}, {1, false, false}};
    for (const auto& k : cases) {
        SCOPED_TRACE("dealer " + std::to_string(k.dealer));
        // A hand of its own for each case keeps the winner and the discard of one case out of the
        // next; the fixture's h is not used.
        Hand hand(GetParam().width, GetParam().height);
        hand.StartHand(k.dealer);
        hand.DealAll(k.dealer, kOwnHand);
        if (k.dealer != 0) {
            hand.Draw(2);
            hand.Discard(2, 0x25);
        }
        if (k.earlierWinner) hand.Hu(1);
        // The discard really took place, so the -1 in its image index is the one thing that
        // differs from a normal own win.
        if (!k.discardImage) hand.table().PendingDiscardImage = -1;
        // The scene is taken after the earlier winner's hu, so the comparison covers the own hu
        // alone.
        const auto before = hand.scene();
        hand.Hu(0);
        const auto after = hand.scene();
        for (int i = 0; i < kTileImages; ++i) {
            EXPECT_EQ(after[i].left, before[i].left) << after[i];
            EXPECT_EQ(after[i].top, before[i].top) << after[i];
            EXPECT_EQ(after[i].picture, before[i].picture) << after[i];
        }
        EXPECT_EQ(hand.table().WinnerSide, k.earlierWinner ? 1 : 0);
        EXPECT_FALSE(hand.t.tc->Ended());
    }
}

// The settlement found the animation still playing: the board waits for its end, then shows.
TEST_P(Hu, TheResultBoardShowsOnceTheAnimationHasEnded) {
    Deal(0);
    MainForm& m = h.m();
    h.Hu(3, 0, 0, 0x80);
    ASSERT_EQ(m.bombPlayer.Action(), 1);
    test::HoldResultForAnimation(h.c());
    while (m.bombPlayer.Action() != 0) {
        EXPECT_FALSE(h.c().Score.Visible());
        EXPECT_TRUE(m.Img_bg.Visible());
        h.t.AdvanceTicks(1);
    }
    // The board appears on the tick after the animation stops, not on the same one, so one more
    // tick is needed here.
    h.t.AdvanceTicks(1);
    EXPECT_TRUE(h.c().Score.Visible());
    EXPECT_FALSE(m.Img_bg.Visible());
    EXPECT_EQ(h.c().settle.ScoreAfterAnimation, 0);
}

// Each TEST_P of the fixture runs once for each entry of kScales, and ScaleName supplies the
// suffix of the test's name.
INSTANTIATE_TEST_SUITE_P(Scales, Hu, ::testing::ValuesIn(kScales), ScaleName);

}  // namespace
}  // namespace tabletest
