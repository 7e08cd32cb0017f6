#include "voice_lines.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string_view>

namespace soundgen {
namespace {

const char* const kNumerals[] = {"", "一", "二", "三", "四", "五", "六", "七", "八", "九"};

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

// Joins pieces by appending (building strings this way keeps clear of a false warning of
// GCC 12 about "literal" + std::string).
std::string Join(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (std::string_view p : parts)
        out.append(p);
    return out;
}

// A phrase number as the client writes it for received phrases: two digits below 10.
std::string TwoDigits(size_t n) {
    return Join({n < 10 ? "0" : "", std::to_string(n)});
}

}  // namespace

std::optional<QuickPhrases> ReadQuickPhrases(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return std::nullopt;
    std::map<std::string, std::map<std::string, std::string>> sections;
    std::string section, line;
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == ';') continue;
        if (line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            continue;
        }
        size_t eq = line.find('=');
        if (eq == std::string::npos || section.empty()) continue;
        sections[section].emplace(Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)));
    }
    auto list = [&sections](const std::string& name) {
        std::vector<std::string> out;
        const auto& keys = sections[name];
        auto num = keys.find("num");
        long count = num == keys.end() ? 0 : std::strtol(num->second.c_str(), nullptr, 10);
        for (long i = 1; i <= count && i <= 99; ++i) {
            auto it = keys.find(std::to_string(i));
            out.push_back(it == keys.end() ? std::string() : it->second);
        }
        return out;
    };
    return QuickPhrases{list("Phrase1"), list("Phrase2")};
}

std::vector<VoiceLine> VoiceLines(const QuickPhrases& phrases) {
    std::vector<VoiceLine> out;
    // Discarded tiles: the suit digit (1 honours, 2 条, 8 万, 4 筒) and the rank.
    const char* const honours[] = {"", "东风", "南风", "西风", "北风", "红中", "发财", "白板"};
    for (int r = 1; r <= 7; ++r)
        out.push_back({Join({"1", std::to_string(r)}), honours[r]});
    for (int r = 1; r <= 9; ++r) {
        std::string rank = std::to_string(r);
        out.push_back({Join({"2", rank}), Join({kNumerals[r], "条"})});
        out.push_back({Join({"8", rank}), Join({kNumerals[r], "万"})});
        out.push_back({Join({"4", rank}), Join({kNumerals[r], "筒"})});
    }
    // Claims and flowers.
    out.push_back({"01", "听"});
    out.push_back({"02", "对"});
    out.push_back({"03", "杠"});
    out.push_back({"04", "红中杠"});
    out.push_back({"05", "宝牌杠"});
    out.push_back({"08", "补花"});
    out.push_back({"09", "胡"});
    // The kinds of an announced hu: "09" and the kind's suffix, in the order in which the client
    // tests for them. Some kinds share a file name ("0904" is both the kind with suffix "04" and
    // the count 4); the file says what the first of them says.
    out.push_back({"0904", "自摸"});
    out.push_back({"0905", "杠上开花"});
    for (int count = 2; count <= 16; ++count)
        out.push_back(
            {Join({"090", std::to_string(count)}), Join({"胡了，", std::to_string(count), "花"})});
    out.push_back({"0910", "天胡"});
    out.push_back({"0901", "胡了，对对胡"});
    out.push_back({"0911", "抢杠胡"});
    // Quick phrases: received text and voice phrases, and the own voice phrase.
    for (size_t n = 1; n <= phrases.text.size(); ++n) {
        if (!phrases.text[n - 1].empty())
            out.push_back({Join({"0010", TwoDigits(n)}), phrases.text[n - 1]});
    }
    for (size_t n = 1; n <= phrases.voice.size(); ++n) {
        if (phrases.voice[n - 1].empty()) continue;
        out.push_back({Join({"0020", TwoDigits(n)}), phrases.voice[n - 1]});
        out.push_back({Join({"a", std::to_string(n)}), phrases.voice[n - 1]});
    }
    // One line per ending: the first wins.
    std::vector<VoiceLine> unique;
    std::set<std::string> seen;
    for (VoiceLine& l : out) {
        if (seen.insert(l.ending).second) unique.push_back(std::move(l));
    }
    return unique;
}

const std::vector<Speaker>& Speakers() {
    static const std::vector<Speaker> speakers = {
        {0, 2, {"-v", "cmn+f2", "-p", "68", "-s", "150"}},
        {1, 3, {"-v", "cmn", "-p", "38", "-s", "150"}},
    };
    return speakers;
}

const std::vector<std::string>& VoiceSets() {
    static const std::vector<std::string> sets = {"00", "27"};
    return sets;
}

const std::vector<std::string>& VoiceParts() {
    static const std::vector<std::string> parts = {"10", "20", "30", "40"};
    return parts;
}

std::string VoicePrefix(const std::string& set, const std::string& part, const Speaker& who) {
    return Join({"v", set, part, std::to_string(who.sex), std::to_string(who.voiceCode)});
}

}  // namespace soundgen
