#pragma once
// The sensitivity table and the uncertainty spread of a control estimate (the SENS and SPRE
// sub-options of DRAV): after the option's own output, whole estimates with its inputs changed,
// run side by side on the workers of -j, and written in their order: a report table, a short
// summary on the screen and, with --csv, one CSV row per estimate.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/csv_out.h"
#include "common/run_control.h"
#include "planning/control_estimate.h"
#include "planning/drav_option.h"
#include "simulation/model.h"

// The CSV files of the option's SENS and SPRE (empty names without --csv or without the
// sub-option): NAME-sensitivity.csv and NAME-spread.csv, numbered as the option's DRAV file
// will be. Both names are claimed before the option runs, with the sub-options or without, so
// that no older file beside the option's DRAV file looks like its own.
struct VariationFiles {
  std::string sens;
  std::string spread;
};
VariationFiles ClaimVariationFiles(const RunControl& c, const DravSettings& s);

// A row of a sensitivity table: no change (the option's own estimate, made again quietly), or
// one input changed by a signed amount.
struct SensRow {
  bool changed = false;
  EstimateInput input = EstimateInput::O3;
  float by = 0.0f;
  EstimateChanges Changes() const {
    EstimateChanges c;
    if (changed) c[input] = by;
    return c;
  }
};

// The rows of a sensitivity table: no change first, then each change down and up in the order
// given.
std::vector<SensRow> SensitivityRows(const DravVariation& sens);

void RunSensitivity(Model& m, const EstimateSetup& setup, const DravVariation& sens,
                    std::int32_t workers, const std::string& csvname);

// The members of a spread: a Latin hypercube over the ranges of the half-widths, uniform within
// each, drawn with the seed's own generator.
std::vector<EstimateChanges> SpreadMembers(const DravVariation& spread);

void RunSpread(Model& m, const EstimateSetup& setup, const DravVariation& spread,
               std::int32_t workers, const std::string& csvname);

// On a terminal, the estimates done so far, as one line that wipes itself before the next
// output.
void ShowEstimatesDone(TextOut& console, std::size_t done, std::size_t total);

// The outcome columns of a CSV row of an estimate, and their header.
inline constexpr std::string_view kEstimateColumns[] = {
    "voc_requirement", "voc_reason",        "voc_calculated_cut", "nox_requirement",
    "nox_reason",      "equal_requirement", "equal_reason",       "regime",
    "not_max",         "base_voc",          "base_nox",           "future_voc",
    "failure"};
void EstimateCells(CsvRow& row, const ControlEstimate& e);

// The report's rows and the file's rows, for tests and tools.
void WriteSensitivityTable(TextOut& report, std::int32_t width, std::span<const SensRow> rows,
                           std::span<const ControlEstimate> estimates);
void WriteSensitivityRows(TextOut& out, std::span<const SensRow> rows,
                          std::span<const ControlEstimate> estimates);
