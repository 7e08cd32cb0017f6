#pragma once
// Text as the program handles it: UTF-8 strings counted in characters, the GBK code page (936)
// of the game's text on the wire and of the display-column rules, and the conversions between.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Characters (Unicode code points) of a UTF-8 string. Malformed bytes count as one character
// each.
size_t CharCount(std::string_view utf8);
std::vector<std::string> SplitChars(std::string_view utf8);
// The first n characters (all of them when there are fewer).
std::string LeftChars(std::string_view utf8, size_t n);
// n characters from the 0-based character position start.
std::string MidChars(std::string_view utf8, size_t start, size_t n = std::string::npos);
// The code point of the first character, 0 for an empty string.
int CharCode(std::string_view utf8);
// UTF-8 of one code point.
std::string CharFromCode(int codePoint);

// GBK conversions. Bytes that do not decode become U+FFFD; characters the code page cannot
// represent become "?".
std::string GbkToUtf8(std::span<const uint8_t> gbk);
std::vector<uint8_t> Utf8ToGbk(std::string_view utf8);
// The GBK code of the first character: 0-255 for a one-byte character, lead * 256 + trail for
// a two-byte one; a character the code page cannot represent has the code of "?" (63).
int GbkCode(std::string_view utf8Char);
// The character whose GBK code is given (a byte, or lead * 256 + trail).
std::string CharFromGbkCode(int code);
// The double-byte GBK character of a lead and a trail byte; U+FFFD when the pair is none.
std::string GbkPairChar(uint8_t lead, uint8_t trail);
// A byte taken alone as a GBK character: ASCII below 0x80; U+FFFD for a byte that only starts
// a double-byte character.
std::string GbkByteChar(uint8_t b);
// Display columns: a one-byte character counts one, a two-byte character two.
size_t DisplayColumns(std::string_view utf8);
// The character a single byte stands for when a byte is taken as one character (names and
// tickets): ASCII below 0x80, the Latin-1 character otherwise.
std::string CharFromByte(uint8_t b);
// The one-byte code of a character, or -1 when it needs more than one byte (or is no valid
// UTF-8).
int SingleByteCode(std::string_view utf8Char);

// Blanks removed at both ends (spaces only, as the program's trim does).
std::string Trim(std::string_view s);
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);
// ASCII case-insensitive comparison.
bool EqualsNoCase(std::string_view a, std::string_view b);
// The text with its ASCII capitals made small: two texts are EqualsNoCase when these are equal.
std::string FoldCase(std::string_view s);

}  // namespace plat
