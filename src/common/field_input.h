#pragma once
// Reading fixed-column records written in the field notation: the real in columns of a record,
// as formatted input takes it (blanks ignored, a record shorter than its fields padded with
// blanks, a field without a decimal point given its decimals by the format).

#include <optional>
#include <string_view>

// The real in columns first .. first + width - 1 (1-based) of record, read as an Fw.d or Ew.d
// field with d = decimals. An all-blank field is 0; a field that is no number gives nothing.
std::optional<float> ReadRealField(std::string_view record, int first, int width, int decimals);
