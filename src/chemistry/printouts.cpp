/*
 * Turns the state of a running simulation into text for the console and the report, and keeps a
 * small table of print times for the closing dumps. StartDumps empties that table, InitPrint
 * writes headings and initial conditions, TimePrint reports one moment and may add a slot, and
 * FinalDump reads the slots back. Dump columns are stored by list position, so the dump lists must
 * stay unchanged from the first recorded print to the last FinalDump. TimePrint also evaluates the
 * species rates, which moves the shared rate state and rewrites part of y, so the order of its
 * sections matters.
 */
#include "chemistry/printouts.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

#include "common/convert.h"
#include "common/field_format.h"
#include "environment/solar.h"
#include "photolysis/light_tables.h"

namespace {

// InitPrint.
constexpr Format kHeadingTitle(
    R"~(//22X, "Instant Concentrations (ppm)" / 2X, "TIME", 6X, " VOC", 7X, "NOX", 10(6X, A4))~");
constexpr Format kHeadingUnits(R"~(1X, "(LDT)", 6X, "Total", 5X, "Total")~");
constexpr Format kInitialConditions(
    R"~(/, " The Initial TEMPERATURE is: ", 5X, F6.1, "    Degrees Kelvin" / " The PRESSURE is: ", 16X, F6.1, "    Atmospheres" / " The Initial MIXING HEIGHT is: ", 3X, F6.1 / " The ERROR TOLERANCE is: ", 9X, 1P, E10.1 /)~");
constexpr Format kForReactions(R"~(/, "For the following REACTIONS:")~");
// Ten numbers fill 10 + 9*13 = 127 columns and the narrow form's six fill 10 + 5*13 = 75, so both
// stay within the star rules of 131 and 79. Longer lists continue on further lines.
constexpr Format kNumbersWide("(I10, 9I13)");
constexpr Format kNumbersNarrow("(I10, 5I13)");
constexpr Format kRateConstantsTitle(
    R"~(/, "The RATE CONSTANTS (in ppm-min units at initial T ", "and P) are:")~");
constexpr Format kRateConstantsWide("(1P, 10E13.3)");
constexpr Format kRateConstantsNarrow("(1P, 6E13.3)");
constexpr Format kPhotolysisReactions(R"~(/, "The PHOTOLYSIS REACTIONS are: ")~");
constexpr Format kPhotolyticTitle(R"~("The PHOTOLYTIC RATE CONSTANTS are: ")~");
constexpr Format kPhotolyticWide(R"~(" ", 1P, 10E13.3)~");
constexpr Format kPhotolyticNarrow(R"~(" ", 1P, 6E13.3)~");

// TimePrint.
constexpr Format kRow("(1X, F6.0, 12(2X, F8.5))");
constexpr Format kBanner(R"~(" " / A / A, 22X, F6.0, 2X, " HOURS (LDT)", 22X, A / A)~");
constexpr Format kTotals(
    R"~(/, "Total VOC (ppmC)     = ", 1P, E13.3 / "Total NOx  (ppm)     = ", 1P, E13.3 / "Ozone (ppm)          = ", 1P, E13.3 / "Last Time Step (min) = ", 1P, E13.3 /)~");
constexpr Format kDumpOverflow(
    R"~(/, "WARNING - Array overflow in final dump of selected", " species." / "          Too few time slots in array." / ' Either increase TSTEP or recompile with "ndumpsegs"', " greater than ", I4)~");
constexpr Format kSpeciesTitle(R"~(/, "The SPECIES are:")~");
constexpr Format kNamesWide("(5X, 10(A4, 8X))");
constexpr Format kNamesNarrow("(5X, 6(A4, 8X))");
constexpr Format kConcentrationsTitle(R"~(/, "The CONCENTRATIONS (ppmV) at this Time are:")~");
constexpr Format kValuesWide("(1P, 10E12.3)");
constexpr Format kValuesNarrow("(1P, 6E12.3)");
constexpr Format kNetTitle(R"~(/, "NET SPECIES RATES:")~");
constexpr Format kReactionRatesTitle(R"~(/, "The REACTION RATES are:")~");
constexpr Format kReactionRatesWide(R"~(" ", 1P, 10E13.2)~");
constexpr Format kReactionRatesNarrow(R"~(" ", 1P, 6E13.2)~");
constexpr Format kConditions(
    R"~(/, " The CURRENT MIXING HEIGHT is ", F10.1 / " The CURRENT ZENITH ANGLE is  ", F10.1 / " The CURRENT TEMPERATURE is   ", F10.1, "   Degrees Kelvin")~");
constexpr Format kConditionsNight(
    R"~(/, " The CURRENT MIXING HEIGHT is ", F10.1 / " The CURRENT ZENITH ANGLE is beyond 90.0" / " The CURRENT TEMPERATURE is   ", F10.1, "   Degrees Kelvin")~");

// FinalDump.
constexpr Format kConcDumpNames(
    R"~(//22X, "Time Step Dump of Instant Concentrations" //, 3X, "TIME", 7X, " VOC", 9X, "NOx", 7X, "Ratio", 7(8X, A4))~");
constexpr Format kConcDumpUnits(
    R"~(3X, "(LDT)", 5X, "(ppm)", 8X, "(ppm)", 4X, "VOC : NOx", 7(2X, A10))~");
constexpr Format kBlankLine(R"~(" ")~");
constexpr Format kConcDumpRow("(1X, F6.0, 3(3X, F9.4), 7(3X, F9.6))");
// F9.6 has room for two digits before the point, too few for water, so the first species column
// becomes F9.0. The column widths stay the same and the headings still line up.
constexpr Format kConcDumpRowWater("(1X, F6.0, 3(3X, F9.4), 3X, F9.0, 6(3X, F9.6))");
constexpr Format kConcMoreNames(
    R"~(//22X, "Instant Concentration Dump Continued . . . . . " //, 3X, "TIME", 10(7X, A4, 1X))~");
constexpr Format kConcMoreUnits(R"~(3X, "(LDT)", 1X, 10(2X, A9, 1X))~");
constexpr Format kConcMoreRow("(1X, F6.0, 10(3X, F9.6))");
constexpr Format kRateDumpTitle(
    R"~(//22X, "Time Step Dump of Rate Constants (ppm-min units)" //, 2X, "TIME / RXN. NO. ==>   ", 10(I3, 9X))~");
constexpr Format kRateMoreTitle(
    R"~(//22X, "Rate Constant Dump Continued . . . . . " //, 2X, "TIME / RXN. NO. ==>   ", 10(I3, 9X))~");
constexpr Format kRateDumpUnits(R"~(2X, "(LDT)" /)~");
constexpr Format kRateDumpRow("(1X, F6.0, 12X, 10(2X, 1P, E10.4))");

constexpr std::string_view kPpt = "   (ppt)  ";
constexpr std::string_view kPpm = "   (ppm)  ";
constexpr float kStillPpt = 100000.0f;  // a scale above this: never reached pptlevel
constexpr float kThirdBody = 1.0e6f;    // ppm of M, folded into the rate constants
constexpr float kNoxFloor = 1.0e-6f;    // below it the VOC/NOx ratio is shown as 0

constexpr std::size_t kWideRule = 131;
// Static storage filled at compile time: the views that Stars returns point into it and stay valid
// for the whole run.
constexpr std::array<char, kWideRule> kStarChars = [] {
  std::array<char, kWideRule> a{};
  a.fill('*');
  return a;
}();
// n must not exceed kWideRule, since the view is cut from the array without a check.
constexpr std::string_view Stars(std::size_t n) {
  return {kStarChars.data(), n};
}

// A width of 80 alone selects the narrow layout; any other value gives the wide one.
bool Wide(const PrintContext& c) {
  return c.rates.scenario.width != 80;
}

// A negative count becomes 0. limit itself must not be negative, because std::clamp needs its
// bounds in order.
std::int32_t AtMost(std::int32_t n, std::int32_t limit) {
  return std::clamp(n, 0, limit);
}

// The clock time (HHMM) of a time in minutes since the start, wrapped once past midnight.
float ClockOf(float start, float t) {
  float clock = AddMinutes(start, TruncToInt(t));
  // 2430 becomes 30, while exactly 2400 stays 2400.
  if (clock > 2400.0f) clock = clock - 2400.0f;
  return clock;
}

// The two heading lines of the rows of totals and report-species values.
void RowHeading(TextOut& out, const ReportSpecies& rep, std::int32_t k) {
  FieldList v;
  for (std::int32_t i = 1; i <= k; ++i) v.Add(rep.repname[i]);
  Write(out, kHeadingTitle, v);
  Write(out, kHeadingUnits);
}

// Worked out once per print time and passed to the console row, the report and the dump, so the
// three show the same numbers.
struct Totals {
  float clock = 0.0f;
  float voc = 0.0f;  // ppmC
  float nox = 0.0f;  // ppm
  float ratio = 0.0f;
};

Totals TotalsOf(const Mechanism& mech, const SpeciesVector& y, float start, float t) {
  Totals s;
  s.clock = ClockOf(start, t);
  for (std::int32_t h = 1; h <= mech.nhcspecie; ++h) {
    // Index 0 marks a hydrocarbon entry without a species here and is skipped. The carbon number
    // turns ppm into ppmC: 0.1 ppm of a species with 4 carbons adds 0.4.
    if (mech.hcindex[h] != 0) s.voc = s.voc + y[mech.hcindex[h]] * mech.hccarbon[h];
  }
  float no2 = mech.ino2 != 0 ? y[mech.ino2] : 0.0f;
  float no = mech.ino != 0 ? y[mech.ino] : 0.0f;
  s.nox = no2 + no;
  // The floor keeps a vanishing NOx from being a divisor: 0.5 ppmC over 0.05 ppm gives 10, but
  // over 1.0e-7 ppm the ratio is set to 0.
  s.ratio = s.nox >= kNoxFloor ? s.voc / s.nox : 0.0f;
  return s;
}

// k may be at most 10: kRow has twelve value fields after the clock, and the two totals take the
// first two. It must match the k given to RowHeading for the same destination.
void Row(TextOut& out, const Totals& s, const ReportSpecies& rep, const SpeciesVector& y,
         std::int32_t k) {
  FieldList v;
  v.Add(s.clock);
  v.Add(s.voc);
  v.Add(s.nox);
  for (std::int32_t i = 1; i <= k; ++i) v.Add(y[rep.repindex[i]]);
  Write(out, kRow, v);
}

// The concentration and the rate-constant columns of the dumps, held within the store whatever
// counts the lists were left with.
std::int32_t ConcColumns(const DumpLists& d) {
  return AtMost(d.ncdump, maxdumpspecies);
}
// Concentrations take their columns first and the rate constants get what is left: with 9 species
// and 5 reactions requested, min(5, 12 - 9) = 3 reactions are kept.
std::int32_t RateColumns(const DumpLists& d) {
  return AtMost(d.nrdump, maxdumpspecies - ConcColumns(d));
}

void RecordDump(PrintContext& c, const Totals& s, const SpeciesVector& y) {
  DumpStore& st = c.store;
  const DumpLists& d = c.dumps;
  // Counted before the test, so the counter runs on past ndumpsegs. The 27th print time and each
  // later one write the warning and store nothing, and FinalDump clamps the counter before using
  // it.
  ++st.dumpslot;
  if (st.dumpslot > ndumpsegs) {
    Write(c.rates.report, kDumpOverflow, {ndumpsegs});
    return;
  }
  Table<float, dumpcolumns>& row = st.dumpstore[st.dumpslot];
  row[1] = s.clock;
  row[2] = s.voc;
  row[3] = s.nox;
  row[4] = s.ratio;
  const std::int32_t nc = ConcColumns(d);
  for (std::int32_t j = 1; j <= nc; ++j) {
    const float v = y[d.cdumpspec[j]];
    row[dumptotals + j] = v;
    // Values are stored in ppm and the unit is settled only at the end. One print time at or above
    // pptlevel switches the species' whole column to ppm, slots already recorded included.
    if (v >= pptlevel) st.dumpscale[j] = 1.0f;
  }
  for (std::int32_t k = 1; k <= RateColumns(d); ++k) {
    // These follow directly after the nc concentration columns, and FinalDump finds them by the
    // same nc. TimePrint records before it calls SpecRates, so they are the constants of the last
    // evaluation before this print.
    row[dumptotals + nc + k] = c.rates.state.constants.rk[d.rdumprxn[k]];
  }
}

// Values of one list of species: all of y, or those of the NAME list.
void SpeciesValues(FieldList& v, const SpeciesVector& y, std::int32_t n, const NameList& names,
                   bool nonames) {
  // Emptying v here lets TimePrint reuse the list that still holds the species names or the
  // previous section's values.
  v.Clear();
  if (nonames) {
    for (std::int32_t i = 1; i <= n; ++i) v.Add(y[i]);
  } else {
    for (std::int32_t i = 1; i <= names.count; ++i) v.Add(y[names.index[i]]);
  }
}

// Walks photrxn in the same order as PhotolysisNumbers, so the n-th constant belongs to the n-th
// reaction number printed above it.
void PhotolyticConstants(TextOut& out, const Mechanism& mech, const Table<float, maxreactnum>& rk,
                         bool wide) {
  FieldList v;
  Write(out, kPhotolyticTitle);
  for (std::int32_t i = 1; i <= mech.nphotoreact; ++i) v.Add(rk[mech.photrxn[i]]);
  Write(out, wide ? kPhotolyticWide : kPhotolyticNarrow, v);
}

void PhotolysisNumbers(TextOut& out, const Mechanism& mech, bool wide) {
  FieldList v;
  for (std::int32_t i = 1; i <= mech.nphotoreact; ++i) v.Add(mech.photrxn[i]);
  Write(out, wide ? kNumbersWide : kNumbersNarrow, v);
}

}  // namespace

