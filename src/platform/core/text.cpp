/*
 * Walks UTF-8 text character by character and converts characters between UTF-8, code points and
 * GBK codes. Counting, splitting, slicing and decoding all step by SequenceLength, which gives at
 * least 1, so malformed text still moves forward and a bad byte counts as one character. GBK work
 * goes through a converter made inside the call that needs it, so none is kept between calls.
 * Input that cannot be converted becomes U+FFFD on the way to UTF-8 and '?' on the way to GBK. The
 * trimming and case functions at the end work on single bytes instead.
 */
#include "platform/core/text.h"

#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <memory>

namespace plat {
namespace {

// Length of the UTF-8 sequence starting with byte b, 1 for a stray byte.
size_t SequenceLength(std::string_view s, size_t i) {
    auto b = static_cast<unsigned char>(s[i]);
    size_t n = 1;
    if (b >= 0xF0 && b < 0xF8) {
        n = 4;
    } else if (b >= 0xE0) {
        n = 3;
    } else if (b >= 0xC0) {
        n = 2;
    }
    // Bytes from 0xF8 up fall into the three-byte branch above, though none of them starts a
    // sequence; they are put back to 1 here.
    if (n > 1 && b >= 0xF8) n = 1;
    // A sequence cut off by the end of the text counts as a stray byte, so callers can read all n
    // bytes without another bounds check.
    if (i + n > s.size()) return 1;
    for (size_t k = 1; k < n; ++k) {
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
    }
    return n;
}

// Owns one iconv descriptor, closed once by the destructor, hence no copies. iconv_open reports
// failure as -1, not null, so Ok must be true before Convert is called.
class Converter {
  public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool Ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    // Converts one unit (a whole input); false when it cannot be converted.
    bool Convert(const char* in, size_t inLen, std::string& out) {
        // Puts the descriptor back to its initial state, so a unit that failed earlier cannot
        // affect this one.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char buf[16];
        char* inp = const_cast<char*>(in);
        size_t inLeft = inLen;
        char* outp = buf;
        size_t outLeft = sizeof buf;
        size_t r = iconv(cd_, &inp, &inLeft, &outp, &outLeft);
        // Unread input counts as failure too; `out` is written only on success.
        if (r == static_cast<size_t>(-1) || inLeft != 0) return false;
        out.assign(buf, sizeof buf - outLeft);
        return true;
    }

  private:
    iconv_t cd_;
};

}  // namespace

size_t CharCount(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); i += SequenceLength(s, i))
        ++n;
    return n;
}

std::vector<std::string> SplitChars(std::string_view s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        size_t n = SequenceLength(s, i);
        out.emplace_back(s.substr(i, n));
        i += n;
    }
    return out;
}

std::string LeftChars(std::string_view s, size_t n) {
    return MidChars(s, 0, n);
}

// Start and count are in characters, and both walks stop at the end of the text: a start past it
// gives an empty string, a count too large gives the rest.
std::string MidChars(std::string_view s, size_t start, size_t n) {
    size_t i = 0;
    for (size_t k = 0; k < start && i < s.size(); ++k)
        i += SequenceLength(s, i);
    size_t j = i;
    for (size_t k = 0; k < n && j < s.size(); ++k)
        j += SequenceLength(s, j);
    return std::string(s.substr(i, j - i));
}

int CharCode(std::string_view s) {
    if (s.empty()) return 0;
    size_t n = SequenceLength(s, 0);
    auto b0 = static_cast<unsigned char>(s[0]);
    if (n == 1) return b0;
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for n of 2, 3 or 4. E4 B8 AD
    // gives 4, then 0x138, then 0x4E2D.
    int cp = b0 & (0x7F >> n);
    for (size_t k = 1; k < n; ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(s[k]) & 0x3F);
    return cp;
}

