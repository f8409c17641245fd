#include "mechanism/rate_constants.h"

#include <cmath>
#include <limits>

#include "common/field_format.h"
#include "common/program_stop.h"

namespace {

constexpr float kAirPerAtmK = 7.33875E21f;  // molecules/cm3 per (atm/K)
constexpr double kPpm = 1.0E6;              // ppm per unit mixing ratio; also [M] in ppm
constexpr double kSecPerMin = 60.0;
constexpr double kPowerRef = 300.0;
constexpr double kBroadening = 0.6;

// A simple form 1-4 at the pointer: the factor it contributes, the pointer moved past it.
double SimpleForm(int form, const Mechanism& mech, int& p, double T) {
  const auto& R = mech.rateinfo;
  double value = 1.0;
  switch (form) {
    case ratelinear:
      value = R[p];
      p += 1;
      break;
    case ratepower:
      value = R[p] * std::pow(T / kPowerRef, R[p + 1]);
      p += 2;
      break;
    case rateexp:
      value = R[p] * std::exp(R[p + 1] / T);
      p += 2;
      break;
    case ratepowerexp:
      value = R[p] * std::pow(T / kPowerRef, R[p + 1]) * std::exp(R[p + 2] / T);
      p += 3;
      break;
    default:
      break;
  }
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

}  // namespace

double AirDensity(float T, float P) {
  return static_cast<double>(P) * static_cast<double>(kAirPerAtmK) / static_cast<double>(T);
}

void RateConst(Table<float, maxreactnum>& k, float T, float P, int n, int mode,
               const Mechanism& mech, TextOut& console, TextOut& report) {
  const auto& R = mech.rateinfo;
  const double t = T;
  const double cm = AirDensity(T, P);
  const double cmppm = cm / kPpm;
  const bool full = mode == ratefull;
  int pointer = 1;

  // What each reaction is on the photolysis, third-body and link lists, found in one pass over
  // each list rather than by searching them reaction by reaction.
  std::int32_t photo[maxreactnum + 1] = {};   // the first photolysis entry naming it
  std::int32_t mcount[maxreactnum + 1] = {};  // M among its reactants
  bool linkedk[maxreactnum + 1] = {};
  for (int i = mech.nphotoreact; i >= 1; --i) {
    if (mech.photrxn[i] >= 1 && mech.photrxn[i] <= maxreactnum) photo[mech.photrxn[i]] = i;
  }
  for (int i = 1; i <= mech.nmreact; ++i) {
    if (mech.mreact[i] >= 1 && mech.mreact[i] <= maxreactnum) ++mcount[mech.mreact[i]];
  }
  for (int j = 1; j <= mech.nlinkrate; ++j) {
    const std::int32_t r = mech.linkrxn[j];
    if (r >= 1 && r <= maxreactnum && mech.linkkind[j] == "K") linkedk[r] = true;
  }

  for (int j = 1; j <= n; ++j) {
    int r = j;
    double k0 = 1.0;
    if (full) {
      if (photo[r] != 0) {
        if (mech.ratetype[r] >= ratespecial) {
          throw ProgramStop("ERROR in MECH - NO photolytic falloff rxns");
        }
        k0 = mech.photrate[photo[r]];
      }
    } else {
      r = mech.photrxn[j];
      if (mech.ratetype[r] >= ratefalloff3) {
        throw ProgramStop("ERROR in MECH - NO photolytic falloff rxns");
      }
      k0 = mech.photrate[j];
      pointer = mech.photptr[j];
    }

    int ord = mech.rxnorder[r];
    if (mech.rxnspec[r][1] == noreactant && ord == 1) ord = 0;

    for (int i = 1; i <= mcount[r]; ++i) {
      k0 *= kPpm;
      ++ord;
      if (ord > 3) {
        WriteList(console, {"Cannot have a 3rd order rxn with \"/M\""});
        throw ProgramStop("ERROR in MECH");
      }
    }

    // The factor alone: the referenced rate constant multiplies it once all are known.
    if (linkedk[r]) {
      k[r] = ToSingle(R[pointer]);
      pointer += 1;
      continue;
    }

    const int type = mech.ratetype[r];
    if (type < ratespecial) {
      if (mech.rateunits == cmunits) {
        switch (ord) {
          case 0:
            k0 = k0 * kSecPerMin / cmppm;
            break;
          case 1:
            k0 = k0 * kSecPerMin;
            break;
          case 2:
            k0 = k0 * cmppm * kSecPerMin;
            break;
          case 3:
            k0 = k0 * cmppm * cmppm * kSecPerMin;
            break;
          default:
            break;
        }
      }
      if (type == ratepressure) {
        k[r] = ToSingle(R[pointer] * (1.0 + 0.6 * static_cast<double>(P)) * k0);
        pointer += 1;
      } else if (type >= ratelinear && type <= ratepowerexp) {
        k[r] = ToSingle(SimpleForm(type, mech, pointer, t) * k0);
      }
      continue;
    }

    if (type == ratethreeterm) {
      const int p = pointer;
      double ka = R[p] * std::exp(R[p + 1] / t) * k0;
      double kb = R[p + 2] * std::exp(R[p + 3] / t);
      double kcm = R[p + 4] * std::exp(R[p + 5] / t) * cm;
      k[r] = ToSingle((ka + kcm / (1.0 + kcm / kb)) * cmppm * kSecPerMin);
      pointer += 6;
      continue;
    }

    int base = 0;
    if (type > ratefalloff2 && type < ratefalloff3) {
      base = ratefalloff2;
    } else if (type > ratefalloff3 && type < ratefalloff4) {
      base = ratefalloff3;
    } else if (type > ratefalloff4 && type < ratefalloffend) {
      base = ratefalloff4;
    } else {
      continue;  // no such form: k and the pointer stay as they are
    }
    const int f1 = (type - base) / 10;
    const int f2 = type - 10 * f1 - base;
    double klo = k0 * SimpleForm(f1, mech, pointer, t);
    double khi = 1.0 * SimpleForm(f2, mech, pointer, t);
    double klom = klo * cm;
    double x = klom / khi;
    double lx = std::log10(x);
    double g = 0.0;
    if (base == ratefalloff2) {
      g = std::pow(kBroadening, 1.0 / (1.0 + lx * lx));
    } else if (base == ratefalloff3) {
      double f = R[pointer];
      pointer += 1;
      g = std::pow(f, 1.0 / (1.0 + lx * lx));
    } else {
      double f = R[pointer];
      double nn = R[pointer + 1];
      pointer += 2;
      double ln = lx / nn;
      g = std::pow(f, 1.0 / (1.0 + ln * ln));
    }
    if (ord == 2) {
      k[r] = ToSingle(klom / (1.0 + x) * g * cmppm * kSecPerMin);
    } else if (ord == 1) {
      k[r] = ToSingle(klom / (1.0 + x) * g * kSecPerMin);
    } else {
      WriteList(report, {"Error in reaction", r});
      throw ProgramStop("ERROR-Cannot have zero or third order falloff rxn.");
    }
  }

  if (!full) return;
  for (int i = 1; i <= mech.nlinkrate; ++i) {
    const int r = mech.linkrxn[i];
    const int q = mech.linkref[i];
    if (r < 1 || r > n || q < 1 || q > maxreactnum) continue;
    if (mech.linkkind[i] == "K") {
      k[r] = k[q] * k[r];
    } else if (mech.rateunits == cmunits) {
      k[r] = ToSingle(static_cast<double>(k[q]) * kSecPerMin / k[r] / cmppm);
    } else {
      k[r] = k[q] / k[r];
    }
  }
}

void PrepareReactions(Mechanism& mech) {
  for (int r = 1; r <= mech.nreact; ++r) {
    mech.rk[r] = 1.0f;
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
