#pragma once
// What one DRAV option found, gathered while it runs: the base point and the future year, how
// the estimate ended, the measured regime of the base point and the figures of the tables it
// printed. The summary that ends the option's output and its CSV file are written from it, so
// both say the same.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "common/regime_zone.h"
#include "common/table.h"
#include "planning/base_year_search.h"
#include "planning/lever_search.h"
#include "simulation/peak_window.h"

// The two sets of the base-year search and its search along the whole line.
constexpr std::int32_t maxbaseruns = 2 * maxtrys + linetries;
constexpr std::int32_t maxfutureruns = maxtrys;  // the future-year search, or the VOCL run
constexpr std::int32_t tablesteps = 11;          // 0, -10, ... -100 percent
constexpr std::int32_t tablestep = -10;          // percent
constexpr float regimecut = 10.0f;               // percent cut that measures the regime

// One simulation as its DRAV result line shows it.
struct DravRun {
  float voc = 0.0f;        // ppmC
  float nox = 0.0f;        // ppm
  float o3 = 0.0f;         // peak running average of the first report species, ppm
  float peakclock = 0.0f;  // HHMM clock time the peak window is centred on, unless rising
  bool rising = false;     // the average was still at its highest at the end (NOT MAX)
  float centre = 0.0f;     // minutes after the start the peak window is centred on, rising or not
};

// The simulations of one stage in the order they were made.
template <std::int32_t N>
struct DravRuns {
  Table<DravRun, N> run;
  std::int32_t n = 0;
  // Every search stops at its limit of tries, so no stage makes more than N simulations.
  void Add(const DravRun& r) {
    if (n < N) run[static_cast<std::size_t>(++n)] = r;
  }
  const DravRun* Last() const { return n >= 1 ? &run[static_cast<std::size_t>(n)] : nullptr; }
};

// One row of a table of predicted ozone changes, as printed.
struct DravTableRow {
  float voc = 0.0f, nox = 0.0f, co = 0.0f, o3 = 0.0f;
  float pctvoc = 0.0f, pctnox = 0.0f, pctco = 0.0f, pcto3 = 0.0f;
};

enum class DravTableKind : std::uint8_t { Voc, Nox, Co };
constexpr std::size_t dravtablekinds = 3;

struct DravTable {
  bool printed = false;
  Table<DravTableRow, tablesteps> rows;
  std::int32_t n = 0;
};

// How the estimate ended.
enum class DravEnd : std::uint8_t {
  Requirement,    // the future-year search met the target: the cut is the requirement
  Unrealistic,    // ... with a cut above 90 percent, which is only noted
  Vocl,           // one future simulation with the VOCL change instead of the search
  TablesOnly,     // tables of predicted changes instead of the search
  NotFound,       // the search did not meet the target within its tries
  NoVoc,          // ... and stopped as even no VOC left the ozone above the target
  FallingBranch,  // it met the target only where more VOC gives less ozone
  FarAbove,       // ... only at a VOC increase of 100 percent or more
};

// The simulations that measure the regime, in the order they are made.
enum class RegimeRun : std::uint8_t { None, Base, VocCut, NoxCut };

// The regime of the base point, measured by simulations at base-year conditions.
struct BaseRegime {
  float basepeak = 0.0f;  // ppm, at the base point
  float voccut = 0.0f;    // change of the peak, ppm, with regimecut percent less VOC
  float noxcut = 0.0f;    // ... with regimecut percent less NOx
  RegimeZone zone = RegimeZone::NoxLimited;
  // The boundary the two changes put the base point nearer to than they resolve, if any: the
  // summary then names it instead of a side.
  std::optional<RegimeBoundary> near{};
  // The simulation that failed, if one did: the regime is then not known, and neither is what
  // that simulation and the ones after it would have measured.
  RegimeRun failed = RegimeRun::None;
  std::string why{};  // its stop text
  // The integration tolerance (EPS, relative) of the simulations: it sets how many digits of
  // the two changes mean anything.
  float eps = 0.003f;

  bool Known() const { return failed == RegimeRun::None; }
  // Whether the figure of run was measured.
  bool Measured(RegimeRun run) const { return Known() || run < failed; }
};

// The windows of the base point's peak and of the future point's, with the sunset they are
// measured against.
struct NightWindows {
  float sunset = 0.0f;  // HHMM, the sunset of the run's date
  PeakWindow base;
  PeakWindow future;
  bool Any() const { return base.night || future.night; }
};

// A simulation of the option that failed after the answer was found (a row of a table of
// predicted changes): the summary and the CSV file still say what was found, and which
// simulation failed and why.
struct DravStopped {
  bool stopped = false;
  std::string which{};
  std::string why{};  // its stop text
};

// The other levers, searched after the VOC answer at the future year's conditions (its
// transported air and CO) when the option searched for the target; VOCL and the tables ask for
// their simulations instead of that search.
struct DravLevers {
  bool searched = false;
  LeverResult nox;    // NOx cut, VOC at its base-year level
  LeverResult equal;  // the same cut of VOC and of NOx
};

struct DravOutcome {
  float design = 0.0f;  // ppm
  float target = 0.0f;  // ppm
  std::int32_t windowhours = 1;
  float basevoc = 0.0f;  // ppmC
  float basenox = 0.0f;  // ppm
  float ratio = 0.0f;
  bool baserising = false;  // the peak at the base point was still rising at the end
  float futurenox = 0.0f;   // ppm
  float futureco = 0.0f;    // ppm, the CO level of the future-year simulations
  DravEnd end = DravEnd::Requirement;
  // The future point: the simulation that met the target (Requirement, Unrealistic,
  // FallingBranch, FarAbove) or the VOCL simulation.
  bool futurepoint = false;
  float futurevoc = 0.0f;  // ppmC
  float futureo3 = 0.0f;   // ppm
  bool futurerising = false;
  float cut = 0.0f;           // percent (Requirement, Unrealistic)
  float vocl = 0.0f;          // percent (Vocl)
  std::int32_t searched = 0;  // simulations of a search that did not meet the target
  BaseRegime regime;
  NightWindows night;
  DravStopped stopped;
  DravRuns<maxbaseruns> baseruns;
  DravRuns<maxfutureruns> futureruns;
  std::array<DravTable, dravtablekinds> tables;
  DravLevers levers;

  bool HasRequirement() const { return end == DravEnd::Requirement; }
  bool StillRising() const { return baserising || (futurepoint && futurerising); }
  DravTable& TableOf(DravTableKind k) { return tables[static_cast<std::size_t>(k)]; }
  const DravTable& TableOf(DravTableKind k) const { return tables[static_cast<std::size_t>(k)]; }
};
