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

// The items of a free-format line: separated by blanks, tabs or commas.
std::vector<std::string_view> FreeFields(std::string_view line);

// Columns first .. first + width - 1 (1-based) of a record, blanks trimmed; columns past the end
// of the record count as blank.
std::string_view FixedField(std::string_view record, std::size_t first, std::size_t width);

}  // namespace isodraw
