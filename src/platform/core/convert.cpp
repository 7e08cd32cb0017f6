#include "platform/core/convert.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace plat {
namespace {

// Length of the longest numeric prefix of s (after leading blanks have been removed).
size_t NumericPrefix(std::string_view s) {
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digits = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
        ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
            ++i, ++digits;
    }
    if (digits == 0) return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        size_t expDigits = 0;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j])))
            ++j, ++expDigits;
        if (expDigits > 0) i = j;
    }
    return i;
}

std::optional<double> ParseRadix(std::string_view s) {
    if (s.size() < 3 || s[0] != '&') return std::nullopt;
    int base = 0;
    if (s[1] == 'H' || s[1] == 'h') base = 16;
    if (s[1] == 'O' || s[1] == 'o') base = 8;
    if (base == 0) return std::nullopt;
    long long v = 0;
    for (size_t i = 2; i < s.size(); ++i) {
        int d = std::isdigit(static_cast<unsigned char>(s[i]))
                    ? s[i] - '0'
                    : (std::isxdigit(static_cast<unsigned char>(s[i]))
                           ? std::tolower(static_cast<unsigned char>(s[i])) - 'a' + 10
                           : 99);
        if (d >= base) return std::nullopt;
        v = v * base + d;
        if (v > 0xFFFFFFFFLL) return std::nullopt;
    }
    // Four hex digits or fewer are a 16-bit value, more a 32-bit one, both two's complement.
    if (s.size() - 2 <= 4 && base == 16 && v > 0x7FFF) return static_cast<double>(v - 0x10000);
    if (v > 0x7FFFFFFF) return static_cast<double>(v - 0x100000000LL);
    return static_cast<double>(v);
}

}  // namespace

std::optional<double> ParseNumber(std::string_view text) {
    std::string s = Trim(text);
    if (s.empty()) return std::nullopt;
    if (s[0] == '&') return ParseRadix(s);
    size_t n = NumericPrefix(s);
    if (n == 0 || n != s.size()) return std::nullopt;
    return std::strtod(s.c_str(), nullptr);
}

double LeadingNumber(std::string_view text) {
    std::string s;
    for (char ch : text) {
        if (ch != ' ' && ch != '\t') s += ch;  // Val skips blanks anywhere
    }
    if (!s.empty() && s[0] == '&') {
        auto r = ParseRadix(s);
        return r ? *r : 0.0;
    }
    size_t n = NumericPrefix(s);
    if (n == 0) return 0.0;
    return std::strtod(s.substr(0, n).c_str(), nullptr);
}

double RoundHalfEven(double v) {
    return std::nearbyint(v);
}

int16_t ToInt16(double v) {
    double r = RoundHalfEven(v);
    if (!(r >= -32768.0 && r <= 32767.0)) throw RuntimeError(RuntimeError::kOverflow, "overflow");
    return static_cast<int16_t>(r);
}

int16_t ToInt16(std::string_view text) {
    auto v = ParseNumber(text);
    if (!v) throw RuntimeError(RuntimeError::kTypeMismatch, "type mismatch");
    return ToInt16(*v);
}

int32_t ToInt32(double v) {
    double r = RoundHalfEven(v);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) {
        throw RuntimeError(RuntimeError::kOverflow, "overflow");
    }
    return static_cast<int32_t>(r);
}

int32_t ToInt32(std::string_view text) {
    auto v = ParseNumber(text);
    if (!v) throw RuntimeError(RuntimeError::kTypeMismatch, "type mismatch");
    return ToInt32(*v);
}

double ToDouble(std::string_view text) {
    auto v = ParseNumber(text);
    if (!v) throw RuntimeError(RuntimeError::kTypeMismatch, "type mismatch");
    return *v;
}

std::string NumberText(double v) {
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", v);
        return buf;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

}  // namespace plat
