#pragma once
// The numbers of the isopleth data file, read as formatted input reads an F or E field. Every
// program reads them the same way, so that a file one of them takes is taken by all of them
// with the same values.

#include <cstdint>
#include <string_view>

#include "isofile/iso_layout.h"

enum class FieldStatus : std::uint8_t {
  Read,
  Blank,  // nothing but blanks: no program takes a missing value for a zero
  Bad,    // no number, or one beyond single precision
};

struct IsoNumber {
  FieldStatus status = FieldStatus::Bad;
  float value = 0.0f;
};

// The columns of place in record; columns past the end of the record are not there (a record
// is as long as its last non-blank column, so they count as blanks).
std::string_view FieldText(std::string_view record, const FieldPlace& place);

// The number of an F or E field with the given decimals. Blanks (and tabs) are ignored wherever
// they stand; a number without a point has its last decimals digits behind one (1234 in an
// E13.4 field is 0.1234); the exponent may follow E, D or Q (in either case) or be written as
// its sign alone (0.1234-02, as an E field writes exponents beyond 99). A value too small for
// single precision is 0.
IsoNumber ReadIsoNumber(std::string_view field, std::int32_t decimals);
