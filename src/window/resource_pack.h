#pragma once
// The format of the program's resource pack: the pictures drawn at build time, linked into the
// program and looked up by key. Numbered pictures have the key "GIF/<number>"; the artwork stored
// with a window has the key "ART/<window>/<control>".
//
// Layout: the eight bytes "TCRES01\n", then entries until the end: a 16-bit key length, the key,
// a 32-bit data length and the data (little-endian lengths).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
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

// The data stored under a key; nullopt when the pack has no such key or is damaged before it.
inline std::optional<std::span<const uint8_t>> Find(std::span<const uint8_t> pack,
                                                    std::string_view key) {
    if (pack.size() < kMagic.size() ||
        std::string_view(reinterpret_cast<const char*>(pack.data()), kMagic.size()) != kMagic) {
        return std::nullopt;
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
        if (!get(2, keyLength) || pack.size() - at < keyLength) return std::nullopt;
        std::string_view k(reinterpret_cast<const char*>(pack.data() + at), keyLength);
        at += keyLength;
        if (!get(4, dataLength) || pack.size() - at < dataLength) return std::nullopt;
        if (k == key) return pack.subspan(at, dataLength);
        at += dataLength;
    }
    return std::nullopt;
}

}  // namespace respack
