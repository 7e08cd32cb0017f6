/*
 * Turns the phrase list into GBK bytes one line at a time, dropping comment lines and giving up at
 * the first line that does not convert.
 */
#include "chat_ini.h"

#include <iconv.h>

#include <sstream>

namespace soundgen {
namespace {

constexpr const char* kHeader = "; The quick phrases of the table client, made by the build.\r\n";

bool AppendGbk(const std::string& utf8, std::vector<uint8_t>& out) {
    iconv_t cd = iconv_open("GBK", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    std::string in = utf8;
    // A GBK character takes at most two bytes and a UTF-8 one at least one, so twice the input is
    // enough.
    std::vector<char> buffer(in.size() * 2 + 4);
    char* inp = in.data();
    size_t inLeft = in.size();
    char* outp = buffer.data();
    size_t outLeft = buffer.size();
    const size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
    iconv_close(cd);
    if (r == static_cast<size_t>(-1) || inLeft != 0) return false;
    out.insert(out.end(), buffer.data(), outp);
    return true;
}

}  // namespace

std::optional<std::vector<uint8_t>> ChatIniBytes(const std::string& utf8) {
    std::vector<uint8_t> out(kHeader, kHeader + std::char_traits<char>::length(kHeader));
    std::istringstream in(utf8);
    for (std::string line; std::getline(in, line);) {
        // Lines that end in CRLF lose the CR here, as both bytes are added again below.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == ';') continue;
        if (!AppendGbk(line + "\r\n", out)) return std::nullopt;
    }
    return out;
}

}  // namespace soundgen
