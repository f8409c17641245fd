/*
 * Checks the text that InitPrint, TimePrint and FinalDump write to the screen and the report,
 * character by character, against one small fixed mechanism. PrintBox builds that mechanism with
 * known concentrations and bundles the switches, dump lists and dump store into the context the
 * printing functions take. Each test sets switches, species or rate constants, prints, and
 * compares the captured console_text and report_text. The dump tests need an order: the lists are
 * filled first, each TimePrint then records a time slot, and FinalDump turns the recorded slots
 * into tables. The expected numbers follow from the concentrations and rate constants set here, so
 * a change to either changes many expected texts.
 */
#include "chemistry/printouts.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "support/rates_box.h"

namespace {

// Eight reactions, two of them photolysis and one with the third body, on eleven species:
// NO2 NO O3P O2 O3 ALKA HCHO ETHE H2O CO M. A constant mixing height, no light tables.
struct PrintBox : RatesBox {
  PrintSwitches sw;
  DumpLists dumps;
  DumpStore store;
  PrintContext c{rc, rep, sw, dumps, store};
  NameList names;

  // The carbon numbers 4 and 2 make the expected total VOC 4 * 0.3 + 2 * 0.1 = 1.4 ppmC, and NO2
  // plus NO gives NOx 0.03. Reactions 1 and 6 carry /L1 and are the two photolysis reactions;
  // without light tables their constants come out as zero unless a test sets them.
  explicit PrintBox(int width = 80)
      : RatesBox(
            "MECH; CNUM; ALKA,4, ETHE,2; REAC;\n"
            "NO2 = NO + O3P #1.0/L1;\n O3P + O2 + M = O3 #1.0E-5;\n NO + O3 = NO2 #20.0;\n"
            "ALKA + O3 = HCHO #0.01;\n ETHE + NO2 = H2O #0.1;\n HCHO = CO #0.02/L1;\n"
            "CO + O3P = NO #0.5;\n NO2 + NO2 = ETHE #0.25;<") {
    scenario.width = width;
    met.curtemp = 300.0f;
    Start();
    // The store must start empty, since the dump tests count slots from the first Print.
    StartDumps(store);
    met.curwater = 15000.0f;
    const float levels[] = {0.02f, 0.01f, 2.5e-9f, 209460, 0.04f, 0.3f, 0.005f, 0.1f, 15000, 1.2f};
    // The species vector counts from 1 and levels from 0. Only the ten integrated species are set;
    // the eleventh, M, is printed as 1.000E+06 ppm.
    for (int i = 1; i <= 10; ++i) y[i] = levels[i - 1];
  }
  void Report(std::initializer_list<const char*> species) {
    // Starting from zero lets a call replace an earlier list. The count is raised before it is
    // used as an index because the report tables count from 1.
    rep.nrepspec = 0;
    for (const char* s : species) {
      ++rep.nrepspec;
      rep.repname[rep.nrepspec] = s;
      rep.repindex[rep.nrepspec] = Sp(s);
    }
  }
  // Evaluates the rates at t first, so that TimePrint at t keeps the rate constants a test
  // sets (they are re-evaluated only when the time moves).
  void SettleAt(float t) { SpecRates(rc, mech.nspecies, t, y, dydt, t); }
  void Print(float t, float h = 0.5f) {
    // 800 is the clock time at t = 0, so t = 90 prints as 930. The last argument is worked out
    // anew on each call, so a name list a test fills beforehand takes effect.
    TimePrint(c, mech.nspecies, t, 800.0f, h, y, dydt, names, NoNameList(names, mech));
  }
  // Empties the captured texts alone. The dump store keeps its slots, which is why a test can
  // clear the printouts and still dump what they recorded.
  void Clear() {
    console_text.clear();
    report_text.clear();
  }
};

// Lines a..b (1-based) of a text.
std::string Lines(const std::string& text, int a, int b) {
  std::string out;
  int line = 1;
  std::size_t pos = 0;
  while (pos < text.size() && line <= b) {
    std::size_t end = text.find('\n', pos);
    // A last line without a newline ends at the last character, so the copy below takes all of it
    // and pos then reaches the end of the text.
    if (end == std::string::npos) end = text.size() - 1;
    if (line >= a) out += text.substr(pos, end - pos + 1);
    pos = end + 1;
    ++line;
  }
  return out;
}

TEST(InitPrint, ConditionsRateConstantsAndPhotolysisAtWidth80) {
  PrintBox box;
  box.sw.prrrat = true;
  // Without the detailed printout each print time is a row, so InitPrint writes a heading for the
  // rows.
  box.sw.prdetail = false;
  box.Report({"O3", "NO2", "NO", "HCHO", "ETHE", "ALKA"});
  box.state.constants.rk[1] = 0.45f;
  box.state.constants.rk[6] = 2.0e-3f;
  // Dividing this one by 10^6 and multiplying back does not give it again in single precision.
  box.state.constants.rk[2] = 1.90765345f;
  // Copied before printing because InitPrint shows reaction 2 without the 10^6 ppm of M,
  // 1.90765345 as 1.908E-06. The comparison at the end is exact and covers the whole table, so
  // printing must leave the stored constants bit for bit as they were.
  const Table<float, maxreactnum> before = box.state.constants.rk;
  InitPrint(box.c);
  // Six species are reported but ALKA, the sixth, is missing: beside the time and the two totals
  // the row has room for five.
  EXPECT_EQ(box.console_text,
            "\n\n                      Instant Concentrations (ppm)\n"
            "  TIME       VOC       NOX      O3        NO2       NO        HCHO      ETHE\n"
            " (LDT)      Total     Total\n");
  EXPECT_EQ(box.report_text, R"(
 The Initial TEMPERATURE is:       300.0    Degrees Kelvin
 The PRESSURE is:                    1.0    Atmospheres
 The Initial MIXING HEIGHT is:     500.0
 The ERROR TOLERANCE is:             3.0E-03



                      Instant Concentrations (ppm)
  TIME       VOC       NOX      O3        NO2       NO        HCHO      ETHE
 (LDT)      Total     Total

For the following REACTIONS:
         1            2            3            4            5            6
         7            8

The RATE CONSTANTS (in ppm-min units at initial T and P) are:
    4.500E-01    1.908E-06    2.000E+01    1.000E-02    1.000E-01    2.000E-03
    5.000E-01    2.500E-01

The PHOTOLYSIS REACTIONS are: 
         1            6
The PHOTOLYTIC RATE CONSTANTS are: 
     4.500E-01    2.000E-03
)");
  for (int r = 1; r <= maxreactnum; ++r) EXPECT_EQ(box.state.constants.rk[r], before[r]) << r;
}

TEST(InitPrint, WideLayoutAndTheSectionsItLeavesOut) {
  PrintBox box(132);
  box.Report({"O3", "NO2", "NO", "HCHO", "ETHE", "ALKA"});
  box.sw.prrrat = true;
  box.sw.prdetail = false;
  InitPrint(box.c);
  EXPECT_EQ(
      Lines(box.report_text, 10, 17),
      "  TIME       VOC       NOX      O3        NO2       NO        HCHO      ETHE      ALKA\n"
      " (LDT)      Total     Total\n"
      "\n"
      "For the following REACTIONS:\n"
      "         1            2            3            4            5            6"
      "            7            8\n"
      "\n"
      "The RATE CONSTANTS (in ppm-min units at initial T and P) are:\n"
      "    0.000E+00    1.000E-05    2.000E+01    1.000E-02    1.000E-01    0.000E+00"
      "    5.000E-01    2.500E-01\n");
  // Only the five names that fit the screen go there.
  EXPECT_NE(box.console_text.find("ETHE\n"), std::string::npos);

  // The detailed printout has no heading of rows; no reaction rates, no photolysis.
  PrintBox plain(132);
  // The other switches keep their defaults, with the detailed printout on and the reaction rates
  // off. Turning photolysis off as well leaves only the initial conditions, the first six lines of
  // the other report.
  plain.sw.prhv = false;
  InitPrint(plain.c);
  EXPECT_EQ(plain.report_text, Lines(box.report_text, 1, 6));
}

TEST(TimePrint, DefaultPrintoutAtWidth80) {
  PrintBox box;
  box.Report({"O3", "NO2", "NO", "HCHO", "ETHE", "ALKA"});
  box.solar.zenith.Fill(35.5f);
  // Must come before the two constants are set: a rate evaluation at a new time would replace
  // them.
  box.SettleAt(90.0f);
  box.state.constants.rk[1] = 0.45f;
  box.state.constants.rk[6] = 2.0e-3f;
  box.Print(90.0f);
  EXPECT_EQ(box.console_text,
            "   930.   1.40000   0.03000   0.04000   0.02000   0.01000   0.00500   0.10000\n");
  // The name list is empty, so all eleven species are printed, M among them.
  EXPECT_EQ(box.report_text, R"( 
*******************************************************************************
********                        930.   HOURS (LDT)                      *******
*******************************************************************************

Total VOC (ppmC)     =     1.400E+00
Total NOx  (ppm)     =     3.000E-02
Ozone (ppm)          =     4.000E-02
Last Time Step (min) =     5.000E-01


The SPECIES are:
     NO2         NO          O3P         O2          O3          ALKA
HCHO        ETHE        H2O         CO          M   

The CONCENTRATIONS (ppmV) at this Time are:
   2.000E-02   1.000E-02   2.500E-09   2.095E+05   4.000E-02   3.000E-01
   5.000E-03   1.000E-01   1.500E+04   1.200E+00   1.000E+06

For the following REACTIONS:
         1            6
The PHOTOLYTIC RATE CONSTANTS are: 
     4.500E-01    2.000E-03

 The CURRENT MIXING HEIGHT is      500.0
 The CURRENT ZENITH ANGLE is        35.5
 The CURRENT TEMPERATURE is        300.0   Degrees Kelvin
)");
}

TEST(TimePrint, FullPrintoutOfANameListAtWidth132AfterSunset) {
  PrintBox box(132);
  box.sw.prnet = box.sw.prrrat = true;
  box.solar.zenith.Fill(95.0f);
  box.names.count = 3;
  box.names.index[1] = box.Sp("O3");
  box.names.index[2] = box.Sp("NO");
  box.names.index[3] = box.Sp("CO");
  ASSERT_FALSE(NoNameList(box.names, box.mech));
  // 08:00 plus 20 h 30 min is 28:30, printed as 430.
  box.SettleAt(1230.0f);  // 20 h 30 min after 08:00: the clock wraps past midnight
  box.state.constants.rk[1] = 0.0f;
  // With this constant reaction 6 runs at 1.0 * 0.005 = 5.0E-3, which is the sixth reaction rate
  // below and, less the tiny loss to O3P, the net rate of CO.
  box.state.constants.rk[6] = 1.0f;
  box.Print(1230.0f, 2.0f);
  const SpeciesVector& d = box.dydt;
  // The net rates are those the species-rate function gives at the print time.
  EXPECT_FLOAT_EQ(d[box.Sp("CO")], 1.0f * 0.005f - 0.5f * 1.2f * 2.5e-9f);
  EXPECT_EQ(box.console_text, "   430.   1.40000   0.03000   0.04000\n");
  // At width 132 the banner is 131 characters: 34 stars, 64 characters of text and 33 stars.
  EXPECT_EQ(Lines(box.report_text, 1, 4),
            " \n" + std::string(131, '*') + "\n" + std::string(34, '*') +
                "                        430.   HOURS (LDT)                      " +
                std::string(33, '*') + "\n" + std::string(131, '*') + "\n");
  // The O3 rate can be checked by hand: reaction 2 makes 10 * 2.5e-9 * 209460 = 5.24E-3, reactions
  // 3 and 4 take 8.0E-3 and 1.2E-4, which leaves -2.883E-3. The zenith angle of 95 is not printed
  // as a number, only as beyond 90.
  EXPECT_EQ(Lines(box.report_text, 11, 36), R"(
The SPECIES are:
     O3          NO          CO  

The CONCENTRATIONS (ppmV) at this Time are:
   4.000E-02   1.000E-02   1.200E+00

NET SPECIES RATES:
  -2.883E-03  -8.000E-03   5.000E-03

The REACTION RATES are:
      0.00E+00     5.24E-03     8.00E-03     1.20E-04     2.00E-04     5.00E-03     1.50E-09     1.00E-04

For the following REACTIONS:
         1            6
The PHOTOLYTIC RATE CONSTANTS are: 
     0.000E+00    1.000E+00

 The CURRENT MIXING HEIGHT is      500.0
 The CURRENT ZENITH ANGLE is beyond 90.0
 The CURRENT TEMPERATURE is        300.0   Degrees Kelvin
)");
}

TEST(TimePrint, BriefPrintoutIsOneRowOfUpToTenReportSpecies) {
  for (int width : {80, 132}) {
    PrintBox box(width);
    box.sw = {false, false, false, false, false};
    box.Report({"O3", "NO2", "NO", "HCHO", "ETHE", "ALKA"});
    box.Print(0.0f);
    const std::string five =
        "   800.   1.40000   0.03000   0.04000   0.02000   0.01000   0.00500   0.10000";
    EXPECT_EQ(box.console_text, five + "\n");
    // The sixth species, ALKA with 0.3, appears only in the wide report; the screen row is the
    // same at both widths.
    EXPECT_EQ(box.report_text, width == 80 ? five + "\n" : five + "   0.30000\n") << width;
  }
}

// Records two print times for the dumps, then writes the dump of the code.
std::string DumpOf(PrintBox& box, std::int32_t code) {
  box.sw = {false, false, false, false, false};
  box.Print(0.0f);
  // Lowers NOx from 0.03 to 0.025, so the VOC to NOx ratio in the dump goes from 46.6667 to 56.
  box.y[box.Sp("NO2")] = 0.015f;
  box.y[box.Sp("HCHO")] = 7.0e-6f;  // reaches the ppm level once
  // With every switch off the print leaves this constant as set, so the dump shows 20 at 800 and
  // 18.5 at 900.
  box.state.constants.rk[3] = 18.5f;
  box.Print(60.0f);
  // Drops the rows of the two prints, so that the text returned is the dump alone.
  box.Clear();
  FinalDump(box.c, code);
  return box.report_text;
}

TEST(FinalDump, ConcentrationsInBlocksWithWaterFirstAndPptUnits) {
  PrintBox box;
  // H2O stands third and changes places with the first entry: the dump begins H2O, O3P, NO2, not
  // H2O, NO2, O3P. NO2 and O3 are listed twice and are printed twice.
  const char* species[] = {"NO2", "O3P",  "H2O",  "O3", "NO",  "ALKA",
                           "CO",  "ETHE", "HCHO", "O2", "NO2", "O3"};
  box.dumps.ncdump = 12;
  for (int j = 1; j <= 12; ++j) {
    box.dumps.cdumpspec[j] = box.Sp(species[j - 1]);
    box.dumps.cdumpname[j] = species[j - 1];
  }
  // Twelve species at width 80 fill blocks of 3, 6 and 3. O3P never reaches the ppm level and is
  // shown in ppt, 2.5e-9 ppm as 0.002500. HCHO stays in ppm for both times because its first
  // value, 0.005, reached that level. O2 is too large for its column and prints as stars.
  EXPECT_EQ(DumpOf(box, 1), R"(

                      Time Step Dump of Instant Concentrations

   TIME        VOC         NOx       Ratio        H2O         O3P         NO2 
   (LDT)     (ppm)        (ppm)    VOC : NOx     (ppm)       (ppt)       (ppm)  
 
   800.      1.4000      0.0300     46.6667      15000.    0.002500    0.020000
   900.      1.4000      0.0250     56.0000      15000.    0.002500    0.015000


                      Instant Concentration Dump Continued . . . . . 

   TIME       O3          NO          ALKA        CO          ETHE        HCHO
   (LDT)      (ppm)       (ppm)       (ppm)       (ppm)       (ppm)       (ppm) 
 
   800.    0.040000    0.010000    0.300000    1.200000    0.100000    0.005000
   900.    0.040000    0.010000    0.300000    1.200000    0.100000    0.000007


                      Instant Concentration Dump Continued . . . . . 

   TIME       O2          NO2         O3  
   (LDT)      (ppm)       (ppm)       (ppm) 
 
   800.   *********    0.020000    0.040000
   900.   *********    0.015000    0.040000
)");
}

TEST(FinalDump, RateConstantsInBlocksOfFiveAtWidth80) {
  PrintBox box;
  box.dumps.nrdump = 12;
  // Twelve entries over eight reactions: 1 to 8, then 1 to 4 again, which fill blocks of 5, 5 and
  // 2.
  for (int k = 1; k <= 12; ++k) box.dumps.rdumprxn[k] = (k - 1) % 8 + 1;
  // Reaction 2 appears here as 1.0000E+01, its 1.0E-5 times the 10^6 ppm of M, whereas InitPrint
  // shows it without that factor.
  EXPECT_EQ(DumpOf(box, 2), R"(

                      Time Step Dump of Rate Constants (ppm-min units)

  TIME / RXN. NO. ==>     1           2           3           4           5
  (LDT)

   800.              0.0000E+00  1.0000E+01  2.0000E+01  1.0000E-02  1.0000E-01
   900.              0.0000E+00  1.0000E+01  1.8500E+01  1.0000E-02  1.0000E-01


                      Rate Constant Dump Continued . . . . . 

  TIME / RXN. NO. ==>     6           7           8           1           2
  (LDT)

   800.              0.0000E+00  5.0000E-01  2.5000E-01  0.0000E+00  1.0000E+01
   900.              0.0000E+00  5.0000E-01  2.5000E-01  0.0000E+00  1.0000E+01


                      Rate Constant Dump Continued . . . . . 

  TIME / RXN. NO. ==>     3           4
  (LDT)

   800.              2.0000E+01  1.0000E-02
   900.              1.8500E+01  1.0000E-02
)");
}

TEST(FinalDump, WideBlocksHoldSevenThenTenSpeciesAndNineReactions) {
  PrintBox box(132);
  box.dumps.ncdump = 12;
  for (int j = 1; j <= 12; ++j) {
    box.dumps.cdumpspec[j] = (j - 1) % 8 + 1;
    box.dumps.cdumpname[j] = box.mech.spname[(j - 1) % 8 + 1];
  }
  std::string conc = DumpOf(box, 1);
  EXPECT_EQ(Lines(conc, 5, 5),
            "   TIME        VOC         NOx       Ratio        NO2         NO          O3P"
            "         O2          O3          ALKA        HCHO\n");
  EXPECT_EQ(Lines(conc, 14, 14),
            "   TIME       ETHE        NO2         NO          O3P         O2  \n");

  PrintBox rates(132);
  rates.dumps.nrdump = 12;
  for (int k = 1; k <= 12; ++k) rates.dumps.rdumprxn[k] = (k - 1) % 8 + 1;
  std::string text = DumpOf(rates, 2);
  // The twelve reactions split into 9 and 3.
  EXPECT_EQ(
      Lines(text, 5, 5),
      "  TIME / RXN. NO. ==>     1           2           3           4           5           6"
      "           7           8           1\n");
  EXPECT_EQ(Lines(text, 14, 14), "  TIME / RXN. NO. ==>     2           3           4\n");
}

TEST(TimePrint, DumpOverflowIsReportedFromThe27thPrintTime) {
  PrintBox box;
  box.sw = {false, false, false, false, false};
  box.dumps.ncdump = 1;
  box.dumps.cdumpspec[1] = box.Sp("O3");
  box.dumps.cdumpname[1] = "O3";
  const std::string warning =
      "\nWARNING - Array overflow in final dump of selected species.\n"
      "          Too few time slots in array.\n"
      " Either increase TSTEP or recompile with \"ndumpsegs\" greater than   26\n";
  // Print p falls at 10 * (p - 1) minutes: the 26th at 250 minutes, clock 1210, and the 27th, the
  // first without a slot, at 260 minutes, clock 1220.
  for (int p = 1; p <= 28; ++p) {
    // Cleared before each print, so a warning found belongs to that print and not to an earlier
    // one.
    box.report_text.clear();
    box.Print(10.0f * static_cast<float>(p - 1));
    EXPECT_EQ(box.report_text.find(warning) != std::string::npos, p > 26) << p;
  }
  box.Clear();
  FinalDump(box.c, 1);
  EXPECT_NE(box.report_text.find("\n  1210.  "), std::string::npos);  // print time 26
  EXPECT_EQ(box.report_text.find("\n  1220.  "), std::string::npos);
  // Nothing is dumped for an empty list.
  box.Clear();
  // Code 2 asks for rate constants, and no reaction was listed.
  FinalDump(box.c, 2);
  EXPECT_EQ(box.report_text, "");

  // The next simulation starts recording again, in ppt until shown otherwise.
  StartDumps(box.store);
  EXPECT_EQ(box.store.dumpslot, 0);
  // O3 at 0.04 ppm had moved its column to ppm, so this shows that the scale is reset along with
  // the slot count.
  EXPECT_EQ(box.store.dumpscale[1], pptscale);
}

TEST(TimePrint, WithoutDumpListsNothingIsRecordedOrWarnedAbout) {
  PrintBox box;
  box.sw = {false, false, false, false, false};
  // As many prints as overflow the store in the test above; with both lists empty no slot is
  // taken.
  for (int p = 1; p <= 28; ++p) box.Print(10.0f * static_cast<float>(p - 1));
  EXPECT_EQ(box.report_text.find("Array overflow"), std::string::npos);
  EXPECT_EQ(box.store.dumpslot, 0);
}

TEST(NoNameList, EmptyOrLongerThanTheIntegratedSpecies) {
  PrintBox box;  // eleven species, ten integrated
  NameList names;
  EXPECT_TRUE(NoNameList(names, box.mech));
  names.count = 10;
  EXPECT_FALSE(NoNameList(names, box.mech));
  // The eleventh species, M, is not integrated, so a list of eleven is longer than what can be
  // chosen from and counts as no list.
  names.count = 11;
  EXPECT_TRUE(NoNameList(names, box.mech));
}

}  // namespace
