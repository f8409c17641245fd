/*
 * Writes two report blocks: the reactions with their rate constants, then the kinetic expressions
 * behind them. The first lays each reaction out in fixed columns, breaks long product lists over
 * several lines and takes its constants from the caller. The second walks the mechanism's
 * parameter array with one running index, so each form must step over exactly as many values as
 * the reader stored for it. The width chosen at the start decides the formats and the products per
 * line. The mechanism is only read.
 */
#include "mechanism/mechanism_listing.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "common/field_format.h"

namespace {

constexpr Format kHead80(
    R"~(//, A / "   MECHANISM LISTING" / A / "    Number of reactions    = ", I4, 8X, "   Reference Temperature =  298.15 K" / "    Number of hv reactions = ", I4, 8X, "   Reference Pressure    = ", F6.3, " atm." / "    Number of species      = ", I4 / A //, 65X, "Rate Constant " / "RXN     Reactants                        ", " Products              (ppm-min units)" / A)~");
constexpr Format kHead132(
    R"~(//, A / "   MECHANISM LISTING" / A / "        Number of reactions    = ", I4, 8X, "   Reference Temperature =  298.15 K" / "        Number of hv reactions = ", I4, 8X, "   Reference Pressure    = ", F6.3, " atm." / "        Number of species      = ", I4 / A //, 106X, "Rate Constant " / "RXN     Reactants                        ", 20X, " Products", 34X, "(ppm-min units)" / A)~");

// The 36X or 75X stands in for the missing product field and keeps the rate constant in its usual
// column: 3 + 29 + 36 = 68 columns come before it in the narrow layout, 107 in the wide one.
constexpr Format kNoProducts80("(I3, A29, 36X, 1P, E10.3)");
constexpr Format kNoProducts132("(I3, A29, 75X, 1P, E10.3)");
constexpr Format kFirst80("(I3, A29, A36)");
constexpr Format kFirst132("(I3, A29, A75)");
constexpr Format kFirstLast80("(I3, A29, A36, 1P, E10.3)");
constexpr Format kFirstLast132("(I3, A29, A75, 1P, E10.3)");
constexpr Format kNext80("(A32, A36)");
constexpr Format kNext132("(A32, A75)");
constexpr Format kNextLast80("(A32, A36, 1P, E10.3)");
constexpr Format kNextLast132("(A32, A75, 1P, E10.3)");
constexpr Format kCoefSmall("(F5.3)");
constexpr Format kCoefLarge("(F5.2)");
constexpr Format kStoichiometry(
    R"~("*** WARNING ***   In reaction ", I3, " The stoichiometry for ", A4, " is greater than 100." / 18X, "The correct value is used but cannot be printed.")~");

constexpr Format kKineticHead(
    R"~(//, A / "   KINETIC EXPRESSIONS" / "        Units are:", A18 / "        Falloff units are always cm**3/(molec-sec)" / A)~");
constexpr Format kPressure(
    R"~(/, 8X, "Pressure used is ", F7.3, " atmospheres." / 8X, "This will affect rates for falloff and some special", " reactions." /)~");
constexpr Format kLinkK(R"~(12X, "k(", I3, ") = ", 1P, E10.3, " * k(", I3, ")")~");
constexpr Format kLinkE(
    R"~(12X, "k(", I3, ") = k(", I3, ")/Keq," / 15X, "where" / 15X, "Keq = ", 1P, E10.3, " * exp(", 0P, F8.1, "/T)")~");
constexpr Format kForm1(R"~(12X, "k(", I3, ") = ", 1P, E10.3)~");
// As in Fortran, the scale factor 1P, which puts a digit before the point of the E field, stays in
// force until changed. Without the 0P the F field would show ten times its value.
constexpr Format kForm2(R"~(12X, "k(", I3, ") = ", 1P, E10.3, " * (T/300)**", 0P, F5.2)~");
constexpr Format kForm3(R"~(12X, "k(", I3, ") = ", 1P, E10.3, " * exp(", 0P, F8.1, "/T)")~");
constexpr Format kForm4(
    R"~(12X, "k(", I3, ") = ", 1P, E10.3, " * (T/300)**", 0P, F5.2, " * exp(", F8.1, "/T)")~");
constexpr Format kPressureForm(R"~(12X, "k(", I3, ") = ", 1P, E10.3, " * (1.0 + 0.6*Pressure)")~");
constexpr Format kThreeTerm(
    R"~(12X, "k(", I3, ") is a special rate expression of the form:" / 15X, "k = ko + {k3[M] / (1 + k3[M]/k2)}" / 15X, "where" / 15X, "ko = ", 1P, E10.3, " * exp(", 0P, F8.1, "/T)" / 15X, "k2 = ", 1P, E10.3, " * exp(", 0P, F8.1, "/T)" / 15X, "k3 = ", 1P, E10.3, " * exp(", 0P, F8.1, "/T)")~");
constexpr Format kSumForm(
    R"~(12X, "k(", I3, ") is a special rate expression of the form:" / 15X, "k = k1 * (1 + k2[M])" / 15X, "where" / 15X, "k1 = ", 1P, E10.3, " * exp(", 0P, F8.1, "/T)" / 15X, "k2 = ", 1P, E10.3, " * exp(", 0P, F8.1, "/T)")~");
constexpr Format kFalloffHead(R"~(12X, "k(", I3, ") is a falloff expression using:  ")~");
constexpr Format kPart1(R"~(15X, "k", A3, " = ", 1P, E10.3)~");
constexpr Format kPart2(R"~(15X, "k", A3, " = ", 1P, E10.3, " * (T/300)**", 0P, F5.2)~");
constexpr Format kPart3(R"~(15X, "k", A3, " = ", 1P, E10.3, " * exp(", 0P, F8.1, "/T)")~");
constexpr Format kPart4(
    R"~(15X, "k", A3, " = ", 1P, E10.3, " * (T/300)**", 0P, F5.2, " * exp(", F8.1, "/T)")~");
constexpr Format kBroadening(R"~(15X, "F = ", F5.2 / 15X, "n = ", F5.2)~");
constexpr Format kLightTable(
    R"~(25X, "Reaction ", I3, " uses ", A8, " light table ", A1, I2, ".")~");
constexpr Format kClosing("(//, A, ///)");

// The rules above and below the blocks, at their widest; the narrow layout shows the first 79.
template <char C>
struct Rule {
  // There is no closing null, so the array must be used through a view that is given its length,
  // as MechList does.
  char chars[131];
  constexpr Rule() : chars{} {
    for (char& c : chars) c = C;
  }
};
constexpr Rule<'='> kEquals;
constexpr Rule<'_'> kUnderscores;

constexpr int kReactantWidth = 29;
constexpr int kPrefixWidth = 32;
// Five columns of coefficient, the "*", four of name and three for the sign between products. The
// last cell needs no gap after it: three cells take 2 * 13 + 10 = 36 columns and six take 5 * 13 +
// 10 = 75, the two field widths.
constexpr int kCellWidth = 13;
constexpr int kWideField = 75;

struct Layout {
  bool narrow;
  int perline;  // products per line
  int field;    // width of the product field
  std::string_view rule;
  std::string_view underline;
};

// Columns count from 1. The text is not measured against the field here, so the caller must choose
// a column from which all of s fits.
template <std::size_t N>
void PutAt(FixedText<N>& text, int col, std::string_view s) {
  for (std::size_t i = 0; i < s.size(); ++i) text.Col(col + i) = s[i];
}

bool OnThirdBodyList(const Mechanism& mech, int r) {
  for (int i = 1; i <= mech.nmreact; ++i) {
    if (mech.mreact[i] == r) return true;
  }
  return false;
}

// False both for a reaction without a link and for one with an E link.
bool IsLinkedK(const Mechanism& mech, int r) {
  for (int i = 1; i <= mech.nlinkrate; ++i) {
    if (mech.linkrxn[i] == r) return mech.linkkind[i] == "K";
  }
  return false;
}

bool IsPhotolysis(const Mechanism& mech, int r) {
  for (int i = 1; i <= mech.nphotoreact; ++i) {
    if (mech.photrxn[i] == r) return true;
  }
  return false;
}

FixedText<kReactantWidth> ReactantField(const Mechanism& mech, int r) {
  FixedText<kReactantWidth> field;
  PutAt(field, 21, "------>");
  const auto& slots = mech.rxnspec[r];
  // The marker 99 is no species number and lies beyond the 66 entries of the name table, so it
  // must not reach the lookup below.
  if (slots[1] != noreactant) {
    constexpr int name_col[] = {0, 2, 9, 16};
    constexpr int plus_col[] = {0, 0, 7, 14};
    for (int s = 1; s <= maxreactants; ++s) {
      if (slots[s] == 0) continue;
      if (s > 1) PutAt(field, plus_col[s], "+");
      PutAt(field, name_col[s], mech.spname[slots[s]].View());
    }
  }
  // These nine columns, 20 to 28, cover the plain arrow in 21 to 27, so they have to be written
  // after it.
  if (IsPhotolysis(mech, r)) PutAt(field, 20, " --hv--> ");
  // M takes no reactant slot. It is shown in the third reactant's place, and only when that slot
  // is empty.
  if (OnThirdBodyList(mech, r) && slots[3] == 0) PutAt(field, 14, "+ M   ");
  return field;
}

// The five columns of a coefficient: F5.3, or F5.2 when it needs two integer digits.
std::string CoefficientText(float absq, bool large) {
  std::string text = FormatText(large ? kCoefLarge : kCoefSmall, {absq});
  if (!text.empty() && text.back() == '\n') text.pop_back();
  text.resize(5, ' ');
  if (absq < 1.0f) text[0] = '0';
  return text;
}

void ListReaction(TextOut& report, const Mechanism& mech, const Table<float, maxreactnum>& rk,
                  int r, const Layout& L) {
  // M's concentration is taken out where the evaluation put it in: a K link takes its factor
  // alone, so its constant carries no M to remove.
  float shown = rk[r];
  if (OnThirdBodyList(mech, r) && !IsLinkedK(mech, r)) shown = rk[r] * 1.0E-6f;
  FixedText<kReactantWidth> reactants = ReactantField(mech, r);

  // Products fill their slots without gaps, so the first 0 ends them. The bound is tested first,
  // which keeps the loop from reading past slot 18 when all 15 are used.
  int nprod = 0;
  while (nprod < maxproducts && mech.rxnspec[r][firstproductslot + nprod] != 0) ++nprod;
  // The size of a code picks the coefficient format and its sign is the sign of the product: 0.5
  // gives 1, -0.5 gives -1, and -12.5 gives -2, printed as 12.50 behind a minus.
  int code[maxproducts + 1] = {};
  for (int m = 1; m <= nprod; ++m) {
    float q = mech.prodcoef[r][m];
    float absq = std::fabs(q);
    code[m] = 1;
    // In F5.3 a value of 9.9996 would round to 10.000, one column too wide, so the change to F5.2
    // comes just before 10.
    if (absq > 9.999f && absq <= 99.999f) code[m] = 2;
    if (absq > 99.999f) {
      const SpeciesName& name = mech.spname[mech.rxnspec[r][firstproductslot + m - 1]];
      Write(report, kStoichiometry, {r, name});
    }
    if (q < 0.0f) code[m] = -code[m];
  }

  if (nprod == 0) {
    Write(report, L.narrow ? kNoProducts80 : kNoProducts132, {r, reactants, shown});
    return;
  }
  // Seven products in the narrow layout give lines of 1 to 3, 4 to 6 and 7 alone. The reaction
  // number goes on the first line and the rate constant on the last.
  for (int first = 1; first <= nprod; first += L.perline) {
    FixedText<kWideField> field;
    FixedText<kPrefixWidth> prefix;
    int last = std::min(first + L.perline - 1, nprod);
    for (int m = first; m <= last; ++m) {
      int j = m - first + 1;
      int cell = kCellWidth * (j - 1) + 1;
      float q = mech.prodcoef[r][m];
      float absq = std::fabs(q);
      bool negative = code[m] < 0;
      // A coefficient of one is left blank, and the name still starts at cell + 6 so that the
      // names stay aligned.
      if (absq != 1.0f) {
        PutAt(field, cell, CoefficientText(absq, code[m] == 2 || code[m] == -2));
        PutAt(field, cell + 5, "*");
      }
      PutAt(field, cell + 6, mech.spname[mech.rxnspec[r][firstproductslot + m - 1]].View());
      // A sign stands before the cell it belongs to. The first cell of a line has no room for it
      // in the product field, so it goes into the text on the left: the last reactant column for
      // product 1, where a plus is not shown, or column 31 of the prefix on later lines.
      if (j >= 2) {
        PutAt(field, cell - 2, negative ? "-" : "+");
      } else if (m == 1) {
        if (negative) PutAt(reactants, 29, "-");
      } else {
        PutAt(prefix, 31, negative ? "-" : "+");
      }
    }
    std::string_view products = field.Columns(1, L.field);
    bool final_line = last == nprod;
    if (first == 1) {
      if (final_line) {
        Write(report, L.narrow ? kFirstLast80 : kFirstLast132, {r, reactants, products, shown});
      } else {
        Write(report, L.narrow ? kFirst80 : kFirst132, {r, reactants, products});
      }
    } else if (final_line) {
      Write(report, L.narrow ? kNextLast80 : kNextLast132, {prefix, products, shown});
    } else {
      Write(report, L.narrow ? kNext80 : kNext132, {prefix, products});
    }
  }
}

// One part of a falloff expression; gives the number of parameters it used.
int FalloffPart(TextOut& report, const Mechanism& mech, int form, std::string_view label, int p) {
  const auto& R = mech.rateinfo;
  switch (form) {
    case ratelinear:
      Write(report, kPart1, {label, R[p]});
      return 1;
    case ratepower:
      Write(report, kPart2, {label, R[p], R[p + 1]});
      return 2;
    case rateexp:
      Write(report, kPart3, {label, R[p], R[p + 1]});
      return 2;
    case ratepowerexp:
      Write(report, kPart4, {label, R[p], R[p + 1], R[p + 2]});
      return 3;
    default:
      return 0;
  }
}

}  // namespace

