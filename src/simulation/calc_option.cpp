#include "simulation/calc_option.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/convert.h"
#include "common/field_format.h"
#include "common/program_stop.h"
#include "environment/solar.h"
#include "mechanism/find_specie.h"
#include "mechanism/overflow_report.h"
#include "reader/stop_lines.h"
#include "reader/value_ranges.h"
#include "reader/word_refusals.h"
#include "simulation/peak_window.h"

namespace {

constexpr Format kCannotCreate("(A, A)");

constexpr Format kCalcHeading(
    R"~(/, "SINGLE TRAJECTORY CALCULATION"//, "Initial levels of emitted species subject to control:"/"            VOC  = ", F8.4, " ppmC"/"            NOx  = ", F8.4, " ppm"/"            CO   = ", F8.4, " ppm"/)~");
constexpr Format kMechFile(R"~(/, "The CHEMICAL MECHANISM file is:  ", A30)~");

constexpr Format kMaxTitle(R"~(///, 3X, "Maximum AVERAGE Concentrations"/)~");
constexpr Format kReached(
    R"~(" Maximum", I3, " hour ave ", A4, " = ", F6.4, " ppm centered at", F6.0, " LDT")~");
constexpr Format kReachedSmall(
    R"~(" Maximum", I3, " hour ave ", A4, " = ", 1P, E10.4, " ppm centered at", 0P, F6.0, " LDT")~");
constexpr Format kNotReached(
    R"~(" Maximum ", A4, " NOT reached.  The last", I3, " hour average was ", F6.4, " ppm.")~");
constexpr Format kNotReachedSmall(
    R"~(" Maximum ", A4, " NOT reached.  The last", I3, " hour average was ", 1P, E10.4, " ppm.")~");
constexpr Format kNightPeak(
    R"~(" AFTER SUNSET: the", I2, "-hour window of ", A, " (", A, " to ", A, ") ends more than"/)~"
    R"~(" an hour after sunset at ", A, ": its peak depends on the end time (TIME).")~");
constexpr float kShownFixed = 0.001f;  // peaks above it in F6.4, the others in E10.4
// The gap the results table would begin with.
constexpr Format kNoSimulationGap("(//)");

constexpr Format kFileTitle(R"~(3X, A, A, A)~");
// Every piece is a value, so that the blanks after the last name are written too.
constexpr Format kFileNames(R"~(A, 20(A, A4, A, A))~");

static_assert(RangeOf(ValueId::CalcTav).high == static_cast<float>(maxavghours),
              "the averaging window holds at most maxavghours");

// A level differing from the emission data by more than this fraction is a mismatch.
constexpr float kMismatchLow = 0.99f;
constexpr float kMismatchHigh = 1.01f;

// Messages of the lists that are read the same way.
struct ListTexts {
  const char* expected;  // no "[" after the word
  const char* badchr;    // an entry not followed by "," or ";"
  const char* reached;   // ";" before the last entry
  // For the line after them: the list as the messages name it, what one entry is and a list
  // written as it should be.
  const char* where;
  const char* entry;
  const char* form;
};
constexpr ListTexts kNameTexts{" expected [ after CALC/PRIN/NAMES cmd",
                               " Bad chr read in CALC NAME cmd",
                               " Reached ; before last NAME name",
                               "CALC PRINT NAME",
                               "name",
                               "NAME[2]=O3,NO2"};
constexpr ListTexts kCdumpTexts{" expected [ after CALC/PRINT/CDUMP cmd",
                                " Bad chr read in PRINT/CDUMP cmd",
                                " Reached < before last CDUMP name",
                                "CALC PRINT CDUMP",
                                "name",
                                "CDUMP[2]=O3,PAN"};
constexpr ListTexts kRdumpTexts{" expected [ after CALC/PRINT/RDUMP cmd",
                                " Bad chr read in PRINT/RDUMP cmd",
                                " Reached < before last RDUMP name",
                                "CALC PRINT RDUMP",
                                "reaction number",
                                "RDUMP[2]=3,4"};
constexpr ListTexts kAvgTexts{" expected [ after CALC/PRIN/AVG cmd",
                              " Bad chr read in CALC AVG cmd",
                              " Reached ; before last AVG name",
                              "CALC PRINT AVG",
                              "name",
                              "AVG[2]=O3,NO2"};
constexpr ListTexts kFileTexts{" expected [ after CALC/FILE cmd",
                               " Bad chr read in PRINT FILE cmd",
                               " Reached ; before last FILE name",
                               "CALC FILE",
                               "name",
                               "FILE[3]=O3,NO2,PAN;"};

// The stop text of a list, then the layout the list is written in.
[[noreturn]] void StopOnList(const Reader& r, std::string_view stop, const ListTexts& texts,
                             int status = 1) {
  throw ProgramStop(
      std::string(stop) + "\n" +
          WordLine(r, std::string(texts.where) + " takes the number of " + texts.entry +
                          "s in brackets, then = and the " + texts.entry + "s: " + texts.form),
      status);
}

constexpr OverflowText Overflow(std::string_view what, int limit, std::string_view name) {
  return OverflowText{what, 11, limit, name, OverflowLayout::TwoLines};
}
constexpr OverflowText kNameOverflow = Overflow("NAME names ", maxprintspecies, "maxprintspecies");
constexpr OverflowText kAvgOverflow = Overflow("AVG names  ", maxisospecie, "maxisospecie");
constexpr OverflowText kDumpOverflow = Overflow("DUMP names ", maxdumpspecies, "maxdumpspecies");
constexpr OverflowText kFileOverflow = Overflow("FILE names ", maxfilespecies, "maxfilespecies");

// The character the reader stands on, quoted.
std::string Found(const Reader& r) {
  return Quoted(std::string_view(&r.curchr, 1));
}

[[noreturn]] void StopOnWord(Reader& r, std::string_view label, std::string_view stop,
                             std::string_view why) {
  WriteList(*r.console, {label, r.curword});
  StopAt(stop, Here(r), why);
}

[[noreturn]] void StopOnChar(Reader& r, std::string_view label, std::string_view stop,
                             std::string_view why) {
  WriteList(*r.console, {label, std::string_view(&r.curchr, 1)});
  StopAt(stop, Here(r), std::string(why) + "; found " + Found(r));
}

// The count of a list written WORD[n]=...: the reader must stand on the "["; a count above
// limit gives the overflow report. Returns the count (a negative one reads as an empty list)
// with the reader on the first entry.
std::int32_t ListCount(Reader& r, const ListTexts& texts, int limit, const OverflowText& overflow) {
  if (r.curchr != '[') StopOnList(r, texts.expected, texts);
  GetChar(r);
  // A name where the count belongs (FILE[O3,NO2]) fails as a number.
  try {
    GetReal(r);
  } catch (const ProgramStop& stop) {
    if (!stop.StopText().starts_with(numberstop)) throw;
    StopOnList(r, numberstop, texts, stop.Status());
  }
  if (r.realval > static_cast<float>(limit)) StopOnOverflow(r, overflow);
  const std::int32_t n = CheckCount(r, "", std::string(texts.where) + " count");
  // Over the "]" and the "=" without looking at them.
  GetChar(r);
  GetChar(r);
  return n;
}

// After entry k of n: "," goes on to the next entry, ";" may end only the last one.
void AfterEntry(Reader& r, const ListTexts& texts, std::int32_t k, std::int32_t n) {
  if (r.curchr == ',') {
    if (k < n) GetChar(r);
  } else if (r.curchr == ';') {
    if (k < n) {
      const std::string entries = std::to_string(k) + " " + texts.entry + (k == 1 ? "" : "s");
      throw ProgramStop(std::string(texts.reached) + "\n" +
                        WordLine(r, std::string(texts.where) + "[" + std::to_string(n) +
                                        "] is followed by " + entries +
                                        ": the number in brackets counts the " + texts.entry +
                                        "s, as in " + texts.form));
    }
  } else {
    WriteList(*r.console, {" Character read was ", std::string_view(&r.curchr, 1)});
    StopOnList(r, texts.badchr, texts);
  }
}

// An entry of a list as the messages name it: CALC PRINT AVG(2).
std::string Entry(const ListTexts& texts, std::int32_t k) {
  return std::string(texts.where) + "(" + std::to_string(k) + ")";
}

// The species named by the next word, entry k of its list (an unknown name stops the run).
std::int32_t SpeciesEntry(Reader& r, const Mechanism& mech, const ListTexts& texts,
                          std::int32_t k) {
  GetWord(r);
  r.specname = r.curword;
  FindSpecie(r, mech, Entry(texts, k));
  return r.specnum;
}

// The same, judged against its range before the reader moves on.
float CheckedNumberAfterDelimiter(Reader& r, ValueId id) {
  const float v = NumberAfterDelimiter(r);
  CheckValue(r, id, v);
  return v;
}

// A level given in the CALC option against the initial level of its emission group: with
// MASS emissions the masses were converted with that level, so a different one is only
// reported; otherwise the group takes the new level.
void CompareLevel(Emissions& emis, std::int32_t group, bool mass, float x, bool& mismatch) {
  if (group < 1) return;
  float& level = emis.emislevel[group];
  if (!mass) {
    level = x;
    return;
  }
  if (level == 0.0f) {
    // The ratio to a zero level is infinite, or undefined for a zero level given again.
    mismatch = mismatch || x != 0.0f;
    return;
  }
  const float ratio = x / level;
  if (ratio < kMismatchLow || ratio > kMismatchHigh) mismatch = true;
}

// One print control word of PRINT[...]; false for a word that is none.
bool ApplyControl(const FixedText<4>& w, PrintSwitches& s) {
  const auto* found = FindKeyword(kPrintControls, w);
  if (found == nullptr) return false;
  switch (found->id) {
    case PrintControl::Con:
      s.prcon = true;
      break;
    case PrintControl::NoCon:
      s.prcon = false;
      break;
    case PrintControl::Net:
      s.prnet = true;
      break;
    case PrintControl::NoNet:
      s.prnet = false;
      break;
    case PrintControl::Hv:
      s.prhv = true;
      break;
    case PrintControl::NoHv:
      s.prhv = false;
      break;
    case PrintControl::Rrat:
      s.prrrat = true;
      break;
    case PrintControl::NoRrat:
      s.prrrat = false;
      break;
    case PrintControl::Full:
      s.prnet = s.prcon = s.prhv = s.prrrat = true;
      break;
    case PrintControl::Brief:
      s.prnet = s.prcon = s.prhv = s.prrrat = s.prdetail = false;
      break;
  }
  return true;
}

// PRINT[controls]: entered on the "[", left on the "=" or ";" after the "]".
void ReadControls(Reader& r, PrintSwitches& s) {
  GetChar(r);
  for (;;) {
    GetWord(r);
    if (!ApplyControl(r.curword, s)) {
      RefuseName(r, " Bad print control option in CALC", "CALC PRINT[...]", kPrintControls,
                 r.curword);
    }
    if (r.curchr == ',') {
      GetChar(r);
    } else if (r.curchr == ']') {
      GetChar(r);
      if (r.curchr != '=' && r.curchr != ';') {
        StopAt(" No = after ] in CALC/PRINT options", Here(r),
               "CALC PRINT[...] is followed by = and its items, or by ;, not " + Found(r));
      }
      break;
    } else {
      StopOnChar(r, " Character read was ", " Bad chr read in CALC print options",
                 "the CALC PRINT[...] words are separated by \",\" and end with \"]\"");
    }
  }
  if (s.prnet || s.prcon || s.prrrat || s.prhv) s.prdetail = true;
}

void ReadNames(Reader& r, const Mechanism& mech, CalcSettings& calc) {
  calc.switches.prcon = true;
  calc.switches.prdetail = true;
  NameList& names = calc.names;
  if (r.curchr == ';' || r.curchr == ',') {
    names.count = 0;
    return;
  }
  names.count = ListCount(r, kNameTexts, maxprintspecies, kNameOverflow);
  for (std::int32_t k = 1; k <= names.count; ++k) {
    names.index[k] = SpeciesEntry(r, mech, kNameTexts, k);
    AfterEntry(r, kNameTexts, k, names.count);
  }
}

void ReadCdump(Reader& r, const Mechanism& mech, DumpLists& d) {
  // Each list is held to the common limit as it is read, so that nothing is stored past the
  // tables before the two are checked together.
  d.ncdump = ListCount(r, kCdumpTexts, maxdumpspecies, kDumpOverflow);
  for (std::int32_t k = 1; k <= d.ncdump; ++k) {
    d.cdumpspec[k] = SpeciesEntry(r, mech, kCdumpTexts, k);
    d.cdumpname[k] = r.curword;
    AfterEntry(r, kCdumpTexts, k, d.ncdump);
  }
  d.dumpon = true;
}

void ReadRdump(Reader& r, const Mechanism& mech, DumpLists& d) {
  d.nrdump = ListCount(r, kRdumpTexts, maxdumpspecies, kDumpOverflow);
  for (std::int32_t k = 1; k <= d.nrdump; ++k) {
    GetEntryReal(r, Entry(kRdumpTexts, k));
    const std::int32_t rxn = TruncToInt(r.realval);
    // The dump records the rate constant of the reaction at every print time.
    if (rxn < 1 || rxn > mech.nreact || !TypedWhole(r)) {
      WriteList(*r.console, {" Reaction number read was ", rxn});
      StopAt(" Reaction number not in MECH in PRINT/RDUMP cmd", r.tokenmark,
             Entry(kRdumpTexts, k) + "=" + std::string(r.numtyped.Trimmed()) +
                 ": the reactions of the mechanism are numbered 1 to " +
                 std::to_string(mech.nreact));
    }
    d.rdumprxn[k] = rxn;
    AfterEntry(r, kRdumpTexts, k, d.nrdump);
  }
  d.dumpon = true;
}

void ReadAvg(CalcContext& c) {
  Reader& r = c.r;
  ReportSpecies& rep = c.rep;
  rep.nrepspec = ListCount(r, kAvgTexts, maxisospecie, kAvgOverflow);
  for (std::int32_t k = 1; k <= rep.nrepspec; ++k) {
    rep.repindex[k] = SpeciesEntry(r, c.mech, kAvgTexts, k);
    rep.repname[k] = r.curword;
    AfterEntry(r, kAvgTexts, k, rep.nrepspec);
  }
  FixedText<72>& title = c.scenario.title;
  if (rep.repname[1] != "O3" && title.Col(11) == 'Z' && title.Col(12) == 'O') {
    title = FixedText<72>(" ISOPLETH");
  }
}

// The items of PRINT=...: entered on the "=", left on the ";" that ends them.
void ReadItems(CalcContext& c, CalcSettings& calc) {
  Reader& r = c.r;
  do {
    GetChar(r);
    GetWord(r);
    const FixedText<4> w = r.curword;
    const auto* found = FindKeyword(kPrintItems, w);
    if (found == nullptr) {
      WriteList(*r.console, {" Word read was ", r.curword});
      RefuseName(r, " Unrecognized command in CALC/PRINT", "CALC PRINT=...", kPrintItems, w);
    }
    switch (found->id) {
      case PrintItem::Tin:
        ExpectDelimiter(r);
        calc.calctin = CheckedNumberAfterDelimiter(r, ValueId::CalcTin);
        break;
      case PrintItem::Tst:
        ExpectDelimiter(r);
        calc.calctst = CheckedNumberAfterDelimiter(r, ValueId::CalcTst);
        break;
      case PrintItem::Tav: {
        ExpectDelimiter(r);
        const std::int32_t hours = TruncToInt(NumberAfterDelimiter(r));
        CheckValue(r, ValueId::CalcTav, static_cast<float>(hours));
        // The range is the window's own: it holds at most 8 hours, an empty one no average.
        const std::int32_t before = c.window.avgwin;
        if (!SetAverageWindow(c.window, hours)) throw std::logic_error("TAV outside its window");
        calc.tavgiven = true;
        if (c.window.avgwin != before) calc.resultsheld = false;
        break;
      }
      case PrintItem::Name:
        ReadNames(r, c.mech, calc);
        break;
      case PrintItem::Cdump:
        ReadCdump(r, c.mech, calc.dumps);
        break;
      case PrintItem::Rdump:
        ReadRdump(r, c.mech, calc.dumps);
        break;
      case PrintItem::NoDump:
        calc.dumps.dumpon = false;
        break;
      case PrintItem::Avg:
        ReadAvg(c);
        calc.resultsheld = false;
        break;
    }
  } while (r.curchr != ';');
}

void ReadPrint(CalcContext& c, CalcSettings& calc) {
  Reader& r = c.r;
  if (r.curchr == '[') {
    ReadControls(r, calc.switches);
    if (r.curchr == '=') ReadItems(c, calc);
  } else if (r.curchr == '=') {
    ReadItems(c, calc);
  } else {
    StopOnChar(r, " Chr read was ", " Unrecognized character after PRINT",
               "CALC PRINT is followed by [ or =");
  }
  if (calc.dumps.ncdump + calc.dumps.nrdump > maxdumpspecies) {
    StopOnOverflow(r, kDumpOverflow);
  }
}

void WriteFileHeading(TextOut& print, const FixedText<72>& title, const Mechanism& mech,
                      const CalcSettings& calc) {
  // Cut from the whole text, so that even a blank title gives a view into it.
  const std::string_view shown = title.View().substr(0, title.Trimmed().size());
  Write(print, kFileTitle, {"\"", shown, "\""});
  FieldList v;
  v.Add("    \"Time\"   ");
  for (std::int32_t k = 1; k <= calc.nfilespec; ++k) {
    v.Add("\"");
    v.Add(mech.spname[calc.fileindex[k]]);
    v.Add("\"");
    v.Add("    ");
  }
  Write(print, kFileNames, v);
}

void ReadFile(CalcContext& c, CalcSettings& calc) {
  Reader& r = c.r;
  calc.nfilespec = ListCount(r, kFileTexts, maxfilespecies, kFileOverflow);
  for (std::int32_t k = 1; k <= calc.nfilespec; ++k) {
    calc.fileindex[k] = static_cast<std::int16_t>(SpeciesEntry(r, c.mech, kFileTexts, k));
    calc.filename[k] = r.curword;
    AfterEntry(r, kFileTexts, k, calc.nfilespec);
  }
  // Only a request read to its end makes the print file: one that stops the run leaves none, and
  // a run without one leaves the print file of an earlier run as it was.
  errno = 0;
  if (!c.print.IsOpen() && !c.print.Create(std::string(c.printname))) {
    const int why = errno != 0 ? errno : EIO;
    Write(*r.console, kCannotCreate, {" Error creating output file: ", c.printname});
    StopAt(" Error in input-can't create output files.", r.wordmark,
           "the print file " + Quoted(c.printname) +
               " of this FILE request cannot be created: " + std::strerror(why));
  }
  calc.fileon = true;
  c.control.prnused = true;
  WriteFileHeading(c.print, c.scenario.title, c.mech, calc);
}

}  // namespace

