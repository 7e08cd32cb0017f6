// Pictures of a dealt table at three screen sizes, made by the table procedures: the walls, the
// four hands with the own hand face up, the pools after two rounds, the dice of the hand start
// and the compass.
#include <gtest/gtest.h>

#include "hand_driver.h"
#include "platform/render/geometry.h"
#include "platform/render/headless_presenter.h"
#include "platform/render/png.h"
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
    h.c().dispatch.SpecialTile = 0x35;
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

INSTANTIATE_TEST_SUITE_P(Screens, DealtTable, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             return ScreenName(info.param);
                         });

}  // namespace
}  // namespace tabletest
