#pragma once
// Writing 16-bit mono PCM wave files.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace soundgen {

struct Signal {
    int rate = 44100;
    std::vector<float> samples;  // -1 to 1

    Signal(int rate, double seconds)
        : rate(rate), samples(static_cast<size_t>(seconds * rate + 0.5), 0.0f) {}
};

// The bytes of a RIFF/WAVE file of the signal, clipped to 16 bits.
std::vector<uint8_t> EncodeWave(const Signal& signal);

// Writes bytes to a file through a temporary file and a rename, and only when the file does not
// already hold exactly these bytes. Returns false on a write failure.
bool WriteIfChanged(const std::filesystem::path& file, const std::vector<uint8_t>& bytes);

}  // namespace soundgen
