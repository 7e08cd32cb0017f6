// soundgen: makes the table sounds and the players' voice clips of the table client.
//
//   soundgen --out <common folder> --phrases <phrases.ini> --espeak <espeak-ng> [--jobs <n>]
//            [--chat-ini <file>]
//
// Writes <common>/music/ (the six table sounds, synthesised) and <common>/dailan/ (the voice
// clips, spoken by espeak-ng once per speaker and phrase and linked under every voice set and
// part). Does only what is out of date: the table sounds are rewritten only when their bytes
// change, and the clips only when the phrases or voices changed or a clip is missing. With
// --chat-ini it also writes the phrase list in GBK as the client's chat.ini (when it changed).
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "chat_ini.h"
#include "speak.h"
#include "table_sounds.h"
#include "voice_lines.h"

namespace fs = std::filesystem;

namespace {

// Raised whenever the way clips are made changes, so that old clips are made again.
constexpr const char* kVoiceVersion = "soundgen voices 1";
constexpr const char* kKeyFile = ".soundgen-key";

struct Options {
    fs::path out;
    fs::path phrases;
    std::string espeak;
    int jobs = 0;
    fs::path chatIni;
};

bool ParseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string flag = argv[i];
        std::string value = argv[i + 1];
        if (flag == "--out") {
            o.out = value;
        } else if (flag == "--phrases") {
            o.phrases = value;
        } else if (flag == "--espeak") {
            o.espeak = value;
        } else if (flag == "--chat-ini") {
            o.chatIni = value;
        } else if (flag == "--jobs") {
            o.jobs = std::atoi(value.c_str());
        } else {
            return false;
        }
    }
    return !o.out.empty() && !o.phrases.empty() && !o.espeak.empty();
}

uint64_t Fnv1a(const std::string& s) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool SameFile(const fs::path& a, const fs::path& b) {
    struct stat sa {
    }, sb{};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// Makes `name` the same file as `source`: a hard link, else a symbolic link, else a copy.
bool Link(const fs::path& source, const fs::path& name) {
    if (SameFile(source, name)) return true;
    fs::path tmp = name;
    tmp += ".tmp" + std::to_string(::getpid());
    std::error_code ec;
    fs::remove(tmp, ec);
    if (::link(source.c_str(), tmp.c_str()) != 0 &&
        ::symlink(source.filename().c_str(), tmp.c_str()) != 0) {
        fs::copy_file(source, tmp, ec);
        if (ec) return false;
    }
    fs::rename(tmp, name, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

bool WriteTableSounds(const fs::path& folder) {
    bool ok = true;
    for (const soundgen::TableSound& t : soundgen::MakeTableSounds()) {
        if (!soundgen::WriteIfChanged(folder / t.file, soundgen::EncodeWave(t.signal))) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", (folder / t.file).c_str());
            ok = false;
        }
    }
    return ok;
}

bool WriteVoices(const fs::path& folder, const soundgen::QuickPhrases& phrases,
                 const std::string& espeak, int jobs) {
    std::vector<soundgen::VoiceLine> lines = soundgen::VoiceLines(phrases);
    const auto& sets = soundgen::VoiceSets();
    const auto& parts = soundgen::VoiceParts();

    std::string key = kVoiceVersion;
    for (const soundgen::Speaker& who : soundgen::Speakers()) {
        for (const std::string& a : who.espeakVoice)
            key += " " + a;
    }
    for (const soundgen::VoiceLine& l : lines)
        key += "\n" + l.ending + "=" + l.text;
    for (const std::string& s : sets)
        key += " " + s;
    for (const std::string& p : parts)
        key += " " + p;
    std::string digest = std::to_string(Fnv1a(key));
    bool changed = ReadText(folder / kKeyFile) != digest;

    // One clip per speaker and distinct text, named after the first ending that says it under
    // the first voice set and part; every other name is linked to it.
    std::vector<soundgen::SpeechJob> speech;
    std::vector<std::pair<fs::path, fs::path>> links;  // source, name
    for (const soundgen::Speaker& who : soundgen::Speakers()) {
        std::map<std::string, fs::path> clipOfText;
        for (const soundgen::VoiceLine& l : lines) {
            auto [it, fresh] = clipOfText.try_emplace(l.text);
            if (fresh) {
                it->second =
                    folder / (soundgen::VoicePrefix(sets[0], parts[0], who) + l.ending + ".wav");
                if (changed || !fs::exists(it->second))
                    speech.push_back({who.espeakVoice, l.text, it->second});
            }
            for (const std::string& s : sets) {
                for (const std::string& p : parts) {
                    fs::path name = folder / (soundgen::VoicePrefix(s, p, who) + l.ending + ".wav");
                    if (name != it->second) links.emplace_back(it->second, name);
                }
            }
        }
    }

    if (!speech.empty()) {
        std::printf("soundgen: speaking %zu clips\n", speech.size());
        if (!soundgen::Speak(espeak, speech, jobs)) return false;
    }
    bool ok = true;
    for (const auto& [source, name] : links) {
        if (!Link(source, name)) {
            std::fprintf(stderr, "soundgen: cannot link %s\n", name.c_str());
            ok = false;
        }
    }
    if (ok && changed) {
        std::ofstream(folder / kKeyFile, std::ios::binary | std::ios::trunc) << digest;
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    // espeak-ng's ends are waited for, whatever the build's launcher did with the signal of
    // children ending (ignored, the system reaps them and the wait finds none).
    std::signal(SIGCHLD, SIG_DFL);
    Options o;
    if (!ParseArgs(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: soundgen --out <common folder> --phrases <phrases.ini> "
                     "--espeak <espeak-ng> [--jobs <n>] [--chat-ini <file>]\n");
        return 2;
    }
    if (o.jobs <= 0) o.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    auto phrases = soundgen::ReadQuickPhrases(o.phrases);
    if (!phrases) {
        std::fprintf(stderr, "soundgen: cannot read %s\n", o.phrases.c_str());
        return 1;
    }
    std::error_code ec;
    fs::create_directories(o.out / "music", ec);
    fs::create_directories(o.out / "dailan", ec);
    if (ec) {
        std::fprintf(stderr, "soundgen: cannot make the folders under %s\n", o.out.c_str());
        return 1;
    }
    bool ok = true;
    if (!o.chatIni.empty()) {
        auto bytes = soundgen::ChatIniBytes(ReadText(o.phrases));
        if (!bytes || !soundgen::WriteIfChanged(o.chatIni, *bytes)) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", o.chatIni.c_str());
            ok = false;
        }
    }
    ok = WriteTableSounds(o.out / "music") && ok;
    ok = WriteVoices(o.out / "dailan", *phrases, o.espeak, o.jobs) && ok;
    return ok ? 0 : 1;
}
