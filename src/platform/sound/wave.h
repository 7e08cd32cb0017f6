#pragma once
// Wave files: reading and checking RIFF/WAVE PCM files, and turning their samples into the
// 16-bit samples of the output device at its rate.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace plat {

// The PCM content of a wave file: whole frames only.
struct WaveClip {
    int channels = 0;       // 1 or 2
    int sampleRate = 0;     // frames per second
    int bitsPerSample = 0;  // 8 (unsigned) or 16 (signed, little-endian)
    std::vector<uint8_t> data;

    size_t FrameBytes() const { return static_cast<size_t>(channels) * (bitsPerSample / 8); }
    size_t Frames() const { return FrameBytes() == 0 ? 0 : data.size() / FrameBytes(); }
};

// Samples ready for mixing: 16-bit signed, 1 or 2 channels interleaved, at the device rate.
struct PcmSamples {
    int channels = 0;
    std::vector<int16_t> samples;

    size_t Frames() const { return channels == 0 ? 0 : samples.size() / channels; }
};

// Limits on what is accepted from a file.
constexpr int kMinWaveRate = 4000;
constexpr int kMaxWaveRate = 192000;
constexpr uintmax_t kMaxWaveFileBytes = 64u * 1024 * 1024;
constexpr int kMaxWaveSeconds = 600;

// Parses a RIFF/WAVE file holding PCM samples (format tag 1), 8 or 16 bits, mono or stereo, at
// kMinWaveRate-kMaxWaveRate. Every chunk size is checked against the bytes present; a "fmt "
// chunk and a non-empty "data" chunk must both be there. nullopt on anything else.
std::optional<WaveClip> ParseWave(std::span<const uint8_t> bytes);

// Reads and parses a wave file; nullopt when it is missing, larger than kMaxWaveFileBytes or no
// usable wave file.
std::optional<WaveClip> ReadWaveFile(const std::filesystem::path& file);

// Converts to 16-bit samples at the device rate (linear interpolation), keeping the channels.
// nullopt when the result would be longer than kMaxWaveSeconds.
std::optional<PcmSamples> ToDeviceSamples(const WaveClip& clip, int deviceRate);

}  // namespace plat
