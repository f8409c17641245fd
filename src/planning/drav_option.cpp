/*
 * Reads the sub-options of a DRAV option into DravSettings, runs the calculation and, when asked,
 * a sensitivity table and an uncertainty spread after it. The calculation finds the base-year VOC
 * and NOx, puts the future year's transported air into the model's boundary, and then makes one
 * simulation with a given VOC change, tables of predicted changes, or a search for the VOC level
 * that meets the target. Every simulation of it works through the Model, so the boundary holds
 * base-year air up to the end of the base-year search and future air from then until the
 * calculation restores it. Findings collect in one DravOutcome, which is summarised even when a
 * future-year search or a table fails.
 */
#include "planning/drav_option.h"

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/convert.h"
#include "common/field_format.h"
#include "common/program_stop.h"
#include "planning/base_year_search.h"
#include "planning/drav_csv.h"
#include "planning/drav_regime.h"
#include "planning/drav_summary.h"
#include "planning/lever_search.h"
#include "planning/sensitivity.h"
#include "reader/stop_lines.h"
#include "reader/value_ranges.h"
#include "reader/word_refusals.h"
#include "simulation/peak_window.h"
#include "simulation/result_lines.h"
#include "simulation/simulation_driver.h"

namespace {

constexpr Format kNoDesign(
    R"(/, 1X, "DRAV input has no BASE design O3"/1X, "Please include this value in DRAV/BASE/O3="/1X, "PROGRAM TERMINATING."/)");
// The ten numbers are filled by position from the list in RunCalculation, so a line added or moved
// here needs the same change there.
constexpr Format kHeader(
    R"(//" DRAV Calculations are Performed to Estimate"/" Site-Specific VOC Control Requirements"//"    Base Year"//" Ozone                           ", F10.3, " ppm"/" VOC/NOX                         ", F10.3/" CO from Emissions (6 to 9 a.m.) ", F10.3, " ppm"//" ", 3X, "Future Year"//" Anticipated Change in NOx       ", F10.3, " Percent"/" Anticipated Change in CO        ", F10.3, " Percent"/" CO from Emissions (6 to 9 a.m.) ", F10.3, " ppm"/" Ozone Transported ALOFT         ", F10.3, " ppm"/" VOC   Transported ALOFT         ", F10.3, " ppmC"/" NOX   Transported ALOFT         ", F10.3, " ppm "/" CO    Transported ALOFT         ", F10.3, " ppm ")");
constexpr Format kSurface(
    R"(1X, "OZONE in the Surface Layer    ", F12.3, " ppm"/1X, "VOC   in the Surface Layer    ", F12.3, " ppmC"/1X, "NOX   in the Surface Layer    ", F12.3, " ppm"/1X, "CO    in the Surface Layer    ", F12.3, " ppm")");
constexpr Format kGivenLocations(
    R"(//1X, "Base Year VOC and NOx Locations are Already Determined"//1X, "Initial VOC Location          ", F12.3, " ppmC"/1X, "Initial NOx Location          ", F12.3, " ppm")");
constexpr Format kThreeEmpty("(//)");
constexpr Format kNotFound(
    R"(" "//" COULD NOT FIND ", F8.4, " OZONE IN ", I3, " TRYS "//" CHECK INPUT CONDITIONS, INCREASE TRYS, OR ", "GENERATE AN ISOPLETH DIAGRAM.")");
// Even no VOC at all leaves the peak above the target: more tries would not help.
constexpr Format kNoVocFound(
    R"(" "//" COULD NOT FIND ", F8.4, " OZONE IN ", I3, " TRYS "//" EVEN WITH NO VOC AT ALL THE PEAK OZONE IS ", F8.4, " PPM, ABOVE THE TARGET:"/" A CUT IN VOC ALONE CANNOT REACH IT.  CHECK INPUT CONDITIONS OR GENERATE AN"/" ISOPLETH DIAGRAM.")");
constexpr Format kRequirement(R"(" "//" VOC Control Requirement is ", F5.1, " Percent")");
// The future-year search ended where no requirement can be read from it.
constexpr Format kFallingBranch(
    R"(" "/" NO VOC LEVEL REACHING ", F6.4, " PPM OZONE WAS FOUND WHERE LESS VOC GIVES LESS"/" OZONE: THE SEARCH ENDED AT ", A, " PPMC, WHERE MORE VOC GIVES LESS OZONE.")");
constexpr Format kFarAbove(
    R"(" "/" NO VOC LEVEL REACHING ", F6.4, " PPM OZONE WAS FOUND WITHIN A VOC INCREASE OF"/" 99.9 PERCENT ON ", A, " PPMC IN THE BASE YEAR: THE SEARCH ENDED AT ", A, " PPMC.")");
constexpr Format kNoRequirement(
    R"(" NO VOC CONTROL REQUIREMENT IS GIVEN.  CHECK INPUT CONDITIONS OR GENERATE"/" AN ISOPLETH DIAGRAM.")");
// The field is far wider than a usual level and pads it with blanks on the left; VocText strips
// them so that the number sits inside a sentence.
constexpr Format kVocLevel(R"(F20.3, \)");
// Has the same F5.1 as kRequirement, because RequirementFitsField formats a cut with it to learn
// what the report would show. Change the two together.
constexpr Format kRequirementField(R"(F5.1, \)");
// The target as its shortest text: 0.12 reads as before, 0.075 is not rounded to 0.08.
constexpr Format kFallingStop(
    R"(" DRAV: no VOC level reaching ", A, " ppm ozone where less VOC gives less ozone", \)");
constexpr Format kFarAboveStop(
    R"(" DRAV: no VOC level reaching ", A, " ppm ozone within a VOC increase of 99.9 percent", \)");
// F6.2 has room for 100.00, the largest cut there can be, since a VOC level never goes below 0.
constexpr Format kUnrealistic(
    R"(//" NOTE THE CALCULATED REDUCTION OF ", F6.2, " PERCENT"/" MAY BE UNREALISTIC WITH THE GIVEN INPUTS.  AN ISOPLETH ", "DIAGRAM IS RECOMMENDED.")");
constexpr Format kTableRow(
    "(F6.3, 2X, F5.3, 3X, F5.3, 3X, F5.4, 4X, F6.1, 5X, F6.1, 4X, F6.1, 5X, F6.1)");

constexpr std::int32_t minutesperhour = 60;
// The CO of BASE may differ from the emission level by one percent either way: against 1.200 ppm,
// 1.190 passes (0.992) and 1.220 stops the run (1.017).
constexpr float kCoLow = 0.99f;
constexpr float kCoHigh = 1.01f;
// Added before the number of tries is truncated, so that a value read a hair low keeps its whole
// number: 7.9995 becomes 8.0005 and gives 8, while 8.6 still gives 8.
constexpr float kTrysRounding = 0.001f;
static_assert(RangeOf(ValueId::DravTrys).high == static_cast<float>(maxtrys),
              "the tries of a set are kept in tables of maxtrys entries");

// A keyword that its sub-option does not take: the word after the label, then the stop text
// and the keywords the sub-option takes.
template <typename Id, std::size_t N>
[[noreturn]] void Unrecognized(Reader& r, std::string_view label, std::string_view where,
                               const std::array<Keyword<Id>, N>& table, const FixedText<4>& w) {
  WriteList(*r.console, {label, w});
  RefuseName(r, " Err: Unrecognized command read in DRAV option", where, table, w);
}

// After a keyword: ";" ends the sub-option; otherwise the reader moves on to the next keyword.
bool SubOptionEnds(Reader& r) {
  // The ";" stays the current character; ReadDrav then steps past it and looks for the "<" that
  // ends the option.
  if (r.curchr == ';') return true;
  GetChar(r);
  return false;
}

// Keywords take effect in the order written, so of RATI and the pair VOC and NOX the later one
// decides whether the base point is searched or given.
void ReadBase(Model& m, DravSettings& s, DravKept& kept) {
  Reader& r = m.reader;
  GetChar(r);
  do {
    GetWord(r);
    // A copy, because reading the number moves the reader on, and the word is still needed for the
    // refusal.
    const FixedText<4> w = r.curword;
    const auto* found = FindKeyword(kBaseWords, w);
    if (found != nullptr) ExpectDelimiter(r);
    const float v = NumberAfterDelimiter(r);
    if (found == nullptr) Unrecognized(r, " In BASE, word = ", "DRAV BASE", kBaseWords, w);
    switch (found->id) {
      case BaseWord::O3:
        CheckValue(r, ValueId::DravO3, v);
        s.design = v;
        s.designgiven = true;
        break;
      case BaseWord::Ratio:
        CheckValue(r, ValueId::DravRatio, v);
        s.ratio = v;
        // Turns the base-year search back on, even after an earlier VOC or NOX in the same
        // sub-option.
        s.locationsgiven = false;
        break;
      case BaseWord::Voc:
        CheckValue(r, ValueId::DravVoc, v);
        s.basevoc = v;
        s.locationsgiven = true;
        // The ratio follows from whatever NOx is set at this moment, the default if none was
        // given: VOC=0.6 with the default 0.1 gives 6, and a later NOX=0.05 makes it 12.
        s.ratio = s.basevoc / s.basenox;
        break;
      case BaseWord::Nox:
        CheckValue(r, ValueId::DravNox, v);
        s.basenox = v;
        s.locationsgiven = true;
        s.ratio = s.basevoc / s.basenox;
        break;
      case BaseWord::Co: {
        CheckValue(r, ValueId::DravCo, v);
        kept.baseco = v;
        const Emissions& e = m.emis;
        // The comparison needs a CO group with a level above 0, which also keeps the division
        // below from a zero. Without one the CO of BASE is taken as given.
        if (e.cogroup > 0 && e.emislevel[e.cogroup] > 0.0f) {
          const float q = kept.baseco / e.emislevel[e.cogroup];
          // Written as a negated range so that a quotient that is not a number is refused too.
          if (!(q >= kCoLow && q <= kCoHigh)) {
            StopAt(" ERR: 6-9 [CO] mismatch betw. DRAV & EMIS", r.tokenmark,
                   "DRAV BASE CO=" + ValueText(v) + " is not the CO level of the MASS emissions, " +
                       ValueText(e.emislevel[e.cogroup]) + " ppm");
          }
        }
        break;
      }
    }
  } while (!SubOptionEnds(r));
}

void ReadFuture(Model& m, DravSettings& s) {
  Reader& r = m.reader;
  TransportedLevels& f = s.future;
  GetChar(r);
  do {
    GetWord(r);
    const FixedText<4> w = r.curword;
    const auto* found = FindKeyword(kFutureWords, w);
    if (found != nullptr) ExpectDelimiter(r);
    const float v = NumberAfterDelimiter(r);
    if (found == nullptr) Unrecognized(r, " In FUTURE, word = ", "DRAV FUTURE", kFutureWords, w);
    // A future level is judged by the kind of air it is; the label is the keyword as written.
    const auto level = [&](ValueId id, float& to) {
      CheckValue(r, id, v, "FUTURE " + std::string(w.Trimmed()));
      to = v;
    };
    switch (found->id) {
      case FutureWord::Deln:
        CheckValue(r, ValueId::DravDeln, v);
        s.deln = v;
        break;
      case FutureWord::Delc:
        CheckValue(r, ValueId::DravDelc, v);
        s.delc = v;
        // A DELC of 0 counts as no credit, so a later DELC=0 withdraws an earlier change.
        s.cocredit = v != 0.0f;
        // This is a message and no stop: the change is kept and reading goes on.
        if (m.emis.cogroup <= 0) {
          WriteList(m.console, {" CO Credits requested but no CO emissions"});
        }
        break;
      case FutureWord::CoSurf:
        level(ValueId::DravFutureCo, f.cosurf);
        break;
      case FutureWord::CoAloft:
        level(ValueId::DravFutureCo, f.coaloft);
        break;
      case FutureWord::O3Surf:
        level(ValueId::DravFutureO3, f.o3surf);
        break;
      case FutureWord::O3Aloft:
        level(ValueId::DravFutureO3, f.o3aloft);
        break;
      case FutureWord::VocSurf:
        level(ValueId::DravFutureVoc, f.vocsurf);
        break;
      case FutureWord::VocAloft:
        level(ValueId::DravFutureVoc, f.vocaloft);
        break;
      case FutureWord::NoxSurf:
        level(ValueId::DravFutureNox, f.noxsurf);
        break;
      case FutureWord::NoxAloft:
        level(ValueId::DravFutureNox, f.noxaloft);
        break;
    }
  } while (!SubOptionEnds(r));
}

// Unlike BASE and FUTURE, some keywords here are bare switches, so an unknown word is refused
// before any delimiter or number is read, and the cases that take a number read it themselves.
void ReadControl(Model& m, DravSettings& s, DravKept& kept) {
  Reader& r = m.reader;
  GetChar(r);
  do {
    GetWord(r);
    const FixedText<4> w = r.curword;
    const auto* found = FindKeyword(kControlWords, w);
    if (found == nullptr) Unrecognized(r, " In CONTROL, word = ", "DRAV EXT", kControlWords, w);
    switch (found->id) {
      case ControlWord::Vocm:
        ExpectDelimiter(r);
        s.vocm = NumberAfterDelimiter(r);
        CheckValue(r, ValueId::DravVocm, s.vocm);
        break;
      case ControlWord::Noxm:
        ExpectDelimiter(r);
        s.noxm = NumberAfterDelimiter(r);
        CheckValue(r, ValueId::DravNoxm, s.noxm);
        break;
      case ControlWord::Vocl: {
        ExpectDelimiter(r);
        const float v = NumberAfterDelimiter(r);
        CheckValue(r, ValueId::DravVocl, v);
        // The amount goes to kept and the switch to s. ReadDrav clears s for every option but not
        // kept, so the switch decides whether the amount is used.
        kept.vocl = v;
        s.vocl = true;
        break;
      }
      case ControlWord::Voct:
        s.voct = true;
        break;
      case ControlWord::Cota:
        s.cota = true;
        break;
      case ControlWord::Noxt:
        s.noxt = true;
        break;
      case ControlWord::Trys: {
        ExpectDelimiter(r);
        const std::int32_t trys = TruncToInt(NumberAfterDelimiter(r) + kTrysRounding);
        CheckValue(r, ValueId::DravTrys, static_cast<float>(trys));
        s.trys = trys;
        break;
      }
      case ControlWord::Targ:
        ExpectDelimiter(r);
        s.target = NumberAfterDelimiter(r);
        CheckValue(r, ValueId::DravTarg, s.target);
        break;
    }
  } while (!SubOptionEnds(r));
}

// Ties each varied keyword to the input it changes and the range it is checked against. MEMB and
// SEED have no row because they set up the spread and change no input. A new input keyword needs a
// row here, since ReadVariation passes over a word that matches none.
constexpr struct {
  VaryWord word;
  EstimateInput input;
  ValueId range;
} kVaryInputs[] = {
    {VaryWord::O3, EstimateInput::O3, ValueId::DravVaryO3},
    {VaryWord::Ratio, EstimateInput::Ratio, ValueId::DravVaryRatio},
    {VaryWord::Mixh, EstimateInput::Mixh, ValueId::DravVaryMixh},
    {VaryWord::O3tr, EstimateInput::O3tr, ValueId::DravVaryO3tr},
    {VaryWord::Voce, EstimateInput::Voce, ValueId::DravVaryVoce},
    {VaryWord::Noxe, EstimateInput::Noxe, ValueId::DravVaryNoxe},
    {VaryWord::Temp, EstimateInput::Temp, ValueId::DravVaryTemp},
    {VaryWord::Targ, EstimateInput::Targ, ValueId::DravVaryTarg},
};

// SENS (spread false) or SPRE: every keyword takes a number.
template <std::size_t N>
void ReadVariation(Model& m, DravVariation& v, std::string_view name,
                   const std::array<Keyword<VaryWord>, N>& words) {
  Reader& r = m.reader;
  // Set on the keyword alone and never cleared here, so a sub-option given twice in one option
  // adds to its first changes.
  v.on = true;
  const std::string label(name);
  GetChar(r);
  do {
    GetWord(r);
    const FixedText<4> w = r.curword;
    const auto* found = FindKeyword(words, w);
    if (found != nullptr) ExpectDelimiter(r);
    const float x = NumberAfterDelimiter(r);
    if (found == nullptr) {
      Unrecognized(r, " In " + label + ", word = ", "DRAV " + label, words, w);
    }
    const std::string keyword = label + " " + std::string(w.Trimmed());
    // MEMB and SEED can be found only for SPRE, as kSensWords does not hold them.
    if (found->id == VaryWord::Memb) {
      v.members = CheckWhole(r, ValueId::DravMemb, keyword);
    } else if (found->id == VaryWord::Seed) {
      v.seed = CheckWhole(r, ValueId::DravSeed, keyword);
    } else {
      for (const auto& k : kVaryInputs) {
        if (k.word != found->id) continue;
        CheckValue(r, k.range, x, keyword);
        // The place of the number is kept with it, because CheckVariation judges the change after
        // the whole option is read and must still point at the right spot.
        v.Set(k.input, x, r.tokenmark);
      }
    }
  } while (!SubOptionEnds(r));
}

// The changes of SENS and SPRE that the option's own inputs cannot take: a design ozone, ratio
// or target that a change would take to 0 or below, and the design ozone or ratio of a base
// point that BASE VOC and NOX give. Checked before anything runs.
void CheckVariation(const DravSettings& s, const DravVariation& v, std::string_view name) {
  for (std::int32_t k = 0; k < v.n; ++k) {
    const auto at = static_cast<std::size_t>(k);
    const EstimateInput in = v.input[at];
    const std::string keyword = "DRAV " + std::string(name) + " " +
                                std::string(InfoOf(in).keyword) + "=" + ValueText(v.by[at]);
    // The design ozone and the ratio act through the base-year search alone. With the base point
    // given there is no search, and changing them would alter nothing that is simulated.
    const bool searched = in == EstimateInput::O3 || in == EstimateInput::Ratio;
    if (searched && s.locationsgiven) {
      StopAt(" DRAV: a change the option cannot make", v.mark[at],
             keyword +
                 " changes the base-year search, but BASE VOC and NOX give the base "
                 "point; give BASE RATI for the search instead");
    }
    const struct {
      EstimateInput input;
      float value;
      std::string_view what;
    } kept[] = {{EstimateInput::O3, s.design, "the design ozone BASE O3"},
                {EstimateInput::Ratio, s.ratio, "the ratio BASE RATI"},
                {EstimateInput::Targ, s.target, "the target"}};
    for (const auto& q : kept) {
      // Tests the downward change, the one that can reach 0: a target of 0.12 with TARG=0.12
      // leaves 0 and stops, with TARG=0.1 it leaves 0.02 and passes. The negated form stops on a
      // value that is not a number as well.
      if (q.input == in && !(q.value - v.by[at] > 0.0f)) {
        StopAt(" DRAV: a change the option cannot make", v.mark[at],
               keyword + " takes " + std::string(q.what) + " of " + ValueText(q.value) +
                   " to 0 or below");
      }
    }
  }
}

// Both destinations of the results, the report first.
void Both(Model& m, const Format& f, std::initializer_list<FieldValue> v) {
  Write(m.report, f, v);
  Write(m.console, f, v);
}

// One simulation and what its result line shows: the peak and when its window was centred, or
// that the average was still rising at the end (NOT MAX).
DravRun SimulateRun(Model& m, float voc0, float nox0, float co0, PrintCode printcode) {
  // RunSim has to come first: the centre of the peak window read below is what this simulation
  // leaves in the model's averages.
  DravRun run{voc0, nox0, RunSim(m, voc0, nox0, co0, printcode), 0.0f, false};
  const float centre = m.averages.avgtime[1];
  // The sign of the centre carries the flag: a value of 0 or below means the average was still
  // rising, and its size is the time in minutes from the start of the run.
  run.rising = !(centre > 0.0f);
  run.centre = std::fabs(centre);
  if (!run.rising) {
    // A start at 0800 with a centre of 390 minutes gives a peak at 1430. A run that was still
    // rising has no peak clock and keeps the default.
    run.peakclock = ClockPlusMinutes(static_cast<float>(m.scenario.startclock), TruncToInt(centre));
  }
  return run;
}

// Simulations that leave no trace: they run on a copy of the model, so that the state later
// options see (the averages a CALC without levels reports, the integrator's last steps) is the
// one the option's own simulations left. Their result lines are suppressed; a failure still
// reports on the run's screen and report.
class TracelessSimulations {
 public:
  TracelessSimulations(const Model& m, const TransportedLevels& transported, float co)
      : model_(m, m.console, m.report, m.print, reader_), co_(co) {
    reader_.console = &m.console;
    reader_.report = &m.report;
    // Changes the copy alone, so a caller can measure base-year conditions while its own model
    // holds future air.
    SetTransported(model_.boun, transported);
    model_.sim.rowsuppress = true;
    model_.control.headcode = HeadCode::None;
  }
  // Not copyable, because model_ is built on the reader_ of this same object.
  TracelessSimulations(const TracelessSimulations&) = delete;
  TracelessSimulations& operator=(const TracelessSimulations&) = delete;