bool NoNameList(const NameList& names, const Mechanism& mech) {
  // With nspecies = 30, counts from 1 to 29 are usable, while 0 and 30 make the printouts show
  // every species.
  return !(names.count > 0 && names.count <= mech.nspecies - 1);
}

void StartDumps(DumpStore& store) {
  // Old rows can stay in dumpstore: readers stop at dumpslot, and a slot's columns are written
  // again when it is next recorded.
  store.dumpslot = 0;
  store.dumpscale.Fill(pptscale);
}

void InitPrint(PrintContext& c) {
  SpecRatesContext& rc = c.rates;
  const Mechanism& mech = rc.mech;
  const bool wide = Wide(c);
  const std::int32_t nrep = c.rep.nrepspec;

  RowHeading(rc.console, c.rep, AtMost(nrep, 5));
  Write(rc.report, kInitialConditions,
        {rc.met.curtemp, rc.met.pressure, rc.profiles.curmix, rc.scenario.EPS});
  // Only the one-row-per-print form needs column headings in the report. The column count is the
  // one TimePrint uses for its rows, so change both together.
  if (!c.sw.prdetail) RowHeading(rc.report, c.rep, AtMost(nrep, wide ? 10 : 5));

  FieldList v;
  if (c.sw.prrrat) {
    Write(rc.report, kForReactions);
    for (std::int32_t r = 1; r <= mech.nreact; ++r) v.Add(r);
    Write(rc.report, wide ? kNumbersWide : kNumbersNarrow, v);
    // M is shown out of the third-body rate constants; a copy keeps rk exactly as it was,
    // where dividing and multiplying back in single precision need not.
    Table<float, maxreactnum> shown = rc.state.constants.rk;
    for (std::int32_t j = 1; j <= AtMost(mech.nmreact, maxmreact); ++j) {
      // A stored constant of 2.0e3 is shown as 2.0e-3. Each listing in mreact divides once, so a
      // reaction listed twice would be divided twice.
      shown[mech.mreact[j]] = shown[mech.mreact[j]] / kThirdBody;
    }
    Write(rc.report, kRateConstantsTitle);
    // v still holds the reaction numbers at this point; without the clear they would be printed
    // ahead of the constants.
    v.Clear();
    for (std::int32_t r = 1; r <= mech.nreact; ++r) v.Add(shown[r]);
    Write(rc.report, wide ? kRateConstantsWide : kRateConstantsNarrow, v);
  }
  if (mech.nphotoreact > 0 && c.sw.prhv) {
    Write(rc.report, kPhotolysisReactions);
    PhotolysisNumbers(rc.report, mech, wide);
    PhotolyticConstants(rc.report, mech, rc.state.constants.rk, wide);
  }
}

