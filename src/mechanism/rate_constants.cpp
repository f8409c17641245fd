#include "mechanism/rate_constants.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/field_format.h"
#include "common/program_stop.h"
#include "reader/stop_lines.h"

namespace {

constexpr float kAirPerAtmK = 7.33875E21f;  // molecules/cm3 per (atm/K)
constexpr double kPpm = 1.0E6;              // ppm per unit mixing ratio; also [M] in ppm
constexpr double kSecPerMin = 60.0;
constexpr double kPowerRef = 300.0;
constexpr double kBroadening = 0.6;

// Orders and M counts a step can have: the order with M counted is at most 3.
constexpr int maxorder = 3;
constexpr int maxmreactants = 3;

// The kinds of RateStep.
constexpr std::int8_t kindnone = 0;  // nothing is stored: k keeps its value
constexpr std::int8_t kindlinked = 1;
constexpr std::int8_t kindlinear = 2;  // the simple forms, each a kind of its own
constexpr std::int8_t kindpower = 3;
constexpr std::int8_t kindexp = 4;
constexpr std::int8_t kindpowerexp = 5;
constexpr std::int8_t kindpressure = 6;
constexpr std::int8_t kindthreeterm = 7;
constexpr std::int8_t kindfalloff2 = 8;
constexpr std::int8_t kindfalloff3 = 9;
constexpr std::int8_t kindfalloff4 = 10;
constexpr std::int8_t kindsum = 11;
constexpr std::int8_t kindlast = kindsum;

// The parameters a simple form takes.
int FormParameters(int form) {
  switch (form) {
    case ratelinear:
      return 1;
    case ratepower:
    case rateexp:
      return 2;
    case ratepowerexp:
      return 3;
    default:
      return 0;
  }
}

// A simple form 1-4 at the pointer: the factor it contributes (1 for any other form), the
// pointer moved past it. R is rateinfo from entry 0; the plan checked the parameters' range.
double SimpleForm(int form, const double* R, int& p, double T) {
  double value = 1.0;
  switch (form) {
    case ratelinear:
      value = R[p];
      break;
    case ratepower:
      value = R[p] * std::pow(T / kPowerRef, R[p + 1]);
      break;
    case rateexp:
      value = R[p] * std::exp(R[p + 1] / T);
      break;
    case ratepowerexp:
      value = R[p] * std::pow(T / kPowerRef, R[p + 1]) * std::exp(R[p + 2] / T);
      break;
    default:
      break;
  }
  p += FormParameters(form);
  return value;
}

// The single-precision value of a result; beyond the range of single precision it becomes
// infinite, as the floating-point result of the formula would be.
float ToSingle(double v) {
  constexpr double top = std::numeric_limits<float>::max();
  if (v > top) return std::numeric_limits<float>::infinity();
  if (v < -top) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(v);
}

// The factor of a simple or pressure form converted to ppm-min units by the reaction's order.
inline double Converted(bool convert, int order, double k0, double cmppm) {
  if (!convert) return k0;
  switch (order) {
    case 0:
      return k0 * kSecPerMin / cmppm;
    case 1:
      return k0 * kSecPerMin;
    case 2:
      return k0 * cmppm * kSecPerMin;
    case 3:
      return k0 * cmppm * cmppm * kSecPerMin;
    default:
      return k0;
  }
}

// The step's parameters pointer..pointer + count - 1 must lie in rateinfo.
void RequireParameters(int pointer, int count) {
  if (pointer < 1 || pointer + count - 1 > maxrateinfo) {
    throw std::out_of_range("rate expression parameters outside rateinfo");
  }
}

}  // namespace

double AirDensity(float T, float P) {
  return static_cast<double>(P) * static_cast<double>(kAirPerAtmK) / static_cast<double>(T);
}