void MechList(TextOut& report, const Mechanism& mech, const Table<float, maxreactnum>& rk,
              int width, float pressure) {
  const bool narrow = width == 80;
  const std::size_t rulewidth = narrow ? 79 : 131;
  const std::string_view rule(kEquals.chars, rulewidth);
  const std::string_view underline(kUnderscores.chars, rulewidth);
  const Layout L{narrow, narrow ? 3 : 6, narrow ? 36 : kWideField, rule, underline};

  Write(report, L.narrow ? kHead80 : kHead132,
        {L.rule, L.rule, mech.nreact, mech.nphotoreact, pressure, mech.nspecies, L.rule,
         L.underline});
  for (int r = 1; r <= mech.nreact; ++r) ListReaction(report, mech, rk, r, L);

  // Both texts are 17 characters long, so that the A18 field, which pads on the left, starts them
  // in the same column.
  std::string_view units = mech.rateunits == cmunits ? "cm**3/(molec-sec)" : "1/(ppm-min)      ";
  Write(report, kKineticHead, {L.rule, units, L.rule});
  if (pressure != 1.0f) Write(report, kPressure, {pressure});

  const auto& R = mech.rateinfo;
  // The rateinfo index of the next parameter to print, carried from reaction to reaction. A branch
  // that stepped by a wrong number would shift the values of the reactions after it. With #A@E
  // followed by #A, p goes 1, 3, 4.
  int p = 1;
  for (int r = 1; r <= mech.nreact; ++r) {
    int link = 0;
    for (int i = 1; i <= mech.nlinkrate && link == 0; ++i) {
      if (mech.linkrxn[i] == r) link = i;
    }
    // The link is tested before the form because a linked reaction keeps the ordinary type of its
    // expression, linear for K and exponential for E, and would otherwise print as an unlinked
    // one.
    if (link != 0) {
      if (mech.linkkind[link] == "K") {
        Write(report, kLinkK, {r, R[p], mech.linkref[link]});
        p += 1;
      } else {
        // The temperature was negated when it was stored, so it prints as it stands: @1500 shows
        // as exp( -1500.0/T).
        Write(report, kLinkE, {r, mech.linkref[link], R[p], R[p + 1]});
        p += 2;
      }
      continue;
    }
    const int type = mech.ratetype[r];
    if (type == ratelinear) {
      Write(report, kForm1, {r, R[p]});
      p += 1;
    } else if (type == ratepower) {
      Write(report, kForm2, {r, R[p], R[p + 1]});
      p += 2;
    } else if (type == rateexp) {
      Write(report, kForm3, {r, R[p], R[p + 1]});
      p += 2;
    } else if (type == ratepowerexp) {
      Write(report, kForm4, {r, R[p], R[p + 1], R[p + 2]});
      p += 3;
    } else if (type == ratepressure) {
      Write(report, kPressureForm, {r, R[p]});
      p += 1;
    } else if (type == ratethreeterm) {
      Write(report, kThreeTerm, {r, R[p], R[p + 1], R[p + 2], R[p + 3], R[p + 4], R[p + 5]});
      p += 6;
    } else if (type == ratesum) {
      Write(report, kSumForm, {r, R[p], R[p + 1], R[p + 2], R[p + 3]});
      p += 4;
    } else if (type > ratefalloff2 && type < ratefalloffend) {
      // The type packs the forms of both parts and the kind of broadening. 533 gives base 500, f1
      // = 3 and f2 = 3: two exponential parts and F. The parts take 2 + 2 parameters and F one
      // more, so p moves by 5.
      const int base = type / 100 * 100;
      const int f1 = (type - base) / 10;
      const int f2 = type - base - 10 * f1;
      Write(report, kFalloffHead, {r});
      p += FalloffPart(report, mech, f1, "o  ", p);
      // This call needs the p the first one has moved, since the second part's parameters start
      // where the first part's end.
      p += FalloffPart(report, mech, f2, "inf", p);
      // With base 400 no broadening was stored and these values are printed. Base 500 replaces f
      // alone, base 600 both.
      double f = 0.6;
      double n = 1.0;
      if (base == ratefalloff3) {
        f = R[p];
        p += 1;
      } else if (base == ratefalloff4) {
        f = R[p];
        n = R[p + 1];
        p += 2;
      }
      Write(report, kBroadening, {f, n});
    }
    for (int i = 1; i <= mech.nphotoreact; ++i) {
      if (mech.photrxn[i] != r) continue;
      const bool absolute = mech.photkind[i] == "L";
      Write(report, kLightTable,
            {r, absolute ? "ABSOLUTE" : "RELATIVE", mech.photkind[i].Columns(1, 1),
             mech.phottable[i]});
    }
  }
  Write(report, kClosing, {L.rule});
}
