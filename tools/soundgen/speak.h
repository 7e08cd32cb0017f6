#pragma once
// Running espeak-ng: one process per clip, several at a time.
#include <filesystem>
#include <string>
#include <vector>

namespace soundgen {

struct SpeechJob {
    std::vector<std::string> voiceArgs;  // voice and pitch
    std::string text;
    std::filesystem::path output;  // written through a temporary file and a rename
};

// Runs every job, at most `parallel` at once. Returns false when any of them failed.
bool Speak(const std::string& espeak, const std::vector<SpeechJob>& jobs, int parallel);

}  // namespace soundgen
