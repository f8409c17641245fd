/*
 * Feeds small mechanisms through the reader, the rate computation and the lister, then compares
 * the resulting text column by column. Most tests share one mechanism of fourteen reactions that
 * between them cover the rate forms and product layouts, and list it at width 80 or 132 and at 1
 * or 1.5 atm. A fixture runs the three stages in its constructor, so the tests only search the
 * finished text. Constants that are not round numbers are formatted from the computed table, which
 * makes these checks of layout and unit handling rather than of the rate arithmetic.
 */
#include "mechanism/mechanism_listing.h"

#include <gtest/gtest.h>

#include <string>

#include "common/field_format.h"
#include "mechanism/mech_on.h"
#include "mechanism/rate_constants.h"

namespace {

// The listing shows how the marks after # are read: ^ is the power of T/300, @ the temperature E
// in exp(-E/T), & separates parameter sets, and % picks a special form. *K4 multiplies by k(4),
// *E4 divides k(4) by an equilibrium constant, and /L1 or /R2 names a light table. The numbers in
// braces are the reaction numbers the tests expect, and the links to 4 depend on them too, so a
// new reaction belongs at the end.
constexpr const char* kMech =
    "MECH [CM]; CNUM; PAR,1; REACTIONS;\n"
    "O + O2 + M = O3 #6.0E-34^-2.3;                    {1}\n"
    "= NO #0.01;                                       {2}\n"
    "A = #0.1;                                         {3}\n"
    "A = 0.5*HO2 + 12.5*X + 150*Y - Z - 0.25*W #1.0;   {4}\n"
    "A = -1*B + C #1.0@-300*E4;                        {5}\n"
    "A + M = B #0.5*K4;                                {6}\n"
    "A = B #2.0^1.5@-300;                              {7}\n"
    "A + B = C #2.6E-30^-3.2&2.4E-11^-1.3&0.6&1.0;      {8}\n"
    "A + B = C #1.0E-30@-100&2.0E-11@200&0.45;         {9}\n"
    "A + B = C #3.0E-31^-2&1.5E-12;                    {10}\n"
    "A + B = C %2#2.4E-14@-460&2.7E-17@-2199&6.5E-34@-1335;   {11}\n"
    "A + B = C %1#1.5E-13;                             {12}\n"
    "NO2 = NO + O #1.0/L1;                             {13}\n"
    "O3 = O + O2 #0.5^1.0/R2;                          {14}\n"
    "<";

struct Listed : MechOn {
  std::string text;
  // Declared after text, whose address it takes, so that the string is constructed first.
  TextOut out{&text};
  Table<float, maxreactnum> rk;
  // Read has to come before RateConst, and RateConst before MechList, as each uses what the one
  // before filled. The same pressure goes to both later calls, so the heading states the
  // conditions of the listed constants.
  Listed(const char* mechanism, int width, float pressure) : MechOn(mechanism) {
    EXPECT_EQ(Read(), "") << console_text;
    PhotFactors unit;
    unit.Fill(1.0f);
    RateConst(rk, 298.15f, pressure, unit, mech.nreact, RateMode::Full, mech, console, report);
    MechList(out, mech, rk, width, pressure);
  }
  // Matches whole lines only, with every blank significant. Text that must stand at the very start
  // of the listing is checked with rfind at position 0 instead.
  bool Has(const std::string& lines) const {
    return text.find("\n" + lines + "\n") != std::string::npos;
  }
};

// A value as the listing prints it: ten columns with one digit before the point, so 60 gives "
// 6.000E+01". FormatText ends its line with one more character, which is dropped because the
// expected lines add their own newline.
std::string E103(float v) {
  std::string s = FormatText(Format("(1P, E10.3)"), {v});
  s.pop_back();
  return s;
}

TEST(MechList, ReactionLinesAtWidth80) {
  Listed l(kMech, 80, 1.5f);
  const auto& rk = l.rk;
  // Third body: "+ M" among the reactants and M's 1.0E6 ppm taken out of the constant.
  const std::string blank28(28, ' ');
  EXPECT_TRUE(l.Has("  1 O    + O2   + M    ------>        O3" + blank28 + E103(rk[1] * 1.0E-6f)))
      << l.text;
  // With no reactants their 20 columns stay blank, which keeps the arrow in place.
  EXPECT_TRUE(l.Has("  2" + std::string(20, ' ') + "------>        NO" + blank28 + E103(rk[2])));
  // With no products the whole product area of 38 columns is blank. A single product takes 10 of
  // them, which is why the other lines here add 28.
  EXPECT_TRUE(l.Has("  3 A                  ------>" + std::string(38, ' ') + E103(rk[3])));
  // Five products: three and two, coefficients, signs, the unprintable 150 and the warning.
  EXPECT_TRUE(
      l.Has("*** WARNING ***   In reaction   4 The stoichiometry for Y    is greater than 100.\n"
            "                  The correct value is used but cannot be printed.\n"
            "  4 A                  ------>  0.500*HO2  + 12.50*X    + ******Y   \n"
            "                              -       Z    - 0.250*W                 6.000E+01"))
      << l.text;
  // A first product with coefficient -1 shows only its sign.
  EXPECT_TRUE(l.Has("  5 A                  ------> -      B    +       C" + std::string(16, ' ') +
                    E103(rk[5])));
  // A K link takes its factor alone, so there is no M to take out of its constant.
  EXPECT_TRUE(
      l.Has("  6 A           + M    ------>        B " + std::string(28, ' ') + E103(rk[6])));
  // Half of k(4), which is 1.0 per second or 60 per minute. The result is already in minutes, so
  // the link's factor is not converted again.
  EXPECT_FLOAT_EQ(rk[6], 30.0f);
  // A reaction with a light table gets --hv--> in place of the plain arrow, at the same width.
  EXPECT_TRUE(
      l.Has(" 13 NO2                --hv-->        NO   +       O                 6.000E+01"));
  EXPECT_TRUE(l.Has(" 14 O3                 --hv-->        O    +       O2" + std::string(15, ' ') +
                    E103(rk[14])));
}

TEST(MechList, HeadingsAndReactionLinesAtWidth132) {
  Listed l(kMech, 132, 1.0f);
  // The rules are one column shorter than the listing width: 131 here and 79 at width 80.
  const std::string eq(131, '=');
  // Searching backwards from position 0 can only match at the start, so this fails if anything
  // precedes the heading.
  EXPECT_EQ(l.text.rfind("\n\n" + eq + "\n   MECHANISM LISTING\n" + eq + "\n", 0), 0u) << l.text;
  // The 14 species include M, which is named only as a third body in reactions 1 and 6.
  EXPECT_TRUE(
      l.Has("        Number of reactions    =   14           Reference Temperature =  298.15 K\n"
            "        Number of hv reactions =    2           Reference Pressure    =  1.000 atm.\n"
            "        Number of species      =   14\n" +
            eq + "\n\n" + std::string(106, ' ') + "Rate Constant \n" +
            "RXN     Reactants                        " + std::string(20, ' ') + " Products" +
            std::string(34, ' ') + "(ppm-min units)\n" + std::string(131, '_')));
  // The same five products that wrap after the third at width 80 stay on one line here.
  EXPECT_TRUE(
      l.Has("  4 A                  ------>  0.500*HO2  + 12.50*X    + ******Y    -       Z    - "
            "0.250*W                 6.000E+01"))
      << l.text;
  // Three more products of 13 columns each widen the blank product area from 38 to 77.
  EXPECT_TRUE(l.Has("  3 A                  ------>" + std::string(77, ' ') + E103(l.rk[3])));
  // The pressure note is left out at 1 atm; the kinetic expressions test lists at 1.5 atm, where
  // it must appear.
  EXPECT_EQ(l.text.find("Pressure used is"), std::string::npos);
  const std::string closing = "\n\n" + eq + "\n\n\n\n";
  EXPECT_EQ(l.text.substr(l.text.size() - closing.size()), closing);
}

TEST(MechList, HeadingAtWidth80) {
  Listed l(kMech, 80, 1.5f);
  const std::string eq(79, '=');
  // The heading is compared as one piece from the first character, so an extra or lost blank line
  // between its parts fails too. The counts are indented by 4 columns here and by 8 at width 132.
  EXPECT_EQ(l.text.rfind("\n\n" + eq + "\n   MECHANISM LISTING\n" + eq + "\n" +
                             "    Number of reactions    =   14           Reference Temperature "
                             "=  298.15 K\n"
                             "    Number of hv reactions =    2           Reference Pressure    "
                             "=  1.500 atm.\n"
                             "    Number of species      =   14\n" +
                             eq + "\n\n" + std::string(65, ' ') + "Rate Constant \n" +
                             "RXN     Reactants                         Products              "
                             "(ppm-min units)\n" +
                             std::string(79, '_') + "\n",
                         0),
            0u)
      << l.text;
}

TEST(MechList, KineticExpressionsOfEveryForm) {
  // A pressure other than 1 atm is needed for the "Pressure used is" note expected below.
  Listed l(kMech, 80, 1.5f);
  const std::string eq(79, '=');
  EXPECT_TRUE(l.Has("\n" + eq +
                    "\n   KINETIC EXPRESSIONS\n        Units are: cm**3/(molec-sec)\n"
                    "        Falloff units are always cm**3/(molec-sec)\n" +
                    eq +
                    "\n\n        Pressure used is   1.500 atmospheres.\n"
                    "        This will affect rates for falloff and some special reactions.\n"))
      << l.text;
  // Constants appear here in the units of the input, so reaction 4 shows 1.000E+00 although its
  // reaction line shows 6.000E+01. Temperatures are printed with the sign turned: @-300 becomes
  // exp(   300.0/T) and @200 becomes exp(  -200.0/T). Falloff parameters left out of the input are
  // listed with their defaults: reaction 9 gives F as 0.45 and gets n = 1.00, and reaction 10
  // gives neither and gets F = 0.60 as well. The last block includes the closing rule, so nothing
  // may follow reaction 14.
  const std::string blocks[] = {
      "            k(  1) =  6.000E-34 * (T/300)**-2.30",
      "            k(  2) =  1.000E-02",
      "            k(  4) =  1.000E+00",
      "            k(  5) = k(  4)/Keq,\n"
      "               where\n"
      "               Keq =  1.000E+00 * exp(   300.0/T)",
      "            k(  6) =  5.000E-01 * k(  4)",
      "            k(  7) =  2.000E+00 * (T/300)** 1.50 * exp(   300.0/T)",
      "            k(  8) is a falloff expression using:  \n"
      "               ko   =  2.600E-30 * (T/300)**-3.20\n"
      "               kinf =  2.400E-11 * (T/300)**-1.30\n"
      "               F =  0.60\n"
      "               n =  1.00",
      "            k(  9) is a falloff expression using:  \n"
      "               ko   =  1.000E-30 * exp(   100.0/T)\n"
      "               kinf =  2.000E-11 * exp(  -200.0/T)\n"
      "               F =  0.45\n"
      "               n =  1.00",
      "            k( 10) is a falloff expression using:  \n"
      "               ko   =  3.000E-31 * (T/300)**-2.00\n"
      "               kinf =  1.500E-12\n"
      "               F =  0.60\n"
      "               n =  1.00",
      "            k( 11) is a special rate expression of the form:\n"
      "               k = ko + {k3[M] / (1 + k3[M]/k2)}\n"
      "               where\n"
      "               ko =  2.400E-14 * exp(   460.0/T)\n"
      "               k2 =  2.700E-17 * exp(  2199.0/T)\n"
      "               k3 =  6.500E-34 * exp(  1335.0/T)",
      "            k( 12) =  1.500E-13 * (1.0 + 0.6*Pressure)",
      "            k( 13) =  1.000E+00\n"
      "                         Reaction  13 uses ABSOLUTE light table L 1.",
      "            k( 14) =  5.000E-01 * (T/300)** 1.00\n"
      "                         Reaction  14 uses RELATIVE light table R 2.\n"
      "\n\n" +
          std::string(79, '='),
  };
  for (const std::string& b : blocks) EXPECT_TRUE(l.Has(b)) << b << "\n---\n" << l.text;
}

TEST(MechList, TheSumWithTheAirDensity) {
  // %3 takes two parameter sets, k1 and k2, each with its own temperature term. The second
  // constant has more digits than the listing prints, so 7.391304E-21 must come out rounded to
  // 7.391E-21.
  Listed l(
      "MECH [CM]; CNUM; PAR,1; REAC;\nHO2 + HO2 + H2O = H2O2 %3#3.22E-34@-2800&7.391304E-21@-400;<",
      80, 1.0f);
  EXPECT_TRUE(
      l.Has("            k(  1) is a special rate expression of the form:\n"
            "               k = k1 * (1 + k2[M])\n"
            "               where\n"
            "               k1 =  3.220E-34 * exp(  2800.0/T)\n"
            "               k2 =  7.391E-21 * exp(   400.0/T)"))
      << l.text;
}

TEST(MechList, PpmUnitsAndALinkedThirdBodyReaction) {
  // Without [CM] the constants are already in ppm-min units, so nothing is multiplied by 60 and
  // reaction 3 is listed as 1.000E+00 in both sections.
  Listed l("MECH; CNUM; PAR,1; REAC;\nA = B #2.0; A + M = B #3.0*K1; A = 1.0*B + 0.05*C #1.0;<", 80,
           1.0f);
  // The trailing blanks pad the unit to the 17 columns of cm**3/(molec-sec).
  EXPECT_TRUE(l.Has("        Units are: 1/(ppm-min)      "));
  EXPECT_TRUE(l.Has("            k(  2) =  3.000E+00 * k(  1)\n            k(  3) =  1.000E+00"))
      << l.text;
  // 3.0 * k(1) = 3.0 * 2.0 = 6.0: as with the cm units, no 1.0E6 for M is taken out of a linked
  // constant.
  EXPECT_TRUE(
      l.Has("  2 A           + M    ------>        B " + std::string(28, ' ') + " 6.000E+00"));
  // A coefficient written as 1.0 is listed like one left out, with blanks before the name, while
  // 0.05 is filled out to 0.050.
  EXPECT_TRUE(l.Has("  3 A                  ------>        B    + 0.050*C" + std::string(16, ' ') +
                    " 1.000E+00"));
}

}  // namespace
