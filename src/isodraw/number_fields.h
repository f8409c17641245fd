#pragma once
// Reals as the files of the chain hold them: blank-separated in free-format lines, or in the
// fixed columns of a formatted record.

#include <cstddef>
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

// Columns first .. first + width - 1 (1-based) of a record, blanks trimmed; columns past the end
// of the record count as blank.
std::string_view FixedField(std::string_view record, std::size_t first, std::size_t width);

}  // namespace isodraw
