// The command bar: clicks on its nine buttons, seen in the packets the server receives, the
// windows they show and hide, the plug-in's bank view and the trace; and the buttons' looks
// under the mouse.
#include <gtest/gtest.h>

#include "chat/huifu_form.h"
#include "chat/state.h"
#include "chat/talk_form.h"
#include "commands/button_bar.h"
#include "commands/info_popup.h"
#include "commands/settings_form.h"
#include "dispatch/state.h"
#include "platform/net/winsock.h"
#include "props/state.h"
#include "session/frm_exit.h"
#include "settlement/hero_form.h"
#include "settlement/score_form.h"
#include "support/form_state.h"
#include "support/recording_plugin.h"
#include "support/staging.h"
#include "support/table_client.h"
#include "table/hand_state.h"
#include "table/state.h"
#include "table/turn_state.h"
#include "window/ini_file.h"
#include "window/main_form.h"
#include "window/pictures.h"
#include "window/rules_page.h"
#include "window/state.h"

namespace {

using test::RecordingPlugin;
using test::StateOf;
using test::TableTest;

// Fires click and mouse-move events on the main window's controls and compares the state they
// leave with expected values. Each test first puts the client in a chosen state through the
// staging helpers, then clicks, then reads forms, flags and packets. A packet can be read only
// after the send slot has had its ticks, so packet checks go through Flushed. Packets and plug-in
// calls pile up over a test, so checks repeated within one test compare counts before and after.
// Flags here are mostly 16-bit values where -1 stands for true and 0 for false.
class ButtonBar : public TableTest {
  protected:
    // The packets of a command that the server has received once the send slot has had its
    // ticks.
    std::vector<test::SentPacket> Flushed(int16_t command) {
        AdvanceTicks(6);
        // Returns every packet of that command so far, not just the new ones, so a second call
        // after one ready packet still gives a size of 1.
        return Sent(command);
    }
    // Raises the event on the control itself, so no pointer position, hit test or hover takes
    // part.
    void Click(int k) { m().AnNiu[k].FireClick(); }
    void Type(const std::string& text) { m().Chat.SetText(text); }
    std::string LookOf(int k) { return m().AnNiu[k].GetPicture().Source(); }
    std::string Entry(int entry) {
        // Gives the label that LookOf should return for a table entry. In the entries used below
        // the even one is the plain look and the next odd one the lit look. Button 2 has two such
        // pairs, 4/5 and 6/7, so button 3 starts at 8 and not at 6.
        return ResourceLabel("GIF", c().win.ButtonPictureIds[static_cast<size_t>(entry)]);
    }
    int BankCalls(const RecordingPlugin& p) {
        // Matches the whole recorded string, so a call with another state number is not counted.
        return static_cast<int>(std::count(p.calls.begin(), p.calls.end(), "setbankstate 2"));
    }
};

// ---------------------------------------------------------------- send

struct SendCase {
    const char* why;
    std::string box;
    // Put into the client before the click. It marks a whisper only if the box text also begins
    // with it.
    std::string whisperPrefix;
    bool sent;
    // Includes the speaker's name and the joining words that the client adds in front of the typed
    // line.
    std::string text;  // of the packet
    // Expected in value[1] of the packet; 0 for a line meant for the whole table.
    int16_t whisperSeat;
    // A line that was sent leaves the box empty, while one that was refused keeps its text, blanks
    // included.
    std::string boxAfter;
};

// In a whisper the leading 你 of the prefix gives way to the speaker's name, so the others read who
// is talking to whom. The cut at 100 characters is made on the finished text: 张三&说道: with its
// blank takes 7, so 93 of the 120 letters remain. Characters are counted, not bytes.
TEST_F(ButtonBar, SendButtonSendsTheChatLineOrNothing) {
    const std::string prefix = "你对东邻说 ：";
    const SendCase cases[] = {
        {"empty box", "", "", false, "", 0, ""},
        {"blanks only, no whisper", "   ", "", false, "", 0, "   "},
        {"only the whisper prefix", prefix, prefix, false, "", 0, prefix},
        {"the whisper prefix between blanks", "  " + prefix + " ", prefix, false, "", 0,
         "  " + prefix + " "},
        {"a line", "大家好", "", true, "张三&说道: 大家好", 0, ""},
        {"a line while a whisper prefix is set elsewhere", "大家好", prefix, true,
         "张三&说道: 大家好", 0, ""},
        {"a whisper", prefix + "在吗?", prefix, true, "张三对东邻说 ：在吗?", 1, ""},
        {"long lines are cut to 100 characters", std::string(120, 'a'), "", true,
         "张三&说道: " + std::string(93, 'a'), 0, ""},
    };
    test::SetNickName(c(), 0, "张三");
    test::SetOwnSeat(c(), 4);
    for (const SendCase& k : cases) {
        // The count before the click is needed because the packets of earlier cases are still in
        // the list.
        size_t before = Flushed(19).size();
        test::SetWhisper(c(), k.whisperPrefix, 1);
        Type(k.box);
        Click(0);
        std::vector<test::SentPacket> sent = Flushed(19);
        EXPECT_EQ(m().Chat.Text(), k.boxAfter) << k.why;
        if (!k.sent) {
            EXPECT_EQ(sent.size(), before) << k.why;
            // A refused line keeps the whisper target, so the player can go on typing after the
            // prefix.
            EXPECT_EQ(c().chat.WhisperPrefix, k.whisperPrefix) << k.why;
            continue;
        }
        ASSERT_EQ(sent.size(), before + 1) << k.why;
        const test::SentPacket& p = sent.back();
        EXPECT_EQ(p.ChatText(), k.text) << k.why;
        EXPECT_EQ(p.rec.seat, 4) << k.why;
        EXPECT_EQ(p.rec.value[1], k.whisperSeat) << k.why;
        // Any line that goes out clears the prefix, even a public one that did not use it.
        EXPECT_EQ(c().chat.WhisperPrefix, "") << k.why;
    }
}

TEST_F(ButtonBar, SendButtonIgnoresTheFloodGuardAndSpectatorMode) {
    test::CloseChatFloodGuard(c());
    test::SetSpectating(c());
    Type("hi");
    Click(0);
    ASSERT_EQ(Flushed(19).size(), 1u);
    // The click went past the closed guard and did not open it either.
    EXPECT_EQ(c().chat.ChatMaySend, 0);
}

// ---------------------------------------------------------------- chat

TEST_F(ButtonBar, ChatButtonTogglesTheHistoryOverTheTable) {
    m().Move(3000, 1500);
    Click(1);
    TalkForm& t = c().Talk;
    ASSERT_TRUE(t.Visible());
    EXPECT_TRUE(t.Topmost());
    // The window's top, the 300 twips of frame above the table, then 0.66 of the table's 768
    // pixels at 15 twips each: 1500 + 300 + 7603.2 = 9403.2.
    EXPECT_FLOAT_EQ(t.Top(), 1500 + 300 + 0.66f * 768 * 15);
    EXPECT_FLOAT_EQ(t.Left(), 3000 + 120 + 0.3f * 1024 * 15);
    Click(1);
    EXPECT_FALSE(t.Visible());
}

TEST(ButtonBarSmall, ChatButtonPlacesTheHistoryByTheWindowOnASmallScreen) {
    test::TableClient t({.stage = test::Stage::Started, .screenWidth = 800, .screenHeight = 600});
    MainForm& m = t.m();
    // Makes sure the scale below 1 is in force, as the position on the next lines depends on it.
    ASSERT_LT(t.c().win.ScreenScaleY, 1.0f);
    m.AnNiu[1].FireClick();
    // Here the factors are 0.6 and 0.22 and apply to the size of the whole window, frame included,
    // instead of to the 1024 by 768 table.
    EXPECT_FLOAT_EQ(t.c().Talk.Top(), m.Top() + m.Pic1.Top() + 0.6f * m.Height());
    EXPECT_FLOAT_EQ(t.c().Talk.Left(), m.Left() + m.Pic1.Left() + 0.22f * m.Width());
}

// ---------------------------------------------------------------- start

TEST_F(ButtonBar, StartSendsReadyOnceAndShowsTheContinueFace) {
    test::SetOwnSeat(c(), 2);
    test::EnableStartButton(c());
    test::SetStartEnabled(c());
    // The countdown and its two controls are switched on first, so that the checks after the click
    // can tell that Start turned them off.
    test::SwitchSlot(c(), SlotReadyCountdown, true);
    for (plat::Control* shown :
         {static_cast<plat::Control*>(&m().Time_Img), static_cast<plat::Control*>(&m().Number)})
        shown->SetVisible(true);
    c().Score.Show();
    c().Hero.Show();
    Click(2);
    std::vector<test::SentPacket> ready = Flushed(16);
    ASSERT_EQ(ready.size(), 1u);
    EXPECT_EQ(ready[0].rec.seat, 2);
    // The ready packet carries a 1 in its last value and zeros in the other three.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ready[0].rec.value[i], i == 3 ? 1 : 0) << i;
    EXPECT_EQ(c().dispatch.StartEnabled, 0);
    // Entry 6 is the plain look of the second face, set by the click itself without any mouse
    // movement.
    EXPECT_EQ(LookOf(2), Entry(6));
    EXPECT_TRUE(m().OK[0].Visible());
    EXPECT_EQ(c().net.TickFlag[SlotReadyCountdown], 0);
    EXPECT_FALSE(m().Time_Img.Visible());
    EXPECT_FALSE(m().Number.Visible());
    EXPECT_EQ(c().win.ButtonDisabled[2], -1);
    EXPECT_EQ(c().hand.HandResetDone, -1);
    EXPECT_FALSE(c().Score.Visible());
    EXPECT_FALSE(c().Hero.Visible());

    // Pressed again before the next hand enables it: nothing more is sent.
    Click(2);
    // The first click set ButtonDisabled[2], which holds back the second; the total therefore
    // stays at 1.
    EXPECT_EQ(Flushed(16).size(), 1u);
}

// The result windows close whatever the state of the button, but StartEnabled keeps its -1 because
// the rest of the start is skipped.
TEST_F(ButtonBar, StartWhileDisabledOnlyHidesTheResultWindows) {
    test::EnableStartButton(c(), false);
    c().Score.Show();
    c().Hero.Show();
    Click(2);
    EXPECT_TRUE(Flushed(16).empty());
    EXPECT_FALSE(c().Score.Visible());
    EXPECT_FALSE(c().Hero.Visible());
    EXPECT_EQ(c().dispatch.StartEnabled, -1);
}

TEST_F(ButtonBar, StartAfterTheTableWasResetForTheHandSendsWithoutResettingAgain) {
    test::EnableStartButton(c());
    test::SetHandResetDone(c());
    Click(2);
    EXPECT_EQ(Flushed(16).size(), 1u);
    // The flag was already set before the click and must survive it, as the first test shows it
    // set after a normal start too.
    EXPECT_EQ(c().hand.HandResetDone, -1);
}

// The closed table is dealt with ahead of the disabled state, so a player can still get back to
// the lobby when Start is dead. Leaving closes the socket, minimises the window, restores the
// lobby once and clears HandResetDone, while the program keeps running.
TEST_F(ButtonBar, StartOnAClosedTableLeavesItEvenWhenDisabled) {
    test::CloseTable(c());
    test::EnableStartButton(c(), false);
    test::SetHandResetDone(c());
    int restores = lobby.Restores();
    Click(2);
    EXPECT_TRUE(Flushed(16).empty());
    EXPECT_EQ(c().hand.HandResetDone, 0);
    EXPECT_EQ(m().Winsock1.State(), plat::Winsock::kClosed);
    EXPECT_EQ(m().GetWindowState(), plat::WindowState::Minimized);
    EXPECT_EQ(lobby.Restores(), restores + 1);
    EXPECT_FALSE(tc->Ended());
}

TEST_F(ButtonBar, StartOnAClosedTableEndsTheProgramWhenTheLobbyIsGone) {
    test::CloseTable(c());
    lobby.Close();
    // Ending the program may come out of the click as an exception. It is swallowed here because
    // the check is on the recorded end, which holds whether or not it was thrown.
    try {
        Click(2);
    } catch (const plat::ProgramEnded&) {
    }
    EXPECT_TRUE(tc->Ended());
}

TEST_F(ButtonBar, StartBeginsTheSeatChangeShowOnlyWhenBothFlagsAreSet) {
    for (int pending : {0, -1}) {
        for (int armed : {0, -1}) {
            // A new client for each of the four combinations, since a show that has begun would
            // leave its flags, timer and cleared seat to the next one.
            test::TableClient other;
            ASSERT_TRUE(other.connected);
            Client& k = other.c();
            test::SetSeatBits(k, {1, 2, 4, 8});
            test::EnableStartButton(k);
            test::SetSeatChangePending(k, pending != 0);
            test::ArmSeatChange(k, armed != 0);
            test::SetAdUrl(k, "http://127.0.0.1:9/ad.gamead");
            // Starts away from 0, so that the check of ShuffleStep below proves the show went back
            // to its first step.
            test::SetSeatChangeStep(k, 3);
            k.main.AnNiu[2].FireClick();
            bool show = pending && armed;
            std::string why = std::to_string(pending) + "/" + std::to_string(armed);
            EXPECT_EQ(k.main.ImgShuffle.Visible(), show) << why;
            EXPECT_EQ(k.main.LblShuffle.Visible(), show) << why;
            EXPECT_EQ(k.main.TimerShuffle.Enabled(), show) << why;
            EXPECT_EQ(k.main.WebBrowser2.Visible(), show) << why;
            EXPECT_EQ(k.win.ShuffleShown, show ? -1 : 0) << why;
            // Beginning the show clears the seat bits that were set to 1, 2, 4 and 8; the last
            // place stands for them here.
            EXPECT_EQ(k.table.custom[3].SeatBit, show ? 0 : 8) << why;
            if (!show) continue;
            EXPECT_EQ(k.main.TimerShuffle.Interval(), 300);
            EXPECT_EQ(k.main.WebBrowser2.LocationURL(), "http://127.0.0.1:9/ad.gamead");
            EXPECT_EQ(k.win.ShuffleStep, 0);
            EXPECT_EQ(k.main.LblShuffle.Caption(), k.win.ShuffleCaptions[0]);
            EXPECT_EQ(k.win.ShufflePending, 0);
            // The ready packet still carries the seat the player had.
            other.AdvanceTicks(6);
            std::vector<test::SentPacket> ready = other.Sent(16);
            ASSERT_EQ(ready.size(), 1u);
            EXPECT_EQ(ready[0].rec.seat, 1);
        }
    }
}

// ---------------------------------------------------------------- settings, records, exit

TEST_F(ButtonBar, SettingsButtonPlacesTheDialogNearTheLowerRightAndToggles) {
    m().Move(4500, 3000);
    Click(3);
    VosSetForm& v = c().VosSet;
    ASSERT_TRUE(v.Visible());
    // Measured from the screen's corner, whatever the window's place.
    EXPECT_FLOAT_EQ(v.Top(), m().Height() - 1.35f * v.Height());
    EXPECT_FLOAT_EQ(v.Left(), m().Width() - 1.1f * v.Width());
    Click(3);
    EXPECT_FALSE(v.Visible());
}

TEST(ButtonBarSmall, SettingsButtonUsesTheSmallFactorOnASmallScreen) {
    test::TableClient t({.stage = test::Stage::Started, .screenWidth = 800, .screenHeight = 600});
    t.m().AnNiu[3].FireClick();
    VosSetForm& v = t.c().VosSet;
    // With 1.27 the margin below the dialog shrinks to 0.27 of its height.
    EXPECT_FLOAT_EQ(v.Top(), t.m().Height() - 1.27f * v.Height());
}

TEST_F(ButtonBar, HideButtonMinimisesAndCarriesOutTheBossKey) {
    RecordingPlugin& plugin = test::InstallPlugin(c());
    test::SetCountdownDefault(c(), 8);
    // All seven popups are opened first, so that each one has something to lose when the key is
    // carried out.
    for (plat::Form* f :
         std::initializer_list<plat::Form*>{&c().Hero, &c().Score, &c().Talk, &c().VosSet,
                                            &c().frmExit, &c().huifu, &c().Information})
        f->Show();
    int minimizes = lobby.Minimizes();
    Click(4);
    EXPECT_EQ(m().GetWindowState(), plat::WindowState::Minimized);
    for (plat::Form* f : std::initializer_list<plat::Form*>{&c().Hero, &c().Score, &c().Talk,
                                                            &c().VosSet, &c().frmExit, &c().huifu})
        EXPECT_EQ(StateOf(*f), "hidden") << f->Name();
    // This popup is unloaded, while the six above are hidden and keep their contents.
    EXPECT_EQ(StateOf(c().Information), "unloaded");
    EXPECT_EQ(c().win.BossKeyUsed, -1);
    EXPECT_EQ(c().turn.CountdownDefault, 8);
    EXPECT_EQ(lobby.Minimizes(), minimizes + 1);
    // 112 is the virtual key code of F1, the shortcut that the button's tooltip names; the plug-in
    // gets it once although the mouse was used.
    EXPECT_EQ(plugin.keys, std::vector<int16_t>{112});
}

TEST_F(ButtonBar, RecordButtonLoadsTheLatestFinishedHand) {
    classIniFile history;
    // The finished hands are read from this file in the program's folder, one section per hand
    // number.
    history.SetINIFileName(c().app.ProgramPath() + "/info.wq");
    history.WriteIniKey("juNum:1", "name( 0 )", "第一局");
    history.WriteIniKey("juNum:2", "name( 0 )", "第二局");
    struct Case {
        int16_t juNum, handPlaying;
        std::string shown;
    };
    // During the first hand there is no record yet: the board shows what it held.
    const Case cases[] = {{2, 0, "第二局"}, {2, -1, "第一局"}, {1, -1, "held"}, {0, 0, "held"}};
    ScoreForm& s = c().Score;
    m().Move(1500, 600);
    // The record shown is the current hand number, less one while that hand is being played: 2
    // gives record 2 between hands and record 1 during hand 2. Hand 1 in play and number 0 both
    // lead to record 0, which does not exist.
    for (const Case& k : cases) {
        s.Load();
        // A marker that a successful load overwrites, so a board left alone can be told from one
        // that was filled.
        s.ID[0].SetCaption("held");
        test::SetHandNumber(c(), k.juNum);
        test::SetHandPlaying(c(), k.handPlaying != 0);
        Click(5);
        ASSERT_TRUE(s.Visible());
        EXPECT_EQ(s.ID[0].Caption(), k.shown) << k.juNum << "/" << k.handPlaying;
        // Centred on the main window and not on the screen, hence the window's own offset of 1500
        // and 600.
        EXPECT_FLOAT_EQ(s.Left(), 1500 + (m().Width() - s.Width()) / 2);
        EXPECT_FLOAT_EQ(s.Top(), 600 + (m().Height() - s.Height()) / 2);
        Click(5);
        EXPECT_FALSE(s.Visible());
    }
}

TEST_F(ButtonBar, HistoryButtonTogglesTheRecordBoardCentred) {
    m().Move(1500, 600);
    Click(6);
    HeroForm& h = c().Hero;
    ASSERT_TRUE(h.Visible());
    EXPECT_FLOAT_EQ(h.Left(), 1500 + (m().Width() - h.Width()) / 2);
    EXPECT_FLOAT_EQ(h.Top(), 600 + (m().Height() - h.Height()) / 2);
    Click(6);
    EXPECT_FALSE(h.Visible());
}

TEST_F(ButtonBar, RulesButtonStartsTheDesktopOpenerOnTheRulesPage) {
    Click(7);
    // Reads the trace for the program name and the page address passed to it.
    EXPECT_TRUE(tc->TraceHas(std::string("start xdg-open ") + kOperatorWebHost +
                             "/gameinfo/dlqlyx/index.php"));
}

TEST_F(ButtonBar, RulesButtonWithoutAnOpenerSaysSoInTheMessageLines) {
    c().app.SetDesktopOpener("");
    // Both message lists are emptied, so the exact comparison below would also catch a notice
    // written twice.
    m().Sysmsg[0].Clear();
    m().Sysmsg[1].Clear();
    Click(7);
    EXPECT_TRUE(tc->TraceHas(std::string("start failed ") + kOperatorWebHost));
    EXPECT_EQ(m().Sysmsg[0].Items(), std::vector<std::string>{kNoRulesOpener});
}

TEST_F(ButtonBar, ExitButtonShowsTheDialogTopmostWithTheWarningOnlyDuringAHand) {
    struct Case {
        int16_t gameRunning, spectator;
        bool warning;
    };
    // The warning needs a running hand and a player who takes part in it; a spectator loses
    // nothing by leaving and sees none.
    const Case cases[] = {{-1, 0, true}, {0, 0, false}, {-1, -1, false}};
    m().Move(1500, 600);
    for (const Case& k : cases) {
        test::SetHandRunning(c(), k.gameRunning != 0);
        test::SetSpectating(c(), k.spectator != 0);
        Click(8);
        FrmExit& e = c().frmExit;
        ASSERT_TRUE(e.Visible());
        EXPECT_TRUE(e.Topmost());
        EXPECT_EQ(e.Label2.Visible(), k.warning);
        EXPECT_FLOAT_EQ(e.Left(), 1500 + (m().Width() - e.Width()) / 2);
        EXPECT_FLOAT_EQ(e.Top(), 600 + (m().Height() - e.Height()) / 2);
        Click(8);
        EXPECT_FALSE(e.Visible());
    }
    // Its Cancel unloads it; the next click makes it anew.
    Click(8);
    c().frmExit.pbCancel.FireClick();
    // Cancel unloads the dialog, whereas a second click on the button merely takes it off the
    // screen; either way the next click must show it.
    EXPECT_EQ(StateOf(c().frmExit), "unloaded");
    Click(8);
    EXPECT_EQ(StateOf(c().frmExit), "shown");
}

TEST_F(ButtonBar, TheBankViewFollowsTheSettingsRecordsAndExitButtonsOnly) {
    // Each button clicked twice (show and hide where it toggles a window).
    const std::pair<int, int> cases[] = {{0, 0}, {1, 0}, {2, 0}, {3, 2}, {5, 2},
                                         {6, 2}, {7, 0}, {8, 2}, {4, 0}};
    RecordingPlugin& plugin = test::InstallPlugin(c());
    // Two clicks on a button that follows the bank view add two calls. Button 4 stands last
    // because it minimises the window.
    for (auto [button, calls] : cases) {
        int before = BankCalls(plugin);
        Click(button);
        Click(button);
        EXPECT_EQ(BankCalls(plugin) - before, calls) << "button " << button;
    }
    // Without a running plug-in nothing reaches it.
    PropsOf(c()).Prop_GameDllState = -1;
    int before = BankCalls(plugin);
    // Button 3 would otherwise notify the plug-in, as its case above shows, so silence here comes
    // from the state alone.
    Click(3);
    EXPECT_EQ(BankCalls(plugin), before);
}

TEST_F(ButtonBar, OtherIndexesDoNothing) {
    for (int16_t index : {-1, 9, 300}) {
        // The handlers are called directly because the control array has no such members to fire;
        // -1 and 9 lie just outside the valid 0 to 8.
        AnNiu_Click(c(), index);
        AnNiu_MouseMove(c(), index);
    }
    EXPECT_EQ(m().GetWindowState(), plat::WindowState::Normal);
    EXPECT_FALSE(c().Talk.Visible());
    EXPECT_TRUE(Flushed(16).empty());
}

// ---------------------------------------------------------------- looks

TEST_F(ButtonBar, TheMouseLightsOneButtonAtATime) {
    plat::Image& settings = m().AnNiu[3];
    plat::Image& record = m().AnNiu[5];
    settings.FireMouseMove(0, 0, 5, 5);
    EXPECT_EQ(LookOf(3), Entry(9));
    EXPECT_EQ(c().win.ButtonHover[3], -1);
    EXPECT_EQ(settings.ToolTipText(), "游戏的基本设置");

    record.FireMouseMove(0, 0, 5, 5);
    // Entering another button is what puts the earlier one back to its plain look; nothing is
    // fired on the button being left.
    EXPECT_EQ(LookOf(3), Entry(8));
    EXPECT_EQ(c().win.ButtonHover[3], 0);
    EXPECT_EQ(LookOf(5), Entry(13));
    EXPECT_EQ(record.ToolTipText(), "可以查看当前牌局详细结果");

    // Moving within a lit button loads nothing again but sets the tooltip again. Pictures are
    // shared once decoded, so a load again would show only as a change of the window.
    const plat::Picture lit = record.GetPicture();
    // Emptied so that the last check passes only if the move writes the text again, and done
    // before the generation is read so that it cannot count as a change.
    record.SetToolTipText("");
    const uint64_t drawn = m().Generation();
    record.FireMouseMove(0, 0, 6, 6);
    EXPECT_TRUE(record.GetPicture() == lit);
    EXPECT_EQ(m().Generation(), drawn);
    EXPECT_EQ(record.ToolTipText(), "可以查看当前牌局详细结果");
}

TEST_F(ButtonBar, TheStartButtonLightsWithTheFaceOfTheCurrentHand) {
    struct Case {
        int16_t juNum, startEnabled;
        int lit, plain;
    };
    // The first face, entries 4 and 5, needs both hand number 0 and StartEnabled set. If either
    // fails, the continue face with 6 and 7 is used.
    const Case cases[] = {{0, -1, 5, 4}, {0, 0, 7, 6}, {1, -1, 7, 6}, {3, 0, 7, 6}};
    for (const Case& k : cases) {
        test::SetHandNumber(c(), k.juNum);
        test::SetStartEnabled(c(), k.startEnabled != 0);
        m().AnNiu[2].FireMouseMove(0, 0, 1, 1);
        EXPECT_EQ(LookOf(2), Entry(k.lit)) << k.juNum << "/" << k.startEnabled;
        // Moving to button 0 puts out button 2, which shows its plain entry and leaves it unlit
        // for the next case.
        m().AnNiu[0].FireMouseMove(0, 0, 1, 1);
        EXPECT_EQ(LookOf(2), Entry(k.plain)) << k.juNum << "/" << k.startEnabled;
        EXPECT_EQ(LookOf(0), Entry(1));
    }
    const char* tips[] = {"发送信息，快捷键为回车键",
                          "点击打开聊天窗口",
                          "点击开始新一局游戏",
                          "游戏的基本设置",
                          "最小化窗口，快捷键为F1",
                          "可以查看当前牌局详细结果",
                          "可以查看本次游戏的所有牌局详细结果",
                          "点击这里了解游戏规则",
                          "退出游戏"};
    for (int k = 0; k < 9; ++k) {
        m().AnNiu[k].FireMouseMove(0, 0, 1, 1);
        EXPECT_EQ(m().AnNiu[k].ToolTipText(), tips[k]) << k;
    }
}

}  // namespace