namespace {

// What each reaction is on the photolysis, third-body and link lists, found in one pass over
// each list rather than by searching them reaction by reaction.
struct ReactionLists {
  std::int32_t photo[maxreactnum + 1] = {};   // the first photolysis entry naming it
  std::int32_t mcount[maxreactnum + 1] = {};  // M among its reactants
  bool linkedk[maxreactnum + 1] = {};         // it is the reaction of a *K link
};

void FindOnLists(const Mechanism& mech, ReactionLists& on) {
  for (int i = mech.nphotoreact; i >= 1; --i) {
    if (mech.photrxn[i] >= 1 && mech.photrxn[i] <= maxreactnum) on.photo[mech.photrxn[i]] = i;
  }
  for (int i = 1; i <= mech.nmreact; ++i) {
    if (mech.mreact[i] >= 1 && mech.mreact[i] <= maxreactnum) ++on.mcount[mech.mreact[i]];
  }
  for (int j = 1; j <= mech.nlinkrate; ++j) {
    const std::int32_t r = mech.linkrxn[j];
    if (r >= 1 && r <= maxreactnum && mech.linkkind[j] == "K") on.linkedk[r] = true;
  }
}

// The stops of the evaluation come when a simulation starts, far from the MECH option: the line
// after the fixed text names the reaction and where it was read.
[[noreturn]] void StopOnReaction(std::string_view fixed, const Mechanism& mech, int r,
                                 std::string_view why) {
  StopAt(fixed, mech.rxnmark[r], "reaction " + std::to_string(r) + " " + std::string(why));
}

[[noreturn]] void StopOnPhotolysisForm(const Mechanism& mech, int r) {
  StopOnReaction("ERROR in MECH - NO photolytic falloff rxns", mech, r,
                 "is a photolysis reaction (/L or /R) with a special or falloff rate: a "
                 "photolysis rate is #A, #A^n, #A@E or #A^n@E times its light table");
}

// The reaction of step j and the photolysis entry whose rate multiplies it (0 for none): in
// the full plan reaction j, in the photolysis plan that of photolysis entry j, whose
// parameters start where the entry says. A photolysis reaction of a special or falloff form
// stops the run.
void SelectReaction(const Mechanism& mech, const ReactionLists& on, bool full, int j, int& r,
                    std::int32_t& photoentry, int& pointer) {
  r = j;
  photoentry = 0;
  if (full) {
    if (r > maxreactnum) throw std::out_of_range("RateConst: n beyond the reaction table");
    if (on.photo[r] != 0) {
      if (mech.ratetype[r] >= ratespecial) StopOnPhotolysisForm(mech, r);
      photoentry = on.photo[r];
    }
    return;
  }
  r = mech.photrxn[j];
  if (r < 1 || r > maxreactnum) {
    throw std::out_of_range("RateConst: a photolysis reaction beyond the reaction table");
  }
  if (mech.ratetype[r] >= ratefalloff3) StopOnPhotolysisForm(mech, r);
  photoentry = j;
  pointer = mech.photptr[j];
}

// The order of reaction r with the M among its reactants counted; above 3 it stops the run.
int OrderWithM(const Mechanism& mech, const ReactionLists& on, int r, TextOut& console) {
  int ord = mech.rxnorder[r];
  if (mech.rxnspec[r][1] == noreactant && ord == 1) ord = 0;
  const int withm = ord + on.mcount[r];
  for (int i = 1; i <= on.mcount[r]; ++i) {
    ++ord;
    if (ord > 3) {
      WriteList(console, {"Cannot have a 3rd order rxn with \"/M\""});
      StopOnReaction("ERROR in MECH", mech, r,
                     "is of order " + std::to_string(withm) +
                         " with its M counted: a rate constant is of order 3 at most");
    }
  }
  return ord;
}

// The parameters of a falloff step of base code base beyond its two forms.
int BroadeningParameters(int base) {
  return base == ratefalloff2 ? 0 : base == ratefalloff3 ? 1 : 2;
}

// The kind of the step and its forms, its parameters taken from the pointer on. A falloff
// reaction of an order other than 1 or 2 stops the run, its message in the report. A code that
// is no form leaves kindnone and the pointer where it was.
void ClassifyStep(RateStep& step, const Mechanism& mech, bool linkedk, int& pointer,
                  TextOut& report) {
  const int r = step.reaction;
  // The factor alone: the referenced rate constant multiplies it once all are known.
  if (linkedk) {
    step.kind = kindlinked;
    RequireParameters(pointer, 1);
    pointer += 1;
    return;
  }

  const int type = mech.ratetype[r];
  if (type < ratespecial) {
    if (type == ratepressure) {
      step.kind = kindpressure;
      RequireParameters(pointer, 1);
      pointer += 1;
    } else if (type >= ratelinear && type <= ratepowerexp) {
      step.kind = static_cast<std::int8_t>(kindlinear + (type - ratelinear));
      step.form1 = static_cast<std::int8_t>(type);
      RequireParameters(pointer, FormParameters(type));
      pointer += FormParameters(type);
    }
    return;
  }

  if (type == ratethreeterm) {
    step.kind = kindthreeterm;
    RequireParameters(pointer, 6);
    pointer += 6;
    return;
  }
  if (type == ratesum) {
    step.kind = kindsum;
    RequireParameters(pointer, 4);
    pointer += 4;
    return;
  }

  int base = 0;
  if (type > ratefalloff2 && type < ratefalloff3) {
    base = ratefalloff2;
    step.kind = kindfalloff2;
  } else if (type > ratefalloff3 && type < ratefalloff4) {
    base = ratefalloff3;
    step.kind = kindfalloff3;
  } else if (type > ratefalloff4 && type < ratefalloffend) {
    base = ratefalloff4;
    step.kind = kindfalloff4;
  } else {
    return;  // no such form: k and the pointer stay as they are
  }
  const int f1 = (type - base) / 10;
  const int f2 = type - 10 * f1 - base;
  step.form1 = static_cast<std::int8_t>(f1);
  step.form2 = static_cast<std::int8_t>(f2);
  const int count = FormParameters(f1) + FormParameters(f2) + BroadeningParameters(base);
  RequireParameters(pointer, count);
  pointer += count;
  if (step.order != 1 && step.order != 2) {
    WriteList(report, {"Error in reaction", r});
    StopOnReaction("ERROR-Cannot have zero or third order falloff rxn.", mech, r,
                   "has a falloff rate and is of order " + std::to_string(step.order) +
                       (step.mcount > 0 ? " with its M counted" : "") +
                       ": a falloff rate is for reactions of order 1 or 2");
  }
}

// Each reaction appears once in a full plan and its constant depends on nothing else before the
// links, so the steps may go in any order: those of temperature and pressure alone first, each
// group kind by kind, otherwise in reaction order (a counting sort by that key).
void SortThermalFirst(RatePlan& plan) {
  constexpr int nkinds = kindlast + 1;
  const auto key = [](const RateStep& s) {
    const bool later = s.photo != 0 || s.kind == kindnone || s.kind == kindlinked;
    return (later ? nkinds : 0) + s.kind;
  };
  std::array<std::int32_t, 2 * nkinds + 1> place{};
  for (const RateStep& s : std::span(plan.steps.begin(), plan.nstep)) ++place[key(s) + 1];
  for (int q = 1; q <= 2 * nkinds; ++q) place[q] += place[q - 1];
  plan.nthermal = place[nkinds];
  const Table<RateStep, maxreactnum> unsorted = plan.steps;
  for (const RateStep& s : std::span(unsorted.begin(), plan.nstep)) {
    plan.steps.begin()[place[key(s)]++] = s;
  }
}

// The *K and *E links of reactions 1..n, in the order of the link list.
void PlanLinks(RatePlan& plan, const Mechanism& mech, int n) {
  for (int i = 1; i <= mech.nlinkrate; ++i) {
    const int r = mech.linkrxn[i];
    const int q = mech.linkref[i];
    if (r < 1 || r > n || q < 1 || q > maxreactnum) continue;
    RateLink& link = plan.links[++plan.nlink];
    link.reaction = static_cast<std::int16_t>(r);
    link.ref = static_cast<std::int16_t>(q);
    link.multiply = mech.linkkind[i] == "K";
  }
}

}  // namespace

