#include "platform/profile.h"

#include <fstream>
#include <optional>
#include <span>
#include <vector>

#include "platform/text.h"

namespace plat {
namespace {

std::string TrimBlanks(const std::string& s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

std::vector<std::string> ReadLines(const std::filesystem::path& file, bool& exists) {
    std::vector<std::string> lines;
    std::ifstream in(file, std::ios::binary);
    exists = static_cast<bool>(in);
    if (!in) return lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The file is in the GBK code page; the program works in UTF-8.
        lines.push_back(GbkToUtf8(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(line.data()), line.size())));
    }
    return lines;
}

// The section name of a header line, or nullopt.
std::optional<std::string> SectionOf(const std::string& line) {
    std::string t = TrimBlanks(line);
    if (t.empty() || t[0] != '[') return std::nullopt;
    size_t close = t.find(']');
    std::string name = t.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    return TrimBlanks(name);
}

bool IsComment(const std::string& line) {
    std::string t = TrimBlanks(line);
    return !t.empty() && t[0] == ';';
}

// The key of a key line (text before '=', trimmed); a line without '=' is a key with no value.
std::string KeyOf(const std::string& line) {
    size_t eq = line.find('=');
    return TrimBlanks(eq == std::string::npos ? line : line.substr(0, eq));
}

std::string ValueOf(const std::string& line) {
    size_t eq = line.find('=');
    if (eq == std::string::npos) return {};
    std::string v = TrimBlanks(line.substr(eq + 1));
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        v = v.substr(1, v.size() - 2);
    }
    return v;
}

struct Location {
    bool sectionFound = false;
    size_t sectionEnd = 0;  // index after the last line that belongs to the section
    std::optional<size_t> keyLine;
};

Location Find(const std::vector<std::string>& lines, const std::string& section,
              const std::string& key) {
    Location loc;
    bool inSection = false;
    bool done = false;
    for (size_t i = 0; i < lines.size() && !done; ++i) {
        if (auto name = SectionOf(lines[i])) {
            if (inSection) {
                done = true;  // the first matching section is the one that counts
                break;
            }
            inSection = EqualsNoCase(*name, section);
            if (inSection) {
                loc.sectionFound = true;
                loc.sectionEnd = i + 1;
            }
            continue;
        }
        if (!inSection) continue;
        if (TrimBlanks(lines[i]).empty() || IsComment(lines[i])) continue;
        loc.sectionEnd = i + 1;
        if (!loc.keyLine && EqualsNoCase(KeyOf(lines[i]), key)) loc.keyLine = i;
    }
    return loc;
}

}  // namespace

std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue,
                                    const std::filesystem::path& file, size_t maxBytes) {
    bool exists = false;
    std::vector<std::string> lines = ReadLines(file, exists);
    Location loc = Find(lines, section, key);
    std::string value = loc.keyLine ? ValueOf(lines[*loc.keyLine]) : TrimBlanks(defaultValue);
    if (maxBytes == 0) return {};
    // The caller's buffer holds maxBytes - 1 bytes of the file's code page; a two-byte
    // character that would be cut in half is left out.
    std::vector<uint8_t> gbk = Utf8ToGbk(value);
    if (gbk.size() > maxBytes - 1) {
        size_t keep = 0;
        while (keep < gbk.size()) {
            size_t n = gbk[keep] >= 0x80 ? 2 : 1;
            if (keep + n > maxBytes - 1) break;
            keep += n;
        }
        gbk.resize(keep);
        value = GbkToUtf8(gbk);
    }
    return value;
}

bool WritePrivateProfileString(const std::string& section, const std::string& key,
                               const std::string& value, const std::filesystem::path& file) {
    bool exists = false;
    std::vector<std::string> lines = ReadLines(file, exists);
    Location loc = Find(lines, section, key);
    if (loc.keyLine) {
        std::string line = lines[*loc.keyLine];
        size_t eq = line.find('=');
        std::string keyText = TrimBlanks(eq == std::string::npos ? line : line.substr(0, eq));
        lines[*loc.keyLine] = keyText + "=" + value;
    } else if (loc.sectionFound) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(loc.sectionEnd),
                     key + "=" + value);
    } else {
        lines.push_back("[" + section + "]");
        lines.push_back(key + "=" + value);
    }
    std::string out;
    for (const std::string& l : lines) {
        std::vector<uint8_t> gbk = Utf8ToGbk(l);
        out.append(gbk.begin(), gbk.end());
        out += "\r\n";
    }
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f) return false;
        f << out;
        if (!f) return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace plat
