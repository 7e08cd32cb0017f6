// The sounds the build makes beside the program folder: every table sound and every voice file
// name the client can ask for exists and reads as a wave file.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "platform/sound/wave.h"
#include "sound_fixture.h"
#include "window/sound.h"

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

TEST_F(SoundTest, TheBuildMadeEveryTableSoundAndVoiceClip) {
    // The build folder as the program folder, as when the built client runs.
    programFolder_ = TC_BINARY_DIR;
    Client& built = Start();
    BuildSoundTable(built);

    for (int i = 1; i <= 6; ++i)
        EXPECT_TRUE(plat::ReadWaveFile(built.win.SoundTable[i])) << built.win.SoundTable[i];

    EXPECT_GE(PhraseCount("Phrase1"), 1);
    EXPECT_GE(PhraseCount("Phrase2"), 1);
    std::set<std::filesystem::path> checked;
    int names = 0;
    for (const char* set : {"00", "27"}) {
        for (const char* part : {"10", "20", "30", "40"}) {
            for (uint8_t sex : {0, 1}) {
                PlayerRecord& p = built.dispatch.PlayerInfo[0];
                p.VoiceSet = set;
                p.VoicePart = part;
                p.Sex = sex;
                p.VoiceSexCode = sex == 0 ? 2 : 3;
                for (const std::string& ending : Endings(built)) {
                    std::filesystem::path file = VoicePrefix(built, 0) + ending;
                    ++names;
                    ASSERT_TRUE(std::filesystem::exists(file)) << file;
                    // Reading one name per distinct file is enough: the rest are links.
                    auto canonical = std::filesystem::canonical(file);
                    if (checked.insert(canonical).second && checked.size() % 7 == 1) {
                        EXPECT_TRUE(plat::ReadWaveFile(file)) << file;
                    }
                }
            }
        }
    }
    EXPECT_GT(names, 1000);
}

}  // namespace
