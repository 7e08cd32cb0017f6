#pragma once
// Number conversions with the program's rules: whole numbers round half to even, a text that is
// no number or a value out of range is a run-time error.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

// The text as a number: blanks around it allowed, an optional sign, digits with an optional
// decimal point and exponent, or &H / &O prefixed whole numbers. nullopt when it is no number.
std::optional<double> ParseNumber(std::string_view text);
// The leading numeric part of a text (0 when there is none), as Val reads it.
double LeadingNumber(std::string_view text);
// Rounds half to even.
double RoundHalfEven(double v);
// A 16-bit whole number from text, rounded half to even; run-time error 13 when the text is no
// number and 6 when it lies outside -32768..32767.
int16_t ToInt16(std::string_view text);
int16_t ToInt16(double v);
// A 32-bit whole number, the same way.
int32_t ToInt32(std::string_view text);
int32_t ToInt32(double v);
// A floating-point number from text; run-time error 13 when the text is no number.
double ToDouble(std::string_view text);
// Decimal text of a number as the program prints numbers (no trailing ".0").
std::string NumberText(double v);

}  // namespace plat
