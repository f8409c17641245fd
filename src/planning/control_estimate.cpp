/*
 * Computes a whole control estimate without output: a base-year search unless the base point is
 * given, a future-year search for the VOC level that meets the target, the regime measure at the
 * base point, and two further lever searches. Each stage builds its own QuietModel from the same
 * const state and applies the same changes again, so what the simulations of one stage leave in a
 * model does not reach the next. The stages pass their figures on through ControlEstimate, and the
 * later ones depend on the base point that the first sets. RunEstimates spreads many such
 * estimates over threads, each writing its own result slot.
 */
#include "planning/control_estimate.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <memory>
#include <thread>
#include <utility>

#include "common/program_stop.h"
#include "environment/scenario_changes.h"
#include "planning/base_year_search.h"
#include "planning/drav_csv.h"
#include "planning/drav_regime.h"
#include "planning/lever_search.h"
#include "simulation/simulation_driver.h"

namespace {

// A simulation of the estimate that failed: the searches are left at once.
struct SimulationFailure {
  std::string why;
};

// A model of its own that writes nowhere, with the changes of an estimate applied to it.
struct QuietModel {
  // The streams and the reader stand before model because members are constructed in declaration
  // order and destroyed in reverse: the model is handed them in its constructor, and they outlive
  // it.
  TextOut console;
  TextOut report;
  TextOut print;
  Reader reader;
  Model model;