std::string CharFromCode(int cp) {
    std::string out;
    if (cp < 0 || cp > 0x10FFFF) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

std::string GbkToUtf8(std::span<const uint8_t> gbk) {
    // Text of one-byte characters only needs no converter.
    if (std::all_of(gbk.begin(), gbk.end(), [](uint8_t b) { return b < 0x80; }))
        return std::string(gbk.begin(), gbk.end());
    Converter conv("UTF-8", "GBK");
    std::string out;
    std::string piece;
    for (size_t i = 0; i < gbk.size();) {
        uint8_t b = gbk[i];
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        if (i + 1 < gbk.size()) {
            char two[2] = {static_cast<char>(b), static_cast<char>(gbk[i + 1])};
            if (conv.Ok() && conv.Convert(two, 2, piece)) {
                out += piece;
                i += 2;
                continue;
            }
        }
        // Only the lead byte is given up; the next byte is examined again on its own, so 0x81 0x20
        // gives U+FFFD and then a space.
        out += CharFromCode(0xFFFD);
        ++i;
    }
    return out;
}

std::string GbkPairChar(uint8_t lead, uint8_t trail) {
    // A lead byte lies in 0x81-0xFE, a trail byte in 0x40-0xFE without 0x7F.
    bool pair = lead >= 0x81 && lead <= 0xFE && trail >= 0x40 && trail <= 0xFE && trail != 0x7F;
    if (pair) {
        const uint8_t two[2] = {lead, trail};
        std::string piece = GbkToUtf8(two);
        // A pair that failed to convert comes back as at least two characters, since its trail
        // byte was handled separately; the count tells it from a real one.
        if (CharCount(piece) == 1) return piece;
    }
    return CharFromCode(0xFFFD);
}

std::string GbkByteChar(uint8_t b) {
    return b < 0x80 ? std::string(1, static_cast<char>(b)) : CharFromCode(0xFFFD);
}

namespace {

// The GBK code of the first character, converted with the given converter (made only when the
// character needs one).
int GbkCodeOf(std::string_view ch, std::unique_ptr<Converter>& conv) {
    if (ch.empty()) return 0;
    size_t n = SequenceLength(ch, 0);
    if (n == 1) {
        auto b = static_cast<unsigned char>(ch[0]);
        return b < 0x80 ? b : '?';
    }
    if (!conv) conv = std::make_unique<Converter>("GBK", "UTF-8");
    std::string out;
    // An unconvertible character gives the same 63 as a real question mark, so callers cannot tell
    // them apart.
    if (!conv->Ok() || !conv->Convert(ch.data(), n, out) || out.empty()) return '?';
    if (out.size() == 1) return static_cast<unsigned char>(out[0]);
    // The first byte is the high one: D6 D0 gives 214 * 256 + 208 = 54992.
    return static_cast<unsigned char>(out[0]) * 256 + static_cast<unsigned char>(out[1]);
}

}  // namespace

std::vector<uint8_t> Utf8ToGbk(std::string_view s) {
    std::vector<uint8_t> out;
    std::unique_ptr<Converter> conv;
    for (size_t i = 0; i < s.size();) {
        size_t n = SequenceLength(s, i);
        int code = GbkCodeOf(s.substr(i, n), conv);
        if (code > 255) out.push_back(static_cast<uint8_t>(code >> 8));
        out.push_back(static_cast<uint8_t>(code & 255));
        i += n;
    }
    return out;
}

int GbkCode(std::string_view ch) {
    std::unique_ptr<Converter> conv;
    return GbkCodeOf(ch, conv);
}

std::string CharFromGbkCode(int code) {
    // Accepts codes held as signed 16-bit numbers: -10544 becomes 54992, which is 0xD6D0.
    if (code < 0) code &= 0xFFFF;
    if (code < 0x80) return std::string(1, static_cast<char>(code));
    uint8_t bytes[2] = {static_cast<uint8_t>(code >> 8), static_cast<uint8_t>(code & 255)};
    if (code < 0x100) return GbkToUtf8(std::span<const uint8_t>(bytes + 1, 1));
    return GbkToUtf8(bytes);
}

size_t DisplayColumns(std::string_view s) {
    size_t cols = 0;
    for (const std::string& ch : SplitChars(s))
        cols += GbkCode(ch) < 256 ? 1 : 2;
    return cols;
}

std::string CharFromByte(uint8_t b) {
    // The byte is taken as a code point, not as GBK: 0xE9 gives U+00E9, where GbkByteChar gives
    // U+FFFD.
    return CharFromCode(b);
}

int SingleByteCode(std::string_view ch) {
    // Decided on the first byte: a character of several bytes (an overlong form of an ASCII
    // character among them) or a stray byte of 0x80 or more has no one-byte code.
    if (ch.empty()) return 0;
    auto b = static_cast<unsigned char>(ch[0]);
    return b < 0x80 ? b : -1;
}

std::string TrimLeft(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    return std::string(s.substr(i));
}

std::string TrimRight(std::string_view s) {
    size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ')
        --n;
    return std::string(s.substr(0, n));
}

std::string Trim(std::string_view s) {
    // TrimRight's temporary lives until the whole expression ends, and TrimLeft returns a copy, so
    // no view outlives its text.
    return TrimLeft(TrimRight(s));
}

std::string FoldCase(std::string_view s) {
    std::string out(s);
    for (char& ch : out)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace plat
