// The settings dialog: its switches clicked and then closed with OK or Cancel, seen in the
// switches' faces, the sound output's record, the video switch file and the trace of the video
// stand-in.
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "commands/settings_form.h"
#include "connection/roster_state.h"
#include "platform/core/profile.h"
#include "platform/sound/recording_sound.h"
#include "platform/sound/wave_fixture.h"
#include "props/state.h"
#include "support/files.h"
#include "support/form_state.h"
#include "support/recording_plugin.h"
#include "support/scripted_relay.h"
#include "support/staging.h"
#include "support/table_client.h"
#include "video/state.h"
#include "window/main_form.h"
#include "window/pictures.h"
#include "window/sound.h"
#include "window/state.h"

namespace {

using test::RecordingPlugin;
using test::StateOf;
using test::TableTest;

using Op = plat::RecordingSound::Op;

using test::ReadAll;

// Counts matching lines, not matches within a line. The trace grows for as long as the client
// runs, so tests take a count before an action and compare it with the one after.
int CountLines(const test::TestClient& tc, const std::string& fragment) {
    int n = 0;
    for (const std::string& line : tc.app->TraceLines())
        n += line.find(fragment) != std::string::npos ? 1 : 0;
    return n;
}

// Each test starts with the dialog open and a playable background loop set. OK and Cancel both
// close the dialog, so a test that goes on clicking must call Reopen first.
class Settings : public TableTest {
  protected:
    void SetUp() override {
        TableTest::SetUp();
        // A background loop that the sound output can read.
        music = std::filesystem::path(c().app.ProgramPath()) / "loop.wav";
        // A real, if tiny, wave file: turning the music back on loads it again, and the tests look
        // for a load that succeeded.
        test::WriteBytes(music, test::WaveFile({}, test::Samples16({0, 900, -900, 0})));
        test::SetBackgroundMusic(c(), music.string());
        m().AnNiu[3].FireClick();
        ASSERT_TRUE(c().VosSet.Visible());
    }

    VosSetForm& v() { return c().VosSet; }
    // Switch 0 is the music, 1 the system sound, 2 the action sound, 3 the dialect and 4 the
    // video.
    void Switch(int i) { v().Command2[i].FireClick(); }
    void Ok() { v().Command1[0].FireClick(); }
    void Cancel() { v().Command1[1].FireClick(); }
    // Opens the dialog again after OK or Cancel closed it.
    void Reopen() { m().AnNiu[3].FireClick(); }
    std::string Face(int i) { return v().Command2[i].GetPicture().Source(); }
    // Entries 0 and 2 are OK and Cancel. A sound or video switch shows 4 while its option is on
    // and 5 while it is off; the dialect shows 6 for voice set "00" and 7 for "27". The face names
    // what a click will do, so an option that is on shows 关闭.
    std::string Entry(int entry) {
        return ResourceLabel("GIF", c().win.DialogButtonPictureIds[static_cast<size_t>(entry)]);
    }
    // The cast is unchecked: it relies on the test client being built with the recording sound
    // output.
    plat::RecordingSound& Sound() { return static_cast<plat::RecordingSound&>(c().app.GetSound()); }
    const plat::RecordingSound::BufferState& Shared() {
        return Sound().Buffer(plat::Sound::kSharedBuffer);
    }
    // The switch file lies in the program folder, which is separate for each test client.
    std::filesystem::path VideoFile() {
        return std::filesystem::path(c().app.ProgramPath()) / "vidiosetting.ini";
    }

