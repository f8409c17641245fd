#pragma once
// The whole state a calculation works on: the scenario, the mechanism, the light, the weather,
// the boundary and emission data, and the state of the simulation under way. One instance per
// run; the option readers fill it and every simulation reads it.

#include <atomic>

#include "chemistry/newton_matrix.h"
#include "chemistry/printouts.h"
#include "chemistry/species_rates.h"
#include "common/run_control.h"
#include "common/scenario.h"
#include "common/text_out.h"
#include "environment/boundary.h"
#include "environment/emissions.h"
#include "environment/meteorology.h"
#include "environment/solar.h"
#include "environment/time_profiles.h"
#include "integrator/integrator.h"
#include "mechanism/mechanism.h"
#include "mechanism/report_species.h"
#include "photolysis/light_tables.h"
#include "reader/command_reader.h"
#include "simulation/calc_option.h"
#include "simulation/compiled_kernels.h"
#include "simulation/running_averages.h"
#include "simulation/running_time.h"
#include "simulation/simulation_state.h"

// The state proper: plain values throughout, so that a copy is a model of its own (a worker of
// an isopleth grid simulates on one).
struct ModelState {
  RunControl control;
  Scenario scenario;
  Mechanism mech;
  ReportSpecies repspec;
  SolarTables solar;
  Photolysis phot;
  Meteorology met;
  Profiles profiles;
  Boundary boun;
  Emissions emis;
  SpecRatesState rates;
  NewtonAssembly newton;  // the Jacobian pattern and the Newton-matrix assembly
  KernelChoice kernels;
  Integrator integ;
  RunningAverages averages;
  CalcSettings calc;
  DumpStore dumps;
  SimulationState sim;
};

// The state with the destinations its calculations write to and the reader their species
// look-ups go through.
struct Model : ModelState {
  TextOut& console;
  TextOut& report;
  TextOut& print;
  Reader& reader;
  TextOut* isofile = nullptr;  // the isopleth data file while an ISOP option runs
  // The CSV twins of the print file's time series and of the isopleth data file, while a
  // calculation that writes them runs with tavro --csv.
  TextOut* seriescsv = nullptr;
  TextOut* gridcsv = nullptr;
  // Set when the simulation under way is no longer wanted (a grid point after one that
  // stopped the run); the simulation then ends at its next step with SimulationCancelled.
  const std::atomic<bool>* cancel = nullptr;
  // The running time on the screen, one for all simulations of the model.
  RunningTime runningtime{console, console.IsTerminal()};

  Model(TextOut& console_out, TextOut& report_out, TextOut& print_out, Reader& command_reader)
      : console(console_out), report(report_out), print(print_out), reader(command_reader) {}
  // A copy of another model's state that writes to destinations of its own.
  Model(const ModelState& state, TextOut& console_out, TextOut& report_out, TextOut& print_out,
        Reader& command_reader)
      : ModelState(state),
        console(console_out),
        report(report_out),
        print(print_out),
        reader(command_reader) {}
  Model(const Model&) = delete;
  Model& operator=(const Model&) = delete;

  // What the species-rate function works on.
  SpecRatesContext RatesContext() {
    return {mech, phot,    solar,    met,     profiles, boun,
            emis, control, scenario, console, report,   rates};
  }
};
