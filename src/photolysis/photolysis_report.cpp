/*
 * Prints the constant of each photolysis reaction at the ten zenith angles of the light tables,
 * for one fixed temperature and pressure. The constants are evaluated once with every photolysis
 * factor at 1, and the light table values then scale them angle by angle. Factors and constants
 * are locals, so the report leaves those of a running simulation untouched.
 */
#include "photolysis/photolysis_report.h"

#include "common/field_format.h"
#include "mechanism/rate_constants.h"
#include "photolysis/light_tables.h"

namespace {

// The reference conditions of the report.
constexpr float reftemp = 298.15f;
// The headings below spell out both reference values as literal text, so a change here has to be
// repeated there.
constexpr float refpress = 1.0f;

// The rules are 131 and 79 "=" wide, written as literals of 49, 52 and 30 (49 and 30).
constexpr Format kHead132(
    R"~(//, "=================================================", )~"
    R"~("====================================================", )~"
    R"~("==============================" / )~"
    R"~("   REFERENCE PHOTOLYSIS RATES" / "        Temperature is:  298.15 K" / )~"
    R"~("        Pressure is:       1.00 atm." / )~"
    R"~("=================================================", )~"
    R"~("====================================================", )~"
    R"~("==============================", //, )~"
    R"~("RXN", 2X, "NAME", 33X, "Zenith Angle (deg.)" / )~"
    R"~("No.", 11X, I2, 9I9 /)~");
// The ten angles break after the fifth, as the values do in kRate80.
constexpr Format kHead80(
    R"~(//, "=================================================", )~"
    R"~("==============================" / )~"
    R"~("   REFERENCE PHOTOLYSIS RATES" / "        Temperature is:  298.15 K" / )~"
    R"~("        Pressure is:       1.00 atm." / )~"
    R"~("=================================================", )~"
    R"~("==============================", //, )~"
    R"~("RXN", 2X, "NAME", 33X, "Zenith Angle (deg.)" / )~"
    R"~("No.", 11X, I2, 4I9 / 14X, I2, 4I9 /)~");
constexpr Format kRate132("I3, 2X, A4, 1X, 1P, 10E9.2");
// The prefix takes 3 + 2 + 4 + 1 = 10 columns, hence the 10X that lines up the second row of five.
constexpr Format kRate80("I3, 2X, A4, 1X, 1P, 5E9.2 / 10X, 1P, 5E9.2 /");
constexpr Format kClose132(R"~(/, "=================================================", )~"
                           R"~("====================================================", )~"
                           R"~("==============================", //)~");
constexpr Format kClose80(R"~(/, "=================================================", )~"
                          R"~("==============================", //)~");

}  // namespace

void WriteRefPhotReport(TextOut& report, TextOut& console, const Mechanism& mech,
                        std::int32_t width) {
  // With every factor 1 each photolysis constant is its scale factor, with its temperature
  // factor and unit conversion at the reference conditions.
  PhotFactors unit;
  unit.Fill(1.0f);
  Table<float, maxreactnum> rk;
  rk.Fill(1.0f);  // a reaction without a form keeps it
  // In photolysis mode the count is of photolysis entries, not reactions.
  RateConst(rk, reftemp, refpress, unit, mech.nphotoreact, RateMode::Photolysis, mech, console,
            report);

  // Any width other than 132 gets the narrow layout.
  const bool wide = width == 132;
  FieldList nodes;
  for (int m = 1; m <= nzennodes; ++m) nodes.Add(zennodeint[m]);
  Write(report, wide ? kHead132 : kHead80, nodes);

  FieldList line;
  for (int i = 1; i <= mech.nphotoreact; ++i) {
    // i numbers the photolysis entry and its light table; r numbers the reaction, which indexes rk
    // and rxnspec.
    const int r = mech.photrxn[i];
    if (rk[r] < 0.0f) rk[r] = 0.0f;
    // A reaction written without reactants has no species to name.
    const int first = mech.rxnspec[r][1];
    const SpeciesName name =
        first >= 1 && first <= mech.nspecies ? mech.spname[first] : SpeciesName();
    line.Clear();
    line.Add(r);
    line.Add(name);
    // ReadZeni has already multiplied R ratios by L1: 0.2 on 0.5 is stored as 0.1, and a constant
    // of 2 prints 2.00E-01.
    for (int m = 1; m <= nzennodes; ++m) line.Add(mech.lighttab[i][m] * rk[r]);
    Write(report, wide ? kRate132 : kRate80, line);
  }
  Write(report, wide ? kClose132 : kClose80);
}
