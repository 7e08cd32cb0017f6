// Announced ting and peng: the claimer's bubble with the claim word and his voice, the two-second
// hide, another seat's meld and row, and the own peng laid from what its request staged.
#include <gtest/gtest.h>

#include "hand_driver.h"
#include "table/places.h"
#include "table/state.h"
#include "table/turn_state.h"
#include "window/main_form.h"
#include "window/pictures.h"
#include "window/state.h"

namespace tabletest {
namespace {

constexpr int kTingWord = 0;
constexpr int kPengWord = 1;

std::string Word(const Client& c, int entry) {
    return ResourceLabel("GIF", c.win.ActionWordPictureIds[entry]);
}

// Where the bubble of a side stands: beside the left and right hands, below the top head.
TablePlace BubblePlace(Hand& h, int side, float s) {
    if (side == 2) {
        const plat::Image& head = h.m().Tou[2];
        return {head.Left() + 0.8f * head.Width() - 60 * s,
                head.Top() + 0.8f * head.Height() + 65 * s};
    }
    return {(side == 1 ? 8 : 936) * s, 330 * s};
}

class Claims : public ::testing::TestWithParam<Scale> {
  protected:
    float S() const { return GetParam().s; }
    // A fresh hand, the own seat dealing, with the players' voices.
    std::unique_ptr<Hand> Dealt(int dealer = 0) {
        auto h = std::make_unique<Hand>(GetParam().width, GetParam().height);
        h->StartHand(dealer);
        h->DealAll(dealer, kOwnHand);
        h->GiveVoices();
        return h;
    }
    // The discarder lets 5 条 go: the own seat from its hand, another seat after its draw.
    void DiscardFive(Hand& h, int discarder) {
        if (discarder == 0) {
            h.OwnDiscard(0x25);
        } else {
            h.Draw(discarder);
            h.Discard(discarder, 0x25);
        }
        h.forgetSounds();
    }
};

TEST_P(Claims, PengOfAnotherSeatLaysTheMeldWithTheFaceDownTileNearestTheDiscarder) {
    const float s = S();
    // Claimer, discarder and where the discarder sits seen from the claimer: 1 right, 2 across,
    // 3 left. The face-down tile is the third, the middle or the first of the meld.
    const struct {
        int claimer, discarder, offset;
    } cases[] = {{1, 2, 3}, {1, 0, 1}, {2, 0, 2}, {2, 1, 1}, {3, 1, 2}, {3, 0, 3}};
    for (const auto& k : cases) {
        SCOPED_TRACE("claimer " + std::to_string(k.claimer) + " discarder " +
                     std::to_string(k.discarder));
        auto hp = Dealt();
        Hand& h = *hp;
        DiscardFive(h, k.discarder);
        const int side = k.claimer;
        SeatRecord& seat = h.seat(side);
        const int mc = seat.MeldCursor, fc = seat.FirstConcealed, cc = seat.ConcealedCount;
        const int16_t discard = h.table().PendingDiscardImage;
        const int16_t first = seat.Slot[fc].ImageIndex, second = seat.Slot[fc + 1].ImageIndex;
        const int16_t covered = seat.Slot[fc + 2].ImageIndex;

        h.Claim(side, ClaimPeng, {0x25, 0x25, 0x25});

        EXPECT_EQ(h.table().DiscarderOffset, k.offset);
        EXPECT_EQ(seat.FirstConcealed, fc + 3);
        EXPECT_EQ(seat.ConcealedCount, cc - 2);
        EXPECT_EQ(seat.MeldCursor, mc + 3);
        const int16_t meld[3] = {first, second, discard};
        for (int j = 0; j < 3; ++j) {
            EXPECT_EQ(seat.Slot[mc - 2 + j], (TileSlot{SlotPeng, 0x25, meld[j]})) << j;
        }
        EXPECT_EQ(seat.Slot[fc + cc].ImageIndex, covered) << "the covered tile ends the row";
        ASSERT_EQ(h.table().PengList.Count, 1);
        EXPECT_EQ(h.table().PengList.Entry[0].Tile, 0x25);
        EXPECT_EQ(h.table().PengList.Entry[0].DiscarderSide, k.discarder);

        // The meld at the flower size, the tile nearest the discarder face down.
        const auto tiles = h.scene();
        const float w = h.table().TileWidth[side], ht = h.table().TileHeight[side];
        const float hx = seat.HandX, hy = seat.HandY;
        for (int i = 0; i < 3; ++i) {
            const test::SceneItem& t = tiles[static_cast<size_t>(meld[2 - i])];
            const float n = static_cast<float>(mc - i + 1);
            const bool down = i == k.offset - 1;
            EXPECT_EQ(t.picture, h.picture(down ? LyingBack(side) : TilePicture(side, 0x25))) << t;
            EXPECT_EQ(t.width, w) << t;
            EXPECT_EQ(t.height, ht) << t;
            const TablePlace at = side == 1 ? TablePlace{hx - 5 * s * n, hy + n * (ht - 17 * s)}
                                  : side == 2
                                      ? TablePlace{hx - n * w, hy}
                                      : TablePlace{hx - 5 * s * n - 10 * s, hy - n * (ht - 17 * s)};
            EXPECT_FLOAT_EQ(t.left, at.left) << t;
            EXPECT_FLOAT_EQ(t.top, at.top) << t;
        }
        // The row's last tile stands apart.
        const int last = fc + cc;
        const test::SceneItem& apart = tiles[static_cast<size_t>(seat.Slot[last].ImageIndex)];
        const test::SceneItem& before = tiles[static_cast<size_t>(seat.Slot[last - 1].ImageIndex)];
        EXPECT_EQ(apart.picture, h.picture(StandingBack(side)));
        if (side == 2) {
            EXPECT_FLOAT_EQ(apart.left, hx - w * (last + 1.3f));
        } else {
            EXPECT_FLOAT_EQ(apart.left, before.left - 5 * s);
            EXPECT_FLOAT_EQ(apart.top, before.top + (side == 1 ? 1 : -1) * 1.3f * w * 0.5f);
        }

        // The bubble with the word 对 over it, the voice, and nothing of the other seats.
        const plat::Image& bubble = h.m().Speak[side - 1];
        const TablePlace place = BubblePlace(h, side, s);
        EXPECT_TRUE(bubble.Visible());
        EXPECT_FLOAT_EQ(bubble.Left(), place.left);
        EXPECT_FLOAT_EQ(bubble.Top(), place.top);
        const plat::Image& word = h.m().Words;
        EXPECT_TRUE(word.Visible());
        EXPECT_EQ(word.GetPicture().Source(), Word(h.c(), kPengWord));
        EXPECT_FLOAT_EQ(word.Left(), bubble.Left() + 0.17f * bubble.Width());
        EXPECT_FLOAT_EQ(word.Top(), bubble.Top() + 0.24f * bubble.Height());
        const auto scene = test::DumpScene(h.m().Pic1);
        EXPECT_EQ(scene.back().name, "Words");
        EXPECT_EQ(scene[scene.size() - 2].name, "Speak");
        for (int other = 1; other <= 3; ++other) {
            if (other == side) continue;
            EXPECT_FALSE(h.m().Speak[other - 1].Visible()) << other;
        }
        EXPECT_EQ(h.sounds(), std::vector<std::string>{h.Voice(side, "02.wav")});
        EXPECT_EQ(h.table().JustPenged, 0) << "only the own peng marks it";
        EXPECT_FALSE(h.t.tc->Ended());
    }
}

TEST_P(Claims, TingOfAnotherSeatLaysHisRowFaceDownWhereItStands) {
    const float s = S();
    for (int side = 1; side <= 3; ++side) {
        SCOPED_TRACE("side " + std::to_string(side));
        auto hp = Dealt();
        Hand& h = *hp;
        h.forgetSounds();
        const SeatRecord& seat = h.seat(side);
        const auto before = h.scene();
        h.Claim(side, ClaimTing);

        EXPECT_TRUE(h.m().imgTing[side].Visible());
        EXPECT_EQ(h.c().turn.OwnTing, 0);
        EXPECT_EQ(h.m().Words.GetPicture().Source(), Word(h.c(), kTingWord));
        EXPECT_EQ(h.sounds(), std::vector<std::string>{h.Voice(side, "01.wav")});
        const auto after = h.scene();
        // The flower size for the left and right rows; the top row keeps its size.
        const float w = ScaledInt(side == 2 ? 36 : 45, s);
        const float ht = ScaledInt(side == 2 ? 50 : 35, s);
        int previous = -1;
        for (int k = seat.FirstConcealed; k < seat.FirstConcealed + seat.ConcealedCount; ++k) {
            const size_t image = static_cast<size_t>(seat.Slot[k].ImageIndex);
            EXPECT_EQ(after[image].picture, h.picture(LyingBack(side))) << after[image];
            EXPECT_EQ(after[image].left, before[image].left) << after[image];
            EXPECT_EQ(after[image].top, before[image].top) << after[image];
            EXPECT_EQ(after[image].width, w) << after[image];
            EXPECT_EQ(after[image].height, ht) << after[image];
            // The left row is layered front to back along the row, the right row back to front.
            if (side != 2 && previous >= 0) {
                EXPECT_EQ(after[image].place > previous, side == 1) << after[image];
            }
            previous = after[image].place;
        }
        EXPECT_EQ(test::DumpScene(h.m().Pic1).back().name, "Words");
    }
}

TEST_P(Claims, TheOwnTingOnlyMarksTheSeat) {
    auto hp = Dealt();
    Hand& h = *hp;
    h.forgetSounds();
    const auto before = h.scene();
    h.Claim(0, ClaimTing);
    EXPECT_TRUE(h.m().imgTing[0].Visible());
    EXPECT_EQ(h.c().turn.OwnTing, -1);
    EXPECT_FALSE(h.m().Words.Visible());
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(h.m().Speak[i].Visible());
    EXPECT_TRUE(h.sounds().empty());
    const auto after = h.scene();
    for (int i = 0; i < kTileImages; ++i) {
        EXPECT_EQ(after[i].picture, before[i].picture) << after[i];
        EXPECT_EQ(after[i].left, before[i].left) << after[i];
    }
}

// The own peng as the server announces it back: the two hand tiles and the discard go into the
// meld row at the meld size, the face-down one nearest the discarder; the tiles before the pair
// move three places on and the tiles after it one, and the counters follow.
TEST_P(Claims, TheOwnPengIsLaidFromWhatItsRequestStaged) {
    const float s = S();
    // The discarder and where it sits seen from the own seat.
    const struct { int discarder, offset; } cases[] = {{3, 1}, {2, 2}, {1, 3}};
    for (const auto& k : cases) {
        SCOPED_TRACE("discarder " + std::to_string(k.discarder));
        auto hp = Dealt(1);
        Hand& h = *hp;
        SeatRecord& own = h.seat(0);
        ASSERT_EQ(own.ConcealedCount, 13);
        // Sorted: 1 2 3 筒, 5 5 9 万, 1 3 7 8 条, 东 北 发; the pair of 5 万 in slots 7 and 8.
        ASSERT_EQ(own.Slot[7].Code, 0x45);
        ASSERT_EQ(own.Slot[8].Code, 0x45);
        std::vector<TileSlot> row(own.Slot.begin() + 4, own.Slot.begin() + 17);
        const auto before = h.scene();
        h.Draw(k.discarder);
        h.Discard(k.discarder, 0x45);
        const int16_t discard = h.table().PendingDiscardImage;
        h.StageOwnPeng(0x45);
        h.forgetSounds();

        h.Claim(0, ClaimPeng, {0x45, 0x45, 0x45});

        EXPECT_EQ(own.MeldCursor, 6);
        EXPECT_EQ(own.FirstConcealed, 7);
        EXPECT_EQ(own.ConcealedCount, 11);
        EXPECT_EQ(h.table().JustPenged, -1);
        EXPECT_EQ(h.table().JustPengedTile, 0x45);
        ASSERT_EQ(h.table().PengList.Count, 1);
        EXPECT_EQ(h.table().PengList.Entry[0].DiscarderSide, k.discarder);

        const auto after = h.scene();
        const float mw = ScaledInt(45, s), mh = ScaledInt(60, s);
        const int16_t meld[3] = {row[3].ImageIndex, row[4].ImageIndex, discard};
        for (int j = 1; j <= 3; ++j) {
            const test::SceneItem& t = after[static_cast<size_t>(meld[j - 1])];
            EXPECT_EQ(own.Slot[j].ImageIndex, meld[j - 1]);
            EXPECT_FLOAT_EQ(t.left, own.HandX + (j + 2) * (mw - 2 * s)) << t;
            EXPECT_FLOAT_EQ(t.top, own.HandY) << t;
            EXPECT_EQ(t.width, mw) << t;
            EXPECT_EQ(t.height, mh) << t;
            const bool down = 3 - j == k.offset - 1;
            EXPECT_EQ(t.picture, h.picture(down ? LyingBack(0) : TilePicture(0, 0x45))) << t;
        }
        // The row: the three tiles before the pair three places on, the rest one.
        const float w = ScaledInt(48, s);
        EXPECT_EQ(h.table().TileWidth[0], w);
        EXPECT_EQ(h.table().TileHeight[0], ScaledInt(78, s));
        for (int i = 0; i < 13; ++i) {
            if (i == 3 || i == 4) continue;
            const int now = i < 3 ? 4 + i + 3 : 4 + i + 1;
            EXPECT_EQ(own.Slot[now], row[static_cast<size_t>(i)]) << i;
            const size_t image = static_cast<size_t>(row[static_cast<size_t>(i)].ImageIndex);
            EXPECT_FLOAT_EQ(after[image].left, before[image].left + (now - 4 - i) * w) << i;
            EXPECT_EQ(after[image].top, before[image].top) << i;
        }
        EXPECT_FALSE(h.m().Words.Visible());
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(h.m().Speak[i].Visible());
        EXPECT_TRUE(h.sounds().empty()) << "the own claim button spoke already";
    }
}

// A pair at the start of the row, and a peng whose pair the row does not hold: no tile before
// it moves on, and the whole row moves one place, the first two tiles staying behind.
TEST_P(Claims, TheOwnPengWithThePairFirstOrNotInTheRowMovesTheRowOnePlace) {
    const float s = S();
    for (const bool pairFirst : {true, false}) {
        SCOPED_TRACE(pairFirst ? "pair first" : "no pair");
        auto hp = Dealt(1);
        Hand& h = *hp;
        SeatRecord& own = h.seat(0);
        const int fc = own.FirstConcealed;
        // Two 1筒 at the start, or 东, which the row holds once.
        if (pairFirst) own.Slot[fc + 1].Code = 0x81;
        const int16_t tile = pairFirst ? 0x81 : 0x11;
        std::vector<TileSlot> row(own.Slot.begin() + fc, own.Slot.begin() + fc + 13);
        h.Draw(2);
        h.Discard(2, tile);
        h.StageOwnPeng(tile);
        const auto before = h.scene();
        h.Claim(0, ClaimPeng, {tile, tile, tile});
        ASSERT_EQ(own.FirstConcealed, fc + 3);
        ASSERT_EQ(own.ConcealedCount, 11);
        const auto after = h.scene();
        const float w = ScaledInt(48, s);
        for (int j = 0; j < 11; ++j) {
            const TileSlot& moved = row[static_cast<size_t>(j + 2)];
            EXPECT_EQ(own.Slot[fc + 3 + j], moved) << j;
            const size_t image = static_cast<size_t>(moved.ImageIndex);
            if (!pairFirst && (moved.Code == 0x11 || moved.Code == 0x14)) continue;  // the meld
            EXPECT_FLOAT_EQ(after[image].left, before[image].left + w) << j;
        }
        if (!pairFirst) {
            for (int j = 0; j < 2; ++j) {
                const size_t image = static_cast<size_t>(row[static_cast<size_t>(j)].ImageIndex);
                EXPECT_EQ(after[image].left, before[image].left) << j;
            }
        }
        EXPECT_FALSE(h.t.tc->Ended());
    }
}

// Only one claim bubble shows: a second claim takes the word onto its own bubble at once, and
// every announcement of another seat, a pass too, hides the other seats' bubbles and starts the
// two seconds again.
TEST_P(Claims, OneBubbleAtATimeHiddenTwoSecondsAfterTheLatestAnnouncement) {
    auto hp = Dealt();
    Hand& h = *hp;
    MainForm& m = h.m();
    h.Claim(2, ClaimTing);
    h.t.AdvanceTicks(20);
    EXPECT_TRUE(m.Speak[1].Visible());
    h.Claim(3, ClaimTing);
    EXPECT_FALSE(m.Speak[1].Visible());
    EXPECT_TRUE(m.Speak[2].Visible());
    EXPECT_FLOAT_EQ(m.Words.Left(), m.Speak[2].Left() + 0.17f * m.Speak[2].Width());
    EXPECT_EQ(m.Words.GetPicture().Source(), Word(h.c(), kTingWord));
    h.t.AdvanceTicks(30);
    h.forgetSounds();
    h.Claim(1, ClaimPass);
    // A pass has no voice: the empty name ends the sound before it and plays nothing.
    EXPECT_EQ(h.sounds(), std::vector<std::string>{""});
    EXPECT_FALSE(m.Speak[0].Visible()) << "a pass shows no bubble";
    EXPECT_FALSE(m.Speak[2].Visible());
    EXPECT_TRUE(m.Words.Visible());
    h.t.AdvanceTicks(39);
    EXPECT_TRUE(m.Words.Visible());
    h.t.AdvanceTicks(1);
    EXPECT_FALSE(m.Words.Visible());
}

// With the discard's image gone, another seat's peng lays the two tiles from its hand, and the
// client goes on.
TEST_P(Claims, APengWithoutADiscardImageLaysTheTwoHandTiles) {
    auto hp = Dealt();
    Hand& h = *hp;
    h.Discard(2, 0x25);
    h.table().PendingDiscardImage = -1;
    SeatRecord& seat = h.seat(1);
    const int mc = seat.MeldCursor;
    const int16_t first = seat.Slot[seat.FirstConcealed].ImageIndex;
    h.Claim(1, ClaimPeng, {0x25, 0x25, 0x25});
    EXPECT_FALSE(h.t.tc->Ended());
    EXPECT_EQ(seat.Slot[mc].ImageIndex, -1);
    EXPECT_EQ(seat.MeldCursor, mc + 3);
    EXPECT_EQ(h.scene()[static_cast<size_t>(first)].picture, h.picture(LyingBack(1)));
}

INSTANTIATE_TEST_SUITE_P(Scales, Claims, ::testing::ValuesIn(kScales), ScaleName);

}  // namespace
}  // namespace tabletest