void TimePrint(PrintContext& c, std::int32_t n, float t, float start, float h, SpeciesVector& y,
               SpeciesVector& dydt, const NameList& names, bool nonames) {
  SpecRatesContext& rc = c.rates;
  const Mechanism& mech = rc.mech;
  TextOut& report = rc.report;
  const bool wide = Wide(c);
  const PrintSwitches& sw = c.sw;
  const std::int32_t nrep = c.rep.nrepspec;

  // Taken from y as the caller passed it, before SpecRates below writes water and the fixed
  // species into it.
  const Totals s = TotalsOf(mech, y, start, t);
  Row(rc.console, s, c.rep, y, AtMost(nrep, 5));

  if (sw.prdetail) {
    const std::size_t rule = wide ? kWideRule : 79;
    // The star runs fill out the 64 columns the banner's middle line takes between them (22 + 6 +
    // 2 + 12 + 22): 34 + 64 + 33 = 131 when wide, 8 + 64 + 7 = 79 when narrow. A change to
    // kBanner's spacing has to be matched here.
    const std::size_t left = wide ? 34 : 8;
    const std::size_t right = wide ? 33 : 7;
    Write(report, kBanner, {Stars(rule), Stars(left), s.clock, Stars(right), Stars(rule)});
    const float o3 = mech.io3 != 0 ? y[mech.io3] : 0.0f;
    Write(report, kTotals, {s.voc, s.nox, o3, h});
  } else {
    Row(report, s, c.rep, y, AtMost(nrep, wide ? 10 : 5));
  }

  // Print times are recorded only for a dump that was asked for: without one, the store's
  // overflow warning would speak of a dump that never comes.
  if (c.dumps.dumpon && c.dumps.ncdump + c.dumps.nrdump > 0) RecordDump(c, s, y);

  FieldList v;
  // One list of names serves both the concentrations and the net rates, which follow in the same
  // order.
  if (sw.prcon || sw.prnet) {
    Write(report, kSpeciesTitle);
    if (nonames) {
      for (std::int32_t i = 1; i <= n; ++i) v.Add(mech.spname[i]);
    } else {
      for (std::int32_t i = 1; i <= names.count; ++i) v.Add(mech.spname[names.index[i]]);
    }
    Write(report, wide ? kNamesWide : kNamesNarrow, v);
  }
  if (sw.prcon) {
    Write(report, kConcentrationsTitle);
    SpeciesValues(v, y, n, names, nonames);
    Write(report, wide ? kValuesWide : kValuesNarrow, v);
  }

  // Runs whatever the switches say, because the sections below read the state it leaves: dydt, the
  // rate constants and the temperature at t. It comes after the concentrations are printed and
  // recorded because it overwrites entries of y.
  SpecRates(rc, n, t, y, dydt, t);
  if (sw.prnet) {
    Write(report, kNetTitle);
    SpeciesValues(v, dydt, n, names, nonames);
    Write(report, wide ? kValuesWide : kValuesNarrow, v);
  }

  if (sw.prrrat) {
    // The species rates stay in dydt; the reaction rates need a table of their own.
    Table<float, maxreactnum> rates;
    for (std::int32_t r = 1; r <= mech.nreact; ++r) {
      const Table<std::int16_t, maxrxnslots>& slots = mech.rxnspec[r];
      if (slots[1] == 0) {
        rates[r] = 0.0f;
        continue;
      }
      float product = 1.0f;
      // The cap at maxreactants keeps the loop out of the product slots. Empty and noreactant
      // slots count as a factor of 1, so a constant of 2 with concentrations 0.1 and 0.3 gives
      // 0.06. y now holds the water and fixed levels SpecRates put there.
      for (std::int32_t k = 1; k <= std::min<std::int32_t>(mech.rxnorder[r], maxreactants); ++k) {
        const std::int16_t s_k = slots[k];
        if (s_k != 0 && s_k != noreactant) product = product * y[s_k];
      }
      rates[r] = rc.state.constants.rk[r] * product;
    }
    Write(report, kReactionRatesTitle);
    v.Clear();
    for (std::int32_t r = 1; r <= mech.nreact; ++r) v.Add(rates[r]);
    Write(report, wide ? kReactionRatesWide : kReactionRatesNarrow, v);
  }

  // Without photolysis reactions the printout ends here, so the closing lines on mixing height,
  // zenith angle and temperature are left out too.
  if (mech.nphotoreact == 0) return;
  if (sw.prhv) {
    Write(report, kForReactions);
    PhotolysisNumbers(report, mech, wide);
    PhotolyticConstants(report, mech, rc.state.constants.rk, wide);
  }
  if (sw.prdetail) {
    // The night format has its angle written as text and takes two values instead of three; each
    // value list must match the fields of its format.
    if (rc.solar.curzen < horizonzen) {
      Write(report, kConditions, {rc.profiles.curmix, rc.solar.curzen, rc.met.curtemp});
    } else {
      Write(report, kConditionsNight, {rc.profiles.curmix, rc.met.curtemp});
    }
  }
}