  DravRun operator()(float voc, float nox) {
    return SimulateRun(model_, voc, nox, co_, PrintCode::DravSearch);
  }

 private:
  // Must stay declared before model_: members are built in order of declaration, and model_ takes
  // reader_ in its constructor.
  Reader reader_;
  Model model_;
  float co_;
};

}  // namespace

bool RequirementFitsField(float cut) {
  if (!std::isfinite(cut)) return false;
  // A cut above 90 percent goes to the wider field of the note and needs no test. Others are
  // formatted and searched for the asterisks of an overflow: -99.9 fills the five places, while
  // -99.96 rounds to -100.0 and does not fit.
  return cut > unrealisticcut ||
         FormatText(kRequirementField, {cut}).find('*') == std::string::npos;
}

FutureSearch FutureYearSearch(float basevoc, std::int32_t trys, float T,
                              const FutureSimulation& simulate) {
  // The first step has no earlier simulation, so the line is drawn from the origin, no VOC and no
  // ozone. With a base of 1.0 and a target of 0.12, a first peak of 0.15 at 0.5 gives a slope of
  // 3.33 and a next try at 0.4.
  float current = 0.5f * basevoc;
  float prevvoc = 0.0f;
  float prevo3 = 0.0f;
  float last = 0.5f;  // a positive mark: no estimate below 0 yet
  FutureSearch result;
  for (std::int32_t i = 1; i <= trys; ++i) {
    const float o3 = simulate(current);
    // Set before any return, because the messages of a failed search quote the number of
    // simulations and the last peak.
    result.made = i;
    result.lasto3 = o3;
    // The tolerance is a fraction of the target, which must therefore be above 0.
    if (std::fabs(o3 - T) / T <= ozonetolerance) {
      result.found = true;
      result.voc = current;
      // The product is negative when VOC and ozone moved in opposite directions: from 0.5 with
      // 0.14 to 0.8 with 0.12 it is 0.3 times -0.02. On a first try the comparison is with the
      // origin, so a positive ozone never counts as falling.
      result.falling = (current - prevvoc) * (o3 - prevo3) < 0.0f;
      return result;
    }
    // Still above the target with the VOC already estimated below 0.
    if (o3 > T && last <= 0.0f) {
      result.novoc = true;
      return result;
    }
    // Two equal peaks would divide by zero; a slope of 1 moves the VOC by the ozone still missing
    // instead.
    const float slope = o3 == prevo3 ? 1.0f : (current - prevvoc) / (o3 - prevo3);
    // Both branches land on the same straight line through the two points. What differs is the
    // point kept for the next slope: the one nearer the target. The first try is always kept, as
    // the origin is no simulation.
    if (i == 1 || std::fabs(T - o3) <= std::fabs(T - prevo3)) {
      last = (T - o3) * slope + current;
      prevvoc = current;
      prevo3 = o3;
      current = last;
    } else {
      // With 0.13 kept at 0.4 and a new 0.09 at 0.35, the slope is 1.25 and the next try for 0.12
      // is 0.3875. The point at 0.4 stays, being closer to the target.
      current = (T - prevo3) * slope + prevvoc;
      last = current;
    }
    // Only current is raised to 0; last stays negative for the test at the next simulation.
    if (current < 0.0f) current = 0.0f;
    // A peak that is not a number ends up here through the slope, and the search returns as not
    // found instead of simulating such a level.
    if (!std::isfinite(current)) return result;
  }
  return result;
}