    std::filesystem::path music;
};

TEST_F(Settings, TheDialogLaysItselfOutWhenFirstShown) {
    EXPECT_EQ(v().Caption(), "音效设置");
    EXPECT_EQ(v().Opacity(), 200);
    // The form is measured in twips, 15 to a pixel, so 220 x 365 pixels become 3300 x 5475. The
    // controls inside it are placed in plain pixels.
    EXPECT_FLOAT_EQ(v().Width(), 220 * 15);
    EXPECT_FLOAT_EQ(v().Height(), 365 * 15);
    EXPECT_EQ(v().GetPicture().WidthPx(), 220);
    EXPECT_EQ(v().GetPicture().HeightPx(), 365);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(v().Image1[i].GetPicture().WidthPx(), 91) << i;
        EXPECT_EQ(v().Image1[i].GetPicture().HeightPx(), 35) << i;
    }
    plat::Image& ok = v().Command1[0];
    plat::Image& cancel = v().Command1[1];
    EXPECT_EQ(ok.GetPicture().Source(), Entry(0));
    EXPECT_EQ(cancel.GetPicture().Source(), Entry(2));
    EXPECT_FLOAT_EQ(ok.Left(), 30);
    EXPECT_FLOAT_EQ(ok.Top(), 320);
    EXPECT_FLOAT_EQ(ok.Width(), static_cast<float>(ok.GetPicture().WidthPx()));
    // Cancel's place depends on the width OK takes from its picture, leaving a gap of 0.4 of that
    // width. An OK 50 wide would put Cancel at 30 + 70 = 100.
    EXPECT_FLOAT_EQ(cancel.Left(), 30 + 1.4f * ok.Width());
    EXPECT_FLOAT_EQ(cancel.Top(), 320);
    // The steps are 56, 56, 56 and then 48, so the rows can't be worked out from one fixed
    // spacing.
    const float tops[] = {40, 96, 152, 208, 256};
    for (int i = 0; i < 5; ++i) {
        plat::Image& s = v().Command2[i];
        EXPECT_TRUE(s.Visible()) << i;
        // 91 is the width of the label picture checked above, which puts the switches at 127.
        EXPECT_FLOAT_EQ(s.Left(), 16 + 91 + 20) << i;
        EXPECT_FLOAT_EQ(s.Top(), tops[i] + 3) << i;
        EXPECT_FLOAT_EQ(s.Height(), static_cast<float>(s.GetPicture().HeightPx())) << i;
        EXPECT_EQ(s.MousePointer(), v().Command1[0].MousePointer()) << i;
    }
    EXPECT_EQ(v().Command2[4].ToolTipText(), "设置将在下次入座生效");
    // Start-up turned every sound on and found video on: every switch shows 关闭.
    for (int i : {0, 1, 2, 4})
        EXPECT_EQ(Face(i), Entry(4)) << i;
    EXPECT_EQ(Face(3), Entry(7));
}

// The options are set before the dialog is first opened, since opening it is what picks the faces.
// A new client per case guarantees a first opening.
TEST(SettingsFirstLook, EverySwitchStartsWithTheStateOfItsOption) {
    struct Case {
        int16_t music, system, action;
        const char* voiceSet;
        int16_t video;
        // Indexes into DialogButtonPictureIds, one for each switch in order.
        std::array<int, 5> faces;
    };
    const Case cases[] = {
        {-1, -1, -1, "00", -1, {4, 4, 4, 6, 4}},
        {-1, -1, 0, "27", 0, {4, 4, 5, 7, 5}},  // no sound device: the action sound is off
        {0, 0, -1, "", -1, {5, 5, 4, 7, 4}},
    };
    for (const Case& k : cases) {
        test::TableClient cc;
        ASSERT_TRUE(cc.connected);
        Client& c = cc.c();
        test::SetMusic(c, k.music != 0);
        test::SetSystemSound(c, k.system != 0);
        test::SetActionSound(c, k.action != 0);
        test::SetVoiceSet(c.roster.PlayerInfo[0], k.voiceSet);
        test::SetVideoOn(c, k.video != 0);
        c.main.AnNiu[3].FireClick();
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(c.VosSet.Command2[i].GetPicture().Source(),
                      ResourceLabel("GIF", c.win.DialogButtonPictureIds[k.faces[i]]))
                << "case " << (&k - cases) << ", switch " << i;
        }
        // Switching the silent action sound on shows that it is on.
        if (k.action == 0) {
            // The flag goes from 0 to -1, and the face from entry 5 to entry 4.
            c.VosSet.Command2[2].FireClick();
            EXPECT_EQ(c.win.ActionSoundOn, -1);
            EXPECT_EQ(c.VosSet.Command2[2].GetPicture().Source(),
                      ResourceLabel("GIF", c.win.DialogButtonPictureIds[4]));
        }
    }
}

