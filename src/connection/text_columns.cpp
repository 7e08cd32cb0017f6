/*
 * Cuts text into list lines by GBK display columns, and pads strings by character count rather
 * than by columns.
 */
#include "connection/text_columns.h"

#include <vector>

#include "platform/core/errors.h"
#include "platform/core/text.h"

bool IsSingleByteChar(const std::string& c) {
    if (c.empty()) throw plat::RuntimeError(plat::RuntimeError::kInvalidCall, "empty character");
    return plat::GbkCode(plat::LeftChars(c, 1)) < 256;
}

void AddWrappedText(plat::ListBox& list, const std::string& text, int16_t width) {
    std::vector<std::string> chars = plat::SplitChars(text);
    size_t n = 0;
    // A NUL character ends the text early; with nothing before it, no item is added.
    while (n < chars.size() && chars[n] != std::string(1, '\0'))
        ++n;
    if (n == 0) return;
    int columns = 0;
    std::string piece;
    for (size_t i = 0; i < n; ++i) {
        piece += chars[i];
        columns += IsSingleByteChar(chars[i]) ? 1 : 2;
        // At width 4, "abc中d" counts 3 after c and 5 after 中, so the pieces are "abc中" and "d".
        if (i == n - 1 || columns >= width) {
            list.AddItem(" " + piece);
            piece.clear();
            columns = 0;
        }
    }
}

std::string PadLeft(const std::string& s, int16_t n) {
    size_t len = plat::CharCount(s);
    // Returning here keeps the unsigned subtraction below from wrapping.
    if (n <= 0 || len >= static_cast<size_t>(n)) return s;
    return std::string(static_cast<size_t>(n) - len, ' ') + s;
}