void ReadCalc(CalcContext& c, CalcSettings& calc) {
  Reader& r = c.r;
  const bool mass = c.control.emismode == EmisMode::Mass;
  calc.vocgiven = false;
  calc.noxgiven = false;
  calc.tavgiven = false;
  calc.mismatch = CalcMismatch{};
  GetChar(r);
  for (;;) {
    GetWord(r);
    const FixedText<4> w = r.curword;
    const auto* found = FindKeyword(kCalcCommands, w);
    if (found == nullptr) {
      WriteList(*r.console, {" Word read was: ", r.curword});
      RefuseName(r, " Unrecognized command in CALC option", "CALC", kCalcCommands, w);
    }
    switch (found->id) {
      case CalcCommand::Voc:
        ExpectDelimiter(r);
        calc.voc0 = CheckedNumberAfterDelimiter(r, ValueId::CalcVoc);
        calc.vocgiven = true;
        CompareLevel(c.emis, c.emis.vocgroup, mass, calc.voc0, calc.mismatch.vocmismatch);
        break;
      case CalcCommand::Nox:
        ExpectDelimiter(r);
        calc.nox0 = CheckedNumberAfterDelimiter(r, ValueId::CalcNox);
        calc.noxgiven = true;
        CompareLevel(c.emis, c.emis.noxgroup, mass, calc.nox0, calc.mismatch.noxmismatch);
        break;
      case CalcCommand::Co: {
        ExpectDelimiter(r);
        calc.co0 = CheckedNumberAfterDelimiter(r, ValueId::CalcCo);
        // With MASS a CO group without a level converted nothing to compare with.
        const std::int32_t g = c.emis.cogroup;
        if (!mass || (g >= 1 && c.emis.emislevel[g] > 0.0f)) {
          CompareLevel(c.emis, g, mass, calc.co0, calc.mismatch.comismatch);
        }
        break;
      }
      case CalcCommand::Print:
        ReadPrint(c, calc);
        break;
      case CalcCommand::File:
        ReadFile(c, calc);
        break;
    }
    if (r.curchr != ';') {
      StopOnWord(r, " Word read was: ", " Missing ; to end CALC sub cmd",
                 "CALC " + std::string(found->name) + " ends with \";\", not " + Found(r));
    }
    GetChar(r);
    if (r.curchr == '<') break;
  }

  CalcSchedule& s = calc.schedule;
  s.fileint = calc.calctst / 15.0f;
  s.nextfile = 0.0f;
  s.printint = calc.calctst;
  // The simulation prints at time 0 anyway; a first print time not after it starts the
  // schedule one interval later instead of printing time 0 again.
  s.nextprint = calc.calctin > 0.0f ? calc.calctin : calc.calctst;
}