// ---------------------------------------------------------------- sound switches

struct FlagCase {
    // Clicks on one switch between opening the dialog and closing it.
    int clicks;
    bool cancel;
    bool flagTurned;  // the flag differs from before the first click
};

// Each click flips the option at once, and Cancel flips it once more if the number of clicks was
// odd. Three clicks from on give off, on, off, and Cancel ends at on; after two clicks the option
// is already back, so Cancel must leave it.
TEST_F(Settings, SoundSwitchesTurnBackOnCancelOnlyAfterAnOddNumberOfClicks) {
    const FlagCase cases[] = {
        {1, false, true}, {1, true, false}, {2, false, false}, {2, true, false}, {3, true, false}};
    for (int sw = 0; sw < 3; ++sw) {
        // In the order of the switches, so that sw indexes both.
        int16_t* flags[] = {&c().win.MusicOn, &c().win.SystemSoundOn, &c().win.ActionSoundOn};
        for (const FlagCase& k : cases) {
            // Read afresh for each case: the first one closes with OK and leaves the flag turned,
            // so later cases start from the opposite value.
            int16_t before = *flags[sw];
            for (int n = 0; n < k.clicks; ++n)
                Switch(sw);
            k.cancel ? Cancel() : Ok();
            EXPECT_FALSE(v().Visible());
            std::string why = "switch " + std::to_string(sw) + ", " + std::to_string(k.clicks) +
                              " clicks, " + (k.cancel ? "Cancel" : "OK");
            // Flags are -1 or 0, which a bitwise complement swaps: ~-1 is 0 and ~0 is -1. With 1
            // for true this would not work. The complement is computed as an int, hence the cast.
            int16_t expected = k.flagTurned ? static_cast<int16_t>(~before) : before;
            EXPECT_EQ(*flags[sw], expected) << why;
            EXPECT_EQ(Face(sw), Entry(expected == 0 ? 5 : 4)) << why;
            // Opens the dialog for the next case, whose clicks are counted from zero again.
            Reopen();
        }
    }
}

// OK has to clear the count of clicks. If the single click were still counted, the second Cancel
// would find an odd number and turn the system sound back on.
TEST_F(Settings, CancelTurnsBackOnlyWhatWasClickedSinceTheLastOkOrCancel) {
    Switch(1);
    Ok();
    Reopen();
    Cancel();
    EXPECT_EQ(c().win.SystemSoundOn, 0);
    EXPECT_EQ(Face(1), Entry(5));
}

TEST_F(Settings, MusicSwitchStopsAndRestartsTheBackgroundLoop) {
    Switch(0);
    EXPECT_EQ(c().win.MusicOn, 0);
    EXPECT_FALSE(Shared().playing);
    EXPECT_EQ(Face(0), Entry(5));

    // Music off, then Cancel: the loop starts again from its beginning.
    size_t loads = Sound().Succeeded(Op::Load).size();
    // Cancel does the work of a click, not just a change of flag: the file is loaded once more and
    // loops at full volume.
    Cancel();
    EXPECT_EQ(c().win.MusicOn, -1);
    EXPECT_EQ(Sound().Succeeded(Op::Load).size(), loads + 1);
    EXPECT_EQ(Shared().file, music.string());
    EXPECT_TRUE(Shared().playing);
    EXPECT_TRUE(Shared().looping);
    EXPECT_EQ(Shared().volume, plat::Sound::kVolumeFull);
    EXPECT_EQ(Face(0), Entry(4));
}

