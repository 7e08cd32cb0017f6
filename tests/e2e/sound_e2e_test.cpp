// The real client started by the lobby stand-in, headless, with the sounds the build made beside
// its program folder: the recording output writes every sound operation to the trace, and with the
// sound switched off the client runs silent, says so and still logs in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "support/microsocks.h"
#include "support/process.h"
#include "support/real_clock.h"
#include "support/world.h"

namespace {

using test::BuiltProgram;
using test::ChildProcess;

struct SoundRun : ::testing::Test {
    test::TempDir runtime, game;
    ChildProcess server, lobby;
    std::filesystem::path program = game.Path() / "program";
    int port = 0;

    void SetUp() override {
        // The program folder with the shared sound folders beside it, as installed.
        std::filesystem::create_directories(program);
        std::filesystem::create_directory_symlink(
            std::filesystem::path(TC_BINARY_DIR) / ".." / "common", game.Path() / "common");
        // A server that only logs in: no hand sounds join the ones at start-up.
        ASSERT_TRUE(server.Start({BuiltProgram("practice-server"), "--login-only"}));
        auto line = server.ReadLine(5000);
        ASSERT_TRUE(line && line->rfind("listening ", 0) == 0);
        port = std::stoi(line->substr(10));
    }
    void TearDown() override {
        lobby.WriteLine("quit");
        lobby.Wait(5000);
    }

    // Starts the client through the lobby with the given sound output and waits for its log-in.
    void Run(const std::string& soundBackend,
             std::vector<std::pair<std::string, std::string>> env = {}) {
        env.insert(env.end(), {{"TABLECLIENT_RUNTIME", runtime.Path().string()},
                               {"TABLECLIENT_HOME", program.string()},
                               {"TABLECLIENT_HEADLESS", "1"},
                               {"TABLECLIENT_TRACE", (game.Path() / "trace.txt").string()},
                               {"TABLECLIENT_SOUND", soundBackend},
                               {"TABLECLIENT_CAMERA", "none"},
                               {"TABLECLIENT_VIDEO_PORT", std::to_string(test::FreePort())}});
        std::string line =
            "dave$TK$127.0.0.1$" + std::to_string(port) + "$一号桌$0$$0$$$1$Lobby Sound$Table$0$0$";
        ASSERT_TRUE(lobby.Start(
            {BuiltProgram("lobby-standin"), "--caption", "Lobby Sound", "--", line}, env));
        ASSERT_TRUE(server.WaitFor("sent 1 18", 10000));
        ASSERT_TRUE(lobby.WaitFor("message 771 0 0", 5000));
    }

    std::vector<std::string> SoundLines() const {
        std::vector<std::string> out;
        std::ifstream in(game.Path() / "trace.txt");
        for (std::string l; std::getline(in, l);) {
            if (l.rfind("sound ", 0) == 0) out.push_back(l);
        }
        return out;
    }
};

TEST_F(SoundRun, TheBackgroundLoopStartsAtStartUp) {
    Run("");  // headless: the recording output
    const std::string loop = program.string() + "/../common/music/majiang.wav";
    const std::vector<std::string> expected = {
        "sound open",
        "sound load " + loop + " buffer=0",
        "sound play " + loop + " buffer=0 loop=1",
        "sound volume " + loop + " buffer=0 volume=0",
    };
    EXPECT_EQ(SoundLines(), expected);
}

TEST_F(SoundRun, SwitchedOffTheClientRunsSilentAndSaysSoRatherThanAFailure) {
    Run("none");
    EXPECT_EQ(SoundLines(), std::vector<std::string>{"sound off"});
}

// The real output with no device to open (ALSA asked for a device that does not exist): the
// sound libraries' complaints stay out of standard error, which holds the client's one line.
TEST(SoundStart, WithoutADeviceStandardErrorHoldsOneLineAboutSound) {
    test::TempDir home;
    const std::filesystem::path errors = home.Path() / "stderr.txt";
    ChildProcess client;
    ASSERT_TRUE(client.Start(
        {"/bin/sh", "-c", "exec \"$0\" 2>\"$1\"", BuiltProgram("tableclient"), errors.string()},
        {{"TABLECLIENT_RUNTIME", home.Path().string()},
         {"TABLECLIENT_HOME", home.Path().string()},
         {"TABLECLIENT_HEADLESS", "1"},
         {"TABLECLIENT_SOUND", "sdl"},
         {"SDL_AUDIODRIVER", "alsa"},
         {"AUDIODEV", "tableclient-no-such-device"}}));
    // Without a command line the client ends after start-up, which opened the sound.
    ASSERT_TRUE(client.Wait(10000));
    std::ifstream in(errors);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    EXPECT_EQ(lines, std::vector<std::string>{"no sound device: the table is silent"});
}

// The real output under SDL's disk audio driver, which writes what the device plays into a file
// in real time: the background loop reaches it.
TEST_F(SoundRun, TheBackgroundLoopReachesTheRealDevice) {
    const std::filesystem::path device = game.Path() / "device.raw";
    Run("sdl", {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", device.string()}});
    EXPECT_TRUE(SoundLines().empty()) << "the device opened";
    // Two seconds of 16-bit stereo at 44.1 kHz.
    constexpr uintmax_t kBytes = 2 * 44100 * 4;
    std::error_code ec;
    test::WaitUntil([&] {
        return std::filesystem::exists(device, ec) &&
               std::filesystem::file_size(device, ec) >= kBytes;
    });
    std::ifstream in(device, std::ios::binary);
    std::vector<int16_t> samples(kBytes / 2);
    ASSERT_TRUE(in.read(reinterpret_cast<char*>(samples.data()), kBytes)) << "too little output";
    int loudest = 0;
    for (int16_t v : samples)
        loudest = std::max(loudest, std::abs(static_cast<int>(v)));
    EXPECT_GT(loudest, 1000);
}

}  // namespace