void PlanRateConst(RatePlan& plan, int n, RateMode mode, const Mechanism& mech, TextOut& console,
                   TextOut& report) {
  const bool full = mode == RateMode::Full;
  plan.full = full;
  plan.convert = mech.rateunits == cmunits;
  plan.nstep = 0;
  plan.nthermal = 0;
  plan.nlink = 0;
  ReactionLists on;
  FindOnLists(mech, on);

  int pointer = 1;
  for (int j = 1; j <= n; ++j) {
    int r = 0;
    std::int32_t photoentry = 0;
    SelectReaction(mech, on, full, j, r, photoentry, pointer);
    const int ord = OrderWithM(mech, on, r, console);

    RateStep& step = plan.steps[++plan.nstep];
    step = RateStep{};
    step.reaction = static_cast<std::int16_t>(r);
    step.photo = static_cast<std::int16_t>(photoentry);
    if (ord < 0 || ord > maxorder || on.mcount[r] > maxmreactants) {
      throw std::logic_error("RateConst: an order outside 0..3");
    }
    step.mcount = static_cast<std::int8_t>(on.mcount[r]);
    step.order = static_cast<std::int8_t>(ord);
    step.pointer = pointer;
    ClassifyStep(step, mech, on.linkedk[r], pointer, report);
  }

  plan.nphoto = 0;
  for (const RateStep& s : std::span(plan.steps.begin(), plan.nstep)) {
    plan.nphoto = std::max<std::int32_t>(plan.nphoto, s.photo);
  }
  plan.repeatable = true;
  if (!full) return;
  SortThermalFirst(plan);
  PlanLinks(plan, mech, n);
  // A link reads and writes constants of this evaluation alone unless a reaction without a form,
  // which keeps its constant from before, takes part in it.
  bool noform[maxreactnum + 1] = {};
  for (const RateStep& s : std::span(plan.steps.begin(), plan.nstep)) {
    if (s.kind == kindnone) noform[s.reaction] = true;
  }
  for (const RateLink& link : std::span(plan.links.begin(), plan.nlink)) {
    if (noform[link.reaction] || noform[link.ref]) plan.repeatable = false;
  }
}

