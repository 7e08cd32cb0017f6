/*
 * Turns the bytes of a RIFF/WAVE file into a clip of raw PCM, and such a clip into interleaved
 * 16-bit samples at a device's rate. ReadWaveFile loads the file whole and hands it to ParseWave,
 * which walks the chunks and copies the sample bytes as they stand. ToDeviceSamples is a separate
 * step on the finished clip: there 8-bit samples are widened and the rate is changed. Failure
 * comes back as nullopt without a reason, and no state is kept between calls.
 */
#include "platform/sound/wave.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <system_error>

#include "platform/raster/little_endian.h"

namespace plat {
namespace {

// Does no bounds check: the caller must have made sure that at + 4 bytes are present.
bool Tag(std::span<const uint8_t> b, size_t at, const char* tag) {
    return std::memcmp(b.data() + at, tag, 4) == 0;
}

constexpr size_t kRiffHeader = 12;
constexpr size_t kChunkHeader = 8;
constexpr size_t kPcmFormatBytes = 16;
constexpr uint16_t kFormatPcm = 1;

struct Format {
    int channels = 0;
    int rate = 0;
    int bits = 0;
};

std::optional<Format> ParseFormat(std::span<const uint8_t> chunk) {
    // A longer format chunk passes too; what follows the first 16 bytes is ignored.
    if (chunk.size() < kPcmFormatBytes) return std::nullopt;
    uint16_t tag = U16(chunk, 0);
    uint16_t channels = U16(chunk, 2);
    uint32_t rate = U32(chunk, 4);
    uint16_t blockAlign = U16(chunk, 12);
    uint16_t bits = U16(chunk, 14);
    if (tag != kFormatPcm) return std::nullopt;
    if (channels != 1 && channels != 2) return std::nullopt;
    if (bits != 8 && bits != 16) return std::nullopt;
    // Compared while still unsigned, so a huge rate is refused before the cast to int could make
    // it negative.
    if (rate < static_cast<uint32_t>(kMinWaveRate) || rate > static_cast<uint32_t>(kMaxWaveRate))
        return std::nullopt;
    // Sample finds its bytes by assuming packed frames, for example 2 * (16 / 8) = 4 bytes for
    // 16-bit stereo.
    if (blockAlign != channels * (bits / 8)) return std::nullopt;
    return Format{channels, static_cast<int>(rate), bits};
}

// One sample of the clip as a signed 16-bit value.
int Sample(const WaveClip& clip, size_t frame, int channel) {
    // In 16-bit stereo, frame 3 of channel 1 starts at byte 3 * 4 + 1 * 2 = 14.
    size_t at = frame * clip.FrameBytes() + static_cast<size_t>(channel) * (clip.bitsPerSample / 8);
    // Unsigned 8-bit samples have their zero at 128: 0 becomes -32768, 128 becomes 0 and 255
    // becomes 32512.
    if (clip.bitsPerSample == 8) return (static_cast<int>(clip.data[at]) - 128) * 256;
    return static_cast<int16_t>(static_cast<uint16_t>(clip.data[at] | (clip.data[at + 1] << 8)));
}

}  // namespace

std::optional<WaveClip> ParseWave(std::span<const uint8_t> bytes) {
    if (bytes.size() < kRiffHeader || !Tag(bytes, 0, "RIFF") || !Tag(bytes, 8, "WAVE"))
        return std::nullopt;
    // The RIFF size is not trusted: the chunks are walked up to the end of the bytes present.
    std::optional<Format> format;
    std::span<const uint8_t> data;
    bool haveData = false;
    size_t pos = kRiffHeader;
    // pos stays at or below bytes.size(), so the subtraction cannot wrap. Fewer than 8 bytes left
    // over at the end are ignored.
    while (bytes.size() - pos >= kChunkHeader) {
        uint32_t size = U32(bytes, pos + 4);
        size_t body = pos + kChunkHeader;
        // Compared with the bytes left rather than as body + size, a sum that could overflow where
        // size_t has 32 bits.
        if (size > bytes.size() - body) return std::nullopt;
        std::span<const uint8_t> chunk = bytes.subspan(body, size);
        if (Tag(bytes, pos, "fmt ")) {
            if (format) return std::nullopt;
            format = ParseFormat(chunk);
            if (!format) return std::nullopt;
        } else if (Tag(bytes, pos, "data")) {
            if (haveData) return std::nullopt;
            data = chunk;
            haveData = true;
        }
        // A chunk of odd size is followed by one pad byte, which may be missing at the end.
        size_t next = body + size + (size & 1u);
        // An odd last chunk without its pad byte puts next one past the end; going on would make
        // the loop's subtraction wrap.
        if (next >= bytes.size()) break;
        pos = next;
    }
    if (!format || !haveData) return std::nullopt;
    WaveClip clip;
    clip.channels = format->channels;
    clip.sampleRate = format->rate;
    clip.bitsPerSample = format->bits;
    // Cuts a partial frame off the end: 10 bytes of 4-byte frames keep 8. ParseFormat has ruled
    // out a frame size of zero.
    size_t whole = data.size() - data.size() % clip.FrameBytes();
    if (whole == 0) return std::nullopt;
    clip.data.assign(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(whole));
    return clip;
}

std::optional<WaveClip> ReadWaveFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (file.empty() || !std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec || size > kMaxWaveFileBytes) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (in.gcount() != static_cast<std::streamsize>(bytes.size())) return std::nullopt;
    return ParseWave(bytes);
}

std::optional<PcmSamples> ToDeviceSamples(const WaveClip& clip, int deviceRate) {
    size_t frames = clip.Frames();
    if (frames == 0 || clip.sampleRate <= 0 || deviceRate <= 0) return std::nullopt;
    uint64_t src = static_cast<uint64_t>(clip.sampleRate);
    uint64_t dst = static_cast<uint64_t>(deviceRate);
    // Rounds up, so a clip with at least one frame gives at least one: 1 frame from 44100 to 8000
    // is (8000 + 44099) / 44100 = 1.
    uint64_t outFrames = (static_cast<uint64_t>(frames) * dst + src - 1) / src;
    if (outFrames > static_cast<uint64_t>(kMaxWaveSeconds) * dst) return std::nullopt;
    PcmSamples out;
    out.channels = clip.channels;
    out.samples.resize(static_cast<size_t>(outFrames) * clip.channels);
    for (uint64_t i = 0; i < outFrames; ++i) {
        // Position in the source: i * src / dst, split into a whole frame and a fraction.
        uint64_t scaled = i * src;
        // From 22050 to 44100, output frame 1 gives scaled 22050, so f0 is 0 and frac 0.5. The
        // rounding of outFrames keeps f0 below frames.
        size_t f0 = static_cast<size_t>(scaled / dst);
        double frac = static_cast<double>(scaled % dst) / static_cast<double>(dst);
        // The last source frame has no successor and is blended with itself, which holds its
        // value.
        size_t f1 = f0 + 1 < frames ? f0 + 1 : f0;
        for (int ch = 0; ch < clip.channels; ++ch) {
            double a = Sample(clip, f0, ch);
            double b = Sample(clip, f1, ch);
            out.samples[static_cast<size_t>(i) * clip.channels + ch] =
                static_cast<int16_t>(std::lround(a + (b - a) * frac));
        }
    }
    return out;
}

}  // namespace plat
