// The send, chat and start buttons of the bar around a restore, for a player and for a spectator,
// clicked where a person clicks them: they rest while the restore runs and answer again once the
// table is live, after a second restore too, or once a restore cut short gives way to the table
// left or to a new hand.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "chat/talk_form.h"
#include "connection/lobby_link.h"
#include "platform/render/geometry.h"
#include "platform/render/mouse_router.h"
#include "platform/render/text_painter.h"
#include "restore/restore_fixture.h"
#include "support/seating.h"
#include "window/main_form.h"
#include "window/pictures.h"
#include "window/state.h"

namespace restoretest {
namespace {

// A spectator watches seat bit 1; a player sits on seat bit 4 (kSide).
constexpr uint8_t kWatched = 1;
const std::vector<int16_t> kOwnRow = {0x11, 0x83, 0x49, 0x16, 0x21, 0x82, 0x45,
                                      0x45, 0x28, 0x14, 0x81, 0x27, 0x23};

class RestoredBar : public ::testing::TestWithParam<bool>, public test::TableClient {
  protected:
    RestoredBar()
        : TableClient(GetParam() ? WatcherOptions({1280, 1024})
                                 : test::TableOptions{.stage = test::Stage::Welcomed}),
          mouse(*tc->app, text) {}
    void SetUp() override {
        ASSERT_TRUE(connected);
        if (!Watching()) test::seated::SeatTable(*this);
    }

    bool Watching() const { return GetParam(); }
    // The seat bit of a view side.
    uint8_t BitOf(int side) const {
        return Watching() ? static_cast<uint8_t>(1 << ((4 - side) % 4)) : kSide[side];
    }

    // The table reset, and for the spectator's first restore the four players; then the first
    // `seats` snapshots of the series.
    void Restore(int seats, bool players = false) {
        Dispatch(TableReset(BitOf(0), {3, 4, 0, 0}));
        if (players)
            for (int i = 0; i < 4; ++i)
                Dispatch(WatchedPlayerInfo(static_cast<uint8_t>(1 << i), kWatched));
        for (int side = 0; side < seats; ++side) {
            const bool own = side == 0 && !Watching();
            Dispatch(Snapshot(BitOf(side), {.drawn = 53, .back = 141},
                              {{}, own ? kOwnRow : Hidden(13)}));
        }
    }

    // A left click at the middle of a button, as the pointer gives it: a button that takes no
    // click lets it fall through to what lies under it.
    void Click(int k) {
        const plat::render::Rect r = plat::render::Locate(m().AnNiu[k]).clip;
        const int x = (r.x0 + r.x1) / 2, y = (r.y0 + r.y1) / 2;
        mouse.Press(m(), x, y, plat::kLeftButton, 0, clock += 1000);
        mouse.Release(m(), x, y, plat::kLeftButton, 0);
    }
    // Whether each of the three buttons meets the pointer.
    std::array<bool, 3> Reached() {
        std::array<bool, 3> reached{};
        for (int k = 0; k < 3; ++k) {
            const plat::render::Rect r = plat::render::Locate(m().AnNiu[k]).clip;
            reached[static_cast<size_t>(k)] =
                plat::render::HitTest(m(), (r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2).control ==
                &m().AnNiu[k];
        }
        return reached;
    }
    std::string LookOf(int k) { return m().AnNiu[k].GetPicture().Source(); }
    std::string Entry(int entry) {
        return ResourceLabel("GIF", c().win.ButtonPictureIds[static_cast<size_t>(entry)]);
    }
    // What the server has of a command once the send slot has had its ticks.
    std::vector<test::SentPacket> Flushed(int16_t command) {
        AdvanceTicks(6);
        return Sent(command);
    }

    // While the restore runs: no button of the three takes a click, each shows its highlight
    // (the chat button's face follows its blink while the blink runs).
    void ExpectHeld() {
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE("button " + std::to_string(k));
            EXPECT_FALSE(Reached()[static_cast<size_t>(k)]);
            EXPECT_NE(c().win.ButtonDisabled[k], 0);
            if (k != kChatButton) {
                EXPECT_EQ(LookOf(k), Entry(2 * k + 1));
            }
        }
    }
    // The table is live: send and chat answer, the start button's control takes clicks again
    // and its flag keeps it resting until the start rule clears it; the three show their plain
    // looks, the start button's that of a table without a hand yet.
    void ExpectLive() {
        const std::array<bool, 3> reached = Reached();
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE("button " + std::to_string(k));
            EXPECT_TRUE(reached[static_cast<size_t>(k)]);
            EXPECT_EQ(c().win.ButtonDisabled[k], k == kStartButton ? -1 : 0);
            EXPECT_EQ(c().win.ButtonHover[k], 0);
        }
        EXPECT_EQ(LookOf(0), Entry(0));
        EXPECT_EQ(LookOf(1), Entry(2));
        EXPECT_EQ(LookOf(2), Entry(4));
    }
    // The send button sends the typed line, the chat button shows the history and hides it.
    void ExpectSendAndChatAnswer(const std::string& line) {
        const size_t before = Flushed(CmdChat).size();
        m().Chat.SetText(line);
        Click(0);
        const std::vector<test::SentPacket> chat = Flushed(CmdChat);
        ASSERT_EQ(chat.size(), before + 1) << "the send button's line";
        EXPECT_NE(chat.back().ChatText().find(line), std::string::npos) << chat.back().ChatText();
        EXPECT_EQ(m().Chat.Text(), "");
        Click(1);
        EXPECT_TRUE(c().Talk.Visible()) << "the chat button's history";
        Click(1);
        EXPECT_FALSE(c().Talk.Visible());
    }