void PrintCalcHeading(TextOut& report, const CalcSettings& calc, const FixedText<30>& mechfile) {
  Write(report, kCalcHeading, {calc.voc0, calc.nox0, calc.co0});
  Write(report, kMechFile, {mechfile});
}

void PrintMaxAverages(TextOut& report, TextOut& console, const ReportSpecies& rep,
                      const RunningAverages& avg, std::int32_t startclock,
                      std::optional<float> sunset) {
  Write(report, kMaxTitle);
  const std::int32_t hours = avg.settings.avgwin / 60;
  for (std::int32_t i = 1; i <= std::min(rep.nrepspec, maxisospecie); ++i) {
    const float peak = avg.avgpeak[i];
    const bool fixed = peak > kShownFixed;
    FieldList v;
    const Format* f = nullptr;
    if (avg.avgtime[i] > 0.0f) {
      const float centre = AddMinutes(static_cast<float>(startclock), TruncToInt(avg.avgtime[i]));
      v.Add(hours);
      v.Add(rep.repname[i]);
      v.Add(peak);
      v.Add(centre);
      f = fixed ? &kReached : &kReachedSmall;
    } else {
      v.Add(rep.repname[i]);
      v.Add(hours);
      v.Add(peak);
      f = fixed ? &kNotReached : &kNotReachedSmall;
    }
    Write(console, *f, v);
    Write(report, *f, v);
    if (!sunset) continue;
    const PeakWindow w = PeakWindowAt(std::fabs(avg.avgtime[i]), static_cast<float>(startclock),
                                      *sunset, avg.settings.avgwin);
    if (!w.night) continue;
    const std::string from = ClockText(w.from), to = ClockText(w.to), dusk = ClockText(*sunset);
    Write(console, kNightPeak, {hours, rep.repname[i].Trimmed(), from, to, dusk});
    Write(report, kNightPeak, {hours, rep.repname[i].Trimmed(), from, to, dusk});
  }
}

