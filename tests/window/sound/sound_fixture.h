#pragma once
// A client on the simulated clock whose program folder lies in a temporary folder, with the
// shared sound folders beside it holding small wave files, and a recording sound output.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "client/client.h"
#include "platform/core/app.h"
#include "platform/core/loop.h"
#include "platform/core/window_registry.h"
#include "platform/sound/recording_sound.h"
#include "platform/sound/wave_fixture.h"
#include "support/staging.h"
#include "window/sound.h"

namespace test {

class SoundTest : public ::testing::Test {
  protected:
    using Op = plat::RecordingSound::Op;
    static constexpr int kShared = plat::Sound::kSharedBuffer;

    void SetUp() override {
        char pattern[] = "/tmp/soundtest-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root_ = pattern;
        programFolder_ = root_ / "game" / "program";
        std::filesystem::create_directories(programFolder_);
        for (const char* name :
             {"majiang.wav", "dapai.wav", "qupai.wav", "xipai.wav", "zhise.wav", "tishi.wav"})
            WriteBytes(root_ / "game" / "common" / "music" / name, Wave());
    }

    void TearDown() override {
        client_.reset();
        app_.reset();
        registry_.reset();
        std::filesystem::remove_all(root_);
    }

    // Makes the client (with no command line); deviceAvailable false makes a machine on which no
    // sound device opens.
    Client& Start(bool deviceAvailable = true) {
        client_.reset();
        app_.reset();
        registry_.reset();
        registry_ = std::make_unique<plat::WindowRegistry>(loop_, root_ / "run");
        plat::AppConfig config;
        config.programFolder = programFolder_;
        config.tracePath = root_ / "trace.txt";
        app_ = std::make_unique<plat::App>(loop_, *registry_, config);
        auto sound = std::make_unique<plat::RecordingSound>(
            [app = app_.get()](const std::string& line) { app->Trace(line); },
            deviceAvailable ? plat::RecordingSound::Device::Present
                            : plat::RecordingSound::Device::Missing);
        sound_ = sound.get();
        app_->SetSound(std::move(sound));
        client_ = std::make_unique<Client>(*app_);
        return *client_;
    }

    // Starts the client and opens its sound as the start-up does.
    Client& StartWithSound() {
        Client& c = Start();
        test::SetActionSound(c, true);
        BuildSoundTable(c);
        InitSound(c);
        return c;
    }

    // A short wave file.
    static std::vector<uint8_t> Wave() { return WaveFile({}, Samples16({0, 1000, -1000, 0})); }

    // A voice file in the voice folder.
    std::string Voice(const std::string& name) {
        std::filesystem::path p = root_ / "game" / "common" / "dailan" / name;
        WriteBytes(p, Wave());
        return (root_ / "game" / "program" / ".." / "common" / "dailan" / name).string();
    }

    plat::RecordingSound& Rec() { return *sound_; }
    // The file names (without folders) of the successful operations of a kind on a buffer.
    std::vector<std::string> Files(Op op, int buffer) const {
        std::vector<std::string> out;
        for (const auto& e : sound_->Succeeded(op)) {
            if (e.buffer == buffer) out.push_back(std::filesystem::path(e.file).filename());
        }
        return out;
    }
    std::string FileIn(int buffer) const {
        return std::filesystem::path(sound_->Buffer(buffer).file).filename();
    }

    std::filesystem::path root_;
    std::filesystem::path programFolder_;  // set before Start to run from another folder
    plat::EventLoop loop_{plat::EventLoop::ClockKind::Simulated};
    std::unique_ptr<plat::WindowRegistry> registry_;
    std::unique_ptr<plat::App> app_;
    std::unique_ptr<Client> client_;
    plat::RecordingSound* sound_ = nullptr;
};

}  // namespace test