void FinalDump(PrintContext& c, std::int32_t code) {
  TextOut& report = c.rates.report;
  const DumpLists& d = c.dumps;
  const DumpStore& st = c.store;
  // Sets how many columns fit beside the clock. The first concentration block holds P - 1 species
  // next to the three totals, later ones P + 2, and rate blocks P + 1. Rows of all three kinds
  // then come to 127 columns when wide and 79 when narrow.
  const std::int32_t P = Wide(c) ? 8 : 4;
  const std::int32_t slots = AtMost(st.dumpslot, ndumpsegs);
  const std::int32_t nc = ConcColumns(d);
  FieldList v;

  if (code == 1) {
    if (nc < 1) return;
    // Water, some 10^4 ppm, goes first, where its column has a wider field.
    Table<std::int32_t, maxdumpspecies> order;
    // order maps a printed column to its stored column, so rearranging the output leaves the store
    // and the lists untouched.
    for (std::int32_t j = 1; j <= nc; ++j) order[j] = j;
    bool water = false;
    for (std::int32_t j = 1; j <= nc && !water; ++j) {
      if (d.cdumpname[j] == "H2O") {
        // The species that was first takes water's old place: A, B, H2O is printed as H2O, B, A.
        std::swap(order[1], order[j]);
        water = true;
      }
    }
    Table<float, maxdumpspecies> factor;
    Table<std::string_view, maxdumpspecies> unit;
    for (std::int32_t k = 1; k <= nc; ++k) {
      const float scale = st.dumpscale[order[k]];
      // dumpscale is either 1.0e6 or 1, so the threshold between them separates the two cases. A
      // column still in ppt stayed below 6.0e-6 ppm, so its scaled values stay below about 6 and
      // fit F9.6.
      const bool ppt = scale > kStillPpt;
      factor[k] = ppt ? scale : 1.0f;
      unit[k] = ppt ? kPpt : kPpm;
    }
    auto value = [&](std::int32_t slot, std::int32_t k) {
      return st.dumpstore[slot][dumptotals + order[k]] * factor[k];
    };

    std::int32_t first = 1;
    std::int32_t count = std::min(P - 1, nc);
    while (count > 0) {
      const bool opening = first == 1;
      v.Clear();
      for (std::int32_t k = first; k < first + count; ++k) v.Add(d.cdumpname[order[k]]);
      Write(report, opening ? kConcDumpNames : kConcMoreNames, v);
      v.Clear();
      for (std::int32_t k = first; k < first + count; ++k) v.Add(unit[k]);
      Write(report, opening ? kConcDumpUnits : kConcMoreUnits, v);
      Write(report, kBlankLine);
      for (std::int32_t slot = 1; slot <= slots; ++slot) {
        const Table<float, dumpcolumns>& row = st.dumpstore[slot];
        v.Clear();
        v.Add(row[1]);
        if (opening) {
          v.Add(row[2]);
          v.Add(row[3]);
          v.Add(row[4]);
        }
        for (std::int32_t k = first; k < first + count; ++k) v.Add(value(slot, k));
        // Water can only be in the opening block, where order put it first, so later blocks need
        // no format of their own for it.
        const Format& f = !opening ? kConcMoreRow : water ? kConcDumpRowWater : kConcDumpRow;
        Write(report, f, v);
      }
      first += count;
      // Twelve species print as 7 + 5 when wide and 3 + 6 + 3 when narrow. Once first passes nc
      // the remainder is 0 and the loop ends.
      count = std::min(P + 2, nc - first + 1);
    }
    return;
  }

  if (code == 2) {
    const std::int32_t nr = RateColumns(d);
    std::int32_t first = 1;
    std::int32_t count = std::min(P + 1, nr);
    while (count > 0) {
      v.Clear();
      for (std::int32_t k = first; k < first + count; ++k) v.Add(d.rdumprxn[k]);
      Write(report, first == 1 ? kRateDumpTitle : kRateMoreTitle, v);
      Write(report, kRateDumpUnits);
      for (std::int32_t slot = 1; slot <= slots; ++slot) {
        const Table<float, dumpcolumns>& row = st.dumpstore[slot];
        v.Clear();
        v.Add(row[1]);
        // Skips the totals and the concentrations: with nc = 3, the first reaction is in column 4
        // + 3 + 1 = 8.
        for (std::int32_t k = first; k < first + count; ++k) v.Add(row[dumptotals + nc + k]);
        Write(report, kRateDumpRow, v);
      }
      first += count;
      count = std::min(P + 1, nr - first + 1);
    }
  }
}
