#pragma once
// The allowed ranges of the values a command file gives, in one table. Every option reader
// judges a value against its entry as soon as the value has been read, while the line it came
// from is still known; the planner's reference of the ranges is made from the same table.

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "reader/command_reader.h"
#include "reader/stop_lines.h"

enum class RangeKind : std::uint8_t {
  Refused,  // a value outside the range stops the run
  Limited,  // a value outside is taken at the nearer bound, with a warning
  Capped,   // below the range stops the run, above is taken at the high bound with a warning
  Clock,    // a clock time HHMM, a whole number between the bounds; outside stops the run
};

enum class ValueId : std::uint8_t {
  TimeStart,
  TimeEnd,
  PlaceLat,
  PlaceLon,
  PlaceTz,
  PlaceYear,
  PlaceMonth,
  PlaceDay,
  AccuEps,
  AccuTension,
  AccuWidth,
  MetTemp,
  MetPres,
  MetWater,
  MetRh,
  MetMixing,
  MetTin,
  MetTfi,
  MetMhi,
  MetMhf,
  BounReac,
  BounIfr,
  BounEfr,
  BounTranO3,
  BounTranVoc,
  BounTranNox,
  BounTranCo,
  BounInit,
  BounAloft,
  BounDepo,
  EmisValue,
  MassWeight,
  MassLevel,
  MassValue,
  CalcVoc,
  CalcNox,
  CalcCo,
  CalcTin,
  CalcTst,
  CalcTav,
  DravO3,
  DravRatio,
  DravVoc,
  DravNox,
  DravCo,
  DravDeln,
  DravDelc,
  DravFutureO3,
  DravFutureVoc,
  DravFutureNox,
  DravFutureCo,
  DravVocm,
  DravNoxm,
  DravVocl,
  DravTrys,
  DravTarg,
  DravVaryO3,
  DravVaryRatio,
  DravVaryMixh,
  DravVaryO3tr,
  DravVaryVoce,
  DravVaryNoxe,
  DravVaryTemp,
  DravVaryTarg,
  DravMemb,
  DravSeed,
  IsopVoc,
  IsopNox,
  IsopCo,
  IsopNalr,
  Count
};

constexpr std::size_t valuerangecount = static_cast<std::size_t>(ValueId::Count);

struct ValueRange {
  ValueId id;
  std::string_view option;   // as the messages name it
  std::string_view keyword;  // the keyword or sub-command that gives the value
  float low;
  float high;
  bool lowopen;  // the low bound itself is refused
  std::string_view unit;
  RangeKind kind;
  std::string_view why;  // for the reference
  // A convention the user has to know to write the value; the message of a refusal says it.
  std::string_view convention;
  // The value is a whole number (a date, a count): a fraction is refused, not cut off. Clock
  // times are whole by their kind.
  bool whole = false;
  // The documented cut of a whole number: the value plus this, cut off. A value within it of a
  // whole number is taken as the cut gives it (799.995 for 800); any other fraction is refused.
  // 0 where the documents cut nothing off: only a whole number is taken.
  float tolerance = 0;
};