  explicit QuietModel(const ModelState& state) : model(state, console, report, print, reader) {
    reader.console = &console;
    reader.report = &report;
    RunControl& c = model.control;
    c.runkind = RunKind::Timed;
    c.calcmark = 0;
    c.headcode = HeadCode::None;
    c.listmech = false;
    model.sim.rowsuppress = true;
  }
  // reader holds the addresses of this object's console and report; a copy would go on pointing
  // into the object it was copied from.
  QuietModel(const QuietModel&) = delete;
  QuietModel& operator=(const QuietModel&) = delete;
};

float NotBelowZero(float v) {
  return std::max(v, 0.0f);
}

// The settings and transported levels of the changed estimate, and the changed model.
struct Changed {
  DravSettings s;
  TransportedLevels base;
  TransportedLevels future;
};

// Works on two things at once: settings and transported levels go into the returned value, while
// mixing heights, temperatures and emissions are changed in m itself. Each caller uses it once, on
// a model just built from state.
Changed ApplyChanges(Model& m, const EstimateSetup& setup, const EstimateChanges& ch) {
  Changed c{setup.settings, setup.transported, {}};
  c.s.design += ch[EstimateInput::O3];
  c.s.ratio += ch[EstimateInput::Ratio];
  c.s.target += ch[EstimateInput::Targ];
  const float o3 = ch[EstimateInput::O3tr];
  if (o3 != 0.0f) {
    // A decrease larger than the level stops at zero: 0.03 with a change of -0.05 gives 0, not
    // -0.02.
    c.base.o3surf = NotBelowZero(c.base.o3surf + o3);
    c.base.o3aloft = NotBelowZero(c.base.o3aloft + o3);
    // A future level that is given moves too; one that is not follows the base year's.
    TransportedLevels& f = c.s.future;
    // A value below notransported marks a level that was not given. It is left alone, since adding
    // the step could lift it to the mark and make it look given.
    if (!(f.o3surf < notransported)) f.o3surf = NotBelowZero(f.o3surf + o3);
    if (!(f.o3aloft < notransported)) f.o3aloft = NotBelowZero(f.o3aloft + o3);
  }
  // Has to follow the steps above, so that a future level that was not given is derived from the
  // base-year level already changed.
  c.future = FutureTransported(c.base, c.s.future);
  // Percent changes become factors: -20 gives 0.8 and 10 gives 1.1. A change of zero skips the
  // call and leaves the model's data untouched.
  if (const float p = ch[EstimateInput::Mixh]; p != 0.0f) {
    ScaleMixingHeights(m.met, m.profiles, m.emis, 1.0f + p / 100.0f);
  }
  if (const float k = ch[EstimateInput::Temp]; k != 0.0f) ShiftTemperatures(m.met, k);
  if (const float p = ch[EstimateInput::Voce]; p != 0.0f) {
    ScaleEmissions(m.emis, EmittedGroup::Voc, 1.0f + p / 100.0f);
  }
  if (const float p = ch[EstimateInput::Noxe]; p != 0.0f) {
    ScaleEmissions(m.emis, EmittedGroup::Nox, 1.0f + p / 100.0f);
  }
  // The model is left at base-year conditions. A caller that simulates the future year must set
  // c.future afterwards.
  SetTransported(m.boun, c.base);
  return c;
}

// One simulation as the option's result line would show it.
DravRun Simulate(Model& m, float voc, float nox, float co) {
  SimOutcome outcome = TrySim(m, voc, nox, co, PrintCode::DravSearch);
  // SimulationFailure is unrelated to ProgramStop, so the ProgramStop handler around the base-year
  // search does not take a failed simulation for a base point that was not found; it travels on to
  // EstimateControl.
  if (!outcome) throw SimulationFailure{std::move(outcome.why)};
  DravRun run{voc, nox, outcome.peak, 0.0f, false};
  const float centre = m.averages.avgtime[1];
  // The sign of the averaging time is a flag and its size is the centre: 540 is a peak with its
  // centre at 540, -540 the same centre with the peak still rising. The negated test counts zero
  // and NaN as rising too.
  run.rising = !(centre > 0.0f);
  run.centre = std::fabs(centre);
  return run;
}

// The base-year and future-year searches; the base point and what the future year found go
// into e.
void Searches(const ModelState& state, const EstimateSetup& setup, const EstimateChanges& ch,
              ControlEstimate& e, bool& baserising, std::optional<float>& basepeak) {
  const auto quiet = std::make_unique<QuietModel>(state);
  Model& m = quiet->model;
  const Changed c = ApplyChanges(m, setup, ch);
  const DravSettings& s = c.s;
  float co = setup.baseco;
  e.basevoc = s.basevoc;
  e.basenox = s.basenox;
  // With the locations given, no base-year simulation runs here: basepeak stays empty and
  // baserising false, and Regime fills in the flag from its own base simulation.
  if (!s.locationsgiven) {
    PreviousTry previous;
    const BaseYearInputs in{
        s.design, s.ratio, co, s.trys, s.vocm, s.noxm, m.scenario.tension, m.repspec.repname[1],
        {}};
    DravRun last{};
    const SearchOutput nowhere{quiet->report, quiet->console};
    BaseYearLocation base{};
    try {
      base = BaseYearSearch(
          in,
          [&m, &last](float voc0, float nox0, float co0) {
            // Each trial overwrites last, so once the search returns it holds the final trial,
            // whose peak and rising flag are taken as those of the base point.
            last = Simulate(m, voc0, nox0, co0);
            return last.o3;
          },
          previous, nowhere);
    } catch (const ProgramStop& stop) {
      e.voc.reason = EstimateReason::BaseNotFound;
      e.why = std::string(stop.StopText());
      return;
    }
    e.basevoc = base.voc;
    e.basenox = base.nox;
    baserising = last.rising;
    basepeak = last.o3;
  }
  // Set before the first future-year simulation: if one of those fails, the estimate still has its
  // base point, and EstimateControl goes on to the regime and the levers.
  e.basepoint = true;

  // delc and deln are percent changes from the base year: a base CO of 1.2 with delc at -25 gives
  // 0.9. Without the CO credit the future year keeps the base CO.
  if (s.cocredit) co = setup.baseco * (1.0f + s.delc * 0.01f);
  const float futurenox = e.basenox * (1.0f + s.deln * 0.01f);
  // The same model now turns from base-year to future-year transported levels, so this must stay
  // after the base-year search and before the future-year one.
  SetTransported(m.boun, c.future);
  DravRun last{};
  const FutureSearch f =
      FutureYearSearch(e.basevoc, s.trys, s.target, [&m, &last, futurenox, co](float voc) {
        last = Simulate(m, voc, futurenox, co);
        return last.o3;
      });
  if (!f.found) {
    e.voc.reason = f.novoc ? EstimateReason::NoVoc : EstimateReason::NotFound;
    return;
  }
  e.futurepoint = true;
  e.futurevoc = f.voc;
  e.notmax = last.rising;
  // Positive is a reduction and negative an increase: from 0.8 to 0.5 the cut is 37.5, from 0.8 to
  // 1.0 it is -25.
  const float cut = (e.basevoc - f.voc) * 100.0f / e.basevoc;
  // A falling branch takes precedence when both tests hold. Either way futurevoc stays filled in,
  // while voc.cut keeps its zero.
  if (f.falling || !RequirementFitsField(cut)) {
    e.voc.reason = f.falling ? EstimateReason::FallingBranch : EstimateReason::FarAbove;
    return;
  }
  e.voc.cut = cut;
  e.voc.reason = cut <= unrealisticcut ? EstimateReason::None : EstimateReason::Unrealistic;
}

// The regime of the base point at base-year conditions, on a model of its own, as the option
// measures it on its traceless copy.
void Regime(const ModelState& state, const EstimateSetup& setup, const EstimateChanges& ch,
            ControlEstimate& e, bool& baserising, std::optional<float> basepeak) {
  const auto quiet = std::make_unique<QuietModel>(state);
  Model& m = quiet->model;
  // The returned settings are not needed: the regime belongs to the base year, whose transported
  // levels are now in the model, and the CO below is the base level without any credit.
  ApplyChanges(m, setup, ch);
  const float co = setup.baseco;
  // Raises ProgramStop rather than calling Simulate, because EstimateControl catches
  // SimulationFailure around Searches alone.
  const BaseYearSimulation simulate = [&m, co](float voc, float nox) {
    SimOutcome outcome = TrySim(m, voc, nox, co, PrintCode::DravSearch);
    // The measure records a stop with its text and leaves the regime unknown.
    if (!outcome) throw ProgramStop(outcome.why);
    DravRun run{voc, nox, outcome.peak, 0.0f, false};
    run.rising = !(m.averages.avgtime[1] > 0.0f);
    return run;
  };
  const RegimeMeasure r = MeasureRegime(simulate, e.basevoc, e.basenox, basepeak);
  e.regime = r.regime;
  // Must follow the assignment of the whole regime, which would overwrite it.
  e.regime.eps = m.scenario.EPS;
  if (!basepeak && r.base) baserising = r.base->rising;
}

}  // namespace

