#pragma once
// The real sound output: SDL2's core audio, 16-bit stereo at 44.1 kHz, fed by the program's own
// mixer from SDL's audio callback.
//
// Wave files are read and converted on the calling thread; the callback only mixes. The mixer's
// tracks are the one thing both threads touch, and they are changed under SDL's device lock.
// Not implemented: pan, frequency and 3-D control, which the program never changes.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/sound/mixer.h"
#include "platform/sound/sound.h"

namespace plat {

class SdlSound final : public Sound {
  public:
    static constexpr int kRate = 44100;
    static constexpr int kCallbackFrames = 1024;

    // trace receives one line when the device cannot be opened; standard error gets one line
    // the first time, and nothing of what the sound libraries say.
    explicit SdlSound(std::function<void(const std::string&)> trace = {});
    ~SdlSound() override;
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;

    bool OpenDevice() override;
    bool DeviceOpen() const override { return device_ != 0; }
    bool CreateBuffer(int buffer, const std::filesystem::path& file) override;
    bool HasBuffer(int buffer) const override;
    bool Play(int buffer, bool looping) override;
    bool Stop(int buffer) override;
    bool Release(int buffer) override;
    bool SetVolume(int buffer, int32_t hundredthsOfDb) override;

  private:
    // Brings up SDL's audio and opens the device: SDL's error, or empty when it opened.
    std::string Open();
    static void Callback(void* self, uint8_t* stream, int len);
    class DeviceLock;

    std::function<void(const std::string&)> trace_;
    bool subsystemUp_ = false;
    bool silentReported_ = false;
    uint32_t device_ = 0;
    // Which buffers hold a sound; read and written on the program's thread only.
    std::array<bool, kBufferCount> loaded_{};
    Mixer mixer_;
};

}  // namespace plat
