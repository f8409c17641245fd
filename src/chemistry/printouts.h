#pragma once
// What a single calculation reports while its simulation runs: the initial conditions once
// after the start, a printout at every print time, and the time-step dumps of selected species
// and rate constants, recorded at the print times and written when the simulation ends.

#include <cstdint>

#include "chemistry/species_rates.h"
#include "common/table.h"
#include "mechanism/mechanism.h"
#include "mechanism/report_species.h"

// The NAME list of the CALC option selects what the printouts show.
constexpr int maxprintspecies = 20;
// The concentration-dump species and the rate-constant-dump reactions share one store.
constexpr int maxdumpspecies = 12;
// Print times a dump records; later ones are reported and dropped.
constexpr int ndumpsegs = 26;
// Columns of a recorded print time: clock, total VOC, total NOx, their ratio, then the dumps.
constexpr int dumptotals = 4;
constexpr int dumpcolumns = dumptotals + maxdumpspecies;
// A dump species that never reaches pptlevel (ppm) at a print time is dumped in ppt.
constexpr float pptlevel = 6.0e-6f;
constexpr float pptscale = 1.0e6f;

// Sections of the printout at a print time.
struct PrintSwitches {
  bool prcon = true;     // concentrations
  bool prnet = false;    // net species rates
  bool prrrat = false;   // reaction rates (and the initial rate constants)
  bool prhv = true;      // photolytic rate constants
  bool prdetail = true;  // the detailed printout; otherwise one row per print time
};

// Species selected for the printouts, by species number.
struct NameList {
  std::int32_t count = 0;
  Table<std::int32_t, maxprintspecies> index;
};

// The end-of-run dump requests: species by number and name, reactions by number; together at
// most maxdumpspecies.
struct DumpLists {
  bool dumpon = true;  // the dump-summaries flag
  std::int32_t ncdump = 0;
  Table<std::int32_t, maxdumpspecies> cdumpspec;
  Table<SpeciesName, maxdumpspecies> cdumpname;
  std::int32_t nrdump = 0;
  Table<std::int32_t, maxdumpspecies> rdumprxn;
};

// What the print times of one simulation recorded for the dumps.
struct DumpStore {
  Table<Table<float, dumpcolumns>, ndumpsegs> dumpstore;  // [slot][column]
  std::int32_t dumpslot = 0;                              // print times recorded (or dropped)
  Table<float, maxdumpspecies> dumpscale;  // pptscale until the species reaches pptlevel
};

// Everything the printouts read or advance.
struct PrintContext {
  SpecRatesContext& rates;  // the mechanism, the conditions, the width and both destinations
  const ReportSpecies& rep;
  const PrintSwitches& sw;
  const DumpLists& dumps;
  DumpStore& store;
};

// True when the NAME list cannot be used with this mechanism (empty, or longer than its
// integrated species): the printouts then show every species.
bool NoNameList(const NameList& names, const Mechanism& mech);

// At the start of every simulation: no print time recorded, every dump species in ppt until
// it shows otherwise.
void StartDumps(DumpStore& store);

// Once after the start-mode call of the species-rate function: the screen heading, the initial
// conditions and, as switched on, the initial rate constants and photolytic rate constants.
// rk is left exactly as it was.
void InitPrint(PrintContext& c);

// The printout at print time t (minutes since the start; start is the start clock, HHMM, and
// h the integrator's last step): the screen row, the report printout, and, with the
// dump-summaries flag set, the recording of this print time for the dumps. Evaluates the
// species rates at t into dydt, advancing the time-dependent state as an integrator
// evaluation would. With nonames set every species is shown, otherwise the NAME list.
void TimePrint(PrintContext& c, std::int32_t n, float t, float start, float h, SpeciesVector& y,
               SpeciesVector& dydt, const NameList& names, bool nonames);

// The end-of-run dump: code 1 the concentrations of the CDUMP species, code 2 the rate
// constants of the RDUMP reactions, over the recorded print times. An empty list writes
// nothing. The store is left as it was.
void FinalDump(PrintContext& c, std::int32_t code);