namespace value_range_table {

using enum ValueId;
using enum RangeKind;

inline constexpr float inf = std::numeric_limits<float>::infinity();
inline constexpr bool above = true;  // the low bound itself is refused
inline constexpr bool from = false;
inline constexpr bool whole = true;
inline constexpr bool clocktime = false;  // a clock time is whole by its kind

// The ranges are wide: nothing a real design day or chamber run needs is refused, while a value
// that the model cannot mean (a negative level, more water than air, a box of no height) stops
// the run where it is read instead of turning into numbers or a crawl far later.
inline constexpr std::array<ValueRange, valuerangecount> kRanges{{
    {TimeStart, "TIME", "start", 0, 2359, from, "HHMM", Clock,
     "start of the simulated day, local daylight time; 2400 ends a day and starts none; "
     "minutes of 60 or more carry into the hours (875 is 9:15); the day simulated is at most "
     "24 hours",
     "", clocktime, 0.01f},
    {TimeEnd, "TIME", "end", 0, 2400, from, "HHMM", Clock,
     "end of the simulated day, local daylight time; an end not after the start runs through "
     "midnight",
     "", clocktime, 0.01f},
    {PlaceLat, "PLACE", "LAT", -90, 90, from, "degrees", Refused, "a latitude", "north positive"},
    {PlaceLon, "PLACE", "LON", -180, 180, from, "degrees", Refused, "a longitude",
     "west of Greenwich positive"},
    {PlaceTz, "PLACE", "TZ", 0, 14, from, "hours", Refused,
     "no clock on Earth is more than 14 hours from Greenwich",
     "the time zone is the hours from Greenwich as a positive number; the sign of LON gives the "
     "direction (west positive)"},
    {PlaceYear, "PLACE", "YEAR", 1, 9999, from, "", Refused,
     "a calendar year; a year divisible by 4 counts as a leap year", "", whole},
    {PlaceMonth, "PLACE", "MONTH", 1, 12, from, "", Refused, "a month", "", whole},
    {PlaceDay, "PLACE", "DAY", 1, 31, from, "", Refused,
     "a day its month has: 29 February only in a year divisible by 4", "", whole},
    {AccuEps, "ACCU", "AC", 0, 1, above, "", Refused,
     "the relative error allowed in a step of the integration: none allows no step, more than 1 "
     "controls nothing",
     ""},
    {AccuTension, "ACCU", "TEN", 0, inf, above, "", Refused,
     "the control-strategy spline divides by the tension", ""},
    {AccuWidth, "ACCU", "WID", 1, 1000, from, "columns", Refused,
     "the report is laid out for 80 or 132 columns; another width mixes the two layouts", "", whole,
     0.001f},
    {MetTemp, "MET", "TEMP", 220, 330, from, "K", Refused,
     "air near the ground, -53 to 57 degrees C; far outside, the humidity formula gives more "
     "water than air",
     ""},
    {MetPres, "MET", "PRES", 0.3f, 1.2f, from, "atm", Refused,
     "from a mountain top at 9 km to the lowest land; the water, the density of air and the MASS "
     "fractions divide by it",
     ""},
    {MetWater, "MET", "WATER", 0, 200000, from, "ppm", Refused,
     "saturated air at 57 degrees C holds about 150000 ppm", ""},
    {MetRh, "MET", "RH", 0, 100, from, "%", Limited,
     "a relative humidity, limited on purpose: a value outside is taken at the nearer bound", ""},
    {MetMixing, "MET", "MIXING", 10, 10000, from, "m", Refused,
     "a mixed layer from 10 m to the top of the troposphere; the dilution divides by the height",
     ""},
    {MetTin, "MET", "DILUTION TIN", 0, 2400, from, "HHMM", Clock,
     "start of the rise of the mixing height; before TFI", "", clocktime, 0.1f},
    {MetTfi, "MET", "DILUTION TFI", 0, 2400, from, "HHMM", Clock,
     "end of the rise; after TIN, as the growth curve describes a rise", "", clocktime, 0.1f},
    {MetMhi, "MET", "DILUTION MHI", 10, 10000, from, "m", Refused,
     "initial mixing height, as MIXING", ""},
    {MetMhf, "MET", "DILUTION MHF", 10, 10000, from, "m", Refused,
     "final mixing height, not below MHI: the growth curve describes a rising mixed layer only",
     ""},
    {BounReac, "BOUN", "REAC", 0, 1, from, "", Refused,
     "a fraction of VOC; the three sums are checked too (over 1.01 stops the run)", ""},
    {BounIfr, "BOUN", "IFR", 0, 1, from, "", Refused,
     "the NO2 fraction of the initial NOx; NO takes the rest", ""},
    {BounEfr, "BOUN", "EFR", 0, 1, from, "", Refused,
     "the NO2 fraction of the emitted NOx; NO takes the rest", ""},
    {BounTranO3, "BOUN", "TRAN O3SU, O3AL", 0, 1, from, "ppm", Refused,
     "transported ozone; more than any hourly ozone measured in ambient air", ""},
    {BounTranVoc, "BOUN", "TRAN VOCS, VOCA", 0, 100, from, "ppmC", Refused,
     "transported VOC; far above the most polluted air", ""},
    {BounTranNox, "BOUN", "TRAN NOXS, NOXA", 0, 10, from, "ppm", Refused,
     "transported NOx; far above the most polluted air", ""},
    {BounTranCo, "BOUN", "TRAN COSU, COAL", 0, 100, from, "ppm", Refused,
     "transported CO; far above the most polluted air", ""},
    {BounInit, "BOUN", "INIT", 0, 1e6f, from, "ppm", Refused,
     "an initial concentration; no species is more than the whole air", ""},
    {BounAloft, "BOUN", "ALOF", 0, 1e6f, from, "ppm", Refused,
     "a concentration aloft; no species is more than the whole air", ""},
    {BounDepo, "BOUN", "DEPO, CDEP", 0, 10, from, "cm/s", Refused,
     "a deposition velocity; the fastest to any surface are about 5 cm/s", ""},
    {EmisValue, "EMIS", "hourly values", 0, 100, from, "per hour", Refused,
     "the part of the group's initial level emitted in the hour", ""},
    {MassWeight, "MASS", "[weight]", 0, 1000, from, "g/mol", Refused,
     "a molecular weight; 0 takes the default weight of VOC, NOX or CO", ""},
    {MassLevel, "MASS", "level", 0, 1e6f, above, "ppm", Refused,
     "the group's initial level (ppmC for VOC), by which the masses are divided; no species is "
     "more than the whole air",
     ""},
    {MassValue, "MASS", "hourly values", 0, 10000, from, "kg/km2", Refused,
     "the mass emitted in the hour; 10000 kg/km2 in an hour is some 30 ppmC in a 500 m layer", ""},
    {CalcVoc, "CALC", "VOC", 0, 100, from, "ppmC", Refused,
     "the initial VOC; far above the most polluted air", ""},
    {CalcNox, "CALC", "NOX", 0, 10, from, "ppm", Refused,
     "the initial NOx; far above the most polluted air", ""},
    {CalcCo, "CALC", "CO", 0, 100, from, "ppm", Refused,
     "the initial CO; far above the most polluted air", ""},
    {CalcTin, "CALC", "PRINT TIN", 0, 1440, from, "minutes", Refused,
     "the first print time after the start (0 prints first at TST); a day has 1440 minutes", ""},
    {CalcTst, "CALC", "PRINT TST", 1, inf, from, "minutes", Refused,
     "the print interval: print times follow one another by it; a printout is labelled by its "
     "clock minute, so one a minute is the most there is to tell apart, and a day gives at most "
     "1441 printouts",
     ""},
    {CalcTav, "CALC", "PRINT TAV", 1, 8, from, "hours", Refused,
     "the averaging window in whole hours (a fraction is cut off); it holds at most 8 hours of "
     "samples",
     ""},
    {DravO3, "DRAV", "BASE O3", 0, 1, above, "ppm", Refused,
     "the measured design ozone; more than any hourly ozone measured in ambient air", ""},
    {DravRatio, "DRAV", "BASE RATI", 0, 1000, above, "", Refused,
     "the VOC/NOx ratio: the search line is NOx = VOC / ratio", ""},
    {DravVoc, "DRAV", "BASE VOC", 0, 100, above, "ppmC", Refused,
     "the base-year VOC location; the control requirement is a part of it", ""},
    {DravNox, "DRAV", "BASE NOX", 0, 10, above, "ppm", Refused,
     "the base-year NOx location; the ratio divides by it", ""},
    {DravCo, "DRAV", "BASE CO", 0, 100, from, "ppm", Refused, "the CO level of the simulations",
     ""},
    {DravDeln, "DRAV", "FUTURE DELN", -100, 1000, from, "%", Refused,
     "the change in NOx; a cut of more than 100 % leaves less than none", ""},
    {DravDelc, "DRAV", "FUTURE DELC", -100, 1000, from, "%", Refused,
     "the change in CO; a cut of more than 100 % leaves less than none", ""},
    {DravFutureO3, "DRAV", "FUTURE O3S, O3A", -inf, 1, from, "ppm", Refused,
     "future transported ozone, as BOUN TRAN", "a negative value keeps the base-year level"},
    {DravFutureVoc, "DRAV", "FUTURE VOCS, VOCA", -inf, 100, from, "ppmC", Refused,
     "future transported VOC, as BOUN TRAN", "a negative value keeps the base-year level"},
    {DravFutureNox, "DRAV", "FUTURE NOXS, NOXA", -inf, 10, from, "ppm", Refused,
     "future transported NOx, as BOUN TRAN", "a negative value keeps the base-year level"},
    {DravFutureCo, "DRAV", "FUTURE COS, COA", -inf, 100, from, "ppm", Refused,
     "future transported CO, as BOUN TRAN", "a negative value keeps the base-year level"},
    {DravVocm, "DRAV", "EXT VOCM", 0, 100, from, "ppmC", Refused, "the measured VOC; 0 is none",
     ""},
    {DravNoxm, "DRAV", "EXT NOXM", 0, 10, from, "ppm", Refused, "the measured NOx; 0 is none", ""},
    {DravVocl, "DRAV", "EXT VOCL", -100, 1000, from, "%", Refused,
     "the VOC change of the single future simulation; a cut of more than 100 % leaves less than "
     "none",
     ""},
    {DravTrys, "DRAV", "EXT TRYS", 1, 10, from, "", Refused,
     "simulations a search may make, whole (the value plus 0.001, cut off); the tries are kept "
     "in tables of 10",
     ""},
    {DravTarg, "DRAV", "EXT TARG", 0, 1, above, "ppm", Refused,
     "the future-year target ozone, a peak average over the window of CALC PRINT TAV; more than "
     "any hourly ozone measured in ambient air",
     ""},
    {DravVaryO3, "DRAV", "SENS, SPRE O3", 0, 0.5, from, "ppm", Refused,
     "a change of the design ozone, made down and up (SENS) or the half-width of its range "
     "(SPRE); the design ozone less it stays above 0",
     ""},
    {DravVaryRatio, "DRAV", "SENS, SPRE RATI", 0, 1000, from, "", Refused,
     "a change of the VOC/NOx ratio, as O3; the ratio less it stays above 0", ""},
    {DravVaryMixh, "DRAV", "SENS, SPRE MIXH", 0, 90, from, "%", Refused,
     "a change of every mixing height, with the emitted mass held; 90 % less leaves a tenth", ""},
    {DravVaryO3tr, "DRAV", "SENS, SPRE O3TR", 0, 1, from, "ppm", Refused,
     "a change of the transported ozone at the surface and aloft; a level it takes below 0 is 0",
     ""},
    {DravVaryVoce, "DRAV", "SENS, SPRE VOCE", 0, 100, from, "%", Refused,
     "a change of the VOC emissions; 100 % less is none", ""},
    {DravVaryNoxe, "DRAV", "SENS, SPRE NOXE", 0, 100, from, "%", Refused,
     "a change of the NOx emissions; 100 % less is none", ""},
    {DravVaryTemp, "DRAV", "SENS, SPRE TEMP", 0, 30, from, "K", Refused,
     "a change of every temperature of the day", ""},
    {DravVaryTarg, "DRAV", "SENS, SPRE TARG", 0, 1, from, "ppm", Refused,
     "a change of the target ozone; the target less it stays above 0", ""},
    {DravMemb, "DRAV", "SPRE MEMB", 1, 20000, from, "", Refused,
     "members of the spread, each a whole control estimate", "", whole},
    {DravSeed, "DRAV", "SPRE SEED", 0, 16777215, from, "", Refused,
     "the seed of the draws: the same seed draws the same members", "", whole},
    {IsopVoc, "ISOP", "VOC", 0, 100, above, "ppmC", Refused,
     "the VOC scale: the grid runs from 0 to it; far above the most polluted air, and well "
     "within the 10 columns with 5 decimals the .ISO header holds it in",
     ""},
    {IsopNox, "ISOP", "NOX", 0, 10, above, "ppm", Refused, "the NOx scale, as VOC", ""},
    {IsopCo, "ISOP", "CO", 0, 100, from, "ppm", Refused, "the CO level of every grid point", ""},
    {IsopNalr, "ISOP", "NALR", 0, 121, from, "", Capped,
     "grid points taken from the already-done file; the grid has 121", "", whole, 0.1f},
}};

consteval bool InIdOrder() {
  for (std::size_t i = 0; i < kRanges.size(); ++i) {
    if (static_cast<std::size_t>(kRanges[i].id) != i) return false;
  }
  return true;
}
static_assert(InIdOrder(), "every entry sits at the index of its id");

// The scales are written into the .ISO header in 10 columns with 5 decimals.
static_assert(kRanges[static_cast<std::size_t>(IsopVoc)].high < 9999.99999f &&
                  kRanges[static_cast<std::size_t>(IsopNox)].high < 9999.99999f,
              "an ISOP scale fits the header of the isopleth data file");

}  // namespace value_range_table