namespace {

// A VOC level as the shortest text that holds it.
std::string VocText(float voc) {
  std::string text = FormatText(kVocLevel, {voc});
  text.erase(0, text.find_first_not_of(' '));
  return text;
}

// Neither the report nor the screen is given a requirement that the search does not support.
// Returns the text the run stops with.
std::string NoRequirement(Model& m, const FutureSearch& f, float basevoc, float T) {
  std::string stop;
  // The caller comes here for a falling branch or for a percentage that does not fit its field, so
  // the other case is the increase that is too large.
  if (f.falling) {
    Both(m, kFallingBranch, {T, VocText(f.voc)});
    stop = FormatText(kFallingStop, {ValueText(T)});
  } else {
    Both(m, kFarAbove, {T, VocText(basevoc), VocText(f.voc)});
    stop = FormatText(kFarAboveStop, {ValueText(T)});
  }
  Both(m, kNoRequirement, {});
  return stop;
}

// One set of values serves all three tables; RunCalculation changes just the head code between
// them. Both NOx and CO are held twice, as base-year and as future levels, because the varied
// quantity starts from the base year and the others stay at the future year.
struct TableRun {
  HeadCode headcode;
  float basevoc, basenox, futurenox, co, baseco, deln, delc, baseo3;
};

void PredictedChanges(Model& m, const TableRun& t, DravTable& shown) {
  m.sim.rowsuppress = true;
  m.control.headcode = t.headcode;
  shown.printed = true;
  // Rows count from 1, as in shown.rows, so the first row is the one with a change of 0 percent.
  for (std::int32_t k = 1; k <= tablesteps; ++k) {
    const float p = static_cast<float>(tablestep * (k - 1));
    const float f = 1.0f + p / 100.0f;
    float voc = t.basevoc, nox = t.futurenox, co = t.co;
    float pv = 0.0f, pn = t.deln, pc = t.delc;
    if (t.headcode == HeadCode::VocTable) {
      voc = f * t.basevoc;
      pv = p;
    } else if (t.headcode == HeadCode::NoxTable) {
      // The change applies to base-year NOx and takes the place of DELN. With a base of 0.08 and
      // DELN=-10, the other tables hold NOx at 0.072, while a 20 percent row here runs at 0.096.
      nox = f * t.basenox;
      pn = p;
    } else {
      co = f * t.baseco;
      pc = p;
    }
    const float o3 = RunSim(m, voc, nox, co, PrintCode::DravTable);
    // The change is measured against the base-year ozone, not the target: 0.12 after a base of
    // 0.16 shows as -25 percent.
    const float d = (o3 - t.baseo3) / t.baseo3 * 100.0f;
    Both(m, kTableRow, {voc, nox, co, o3, pv, pn, pc, d});
    shown.rows[static_cast<std::size_t>(k)] = {voc, nox, co, o3, pv, pn, pc, d};
    // Counted after the row is complete, so that if a simulation throws, n + 1 is the row that
    // failed; RunCalculation names it from that.
    shown.n = k;
  }
  m.sim.rowsuppress = false;
}

// The base year as the simulations that measure its regime see it.
struct BaseYear {
  // Kept apart from the model, whose boundary already holds future air when the regime is
  // measured.
  TransportedLevels transported;
  float co;
  // Points into the outcome's list of base-year runs, or is null when the base point was given and
  // nothing was searched.
  const DravRun* match;  // the simulation of the base-year search that met the design ozone
};

void FuturePoint(DravOutcome& o, const DravRun& run) {
  o.futurepoint = true;
  o.futurevoc = run.voc;
  o.futureo3 = run.o3;
  o.futurerising = run.rising;
}

// Whether the option searched for the future VOC level that meets the target, whatever it found.
bool SearchedTheTarget(DravEnd end) {
  return end != DravEnd::Vocl && end != DravEnd::TablesOnly;
}

// The NOx and equal-percent requirements at the future year's conditions (m's boundary holds
// its transported air); both searches start from the same simulation, the base point with no
// cut, which is made once.
void SearchLevers(const Model& m, DravOutcome& o) {
  const auto sims = std::make_unique<TracelessSimulations>(m, Transported(m.boun), o.futureco);
  std::optional<float> uncut;
  const auto simulate = [&sims, &uncut, &o](float voccut, float noxcut) {
    // Both searches share this one result. The cuts are compared with exactly 0, the value that
    // stands for the base point.
    if (voccut == 0.0f && noxcut == 0.0f && uncut) return *uncut;
    const float o3 = (*sims)(CutLevel(o.basevoc, voccut), CutLevel(o.basenox, noxcut)).o3;
    if (voccut == 0.0f && noxcut == 0.0f) uncut = o3;
    return o3;
  };
  DravLevers& l = o.levers;
  l.searched = true;
  // Here VOC stays at its base-year level and NOx alone is cut; the next search cuts both by the
  // same percentage. Cuts are taken from the base-year levels, not from the NOx after DELN.
  l.nox = SearchLever(o.target, [&simulate](float cut) { return simulate(0.0f, cut); });
  l.equal = SearchLever(o.target, [&simulate](float cut) { return simulate(cut, cut); });
}

// The end of the option's output: the regime of the base point is measured, then the summary is
// printed and, with --csv, the CSV file written.
void Conclude(Model& m, DravOutcome& o, const BaseYear& b, const std::string& csvname) {
  const auto sims = std::make_unique<TracelessSimulations>(m, b.transported, b.co);
  const BaseYearSimulation simulate = [&sims](float voc, float nox) { return (*sims)(voc, nox); };
  // The peak already found by the base-year search is handed over. With a given base point there
  // is none, and the run that MeasureRegime returns as its base is used further down.
  const std::optional<float> known =
      b.match != nullptr ? std::optional<float>(b.match->o3) : std::nullopt;
  const RegimeMeasure r = MeasureRegime(simulate, o.basevoc, o.basenox, known);
  o.regime = r.regime;
  o.regime.eps = m.scenario.EPS;
  o.baserising = b.match != nullptr ? b.match->rising : r.base && r.base->rising;
  NightWindows& night = o.night;
  night.sunset = m.solar.sunset;
  const float start = static_cast<float>(m.scenario.startclock);
  const std::int32_t window = m.averages.settings.avgwin;
  const DravRun* base = b.match != nullptr ? b.match : (r.base ? &*r.base : nullptr);
  if (base != nullptr) night.base = PeakWindowAt(base->centre, start, night.sunset, window);
  // The last future run is the answer itself only when a future point was recorded; after a failed
  // search the window is left unset.
  if (o.futurepoint) {
    night.future = PeakWindowAt(o.futureruns.Last()->centre, start, night.sunset, window);
  }
  // Needs the future air still in the model's boundary, so Conclude has to run before the
  // base-year air is put back.
  if (SearchedTheTarget(o.end)) SearchLevers(m, o);
  PrintDravSummary(m.report, m.console, o);
  WriteDravCsv(csvname, o);
}

// The simulation of row k of a table of predicted changes, as the summary names it.
std::string TableRowName(DravTableKind kind, std::int32_t k) {
  // Indexed by the table kind, so both lists must keep the order of DravTableKind.
  constexpr std::string_view tables[dravtablekinds] = {"VOCT", "NOXT", "COTA"};
  constexpr std::string_view varied[dravtablekinds] = {"VOC", "NOx", "CO"};
  const auto at = static_cast<std::size_t>(kind);
  return "the simulation of the " + std::string(tables[at]) + " table at a " +
         std::string(varied[at]) + " change of " + std::to_string(tablestep * (k - 1)) + " percent";
}

void RunCalculation(Model& m, DravSettings& s, DravKept& kept, const SourceMark& dravmark) {
  RunControl& c = m.control;
  if (!s.designgiven) {
    Write(m.report, kNoDesign);
    StopAt(" DRAV input has no BASE design O3: give it as DRAV/BASE/O3=", Here(m.reader),
           "the DRAV option that ends here gives no BASE O3");
  }
  // From here on the option runs: a CSV file of an earlier run under its name would look like
  // the answer of this one if the option stopped before writing its own.
  const std::string csvname = ClaimDravCsv(c);
  // Percent to factor: a DELN of -10 gives 0.9.
  const float noxfactor = 1.0f + s.deln * 0.01f;
  const float cofactor = 1.0f + s.delc * 0.01f;
  const TransportedLevels saved = Transported(m.boun);
  const float savedco = kept.baseco;
  const float futureco = kept.baseco * cofactor;

  ListMechanismIfPending(m);
  Write(m.report, kHeader,
        {s.design, s.ratio, kept.baseco, s.deln, s.delc, futureco, s.future.o3aloft,
         s.future.vocaloft, s.future.noxaloft, s.future.coaloft});
  Write(m.report, kSurface, {s.future.o3surf, s.future.vocsurf, s.future.noxsurf, s.future.cosurf});
  if (s.locationsgiven) Write(m.report, kGivenLocations, {s.basevoc, s.basenox});
  Write(m.report, kThreeEmpty);

  DravOutcome o;
  o.design = s.design;
  o.target = s.target;
  o.windowhours = m.averages.settings.avgwin / minutesperhour;
  float co = kept.baseco;
  // For a given base point the design ozone stands in for its peak without a simulation, and the
  // tables measure their changes against it.
  BaseYearLocation base{s.basevoc, s.basenox, s.design};
  if (!s.locationsgiven) {
    PreviousTry previous;
    const BaseYearInputs in{
        s.design, s.ratio, co, s.trys, s.vocm, s.noxm, m.scenario.tension, m.repspec.repname[1],
        dravmark};
    base = BaseYearSearch(in,
                          [&m, &o](float voc0, float nox0, float co0) {
                            const DravRun run =
                                SimulateRun(m, voc0, nox0, co0, PrintCode::DravSearch);
                            // Every try is recorded, since the last of them is later taken as the
                            // run that met the design ozone.
                            o.baseruns.Add(run);
                            return run.o3;
                          },
                          previous, {m.report, m.console});
  }
  o.basevoc = base.voc;
  o.basenox = base.nox;
  o.ratio = s.ratio;
  // The search returns at the simulation that met the design ozone.
  const BaseYear baseyear{saved, savedco, s.locationsgiven ? nullptr : o.baseruns.Last()};

  const float futurenox = base.nox * noxfactor;
  if (s.cocredit) co = kept.baseco * cofactor;
  o.futurenox = futurenox;
  o.futureco = co;
  // Has to follow the base-year search, which must see base-year air. All simulations on m from
  // here to the restore at the end use the future levels.
  SetTransported(m.boun, FutureTransported(saved, s.future));

  // A given VOC change goes before the search, and asking for tables alone leaves the search out.
  // The tables below are made in either case when they are wanted.
  if (s.vocl) {
    c.headcode = HeadCode::DravVocl;
    m.sim.vocl = kept.vocl;
    // The change is relative to the base-year VOC: a VOCL of -30 simulates 0.7 of it.
    const DravRun run =
        SimulateRun(m, (1.0f + kept.vocl * 0.01f) * base.voc, futurenox, co, PrintCode::DravSearch);
    o.futureruns.Add(run);
    o.end = DravEnd::Vocl;
    o.vocl = kept.vocl;
    FuturePoint(o, run);
  } else if (!s.voct && !s.noxt && !s.cota) {
    const FutureSearch f =
        FutureYearSearch(base.voc, s.trys, s.target, [&m, &o, futurenox, co](float voc) {
          const DravRun run = SimulateRun(m, voc, futurenox, co, PrintCode::DravSearch);
          o.futureruns.Add(run);
          return run.o3;
        });
    if (!f.found) {
      if (f.novoc) {
        Both(m, kNoVocFound, {s.target, f.made, f.lasto3});
      } else {
        Both(m, kNotFound, {s.target, f.made});
      }
      o.end = f.novoc ? DravEnd::NoVoc : DravEnd::NotFound;
      o.searched = f.made;
      // Comes before the stop so that the summary and the CSV file still show what the search
      // found.
      Conclude(m, o, baseyear, csvname);
      StopAt(" Program Terminated", dravmark,
             "DRAV: the future-year search did not reach " + ValueText(s.target) + " ppm ozone " +
                 (f.novoc ? "at any VOC level: even at VOC 0 the ozone stays above it, at " +
                                ValueText(f.lasto3) + " ppm"
                          : "in " + std::to_string(f.made) +
                                (f.made == 1 ? " simulation" : " simulations") +
                                " (EXT TRYS=" + std::to_string(s.trys) + ")"));
    }
    // The search returns at the simulation that met the target.
    FuturePoint(o, *o.futureruns.Last());
    // Positive for a cut and negative for an increase: from a base of 1.0, a future level of 0.35
    // is 65 percent and one of 1.5 is -50 percent.
    const float cut = (base.voc - f.voc) * 100.0f / base.voc;
    if (f.falling || !RequirementFitsField(cut)) {
      o.end = f.falling ? DravEnd::FallingBranch : DravEnd::FarAbove;
      const std::string stop = NoRequirement(m, f, base.voc, s.target);
      Conclude(m, o, baseyear, csvname);
      throw ProgramStop(stop);
    }
    const bool realistic = cut <= unrealisticcut;
    Both(m, realistic ? kRequirement : kUnrealistic, {cut});
    o.end = realistic ? DravEnd::Requirement : DravEnd::Unrealistic;
    o.cut = cut;
  } else {
    o.end = DravEnd::TablesOnly;
  }

  TableRun table{HeadCode::None, base.voc, base.nox, futurenox, co,
                 savedco,        s.deln,   s.delc,   base.o3};
  const struct {
    bool wanted;
    HeadCode headcode;
    DravTableKind kind;
  } tables[] = {{s.voct, HeadCode::VocTable, DravTableKind::Voc},
                {s.noxt, HeadCode::NoxTable, DravTableKind::Nox},
                {s.cota, HeadCode::CoTable, DravTableKind::Co}};
  for (const auto& t : tables) {
    if (!t.wanted) continue;
    table.headcode = t.headcode;
    // A reference into the outcome, so the rows finished before a failure are still there for the
    // summary.
    DravTable& shown = o.TableOf(t.kind);
    try {
      PredictedChanges(m, table, shown);
    } catch (const ProgramStop& stop) {
      // What was found so far is still the option's answer; the run then ends with the stop.
      m.sim.rowsuppress = false;
      o.stopped = {true, TableRowName(t.kind, shown.n + 1), std::string(stop.StopText())};
      Conclude(m, o, baseyear, csvname);
      throw;
    }
  }
  // All simulations are done and the answer is printed before the model is handed back; the lines
  // below undo what the option set up in it.
  Conclude(m, o, baseyear, csvname);

  // ReadDrav had set a timed run; clearing it leaves no calculation pending after the option.
  c.runkind = RunKind::None;
  c.calcmark = 0;
  // RunDrav reads the transported levels back from the boundary for the sensitivity table and the
  // spread, which therefore start from base-year air.
  SetTransported(m.boun, saved);
  kept.baseco = savedco;
}

}  // namespace

