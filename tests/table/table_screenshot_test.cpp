// Pictures of a dealt table at three screen sizes, made by the table procedures: the walls, the
// four hands with the own hand face up, the pools after two rounds, the dice of the hand start
// and the compass.
#include <gtest/gtest.h>

#include "dispatch/continue_prompt.h"
#include "dispatch/turn.h"
#include "hand_driver.h"
#include "platform/render/geometry.h"
#include "platform/render/headless_presenter.h"
#include "platform/render/png.h"
#include "settlement/settlement.h"
#include "support/screenshots.h"
#include "window/pictures.h"

namespace tabletest {
namespace {

struct Screen {
    int width, height;
};
const Screen kScreens[] = {{1280, 1024}, {1024, 768}, {800, 600}};

std::string ScreenName(const Screen& s) {
    return std::to_string(s.width) + "x" + std::to_string(s.height);
}

class DealtTable : public ::testing::TestWithParam<Screen> {
  protected:
    DealtTable() : h(GetParam().width, GetParam().height), presenter(*h.t.tc->app) {}

    void SeatThePlayers() {
        Client& c = h.c();
        const char* names[] = {"player1", "东邻", "对家", "西邻"};
        for (int side = 0; side < 4; ++side) {
            LoadGifResource(c, c.win.AvatarPictureIds[side * 4], "GIF", h.m().Tou[side]);
            h.m().Nid[side].SetCaption(names[side]);
            h.m().Cash[side].SetCaption("金币: 12000");
        }
    }

    void ExpectDrawnOnlyInside(plat::Control& c, const std::string& what) {
        EXPECT_TRUE(test::DrawsOnlyInside(presenter.GetCompositor(), h.m(), c)) << what;
    }

    std::filesystem::path Shot(const std::string& what) {
        return test::ScreenshotFile("dealt-table-" + ScreenName(GetParam()) + "-" + what + ".png");
    }

