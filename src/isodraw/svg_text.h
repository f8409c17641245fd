#pragma once
// Texts and numbers as they go into the SVG: escaped for XML and valid UTF-8 whatever the input
// file held, numbers in the C locale with no more digits than the page needs.

#include <string>
#include <string_view>

namespace isodraw {

// The text for XML character data or an attribute value: &, <, >, " and ' escaped; control
// characters become blanks; bytes that are not UTF-8 are taken as Latin-1, as older files are
// written.
std::string XmlEscaped(std::string_view text);

// A page coordinate or length: at most two decimals, no trailing zeros.
std::string SvgNumber(double v);

// A value with exactly this many decimals (tick labels).
std::string FixedDecimals(double v, int decimals);

// A value for a reader's eye, to three significant digits without trailing zeros (0.25, 8,
// 0.123, 56.9).
std::string ShortNumber(double v);

}  // namespace isodraw
