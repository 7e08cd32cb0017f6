#pragma once
// The voice clips the client can ask for: every ending it appends to a player's voice prefix,
// with the words each one speaks, and every prefix the player information can give.
//
// A voice file is named "v" + voice set + voice part + sex digit + voice code digit + ending +
// ".wav". The voice sets are "00" (Mandarin) and "27" (what the voice draw and every new hand
// set); the voice parts are "10", "20", "30" and "40"; a woman has sex 0 and voice code 2, a man
// sex 1 and voice code 3.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace soundgen {

struct VoiceLine {
    std::string ending;  // after the voice prefix, without ".wav"
    std::string text;    // what is said
};

struct Speaker {
    int sex;                               // 0 woman, 1 man
    int voiceCode;                         // 2 woman, 3 man
    std::vector<std::string> espeakVoice;  // espeak-ng arguments choosing voice and pitch
};

struct QuickPhrases {
    std::vector<std::string> text;   // Phrase1: text phrases, numbered from 1
    std::vector<std::string> voice;  // Phrase2: voice phrases, numbered from 1
};

// Reads the quick phrases from a file laid out as the client's chat.ini (sections Phrase1 and
// Phrase2, key num and keys 1 to num), in UTF-8. nullopt when the file cannot be read.
std::optional<QuickPhrases> ReadQuickPhrases(const std::filesystem::path& file);

// Every ending with its words: tiles, claims, flowers, the kinds of hu and the quick phrases.
std::vector<VoiceLine> VoiceLines(const QuickPhrases& phrases);

const std::vector<Speaker>& Speakers();
const std::vector<std::string>& VoiceSets();
const std::vector<std::string>& VoiceParts();

// "v" + set + part + sex + code, the start of a clip's file name.
std::string VoicePrefix(const std::string& set, const std::string& part, const Speaker& who);

}  // namespace soundgen
