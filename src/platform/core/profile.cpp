#include "platform/core/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/text.h"
#include "platform/core/whole_file.h"

namespace plat {
namespace {

std::string TrimBlanks(const std::string& s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// Where a write puts the file: a link that leads to a regular file is written through, into the
// file it leads to; anything else at the path (a regular file, or what a reader takes as missing:
// a named pipe, a link that leads nowhere or round to itself) is replaced.
std::filesystem::path WriteTarget(const std::filesystem::path& file) {
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return file;
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return file;
    std::error_code ec;
    std::filesystem::path target = std::filesystem::canonical(file, ec);
    return ec ? file : target;
}

// One line of the file: where it starts, its text without the line end, and where the next
// line starts.
struct Line {
    size_t start = 0;
    std::string_view text;
    size_t next = 0;
};

// The file's lines from its start. A line ends in CR, LF or CR LF (no byte of a double-byte
// character is either). Each line end is found once: the next CR and the next LF are each
// looked for again only once the lines have passed them, so that a file holding only one of the
// two is not searched to its end at every line.
class LineReader {
  public:
    explicit LineReader(std::string_view bytes) : bytes_(bytes) {}

    bool AtEnd() const { return at_ >= bytes_.size(); }
    Line Next() {
        Line l;
        l.start = at_;
        const size_t end = std::min(Upcoming(cr_, '\r'), Upcoming(lf_, '\n'));
        l.text = bytes_.substr(at_, end - at_);
        if (end == bytes_.size()) {
            l.next = end;
        } else {
            const bool crLf =
                bytes_[end] == '\r' && end + 1 < bytes_.size() && bytes_[end + 1] == '\n';
            l.next = end + (crLf ? 2 : 1);
        }
        at_ = l.next;
        return l;
    }

  private:
    // Where the next byte ch at or after the current line's start is; the file's size when no
    // byte ch is left.
    struct Mark {
        size_t at = 0;
        bool known = false;
    };
    size_t Upcoming(Mark& mark, char ch) {
        if (!mark.known || mark.at < at_) {
            const void* found = std::memchr(bytes_.data() + at_, ch, bytes_.size() - at_);
            mark.at = found ? static_cast<size_t>(static_cast<const char*>(found) - bytes_.data())
                            : bytes_.size();
            mark.known = true;
        }
        return mark.at;
    }

    std::string_view bytes_;
    size_t at_ = 0;
    Mark cr_, lf_;
};

std::string Decode(std::string_view stored) {
    return GbkToUtf8(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(stored.data()), stored.size()));
}

std::string Encode(const std::string& utf8) {
    std::vector<uint8_t> gbk = Utf8ToGbk(utf8);
    return std::string(gbk.begin(), gbk.end());
}

// The section name of a header line, or nullopt. A header starts with '[' after blanks, which
// no second byte of a double-byte character can be.
std::optional<std::string> SectionOf(std::string_view stored) {
    size_t b = stored.find_first_not_of(" \t");
    if (b == std::string_view::npos || stored[b] != '[') return std::nullopt;
    std::string t = TrimBlanks(Decode(stored));
    size_t close = t.find(']');
    std::string name = t.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    return TrimBlanks(name);
}

bool IsBlankOrComment(std::string_view stored) {
    size_t b = stored.find_first_not_of(" \t");
    return b == std::string_view::npos || stored[b] == ';';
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

// The first section of the name: where its last key line ends (blank and comment lines at its
// end do not count), and the first line of each of its keys. Only header lines and the
// section's own lines are decoded, so that a large file costs little more than its reading.
struct Section {
    bool found = false;
    Line last;                                      // the header, or the last key line
    std::unordered_map<std::string, size_t> byKey;  // index into keys, by folded key
    std::vector<Line> keys;                         // in file order
};

Section Find(std::string_view bytes, const std::string& section) {
    Section s;
    for (LineReader lines(bytes); !lines.AtEnd();) {
        Line l = lines.Next();
        if (auto name = SectionOf(l.text)) {
            if (s.found) break;  // the first matching section is the one that counts
            if (EqualsNoCase(*name, section)) {
                s.found = true;
                s.last = l;
            }
            continue;
        }
        if (!s.found || IsBlankOrComment(l.text)) continue;
        s.last = l;
        if (s.byKey.emplace(FoldCase(KeyOf(Decode(l.text))), s.keys.size()).second)
            s.keys.push_back(l);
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

// What a write changes in the file: lines replaced (in file order) and lines inserted at one
// place, each line given without its line end.
struct Edit {
    std::vector<std::pair<Line, std::string>> replaced;
    size_t insertAt = 0;
    std::vector<std::string> inserted;
};

// The file's bytes with the edit made. Lines the edit does not touch keep their bytes.
std::string Edited(std::string_view bytes, const Edit& edit) {
    std::string out;
    out.reserve(bytes.size() + 256);
    size_t from = 0;
    auto copyUpTo = [&](size_t to) {
        out.append(bytes.substr(from, to - from));
        from = to;
    };
    bool insertedYet = false;
    auto insert = [&] {
        copyUpTo(edit.insertAt);
        // A last line without its line end gets one before the lines that follow it.
        const bool endsLine = out.empty() || out.back() == '\n' || out.back() == '\r';
        if (!endsLine && !edit.inserted.empty()) out += "\r\n";
        for (const std::string& l : edit.inserted) {
            out += l;
            out += "\r\n";
        }
        insertedYet = true;
    };
    for (const auto& [line, text] : edit.replaced) {
        if (!insertedYet && edit.insertAt <= line.start) insert();
        copyUpTo(line.start);
        out += text;
        out += "\r\n";
        from = line.next;
    }
    if (!insertedYet) insert();
    copyUpTo(bytes.size());
    return out;
}

}  // namespace

std::string ReadFile(const ProfileFile& file, int& error) {
    std::string bytes;
    OpenedProfileFile opened(file);
    error = opened.Error();
    if (opened.State() != ProfileFileState::Regular) return bytes;
    struct stat st {};
    if (::fstat(opened.Fd(), &st) == 0 && st.st_size > 0)
        bytes.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(opened.Fd(), buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = errno;
        if (n <= 0) break;
        bytes.append(buf, static_cast<size_t>(n));
        if (bytes.size() > file.largest) {
            bytes.clear();
            break;
        }
    }
    return bytes;
}

std::string ReadFile(const ProfileFile& file) {
    int error = 0;
    return ReadFile(file, error);
}

OpenedProfileFile::OpenedProfileFile(const ProfileFile& file) {
    const char* path = file.path.c_str();
    struct stat st {};
    if (::stat(path, &st) != 0) {
        const int err = errno;
        if (err == ENOENT || err == ENOTDIR) {
            // A link whose target is missing is there all the same, and leads nowhere.
            state_ =
                ::lstat(path, &st) == 0 ? ProfileFileState::NotRegular : ProfileFileState::Missing;
        } else if (err == ELOOP) {
            state_ = ProfileFileState::NotRegular;
        } else {
            state_ = ProfileFileState::Unreadable;
            error_ = err;
        }
        return;
    }
    if (!S_ISREG(st.st_mode)) {
        // Not opened at all: opening a device may do something of its own.
        state_ = ProfileFileState::NotRegular;
        return;
    }
    // Without waiting: should a named pipe have taken the file's place since the look above, the
    // open does not wait for a writer, and the type of what was opened refuses it.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        state_ = ProfileFileState::Unreadable;
        error_ = errno;
        return;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        state_ = ProfileFileState::NotRegular;
        return;
    }
    if (static_cast<uintmax_t>(st.st_size) > file.largest) {
        ::close(fd);
        state_ = ProfileFileState::TooLarge;
        return;
    }
    fd_ = fd;
    state_ = ProfileFileState::Regular;
}

OpenedProfileFile::~OpenedProfileFile() {
    if (fd_ >= 0) ::close(fd_);
}

ProfileFileState ExamineProfileFile(const ProfileFile& file) {
    return OpenedProfileFile(file).State();
}

std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue, const ProfileFile& file,
                                    size_t maxBytes) {
    std::string bytes = ReadFile(file);
    Section s = Find(bytes, section);
    auto at = s.byKey.find(FoldCase(key));
    std::string value =
        at != s.byKey.end() ? ValueOf(Decode(s.keys[at->second].text)) : TrimBlanks(defaultValue);
    return Cut(value, maxBytes);
}

std::vector<std::pair<std::string, std::string>> GetPrivateProfileSection(
    const std::string& section, const ProfileFile& file, size_t maxBytes) {
    std::string bytes = ReadFile(file);
    Section s = Find(bytes, section);
    std::vector<std::pair<std::string, std::string>> out;
    for (const Line& l : s.keys) {
        std::string text = Decode(l.text);
        out.emplace_back(KeyOf(text), Cut(ValueOf(text), maxBytes));
    }
    return out;
}

FileWritten WritePrivateProfileString(const std::string& section, const std::string& key,
                                      const std::string& value, const ProfileFile& file) {
    return WritePrivateProfileKeys(section, {{key, value}}, file);
}

FileWritten WritePrivateProfileKeys(const std::string& section,
                                    const std::vector<std::pair<std::string, std::string>>& keys,
                                    const ProfileFile& file) {
    if (keys.empty()) return {};
    int unread = 0;
    std::string bytes = ReadFile(file, unread);
    if (unread != 0) return {unread};
    Section s = Find(bytes, section);
    // The new text of each key line of the section that is written, in file order.
    std::vector<std::optional<std::string>> replacement(s.keys.size());
    // Keys the section does not have yet go after its last key, in the order written.
    Edit edit;
    std::unordered_map<std::string, size_t> added;
    for (const auto& [key, value] : keys) {
        std::string folded = FoldCase(key);
        if (auto at = s.byKey.find(folded); at != s.byKey.end()) {
            replacement[at->second] = KeyOf(Decode(s.keys[at->second].text)) + "=" + value;
        } else if (auto a = added.find(folded); a != added.end()) {
            std::string& line = edit.inserted[a->second];
            line = KeyOf(line) + "=" + value;
        } else {
            added.emplace(folded, edit.inserted.size());
            edit.inserted.push_back(key + "=" + value);
        }
    }
    for (size_t k = 0; k < s.keys.size(); ++k)
        if (replacement[k]) edit.replaced.emplace_back(s.keys[k], Encode(*replacement[k]));
    for (std::string& l : edit.inserted)
        l = Encode(l);
    if (s.found) {
        edit.insertAt = s.last.next;
    } else {
        edit.insertAt = bytes.size();
        edit.inserted.insert(edit.inserted.begin(), Encode("[" + section + "]"));
    }
    // Replaced whole at once, so that a failed or interrupted write leaves the file as it was.
    return WriteWholeFile(WriteTarget(file.path), Edited(bytes, edit));
}

}  // namespace plat
