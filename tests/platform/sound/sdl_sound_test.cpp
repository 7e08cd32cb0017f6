// The real output under SDL's disk audio driver, which writes what the device would play into a
// file in real time.
#include "platform/sound/sdl_sound.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/sound/choice.h"
#include "platform/sound/wave.h"
#include "support/real_clock.h"

namespace {

// Gives each test a directory of its own for the device's output. The driver is chosen through
// environment variables, which belong to the whole process, so TearDown() clears them lest a later
// test inherit them.
class SdlSoundTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp() writes the chosen name over the X's, so this must be a writable array and is
        // copied to dir_ only afterwards.
        char pattern[] = "/tmp/sdlsound-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        output_ = dir_ / "device.raw";
    }
    void TearDown() override {
        ::unsetenv("SDL_AUDIODRIVER");
        ::unsetenv("SDL_DISKAUDIOFILE");
        std::filesystem::remove_all(dir_);
    }
    // Call this before OpenDevice(), because SDL looks at these variables when its audio starts.
    void UseDriver(const char* driver) {
        ::setenv("SDL_AUDIODRIVER", driver, 1);
        ::setenv("SDL_DISKAUDIOFILE", output_.c_str(), 1);
    }
    // The 16-bit samples written so far.
    std::vector<int16_t> Written() const {
        // A file that does not exist yet fails the first read and gives an empty list. Half a
        // sample at the end, caught while the device is writing, is left out.
        std::ifstream in(output_, std::ios::binary);
        std::vector<int16_t> s;
        int16_t v = 0;
        while (in.read(reinterpret_cast<char*>(&v), sizeof v))
            s.push_back(v);
        return s;
    }
    // Waits (in real time) until the device has written at least `seconds` of sound.
    void WaitForOutput(double seconds) {
        // A frame is 4 bytes, two channels of 16 bits, so 0.05 seconds come to kRate / 5 bytes.
        auto bytes = static_cast<uintmax_t>(seconds * plat::SdlSound::kRate * 4);
        std::error_code ec;
        EXPECT_TRUE(test::WaitUntil([&] {
            // Existence is asked first because file_size() reports an error as the largest
            // possible number, which would pass for enough.
            return std::filesystem::exists(output_, ec) &&
                   std::filesystem::file_size(output_, ec) >= bytes;
        })) << "the disk driver wrote too little";
    }

    std::filesystem::path dir_;
    std::filesystem::path output_;
};

// Samples are widened to int because the magnitude of -32768 is 32768, which does not fit in 16
// bits. An empty list gives 0.
int Loudest(const std::vector<int16_t>& samples) {
    int loudest = 0;
    for (int16_t s : samples)
        loudest = std::max(loudest, std::abs(static_cast<int>(s)));
    return loudest;
}

TEST_F(SdlSoundTest, PlaysAGeneratedVoiceClipThroughTheDevice) {
    // The voice of a man with voice part "30" discarding 5万, made by the build.
    std::filesystem::path clip =
        std::filesystem::path(TC_BINARY_DIR) / ".." / "common" / "dailan" / "v27301385.wav";
    // Checked by itself first, so that a missing or unreadable clip is not taken for a failure of
    // the device.
    ASSERT_TRUE(plat::ReadWaveFile(clip).has_value()) << clip;
    UseDriver("disk");
    std::vector<int16_t> before;
    {
        plat::SdlSound sound;
        ASSERT_TRUE(sound.OpenDevice());
        // Without this wait the list could be empty, and the check for silence would then hold
        // without proving anything.
        WaitForOutput(0.05);
        before = Written();
        ASSERT_TRUE(sound.CreateBuffer(plat::VoiceBuffer(2), clip));
        ASSERT_TRUE(sound.Play(plat::VoiceBuffer(2), false));
        ASSERT_TRUE(sound.SetVolume(plat::VoiceBuffer(2), -800));
        // The device writes on from where it stood when the clip began, however late that was.
        test::WaitUntil([&] { return Loudest(Written()) > 1000; });
    }
    EXPECT_EQ(Loudest(before), 0) << "silent before anything plays";
    // Read again after the block has destroyed the sound object, so the output is complete.
    EXPECT_GT(Loudest(Written()), 1000) << "the clip reached the device";
}

