// Minimising and restoring the table window, and closing it.
#include <gtest/gtest.h>

#include "chat/talk_form.h"
#include "connection/lobby_link.h"
#include "props/state.h"
#include "session/frm_exit.h"
#include "session/frm_reconnect.h"
#include "session/reconnect.h"
#include "support/recording_plugin.h"
#include "support/staging.h"
#include "support/table_client.h"
#include "table/turn_state.h"
#include "video/state.h"
#include "window/main_form.h"
#include "window/state.h"

namespace {

using test::Stage;
using test::TableClient;

// Takes the table window through minimise, restore and close and checks what each leaves in the
// client's state, in its forms and in the fake lobby. Every case builds its own TableClient at the
// Welcomed stage and asserts the connection before it goes on, so no state passes from one case to
// the next. Counters such as the lobby's restores are read just before the step under test and
// compared as differences. Where a direct call is expected to end the client, the case swallows
// plat::ProgramEnded and judges by Ended() and Status().
void Minimise(Client& c) {
    c.main.SetWindowState(plat::WindowState::Minimized);
}
void Restore(Client& c) {
    c.main.SetWindowState(plat::WindowState::Normal);
}

TEST(Lifecycle, TheActionSoundIsMutedOnlyWhileMinimised) {
    // The flags are 16-bit numbers with -1 for on. Both settings are tried because a restore that
    // simply switched the sound on would pass with -1 and fail with 0.
    for (int16_t on : {-1, 0}) {
        TableClient wc({.stage = Stage::Welcomed});
        ASSERT_TRUE(wc.connected);
        Client& c = wc.c();
        test::SetActionSound(c, on != 0);
        Minimise(c);
        EXPECT_EQ(c.win.ActionSoundOn, 0);
        Restore(c);
        EXPECT_EQ(c.win.ActionSoundOn, on);
    }
}

TEST(Lifecycle, MinimisingPutsTheAnimationAndTheBubblesAway) {
    TableClient wc({.stage = Stage::Welcomed});
    ASSERT_TRUE(wc.connected);
    Client& c = wc.c();
    plat::Form bubble(c.app, "frmSpeakBox");
    bubble.SetCaption("speakbox");
    bubble.Show();
    c.main.bombPlayer.SetVisible(true);
    c.main.Img_bg.SetVisible(true);
    Minimise(c);
    EXPECT_FALSE(c.main.bombPlayer.Visible());
    EXPECT_FALSE(c.main.Img_bg.Visible());
    EXPECT_FALSE(bubble.Visible());
    // Hidden but still loaded: minimising may not unload the bubble's form.
    EXPECT_TRUE(bubble.Loaded());
}

TEST(Lifecycle, RestoringBringsTheWindowBackAndTheLobbyDown) {
    TableClient wc({.stage = Stage::Welcomed});
    ASSERT_TRUE(wc.connected);
    Client& c = wc.c();
    test::RecordingPlugin& p = test::InstallPlugin(c, 1);
    // These three settings differ from what the restore has to leave, so each check below sees a
    // change: the timeout count goes from 2 to 0, the boss key flag to 0 and the countdown default
    // from 0 to 8.
    test::SetTimeoutCount(c, 2);
    test::SetBossKeyUsed(c);
    test::SetCountdownDefault(c, 0);  // as the boss key leaves it
    Minimise(c);
    plat::Form other(c.app, "other");
    other.Show();
    // Read after the minimise, so the difference below counts only what the restore itself asks of
    // the lobby.
    int minimizes = wc.lobby.Minimizes();
    Restore(c);
    EXPECT_GT(c.main.Stacking(), other.Stacking());
    EXPECT_FALSE(c.main.Topmost());
    EXPECT_EQ(c.turn.CountdownDefault, 8);  // also where the command line had set 10
    EXPECT_EQ(c.win.BossKeyUsed, 0);
    EXPECT_TRUE(c.main.Chat.HasFocus());
    EXPECT_EQ(wc.lobby.Minimizes(), minimizes + 1);
    EXPECT_EQ(c.turn.TimeoutCount, 0);
    EXPECT_EQ(p.fixed, 1);
}

TEST(Lifecycle, BubblesAreResetOnRestoreOnlyOnceAHandHasStarted) {
    for (int16_t hands : {0, 1}) {
        TableClient wc({.stage = Stage::Welcomed});
        ASSERT_TRUE(wc.connected);
        Client& c = wc.c();
        test::SetHandNumber(c, hands);
        Minimise(c);
        // Made after the minimise, which would have hidden it; otherwise the round with hand
        // number 0 could not expect it still visible.
        plat::Form bubble(c.app, "frmSpeakBox");
        bubble.SetCaption("speakbox");
        bubble.SetOpacity(210);
        bubble.Show();
        Restore(c);
        EXPECT_EQ(bubble.Visible(), hands == 0);
        // With hand number 0 the bubble keeps its 210; with 1 it is hidden, fully transparent and
        // topmost.
        EXPECT_EQ(bubble.Opacity(), hands == 0 ? 210 : 0);
        EXPECT_EQ(bubble.Topmost(), hands != 0);
    }
}

TEST(Lifecycle, RestoringWithTheLobbyGoneEndsTheClient) {
    TableClient wc({.stage = Stage::Welcomed});
    ASSERT_TRUE(wc.connected);
    Client& c = wc.c();
    Minimise(c);
    // Closed after the minimise, so the restore is the first window change to find the lobby gone.
    wc.lobby.Close();
    try {
        Restore(c);
    } catch (const plat::ProgramEnded&) {
    }
    EXPECT_TRUE(wc.Ended());
    EXPECT_EQ(wc.Status(), ExitStatus::Normal);
}

// A run-time error that no handler frame catches ends the client as the guarded ones do: the
// lobby's window comes back first, then the client ends with the run-time error's status.
TEST(Lifecycle, AnErrorNoHandlerCatchesRestoresTheLobbyBeforeTheEnd) {
    TableClient wc({.stage = Stage::Welcomed});
    ASSERT_TRUE(wc.connected);
    const int restores = wc.lobby.Restores();
    plat::EventLoop& loop = wc.world.Loop();
    // Thrown from a callback on the event loop, not from the test body, so that no handler frame
    // of the client surrounds it. It is due at once, which is why a single tick is enough.
    loop.ScheduleAt(
        loop.Now(),
        [] {
            throw plat::RuntimeError(plat::RuntimeError::kSubscriptOutOfRange,
                                     "subscript out of range");
        },
        wc.tc->app.get());
    wc.AdvanceTicks(1);
    EXPECT_TRUE(wc.Ended());
    EXPECT_EQ(wc.Status(), ExitStatus::RuntimeError);
    EXPECT_EQ(wc.lobby.Restores(), restores + 1);
    EXPECT_TRUE(wc.tc->TraceHas("end 1: unhandled run-time error: subscript out of range"));
}

TEST(Lifecycle, ClosingTheWindowStopsTheCameraOnlyWhenItRuns) {
    for (int16_t camera : {0, -1}) {
        TableClient wc({.stage = Stage::Welcomed});
        ASSERT_TRUE(wc.connected);
        Client& c = wc.c();
        test::SetCameraPresent(c, camera != 0);
        try {
            c.main.Deliver(plat::kWmClose, 0, 0);
        } catch (const plat::ProgramEnded&) {
        }
        EXPECT_TRUE(wc.Ended());
        EXPECT_EQ(wc.Status(), ExitStatus::Normal);
        EXPECT_TRUE(wc.tc->TraceHas("video logout"));
        // The video logout above is expected in both rounds; only the camera stop depends on a
        // camera being there.
        EXPECT_EQ(wc.tc->TraceHas("camera stop"), camera != 0);
    }
}

TEST(Lifecycle, ClosingTheWindowShutsEverythingDownAndEnds) {
    TableClient wc({.stage = Stage::Welcomed});
    ASSERT_TRUE(wc.connected);
    Client& c = wc.c();
    test::InstallPlugin(c, 2);
    c.frmExit.Show();
    LoadReconnectWindow(c);
    c.Talk.Show();
    // Taken while the window exists; after the close the number serves only to ask the registry
    // whether the window is gone.
    int32_t window = c.main.Handle();
    try {
        c.main.Deliver(plat::kWmClose, 0, 0);
    } catch (const plat::ProgramEnded&) {
    }
    EXPECT_TRUE(wc.Ended());
    EXPECT_EQ(PropsOf(c).Prop_GameDllState, 0);
    EXPECT_EQ(PropsOf(c).PropPlugin, nullptr);
    EXPECT_FALSE(c.frmExit.Loaded());
    EXPECT_FALSE(c.frmReconnect.Loaded());
    EXPECT_FALSE(c.frmReconnect.TimerReconnect.Enabled());
    EXPECT_FALSE(c.Talk.Loaded());
    EXPECT_FALSE(wc.world.Registry().Exists(window));  // the lobby can no longer find it
}

}  // namespace
