/*
 * Judges values just read from a command file against the range table and words the refusals and
 * warnings. A checker fetches the entry by id and asks Allows; on failure it throws through
 * RefuseInput or, in LimitValue, warns and returns a bound. Messages take the number and its place
 * from the reader's numtyped and tokenmark, so a check must run before another word or number is
 * read.
 */
#include "reader/value_ranges.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "common/printable.h"
#include "common/program_stop.h"

namespace {

// A bound as it is written in the table: fixed notation, no more digits than it needs.
std::string BoundText(float v) {
  char buf[64];
  // Without a precision to_chars gives the shortest digits that read back as the same float, so
  // 0.3f prints as 0.3 and not as its longer binary value.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

std::string ClockText(float v) {
  std::string digits = std::to_string(static_cast<std::int32_t>(v));
  return std::string(digits.size() < 4 ? 4 - digits.size() : 0, '0') + digits;
}

// The number the reader read last, as it was typed.
std::string TypedNumber(const Reader& r) {
  std::string text(r.numtyped.Trimmed());
  // For a blank text find_first_not_of gives npos; min turns that into the length and the whole
  // text is erased.
  text.erase(0, std::min(text.find_first_not_of(' '), text.size()));
  return Printable(text);
}

std::string Subject(const Reader& r, const ValueRange& range, std::string_view label) {
  return std::string(range.option) + " " + std::string(label.empty() ? range.keyword : label) +
         "=" + TypedNumber(r);
}

std::string WherePrefix(const Reader& r) {
  std::string place = PlaceText(r.tokenmark);
  return place.empty() ? "" : place + ": ";
}

[[noreturn]] void Refuse(Reader& r, const ValueRange& range, std::string_view label,
                         std::string_view suffix, std::string_view problem) {
  // With 95 typed for LAT and no label or suffix: PLACE LAT=95 is out of range: allowed -90 to 90
  // degrees; north positive.
  std::string text = Subject(r, range, label) + std::string(suffix) + " " + std::string(problem) +
                     ": allowed " + AllowedText(range);
  if (!range.convention.empty()) text += "; " + std::string(range.convention);
  RefuseInput(r, text);
}

void Warn(Reader& r, const std::string& text) {
  const std::string line = " *** WARNING *** " + WherePrefix(r) + text;
  if (r.console != nullptr) r.console->Line(line);
  if (r.report != nullptr) r.report->Line(line);
}

// A cell of the reference table: "|" would end it.
std::string Cell(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '|') out += '\\';
    out += c;
  }
  return out;
}

}  // namespace

bool Allows(const ValueRange& range, float v) {
  if (std::isnan(v)) return false;
  if (range.lowopen ? !(v > range.low) : !(v >= range.low)) return false;
  if (!(v <= range.high)) return false;
  if (range.kind == RangeKind::Clock) {
    // The bounds are tested first, so for the table's clock entries the cast cannot overflow. 1260
    // fails for its 60 minutes, 830.5 because it is not whole.
    const auto clock = static_cast<std::int64_t>(v);
    if (static_cast<float>(clock) != v || clock % 100 >= 60) return false;
  }
  return true;
}

std::string AllowedText(const ValueRange& range) {
  if (range.kind == RangeKind::Clock) {
    return ClockText(range.low) + " to " + ClockText(range.high) + " (HHMM, minutes below 60)";
  }
  std::string text;
  // An infinite bound is not printed: -inf to 1 ppm reads "up to 1 ppm", and an open 0 to inf
  // reads "above 0".
  const bool nolow = std::isinf(range.low);
  const bool nohigh = std::isinf(range.high);
  if (nolow) {
    text = nohigh ? "any value" : "up to ";
  } else {
    if (range.lowopen) text = "above ";
    text += BoundText(range.low);
    if (nohigh && !range.lowopen) text += " or more";
    if (!nohigh) text += range.lowopen ? " up to " : " to ";
  }
  if (!nohigh) text += BoundText(range.high);
  if (!range.unit.empty()) {
    text += ' ';
    text += range.unit;
  }
  return text;
}

std::string PlaceText(const SourceMark& mark) {
  if (mark.line <= 0) return "";
  return Printable(mark.file) + " line " + std::to_string(mark.line);
}

std::string ValueText(float v) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6);
  return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

void CheckValue(Reader& r, ValueId id, float v, std::string_view label, std::string_view suffix) {
  const ValueRange& range = RangeOf(id);
  if (!Allows(range, v)) Refuse(r, range, label, suffix, "is out of range");
}

void CheckClock(Reader& r, ValueId id, std::int32_t clock, std::string_view label) {
  const ValueRange& range = RangeOf(id);
  // A clock beyond 2^24 may round as a float, but it stays far above the table's highest clock
  // bound of 2400.
  if (!Allows(range, static_cast<float>(clock))) {
    Refuse(r, range, label, {}, "is not a clock time");
  }
}

float LimitValue(Reader& r, ValueId id, float v, std::string_view label) {
  const ValueRange& range = RangeOf(id);
  if (Allows(range, v)) return v;
  // std::clamp would hand a NaN back, so NaN takes the low bound. A humidity of 120 becomes 100.
  // The Limited entries include both bounds, so the result is itself allowed.
  const float limited = std::isnan(v) ? range.low : std::clamp(v, range.low, range.high);
  Warn(r, Subject(r, range, label) + " is outside " + AllowedText(range) + ": " +
              BoundText(limited) + " is used");
  return limited;
}

void RefuseInput(Reader& r, std::string_view text) {
  throw ProgramStop(" Err: " + WherePrefix(r) + std::string(text));
}

std::string ValueRangesMarkdown() {
  std::string out =
      "| Option | Keyword | Unit | Allowed | Why |\n"
      "|---|---|---|---|---|\n";
  for (const ValueRange& range : valueranges) {
    std::string allowed = AllowedText(range);
    if (!range.unit.empty() && range.kind != RangeKind::Clock) {
      // The unit has a column of its own, so it is cut off with the space before it: "0 to 10 ppm"
      // becomes "0 to 10". AllowedText adds no unit to a clock entry, hence the exception.
      allowed.resize(allowed.size() - range.unit.size() - 1);
    }
    if (range.kind == RangeKind::Limited) allowed += ", limited with a warning";
    std::string why(range.why);
    if (!range.convention.empty()) why += "; " + std::string(range.convention);
    out += "| " + Cell(range.option) + " | " + Cell(range.keyword) + " | " + Cell(range.unit) +
           " | " + Cell(allowed) + " | " + Cell(why) + " |\n";
  }
  return out;
}