    plat::render::TextPainter text;
    plat::render::MouseRouter mouse;
    int64_t clock = 0;
};

TEST_P(RestoredBar, TheButtonsRestWhileARestoreRunsAndAnswerOnceTheTableIsLive) {
    for (int restore = 1; restore <= 2; ++restore) {
        SCOPED_TRACE("restore " + std::to_string(restore));
        Restore(3, Watching() && restore == 1);
        ExpectHeld();
        Dispatch(Snapshot(BitOf(3), {.drawn = 53, .back = 141}, {{}, Hidden(13)}));
        ASSERT_TRUE(c().restore.TableLive);
        ExpectLive();
        ExpectSendAndChatAnswer("line " + std::to_string(restore));
    }
    // A click on the resting start button sends nothing.
    Click(kStartButton);
    EXPECT_TRUE(Flushed(CmdContinue).empty());
    if (Watching()) return;

    // The restored hand's end: the seats' coins, the settlement and the continue prompt. A click
    // on the start button answers ready at once, long before the ready countdown would.
    for (int side = 0; side < 4; ++side)
        Dispatch(test::Cmd(CmdHandEnd).Seat(BitOf(side)).Values({0, 1, 0, 0}));
    for (int side = 0; side < 4; ++side)
        Dispatch(test::Cmd(CmdSettlement).Seat(BitOf(side)).Values({1, 244, 0, 1}));
    Dispatch(test::Cmd(CmdContinue).Values({0, 0, 0, 0}));
    ASSERT_EQ(c().win.ButtonDisabled[kStartButton], 0);
    Click(kStartButton);
    const std::vector<test::SentPacket> ready = Flushed(CmdContinue);
    ASSERT_EQ(ready.size(), 1u) << "the ready answer of the click";
    EXPECT_EQ(ready[0].rec.value[3], 1);
    EXPECT_EQ(ready[0].rec.seat, kSide[0]);
}

// A restore that never completes: the connection is lost and the server goes on with the next
// hand, or the table is left. The bar answers again either way.
TEST_P(RestoredBar, ARestoreCutShortHoldsTheBarNoLonger) {
    struct Case {
        const char* why;
        std::function<void()> cut;
    };
    const Case cases[] = {
        {"a hand starts",
         [this] {
             Dispatch(test::Cmd(CmdHandStart).Seat(BitOf(0)).Values({3, 4, 2, 5}));
         }},
        {"the table is left", [this] { LobbySays(LobbyMsgIdle); }},
    };
    bool first = true;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        Restore(2, Watching() && first);
        first = false;
        ExpectHeld();
        k.cut();
        const std::array<bool, 3> reached = Reached();
        for (int b = 0; b < 3; ++b) {
            EXPECT_TRUE(reached[static_cast<size_t>(b)]) << "button " << b;
            EXPECT_EQ(c().win.ButtonDisabled[b], b == kStartButton ? -1 : 0) << "button " << b;
        }
        EXPECT_EQ(LookOf(0), Entry(0));
        EXPECT_EQ(LookOf(1), Entry(2));
        Click(1);
        EXPECT_TRUE(c().Talk.Visible()) << "the chat button's history";
        Click(1);
    }
}

INSTANTIATE_TEST_SUITE_P(PlayerAndSpectator, RestoredBar, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Spectator" : "Player");
                         });

}  // namespace
}  // namespace restoretest