namespace {

// What every step of one evaluation reads.
struct RateInputs {
  const RatePlan& plan;
  const double* R;  // rateinfo from entry 0
  const float* photrate;
  float* k;
  double t;
  double P;
  double cm;
  double cmppm;
  // For a step without a photolysis rate: its factor k0 by the M among its reactants, and that
  // factor converted to ppm-min units by M and order, as the step would compute them.
  std::array<double, maxmreactants + 1> plain;
  std::array<std::array<double, maxorder + 1>, maxmreactants + 1> plainconverted;
};

// One step of a known kind; Thermal: known to have no photolysis rate.
template <int Kind, bool Thermal>
inline void EvalStep(const RateStep& step, const RateInputs& in) {
  const double* R = in.R;
  const double t = in.t;
  const int r = step.reaction;
  int pointer = step.pointer;
  const bool plain = Thermal || step.photo == 0;
  double k0 = in.plain[step.mcount];
  if (!plain) {
    k0 = in.photrate[step.photo];
    for (int i = 1; i <= step.mcount; ++i) k0 *= kPpm;
  }
  const auto converted = [&] {
    return plain ? in.plainconverted[step.mcount][step.order]
                 : Converted(in.plan.convert, step.order, k0, in.cmppm);
  };
  float& kr = in.k[r];

  if constexpr (Kind == kindlinked) {
    kr = ToSingle(R[pointer]);
  } else if constexpr (Kind == kindlinear) {
    kr = ToSingle(R[pointer] * converted());
  } else if constexpr (Kind == kindpower) {
    kr = ToSingle(R[pointer] * std::pow(t / kPowerRef, R[pointer + 1]) * converted());
  } else if constexpr (Kind == kindexp) {
    kr = ToSingle(R[pointer] * std::exp(R[pointer + 1] / t) * converted());
  } else if constexpr (Kind == kindpowerexp) {
    kr = ToSingle(R[pointer] * std::pow(t / kPowerRef, R[pointer + 1]) *
                  std::exp(R[pointer + 2] / t) * converted());
  } else if constexpr (Kind == kindpressure) {
    kr = ToSingle(R[pointer] * (1.0 + 0.6 * in.P) * converted());
  } else if constexpr (Kind == kindthreeterm) {
    const int p = pointer;
    double ka = R[p] * std::exp(R[p + 1] / t) * k0;
    double kb = R[p + 2] * std::exp(R[p + 3] / t);
    double kcm = R[p + 4] * std::exp(R[p + 5] / t) * in.cm;
    kr = ToSingle((ka + kcm / (1.0 + kcm / kb)) * in.cmppm * kSecPerMin);
  } else if constexpr (Kind == kindsum) {
    // In molecule-cm-second units whatever the mechanism's, as the three-term form; converted
    // by the reaction's own order, so that a termolecular reaction may have it too. The air
    // term is written relative to k1: the A of a termolecular k1 + k2 [M] (near 1E-54) is
    // beyond the single precision the parameters are read in, its ratio to k1 is not.
    const int p = pointer;
    const double k1 = R[p] * std::exp(R[p + 1] / t);
    const double k2 = R[p + 2] * std::exp(R[p + 3] / t);
    kr = ToSingle(k1 * (1.0 + k2 * in.cm) * Converted(true, step.order, k0, in.cmppm));
  } else if constexpr (Kind == kindfalloff2 || Kind == kindfalloff3 || Kind == kindfalloff4) {
    double klo = k0 * SimpleForm(step.form1, R, pointer, t);
    double khi = 1.0 * SimpleForm(step.form2, R, pointer, t);
    double klom = klo * in.cm;
    double x = klom / khi;
    double lx = std::log10(x);
    double g = 0.0;
    if constexpr (Kind == kindfalloff2) {
      g = std::pow(kBroadening, 1.0 / (1.0 + lx * lx));
    } else if constexpr (Kind == kindfalloff3) {
      double f = R[pointer];
      g = std::pow(f, 1.0 / (1.0 + lx * lx));
    } else {
      double f = R[pointer];
      double nn = R[pointer + 1];
      double ln = lx / nn;
      g = std::pow(f, 1.0 / (1.0 + ln * ln));
    }
    if (step.order == 2) {
      kr = ToSingle(klom / (1.0 + x) * g * in.cmppm * kSecPerMin);
    } else {
      kr = ToSingle(klom / (1.0 + x) * g * kSecPerMin);
    }
  }
}

// The steps of one kind from i on, as long as they last.
template <int Kind, bool Thermal>
inline void EvalRun(const RateStep* steps, int n, int& i, const RateInputs& in) {
  for (; i < n && steps[i].kind == Kind; ++i) EvalStep<Kind, Thermal>(steps[i], in);
}

// The steps from..n - 1, all without a photolysis rate when Thermal. Each pass takes the steps
// from i on kind by kind, in the order of the kinds, as long as they come in that order: a group
// of the full plan sorted by kind takes one pass; a photolysis plan keeps the order of its list
// and may take more.
template <bool Thermal>
void EvalSteps(const RateStep* steps, int from, int n, const RateInputs& in) {
  for (int i = from; i < n;) {
    EvalRun<kindnone, Thermal>(steps, n, i, in);
    EvalRun<kindlinked, Thermal>(steps, n, i, in);
    EvalRun<kindlinear, Thermal>(steps, n, i, in);
    EvalRun<kindpower, Thermal>(steps, n, i, in);
    EvalRun<kindexp, Thermal>(steps, n, i, in);
    EvalRun<kindpowerexp, Thermal>(steps, n, i, in);
    EvalRun<kindpressure, Thermal>(steps, n, i, in);
    EvalRun<kindthreeterm, Thermal>(steps, n, i, in);
    EvalRun<kindfalloff2, Thermal>(steps, n, i, in);
    EvalRun<kindfalloff3, Thermal>(steps, n, i, in);
    EvalRun<kindfalloff4, Thermal>(steps, n, i, in);
    EvalRun<kindsum, Thermal>(steps, n, i, in);
  }
}

void Evaluate(const RatePlan& plan, RateCache* cache, Table<float, maxreactnum>& kt, float T,
              float P, const PhotFactors& photrate, const Mechanism& mech) {
  // Every index was checked against its table when the plan was made.
  const double cm = AirDensity(T, P);
  RateInputs in{plan,
                mech.rateinfo.Origin(),
                photrate.Origin(),
                kt.Origin(),
                T,
                static_cast<double>(P),
                cm,
                cm / kPpm,
                {},
                {}};
  const RateStep* steps = plan.steps.begin();
  const int n = plan.nstep;
  float* k = in.k;

  const std::uint32_t tbits = std::bit_cast<std::uint32_t>(T);
  const std::uint32_t pbits = std::bit_cast<std::uint32_t>(P);
  if (cache != nullptr && cache->valid && cache->tbits == tbits && cache->pbits == pbits) {
    // Only steps without a photolysis rate read the plain factors, and those are all cached.
    const float* value = cache->value.begin();
    for (int i = 0; i < plan.nthermal; ++i) k[steps[i].reaction] = value[i];
    EvalSteps<false>(steps, plan.nthermal, n, in);
  } else {
    double k0 = 1.0;
    for (int m = 0; m <= maxmreactants; ++m) {
      in.plain[m] = k0;
      for (int o = 0; o <= maxorder; ++o) {
        in.plainconverted[m][o] = Converted(plan.convert, o, k0, in.cmppm);
      }
      k0 *= kPpm;
    }
    EvalSteps<true>(steps, 0, plan.nthermal, in);
    EvalSteps<false>(steps, plan.nthermal, n, in);
    if (cache != nullptr) {
      float* value = cache->value.begin();
      for (int i = 0; i < plan.nthermal; ++i) value[i] = k[steps[i].reaction];
      cache->valid = true;
      cache->tbits = tbits;
      cache->pbits = pbits;
    }
  }

  const double cmppm = in.cmppm;
  for (const RateLink& link : std::span(plan.links.begin(), plan.nlink)) {
    const int r = link.reaction;
    const int q = link.ref;
    if (link.multiply) {
      k[r] = k[q] * k[r];
    } else if (plan.convert) {
      k[r] = ToSingle(static_cast<double>(k[q]) * kSecPerMin / k[r] / cmppm);
    } else {
      k[r] = k[q] / k[r];
    }
  }
}

}  // namespace

