/*
 * Encodes a signal as a wave file in memory and, separately, stores bytes on disk when they differ
 * from what is there. The Put helpers append the low byte first whatever the host's byte order, as
 * the format wants.
 */
#include "wave_writer.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

namespace soundgen {
namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(tag[i]));
}

}  // namespace

std::vector<uint8_t> EncodeWave(const Signal& signal) {
    uint32_t dataBytes = static_cast<uint32_t>(signal.samples.size() * 2);
    std::vector<uint8_t> out;
    // The header takes 44 bytes: 12 for RIFF and WAVE, 24 for the format chunk, 8 for the data
    // chunk's tag and size.
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // This size leaves out the tag and itself, 8 bytes: 10 samples are 20 data bytes, so it is 56.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, static_cast<uint32_t>(signal.rate));
    // Bytes per second, at two bytes a sample: 44100 gives 88200.
    Put32(out, static_cast<uint32_t>(signal.rate) * 2);
    Put16(out, 2);
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (float s : signal.samples) {
        // Clamping comes first so that the value fits 16 bits. The range is symmetric: -1 gives
        // -32767, and 0.5 gives 16384.
        long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        Put16(out, static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
    return out;
}

bool WriteIfChanged(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
    {
        std::ifstream in(file, std::ios::binary);
        if (in) {
            std::vector<uint8_t> old((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
            // An equal file is left alone and keeps its modification time.
            if (old == bytes) return true;
        }
    }
    std::filesystem::path tmp = file;
    tmp += ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    std::error_code ec;
    // The stream was closed at the end of its block, before the file takes its final name.
    std::filesystem::rename(tmp, file, ec);
    if (!ec) return true;
    std::filesystem::remove(tmp, ec);
    return false;
}

}  // namespace soundgen
