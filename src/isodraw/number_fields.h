#pragma once
// Reals as the free-format files of the chain hold them, blank-separated on their lines (the
// fixed columns of the isopleth data file have a reader of their own).

#include <optional>
#include <string_view>
#include <vector>

namespace isodraw {

// A real written by a program of the chain: a plain or exponent form, a leading sign, a Fortran
// D exponent. Anything else, and infinities or NaNs, give nothing.
std::optional<double> ParseReal(std::string_view token);

// The single-precision value as the decimal a file would show for it: the shortest one that
// reads back as the same float (0.14f gives 0.14, not 0.14000000059604645).
double AsWritten(float v);

// The items of a free-format line: separated by blanks, tabs or commas.
std::vector<std::string_view> FreeFields(std::string_view line);

}  // namespace isodraw
