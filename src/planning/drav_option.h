#pragma once
// The DRAV option: the cut in emitted VOC that brings the peak ozone of the design day down to a
// target, 0.12 ppm unless EXT/TARG gives another. The base-year VOC and NOx levels that
// reproduce the measured design ozone are searched (or given), the future-year changes in NOx,
// CO and transported air are applied, and the future VOC level that gives the target is
// searched; or, instead, one future simulation with a given VOC change and tables of predicted
// ozone changes. A summary of the answer, with the measured regime of the base point, ends the
// option's output.

#include <array>
#include <cstdint>
#include <functional>

#include "common/text_out.h"
#include "planning/estimate_inputs.h"
#include "planning/planning_settings.h"
#include "reader/keyword_table.h"
#include "reader/source_files.h"
#include "simulation/model.h"

constexpr float futuretarget = 0.12f;       // ppm, without EXT/TARG
constexpr float unrealisticcut = 90.0f;     // percent: a larger cut is only noted
constexpr float notransported = -0.00001f;  // a future level below it keeps the base-year one

// The transported levels of the boundary data that the future year replaces.
struct TransportedLevels {
  float o3surf = 0.0f, o3aloft = 0.0f;
  float vocsurf = 0.0f, vocaloft = 0.0f;
  float noxsurf = 0.0f, noxaloft = 0.0f;
  float cosurf = 0.0f, coaloft = 0.0f;
};

TransportedLevels Transported(const Boundary& b);
void SetTransported(Boundary& b, const TransportedLevels& t);
// The future levels f that are given (not below notransported) replace the base-year ones.
TransportedLevels FutureTransported(const TransportedLevels& base, const TransportedLevels& f);

constexpr std::int32_t defaultmembers = 100;
constexpr std::int32_t defaultseed = 1;

// A SENS or SPRE sub-option: the changes (the half-widths of SPRE) in the order their keywords
// were given, each with where it was read; a keyword given again keeps its place and takes the
// later value.
struct DravVariation {
  bool on = false;
  std::int32_t n = 0;
  std::array<EstimateInput, estimateinputs> input{};
  std::array<float, estimateinputs> by{};
  std::array<SourceMark, estimateinputs> mark{};
  std::int32_t members = defaultmembers;  // SPRE
  std::int32_t seed = defaultseed;

  void Set(EstimateInput in, float v, const SourceMark& at) {
    std::int32_t k = 0;
    while (k < n && input[static_cast<std::size_t>(k)] != in) ++k;
    if (k == n) ++n;
    input[static_cast<std::size_t>(k)] = in;
    by[static_cast<std::size_t>(k)] = v;
    mark[static_cast<std::size_t>(k)] = at;
  }
};

// The settings of one DRAV option (the base CO level and the VOCL change are kept in DravKept).
struct DravSettings {
  float design = 0.12f;  // ppm
  bool designgiven = false;
  float ratio = 10.0f;
  bool locationsgiven = false;
  float basevoc = 1.0f;  // ppmC
  float basenox = 0.1f;  // ppm
  float deln = 0.0f;     // percent
  float delc = 0.0f;
  bool cocredit = false;
  TransportedLevels future;
  float vocm = 0.0f;
  float noxm = 0.0f;
  bool vocl = false;
  bool voct = false;
  bool noxt = false;
  bool cota = false;
  std::int32_t trys = 8;
  // The peaks are running averages over the window of PRINT TAV, so a target for another
  // window (an 8-hour standard) is given with it.
  float target = futuretarget;  // ppm
  DravVariation sens;           // the sensitivity table
  DravVariation spread;         // the uncertainty spread
};

enum class DravSubOption : std::uint8_t { Base, Future, Control, Sens, Spread };
enum class BaseWord : std::uint8_t { O3, Ratio, Voc, Nox, Co };
enum class FutureWord : std::uint8_t {
  Deln,
  Delc,
  CoSurf,
  CoAloft,
  O3Surf,
  O3Aloft,
  VocSurf,
  VocAloft,
  NoxSurf,
  NoxAloft,
};
enum class ControlWord : std::uint8_t { Vocm, Noxm, Vocl, Voct, Cota, Noxt, Trys, Targ };

// The sub-options of DRAV; EXT... is called CONTROL in the messages.
inline constexpr std::array kDravSubOptions{
    Exactly("BASE", DravSubOption::Base),        StartingWith("FUTU", DravSubOption::Future),
    StartingWith("EXT", DravSubOption::Control), StartingWith("SENS", DravSubOption::Sens),
    StartingWith("SPRE", DravSubOption::Spread),
};

