#include "chat/word_filter.h"

#include <array>
#include <string_view>

namespace {

// The words in the order of their removal. The first five places (names of persons and of a
// group) are kept empty: an empty place removes nothing.
constexpr std::array<std::string_view, 15> kFilteredWords = {
    "",         "",     "",   "",     "",     "他妈的", "她妈的", "它妈的",
    "婊子养的", "婊子", "淫", "色情", "黄色", "shit",   "fuck",
};

// One pass: every occurrence found from the start, left to right, removed; what a removal joins
// together is not looked at again in this pass.
std::string RemoveAll(const std::string& text, std::string_view word) {
    std::string out;
    size_t from = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, from)) {
        out.append(text, from, at - from);
        from = at + word.size();
    }
    out.append(text, from, std::string::npos);
    return out;
}

}  // namespace

std::string FilterChat(const std::string& text) {
    std::string out = text;
    for (std::string_view word : kFilteredWords) {
        if (!word.empty()) out = RemoveAll(out, word);
    }
    return out;
}
