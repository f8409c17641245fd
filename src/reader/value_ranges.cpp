/*
 * Judges a number just read against its entry in the range table, then returns a usable value,
 * warns, or throws ProgramStop. Besides the value to judge, the checks lean on what the Reader
 * still holds: realexact for whether the number is whole, numtyped for the message and tokenmark
 * for the place. They must therefore run before another number is read, or the message would name
 * the wrong one. Refusals, warnings and the Markdown reference share the wording that BoundsText
 * makes from the entry.
 */
#include "reader/value_ranges.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "common/convert.h"
#include "common/printable.h"
#include "common/program_stop.h"

namespace {

// A bound as it is written in the table: fixed notation, no more digits than it needs.
std::string BoundText(float v) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

// A tolerance as the table writes it: 0.01, 0.1.
std::string ToleranceText(float v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6);
  return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

// Pads to four digits, so 45 reads 0045; the length is compared first because 4 minus a longer
// size would wrap around in an unsigned type.
std::string ClockText(float v) {
  std::string digits = std::to_string(static_cast<std::int32_t>(v));
  return std::string(digits.size() < 4 ? 4 - digits.size() : 0, '0') + digits;
}

// The number the reader read last, as it was typed.
std::string TypedNumber(const Reader& r) {
  std::string text(r.numtyped.Trimmed());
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
  // A MET TEMP of 400 gives "MET TEMP=400 is out of range: allowed 220 to 330 K"; RefuseInput puts
  // the place in front.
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

namespace {

// An open low bound refuses the bound itself: 0 fails for AccuEps, while 10 passes for MetMixing.
bool InBounds(const ValueRange& range, float v) {
  if (std::isnan(v)) return false;
  if (range.lowopen ? !(v > range.low) : !(v >= range.low)) return false;
  return v <= range.high;
}

// Clock entries leave the whole flag false, so their kind has to be tested as well.
bool TakesWhole(const ValueRange& range) {
  return range.kind == RangeKind::Clock || range.whole;
}

}  // namespace

// Takes no account of the tolerance: 799.995 is refused here for TimeStart, while CheckWhole takes
// it as 800.
bool Allows(const ValueRange& range, float v) {
  return InBounds(range, v) && !(TakesWhole(range) && std::trunc(v) != v);
}

std::string WholeText(float tolerance) {
  if (!(tolerance > 0.0f)) return "a whole number";
  return "a whole number or within " + ToleranceText(tolerance) + " of one";
}

namespace {

// The allowed values, the unit written after the numbers or left to a column of its own.
std::string BoundsText(const ValueRange& range, bool withunit) {
  if (range.kind == RangeKind::Clock) {
    return ClockText(range.low) + " to " + ClockText(range.high) + " (HHMM, " +
           WholeText(range.tolerance) + ")";
  }
  std::string text;
  const bool nolow = std::isinf(range.low);
  const bool nohigh = std::isinf(range.high);
  // The infinite sides choose the words: DravFutureO3 gives "up to 1 ppm", AccuTension "above 0",
  // CalcTst "1 or more minutes"; with both bounds finite, DravRatio gives "above 0 up to 1000".
  if (nolow) {
    text = nohigh ? "any value" : "up to ";
  } else {
    if (range.lowopen) text = "above ";
    text += BoundText(range.low);
    if (nohigh && !range.lowopen) text += " or more";
    if (!nohigh) text += range.lowopen ? " up to " : " to ";
  }
  if (!nohigh) text += BoundText(range.high);
  if (withunit && !range.unit.empty()) {
    text += ' ';
    text += range.unit;
  }
  if (range.whole) text += ", " + WholeText(range.tolerance);
  return text;
}

}  // namespace

std::string AllowedText(const ValueRange& range) {
  return BoundsText(range, true);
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

bool TypedWhole(const Reader& r) {
  return std::trunc(r.realexact) == r.realexact;
}

std::optional<std::int32_t> WholeOf(const Reader& r, float tolerance) {
  const double typed = r.realexact;
  // Keeps the casts below within 32 bits; written as a negated comparison, it turns NaN away too.
  if (!(std::fabs(typed) < 1.0e9)) return std::nullopt;
  if (std::trunc(typed) == typed) return static_cast<std::int32_t>(typed);
  if (!(tolerance > 0.0f)) return std::nullopt;
  // The cut as the documents make it, in single precision; it is taken only where it lands on
  // the whole number the value was meant for, not on the one below.
  const std::int32_t cut = TruncToInt(r.realval + tolerance);
  // With a tolerance of 0.01, 799.995 becomes 800.005 and is cut to 800, which lies 0.005 away and
  // is taken; 799.5 is cut to 799, 0.5 away, and gives nothing.
  if (std::fabs(static_cast<double>(cut) - typed) < static_cast<double>(tolerance)) return cut;
  return std::nullopt;
}

std::int32_t CheckWhole(Reader& r, ValueId id, std::string_view label) {
  const ValueRange& range = RangeOf(id);
  const float v = r.realval;
  const std::optional<std::int32_t> whole = WholeOf(r, range.tolerance);
  // The bounds judge the value before the cut: 2400.005 for TimeEnd is refused although WholeOf
  // gives 2400.
  if (!InBounds(range, v)) {
    // An IsopNalr of 130 comes back as 121 with a warning, but 130.5 stops the run, since the
    // fraction is refused before the cap applies.
    if (range.kind == RangeKind::Capped && v > range.high) {
      if (!whole) Refuse(r, range, label, {}, "is not a whole number");
      return static_cast<std::int32_t>(LimitValue(r, id, v, label));
    }
    Refuse(r, range, label, {},
           range.kind == RangeKind::Clock ? "is not a clock time" : "is out of range");
  }
  if (TakesWhole(range) && !whole) Refuse(r, range, label, {}, "is not a whole number");
  // With no whole number at this point the entry is one that takes fractions, and the value is cut
  // toward zero: 2.7 gives 2.
  return whole ? *whole : static_cast<std::int32_t>(v);
}

float LimitValue(Reader& r, ValueId id, float v, std::string_view label) {
  const ValueRange& range = RangeOf(id);
  if (Allows(range, v)) return v;
  // NaN is replaced by the low bound, because clamp cannot place it between the bounds.
  const float limited = std::isnan(v) ? range.low : std::clamp(v, range.low, range.high);
  const std::string outside = range.kind == RangeKind::Capped
                                  ? " is more than " + BoundText(range.high)
                                  : " is outside " + AllowedText(range);
  Warn(r, Subject(r, range, label) + outside + ": " + BoundText(limited) + " is used");
  return limited;
}

std::int32_t CheckCount(Reader& r, std::string_view fixed, std::string_view what, std::int32_t low,
                        float tolerance) {
  const std::optional<std::int32_t> n = WholeOf(r, tolerance);
  // The low bound is held against the typed number, not the cut one: with low 1 and tolerance
  // 0.01, 0.995 is cut to 1 and still refused.
  if (n && r.realexact >= static_cast<double>(low)) return *n;
  const std::string why = std::string(what) + " " + TypedNumber(r) +
                          " is no count: " + WholeText(tolerance) + ", " + std::to_string(low) +
                          " or more";
  if (fixed.empty()) throw ProgramStop(ErrLine(r.tokenmark, why));
  StopAt(fixed, r.tokenmark, why);
}

void RefuseInput(Reader& r, std::string_view text) {
  throw ProgramStop(ErrLine(r.tokenmark, text));
}

std::string ValueRangesMarkdown() {
  std::string out =
      "| Option | Keyword | Unit | Allowed | Why |\n"
      "|---|---|---|---|---|\n";
  for (const ValueRange& range : valueranges) {
    // The unit has a column of its own here, so it is left out of the allowed text.
    std::string allowed = BoundsText(range, false);
    if (range.kind == RangeKind::Limited) allowed += ", limited with a warning";
    if (range.kind == RangeKind::Capped) allowed += "; more is taken as the bound with a warning";
    std::string why(range.why);
    if (!range.convention.empty()) why += "; " + std::string(range.convention);
    out += "| " + Cell(range.option) + " | " + Cell(range.keyword) + " | " + Cell(range.unit) +
           " | " + Cell(allowed) + " | " + Cell(why) + " |\n";
  }
  return out;
}
