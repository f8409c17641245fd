#pragma once
// The report every fixed table gives when a request would exceed it, and the stop that follows.

#include <string_view>

#include "common/text_out.h"
#include "reader/command_reader.h"

enum class OverflowLayout {
  // "ERROR--> Too many <what> requested." / " Current limit is <n>" / " Either limit ...<name>"
  ThreeLines,
  // "ERROR--> Too many <what>requested.  Current limit is <n>" / " Either limit ...<name>"
  TwoLines,
};

struct OverflowText {
  std::string_view description;  // the table, right-aligned (or cut) in description_width
  int description_width = 20;
  int limit = 0;
  std::string_view limit_name;  // right-aligned in 20 columns
  OverflowLayout layout = OverflowLayout::ThreeLines;
  // The photolysis table words its last line " Either limit your request ...".
  bool your_request = false;
};

// Writes the report to the console.
void WriteOverflowReport(TextOut& console, const OverflowText& text);

// Writes the report to the reader's console and stops the run with " *** Array overflow ***",
// then the line where the request was read.
[[noreturn]] void StopOnOverflow(const Reader& r, const OverflowText& text);
