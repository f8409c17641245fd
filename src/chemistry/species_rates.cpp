#include "chemistry/species_rates.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <stdexcept>

#include "chemistry/compiled_chemistry.h"
#include "common/field_format.h"
#include "common/insertion_sort.h"
#include "environment/hourly_curves.h"
#include "mechanism/rate_constants.h"
#include "photolysis/photolysis_rates.h"

namespace {

// The terms of every reaction: what the rate loop would find by walking the reaction's slots,
// found once. A reaction with an empty first slot gets no terms.
void BuildTerms(SpecRatesState& s, const Mechanism& mech) {
  for (std::int32_t r = 1; r <= mech.nreact; ++r) {
    ReactionTerms& t = s.terms[r];
    t = ReactionTerms{};
    const auto& slots = mech.rxnspec[r];
    if (slots[1] == 0) continue;
    const int order = mech.rxnorder[r];
    // An empty slot is passed over here, whereas it ends the loss and product lists below. Fixed
    // species stay in as factors, because they still multiply the rate even though they have no
    // loss or gain of their own.
    for (int sl = 1; sl <= order; ++sl) {
      std::int32_t sp = slots[sl];
      if (sp != 0 && sp != noreactant) t.factor[t.nfactor++] = sp;
    }
    for (int sl = 1; sl <= order; ++sl) {
      std::int32_t sp = slots[sl];
      if (sp == 0) break;
      if (sp != noreactant && !s.fixed[sp]) t.loss[t.nloss++] = sp;
    }
    for (int sl = firstproductslot; sl <= maxrxnslots; ++sl) {
      std::int32_t sp = slots[sl];
      if (sp == 0) break;
      if (s.fixed[sp]) continue;
      t.prod[t.nprod] = sp;
      // The coefficient goes by slot, not by nprod, so a product after a skipped fixed species
      // keeps its own coefficient. With three reactant slots, slot 5 reads coefficient 2 even if
      // it becomes the first stored product.
      t.coef[t.nprod] = mech.prodcoef[r][sl - maxreactants];
      ++t.nprod;
    }
  }
}

// The terms of the reactions that change something and whose rate constant is not 0 now,
// gathered by species in the order the reactions apply them.
void BuildRateLoop(SpecRatesState& s, const Mechanism& mech) {
  s.loopready = true;
  RateLoop& L = s.loop;
  L.nactive = 0;
  L.nzero = 0;
  std::int32_t count[maxspname + 1] = {};
  // The applied reactions go by their number of factors, in reaction order within each group.
  std::int32_t applied[maxreactnum + 1] = {};
  std::int32_t napplied = 0;
  std::int32_t position[maxreactnum + 1] = {};
  for (std::int32_t r = 1; r <= mech.nreact; ++r) {
    const ReactionTerms& t = s.terms[r];
    if (mech.rxnspec[r][1] == 0 || t.nloss + t.nprod == 0) continue;
    if (s.constants.rk[r] == 0.0f) {
      L.zeroreaction[++L.nzero] = static_cast<std::int16_t>(r);
      continue;
    }
    applied[++napplied] = r;
    for (int q = 0; q < t.nloss; ++q) ++count[t.loss[q]];
    for (int q = 0; q < t.nprod; ++q) ++count[t.prod[q]];
  }
  for (int nf = 0; nf <= maxreactants; ++nf) {
    L.withfactors[nf] = 0;
    for (std::int32_t i = 1; i <= napplied; ++i) {
      const std::int32_t r = applied[i];
      const ReactionTerms& t = s.terms[r];
      if (t.nfactor != nf) continue;
      const std::int32_t a = ++L.nactive;
      ++L.withfactors[nf];
      position[r] = a;
      L.reaction[a] = static_cast<std::int16_t>(r);
      L.factor[a] = {};
      for (int f = 0; f < t.nfactor; ++f) {
        L.factor[a][f] = static_cast<std::int16_t>(t.factor[f]);
      }
    }
  }
  // The species with terms, the longest lists first, four to a block.
  std::int32_t order[maxspname + 1] = {};
  std::int32_t ntarget = 0;
  for (std::int32_t sp = 1; sp <= maxspname; ++sp) {
    if (count[sp] > 0) order[ntarget++] = sp;
  }
  InsertionSort(order, order + ntarget,
                [&](std::int32_t x, std::int32_t y) { return count[x] > count[y]; });
  std::int32_t next[maxspname + 1] = {};  // where the next term of a species goes
  std::int32_t total = 0;
  L.nblock = 0;
  for (std::int32_t i = 0; i < ntarget; i += gatherlanes) {
    GatherBlock& g = L.blocks[++L.nblock];
    g.first = total + 1;
    g.length = count[order[i]];
    g.nlane = std::min(gatherlanes, ntarget - i);
    for (int l = 0; l < gatherlanes; ++l) {
      const std::int32_t sp = l < g.nlane ? order[i + l] : order[i];
      g.species[l] = static_cast<std::int16_t>(sp);
      if (l < g.nlane) next[sp] = g.first + l;
    }
    for (std::int32_t q = g.first; q < g.first + gatherlanes * g.length; ++q) {
      L.term[q] = 0;
      L.coef[q] = -0.0f;
    }
    total += gatherlanes * g.length;
  }
  for (std::int32_t i = 1; i <= napplied; ++i) {
    const ReactionTerms& t = s.terms[applied[i]];
    const std::int32_t a = position[applied[i]];
    for (int q = 0; q < t.nloss; ++q) {
      std::int32_t& p = next[t.loss[q]];
      L.term[p] = static_cast<std::int16_t>(a);
      L.coef[p] = -1.0f;
      p += gatherlanes;
    }
    for (int q = 0; q < t.nprod; ++q) {
      std::int32_t& p = next[t.prod[q]];
      L.term[p] = static_cast<std::int16_t>(a);
      L.coef[p] = t.coef[q];
      p += gatherlanes;
    }
  }
}

// The rate of every applied reaction, in rate(1..nactive), as the product of its factors' y in
// slot order and then its rate constant; rate(0) is the rate of the filling terms. False when a
// rate constant has become 0 or one left out is no longer 0: the loop must be built again.
bool LoopRates(const RateLoop& L, const float* k, const float* y, float* rate) {
  const std::int16_t* reaction = L.reaction.Origin();
  const auto* factor = L.factor.Origin();
  bool zero = false;
  rate[0] = 0.0f;
  std::int32_t a = 1;
  // The four loops share the running index a, so each starts where the previous group ended. A
  // zero constant is only noted in the flag and acted on after the last group, which keeps the
  // loops free of early exits.
  for (const std::int32_t end = a + L.withfactors[0]; a < end; ++a) {
    const float kr = k[reaction[a]];
    zero |= kr == 0.0f;
    rate[a] = kr;
  }
  for (const std::int32_t end = a + L.withfactors[1]; a < end; ++a) {
    const float kr = k[reaction[a]];
    zero |= kr == 0.0f;
    rate[a] = y[factor[a][0]] * kr;
  }
  for (const std::int32_t end = a + L.withfactors[2]; a < end; ++a) {
    const float kr = k[reaction[a]];
    zero |= kr == 0.0f;
    rate[a] = y[factor[a][0]] * y[factor[a][1]] * kr;
  }
  for (const std::int32_t end = a + L.withfactors[3]; a < end; ++a) {
    const float kr = k[reaction[a]];
    zero |= kr == 0.0f;
    rate[a] = y[factor[a][0]] * y[factor[a][1]] * y[factor[a][2]] * kr;
  }
  if (zero) return false;
  for (std::int32_t z = 1; z <= L.nzero; ++z) {
    if (k[L.zeroreaction[z]] != 0.0f) return false;
  }
  return true;
}

// The four sums of a gather block side by side: each lane is multiplied and added as a single
// float would be, so the sums are those of four separate loops.
using Lanes = float __attribute__((vector_size(gatherlanes * sizeof(float))));

// Copies the bytes because p is only aligned for a float, while reading through a Lanes pointer
// would assume the alignment of the whole vector.
Lanes LoadLanes(const float* p) {
  Lanes v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// The chemistry by the general rate loop, built again when the reactions with a rate constant
// of 0 have changed.
void ApplyRateLoop(SpecRatesState& s, const Mechanism& mech, const SpeciesVector& y, float* dv) {
  // Every index of the loop was checked when it was built.
  float rate[maxreactnum + 1];
  const float* rk = s.constants.rk.Origin();
  if (!s.loopready || !LoopRates(s.loop, rk, y.Origin(), rate)) {
    BuildRateLoop(s, mech);
    LoopRates(s.loop, rk, y.Origin(), rate);
  }
  const RateLoop& L = s.loop;
  for (const GatherBlock& g : std::span(L.blocks.begin(), L.nblock)) {
    const std::int16_t* term = L.term.Origin() + g.first;
    const float* coef = L.coef.Origin() + g.first;
    Lanes a = {dv[g.species[0]], dv[g.species[1]], dv[g.species[2]], dv[g.species[3]]};
    for (std::int32_t p = 0; p < g.length; ++p, term += gatherlanes, coef += gatherlanes) {
      const Lanes r = {rate[term[0]], rate[term[1]], rate[term[2]], rate[term[3]]};
      a = a + LoadLanes(coef) * r;
    }
    dv[g.species[0]] = a[0];
    if (g.nlane > 1) dv[g.species[1]] = a[1];
    if (g.nlane > 2) dv[g.species[2]] = a[2];
    if (g.nlane > 3) dv[g.species[3]] = a[3];
  }
}

// Water is not set here, as its level varies with time and the caller writes it. M gets its value
// only when the last species has that name and n reaches it.
void SetFixed(const Mechanism& mech, std::int32_t n, SpeciesVector& y) {
  if (mech.in2 != 0) y[mech.in2] = n2level;
  if (mech.io2 != 0) y[mech.io2] = o2level;
  if (n >= mech.nspecies && mech.nspecies > 0 && mech.spname[mech.nspecies] == "M") {
    y[mech.nspecies] = mlevel;
  }
}

}  // namespace

void PrepareRateTerms(SpecRatesState& s, const Mechanism& mech) {
  s.fixed.Fill(false);
  s.nfixed = 0;
  for (std::int32_t i : {mech.ih2o, mech.in2, mech.io2, mech.nspecies}) {
    if (i <= 0 || s.fixed[i]) continue;
    s.fixed[i] = true;
    s.fixedlist[s.nfixed++] = i;
  }
  BuildTerms(s, mech);
  s.termsready = true;
  s.loopready = false;
}

void StartSpecRates(SpecRatesContext& c, float t) {
  SpecRatesState& s = c.state;
  const Mechanism& mech = c.mech;
  s.prevtime = t;
  s.rec60 = 1.0f / 60.0f;
  if (!s.termsready) PrepareRateTerms(s, mech);
  for (int g = 1; g <= c.emis.nemis; ++g) {
    s.emisnox[g] = c.emis.emisname[g] == "NOX";
    s.emisvoc[g] = c.emis.emisname[g] == "VOC";
  }
  for (int d = 1; d <= c.boun.ndepo; ++d) s.depovoc[d] = c.boun.deponame[d] == "VOC";
  StartProfiles(c.met, c.profiles, c.scenario.startclock, t);
  StartPhot(c.phot, mech, c.solar, c.control, c.scenario, c.console, c.report, t);
  PlanRateConst(s.rateplan, mech.nreact, RateMode::Full, mech, c.console, c.report);
  StartRateConstants(s.constants, mech);
  EvalRateConst(s.rateplan, s.constants, c.met.curtemp, c.met.pressure, c.phot.photrate, mech);
  ClampPhotolysisConstants(s.constants, mech);
  // The general loop of the simulation before serves as long as the same reactions have a
  // rate constant of 0 (the rate loop checks at every evaluation and builds it again when they
  // differ): from one simulation to the next it is mostly built again only at sunrise and
  // sunset. Compiled chemistry needs it only at an evaluation with a rate constant of 0.
  c.solar.curzen = c.solar.zenith[1];
}

void AdvanceConditions(SpecRatesContext& c, float t) {
  SpecRatesState& s = c.state;
  if (t == s.prevtime) return;
  const Mechanism& mech = c.mech;
  Meteorology& met = c.met;
  UpdatePhot(c.phot, mech, c.solar, t);
  met.curtemp = TemperatureAt(met, t, met.curtemp);
  if (mech.ih2o != 0) met.curwater = WaterAt(met, t, met.curwater);
  EvalRateConst(s.rateplan, s.constants, met.curtemp, met.pressure, c.phot.photrate, mech);
  s.prevtime = t;
}

void ChemistryRates(SpecRatesState& s, const Mechanism& mech, const SpeciesVector& y,
                    SpeciesVector& dydt) {
  // A mechanism with compiled chemistry runs it, except at an evaluation where a rate constant
  // other than a photolysis one is 0: the general loop, which leaves such reactions out.
  float* dv = dydt.Origin();
  if (s.compiled == nullptr || !s.compiled->apply(s.constants.rk.Origin(), y.Origin(), dv)) {
    ApplyRateLoop(s, mech, y, dv);
  }
}

void SpecRates(SpecRatesContext& c, std::int32_t n, float t, SpeciesVector& y, SpeciesVector& dydt,
               float t0) {
  SpecRatesState& s = c.state;
  const Mechanism& mech = c.mech;
  const Meteorology& met = c.met;
  const Boundary& b = c.boun;
  const Emissions& e = c.emis;

  EvalDilution(met, c.profiles, t, t0, t0);
  const float D = c.profiles.dilrate;
  const float H = c.profiles.curmix;

  // The water of the previous evaluation until the conditions have moved to t.
  if (mech.ih2o != 0) y[mech.ih2o] = met.curwater;

  // Dilution of every species, then the fixed ones, CO and O3 set apart.
  if (n < 0 || n > maxspname) throw std::out_of_range("SpecRates: n outside the species table");
  const float* yv = y.Origin();
  float* dv = dydt.Origin();
  for (std::int32_t i = 1; i <= n; ++i) dv[i] = -yv[i] * D;
  const auto integrated = [&](std::int32_t i) { return i >= 1 && i <= n && !s.fixed[i]; };
  if (integrated(mech.ico)) dv[mech.ico] = dv[mech.ico] + D * b.coaloft;
  if (integrated(mech.io3)) dv[mech.io3] = (b.o3aloft - yv[mech.io3]) * D;
  for (const std::int32_t i : std::span(s.fixedlist.begin(), s.nfixed)) {
    if (i <= n) dv[i] = 0.0f;
  }

  if (met.risestart <= t && t <= met.risestart + met.riselen) {
    if (mech.ino2 != 0) dydt[mech.ino2] = (b.noxaloft - y[mech.ino2]) * D;
    for (int h = 1; h <= mech.nhcspecie; ++h) {
      std::int32_t sp = mech.hcindex[h];
      if (sp == 0) continue;
      dydt[sp] = (b.reacaloft[h] * b.vocaloft / mech.hccarbon[h] - y[sp]) * D;
    }
    for (int j = 1; j <= b.naloft; ++j) {
      std::int32_t sp = b.aloftspec[j];
      dydt[sp] = (b.aloftlevel[j] - y[sp]) * D;
    }
  }

  AdvanceConditions(c, t);

  // The hour slot of the emission and deposition curves; times past the last slot get none.
  const std::int32_t k = static_cast<std::int32_t>(t / 60.0f);
  const float f = (t - 60.0f * static_cast<float>(k)) / 60.0f;
  const bool inslots = k >= 0 && k < maxcurvehours;

  if (inslots && t < e.emisend) {
    const float h0 = met.mixitab[1] >= 0.0f ? met.mixitab[1] : met.mhi;
    const float scale = h0 / H;
    const float tf = c.control.emismode == EmisMode::Emis ? 1.0f : met.curtemp / 298.15f;
    for (int g = 1; g <= e.nemis; ++g) {
      const float em = HourlyCurve(e.emiscoef[g], k + 1, f) * scale / 60.0f;
      if (s.emisnox[g]) {
        if (mech.ino2 != 0) dydt[mech.ino2] += b.emisno2 * em * s.nox0 * tf;
        if (mech.ino != 0) dydt[mech.ino] += b.emisno * em * s.nox0 * tf;
      } else if (s.emisvoc[g]) {
        for (int h = 1; h <= mech.nhcspecie; ++h) {
          std::int32_t sp = mech.hcindex[h];
          if (sp != 0) dydt[sp] += b.reacinit[h] * em * s.voc0 * tf / mech.hccarbon[h];
        }
      } else if (e.emisspec[g] > 0) {
        dydt[e.emisspec[g]] += s.emlevel[g] * em * tf;
      }
    }
  }

  s.deporate.Fill(0.0f);
  if (inslots && t < b.depoend) {
    for (int d = 1; d <= b.ndepo; ++d) {
      const float v = HourlyCurve(b.depocoef[d], k + 1, f) / H / 60.0f;
      if (s.depovoc[d]) {
        for (int h = 1; h <= mech.nhcspecie; ++h) {
          std::int32_t sp = mech.hcindex[h];
          if (sp == 0) continue;
          dydt[sp] -= y[sp] * b.reacinit[h] * v / mech.hccarbon[h];
          s.deporate[sp] += b.reacinit[h] * v / mech.hccarbon[h];
        }
      } else if (b.depospec[d] > 0) {
        std::int32_t sp = b.depospec[d];
        dydt[sp] -= y[sp] * v;
        s.deporate[sp] += v;
      }
    }
  }

  if (mech.ih2o != 0) y[mech.ih2o] = met.curwater;
  SetFixed(mech, n, y);
  ChemistryRates(s, mech, y, dydt);
  SetFixed(mech, n, y);
}