void EvalRateConst(const RatePlan& plan, Table<float, maxreactnum>& k, float T, float P,
                   const PhotFactors& photrate, const Mechanism& mech) {
  Evaluate(plan, nullptr, k, T, P, photrate, mech);
}

void EvalRateConst(const RatePlan& plan, RateConstants& k, float T, float P,
                   const PhotFactors& photrate, const Mechanism& mech) {
  // The constants are a function of T, P and the factors read, so from the inputs of the last
  // evaluation, with rk untouched since, there is nothing to evaluate: at night, past the last
  // hour of the tables, and between times too close for T and the factors to differ in single
  // precision (the first steps of a day), which on the example grid is about one evaluation in
  // eight.
  RateCache& cache = k.cache;
  const std::size_t photobytes = static_cast<std::size_t>(plan.nphoto) * sizeof(float);
  const bool samephoto = std::memcmp(cache.photrate.begin(), photrate.begin(), photobytes) == 0;
  if (k.current && samephoto && cache.tbits == std::bit_cast<std::uint32_t>(T) &&
      cache.pbits == std::bit_cast<std::uint32_t>(P)) {
    return;
  }
  Evaluate(plan, &cache, k.rk, T, P, photrate, mech);
  if (!samephoto) std::memcpy(cache.photrate.begin(), photrate.begin(), photobytes);
  k.current = plan.full && plan.repeatable;
}

