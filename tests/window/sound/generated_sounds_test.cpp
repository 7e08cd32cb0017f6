// The sounds the build makes beside the program folder: every table sound and every voice file
// name the client can ask for exists and reads as a wave file; the table sounds are the same bytes
// whichever build makes them, since both builds write them into the one shared folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>

#include "connection/roster_state.h"
#include "platform/sound/wave.h"
#include "sound_fixture.h"
#include "soundgen/table_sounds.h"
#include "window/sound.h"
#include "window/state.h"

namespace {

using test::SoundTest;

// The number of phrases of a section of the phrase file the clips were spoken from.
int PhraseCount(const std::string& section) {
    std::ifstream in(std::filesystem::path(TC_SOURCE_DIR) / "tools" / "soundgen" / "phrases.ini");
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] == '[') inside = line == "[" + section + "]";
        if (inside && line.rfind("num=", 0) == 0) return std::stoi(line.substr(4));
    }
    return 0;
}

std::string TwoDigits(int n) {
    std::string s = n < 10 ? "0" : "";
    return s.append(std::to_string(n));
}

// Every ending the client appends to a voice prefix.
std::vector<std::string> Endings(const Client& c) {
    std::vector<std::string> out;
    const std::string prefix = VoicePrefix(c, 0);
    // Tiles: the honours 1-7 and the three suits 1-9.
    for (int suit : {0x10, 0x20, 0x40, 0x80}) {
        for (int rank = 1; rank <= (suit == 0x10 ? 7 : 9); ++rank)
            out.push_back(TileVoiceFile(c, 0, suit + rank).substr(prefix.size()));
    }
    // Claims and flowers; the kinds of hu ("09" and the kind's suffix, possibly empty).
    for (const char* e : {"01.wav", "02.wav", "03.wav", "04.wav", "05.wav", "08.wav", "09.wav"})
        out.push_back(e);
    std::vector<std::string> kinds = {"04", "05", "10", "01", "07", "08", "09", "11", ""};
    for (int n = 1; n <= 15; ++n)
        kinds.push_back("0" + std::to_string(n + 1));
    for (const std::string& k : kinds)
        out.push_back("09" + k + ".wav");
    // Quick phrases: received text and voice phrases, and the own voice phrase.
    for (int n = 1; n <= PhraseCount("Phrase1"); ++n)
        out.push_back("0010" + TwoDigits(n) + ".wav");
    for (int n = 1; n <= PhraseCount("Phrase2"); ++n) {
        out.push_back("0020" + TwoDigits(n) + ".wav");
        out.push_back("a" + std::to_string(n) + ".wav");
    }
    return out;
}

// A wave file that reads and holds more than silence.
bool Audible(const std::filesystem::path& file) {
    auto clip = plat::ReadWaveFile(file);
    if (!clip) return false;
    auto pcm = plat::ToDeviceSamples(*clip, clip->sampleRate);
    if (!pcm) return false;
    int loudest = 0;
    for (int16_t s : pcm->samples)
        loudest = std::max(loudest, std::abs(static_cast<int>(s)));
    return loudest > 1000;
}

TEST_F(SoundTest, TheBuildMadeEveryTableSoundAndVoiceClip) {
    // The build folder as the program folder, as when the built client runs.
    programFolder_ = TC_BINARY_DIR;
    Client& built = Start();
    BuildSoundTable(built);

    for (int i = 1; i <= 6; ++i)
        EXPECT_TRUE(Audible(built.win.SoundTable[i])) << built.win.SoundTable[i];

    EXPECT_GE(PhraseCount("Phrase1"), 1);
    EXPECT_GE(PhraseCount("Phrase2"), 1);
    // The first name of each sex and ending: every voice set and part of that sex is the same
    // clip, spoken once.
    std::map<std::pair<int, std::string>, std::filesystem::path> spoken;
    int names = 0;
    for (const char* set : {"00", "27"}) {
        for (const char* part : {"10", "20", "30", "40"}) {
            for (uint8_t sex : {0, 1}) {
                test::GiveVoice(built.roster.PlayerInfo[0], set, part, sex);
                for (const std::string& ending : Endings(built)) {
                    std::filesystem::path file = VoicePrefix(built, 0) + ending;
                    ++names;
                    ASSERT_TRUE(std::filesystem::exists(file)) << file;
                    auto [first, fresh] = spoken.try_emplace({sex, ending}, file);
                    if (fresh) {
                        EXPECT_TRUE(Audible(file)) << file;
                    } else {
                        EXPECT_TRUE(std::filesystem::equivalent(first->second, file)) << file;
                    }
                }
            }
        }
    }
    EXPECT_GT(names, 1000);
    // A woman and a man never share a clip.
    for (const auto& [key, file] : spoken) {
        if (key.first != 0) continue;
        EXPECT_FALSE(std::filesystem::equivalent(file, spoken.at({1, key.second}))) << file;
    }
}

// FNV-1a, 64 bits, in hexadecimal.
std::string Digest(const std::vector<uint8_t>& bytes) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (uint8_t b : bytes) {
        h ^= b;
        h *= 0x100000001b3ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

// The bytes of each table sound as the generator makes them, recorded once: the optimised and
// the sanitizer build, each compiled by its own compiler, must both make exactly these, or one
// build's files would be rewritten by the other's.
TEST(GeneratedSounds, EveryBuildMakesTheSameTableSounds) {
    const std::map<std::string, std::string> recorded = {
        {"majiang.wav", "add89da86caec3b1"}, {"dapai.wav", "5a1c4539ad389a4d"},
        {"qupai.wav", "5461facecbaace2e"},   {"xipai.wav", "a02380324d6a18d0"},
        {"zhise.wav", "cab1c4b5dd014fe6"},   {"tishi.wav", "de15da77ecff85f1"}};
    std::map<std::string, std::string> made;
    for (const soundgen::TableSound& sound : soundgen::MakeTableSounds())
        made[sound.file] = Digest(soundgen::EncodeWave(sound.signal));
    EXPECT_EQ(made, recorded);
}

}  // namespace
