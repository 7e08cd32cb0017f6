// Which files play on which buffer, looping or not, at which volume, and what a failure does.
#include <gtest/gtest.h>

#include <fstream>

#include "session/startup.h"
#include "sound_fixture.h"
#include "window/sound.h"

namespace {

using test::SoundTest;
using Names = std::vector<std::string>;

TEST_F(SoundTest, TheSoundTableAndVoiceFolderLieBesideTheProgramFolder) {
    Client& c = Start();
    // Start only makes the client, so the test fills the table itself; start-up through Load is
    // not needed for the paths.
    BuildSoundTable(c);
    std::string program = (root_ / "game" / "program").string();
    // Entry 0 stays empty because the sound numbers begin at 1, which lets the loop below use one
    // index for both arrays.
    EXPECT_EQ(c.win.SoundTable[0], "");
    const char* names[] = {"", "majiang", "dapai", "qupai", "xipai", "zhise", "tishi"};
    for (int i = 1; i <= 6; ++i) {
        // This compares text, so the path must keep its ".." step; a path shortened to the real
        // folder would fail here although it names the same file.
        EXPECT_EQ(c.win.SoundTable[i], program + "/../common/music/" + names[i] + ".wav");
    }
    EXPECT_EQ(c.win.SoundFolder, program + "/../common/dailan/");
    EXPECT_EQ(VoiceFolderPath(c), c.win.SoundFolder);
}

TEST_F(SoundTest, StartUpPlaysTheBackgroundLoopAtFullVolume) {
    // Without a command line the start-up ends after its sound step, with a message.
    Client& c = Start();
    EXPECT_THROW(c.main.Load(), plat::ProgramEnded);

    // The flag reads -1 while the action sound is on and 0 once it is off, as the failure tests
    // further down show.
    EXPECT_EQ(c.win.ActionSoundOn, -1);
    EXPECT_EQ(FileIn(kShared), "majiang.wav");
    EXPECT_TRUE(Rec().Buffer(kShared).playing);
    EXPECT_TRUE(Rec().Buffer(kShared).looping);
    // Volumes on a buffer are hundredths of a decibel below full, so 0 is the loudest and negative
    // values are quieter.
    EXPECT_EQ(Rec().Buffer(kShared).volume, 0);

    // Each operation is one trace line, also in the trace file.
    std::string majiang = c.win.SoundTable[1];
    std::vector<std::string> expected = {
        "sound open",
        "sound load " + majiang + " buffer=0",
        "sound play " + majiang + " buffer=0 loop=1",
        "sound volume " + majiang + " buffer=0 volume=0",
    };
    std::vector<std::string> lines;
    // The file is read while the client is still alive, so the lines must already have been
    // written out and may not wait for the shutdown.
    std::ifstream in(root_ / "trace.txt");
    for (std::string line; std::getline(in, line);) {
        // Searching backwards from position 0 can match only at the start of the line, so this
        // keeps the lines beginning with "sound " in their order and drops the other trace lines.
        if (line.rfind("sound ", 0) == 0) lines.push_back(line);
    }
    EXPECT_EQ(lines, expected);
}

TEST_F(SoundTest, WithoutASoundDeviceTheClientRunsSilent) {
    Client& c = Start(/*deviceAvailable=*/false);
    EXPECT_THROW(c.main.Load(), plat::ProgramEnded);
    EXPECT_EQ(c.win.ActionSoundOn, 0);

    // Switching the action sound on again does not open the device: every call is harmless.
    test::SetActionSound(c, true);
    PlaySound(c, c.win.SoundTable[2], false);
    SetSoundVolume(c, 3000);
    PlayVoiceChannel(c, Voice("v27101201.wav"), 1);
    StopSound(c);
    EXPECT_EQ(c.win.ActionSoundOn, -1);
    // The single event is the failed opening during Load. Since failed operations are recorded
    // too, a call that had reached the output afterwards would show up as a second event.
    ASSERT_EQ(Rec().Events().size(), 1u);
    EXPECT_EQ(Rec().Events()[0].op, Op::Open);
    EXPECT_FALSE(Rec().Events()[0].ok);
    for (int b = 0; b < plat::Sound::kBufferCount; ++b)
        EXPECT_FALSE(Rec().HasBuffer(b)) << b;
}

TEST_F(SoundTest, AnEffectEndsTheBackgroundLoopForGood) {
    Client& c = StartWithSound();
    PlaySound(c, c.win.SoundTable[1], true);
    SetSoundVolume(c, 3000);
    PlaySound(c, c.win.SoundTable[2], false);
    SetSoundVolume(c, 3000);
    PlaySound(c, c.win.SoundTable[5], false);

    // The shared buffer holds one file at a time, so each new sound first stops and releases the
    // one before it. Three plays therefore give two stops and two releases, and the third file is
    // still in place.
    EXPECT_EQ(Files(Op::Play, kShared), (Names{"majiang.wav", "dapai.wav", "zhise.wav"}));
    EXPECT_EQ(Files(Op::Stop, kShared), (Names{"majiang.wav", "dapai.wav"}));
    EXPECT_EQ(Files(Op::Release, kShared), (Names{"majiang.wav", "dapai.wav"}));
    EXPECT_EQ(FileIn(kShared), "zhise.wav");
    EXPECT_TRUE(Rec().Buffer(kShared).playing);
    EXPECT_FALSE(Rec().Buffer(kShared).looping);
    // The loop flag must belong to the background sound alone; an effect that inherited it from
    // the buffer's earlier use would fail here.
    for (const auto& e : Rec().Succeeded(Op::Play))
        EXPECT_EQ(e.looping, e.file == c.win.SoundTable[1]) << e.file;
}

TEST_F(SoundTest, StopSoundStopsAndKeepsTheBuffer) {
    Client& c = StartWithSound();
    StopSound(c);
    // The one event is the opening of the device in StartWithSound, so stopping an empty buffer
    // must not reach the output.
    EXPECT_EQ(Rec().Events().size(), 1u) << "nothing to stop yet";

    PlaySound(c, c.win.SoundTable[1], true);
    StopSound(c);
    EXPECT_FALSE(Rec().Buffer(kShared).playing);
    EXPECT_EQ(FileIn(kShared), "majiang.wav");
    SetSoundVolume(c, 1000);
    // The given volume is shifted down by 3000: 1000 - 3000 = -2000.
    EXPECT_EQ(Rec().Buffer(kShared).volume, -2000) << "the stopped buffer still takes a volume";
}

TEST_F(SoundTest, SetSoundVolumeTakesZeroTo3000AndIgnoresTheRest) {
    struct Case {
        int32_t volume;
        int32_t expected;  // hundredths of a dB; 1 means "unchanged from -500"
    };
    // An accepted volume v becomes v - 3000, so 1234 gives -1766 and results lie from -3000 to 0.
    // That leaves 1 free as the mark for "ignored".
    const Case cases[] = {{3000, 0}, {0, -3000}, {1234, -1766},  {3001, 1},
                          {-1, 1},   {-3000, 1}, {INT32_MAX, 1}, {INT32_MIN, 1}};
    Client& c = StartWithSound();
    PlaySound(c, c.win.SoundTable[2], false);
    for (const Case& t : cases) {
        // Each case starts from 2500, which is -500 on the buffer. No accepted case produces that
        // value, so an ignored call can be told apart from one that took effect.
        SetSoundVolume(c, 2500);
        ASSERT_EQ(Rec().Buffer(kShared).volume, -500);
        size_t before = Rec().Events().size();
        SetSoundVolume(c, t.volume);
        if (t.expected == 1) {
            // Counting events as well as reading the volume shows that a refused value is dropped
            // before the output is asked at all.
            EXPECT_EQ(Rec().Events().size(), before) << t.volume;
            EXPECT_EQ(Rec().Buffer(kShared).volume, -500) << t.volume;
        } else {
            EXPECT_EQ(Rec().Buffer(kShared).volume, t.expected) << t.volume;
        }
    }
    // A volume out of range is not a failure: the action sound stays on, unlike after a volume
    // operation that fails.
    EXPECT_EQ(c.win.ActionSoundOn, -1);
}

TEST_F(SoundTest, VoicesOfOneSideCutEachOtherAndSidesOverlap) {
    Client& c = StartWithSound();
    PlaySound(c, c.win.SoundTable[1], true);
    std::string first = Voice("v27201300101.wav");
    std::string second = Voice("v27201300102.wav");
    std::string other = Voice("v27100200201.wav");
    // Side 2 starts between the two voices of side 1, so a stop that hit the wrong buffer would
    // silence it and be seen below.
    PlayVoiceChannel(c, first, 1);
    PlayVoiceChannel(c, other, 2);
    PlayVoiceChannel(c, second, 1);

    // Side 1's first voice was stopped and dropped for the second.
    EXPECT_EQ(Files(Op::Play, plat::VoiceBuffer(1)),
              (Names{"v27201300101.wav", "v27201300102.wav"}));
    EXPECT_EQ(Files(Op::Stop, plat::VoiceBuffer(1)), (Names{"v27201300101.wav"}));
    EXPECT_EQ(Files(Op::Release, plat::VoiceBuffer(1)), (Names{"v27201300101.wav"}));
    // Side 2's voice and the background loop play on.
    struct Playing {
        int buffer;
        std::string file;
        bool looping;
        int32_t volume;
    };
    // Voices are expected 8 dB below full volume, while the background loop stays at 0.
    const Playing playing[] = {
        {kShared, "majiang.wav", true, 0},
        {plat::VoiceBuffer(1), "v27201300102.wav", false, -800},
        {plat::VoiceBuffer(2), "v27100200201.wav", false, -800},
    };
    for (const Playing& p : playing) {
        const auto& b = Rec().Buffer(p.buffer);
        EXPECT_EQ(FileIn(p.buffer), p.file);
        EXPECT_TRUE(b.playing) << p.file;
        EXPECT_EQ(b.looping, p.looping) << p.file;
        EXPECT_EQ(b.volume, p.volume) << p.file;
    }
    // Sides that have not spoken hold no buffer; one is filled only when its side plays a voice.
    EXPECT_FALSE(Rec().HasBuffer(plat::VoiceBuffer(0)));
    EXPECT_FALSE(Rec().HasBuffer(plat::VoiceBuffer(3)));
}

TEST_F(SoundTest, AVoiceOnAChannelOutsideZeroToThreeIsIgnored) {
    Client& c = StartWithSound();
    std::string voice = Voice("v27101201.wav");
    // The values -1 and 4 lie directly beside the valid range and catch a bound that is off by
    // one.
    for (int16_t channel : {-1, 4, 5, 100, INT16_MIN}) {
        PlayVoiceChannel(c, voice, channel);
    }
    EXPECT_EQ(Rec().Events().size(), 1u) << "only the device was opened";
}

TEST_F(SoundTest, AMissingOrBrokenFileIsSilentAndLaterSoundsStillPlay) {
    Client& c = StartWithSound();
    PlaySound(c, c.win.SoundTable[1], true);
    // The file exists but ends after its first four bytes, so it can be opened and still has no
    // usable wave header.
    test::WriteBytes(root_ / "game" / "common" / "dailan" / "broken.wav", {'R', 'I', 'F', 'F'});
    std::string broken = c.win.SoundFolder + "broken.wav";
    for (const std::string& bad : {c.win.SoundFolder + "missing.wav", broken, std::string()}) {
        SCOPED_TRACE(bad);
        PlaySound(c, bad, false);
        // In the first round this also shows the order of work: the background loop was stopped
        // and released before the new file turned out to be bad, so it does not come back.
        EXPECT_FALSE(Rec().HasBuffer(kShared)) << "the shared buffer is left empty";
        // Setting a volume on the empty buffer must do nothing; if it counted as a failure, the
        // flag checked below would be cleared.
        SetSoundVolume(c, 3000);
        PlayVoiceChannel(c, bad, 3);
        EXPECT_FALSE(Rec().HasBuffer(plat::VoiceBuffer(3)));
        EXPECT_EQ(c.win.ActionSoundOn, -1);
    }
    PlaySound(c, c.win.SoundTable[2], false);
    PlayVoiceChannel(c, Voice("v27101201.wav"), 3);
    EXPECT_TRUE(Rec().Buffer(kShared).playing);
    EXPECT_TRUE(Rec().Buffer(plat::VoiceBuffer(3)).playing);
}

TEST_F(SoundTest, FailuresOnTheSharedBufferSwitchTheActionSoundOff) {
    struct Case {
        const char* name;
        Op failing;
        // The lambdas in the table capture nothing, so they convert to plain function pointers and
        // take the client as their argument.
        void (*call)(Client&);
        bool clears;
    };
    // Failing to stop, release or set the volume clears the flag, but failing to load or play does
    // not. A missing file therefore costs one sound and not all later ones.
    const Case cases[] = {
        {"stopping the old sound", Op::Stop,
         [](Client& c) { PlaySound(c, c.win.SoundTable[2], false); }, true},
        {"releasing the old sound", Op::Release,
         [](Client& c) { PlaySound(c, c.win.SoundTable[2], false); }, true},
        {"StopSound", Op::Stop, [](Client& c) { StopSound(c); }, true},
        {"SetSoundVolume", Op::Volume, [](Client& c) { SetSoundVolume(c, 3000); }, true},
        {"starting to play", Op::Play, [](Client& c) { PlaySound(c, c.win.SoundTable[2], false); },
         false},
        {"loading the new sound", Op::Load,
         [](Client& c) { PlaySound(c, c.win.SoundTable[2], false); }, false},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        // Every case gets a new client and recorder, so a flag cleared by one case cannot carry
        // over to the next. The client of the previous round is destroyed here.
        Client& c = StartWithSound();
        PlaySound(c, c.win.SoundTable[1], true);
        // The failure is armed only after the background loop plays, so it strikes the call under
        // test and not the preparation.
        Rec().FailNext(t.failing);
        t.call(c);
        EXPECT_EQ(c.win.ActionSoundOn, t.clears ? 0 : -1);
    }
}

TEST_F(SoundTest, AFailedStopOfTheOldSoundLeavesItInPlace) {
    Client& c = StartWithSound();
    PlaySound(c, c.win.SoundTable[1], true);
    Rec().FailNext(Op::Stop);
    PlaySound(c, c.win.SoundTable[2], false);
    // A failed stop ends the call before the release and the load, so the old sound keeps its
    // buffer and goes on playing.
    EXPECT_EQ(FileIn(kShared), "majiang.wav");
    EXPECT_TRUE(Rec().Buffer(kShared).playing);
    EXPECT_EQ(Files(Op::Load, kShared), Names{"majiang.wav"}) << "nothing new was loaded";
}

TEST_F(SoundTest, FailuresOnAVoiceBufferChangeNoFlag) {
    Client& c = StartWithSound();
    std::string voice = Voice("v27101201.wav");
    for (Op failing : {Op::Stop, Op::Release, Op::Load, Op::Play, Op::Volume}) {
        // This first voice refills the buffer, which a failure in the previous round may have left
        // empty. Without it the second call would have nothing to stop or release, and those
        // failures would not be met.
        PlayVoiceChannel(c, voice, 0);
        Rec().FailNext(failing);
        PlayVoiceChannel(c, voice, 0);
        EXPECT_EQ(c.win.ActionSoundOn, -1) << static_cast<int>(failing);
    }
}

}  // namespace
