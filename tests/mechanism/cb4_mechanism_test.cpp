// The Carbon Bond IV example mechanism: read as it ships, evaluated at the reference
// conditions and listed.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "mechanism/mech_on.h"
#include "mechanism/mechanism_listing.h"
#include "mechanism/rate_constants.h"

namespace {

std::string ExampleText() {
  std::ifstream in(KESTO_SOURCE_DIR "/examples/cb4.mec", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The constructor does all the work in a fixed order: Read fills mech, then RateConst computes rk
// from it using mech.nreact, so a test can use both at once. A stop in either step is recorded as
// a failed expectation and the test body still runs.
struct Cb4 : MechOn {
  Table<float, maxreactnum> rk;  // at 298.15 K, 1 atm and unit photolysis factors
  Cb4() : MechOn(ExampleText()) {
    EXPECT_EQ(Read(), "") << console_text;
    PhotFactors unit;
    // With every photolysis factor at 1, the constant of a photolysis is just its scale factor
    // converted to per minute.
    unit.Fill(1.0f);
    EXPECT_EQ(Run([&] {
                RateConst(rk, 298.15f, 1.0f, unit, mech.nreact, RateMode::Full, mech, console,
                          report);
              }),
              "");
  }
  // The pressure given here has to stay the 1 atm at which rk was computed, or the heading and the
  // constants would describe different conditions.
  std::string Listing(int width) {
    std::string text;
    TextOut out(&text);
    MechList(out, mech, rk, width, 1.0f);
    return text;
  }
};

TEST(Cb4Example, ReadsWithTheDataSheetsCounts) {
  Cb4 cb4;
  const Mechanism& m = cb4.mech;
  EXPECT_EQ(cb4.console_text, "");
  EXPECT_EQ(m.rateunits, cmunits);
  EXPECT_EQ(m.nreact, 81);
  EXPECT_EQ(m.nspecies, 35);  // 33 species, H2O and M
  EXPECT_EQ(m.spname[35], "M");
  EXPECT_NE(m.ih2o, 0);
  EXPECT_EQ(m.in2, 0);
  EXPECT_EQ(m.io2, 0);
  // M is counted as a species, yet no reaction has it written among its reactants, so the list of
  // M reactions is empty.
  EXPECT_EQ(m.nmreact, 0);
  EXPECT_EQ(m.nlinkrate, 0);

  const char* cnum[] = {"PAR", "OLE", "ETH", "TOL", "XYL", "FORM", "ALD2", "ISOP"};
  const float carbons[] = {1, 2, 2, 7, 8, 1, 2, 5};
  // Fatal on a mismatch, because the loop below indexes the local arrays by this count. The
  // mechanism's tables start at 1 and the local arrays at 0, hence h - 1.
  ASSERT_EQ(m.nhcspecie, 8);
  for (int h = 1; h <= 8; ++h) {
    EXPECT_EQ(m.hcname[h], cnum[h - 1]);
    EXPECT_EQ(m.hccarbon[h], carbons[h - 1]);
  }

  // Constant multiples of NO2 on L1; the four reactions with their own zenith dependence and
  // the three that reuse their tables on R2 to R5.
  struct Photo {
    int rxn;
    // "L" is what the listing calls an ABSOLUTE table and "R" a RELATIVE one. The number counts
    // within the kind, so 9 on R 2 and 38 on R 3 use different tables, while 38, 71 and 74 share
    // one.
    const char* kind;
    int table;
  } photo[] = {{1, "L", 1},  {8, "L", 1},  {9, "R", 2},  {14, "L", 1}, {23, "L", 1}, {34, "R", 4},
               {38, "R", 3}, {39, "R", 4}, {45, "R", 5}, {71, "R", 3}, {74, "R", 3}};
  ASSERT_EQ(m.nphotoreact, 11);
  for (int i = 1; i <= 11; ++i) {
    EXPECT_EQ(m.photrxn[i], photo[i - 1].rxn) << i;
    EXPECT_EQ(m.photkind[i], photo[i - 1].kind) << i;
    EXPECT_EQ(m.phottable[i], photo[i - 1].table) << i;
  }
}

TEST(Cb4Example, RateConstantsAtTheReferenceConditions) {
  Cb4 cb4;
  // The data sheet: A and E in molecule-cm-s units, the order, and its k(298) in ppm-min.
  struct Row {
    int rxn;
    // E is in kelvin and enters as exp(-E/T), so a negative E gives a factor above 1. Reaction 2:
    // exp(1175/298.15) is about 51.5, and 1.4E+3 * 51.5 * 60 gives the sheet's 4.32E+06.
    double A, E;
    int order;
    double sheet;
  } rows[] = {
      {2, 1.4E+3, -1175, 1, 4.323E+06}, {3, 1.8E-12, 1370, 2, 2.686E+01},
      {4, 9.3E-12, 0, 2, 1.373E+04},    {19, 3.5E+14, 10897, 1, 2.814E+00},
      {21, 4.4E-40, 0, 3, 1.599E-11},   {33, 2.2E-38, -5800, 3, 2.246E-01},
      {51, 1.1E+2, 1710, 1, 2.132E+01}, {52, 8.1E-13, 0, 2, 1.196E+03},
      {65, 4.2, 0, 1, 2.520E+02},       {80, 1.7E-14, -1300, 2, 1.965E+03},
  };
  const double T = 298.15;
  // Molecules per cm3 in one ppm of air at 1 atm (the leading 1.0), about 2.461E13 at 298.15 K.
  const double cmppm = 1.0 * 7.33875E21 / T / 1.0E6;
  for (const Row& row : rows) {
    // An order n constant carries n - 1 concentrations in its units, so it takes that many factors
    // of cmppm, and 60 turns seconds into minutes. Reaction 52: 8.1E-13 * 2.461E13 * 60 = 1196; a
    // first-order constant takes only the 60.
    double k = row.A * std::exp(-row.E / T) * std::pow(cmppm, row.order - 1) * 60.0;
    float rk = cb4.rk[row.rxn];
    EXPECT_NEAR(rk, k, k * 1e-5) << "reaction " << row.rxn;
    // The sheet prints four digits, whose rounding alone can be off by up to 5e-4 of the value, so
    // this tolerance is wider than the one for the recomputed constant above.
    EXPECT_NEAR(rk, row.sheet, row.sheet * 6e-4) << "reaction " << row.rxn;
  }
  // Photolysis at a factor of 1: the scale factor converted as first order.
  EXPECT_NEAR(cb4.rk[1], 60.0, 1e-4);
  EXPECT_NEAR(cb4.rk[14], 33.9 * 60.0, 1e-3);
  EXPECT_NEAR(cb4.rk[74], 9.64 * 60.0, 1e-3);
}

TEST(Cb4Example, ReadsAsAnIncludeFile) {
  MechOn in("NOTE;\n@cb4.mec\nEND\n");
  // The command text only names the file, so it must exist before the GetChar below steps past the
  // ";" and opens it.
  TempDir::Write("cb4.mec", ExampleText());
  GetWord(in.r);
  GetChar(in.r);  // past the ";" into the include file, as the option loop does
  EXPECT_EQ(in.r.curchr, 'M');
  ASSERT_EQ(in.Read(), "") << in.console_text;
  // The reader stops at the end of the option while still inside the included file. The next
  // GetChar and GetWord must carry on into the outer text, where END follows the include line.
  EXPECT_TRUE(in.r.InIncludeFile());
  EXPECT_EQ(in.r.incname, "cb4.mec");
  EXPECT_EQ(in.mech.nreact, 81);
  GetChar(in.r);
  GetWord(in.r);
  EXPECT_EQ(in.r.curword, "END");
}

// The newlines on both sides force whole lines to match, so trailing blanks count and a number
// cannot match as part of a longer line. Newlines inside the argument require the lines to be
// adjacent.
bool HasLines(const std::string& text, const std::string& lines) {
  return text.find("\n" + lines + "\n") != std::string::npos;
}

TEST(Cb4Example, ListingAtBothWidths) {
  Cb4 cb4;
  std::string narrow = cb4.Listing(80);
  EXPECT_TRUE(HasLines(narrow,
                       "    Number of reactions    =   81           Reference Temperature =  "
                       "298.15 K\n"
                       "    Number of hv reactions =   11           Reference Pressure    =  "
                       "1.000 atm.\n"
                       "    Number of species      =   35"))
      << narrow;
  // At width 80 three products fit on a line, so the six of reaction 52 take two, with the rate
  // constant on the last. The reaction lines give ppm-min values, while the k( n) lines give the
  // constants as written, with the sign of E already turned: -1175 shows as exp(  1175.0/T).
  const char* narrow_lines[] = {
      "  1 NO2                --hv-->        NO   +       O                 6.000E+01",
      " 21 NO   + NO2  + H2O  ------>  2.000*HONO                           1.599E-11",
      " 52 PAR  + OH          ------>  0.870*XO2  + 0.130*XO2N + 0.110*HO2 \n"
      "                              + 0.110*ALD2 + 0.760*ROR  - 0.110*PAR  1.196E+03",
      " 80 XO2  + XO2         ------>                                       1.965E+03",
      "            k(  2) =  1.400E+03 * exp(  1175.0/T)",
      "            k( 34) =  2.550E-01\n"
      "                         Reaction  34 uses RELATIVE light table R 4.",
  };
  for (const char* lines : narrow_lines) EXPECT_TRUE(HasLines(narrow, lines)) << lines;

  std::string wide = cb4.Listing(132);
  // At width 132 six products fit on a line, so it takes the eight of reaction 56 to make the
  // listing wrap. The k( 81) entry runs on into the closing rule to show that nothing is listed
  // after the last reaction.
  const std::string wide_lines[] = {
      "        Number of species      =   35",
      " 56 O    + OLE         ------>  0.630*ALD2 + 0.380*HO2  + 0.280*XO2  + 0.300*CO   + "
      "0.200*FORM + 0.020*XO2N\n"
      "                              + 0.220*PAR  + 0.200*OH" +
          std::string(55, ' ') + "5.978E+03",
      " 80 XO2  + XO2         ------>                                                        "
      "                      1.965E+03",
      "            k( 81) =  6.800E-13\n\n\n" + std::string(131, '=') + "\n\n\n",
  };
  for (const std::string& lines : wide_lines)
    EXPECT_TRUE(HasLines(wide, lines)) << lines << "\n" << wide;
  EXPECT_TRUE(HasLines(wide, std::string(131, '=') + "\n   KINETIC EXPRESSIONS"));
}

}  // namespace
