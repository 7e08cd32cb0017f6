// The player card and the table's mouse-over in the real window on an X display (Xvfb, with twm
// managing windows), the pointer moved by xdotool as a person moves the mouse: pointing at each
// seat shows that player's card, pointing at the bare table takes it away and puts a lit button
// back. Skipped without an X display, twm or xdotool; run as
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/dev/tests_window_sdl
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "commands/info_popup.h"
#include "connection/roster_state.h"
#include "platform/render/hit_test.h"
#include "support/pointer.h"
#include "support/seating.h"
#include "table_on_x.h"
#include "window/main_form.h"
#include "window/pictures.h"
#include "window/state.h"

namespace {

using test::Player;

using Point = test::ScreenPoint;

// Where on the table (pixels) the cards stand: an own card and the three cards of the heads.
struct Area {
    int x0, y0, x1, y1;
    bool Holds(Point p) const { return p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1; }
};
constexpr Area kCardAreas[] = {
    {0, 300, 230, 660}, {0, 70, 230, 420}, {330, 70, 570, 420}, {670, 70, 910, 420}};

class PlayerCardOnX : public test::TableOnXTest {
  protected:
    void SetUp() override {
        if (std::system("command -v xdotool >/dev/null 2>&1") != 0) {
            GTEST_SKIP() << "xdotool is not installed";
        }
        if (std::string why = Start(test::Stage::Welcomed); !why.empty()) GTEST_SKIP() << why;
        ASSERT_TRUE(table_->connected);
        // Three players sit down before the seats are announced, then the own information.
        const Player players[] = {
            {.account = "bob", .nickName = "鲍勃", .figure = "m2", .coins = 100},
            {.account = "alice", .nickName = "爱丽丝", .figure = "w1", .sex = 0, .coins = 100},
            {.account = "carol", .nickName = "卡萝", .figure = "w4", .sex = 0, .coins = 100},
            {.account = "player1", .nickName = "我自己", .figure = "m3", .coins = 100}};
        for (int i = 0; i < 4; ++i)
            table_->Dispatch(test::PlayerInfo(i < 3 ? 0 : 15, players[i]));
        ASSERT_FALSE(table_->Ended());
        if (std::string why = ShowTable(); !why.empty()) GTEST_SKIP() << why;
    }

    Client& C() { return table_->c(); }

    // The table's top left corner in window pixels.
    Point TableOrigin() {
        return {static_cast<int>(Main().Pic1.Left()) / 15,
                static_cast<int>(Main().Pic1.Top()) / 15};
    }
    // Moves the pointer to a point of the table, as the mouse does.
    void PointAt(Point onTable) {
        int wx = 0, wy = 0;
        SDL_GetWindowPosition(Window(), &wx, &wy);
        Point o = TableOrigin();
        ASSERT_TRUE(test::MovePointer({wx + o.x + onTable.x, wy + o.y + onTable.y}));
    }
    // A point of the table where the pointer meets the given control and no other.
    std::optional<Point> PointOn(const plat::Control& target) {
        std::optional<test::WindowPixel> at = test::PixelOn(target);
        if (!at) return std::nullopt;
        Point o = TableOrigin();
        return Point{at->x - o.x, at->y - o.y};
    }
    // A point of the bare table where no card can stand.
    std::optional<Point> BareTable() {
        Point o = TableOrigin();
        for (int y = 20; y < 700; y += 10) {
            for (int x = 20; x < 1000; x += 10) {
                bool underCard = false;
                for (const Area& a : kCardAreas)
                    underCard = underCard || a.Holds({x, y});
                if (!underCard &&
                    plat::render::HitTest(Main(), o.x + x, o.y + y).control == &Main().Pic1) {
                    return Point{x, y};
                }
            }
        }
        return std::nullopt;
    }
};

TEST_F(PlayerCardOnX, PointingAtEachSeatShowsItsCardAndTheBareTableTakesItAway) {
    std::optional<Point> bare = BareTable();
    ASSERT_TRUE(bare);
    InformationForm& card = C().Information;
    for (int side = 0; side < 4; ++side) {
        SCOPED_TRACE(side);
        std::optional<Point> seat = PointOn(Main().Nid[side]);
        ASSERT_TRUE(seat);
        PointAt(*seat);
        EXPECT_TRUE(TurnUntil([&] { return card.Visible(); }));
        EXPECT_EQ(card.Inf[0].Caption(), C().roster.PlayerInfo[side].NickName);
        SDL_Window* shown = presenter_->WindowOf(card);
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(SDL_GetWindowFlags(shown) & SDL_WINDOW_SHOWN);
        PointAt(*bare);
        EXPECT_TRUE(TurnUntil([&] { return !card.Visible(); }));
    }
}

TEST_F(PlayerCardOnX, TheBareTablePutsALitButtonBack) {
    std::optional<Point> bare = BareTable();
    std::optional<Point> button = PointOn(Main().AnNiu[7]);
    ASSERT_TRUE(bare && button);
    PointAt(*button);
    ASSERT_TRUE(TurnUntil([&] { return C().win.ButtonHover[7] != 0; }));
    EXPECT_EQ(Main().AnNiu[7].GetPicture().Source(),
              ResourceLabel("GIF", C().win.ButtonPictureIds[17]));
    PointAt(*bare);
    EXPECT_TRUE(TurnUntil([&] { return C().win.ButtonHover[7] == 0; }));
    EXPECT_EQ(Main().AnNiu[7].GetPicture().Source(),
              ResourceLabel("GIF", C().win.ButtonPictureIds[16]));
}

}  // namespace