TEST_F(SdlSoundTest, OpeningTheDeviceLeavesTheStopSignalsAlone) {
    UseDriver("disk");
    plat::SdlSound sound;
    ASSERT_TRUE(sound.OpenDevice());
    for (int sig : {SIGINT, SIGTERM}) {
        struct sigaction now {};
        // With no new action given, sigaction() just reports the present one. SDL can install its
        // own handlers for these two signals, which would keep them from ending the program.
        ASSERT_EQ(::sigaction(sig, nullptr, &now), 0);
        EXPECT_EQ(now.sa_handler, SIG_DFL) << "signal " << sig;
    }
}

TEST_F(SdlSoundTest, WithoutADeviceNothingOpensAndNothingLoads) {
    UseDriver("no-such-driver");
    // Declared before the sound, which holds a callback that refers to it, so it is destroyed
    // after it.
    std::vector<std::string> trace;
    plat::SdlSound sound([&trace](const std::string& line) { trace.push_back(line); });
    EXPECT_FALSE(sound.OpenDevice());
    EXPECT_FALSE(sound.DeviceOpen());
    EXPECT_FALSE(sound.CreateBuffer(
        plat::Sound::kSharedBuffer,
        std::filesystem::path(TC_BINARY_DIR) / ".." / "common" / "music" / "dapai.wav"));
    EXPECT_FALSE(sound.Play(plat::Sound::kSharedBuffer, false));
    // The failed opening is reported once; the refused CreateBuffer() and Play() add no lines.
    ASSERT_EQ(trace.size(), 1u);
    // rfind() with position 0 can match only at the start, so this tests the prefix and leaves the
    // rest of the message free.
    EXPECT_EQ(trace[0].rfind("sound open failed", 0), 0u) << trace[0];
}

TEST(SoundChoice, TheEnvironmentPicksTheOutput) {
    using plat::SoundBackend;
    struct Case {
        const char* value;
        bool headless;
        SoundBackend expected;
    };
    // A known name wins over the headless flag: "sdl" gives Sdl even when headless. A value that
    // names no output, such as "loud", falls back on the flag, and headless then gives Record.
    const Case cases[] = {
        {"sdl", true, SoundBackend::Sdl},    {"record", false, SoundBackend::Record},
        {"none", false, SoundBackend::None}, {"", true, SoundBackend::Record},
        {"", false, SoundBackend::Sdl},      {"loud", true, SoundBackend::Record},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plat::ParseSoundBackend(c.value, c.headless), c.expected)
            << "'" << c.value << "' headless=" << c.headless;
    }
}

// The recording output opens; the one switched off opens nothing and says it is off, not that
// a device failed.
TEST(SoundChoice, TheOutputSwitchedOffSaysSoRatherThanFailing) {
    using plat::SoundBackend;
    // Each tuple holds the output, the one line it must log and whether it opens.
    for (auto [backend, line, opens] : {std::tuple{SoundBackend::Record, "sound open", true},
                                        std::tuple{SoundBackend::None, "sound off", false}}) {
        std::vector<std::string> trace;
        auto sound =
            plat::MakeSound(backend, [&trace](const std::string& l) { trace.push_back(l); });
        EXPECT_EQ(sound->OpenDevice(), opens) << line;
        EXPECT_EQ(sound->DeviceOpen(), opens) << line;
        // The whole log is compared, so DeviceOpen() must stay silent and opening must log exactly
        // one line.
        EXPECT_EQ(trace, std::vector<std::string>{line});
    }
}

}  // namespace