void ReadDrav(Model& m, DravSettings& s, DravKept& kept) {
  // Nothing of an earlier option carries over in s. The future levels then begin as those of the
  // boundary data, so a level that FUTURE does not mention stays the same.
  s = DravSettings{};
  s.future = Transported(m.boun);
  m.control.runkind = RunKind::Timed;
  m.control.calcmark = 0;
  Reader& r = m.reader;
  GetChar(r);
  for (;;) {
    GetWord(r);
    const FixedText<4>& w = r.curword;
    const auto* found = FindKeyword(kDravSubOptions, w);
    if (found == nullptr) {
      WriteList(m.console, {" Word read was: ", w});
      RefuseName(r, " Unrecognized command in DRAV option", "DRAV", kDravSubOptions, w);
    }
    switch (found->id) {
      case DravSubOption::Base:
        ReadBase(m, s, kept);
        break;
      case DravSubOption::Future:
        ReadFuture(m, s);
        break;
      case DravSubOption::Control:
        ReadControl(m, s, kept);
        break;
      case DravSubOption::Sens:
        ReadVariation(m, s.sens, "SENS", kSensWords);
        break;
      case DravSubOption::Spread:
        ReadVariation(m, s.spread, "SPRE", kSpreadWords);
        break;
    }
    GetChar(r);
    // The "<" is left as the current character for whoever reads on.
    if (r.curchr == '<') return;
  }
}