    Hand h;
    plat::render::HeadlessPresenter presenter;
};

TEST_P(DealtTable, TheDiceStandOnTheWallsAtTheEndOfAThrow) {
    h.c().app.Loop().SetRandomSource([] { return 0.0; });
    SeatThePlayers();
    // The first throw's last frame, 21 frames of 3 ms after the walls stood.
    bool taken = false;
    const plat::Millis wallDone = h.now() + 17 * 10;
    h.t.world.Loop().ScheduleAt(
        wallDone + 62,
        [&] {
            taken = presenter.Screenshot(Shot("dice"));
            for (int i = 0; i < 2; ++i)
                ExpectDrawnOnlyInside(h.m().Sai_Image[i], "Sai_Image(" + std::to_string(i) + ")");
        },
        nullptr);
    h.StartHand(0, {5, 2, 6, 1});
    EXPECT_TRUE(taken);
}

TEST_P(DealtTable, TheWallsTheHandsThePoolsAndTheCompassDrawWhereTheModelPutsThem) {
    SeatThePlayers();
    h.StartHand(0, {5, 2, 6, 1});
    h.DealAll(0, kOwnHand);
    // Two rounds of play put tiles of every suit into the four pools.
    test::SetSpecialTile(h.c(), 0x35);
    h.PlayRounds(0, 2, {0x13, 0x28, 0x47, 0x89, 0x15, 0x86, 0x29, 0x44});
    ShowCompass(h.c());
    ASSERT_TRUE(presenter.Screenshot(Shot("hands")));
    auto png = plat::render::ReadPng(Shot("hands"));
    ASSERT_TRUE(png);

    const SeatRecord& own = h.seat(0);
    for (int k = own.FirstConcealed; k < own.FirstConcealed + own.ConcealedCount; ++k)
        ExpectDrawnOnlyInside(h.tile(own.Slot[k].ImageIndex), "own tile " + std::to_string(k));
    for (int side = 1; side < 4; ++side) {
        const SeatRecord& seat = h.seat(side);
        const int last = seat.FirstConcealed + seat.ConcealedCount - 1;
        ExpectDrawnOnlyInside(h.tile(seat.Slot[last].ImageIndex),
                              "last tile of side " + std::to_string(side));
    }
    ExpectDrawnOnlyInside(h.tile(h.table().WallBack), "the back end of the wall");
    ExpectDrawnOnlyInside(h.m().ZhiNan, "ZhiNan");
}

// Every side's flower area holds four flowers, the top seat won with a self-drawn bun, and its
// animation plays over the middle of the table, above the backdrop and the tiles.
TEST_P(DealtTable, AWinAnimationOverTheTableAndTheFlowerAreasFilled) {
    SeatThePlayers();
    h.StartHand(0, {5, 2, 6, 1});
    h.DealAll(0, kFlowerHand);
    std::vector<int16_t> flowers;
    for (int side = 0; side < 4; ++side) {
        for (uint8_t n = 1; n <= 4; ++n) {
            const SeatRecord& seat = h.seat(side);
            int16_t image = seat.Slot[seat.FirstConcealed + seat.ConcealedCount - 1].ImageIndex;
            for (int j = seat.FirstConcealed; side == 0 && j < seat.FirstConcealed + 14; ++j)
                if (seat.Slot[j].Code == n) image = seat.Slot[j].ImageIndex;
            flowers.push_back(image);
            h.FlowerReplaced(side, n, 0x24);
        }
    }
    h.PlayRounds(0, 1, {0x13, 0x28, 0x47, 0x89});
    h.Hu(2, 0, 0, 0x80);
    ASSERT_EQ(h.m().bombPlayer.Action(), 1);
    // A few frames into the animation.
    h.t.AdvanceTicks(6);
    ASSERT_EQ(h.m().bombPlayer.Action(), 1);
    ASSERT_TRUE(presenter.Screenshot(Shot("win")));
    ExpectDrawnOnlyInside(h.m().bombPlayer, "bombPlayer");
    for (size_t k = 0; k < flowers.size(); ++k)
        ExpectDrawnOnlyInside(h.tile(flowers[k]), "flower " + std::to_string(k));
}

// A player's view of a hand: another seat's discard stands in the middle with the claim buttons
// offered for it, the compass in its corner, the dealer plaque beside the dealer's wind, and each
// other seat's clock beside the seat, none over a head picture.
TEST_P(DealtTable, TheDiscardOnOfferTheDealerAndEveryClockCanBeSeen) {
    SeatThePlayers();
    const ReceivedPacket dealer =
        h.Receive(test::Cmd(CmdContinue).Seat(h.bit(3)).Values({0, 0, 0, 2}));
    HandleContinue(h.c(), dealer.info, dealer.msg);
    h.StartHand(3, {5, 2, 6, 1});
    h.DealAll(3, kOwnHand);
    ShowCompass(h.c());
    h.Discard(3, 0x45);
    const ReceivedPacket offer = h.Receive(
        test::Cmd(CmdTurn).Seat(h.bit(0)).Values({ClaimPeng | ClaimPass, 0, 0, 0}).Byte(100, 12));
    HandleTurn(h.c(), offer.info, offer.msg);
    ASSERT_TRUE(presenter.Screenshot(Shot("offer")));
    plat::render::Compositor& compositor = presenter.GetCompositor();
    MainForm& m = h.m();

    const plat::render::Rect discard =
        test::DrawnArea(compositor, m, h.tile(h.table().PendingDiscardImage));
    ASSERT_FALSE(discard.Empty());
    const plat::render::Rect compass = test::DrawnArea(compositor, m, m.ZhiNan);
    ASSERT_FALSE(compass.Empty());
    EXPECT_TRUE(compass.Intersect(discard).Empty()) << "the compass covers the discard";
    // The buttons of the offer show whole, clear of the tile and of the compass.
    for (int b : {1, 4}) {
        EXPECT_TRUE(test::DrawsOnlyInside(compositor, m, m.Operation[b])) << b;
        const plat::render::Rect button = test::DrawnArea(compositor, m, m.Operation[b]);
        EXPECT_EQ(button, plat::render::Locate(m.Operation[b]).bounds) << b;
        EXPECT_TRUE(compass.Intersect(button).Empty()) << b;
        EXPECT_TRUE(discard.Intersect(button).Empty()) << b;
    }

    // The plaque with its word, and the dealer's wind beside it.
    EXPECT_TRUE(m.Host.Visible());
    EXPECT_TRUE(test::DrawsOnlyInside(compositor, m, m.Host));
    EXPECT_FALSE(m.Zhuang.Caption().empty());
    const plat::render::Rect plaque = test::DrawnArea(compositor, m, m.Host);
    const plat::render::Rect wind = test::DrawnArea(compositor, m, m.Zhuang);
    ASSERT_FALSE(wind.Empty());
    EXPECT_GE(wind.x0, plaque.x1) << "the wind stands right of the plaque";
    EXPECT_LT(wind.y0, plaque.y1);
    EXPECT_TRUE(compass.Intersect(plaque).Empty());

    std::array<plat::render::Rect, 4> heads;
    for (int side = 0; side < 4; ++side)
        heads[side] = test::DrawnArea(compositor, m, m.Tou[side]);
    for (int side = 1; side < 4; ++side) {
        const ReceivedPacket turn = h.Receive(test::Cmd(CmdTurn).Seat(h.bit(side)).Byte(100, 12));
        HandleTurn(h.c(), turn.info, turn.msg);
        ASSERT_TRUE(m.Time_Img.Visible());
        ASSERT_TRUE(presenter.Screenshot(Shot("clock" + std::to_string(side))));
        const plat::render::Rect clock = test::DrawnArea(compositor, m, m.Time_Img);
        ASSERT_FALSE(clock.Empty()) << side;
        for (int head = 0; head < 4; ++head)
            EXPECT_TRUE(clock.Intersect(heads[head]).Empty())
                << "the clock of side " << side << " covers head " << head;
        EXPECT_TRUE(clock.Intersect(plaque).Empty()) << side;
        // Both digits of the seconds show, beside the board's word.
        ASSERT_EQ(m.Number.Caption(), "12");
        const plat::render::Rect seconds = test::DrawnArea(compositor, m, m.Number);
        EXPECT_TRUE(test::Inside(seconds, clock)) << side;
        EXPECT_GT(seconds.Width(), plat::render::Locate(m.Number).bounds.Width() / 2) << side;
        EXPECT_TRUE(clock.Intersect(compass).Empty()) << side;
    }
}

// The last hand's board and its prompt lines go when the next hand starts.
TEST_P(DealtTable, TheBoardIsGoneWhenTheNextHandStarts) {
    SeatThePlayers();
    MainForm& m = h.m();
    ScoreForm& board = h.c().Score;
    board.Load();
    board.Show();
    m.Sysmsg[0].AddItem(kContinuePromptLine);
    m.Sysmsg[1].AddItem(kStartsSoonLine);
    plat::render::Compositor& compositor = presenter.GetCompositor();
    const int w = GetParam().width, ht = GetParam().height;
    auto boardShows = [&] {
        const plat::Bitmap with = compositor.ComposeScreen(h.c().app, w, ht);
        const bool shown = board.Visible();
        board.Hide();
        const plat::Bitmap without = compositor.ComposeScreen(h.c().app, w, ht);
        if (shown) board.Show();
        return !test::Difference(with, without).Empty();
    };
    ASSERT_TRUE(boardShows());

    h.StartHand(0, {5, 2, 6, 1});
    ASSERT_TRUE(presenter.GetScreenshots().Screen(Shot("next-hand")));
    EXPECT_FALSE(boardShows());
    EXPECT_FALSE(board.Visible());
    for (int line = 0; line < 2; ++line)
        for (const std::string& item : m.Sysmsg[line].Items())
            EXPECT_TRUE(item != kContinuePromptLine && item != kStartsSoonLine) << item;
}

INSTANTIATE_TEST_SUITE_P(Screens, DealtTable, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             return ScreenName(info.param);
                         });

}  // namespace
}  // namespace tabletest
