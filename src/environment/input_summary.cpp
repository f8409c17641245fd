/*
 * Writes the input summary of a calculation to the report: place, dilution, weather and boundary
 * values from PrintInputs, emissions and deposition from PrintEmissionInputs. Each section gathers
 * its values in a FieldList whose order and types must match the Format it is written with. The
 * stored inputs are only read, but the Reader is used on the way: its species look-up supplies
 * names and its console takes the warnings about MASS levels.
 */
#include "environment/input_summary.h"

#include <algorithm>

#include "common/convert.h"
#include "common/field_format.h"
#include "mechanism/find_specie.h"

namespace {

constexpr Format kTitle(R"~(//, A72)~");
constexpr Format kPlace(
    R"~(//, "PHOTOLYTIC Rate Constants Calculated for", //, 9X, A24 //, " Latitude  ", F10.3 / " Longitude ", F10.3 / " Time Zone", I6 //, " Date ", 5X, 3(I4, 3X) / " Time ", 7X, I4, 3X, "TO", 3X, I4, 5X, "Local Daylight Time")~");
constexpr Format kSunTimes(R"~(" Solar Noon", I7 / " Sunrise   ", I7 / 1X, "Sunset    ", I7)~");

constexpr Format kDilutionCurve(
    R"~(//, "DILUTION Determined from the Following", //, " Inversion Heights", 5X, "Initial", F7.0, 5X, "Final", 4X, F7.0 / " Timing", 16X, "Start", F9.0, 5X, "Stop", 4X, F8.0)~");
// Formats work in the Fortran manner: when values are left over, output starts a new line at the
// last bracketed group. Nine hours stand on the first line and nine on each further one, so 26
// hours take 9, 9 and 8.
constexpr Format kMixingHours(
    R"~(//, "MIXING Heights (at time =)", //, " Hour ", 9I8 / (6X, 9I8))~");
// The hour 0 is part of the heading text, so this format takes one hour fewer than there are
// heights.
constexpr Format kDilutionTable(
    R"~(//, "DILUTION Determined from the Following ", //, "Inversion Heights (at time =)", //, " Hour ", 7X, "0", 8I8 / (6X, 9I8))~");
constexpr Format kHeights(R"~(" Height", 9F8.1 / (7X, 9F8.1))~");

constexpr Format kTempHours(R"~(//, "TEMPERATURE (at time =)", //, " Hour ", 9I8 / (6X, 9I8))~");
constexpr Format kTemps(R"~(" TEMP  ", 9F8.1 / (7X, 9F8.1))~");
constexpr Format kPressure(R"~(//, "PRESSURE", 2X, F6.2, "  Atmosphere")~");
constexpr Format kConstWater(R"~(//, "Constant WATER Concentration = ", F8.0, " (ppm)")~");
constexpr Format kWaterHours(
    R"~(//, "WATER Concentrations (at time =)", //, " Hour ", 9I8 / (6X, 9I8))~");
constexpr Format kWaters(R"~(" ppm   ", 9F8.0 / (7X, 9F8.0))~");
constexpr Format kHumidityHours(
    R"~(//, "RELATIVE HUMIDITY (at time =)", //, " Hour ", 9I8 / (6X, 9I8))~");
constexpr Format kHumidities(R"~(" RH (%)", 9F8.1 / (7X, 9F8.1))~");

constexpr Format kReacHead(
    R"~(//, "VOC REACTIVITY Fractions", //, "             Initial", 2X, "   Transport     " / "     VOC     Emitted", 2X, " Aloft", 2X, "Surface")~");
// The bracketed group is used again for each species, so one list of name and three fractions per
// species prints the whole table.
constexpr Format kReacRows(R"~(/, (5X, A4, 3(4X, F5.3)))~");
constexpr Format kRatios(
    R"~(/, "    NO2/NOx Ratios:", //, 4X, "Initial emitted surface mix =", F5.2 / 4X, "Transported surface mixture = 1.00" / 4X, "Transported aloft mixture   = 1.00" / 4X, "Hourly emissions            =", F5.2 /)~");
constexpr Format kNoHydrocarbons(R"~("THERE ARE NO HYDROCARBONS IN THE MECHANISM")~");

constexpr Format kTransported(R"~(//, "TRANSPORTED CONCENTRATIONS")~");
constexpr Format kLevels(
    R"~(/, A, "O3  =", F6.3, "    VOC =", F6.3, "    NOX =", F6.3, "    CO  =", F6.3, "  PPM")~");
constexpr Format kSpeciesLevel(R"~(/, A, A4, "=", F8.5, "  PPM")~");
constexpr const char* kSurface = " SURFACE      ";
constexpr const char* kAloft = " ALOFT        ";

constexpr Format kFractionHours(
    R"~(///, "EMISSIONS Fractions" / "   (Ratioed to initial concentrations for ", "INITIAL MIXING HEIGHT and 298.15 K)", //, 10X, "Hour ", I5, 9I6 / (14X, 10I6))~");
constexpr Format kMassHead(R"~("Species", 2X, " M.W." /)~");
constexpr Format kEmisHead(R"~("Species" /)~");
// The four row formats keep the same columns: name and weight, or the blanks in place of the
// weight, fill 14 characters, which is also the indent of the continuation lines. A change of one
// width has to be made in all of them and in the hour headings.
constexpr Format kMassRow2(R"~(2X, A4, 1X, F6.2, 1X, 10F6.2 / (14X, 10F6.2))~");
constexpr Format kMassRow3(R"~(2X, A4, 2X, F6.2, 10F6.3 / (14X, 10F6.3))~");
constexpr Format kEmisRow2(R"~(2X, A4, 8X, 10F6.2 / (14X, 10F6.2))~");
constexpr Format kEmisRow3(R"~(2X, A4, 8X, 10F6.3 / (14X, 10F6.3))~");

constexpr Format kMassHours(
    R"~(//, "MASS EMISSIONS" / "   (kg/km**2 at 298.15 K)", //, 10X, "Hour ", I5, 9I6 / (14X, 10I6))~");
// MASS says the pressure its masses became fractions at, in a line of its own under the units.
constexpr Format kMassPressureHours(
    R"~(//, "MASS EMISSIONS" / "   (kg/km**2 at 298.15 K)" / "   (converted into fractions at", F6.2, " atm)", //, 10X, "Hour ", I5, 9I6 / (14X, 10I6))~");
constexpr Format kMassValues(R"~(2X, A4, 8X, 10F6.1 / (14X, 10F6.1))~");
constexpr Format kMassUsed(
    R"~(//, "MASS Emissions Option Used.  The concentrations used", " to convert mass emissions" / "into emissions fractions were:" /)~");
constexpr Format kMassLevel(R"~("    ", A4, " = ", F8.3)~");
constexpr Format kMassLevelWarning(
    R"~("    ", A4, " = ", F8.3, " ** WARNING **   This value ", "differs from value in CALC input")~");
constexpr Format kMassConsoleWarning(
    R"~(" *** WARNING ***    CALC ", A4, " differs from the value ", "used in MASS option.")~");

constexpr Format kDepoHours(
    R"~(//, "SURFACE DEPOSITION Rates (cm/sec)", //, " Species", "  Hour ", I5, 9I6 / (14X, 10I6))~");
constexpr Format kDepoRow(R"~(2X, A4, 4X, "Rate", 10F6.3 / (14X, 10F6.3))~");

// Clock times of the hourly tables: the start clock and each full hour after it, HHMM.
FieldList ClockList(std::int32_t startclock, int n) {
  FieldList l;
  for (int i = 1; i <= n; ++i) l.Add(startclock + 100 * (i - 1));
  return l;
}

FieldList HourNumbers(int n) {
  FieldList l;
  for (int i = 1; i <= n; ++i) l.Add(i);
  return l;
}

template <std::size_t N>
FieldList Values(const Table<float, N>& t, int n) {
  FieldList l;
  for (int i = 1; i <= n; ++i) l.Add(t[i]);
  return l;
}

// The temperatures in force. A MET option without TEMP marks ntemp, but the table read before
// stays in force and is what the simulation uses, so its own span gives the count.
int TempCount(const Meteorology& met) {
  // The half hour added before the cut rounds the span to whole hours, and one more value stands
  // at hour 0: a span of 600 minutes gives 10 + 1 = 11 temperatures. The clamp below keeps the
  // count inside the table.
  int n = met.ntemp >= 0 ? met.ntemp : TruncToInt(met.tempspan / 60.0f + 0.5f) + 1;
  return std::clamp(n, 0, maxmetvalues);
}

void PrintPlace(TextOut& report, const SummaryInputs& in) {
  const Scenario& s = in.scen;
  Write(report, kTitle, {s.title});
  // The small addition keeps a time zone held just under a whole number, such as 4.9999, from
  // being cut to 4.
  Write(report, kPlace,
        {s.city, s.latitude, s.longitude, TruncToInt(s.timezone + 0.001f), s.month, s.day, s.year,
         s.startclock, s.endclock - 100});
  if (in.control.runkind == RunKind::Timed) {
    Write(report, kSunTimes,
          {TruncToInt(in.sol.solarnoon), TruncToInt(in.sol.sunrise), TruncToInt(in.sol.sunset)});
  }
}

void PrintDilution(TextOut& report, const SummaryInputs& in) {
  const Meteorology& met = in.met;
  // DILUTION switches a MIXING table off by its first entry and leaves its count.
  if (met.nmixi > 0 && met.mixitab[1] > -1.0f) {
    // Three heights stand at hours 0, 1 and 2; the heading has the 0, so only 1 and 2 are added to
    // the list.
    int n = std::min(met.nmixi, maxmixvalues);
    FieldList hours;
    for (int i = 1; i <= n - 1; ++i) hours.Add(i);
    Write(report, kDilutionTable, hours);
    Write(report, kHeights, Values(met.mixitab, n));
    return;
  }
  // Minutes become clock units at 100 to the hour: a start clock of 800 with a risestart of 120
  // gives 1000, and a riselen of 420 then gives a stop of 1700.
  float start = static_cast<float>(in.scen.startclock) + met.risestart / 60.0f * 100.0f;
  float stop = start + met.riselen / 60.0f * 100.0f;
  Write(report, kDilutionCurve, {met.mhi, met.mhf, start, stop});
  // One height per hour of the rise, both ends included: 420 minutes give 7 + 1 = 8. At least one
  // column is printed, and no more than maxmixhour.
  int n = std::clamp(TruncToInt(met.riselen / 60.0f + 0.5f) + 1, 1, maxmixhour);
  FieldList hours;
  std::int32_t first = TruncToInt(start);
  for (int i = 1; i <= n; ++i) hours.Add(first + 100 * (i - 1));
  Write(report, kMixingHours, hours);
  // These heights come from in.prof.mixhour and not from the MET input, so the profile must be
  // filled before the summary is printed.
  Write(report, kHeights, Values(in.prof.mixhour, n));
}

void PrintMeteorology(TextOut& report, const SummaryInputs& in) {
  const Meteorology& met = in.met;
  std::int32_t startclock = in.scen.startclock;
  if (met.temptab[1] >= 0.0f) {
    int n = TempCount(met);
    Write(report, kTempHours, ClockList(startclock, n));
    Write(report, kTemps, Values(met.temptab, n));
  }
  Write(report, kPressure, {met.pressure});
  // A negative count marks a single constant concentration in the first entry. The return also
  // passes over the humidity table, which has no count of its own and uses nwater.
  if (met.nwater < 0) {
    if (met.watertab[1] > 0.0f) Write(report, kConstWater, {met.watertab[1]});
    return;
  }
  int n = std::min(met.nwater, maxmetvalues);
  // The two tests are independent: with both first entries above 0, the concentrations and the
  // humidities they share their hours with are both printed.
  if (met.watertab[1] > 0.0f) {
    Write(report, kWaterHours, ClockList(startclock, n));
    Write(report, kWaters, Values(met.watertab, n));
  }
  if (met.rhtab[1] > 0.0f) {
    Write(report, kHumidityHours, ClockList(startclock, n));
    Write(report, kHumidities, Values(met.rhtab, n));
  }
}

void PrintBoundary(TextOut& report, Reader& r, const SummaryInputs& in, const Emissions& emis) {
  const Mechanism& mech = in.mech;
  const Boundary& b = in.boun;
  Write(report, kReacHead);
  if (mech.nhcspecie > 0) {
    // Each fraction under the heading of the table it comes from.
    FieldList rows;
    for (int h = 1; h <= mech.nhcspecie; ++h) {
      rows.Add(mech.hcname[h]);
      rows.Add(b.reacinit[h]);
      rows.Add(b.reacaloft[h]);
      rows.Add(b.reacsurf[h]);
    }
    Write(report, kReacRows, rows);
  }
  Write(report, kRatios, {b.initno2, b.emisno2});
  if (mech.nhcspecie == 0) Write(report, kNoHydrocarbons);

  Write(report, kTransported);
  Write(report, kLevels, {kSurface, b.o3surf, b.vocsurf, b.noxsurf, b.cosurf});
  for (int j = 1; j <= b.ninit; ++j) {
    Write(report, kSpeciesLevel, {kSurface, b.initname[j], b.initlevel[j]});
  }
  // Only MASS can bring a group to the look-up here, as ReadEmis refuses other names for EMIS.
  // Such a group's initial level is listed with the surface concentrations, under the name the
  // mechanism has for the species.
  for (int g = 1; g <= emis.nemis; ++g) {
    const SpeciesName& name = emis.emisname[g];
    if (name == "VOC" || name == "NOX" || name == "CO") continue;
    r.specname = name;
    FindSpecie(r, mech, emis.emismark[g], "MASS group");
    Write(report, kSpeciesLevel, {kSurface, mech.spname[r.specnum], emis.emislevel[g]});
  }
  // The aloft line is left out when its four levels add up to 0; the single aloft species below
  // are printed regardless.
  if (b.o3aloft + b.vocaloft + b.noxaloft + b.coaloft > 0.0f) {
    Write(report, kLevels, {kAloft, b.o3aloft, b.vocaloft, b.noxaloft, b.coaloft});
  }
  for (int j = 1; j <= b.naloft; ++j) {
    Write(report, kSpeciesLevel, {kAloft, b.aloftname[j], b.aloftlevel[j]});
  }
}

void PrintFractions(TextOut& report, const Emissions& emis, bool mass) {
  int n = emis.nemishours;
  Write(report, kFractionHours, HourNumbers(n));
  Write(report, mass ? kMassHead : kEmisHead);
  for (int g = 1; g <= emis.nemis; ++g) {
    const HourlyValues& v = emis.emisval[g];
    bool large = false;
    // One value above 9.99 moves the whole row to two decimals. In F6.3 a value of 10.000 fills
    // all six characters and would touch its neighbour, while 9.990 still leaves a blank.
    for (int k = 1; k <= n; ++k) large = large || v[k] > 9.99f;
    FieldList row;
    row.Add(emis.emisname[g]);
    // Only the MASS rows have a field for the weight; adding it to an EMIS row would shift each
    // hour by one column.
    if (mass) row.Add(emis.emismw[g]);
    for (int k = 1; k <= n; ++k) row.Add(v[k]);
    const Format& f = mass ? (large ? kMassRow2 : kMassRow3) : (large ? kEmisRow2 : kEmisRow3);
    Write(report, f, row);
  }
}

// EMIS leaves emismw at 0, so the masses shown for its fractions need their weight from here.
float DefaultWeight(const SpeciesName& name) {
  if (name == "VOC") return vocweight;
  if (name == "NOX") return noxweight;
  return coweight;  // EMIS has no other groups
}

void PrintMasses(TextOut& report, TextOut& console, const SummaryInputs& in, const Emissions& emis,
                 bool mass) {
  int n = emis.nemishours;
  // The pressure goes first in the list because its field comes before the hours in the heading.
  if (mass) {
    FieldList head;
    head.Add(emis.emispressure);
    for (int k = 1; k <= n; ++k) head.Add(k);
    Write(report, kMassPressureHours, head);
  } else {
    Write(report, kMassHours, HourNumbers(n));
  }
  Write(report, kEmisHead);
  for (int g = 1; g <= emis.nemis; ++g) {
    const HourlyValues& v = emis.emisval[g];
    FieldList row;
    row.Add(emis.emisname[g]);
    // This is ConvertGroup turned round: the fraction 0.0337 with weight 14.5, level 1 and height
    // 500 gives back about 10 kg/km^2 at 1 atm. For EMIS, a CO fraction of 0.1 at level 2 and
    // height 500 gives 0.1 * 2 * 500 * 28 / 24.45 = 114.5.
    for (int k = 1; k <= n; ++k) {
      // MASS gives back what it read, with the height and pressure it converted with; EMIS
      // shows its fractions of the calculation's levels in the current initial layer.
      float kg = mass ? v[k] * emis.emismw[g] * emis.emislevel[g] * emis.emismixinit /
                            MolarVolume(emis.emispressure)
                      : v[k] * emis.emislevel[g] * in.met.mixinit *
                            DefaultWeight(emis.emisname[g]) / molarvolume;
      row.Add(kg);
    }
    Write(report, kMassValues, row);
  }
  // The levels listed below took part in the conversion of MASS only, so an EMIS summary ends
  // here.
  if (!mass) return;

  Write(report, kMassUsed);
  const CalcMismatch& m = in.mismatch;
  for (int g = 1; g <= emis.nemis; ++g) {
    // Stays null unless this group's level differs from the one in CALC. An absent group has the
    // index nogroup, -1, which no g can equal. The names are padded to the four characters of the
    // A4 field.
    const char* calcname = nullptr;
    if (g == emis.vocgroup && m.vocmismatch) calcname = "VOC ";
    if (g == emis.noxgroup && m.noxmismatch) calcname = "NOx ";
    if (g == emis.cogroup && m.comismatch) calcname = "CO  ";
    // A mismatch counts only while calcmark is 1. The level is printed in either case; the warning
    // is added to the report line and repeated on the console.
    if (in.control.calcmark == 1 && calcname != nullptr) {
      Write(report, kMassLevelWarning, {emis.emisname[g], emis.emislevel[g]});
      Write(console, kMassConsoleWarning, {calcname});
    } else {
      Write(report, kMassLevel, {emis.emisname[g], emis.emislevel[g]});
    }
  }
}

void PrintDeposition(TextOut& report, const SummaryInputs& in) {
  const Boundary& b = in.boun;
  // A run past midnight ends at a smaller clock time than it starts.
  std::int32_t span = in.scen.endclock - in.scen.startclock;
  // From 2000 to 400 the difference is -1600, which becomes 800 and gives 9 columns. Equal clock
  // times count as a full day of 2400. The limit deposlots keeps k inside the stored rates.
  if (span <= 0) span += 2400;
  int nd = std::min(span / 100 + 1, deposlots);
  Write(report, kDepoHours, HourNumbers(nd));
  for (int g = 1; g <= b.ndepo; ++g) {
    FieldList row;
    row.Add(b.deponame[g]);
    // The division by cmstomh turns the stored rates back into the cm/sec of the heading.
    for (int k = 1; k <= nd; ++k) row.Add(b.depoval[g][k] / cmstomh);
    Write(report, kDepoRow, row);
  }
}

}  // namespace

// The report is written in the order of these calls. PrintBoundary needs the reader because it
// looks up species by name, and that look-up can stop the run with the earlier sections already
// written.
void PrintInputs(TextOut& report, Reader& r, const SummaryInputs& in, const Emissions& emis) {
  PrintPlace(report, in);
  PrintDilution(report, in);
  PrintMeteorology(report, in);
  PrintBoundary(report, r, in, emis);
}

void PrintEmissionInputs(TextOut& report, Reader& r, const SummaryInputs& in,
                         const Emissions& emis) {
  bool mass = in.control.emismode == EmisMode::Mass;
  // With no hours read, neither table is printed, and the list of MASS levels is left out with
  // them.
  if (emis.nemishours > 0) {
    PrintFractions(report, emis, mass);
    // EMIS fractions become masses only in a single calculation: a planning option's summary
    // comes while its heading is still to be printed.
    if (mass || in.control.headcode == HeadCode::None) {
      PrintMasses(report, *r.console, in, emis, mass);
    }
  }
  // Deposition does not depend on the emissions and is printed even when they have no hours.
  if (in.boun.depohours != 0) PrintDeposition(report, in);
}