// Codes are borrowed from NoRequirementCode and LeverEndCode, so that a reason reads the same here
// as in the DRAV CSV. LeverNotMet corresponds to OutOfTries there.
std::string_view EstimateReasonCode(EstimateReason reason) {
  switch (reason) {
    case EstimateReason::None:
      return "";
    case EstimateReason::Unrealistic:
      return NoRequirementCode(DravEnd::Unrealistic);
    case EstimateReason::NotFound:
      return NoRequirementCode(DravEnd::NotFound);
    case EstimateReason::NoVoc:
      return NoRequirementCode(DravEnd::NoVoc);
    case EstimateReason::FallingBranch:
      return NoRequirementCode(DravEnd::FallingBranch);
    case EstimateReason::FarAbove:
      return NoRequirementCode(DravEnd::FarAbove);
    case EstimateReason::BaseNotFound:
      return "base_not_found";
    case EstimateReason::SimulationFailed:
      return "simulation_failed";
    case EstimateReason::AlreadyMet:
      return LeverEndCode(LeverEnd::AlreadyMet);
    case EstimateReason::RisesFirst:
      return LeverEndCode(LeverEnd::RisesFirst);
    case EstimateReason::NotReached:
      return LeverEndCode(LeverEnd::NotReached);
    case EstimateReason::LeverNotMet:
      return LeverEndCode(LeverEnd::OutOfTries);
    case EstimateReason::NotComputed:
      return "not_computed";
  }
  return "";
}

std::string ControlEstimate::RegimeText() const {
  if (!regime.Known()) return "unknown";
  if (regime.near) return "near " + std::string(BoundaryName(*regime.near));
  return std::string(ZoneName(regime.zone));
}

ControlEstimate EstimateControl(const ModelState& state, const EstimateSetup& setup,
                                const EstimateChanges& changes) {
  ControlEstimate e;
  bool baserising = false;
  std::optional<float> basepeak;
  try {
    Searches(state, setup, changes, e, baserising, basepeak);
  } catch (const SimulationFailure& failure) {
    e.voc.reason = EstimateReason::SimulationFailed;
    e.why = failure.why;
  }
  // Without a base point there is no regime to measure and no lever to search.
  if (!e.basepoint) {
    e.regime.failed = RegimeRun::Base;
    e.regime.why = e.why;
    // All three requirements then give the same cause, instead of the levers keeping their default
    // NotComputed.
    e.nox.reason = e.equal.reason = e.voc.reason;
    return e;
  }
  Regime(state, setup, changes, e, baserising, basepeak);
  // Comes after Regime, because with a given base point that call is what sets baserising.
  e.notmax = e.notmax || baserising;
  const LeverFigures levers = LeverRequirements(state, setup, changes, e);
  e.nox = levers.nox;
  e.equal = levers.equal;
  return e;
}

