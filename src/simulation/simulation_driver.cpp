#include "simulation/simulation_driver.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <type_traits>
#include <utility>

#include "chemistry/newton_matrix.h"
#include "chemistry/printouts.h"
#include "chemistry/species_rates.h"
#include "common/field_format.h"
#include "common/program_stop.h"
#include "integrator/drive_stiff.h"
#include "integrator/sparse_ldu.h"
#include "mechanism/mechanism_listing.h"
#include "mechanism/rate_constants.h"
#include "simulation/compiled_kernels.h"
#include "simulation/initial_composition.h"
#include "simulation/result_lines.h"
#include "simulation/series_csv.h"

namespace {

constexpr float firstleg = 1.0f;          // minutes: the first leg ends here
constexpr float firstlegfactor = 100.0f;  // its looser tolerance
constexpr float printproximity = 20.0f;   // minutes
constexpr float minutesperday = 1440.0f;
constexpr std::int32_t nightrun = 100;  // HHMM: a run this short may cross midnight
constexpr Format kFileRecord("(1X, 21E10.4)");

// The integrator's vectors are the species-rate function's, and it holds every species.
static_assert(std::is_same_v<StiffVector, SpeciesVector>);
static_assert(maxequations >= maxspecies);

// The equations of the box as the integrator sees them.
class BoxSystem final : public StiffSystem {
 public:
  explicit BoxSystem(Model& m) : m_(m), rates_(m.RatesContext()) {}

  void Rates(std::int32_t n, float t, StiffVector& y, StiffVector& dydt, float t0) override {
    SpecRates(rates_, n, t, y, dydt, t0);
  }
  const CompiledLDU* CompiledSolver() const override {
    return m_.kernels.inuse != nullptr ? &m_.kernels.inuse->ldu : nullptr;
  }
  SparsePattern Pattern() const override {
    const JacobianPattern& p = m_.newton.pattern;
    return {p.N, std::span(p.IA.begin(), static_cast<std::size_t>(p.N) + 1),
            std::span(p.JA.begin(), static_cast<std::size_t>(p.Entries()))};
  }
  // With the dilution and the deposition of the rate function's last evaluation.
  void NewtonMatrix(const StiffVector& y, float H, float l1, std::span<float> values) override {
    BuildNewtonMatrix(m_.newton, m_.rates.constants.rk, y, H, l1, m_.profiles.dilrate,
                      m_.rates.deporate, values);
  }
  float TrackAverages(const Integrator& ig, bool start) override {
    float next = 0.0f;
    ::TrackAverages(m_.averages, m_.repspec, ig, m_.scenario.tend, start, next);
    return next;
  }
  // The FILE record of a single calculation, at most every FILE interval.
  void StepTaken(float T, const StiffVector& Y) override {
    // One load a step: a simulation that crawls through millions of tiny steps still ends
    // at once when it is no longer wanted.
    if (m_.cancel != nullptr && m_.cancel->load(std::memory_order_relaxed)) {
      throw SimulationCancelled{};
    }
    m_.runningtime.Step(T);
    CalcSettings& calc = m_.calc;
    if (!calc.fileon || T < calc.schedule.nextfile) return;
    calc.schedule.nextfile = T + calc.schedule.fileint;
    FieldList v;
    v.Add(T);
    for (int k = 1; k <= calc.nfilespec; ++k) v.Add(Y[calc.fileindex[k]]);
    Write(m_.print, kFileRecord, v);
    if (m_.seriescsv != nullptr) {
      const SeriesDay day{m_.repspec, m_.averages, m_.solar.sunrise, m_.solar.sunset};
      WriteSeriesRow(*m_.seriescsv, m_.scenario.startclock, T, Y, calc, day);
    }
  }

