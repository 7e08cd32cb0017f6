#include "platform/profile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <optional>
#include <span>
#include <unordered_map>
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

// The lines of the file as stored, in the GBK code page, without their line ends. Only the
// lines that are looked at are converted, so that a large file costs little more than its
// reading.
std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string Decode(const std::string& stored) {
    return GbkToUtf8(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(stored.data()), stored.size()));
}

std::string Encode(const std::string& utf8) {
    std::vector<uint8_t> gbk = Utf8ToGbk(utf8);
    return std::string(gbk.begin(), gbk.end());
}

// The section name of a header line, or nullopt. A header starts with '[' after blanks, which
// no second byte of a double-byte character can be.
std::optional<std::string> SectionOf(const std::string& stored) {
    size_t b = stored.find_first_not_of(" \t");
    if (b == std::string::npos || stored[b] != '[') return std::nullopt;
    std::string t = TrimBlanks(Decode(stored));
    size_t close = t.find(']');
    std::string name = t.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    return TrimBlanks(name);
}

bool IsBlankOrComment(const std::string& stored) {
    size_t b = stored.find_first_not_of(" \t");
    return b == std::string::npos || stored[b] == ';';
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

// Where the first section of the name lies: its header line and the index after its last key
// line (blank and comment lines at its end do not count), with the first line of each key.
struct Section {
    bool found = false;
    size_t end = 0;
    std::unordered_map<std::string, size_t> keyLines;  // by folded key
    std::vector<size_t> keyOrder;                      // those lines in file order
};

Section Find(const std::vector<std::string>& lines, const std::string& section) {
    Section s;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (auto name = SectionOf(lines[i])) {
            if (s.found) break;  // the first matching section is the one that counts
            if (EqualsNoCase(*name, section)) {
                s.found = true;
                s.end = i + 1;
            }
            continue;
        }
        if (!s.found || IsBlankOrComment(lines[i])) continue;
        s.end = i + 1;
        if (s.keyLines.emplace(FoldCase(KeyOf(Decode(lines[i]))), i).second)
            s.keyOrder.push_back(i);
    }
    return s;
}

// A value as the caller's buffer of maxBytes holds it: at most maxBytes - 1 bytes of the file's
// code page, without a two-byte character that would be cut in half.
std::string Cut(const std::string& value, size_t maxBytes) {
    if (maxBytes == 0) return {};
    std::vector<uint8_t> gbk = Utf8ToGbk(value);
    if (gbk.size() <= maxBytes - 1) return value;
    size_t keep = 0;
    while (keep < gbk.size()) {
        size_t n = gbk[keep] >= 0x80 ? 2 : 1;
        if (keep + n > maxBytes - 1) break;
        keep += n;
    }
    gbk.resize(keep);
    return GbkToUtf8(gbk);
}

bool WriteAllBytes(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Replaces the file with the lines at once: they are written beside it, to the disk, and then
// renamed into its place, so that a failed or interrupted write leaves the file as it was.
bool Replace(const std::filesystem::path& file, const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) {
        out += l;
        out += "\r\n";
    }
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool ok = WriteAllBytes(fd, out) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    std::error_code ec;
    if (ok) {
        std::filesystem::rename(tmp, file, ec);
        ok = !ec;
    }
    if (!ok) std::filesystem::remove(tmp, ec);
    return ok;
}

}  // namespace

std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue,
                                    const std::filesystem::path& file, size_t maxBytes) {
    std::vector<std::string> lines = ReadLines(file);
    Section s = Find(lines, section);
    auto at = s.keyLines.find(FoldCase(key));
    std::string value =
        at != s.keyLines.end() ? ValueOf(Decode(lines[at->second])) : TrimBlanks(defaultValue);
    return Cut(value, maxBytes);
}

std::vector<std::pair<std::string, std::string>> GetPrivateProfileSection(
    const std::string& section, const std::filesystem::path& file, size_t maxBytes) {
    std::vector<std::string> lines = ReadLines(file);
    Section s = Find(lines, section);
    std::vector<std::pair<std::string, std::string>> out;
    if (!s.found) return out;
    for (size_t line : s.keyOrder) {
        std::string text = Decode(lines[line]);
        out.emplace_back(KeyOf(text), Cut(ValueOf(text), maxBytes));
    }
    return out;
}

bool WritePrivateProfileString(const std::string& section, const std::string& key,
                               const std::string& value, const std::filesystem::path& file) {
    return WritePrivateProfileKeys(section, {{key, value}}, file);
}

bool WritePrivateProfileKeys(const std::string& section,
                             const std::vector<std::pair<std::string, std::string>>& keys,
                             const std::filesystem::path& file) {
    if (keys.empty()) return true;
    std::vector<std::string> lines = ReadLines(file);
    Section s = Find(lines, section);
    // Keys the section does not have yet go after its last key, in the order written.
    std::vector<std::string> added;
    std::unordered_map<std::string, size_t> addedLines;
    for (const auto& [key, value] : keys) {
        std::string folded = FoldCase(key);
        if (auto at = s.keyLines.find(folded); at != s.keyLines.end()) {
            std::string& line = lines[at->second];
            line = Encode(KeyOf(Decode(line)) + "=" + value);
        } else if (auto a = addedLines.find(folded); a != addedLines.end()) {
            std::string& line = added[a->second];
            line = Encode(KeyOf(Decode(line)) + "=" + value);
        } else {
            addedLines.emplace(folded, added.size());
            added.push_back(Encode(key + "=" + value));
        }
    }
    if (!s.found) {
        lines.push_back(Encode("[" + section + "]"));
        s.end = lines.size();
    }
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(s.end), added.begin(), added.end());
    return Replace(file, lines);
}

}  // namespace plat