// The two clicks turn the music off and on again. Its restart must not depend on the action
// sound's flag.
TEST_F(Settings, MusicSwitchPlaysEvenWithActionSoundOff) {
    test::SetActionSound(c(), false);
    Switch(0);
    Switch(0);
    EXPECT_TRUE(Shared().playing);
    EXPECT_EQ(Shared().file, music.string());
}

// The plug-in is told by the click itself. Cancel puts the flag back by another route, so the
// number of calls stays at 1.
TEST_F(Settings, ActionSoundTellsThePluginButCancelDoesNot) {
    RecordingPlugin& plugin = test::InstallPlugin(c());
    Switch(2);
    EXPECT_EQ(plugin.calls, std::vector<std::string>{"rec_state 1 0"});
    Cancel();
    EXPECT_EQ(c().win.ActionSoundOn, -1);
    EXPECT_EQ(plugin.calls.size(), 1u);
    // A plug-in that is not running hears nothing.
    PropsOf(c()).Prop_GameDllState = -1;
    // Cancel closed the dialog, so it is opened again before the next click.
    Reopen();
    Switch(2);
    EXPECT_EQ(plugin.calls.size(), 1u);
}

TEST_F(Settings, SystemSoundChangesNothingButItsFlag) {
    // The count covers all recorded sound output, so even a click noise or a stopped buffer would
    // show up as a difference.
    size_t events = Sound().Events().size();
    Switch(1);
    EXPECT_EQ(c().win.SystemSoundOn, 0);
    EXPECT_EQ(Sound().Events().size(), events);
}

// ---------------------------------------------------------------- dialect

TEST_F(Settings, DialectSwitchLeavesMandarinForTheLocalVoicesForGood) {
    Client& k = c();
    for (PlayerRecord& p : k.roster.PlayerInfo)
        test::SetVoiceSet(p, "00");
    // A folder that no voice set leads to, so that the test can see whether the switch rewrote it.
    test::SetSoundFolder(k, "elsewhere/");
    Switch(3);
    // The click changes all the players' records, not just the own seat's.
    for (const PlayerRecord& p : k.roster.PlayerInfo)
        EXPECT_EQ(p.VoiceSet, "27");
    EXPECT_EQ(k.win.SoundFolder, VoiceFolderPath(k));
    EXPECT_EQ(Face(3), Entry(7));
    // A second click (and Cancel) has nothing to turn back.
    Switch(3);
    Cancel();
    EXPECT_EQ(k.roster.PlayerInfo[0].VoiceSet, "27");
}

// The own seat's voice set alone decides. It is "27" already, so seat 2 keeps its "00" and the
// sound folder is not rewritten.
TEST_F(Settings, DialectSwitchWithTheLocalVoicesDoesNothing) {
    Client& k = c();
    test::SetVoiceSet(k.roster.PlayerInfo[0], "27");
    test::SetVoiceSet(k.roster.PlayerInfo[2], "00");
    test::SetSoundFolder(k, "elsewhere/");
    std::string face = Face(3);
    Switch(3);
    EXPECT_EQ(k.roster.PlayerInfo[2].VoiceSet, "00");
    EXPECT_EQ(k.win.SoundFolder, "elsewhere/");
    EXPECT_EQ(Face(3), face);
}

TEST_F(Settings, CancelOfTheDialectGivesTheMaleSeatsTheirAssignedVoicesBack) {
    Client& k = c();
    // Here only sex 1 gets its voice back. Sex 2 does not, although the player's card shows it as
    // male.
    const uint8_t sexes[] = {1, 0, 1, 2};
    for (int side = 0; side < 4; ++side) {
        test::GiveVoice(k.roster.PlayerInfo[side], "27", "99", sexes[side]);
        // The saved parts are 10, 20, 30 and 40 by side, all different from the current "99", so
        // the result shows whose part was restored: sides 0 and 2 get 10 and 30, the others keep
        // 99.
        test::SaveVoicePart(k, side, std::to_string(10 * (side + 1)));
    }
    Switch(3);  // the local voices already: only the mark changes
    // Moves the own seat off the local voices after the click, so that Cancel has both a marked
    // click and a set to change. It must bring back "27" as well as the parts.
    test::SetVoiceSet(k.roster.PlayerInfo[0], "00");
    Cancel();
    const char* parts[] = {"10", "99", "30", "99"};
    for (size_t side = 0; side < 4; ++side) {
        EXPECT_EQ(k.roster.PlayerInfo[side].VoiceSet, "27") << side;
        EXPECT_EQ(k.roster.PlayerInfo[side].VoicePart, parts[side]) << side;
    }
    EXPECT_EQ(Face(3), Entry(7));
}

