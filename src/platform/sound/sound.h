#pragma once
// The sound output as the program sees it: one device, opened once, and a fixed set of wave
// buffers, each created from a wave file, played once or looping, stopped and given a volume.
//
// Buffer 0 is the shared effect buffer; buffers 1-4 are the voice buffers of the relative
// sides 0-3. Every operation answers whether it worked; an operation on a buffer that holds no
// sound, or on a number outside 0-4, does nothing and fails.
#include <cstdint>
#include <filesystem>

namespace plat {

class Sound {
  public:
    static constexpr int kSharedBuffer = 0;
    static constexpr int kFirstVoiceBuffer = 1;
    static constexpr int kBufferCount = 5;
    // Volumes are hundredths of a decibel: 0 full, -10000 silent.
    static constexpr int32_t kVolumeFull = 0;
    static constexpr int32_t kVolumeSilent = -10000;

    virtual ~Sound() = default;

    // Opens the default output device; true when it is (or already was) open.
    virtual bool OpenDevice() = 0;
    virtual bool DeviceOpen() const = 0;

    // Reads a wave file into a new buffer that replaces whatever the buffer held. Fails without
    // a device and when the file is missing or is no usable wave file; the buffer is then empty.
    virtual bool CreateBuffer(int buffer, const std::filesystem::path& file) = 0;
    virtual bool HasBuffer(int buffer) const = 0;
    // Starts (or continues) playing from the current position.
    virtual bool Play(int buffer, bool looping) = 0;
    // Stops playing and rewinds to the start.
    virtual bool Stop(int buffer) = 0;
    // Drops the buffer's sound; the buffer is empty afterwards.
    virtual bool Release(int buffer) = 0;
    // Volume in hundredths of a decibel, kVolumeSilent to kVolumeFull; others fail.
    virtual bool SetVolume(int buffer, int32_t hundredthsOfDb) = 0;
};

// The voice buffer of a relative side 0-3.
constexpr int VoiceBuffer(int side) {
    return Sound::kFirstVoiceBuffer + side;
}

constexpr bool ValidBuffer(int buffer) {
    return buffer >= 0 && buffer < Sound::kBufferCount;
}

}  // namespace plat