 private:
  Model& m_;
  SpecRatesContext rates_;
};

// The mixing-height rise of the growth curve as one constant rate, the value the driver starts a
// leg with inside the rise (the species-rate function replaces it at its next evaluation).
float RiseRate(const Meteorology& met) {
  return std::log(met.mhf / met.mhi) / met.riselen;
}

// The target of the next leg and how to reach it, from the events still ahead.
void SelectEvent(Model& m) {
  SimulationState& s = m.sim;
  const Meteorology& met = m.met;
  const bool hourly = met.mixitab[1] >= 0.0f;
  if (hourly && s.t >= s.nexthour) s.nexthour += 60.0f;
  s.nextlight = s.E1;
  if (s.t >= s.E1) s.nextlight = s.E2;
  if (s.t >= s.E2) s.nextlight = nolightstop;

  const float dstart = met.risestart;
  const float dend = met.risestart + met.riselen;
  bool plain = false;
  bool twenty = false;
  if (met.riselen == 0.0f) {
    plain = true;
  } else if (s.t < dstart) {
    m.profiles.dilrate = 0.0f;
    if (dstart - s.nextprint > printproximity) {
      s.tout = std::min(s.nextprint, s.nextlight);
      s.INDEX = StiffIndex::Continue;
    } else {
      s.tout = std::min(dstart, s.nextlight);
      s.INDEX = StiffIndex::Exact;
    }
  } else if (hourly) {
    s.tout = std::min({s.nexthour, s.nextprint, s.nextlight});
    if (dend > s.t) {
      twenty = true;
    } else {
      plain = true;
    }
  } else if (dend <= s.t) {
    plain = true;
  } else {
    m.profiles.dilrate = RiseRate(met);
    s.tout = std::min(dend, s.nextlight);
    twenty = true;
  }
  if (twenty) {
    if (s.tout - s.nextprint <= printproximity) {
      s.INDEX = StiffIndex::Exact;
    } else {
      s.tout = std::min(s.nextprint, s.nextlight);
      s.INDEX = StiffIndex::Continue;
    }
  }
  if (plain) {
    s.tout = std::min({s.nextprint, s.nextlight, m.scenario.tend});
    m.profiles.dilrate = 0.0f;
  }
}

void Prepare(Model& m, float voc0, float nox0, float co0) {
  SimulationState& s = m.sim;
  Scenario& scen = m.scenario;
  const float startclock = static_cast<float>(scen.startclock);
  const float start = ClockToMin(startclock);
  const float sunrise = ClockToMin(m.solar.sunrise);
  const float sunset = ClockToMin(m.solar.sunset);
  s.voc0 = voc0;
  s.nox0 = nox0;
  s.co0 = co0;
  m.rates.voc0 = voc0;
  m.rates.nox0 = nox0;
  s.t = 0.0f;
  s.nexthour = 0.0f;

  s.E1 = sunrise - start;
  s.E2 = sunset - start > 0.0f ? sunset - start : nolightstop;
  if (s.E1 < 0.0f && scen.endclock - scen.startclock <= nightrun) {
    s.E2 = s.E2 > 0.0f ? s.E1 + minutesperday : nolightstop;
    s.E1 = 0.0f;
  }

  if (m.control.newpattern == Pattern::Rebuild) s.savedtend = scen.tend;
  scen.tend = s.savedtend;
  if (m.control.calcmark != 0) {
    s.nextprint = m.calc.schedule.nextprint;
    s.printint = m.calc.schedule.printint;
  } else {
    s.nextprint = scen.tend;
  }
  s.step = initialstep;

  const Emissions& e = m.emis;
  for (int g = 1; g <= e.nemis; ++g) {
    if (e.emisspec[g] > 0) m.rates.emlevel[g] = g == e.cogroup ? co0 : e.emislevel[g];
  }
}

// The composition every simulation starts from, and the plan of the rate constants: an
// expression the simulation cannot evaluate stops it here, before anything of it is written.
void PrepareStart(Model& m, RatePlan& plan) {
  FixedComposition(m);
  PlanRateConst(plan, m.mech.nreact, RateMode::Full, m.mech, m.console, m.report);
}

// The listing, when it is due, with the rate constants at the reference temperature and unit
// photolysis rates.
void ListMechanism(Model& m, const RatePlan& plan) {
  if (!m.control.listmech) return;
  PhotFactors unit;
  unit.Fill(1.0f);
  RateConstants reference;
  StartRateConstants(reference, m.mech);
  EvalRateConst(plan, reference.rk, referencetemp, m.met.pressure, unit, m.mech);
  MechList(m.report, m.mech, reference.rk, m.scenario.width, m.met.pressure);
  m.control.listmech = false;
}

// The kernels for the pattern just built: compiled ones when the mechanism has them (unless
// the general code is asked for), said on the screen whenever the choice differs from the one
// last said.
void ChooseKernels(Model& m) {
  KernelChoice& k = m.kernels;
  k.inuse =
      m.control.generalkernels ? nullptr : FindCompiledMechanism(m.rates, m.mech.nreact, m.newton);
  m.rates.compiled = k.inuse != nullptr ? &k.inuse->rates : nullptr;
  m.newton.compiled = k.inuse != nullptr ? &k.inuse->newton : nullptr;
  if (k.shown && k.shownfor == k.inuse) return;
  k.shown = true;
  k.shownfor = k.inuse;
  if (k.inuse != nullptr) {
    m.console.Line(" Kernels compiled for the mechanism " + std::string(k.inuse->name) + " in use");
  } else if (m.control.generalkernels) {
    m.console.Line(" General kernels in use (--general-kernels)");
  } else {
    m.console.Line(" General kernels in use: no compiled ones for this mechanism");
  }
}

void Compose(Model& m, float voc0, float nox0, float co0) {
  const Mechanism& mech = m.mech;
  RunControl& c = m.control;
  RatePlan plan;
  PrepareStart(m, plan);
  // The kernels are said before the listing and the heading, which a new pattern may follow.
  if (c.newpattern == Pattern::Rebuild) {
    BuildJacPattern(mech, m.newton);
    PrepareRateTerms(m.rates, mech);
    ChooseKernels(m);
  }
  ListMechanism(m, plan);
  PrintHeading(m.report, m.console, c.headcode, c.runkind, m.repspec, m.sim.vocl);
  c.headcode = HeadCode::None;
  if (c.newpattern == Pattern::Rebuild) {
    const JacobianPattern& p = m.newton.pattern;
    if (p.N > maxequations || p.Entries() > maxjacentries) InsufficientStorage(m.report);
  }
  ControlledComposition(m, voc0, nox0, co0);
}

}  // namespace