// ---------------------------------------------------------------- OK and Cancel

// The dialect and the video switch keep what one click did, whichever button closes the dialog.
TEST_F(Settings, DialectAndVideoKeepTheirClickUnderOkAndCancel) {
    for (bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "Cancel" : "OK");
        // The first pass leaves "27" and video off behind, so both are set back for the second
        // button.
        for (PlayerRecord& p : c().roster.PlayerInfo)
            test::SetVoiceSet(p, "00");
        test::SetVideoOn(c(), true);
        Switch(3);
        Switch(4);
        cancel ? Cancel() : Ok();
        EXPECT_FALSE(v().Visible());
        for (const PlayerRecord& p : c().roster.PlayerInfo)
            EXPECT_EQ(p.VoiceSet, "27");
        EXPECT_EQ(Face(3), Entry(7));
        EXPECT_EQ(VideoOf(c()).VideoEnabled, 0);
        // The whole file is compared, including the CRLF line ends.
        EXPECT_EQ(ReadAll(VideoFile()), "[vidiosetting]\r\nvidiovalue=0\r\n");
        EXPECT_EQ(Face(4), Entry(5));
        Reopen();
    }
}

// ---------------------------------------------------------------- video

TEST_F(Settings, VideoSwitchedOffIsSavedAtOnceAndCancelLeavesItOff) {
    ASSERT_EQ(VideoOf(c()).VideoEnabled, -1);
    // Pretends that a login has been made, which gives the switch something to log out of.
    VideoOf(c()).VideoStarted = -1;
    Switch(4);
    EXPECT_EQ(ReadAll(VideoFile()), "[vidiosetting]\r\nvidiovalue=0\r\n");
    EXPECT_EQ(VideoOf(c()).VideoEnabled, 0);
    EXPECT_EQ(VideoOf(c()).VideoStarted, 0);
    EXPECT_EQ(VideoOf(c()).VideoServerOk, -1);
    EXPECT_TRUE(tc->TraceHas("video logout"));
    EXPECT_EQ(Face(4), Entry(5));
    Cancel();
    EXPECT_EQ(VideoOf(c()).VideoEnabled, 0);
    EXPECT_EQ(ReadAll(VideoFile()), "[vidiosetting]\r\nvidiovalue=0\r\n");

    // The next start of the client, from the same program folder, starts with video off.
    try {
        // Ending the client throws; the exception is caught because the test goes on with a second
        // client.
        tc->app->End(0, "closed");
    } catch (const plat::ProgramEnded&) {
    }
    // The new client has a home folder of its own, so the switch file is copied across. Load comes
    // after the copy, because that is when the file is read.
    test::TestClient& next = world.Start({test::CommandLine(server.Port()), 1280, 1024, false});
    std::filesystem::copy_file(VideoFile(), next.home->Path() / "vidiosetting.ini");
    next.client->main.Load();
    EXPECT_EQ(VideoOf(*next.client).VideoEnabled, 0);
}