// The keywords of SENS, and of SPRE with its two of its own; each takes a number.
enum class VaryWord : std::uint8_t { O3, Ratio, Mixh, O3tr, Voce, Noxe, Temp, Targ, Memb, Seed };
inline constexpr std::array kSensWords{
    Exactly("O3", VaryWord::O3),     Exactly("RATI", VaryWord::Ratio),
    Exactly("MIXH", VaryWord::Mixh), Exactly("O3TR", VaryWord::O3tr),
    Exactly("VOCE", VaryWord::Voce), Exactly("NOXE", VaryWord::Noxe),
    Exactly("TEMP", VaryWord::Temp), Exactly("TARG", VaryWord::Targ),
};
inline constexpr std::array kSpreadWords{
    Exactly("O3", VaryWord::O3),     Exactly("RATI", VaryWord::Ratio),
    Exactly("MIXH", VaryWord::Mixh), Exactly("O3TR", VaryWord::O3tr),
    Exactly("VOCE", VaryWord::Voce), Exactly("NOXE", VaryWord::Noxe),
    Exactly("TEMP", VaryWord::Temp), Exactly("TARG", VaryWord::Targ),
    Exactly("MEMB", VaryWord::Memb), Exactly("SEED", VaryWord::Seed),
};

// The keywords of each sub-option, in the order they are tested. Every one of BASE and FUTURE
// takes a number.
inline constexpr std::array kBaseWords{
    Exactly("O3", BaseWord::O3),        Exactly("RATI", BaseWord::Ratio),
    StartingWith("VOC", BaseWord::Voc), StartingWith("NOX", BaseWord::Nox),
    Exactly("CO", BaseWord::Co),
};
inline constexpr std::array kFutureWords{
    Exactly("DELN", FutureWord::Deln),       Exactly("DELC", FutureWord::Delc),
    StartingWith("COS", FutureWord::CoSurf), StartingWith("COA", FutureWord::CoAloft),
    StartingWith("O3S", FutureWord::O3Surf), StartingWith("O3A", FutureWord::O3Aloft),
    Exactly("VOCS", FutureWord::VocSurf),    Exactly("VOCA", FutureWord::VocAloft),
    Exactly("NOXS", FutureWord::NoxSurf),    Exactly("NOXA", FutureWord::NoxAloft),
};
inline constexpr std::array kControlWords{
    Exactly("VOCM", ControlWord::Vocm), Exactly("NOXM", ControlWord::Noxm),
    Exactly("VOCL", ControlWord::Vocl), Exactly("VOCT", ControlWord::Voct),
    Exactly("COTA", ControlWord::Cota), Exactly("NOXT", ControlWord::Noxt),
    Exactly("TRYS", ControlWord::Trys), Exactly("TARG", ControlWord::Targ),
};

// How the future-year search ended.
struct FutureSearch {
  bool found = false;  // a simulation reached the target
  float voc = 0.0f;    // ... with this VOC
  // ... where more VOC gave less ozone than at the point the last step was taken from: beyond
  // the ozone maximum, where a cut in VOC would raise the ozone.
  bool falling = false;
  // ... or stopped where the VOC would have to be below none: at no VOC (the last simulation)
  // the ozone stayed above the target.
  bool novoc = false;
  std::int32_t made = 0;  // simulations made
  float lasto3 = 0.0f;    // the peak ozone of the last of them, ppm
};

// Whether a requirement (percent) fits the field the report shows it in: a VOC increase of 100
// percent or more would show as asterisks, so the search gives none there (a cut beyond 90
// percent goes to the wider field of the note, which holds every cut).
bool RequirementFitsField(float cut);

// The peak ozone (ppm) of one future-year simulation with the given VOC (ppmC).
using FutureSimulation = std::function<float(float voc)>;

// The future VOC level at which the peak ozone is the target T: a secant search from half the
// base-year VOC, with at most trys simulations.
FutureSearch FutureYearSearch(float basevoc, std::int32_t trys, float T,
                              const FutureSimulation& simulate);

// Reads the rest of the option (the reader stands on the character after the word DRAV) into
// s and kept; the future levels start from the boundary data. Every error stops the run.
void ReadDrav(Model& m, DravSettings& s, DravKept& kept);

// Reads the option and runs the whole calculation; the rows of a sensitivity table and the
// members of a spread run on up to workers threads.
void RunDrav(Model& m, DravKept& kept, std::int32_t workers = 1);