void ComposeFirst(Model& m, float voc0, float nox0, float co0) {
  Prepare(m, voc0, nox0, co0);
  Compose(m, voc0, nox0, co0);
  if (m.control.newpattern == Pattern::Rebuild) m.control.newpattern = Pattern::Composed;
}

void ListMechanismIfPending(Model& m) {
  if (!m.control.listmech) return;
  RatePlan plan;
  PrepareStart(m, plan);
  ListMechanism(m, plan);
}

float RunSim(Model& m, float voc0, float nox0, float co0, PrintCode printcode) {
  SimOutcome outcome = TrySim(m, voc0, nox0, co0, printcode);
  if (!outcome) throw ProgramStop(outcome.why);
  return outcome.peak;
}

SimOutcome TrySim(Model& m, float voc0, float nox0, float co0, PrintCode printcode) {
  SimulationState& s = m.sim;
  Scenario& scen = m.scenario;
  RunControl& c = m.control;
  const bool single = c.calcmark != 0;

  StartDumps(m.dumps);
  const bool nonames = NoNameList(m.calc.names, m.mech);
  Prepare(m, voc0, nox0, co0);
  Compose(m, voc0, nox0, co0);

  SpecRatesContext rates = m.RatesContext();
  PrintContext print{rates, m.repspec, m.calc.switches, m.calc.dumps, m.dumps};
  StartSpecRates(rates, 0.0f);
  if (single) InitPrint(print);
  s.INDEX = c.newpattern == Pattern::Keep ? StiffIndex::Reuse : StiffIndex::Start;
  c.newpattern = Pattern::Keep;
  m.profiles.dilrate = 0.0f;
  if (m.met.risestart <= s.t && m.met.riselen != 0.0f) m.profiles.dilrate = RiseRate(m.met);
  s.epscopy = scen.EPS;
  s.tout = firstleg;

  m.integ.counts = StiffCounts{};
  BoxSystem system(m);
  StiffContext stiff{m.integ, system, m.report};
  const std::int32_t n = m.mech.nspecies - 1;
  const float start = static_cast<float>(scen.startclock);
  float peak = 0.0f;

  // The legs of the simulation: integrate to the target, choose the next target, or print.
  enum class Next { Integrate, Select, Print };
  Next next = single ? Next::Print : Next::Integrate;
  bool keepeps = true;  // the first leg runs with the tolerance it was given
  for (;;) {
    if (next == Next::Integrate) {
      if (!keepeps && scen.EPS != s.epscopy) {
        s.INDEX = StiffIndex::Changed;
        scen.EPS = s.epscopy;
      }
      keepeps = false;
      StiffOutcome leg =
          DriveStiff(stiff, n, s.t, s.step, s.conc, s.tout, scen.EPS, stiffmethod, s.INDEX);
      // The model is left as the failure left it; every simulation starts from the scenario.
      if (!leg) return {0.0f, true, std::move(leg.why)};
      s.t = s.tout;
      if (!single && s.t < scen.tend) {
        next = Next::Select;
        continue;
      }
      peak = m.averages.avgpeak[1];
      if (!single) {
        PrintRow(m.report, m.console, voc0, nox0, start, printcode, c.runkind, s.rowsuppress,
                 scen.tend, m.repspec, {m.averages.avgpeak, m.averages.avgtime});
        break;
      }
      if (s.t >= scen.tend) s.nextprint = scen.tend;
      next = s.t < s.nextprint ? Next::Select : Next::Print;
    } else if (next == Next::Select) {
      SelectEvent(m);
      next = Next::Integrate;
    } else {
      const bool first = s.t == 0.0f;
      TimePrint(print, m.mech.nspecies, first ? 0.0f : s.nextprint, start, s.step, s.conc, s.dcdt,
                m.calc.names, nonames);
      // The first minute runs with a looser tolerance; the next leg restores it.
      if (s.tout == firstleg) scen.EPS = std::min(1.0f, firstlegfactor * scen.EPS);
      if (first) {
        keepeps = true;
        next = Next::Integrate;
        continue;
      }
      c.newpattern = Pattern::Rebuild;
      if (m.integ.T >= scen.tend) {
        if (m.calc.dumps.dumpon) {
          if (m.calc.dumps.ncdump > 0) FinalDump(print, 1);
          if (m.calc.dumps.nrdump > 0) FinalDump(print, 2);
        }
        break;
      }
      s.nextprint += s.printint;
      next = Next::Select;
    }
  }
  scen.EPS = s.epscopy;
  return {peak};
}
