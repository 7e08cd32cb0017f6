#pragma once
// The format of the program's resource pack: the pictures drawn at build time, linked into the
// program and looked up by key. Numbered pictures have the key "GIF/<number>"; the artwork stored
// with a window has the key "ART/<window>/<control>".
//
// Layout: the eight bytes "TCRES01\n", then entries until the end: a 16-bit key length, the key,
// a 32-bit data length and the data (little-endian lengths).
#include <charconv>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace respack {

constexpr std::string_view kMagic = "TCRES01\n";

inline std::string NumberedKey(std::string_view type, int32_t id) {
    return std::string(type) + "/" + std::to_string(id);
}
inline std::string ArtKey(std::string_view window, std::string_view control) {
    return "ART/" + std::string(window) + "/" + std::string(control);
}

class Writer {
  public:
    Writer() { out_.assign(kMagic.begin(), kMagic.end()); }
    void Add(const std::string& key, std::span<const uint8_t> data) {
        Put(static_cast<uint32_t>(key.size()), 2);
        out_.insert(out_.end(), key.begin(), key.end());
        Put(static_cast<uint32_t>(data.size()), 4);
        out_.insert(out_.end(), data.begin(), data.end());
    }
    const std::vector<uint8_t>& Bytes() const { return out_; }

  private:
    void Put(uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    std::vector<uint8_t> out_;
};

// Calls visit(key, data) for each entry in order, up to the end of the pack or the first damaged
// entry (a length that runs past the end); nothing when the pack does not start with the magic.
template <class Visit>
void ForEachEntry(std::span<const uint8_t> pack, Visit visit) {
    if (pack.size() < kMagic.size() ||
        std::string_view(reinterpret_cast<const char*>(pack.data()), kMagic.size()) != kMagic) {
        return;
    }
    size_t at = kMagic.size();
    auto get = [&pack, &at](int bytes, uint32_t& v) {
        if (pack.size() - at < static_cast<size_t>(bytes)) return false;
        v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= static_cast<uint32_t>(pack[at + i]) << (8 * i);
        at += bytes;
        return true;
    };
    while (at < pack.size()) {
        uint32_t keyLength = 0, dataLength = 0;
        if (!get(2, keyLength) || pack.size() - at < keyLength) return;
        std::string_view key(reinterpret_cast<const char*>(pack.data() + at), keyLength);
        at += keyLength;
        if (!get(4, dataLength) || pack.size() - at < dataLength) return;
        visit(key, pack.subspan(at, dataLength));
        at += dataLength;
    }
}

// Every key of a pack, read once and then found in constant time. Pictures numbered 0 to
// kMaxNumber under the type "GIF" sit in a table by number, the other keys in a hash map. Where a
// key is stored twice the first holds, and a damaged pack keeps the entries before the damage.
// The pack must outlive the index.
class Index {
  public:
    static constexpr int32_t kMaxNumber = 32767;

    explicit Index(std::span<const uint8_t> pack) {
        ForEachEntry(pack, [this](std::string_view key, std::span<const uint8_t> data) {
            if (!byKey_.try_emplace(key, data).second) return;
            if (!key.starts_with(kTableType) || key.size() <= kTableType.size()) return;
            std::string_view digits = key.substr(kTableType.size() + 1);
            int32_t n = -1;
            std::from_chars(digits.data(), digits.data() + digits.size(), n);
            // Only the spelling NumberedKey gives: the separator, no sign, no leading zero, no
            // trailing text.
            if (n < 0 || n > kMaxNumber || NumberedKey(kTableType, n) != key) return;
            if (numbered_.size() <= static_cast<size_t>(n)) numbered_.resize(n + 1);
            numbered_[n] = data;
        });
    }

    // The data stored under a key; nullopt when there is none.
    std::optional<std::span<const uint8_t>> Find(std::string_view key) const {
        auto it = byKey_.find(key);
        if (it == byKey_.end()) return std::nullopt;
        return it->second;
    }

    // The data of resource `id` of a type; nullopt when there is none.
    std::optional<std::span<const uint8_t>> FindNumbered(std::string_view type, int32_t id) const {
        if (type != kTableType || id < 0 || id > kMaxNumber) return Find(NumberedKey(type, id));
        if (static_cast<size_t>(id) >= numbered_.size()) return std::nullopt;
        return numbered_[id];
    }

  private:
    static constexpr std::string_view kTableType = "GIF";
    std::vector<std::optional<std::span<const uint8_t>>> numbered_;
    std::unordered_map<std::string_view, std::span<const uint8_t>> byKey_;
};

}  // namespace respack