// Switching on saves the choice and sets VideoEnabled in all the cases; the name and VideoStarted
// only decide whether a login follows.
TEST_F(Settings, VideoSwitchedOnLogsInOnlyWithANameAndNoLogInUnderWay) {
    struct Case {
        std::string name;
        int16_t started;
        bool logsIn;
    };
    const Case cases[] = {{"player1", 0, true}, {"", 0, false}, {"player1", -1, false}};
    for (const Case& k : cases) {
        // Off before each case, so that the click switches video on.
        test::SetVideoOn(c(), false);
        VideoOf(c()).VideoStarted = k.started;
        test::NameSeat(c(), 0, k.name);
        test::SetServerHost(c(), "10.1.2.3");
        int logins = CountLines(*tc, "video login");
        Switch(4);
        std::string why = "'" + k.name + "' " + std::to_string(k.started);
        EXPECT_EQ(ReadAll(VideoFile()), "[vidiosetting]\r\nvidiovalue=1\r\n") << why;
        EXPECT_EQ(VideoOf(c()).VideoEnabled, -1) << why;
        EXPECT_EQ(VideoOf(c()).VideoStarted, k.logsIn ? -1 : k.started) << why;
        // The count before takes in any login, while this one asks for the exact host, relay port
        // and name. An earlier login to somewhere else would therefore fail the comparison too.
        EXPECT_EQ(CountLines(*tc, "video login 10.1.2.3:" + std::to_string(world.Relay().Port()) +
                                      " peers=3 " + k.name),
                  logins + (k.logsIn ? 1 : 0))
            << why;
        EXPECT_EQ(Face(4), Entry(4)) << why;
    }
}

// With no file the click does nothing but write one holding 1. The running client stays as it was:
// video off, no login and the same face, even though the file now says on.
TEST_F(Settings, AMissingVideoFileIsMadeAgainWithVideoOnAndNothingElseChanges) {
    test::SetVideoOn(c(), false);
    // No login is under way, so that can't be the reason why none is made.
    VideoOf(c()).VideoStarted = 0;
    std::filesystem::remove(VideoFile());
    std::string face = Face(4);
    int logins = CountLines(*tc, "video login");
    Switch(4);
    EXPECT_EQ(ReadAll(VideoFile()), "[vidiosetting]\r\nvidiovalue=1\r\n");
    EXPECT_EQ(VideoOf(c()).VideoEnabled, 0);
    EXPECT_EQ(CountLines(*tc, "video login"), logins);
    EXPECT_EQ(Face(4), face);
}

// A switch file larger than any switch file is not read: the trace says why, and the switch's
// write replaces it.
TEST_F(Settings, AVideoFileTooLargeToReadIsReplacedByTheSwitch) {
    ASSERT_EQ(VideoOf(c()).VideoEnabled, -1);
    // One byte over the limit is the smallest size that is refused. The text at the end is a valid
    // section, and a sparse file keeps the test from really writing that much.
    test::WriteSparseFile(VideoFile(), plat::kLargestProfileFile + 1,
                          "\n[vidiosetting]\r\nvidiovalue=1\r\n");
    Switch(4);
    // Video was on before the click, so 0 is written, and the huge file shrinks to the usual two
    // lines.
    EXPECT_EQ(ReadAll(VideoFile()), "[vidiosetting]\r\nvidiovalue=0\r\n");
    EXPECT_TRUE(tc->TraceHas("ini file larger than " + std::to_string(plat::kLargestProfileFile) +
                             " bytes, taken as absent: " + VideoFile().string()));
}