void RunDrav(Model& m, DravKept& kept, std::int32_t workers) {
  // The option's word: the stops of its searches name it.
  const SourceMark dravmark = m.reader.wordmark;
  DravSettings s;
  ReadDrav(m, s, kept);
  // Without a design ozone the calculation stops with its own message first.
  if (s.designgiven) {
    // These checks use the finished settings, because the design ozone, the ratio or the target
    // may be given after SENS or SPRE.
    if (s.sens.on) CheckVariation(s, s.sens, "SENS");
    if (s.spread.on) CheckVariation(s, s.spread, "SPRE");
  }
  const VariationFiles files = ClaimVariationFiles(m.control, s);
  RunCalculation(m, s, kept, dravmark);
  // Every estimate starts from the base year as the option leaves it.
  const EstimateSetup setup{s, kept.baseco, Transported(m.boun)};
  if (s.sens.on) RunSensitivity(m, setup, s.sens, workers, files.sens);
  if (s.spread.on) RunSpread(m, setup, s.spread, workers, files.spread);
}

TransportedLevels Transported(const Boundary& b) {
  // The values are matched to the fields by position and all are floats, so a changed order of
  // TransportedLevels would still compile and mix up the levels.
  return {b.o3surf, b.o3aloft, b.vocsurf, b.vocaloft, b.noxsurf, b.noxaloft, b.cosurf, b.coaloft};
}

void SetTransported(Boundary& b, const TransportedLevels& t) {
  b.o3surf = t.o3surf;
  b.o3aloft = t.o3aloft;
  b.vocsurf = t.vocsurf;
  b.vocaloft = t.vocaloft;
  b.noxsurf = t.noxsurf;
  b.noxaloft = t.noxaloft;
  b.cosurf = t.cosurf;
  b.coaloft = t.coaloft;
}

TransportedLevels FutureTransported(const TransportedLevels& base, const TransportedLevels& f) {
  // The limit lies just below 0 so that 0 counts as a given level: over a base-year 0.04, a future
  // 0 gives 0, while -1 keeps 0.04.
  auto pick = [](float future, float now) { return future < notransported ? now : future; };
  return {pick(f.o3surf, base.o3surf),   pick(f.o3aloft, base.o3aloft),
          pick(f.vocsurf, base.vocsurf), pick(f.vocaloft, base.vocaloft),
          pick(f.noxsurf, base.noxsurf), pick(f.noxaloft, base.noxaloft),
          pick(f.cosurf, base.cosurf),   pick(f.coaloft, base.coaloft)};
}
