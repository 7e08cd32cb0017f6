#pragma once
// Wave file bytes for tests: whole files from a format and samples, or RIFF files built chunk by
// chunk, with any field as wrong as a test needs it.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

namespace test {

inline void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

inline void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

struct WaveFormat {
    uint16_t tag = 1;
    uint16_t channels = 1;
    uint32_t rate = 8000;
    uint16_t bits = 16;
    int blockAlign = -1;  // -1: channels * bits / 8
};

// The 16 bytes of a "fmt " chunk body.
inline std::vector<uint8_t> FormatBody(const WaveFormat& f) {
    uint16_t align = f.blockAlign >= 0 ? static_cast<uint16_t>(f.blockAlign)
                                       : static_cast<uint16_t>(f.channels * (f.bits / 8));
    std::vector<uint8_t> b;
    Put16(b, f.tag);
    Put16(b, f.channels);
    Put32(b, f.rate);
    Put32(b, f.rate * align);
    Put16(b, align);
    Put16(b, f.bits);
    return b;
}

// A chunk: tag, size (the body's own unless given) and body, with a pad byte after an odd body.
inline std::vector<uint8_t> Chunk(const char* tag, const std::vector<uint8_t>& body,
                                  int64_t sizeField = -1, bool pad = true) {
    std::vector<uint8_t> c(tag, tag + 4);
    Put32(c,
          sizeField >= 0 ? static_cast<uint32_t>(sizeField) : static_cast<uint32_t>(body.size()));
    c.insert(c.end(), body.begin(), body.end());
    if (pad && body.size() % 2 == 1) c.push_back(0);
    return c;
}

// "RIFF", size, "WAVE" and the chunks.
inline std::vector<uint8_t> Riff(std::initializer_list<std::vector<uint8_t>> chunks,
                                 const char* form = "WAVE") {
    std::vector<uint8_t> body(form, form + 4);
    for (const auto& c : chunks)
        body.insert(body.end(), c.begin(), c.end());
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
    Put32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// 16-bit little-endian sample bytes.
inline std::vector<uint8_t> Samples16(std::initializer_list<int16_t> samples) {
    std::vector<uint8_t> b;
    for (int16_t s : samples)
        Put16(b, static_cast<uint16_t>(s));
    return b;
}

// A well-formed wave file.
inline std::vector<uint8_t> WaveFile(const WaveFormat& f, const std::vector<uint8_t>& data) {
    return Riff({Chunk("fmt ", FormatBody(f)), Chunk("data", data)});
}

inline void WriteBytes(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

}  // namespace test