void PrintNoSimulation(TextOut& report, TextOut& console, const CalcSettings& calc,
                       const ReportSpecies& rep, const RunningAverages& avg,
                       std::int32_t startclock) {
  std::string missing;
  if (!calc.vocgiven && !calc.noxgiven) {
    missing = "no VOC and no NOX";
  } else {
    missing = calc.vocgiven ? "no NOX" : "no VOC";
  }
  std::vector<std::string> lines{" No simulation: this CALC gives " + missing +
                                 ", and a simulation needs both."};
  if (calc.resultsheld) {
    lines.emplace_back(" The results below are those of the last simulation.");
  } else {
    std::string species;
    for (std::int32_t i = 1; i <= std::min(rep.nrepspec, maxisospecie); ++i) {
      if (i > 1) species += i == rep.nrepspec ? " and " : ", ";
      species += rep.repname[i].Trimmed();
    }
    const std::int32_t h = avg.settings.avgwin / 60;
    const std::string hours = std::to_string(h);
    lines.emplace_back(" The averaging window " +
                       std::string(calc.tavgiven ? "is set to " : "stays ") + hours +
                       (h == 1 ? " hour" : " hours") + " for the calculations that follow:");
    lines.emplace_back(" they report the peak " + hours + "-hour averages of " + species + ".");
  }
  Write(report, kNoSimulationGap);
  for (const std::string& line : lines) {
    console.Line(line);
    report.Line(line);
  }
  if (calc.resultsheld) PrintMaxAverages(report, console, rep, avg, startclock);
}
