/*
 * Builds the console message for a table request beyond its limit, in one of two layouts, then
 * ends the run. The stop line repeats the table and limit, with the description's padding trimmed.
 */
#include "mechanism/overflow_report.h"

#include <algorithm>
#include <string>

#include "common/field_format.h"
#include "common/program_stop.h"
#include "reader/stop_lines.h"

namespace {

constexpr Format kThreeLines(
    R"~(1X, "ERROR--> Too many ", A, " requested." / " Current limit is ", I3 / A, A20)~");
constexpr Format kTwoLines(
    R"~(1X, "ERROR--> Too many ", A, "requested.  Current limit is ", I3 / 1X, A, A20)~");

// The description as an Aw field shows it: right-aligned when shorter, cut when longer.
std::string InField(std::string_view text, int width) {
  // A negative width counts as zero; cast unclamped, it would become a huge size and a huge
  // padding.
  std::size_t w = static_cast<std::size_t>(std::max(width, 0));
  if (text.size() >= w) return std::string(text.substr(0, w));
  // "species" in width 10 gets three blanks in front; in width 4 it was cut to "spec" above.
  return std::string(w - text.size(), ' ') + std::string(text);
}

}  // namespace

void WriteOverflowReport(TextOut& console, const OverflowText& text) {
  std::string what = InField(text.description, text.description_width);
  if (text.layout == OverflowLayout::ThreeLines) {
    std::string_view advice = text.your_request
                                  ? " Either limit your request or recompile and increase"
                                  : " Either limit request or recompile and increase";
    Write(console, kThreeLines, {std::string_view(what), text.limit, advice, text.limit_name});
  } else {
    // No leading blank here, since kTwoLines supplies it with 1X; kThreeLines has none before its
    // advice.
    std::string_view advice = text.your_request
                                  ? "Either limit your request or recompile and increase"
                                  : "Either limit request or recompile and increase";
    Write(console, kTwoLines, {std::string_view(what), text.limit, advice, text.limit_name});
  }
}

void StopOnOverflow(const Reader& r, const OverflowText& text) {
  WriteOverflowReport(*r.console, text);
  std::string_view what = text.description;
  // An all-blank description gives npos, which min turns into the full length, leaving an empty
  // view.
  what.remove_prefix(std::min(what.find_first_not_of(' '), what.size()));
  // For an empty view npos + 1 wraps to 0, so the result stays empty.
  what = what.substr(0, what.find_last_not_of(' ') + 1);
  StopAt(" *** Array overflow ***", Here(r),
         "more " + std::string(what) + " than the limit of " + std::to_string(text.limit));
}