// A switch that cannot be saved (here on a full disk) still takes effect; the trace says why, the
// file keeps what it held, and the latest switch is saved at the next hand's end.
TEST_F(Settings, AVideoSwitchThatCannotBeSavedIsSavedAtTheNextHandsEnd) {
    ASSERT_EQ(VideoOf(c()).VideoEnabled, -1);
    const std::string before = ReadAll(VideoFile());
    // EFBIG is the error for a write past the file size limit. The text comes from strerror
    // because its wording differs between systems.
    const std::string failed =
        "ini file not written, " + std::string(std::strerror(EFBIG)) + ": " + VideoFile().string();
    {
        // The limit holds for this block only. The file's text is 30 bytes long, so it can't fit
        // within 8, and saving works again once the block ends.
        test::FilesFullPast full(8);
        // Three clicks give off, on and off. Each failed save leaves one trace line, and the last
        // state, off, is what must reach the file later.
        Switch(4);
        EXPECT_EQ(VideoOf(c()).VideoEnabled, 0);
        Switch(4);
        Switch(4);
    }
    EXPECT_EQ(VideoOf(c()).VideoEnabled, 0);
    EXPECT_EQ(ReadAll(VideoFile()), before);
    EXPECT_EQ(CountLines(*tc, failed), 3);
    // The four settlement messages of a hand.
    const std::array<uint8_t, 4> bits = {1, 8, 4, 2};
    // Gives each side its own bit; the loop below then sends one settlement for each of the four
    // seats, which completes the hand.
    test::SetSeatBits(c(), bits);
    test::SetHandRunning(c());
    for (uint8_t bit : bits)
        Dispatch(test::Cmd(CmdSettlement).Seat(bit).Values({1, 244, 0, 1}));
    EXPECT_EQ(ReadAll(VideoFile()), "[vidiosetting]\r\nvidiovalue=0\r\n");
    // Still 3: the save at the hand's end succeeded and added no failure.
    EXPECT_EQ(CountLines(*tc, failed), 3);
}

// Follows one click off and one click on. Off stops the camera and brings the portraits back; on
// restarts it and opens a panel only for a peer that has video to show.
TEST_F(Settings, VideoSwitchMovesTheCameraAndThePeerPanels) {
    MainForm& k = m();
    test::SetCameraPresent(c(), true);
    k.vcap1.SetVisible(true);
    k.PicLocal[0].SetVisible(true);
    k.Tiplbl.SetVisible(true);
    k.Tou[0].SetVisible(false);
    // Seat 1 shows its video, seat 2 has video to open, seat 3 neither.
    k.vshow1[1].SetVisible(true);
    k.ImgKuang[1].SetVisible(true);
    k.Tou[1].SetVisible(false);
    k.vshow1[2].SetVisible(false);
    // This is what sets seat 2 apart from seat 3: a visible ImgShow means there is video to open,
    // so switching on replaces it with the panel. Seat 3 has none and keeps its portrait.
    k.ImgShow[2].SetVisible(true);
    k.vshow1[3].SetVisible(false);
    k.ImgShow[3].SetVisible(false);
    k.Tou[3].SetVisible(true);

    // Counted first because the trace may already hold camera stops from earlier on.
    int stops = CountLines(*tc, "camera stop");
    Switch(4);  // off
    EXPECT_EQ(CountLines(*tc, "camera stop"), stops + 1);
    EXPECT_FALSE(k.vcap1.Visible());
    EXPECT_FALSE(k.PicLocal[0].Visible());
    EXPECT_FALSE(k.Tiplbl.Visible());
    EXPECT_TRUE(k.Tou[0].Visible());
    EXPECT_FALSE(k.vshow1[1].Visible());
    EXPECT_FALSE(k.ImgKuang[1].Visible());
    EXPECT_FALSE(k.PicLocal[1].Visible());
    EXPECT_TRUE(k.Tou[1].Visible());

    int starts = CountLines(*tc, "camera start");
    Switch(4);  // on
    EXPECT_EQ(CountLines(*tc, "camera start"), starts + 1);
    EXPECT_TRUE(k.vcap1.Visible());
    EXPECT_TRUE(k.PicLocal[0].Visible());
    EXPECT_FALSE(k.ImgShow[0].Visible());
    EXPECT_FALSE(k.Tou[0].Visible());
    // The own portrait is disabled as well as hidden while the camera picture stands in its place.
    EXPECT_FALSE(k.Tou[0].Enabled());
    EXPECT_TRUE(k.vshow1[2].Visible());
    EXPECT_TRUE(k.ImgKuang[2].Visible());
    EXPECT_TRUE(k.PicLocal[2].Visible());
    EXPECT_FALSE(k.ImgShow[2].Visible());
    EXPECT_FALSE(k.Tou[2].Visible());
    EXPECT_FALSE(k.vshow1[3].Visible());
    EXPECT_TRUE(k.Tou[3].Visible());
}

}  // namespace
