#pragma once
// Text laid out in display columns, where a double-byte character of the GBK code page counts two.
#include <cstdint>
#include <string>

#include "platform/ui/controls.h"

// Adds text to the list in pieces of at most width display columns (a double-byte character
// counts two; one that crosses the limit stays in its piece), each with a space before it.
void AddWrappedText(plat::ListBox& list, const std::string& text, int16_t width);
// Whether the first character of c has a one-byte code in the GBK code page.
bool IsSingleByteChar(const std::string& c);
// s preceded by spaces up to n characters.
std::string PadLeft(const std::string& s, int16_t n);