// Every entry, in the order of ValueId.
inline constexpr const std::array<ValueRange, valuerangecount>& valueranges =
    value_range_table::kRanges;

constexpr const ValueRange& RangeOf(ValueId id) {
  return valueranges[static_cast<std::size_t>(id)];
}

// True when v lies within the range (for a clock entry, v is the clock HHMM).
bool Allows(const ValueRange& range, float v);
// The allowed values in words: "0 to 10 ppm", "above 0 up to 1 ppm", "0000 to 2400 (HHMM)".
std::string AllowedText(const ValueRange& range);

// A real for a message: at most six significant digits, without trailing zeros.
std::string ValueText(float v);

// Stops the run when v lies outside the range of id. The message names the option, the
// keyword (or label in its place), the number as typed (the one the reader read last, followed
// by suffix, for a value converted from another unit), the allowed range, the entry's
// convention, and the file and line where the number began.
void CheckValue(Reader& r, ValueId id, float v, std::string_view label = {},
                std::string_view suffix = {});
// The whole number the number the reader read last stands for: itself when it was typed
// whole; within tolerance of a whole number (a documented cut: the value plus tolerance, cut
// off), what that cut gives; nothing for any other fraction, or a number beyond 1E9.
std::optional<std::int32_t> WholeOf(const Reader& r, float tolerance = 0);
// The number the reader read last, judged as it was typed, before any cut: a clock time, or
// an entry that takes whole numbers, with a fraction (0.5, 31.000002) is refused as well as
// one outside the range; a fraction within the entry's tolerance is taken as its documented
// cut gives it. A capped entry above its range is taken at its bound with a warning. Returns
// the whole number.
std::int32_t CheckWhole(Reader& r, ValueId id, std::string_view label = {});
// A value the documents limit on purpose: outside the range it is taken at the nearer bound
// and a warning goes to the console and the report.
float LimitValue(Reader& r, ValueId id, float v, std::string_view label = {});
// A count (of hours, values, names) as typed: a whole number from low on, or the run stops
// with the fixed text (if any), then where the count was read and what it was. A count the
// documents cut (the value plus tolerance, cut off) is taken within that tolerance of a whole
// number, as the cut gives it. Returns the count.
std::int32_t CheckCount(Reader& r, std::string_view fixed, std::string_view what,
                        std::int32_t low = 0, float tolerance = 0);
// "a whole number" and, for a documented cut, how near one a value is taken for it.
std::string WholeText(float tolerance);
// True when the number the reader read last was typed as a whole number.
bool TypedWhole(const Reader& r);
// Stops the run for a value that contradicts another one; the text says how, the message adds
// where the last number was read.
[[noreturn]] void RefuseInput(Reader& r, std::string_view text);

// The table of every entry in Markdown, as the reference quotes it.
std::string ValueRangesMarkdown();