namespace {

LeverRequirement RequirementOf(const LeverResult& r) {
  switch (r.end) {
    case LeverEnd::Requirement:
      return {EstimateReason::None, r.cut};
    case LeverEnd::AlreadyMet:
      return {EstimateReason::AlreadyMet, 0.0f};
    case LeverEnd::RisesFirst:
      return {EstimateReason::RisesFirst, 0.0f};
    case LeverEnd::NotReached:
      return {EstimateReason::NotReached, 0.0f};
    case LeverEnd::OutOfTries:
      return {EstimateReason::LeverNotMet, 0.0f};
    case LeverEnd::Failed:
      break;
  }
  // Failed leaves the switch and ends here, as would a value outside the enumeration.
  return {EstimateReason::SimulationFailed, 0.0f};
}

}  // namespace

// Takes only the base VOC and NOx from e, so e must already hold a base point. NOx is cut from its
// base level here; the deln of the settings plays no part.
LeverFigures LeverRequirements(const ModelState& state, const EstimateSetup& setup,
                               const EstimateChanges& changes, const ControlEstimate& e) {
  const auto quiet = std::make_unique<QuietModel>(state);
  Model& m = quiet->model;
  const Changed c = ApplyChanges(m, setup, changes);
  const float co = c.s.cocredit ? setup.baseco * (1.0f + c.s.delc * 0.01f) : setup.baseco;
  SetTransported(m.boun, c.future);
  // Both levers start from the base point with no cut, which is simulated once.
  std::optional<float> uncut;
  const auto simulate = [&](float voccut, float noxcut) {
    const bool none = voccut == 0.0f && noxcut == 0.0f;
    // The uncut peak found for the first lever answers the second as well. Only a successful
    // simulation is stored, so after a failure the second lever simulates it again.
    if (none && uncut) return *uncut;
    SimOutcome outcome = TrySim(m, CutLevel(e.basevoc, voccut), CutLevel(e.basenox, noxcut), co,
                                PrintCode::DravSearch);
    // The search records a stop as the lever's reason.
    if (!outcome) throw ProgramStop(outcome.why);
    if (none) uncut = outcome.peak;
    return outcome.peak;
  };
  const float T = c.s.target;
  // A trial cut of 30 is simulated as 0 and 30 percent of VOC and NOx for this lever, and as 30
  // and 30 for the next.
  const LeverResult nox = SearchLever(T, [&simulate](float cut) { return simulate(0.0f, cut); });
  const LeverResult equal = SearchLever(T, [&simulate](float cut) { return simulate(cut, cut); });
  return {RequirementOf(nox), RequirementOf(equal)};
}

std::vector<ControlEstimate> RunEstimates(const ModelState& state, const EstimateSetup& setup,
                                          std::span<const EstimateChanges> changes,
                                          std::int32_t workers, const EstimatesDone& done) {
  const std::size_t n = changes.size();
  // Sized before any thread starts: each index has one writer, so the slots need no lock, and the
  // results keep the order of changes whichever thread finishes first.
  std::vector<ControlEstimate> results(n);
  if (n == 0) return results;
  std::vector<std::exception_ptr> failures(n);
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> finished{0};
  auto work = [&](bool calling) {
    for (;;) {
      // Hands out each index once. A worker leaves when it draws one at or past n, so next ends
      // above n.
      const std::size_t i = next.fetch_add(1);
      if (i >= n) return;
      try {
        results[i] = EstimateControl(state, setup, changes[i]);
      } catch (...) {
        // An exception that left a crew thread's function would terminate the program, so it is
        // kept in the slot of its estimate until all threads are joined.
        failures[i] = std::current_exception();
      }
      const std::size_t count = finished.fetch_add(1) + 1;
      // Crew threads count but do not report, so the totals told can jump: with 5 estimates and 2
      // workers done may hear 2 and then 4, and never 5.
      if (calling && done) done(count, n);
    }
  };
  const auto nworkers =
      static_cast<std::size_t>(std::clamp<std::int64_t>(workers, 1, static_cast<std::int64_t>(n)));
  {
    // Every thread is joined before the results are looked at, however the calling thread's
    // share ends.
    std::vector<std::jthread> crew;
    crew.reserve(nworkers - 1);
    for (std::size_t k = 1; k < nworkers; ++k) crew.emplace_back(work, false);
    work(true);
  }
  // Anything but a failed simulation (no memory, say) is raised as the first such estimate in
  // order would raise it.
  for (const std::exception_ptr& f : failures) {
    // The lowest index decides, not the failure that happened first in time.
    if (f) std::rethrow_exception(f);
  }
  return results;
}
