// The new-hand animations: the wall built stack by stack, the two throws of the dice, the
// seat-wind draw and the compass; their pauses, sounds and pictures.
#include <gtest/gtest.h>

#include "connection/lobby_link.h"
#include "hand_driver.h"
#include "settlement/state.h"
#include "table/hand_state.h"
#include "table/state.h"
#include "table/tile_model.h"
#include "window/main_form.h"
#include "window/pictures.h"
#include "window/state.h"

namespace tabletest {
namespace {

// A random source that always answers r and counts the numbers taken.
struct FixedRandom {
    double r = 0;
    int taken = 0;
    void Install(Client& c) {
        // The callback captures this, so the object must stay alive and in place for as long as
        // the loop may still ask it for numbers.
        c.app.Loop().SetRandomSource([this] {
            ++taken;
            return r;
        });
    }
};

TEST(AnimateWall, ShowsEveryStackWithTheFirstStacksPicturesAndTellsTheLobby) {
    Hand h;
    TableState& t = h.table();
    // Values as a finished hand might leave them, planted in the table, settlement and hand state.
    // The checks at the end show that building the wall clears them, so that no gang or wall peek
    // carries over.
    t.HiddenGangImages[3] = 50;
    t.HiddenGangTiles[3] = 0x25;
    t.HiddenGangSides[3] = 2;
    t.HiddenGangCount = 4;
    t.FullFlaggedGangs[2] = 1;
    t.FlaggedTilesUsed[1] = 4;
    t.GangList.Count = 3;
    t.ClaimFlaggedCount = 2;
    h.c().settle.SettlementCount = 3;
    h.c().hand.WallPeekTiles[4] = 0x12;
    h.c().hand.WallPeekImages[0] = 20;
    h.c().hand.WallPeekCount = 5;
    h.c().hand.LastRestoredWallImage = 20;
    h.forgetSounds();
    // Something that wants to run while the wall is being built.
    plat::Millis ranAt = -1;
    plat::Millis start = h.now();
    // The event falls due inside the first 10 ms step. That it runs before the 170 ms are over
    // shows that the steps let the event loop work.
    h.t.world.Loop().ScheduleAt(
        start + 5, [&] { ranAt = h.now(); }, nullptr);

    AnimateWall(h.c());

    EXPECT_EQ(h.now() - start, 17 * 10) << "seventeen yielding steps of a hundredth";
    EXPECT_GE(ranAt, start + 5);
    EXPECT_LT(ranAt, start + 17 * 10) << "other events run between the steps";
    EXPECT_EQ(h.sounds(), std::vector<std::string>{h.c().win.SoundTable[4]});
    const auto tiles = h.scene();
    for (int side = 0; side < 4; ++side)
        for (int k = 0; k < 18; ++k)
            for (int lower = 0; lower < 2; ++lower) {
                // Images are numbered by side, then stack, then upper or lower tile. Side 3, stack
                // 17, lower tile gives 108 + 34 + 1 = 143, the last of the 144 images.
                const int image = 36 * side + 2 * k + lower;
                EXPECT_TRUE(tiles[image].visible) << tiles[image];
                EXPECT_EQ(tiles[image].picture, h.picture(LyingBack(side))) << tiles[image];
                // Equal sources are not enough here: the picture objects themselves are compared
                // with those of the side's first stack.
                EXPECT_TRUE(h.tile(image).GetPicture() == h.tile(36 * side + lower).GetPicture())
                    << "shares the first stack's picture: " << image;
            }
    // The message to the lobby is posted, so the queue has to run before it can be counted.
    h.t.world.Loop().DoEvents();
    EXPECT_EQ(h.t.lobby.CountPosted(LobbyMsgHandStarted), 1);

    EXPECT_EQ(t.HiddenGangImages[3], 0);
    EXPECT_EQ(t.HiddenGangTiles[3], 0);
    EXPECT_EQ(t.HiddenGangSides[3], 0);
    EXPECT_EQ(t.HiddenGangCount, 0);
    EXPECT_EQ(t.FullFlaggedGangs[2], 0);
    EXPECT_EQ(t.FlaggedTilesUsed[1], 0);
    EXPECT_EQ(t.GangList.Count, 0);
    EXPECT_EQ(t.ClaimFlaggedCount, 0);
    EXPECT_EQ(h.c().settle.SettlementCount, 0);
    EXPECT_EQ(h.c().hand.WallPeekTiles[4], 0);
    EXPECT_EQ(h.c().hand.WallPeekImages[0], 0);
    EXPECT_EQ(h.c().hand.WallPeekCount, 0);
    // None is -1 here and not 0, because 0 is the index of a real wall tile.
    EXPECT_EQ(h.c().hand.LastRestoredWallImage, -1);
}

TEST(AnimateWall, WithoutALobbyWindowTheHandGoesOn) {
    Hand h;
    h.t.lobby.Close();
    AnimateWall(h.c());
    EXPECT_FALSE(h.t.tc->Ended());
    // Image 143 is the last one of the wall, so seeing it shows that the building ran to its end
    // without the lobby.
    EXPECT_TRUE(h.tile(143).Visible());
}

TEST(AnimateWall, TheLobbyHearsOfEachHandOnceAndNotOfTheDice) {
    Hand h;
    h.StartHand(0);
    h.t.world.Loop().DoEvents();
    // CountPosted adds up over the whole test: it stays at 1 through the dice and becomes 2 with
    // the second hand.
    EXPECT_EQ(h.t.lobby.CountPosted(LobbyMsgHandStarted), 1);
    std::array<int16_t, 4> dice{1, 2, 3, 4};
    RollDice(h.c(), 0, dice);
    h.t.world.Loop().DoEvents();
    EXPECT_EQ(h.t.lobby.CountPosted(LobbyMsgHandStarted), 1);
    h.StartHand(1);
    h.t.world.Loop().DoEvents();
    EXPECT_EQ(h.t.lobby.CountPosted(LobbyMsgHandStarted), 2);
}

// Milliseconds of one throw of f frames: each ends with a yielding wait of 0.002 s (3 ms).
constexpr plat::Millis Frames(int f) {
    // A throw of 21 frames takes 63 ms and one of 25 takes 75 ms. The tests use this to place
    // events inside a given frame.
    return 3 * f;
}

class RollDiceTest : public ::testing::TestWithParam<double> {
  protected:
    RollDiceTest() { random.r = GetParam(); }
    // The cast drops the fraction: 0.0 gives 21 frames, 0.5 gives 21 + 2 = 23, and 0.999 gives 21
    // + 4 = 25.
    int FramesPerThrow() const { return 21 + static_cast<int>(5 * GetParam()); }
    Hand h;
    FixedRandom random;
};

TEST_P(RollDiceTest, TwoThrowsOf21To25FramesEndOnTheirFacesAndStandBeforeTheyGo) {
    MainForm& m = h.m();
    // Installed only after the table has been set up, so that taken counts the numbers of the two
    // throws and nothing before them.
    random.Install(h.c());
    h.forgetSounds();
    const int f = FramesPerThrow();
    const plat::Millis start = h.now();
    std::array<int16_t, 4> dice{3, 4, 2, 6};
    // What the table shows during each throw's last frame.
    struct Seen {
        bool shown[2];
        plat::Picture faces[2];
    } first{}, second{};
    auto look = [&](Seen& seen) {
        for (int i = 0; i < 2; ++i) {
            seen.shown[i] = m.Sai_Image[i].Visible();
            seen.faces[i] = m.Sai_Image[i].GetPicture();
        }
    };
    plat::EventLoop& loop = h.t.world.Loop();
    // One millisecond before the throw's end lies within the last frame's 3 ms wait, when the
    // final faces are already showing. For 21 frames that is 62 ms after the start.
    loop.ScheduleAt(
        start + Frames(f) - 1, [&] { look(first); }, nullptr);
    // The second throw begins after two pauses of 0.6 s, the 1200 ms here. For 21 frames its last
    // look comes at 63 + 1200 + 63 - 1 = 1325 ms.
    loop.ScheduleAt(
        start + Frames(f) + 1200 + Frames(f) - 1, [&] { look(second); }, nullptr);

    RollDice(h.c(), 2, dice);

    // The third pause follows the second throw, before the dice are hidden. For 21 frames the
    // whole takes 126 + 1800 = 1926 ms.
    EXPECT_EQ(h.now() - start, 2 * Frames(f) + 3 * test::Seconds(0.6));
    // For 21 frames this is 2 * (1 + 42) = 86 numbers.
    EXPECT_EQ(random.taken, 2 * (1 + 2 * f)) << "one count and two frames per step";
    EXPECT_EQ(dice, (std::array<int16_t, 4>{3, 4, 2, 6}));
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(first.shown[i]);
        EXPECT_TRUE(second.shown[i]);
        EXPECT_FALSE(m.Sai_Image[i].Visible()) << "hidden at the end";
    }
    // A face is found at its number less one: the dice 3 and 4 show SZ_Image[2] and [3], and the
    // second throw's 2 and 6 show [1] and [5].
    EXPECT_TRUE(first.faces[0] == m.SZ_Image[2].GetPicture());
    EXPECT_TRUE(first.faces[1] == m.SZ_Image[3].GetPicture());
    EXPECT_TRUE(second.faces[0] == m.SZ_Image[1].GetPicture());
    EXPECT_TRUE(second.faces[1] == m.SZ_Image[5].GetPicture());
    EXPECT_EQ(h.sounds(), std::vector<std::string>(2, h.c().win.SoundTable[5]));
}

// These values cover the shortest, a middle and the longest throw. The source must stay below 1,
// as 1.0 would give a 26th frame.
INSTANTIATE_TEST_SUITE_P(Randoms, RollDiceTest, ::testing::Values(0.0, 0.5, 0.999));

TEST(RollDice, TheDiceStandAtTheirPlacesForTheScale) {
    // The places are not rounded: at 800 by 600 the dice stand at 312.5 and 437.5 from the left
    // and 268.75 from the top.
    for (auto [width, height, s] : {std::tuple{1280, 1024, 1.0f}, {800, 600, 0.78125f}}) {
        Hand h(width, height);
        std::array<int16_t, 4> dice{1, 1, 1, 1};
        RollDice(h.c(), 0, dice);
        EXPECT_FLOAT_EQ(h.m().Sai_Image[0].Left(), 400 * s);
        EXPECT_FLOAT_EQ(h.m().Sai_Image[0].Top(), 344 * s);
        EXPECT_FLOAT_EQ(h.m().Sai_Image[1].Left(), 560 * s);
        EXPECT_FLOAT_EQ(h.m().Sai_Image[1].Top(), 344 * s);
    }
}

TEST(RollDice, TheBlockingPausesLetNothingRun) {
    Hand h;
    FixedRandom random;
    // With r fixed at 0 a throw has exactly 21 frames, so the time of the pause is known in
    // advance.
    random.Install(h.c());
    const plat::Millis start = h.now();
    plat::Millis ranAt = -1;
    // Due during the pause after the first throw; it can only run at the second throw's frames.
    h.t.world.Loop().ScheduleAt(
        start + Frames(21) + 100, [&] { ranAt = h.now(); }, nullptr);
    std::array<int16_t, 4> dice{2, 2, 2, 2};
    RollDice(h.c(), 0, dice);
    EXPECT_GE(ranAt, start + Frames(21) + 1200);
}

TEST(RollDice, ADieOfNoneIsAOneAndTheWallBreakCountsItSo) {
    Hand h;
    h.StartHand(1, {0, 0, 0, 0});
    // ((1 + 13 - 1 - 1) mod 4) * 17 + 4 = 4, times two.
    EXPECT_EQ(h.table().WallFront, 8);
    // Two images make a stack, so 6 is the start of the stack just before the one at 8, where the
    // wall is broken.
    EXPECT_EQ(h.table().WallBack, 6);
    std::array<int16_t, 4> dice{0, 5, 0, 0};
    RollDice(h.c(), 1, dice);
    // RollDice writes the ones back into the caller's array, also for the dice of the second
    // throw; the valid 5 is left alone.
    EXPECT_EQ(dice, (std::array<int16_t, 4>{1, 5, 1, 1}));
}

TEST(RollDice, AFaceOutsideOneToSixShowsNoFaceAndReadsNoPictureBeyondTheDice) {
    Hand h;
    MainForm& m = h.m();
    // The first three values are no faces of a die. The 6 in the last place is valid and shows
    // that the second throw still ends normally.
    std::array<int16_t, 4> dice{7, 17, 255, 6};
    plat::Picture last[2];
    const plat::Millis start = h.now();
    h.t.world.Loop().ScheduleAt(
        start + Frames(21) - 1,
        [&] {
            last[0] = m.Sai_Image[0].GetPicture();
            last[1] = m.Sai_Image[1].GetPicture();
        },
        nullptr);
    FixedRandom random;
    random.Install(h.c());
    RollDice(h.c(), 0, dice);
    EXPECT_FALSE(h.t.tc->Ended());
    EXPECT_EQ(dice, (std::array<int16_t, 4>{7, 17, 255, 6})) << "passed on as they came";
    // With r = 0 every tumbling frame is the first one.
    EXPECT_TRUE(last[0] == m.SZ_Image[6].GetPicture());
    // For 17 the usual number less one would be index 16; instead the die keeps its last tumbling
    // frame.
    EXPECT_TRUE(last[1] == m.SZ_Image[6].GetPicture());
    EXPECT_TRUE(m.Sai_Image[1].GetPicture() == m.SZ_Image[5].GetPicture());
}

TEST(SeatWinds, FourBacksInTheMiddleAndOneTurnsUpTheOwnWind) {
    struct Case {
        // The turned tile is the whole part of 4 * r: 0.8 gives 3 and 0.3 gives 1. Its picture is
        // 147 less the own seat, so seat 3 shows 144. Seat 5 is out of range, and its tile keeps
        // picture 7, the back. The places at 800 by 600 are rounded: 440 * 0.78125 = 343.75
        // becomes 344.
        int width, height;
        int16_t own;
        double r;
        int turned, picture;
        float left, top;
    } cases[] = {
        {1280, 1024, 0, 0.0, 0, 147, 440, 334}, {1280, 1024, 3, 0.8, 3, 144, 440, 334},
        {1280, 1024, 1, 0.3, 1, 146, 440, 334}, {800, 600, 2, 0.5, 2, 145, 344, 261},
        {1280, 1024, 5, 0.5, 2, 7, 440, 334},
    };
    for (const Case& k : cases) {
        Hand h(k.width, k.height);
        FixedRandom random{k.r};
        random.Install(h.c());
        h.forgetSounds();
        const plat::Millis start = h.now();
        DrawSeatWinds(h.c(), k.own);
        EXPECT_EQ(h.now() - start, test::Seconds(1));
        EXPECT_EQ(h.sounds(), std::vector<std::string>{h.c().win.SoundTable[3]});
        const auto tiles = h.scene();
        const float w = h.table().TileWidth[0], ht = h.table().TileHeight[0];
        for (int j = 0; j < 4; ++j) {
            // The tiles are hidden when the draw ends but keep their place, size and picture, so
            // these can still be checked afterwards.
            EXPECT_FALSE(tiles[j].visible) << tiles[j];
            EXPECT_FLOAT_EQ(tiles[j].left, k.left + j * w) << tiles[j];
            EXPECT_FLOAT_EQ(tiles[j].top, k.top) << tiles[j];
            EXPECT_EQ(tiles[j].width, w);
            EXPECT_EQ(tiles[j].height, ht);
            EXPECT_EQ(tiles[j].picture, h.picture(j == k.turned ? k.picture : 7))
                << "seat " << k.own << " tile " << j;
        }
    }
}

TEST(Compass, TurnedToTheOwnSeatAndPlacedInTheTopLeftCornerAtBothScales) {
    // The picture follows the position of the seat bit: bit 8 is position 3, so 565 + 3 = 568, and
    // at the small size bit 4 gives 126 + 2 = 128. A seat of 0 is replaced by 1 in the record
    // itself, as seatAfter shows.
    struct Case {
        int width, height;
        uint8_t seat;
        int picture;
        uint8_t seatAfter;
    } cases[] = {
        {1280, 1024, 0, 565, 1}, {1280, 1024, 8, 568, 8}, {1280, 1024, 2, 566, 2},
        {800, 600, 4, 128, 4},   {800, 600, 0, 126, 1},
    };
    for (const Case& k : cases) {
        Hand h(k.width, k.height);
        MainForm& m = h.m();
        test::SetOwnSeat(h.c(), k.seat);
        ShowCompass(h.c());
        EXPECT_EQ(h.seat(0).SeatBit, k.seatAfter);
        EXPECT_TRUE(m.ZhiNan.Visible());
        EXPECT_EQ(m.ZhiNan.GetPicture().Source(), ResourceLabel("GIF", k.picture));
        // These are the full-size numbers times 0.78125 without rounding, for example 79 * 0.78125
        // = 61.71875.
        if (k.width == 800) {
            EXPECT_FLOAT_EQ(m.ZhiNan.Left(), 7.03125f);
            EXPECT_FLOAT_EQ(m.ZhiNan.Top(), 87.5f);
            EXPECT_FLOAT_EQ(m.ZhiNan.Width(), 61.71875f);
            EXPECT_FLOAT_EQ(m.ZhiNan.Height(), 63.28125f);
        } else {
            EXPECT_FLOAT_EQ(m.ZhiNan.Left(), 9);
            EXPECT_FLOAT_EQ(m.ZhiNan.Top(), 112);
            EXPECT_FLOAT_EQ(m.ZhiNan.Width(), 79);
            EXPECT_FLOAT_EQ(m.ZhiNan.Height(), 81);
        }
    }
}

TEST(Compass, ASeatBitBeyondTheFourSeatsKeepsThePicture) {
    Hand h;
    // A valid seat comes first, so that there is a known picture for the compass to keep.
    test::SetOwnSeat(h.c(), 4);
    ShowCompass(h.c());
    const plat::Picture before = h.m().ZhiNan.GetPicture();
    // 64 is a single bit like a real seat but lies above 8, the highest of the four.
    test::SetOwnSeat(h.c(), 64);
    ShowCompass(h.c());
    EXPECT_TRUE(h.m().ZhiNan.GetPicture() == before);
    EXPECT_TRUE(h.m().ZhiNan.Visible());
}

}  // namespace
}  // namespace tabletest