void StartRateConstants(RateConstants& k, const Mechanism& mech) {
  k.rk.Fill(0.0f);
  for (int r = 1; r <= std::min<int>(mech.nreact, maxreactnum); ++r) k.rk[r] = 1.0f;
  k.cache.valid = false;
  k.current = false;
}

void ClampPhotolysisConstants(RateConstants& k, const Mechanism& mech) {
  for (int i = 1; i <= mech.nphotoreact; ++i) {
    float& rk = k.rk[mech.photrxn[i]];
    if (rk < 0.0f) {
      rk = 0.0f;
      k.current = false;
    }
  }
}

void RateConst(Table<float, maxreactnum>& k, float T, float P, const PhotFactors& photrate, int n,
               RateMode mode, const Mechanism& mech, TextOut& console, TextOut& report) {
  RatePlan plan;
  PlanRateConst(plan, n, mode, mech, console, report);
  EvalRateConst(plan, k, T, P, photrate, mech);
}

void PrepareReactions(Mechanism& mech) {
  for (int r = 1; r <= mech.nreact; ++r) {
    auto& slots = mech.rxnspec[r];
    if (slots[1] == 0) continue;
    std::int16_t order = 2;
    if (slots[2] == 0) order = 1;
    if (slots[3] != 0) order = 3;
    mech.rxnorder[r] = order;
    for (int s = firstproductslot; s <= maxrxnslots; ++s) {
      if (slots[s] < 0) slots[s] = static_cast<std::int16_t>(-slots[s]);
    }
  }
}
