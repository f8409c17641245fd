#pragma once
// The conversion of a number's text, once a scanner has cut it out and completed it.

#include <string_view>

// Reads text as a decimal number: an optional sign, digits with at most one decimal point, and
// an optional exponent introduced by one of the letters in exponents, itself with an optional
// sign. Trailing blanks are allowed. False when the text is no such number or its value lies
// beyond single precision; value is then unchanged or meaningless.
bool ConvertDecimal(std::string_view text, std::string_view exponents, float& value);

// The same text in double precision, as typed: a value is judged on it where single precision
// would round a fraction away (31.0000001 is no whole day). False when the text is no number.
bool ConvertDecimal(std::string_view text, std::string_view exponents, double& value);
