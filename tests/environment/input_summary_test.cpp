/*
 * Tests the printed summary of a scenario's inputs, from place and time down to emissions and
 * deposition, mostly by comparing exact text. The fixture reads option text through the real
 * readers, lets a test overwrite single state fields, and then prints into strings. Printing runs
 * in three steps whose order matters: the inputs up to the transported levels, the coding of the
 * emission groups, then the emission and deposition tables. A stop in an early step leaves the
 * later blocks out, which the error tests rely on. Reads consume the options in the order they are
 * written, so a test can print between two of them.
 */
#include "environment/input_summary.h"

#include <gtest/gtest.h>

#include <string>

#include "environment/emission_codes.h"
#include "environment/env_on.h"

namespace {

// A scenario read from BOUN, EMIS and MASS options on the small mechanism, with the rest of
// the state set by hand; Print writes the summary into summary, coding the emission groups
// between its parts as a calculation does.
struct SummaryOn : EnvOn {
  // These members keep their defaults unless the constructor, an option or the test sets them; the
  // expected texts below depend on those defaults, for example the initial height of 510 and the
  // pressure of 1.00.
  Scenario scen;
  Meteorology met;
  Profiles prof;
  SolarTables sol;
  Boundary boun;
  Emissions emis;
  RunControl control;
  CalcMismatch mismatch;
  // Copy of the report text from the latest Print, also filled when the run stopped part way.
  std::string summary;

  explicit SummaryOn(const std::string& options) : EnvOn(options) {
    scen.title = "Full scenario";
    // Calc is the run kind that prints no sun times, and calcmark 1 is what lets the mismatch
    // flags be reported; tests change either one to see the other behaviour.
    control.runkind = RunKind::Calc;
    control.calcmark = 1;
    // Eight hourly heights for the eight columns 800 to 1500 of the mixing table in
    // kDilutionCurve; the two must be changed together.
    const float heights[] = {510, 520, 540, 570, 600, 620, 630, 630};
    for (int k = 1; k <= 8; ++k) prof.mixhour[k] = heights[k - 1];
  }
  // Reads the next option: BOUN, EMIS or MASS.
  void Read() {
    std::string stop = Option([&] {
      if (r.curword == "BOUN") {
        ReadBoun(r, boun, mech, control);
      } else {
        // Both words share one reader, so the mode has to be taken from the option word before
        // ReadEmis moves on through the text. ReadEmis also receives the mixing height as it is
        // now; changing met.mixinit later does not reach it.
        control.emismode = r.curword == "MASS" ? EmisMode::Mass : EmisMode::Emis;
        ReadEmis(r, emis, met.mixinit, control);
      }
    });
    // A failed ASSERT leaves only this function, not the calling test, and it compiles only
    // because Read returns void. Print returns its stop text instead, so that tests can compare
    // it.
    ASSERT_EQ(stop, "") << console_text;
  }
  std::string Print() {
    // Emptying both texts lets a test call Print repeatedly and compare just the newest output;
    // messages from reading the options are dropped here too.
    report_text.clear();
    console_text.clear();
    std::string stop = Run([&] {
      const SummaryInputs in{scen, met, prof, sol, mech, boun, control, mismatch};
      PrintInputs(report, r, in, emis);
      // Coding sits between the two printing calls: a group that cannot be coded stops the run
      // with the levels already in the report and no emission table. It also turns masses into
      // fractions at the current pressure, so it must come before the tables that show them.
      PrepareEmissions(report, r, mech, control.emismode, met.pressure, emis);
      PrintEmissionInputs(report, r, in, emis);
    });
    summary = report_text;
    return stop;
  }
  bool Has(const std::string& block) const { return summary.find(block) != std::string::npos; }
};

// The three REAC numbers per species are the initial, aloft and surface fractions, and each sums
// to 1 over the two species, as in 0.75 + 0.25. NOX and CO aloft are not given, so they print as
// 0.000. The text holds two options and therefore needs two Read calls.
const std::string kFullOptions =
    "BOUN; REAC=ALKA,0.75,0.6,0.7,ETHE,0.25,0.4,0.3;\n"
    "  TRAN=O3SU=0.04,VOCS=0.1,NOXS=0.01,COSU=0.5,O3AL=0.06,VOCA=0.05;\n"
    "  INIT=HNO3,0.001; ALOF=PAN,0.0005; CDEP=O3,0.5;<\n"
    "EMIS=3,[VOC,0.1,0.2,0.3,NOX,0.05,0.05,0.05;<\n";

// The title is padded to 72 columns and must match the one set in the constructor; the place, date
// and times are those of a default Scenario.
const std::string kPlace = "\n\n" + Pad("Full scenario", 72) +
                           "\n\n\nPHOTOLYTIC Rate Constants Calculated for\n\n"
                           "         Los Angeles, CA         \n\n"
                           " Latitude      34.058\n"
                           " Longitude    118.250\n"
                           " Time Zone     7\n\n"
                           " Date         6     21   1990\n"
                           " Time         800   TO   1800     Local Daylight Time\n";

const std::string kDilutionCurve =
    "\n\nDILUTION Determined from the Following\n\n"
    " Inversion Heights     Initial   510.     Final       630.\n"
    " Timing                Start     800.     Stop       1500.\n"
    "\n\nMIXING Heights (at time =)\n\n"
    " Hour      800     900    1000    1100    1200    1300    1400    1500\n"
    " Height   510.0   520.0   540.0   570.0   600.0   620.0   630.0   630.0\n";

// Stops after the column headings, because either the species rows or, without hydrocarbons, the
// ratios follow directly.
const std::string kReactivities =
    "\n\nVOC REACTIVITY Fractions\n\n"
    "             Initial     Transport     \n"
    "     VOC     Emitted   Aloft  Surface\n";

const std::string kRatios =
    "\n    NO2/NOx Ratios:\n\n"
    "    Initial emitted surface mix = 0.25\n"
    "    Transported surface mixture = 1.00\n"
    "    Transported aloft mixture   = 1.00\n"
    "    Hourly emissions            = 0.05\n\n";

// The one test that compares the whole summary, so block order, blank lines and column widths are
// pinned here; the others look for single blocks.
TEST(PrintInputs, FullScenarioFollowsItsLayouts) {
  SummaryOn in(kFullOptions);
  in.Read();
  in.Read();
  // EMIS gives fractions of the initial level, so the mass table needs these levels. VOC in hour
  // 1: 0.1 * 1.0 * 510 * 14.5 / 24.45 = 30.2; NOX: 0.05 * 0.1 * 510 * 46 / 24.45 = 4.8.
  in.emis.emislevel[1] = 1.0f;  // the CALC levels
  in.emis.emislevel[2] = 0.1f;
  ASSERT_EQ(in.Print(), "") << in.console_text;
  // A deposition row holds ten hours, so hours 11 and 12 wrap to a second line indented by
  // fourteen blanks, in the heading and in the rates alike.
  const std::string fourteen(14, ' ');
  std::string rates;
  for (int i = 0; i < 10; ++i) rates += " 0.500";
  std::string expected =
      kPlace + kDilutionCurve + "\n\nPRESSURE    1.00  Atmosphere\n" + kReactivities +
      "\n"
      "     ALKA    0.750    0.600    0.700\n"
      "     ETHE    0.250    0.400    0.300\n" +
      kRatios +
      "\n\nTRANSPORTED CONCENTRATIONS\n"
      "\n SURFACE      O3  = 0.040    VOC = 0.100    NOX = 0.010    CO  = 0.500  PPM\n"
      "\n SURFACE      HNO3= 0.00100  PPM\n"
      "\n ALOFT        O3  = 0.060    VOC = 0.050    NOX = 0.000    CO  = 0.000  PPM\n"
      "\n ALOFT        PAN = 0.00050  PPM\n"
      "\n\n\nEMISSIONS Fractions\n"
      "   (Ratioed to initial concentrations for INITIAL MIXING HEIGHT and 298.15 K)\n\n"
      "          Hour     1     2     3\n"
      "Species\n\n"
      "  VOC          0.100 0.200 0.300\n"
      "  NOX          0.050 0.050 0.050\n"
      "\n\nMASS EMISSIONS\n"
      "   (kg/km**2 at 298.15 K)\n\n"
      "          Hour     1     2     3\n"
      "Species\n\n"
      "  VOC           30.2  60.5  90.7\n"
      "  NOX            4.8   4.8   4.8\n"
      "\n\nSURFACE DEPOSITION Rates (cm/sec)\n\n"
      " Species  Hour     1     2     3     4     5     6     7     8     9    10\n" +
      fourteen + "    11    12\n" + "  O3      Rate" + rates + "\n" + fourteen + " 0.500 0.500\n";
  EXPECT_EQ(in.summary, expected);
  EXPECT_EQ(in.console_text, "");
  // VOC and NOX get reserved codes, unlike a single species, whose code is its index in
  // mech.spname.
  EXPECT_EQ(in.emis.emisspec[1], vocspec);
  EXPECT_EQ(in.emis.emisspec[2], noxspec);
}

TEST(PrintInputs, SunTimesOnlyForDravAndMaxtRuns) {
  SummaryOn in("");
  in.sol.solarnoon = 1257.6f;
  in.sol.sunrise = 542.9f;
  in.sol.sunset = 2008.2f;
  ASSERT_EQ(in.Print(), "");
  EXPECT_EQ(in.summary.rfind(kPlace + kDilutionCurve, 0), 0u);
  in.control.runkind = RunKind::Timed;
  ASSERT_EQ(in.Print(), "");
  EXPECT_EQ(in.summary.rfind(kPlace +
                                 " Solar Noon   1257\n"
                                 " Sunrise       542\n"
                                 " Sunset       2008\n" +
                                 kDilutionCurve,
                             0),
            0u)
      << in.summary;
}

// Each block runs on into the heading that follows it, which also proves that nothing is printed
// in between.
TEST(PrintInputs, MeteorologyBlocks) {
  struct Case {
    const char* what;
    void (*set)(Meteorology&);
    std::string block;
  } cases[] = {
      {"hourly mixing heights",
       [](Meteorology& m) {
         // These heights are headed by hours counted from the start, 0 to 3, whereas the
         // temperature and water tables use clock times.
         m.nmixi = 4;
         const float h[] = {400, 600, 800, 900};
         for (int i = 1; i <= 4; ++i) m.mixitab[i] = h[i - 1];
       },
       "\n\nDILUTION Determined from the Following \n\nInversion Heights (at time =)\n\n"
       " Hour        0       1       2       3\n"
       " Height   400.0   600.0   800.0   900.0\n\n\nPRESSURE"},
      // DILUTION after MIXING switches the table off and the curve is what is used.
      {"table switched off",
       [](Meteorology& m) {
         // Only the second height is set. With the first left at its default the table counts as
         // off, although nmixi is still 4.
         m.nmixi = 4;
         m.mixitab[2] = 600.0f;
       },
       kDilutionCurve + "\n\nPRESSURE"},
      {"temperatures",
       [](Meteorology& m) {
         // The span sets the number of columns: 120 minutes give 120 / 60 + 1 = 3, so the last two
         // of the five stored values must not appear.
         m.ntemp = 3;
         m.tempspan = 120.0f;
         for (int i = 1; i <= 5; ++i) m.temptab[i] = 280.0f + 10.0f * i;
       },
       "\n\nTEMPERATURE (at time =)\n\n Hour      800     900    1000\n"
       " TEMP     290.0   300.0   310.0\n\n\nPRESSURE"},
      // A later MET option without TEMP leaves the table of the earlier one in force.
      {"temperatures kept",
       [](Meteorology& m) {
         // No count is available here, so the columns can come only from the span: 60 / 60 + 1 = 2
         // of the four stored values.
         m.ntemp = -1;
         m.tempspan = 60.0f;
         for (int i = 1; i <= 4; ++i) m.temptab[i] = 280.0f + 10.0f * i;
       },
       "\n\nTEMPERATURE (at time =)\n\n Hour      800     900\n"
       " TEMP     290.0   300.0\n\n\nPRESSURE"},
      {"pressure", [](Meteorology& m) { m.pressure = 0.95f; },
       "\n\nPRESSURE    0.95  Atmosphere\n\n\nVOC"},
      {"constant water", [](Meteorology& m) { m.watertab[1] = 20000.0f; },
       "Atmosphere\n\n\nConstant WATER Concentration =   20000. (ppm)\n\n\nVOC"},
      {"water table",
       [](Meteorology& m) {
         m.nwater = 2;
         m.watertab[1] = 15000.0f;
         m.watertab[2] = 16000.0f;
       },
       "Atmosphere\n\n\nWATER Concentrations (at time =)\n\n Hour      800     900\n"
       " ppm     15000.  16000.\n\n\nVOC"},
      {"humidities",
       [](Meteorology& m) {
         m.nwater = 2;
         m.watertab[1] = 15000.0f;
         m.watertab[2] = 14000.0f;
         // Humidities add a table of their own after the water concentrations and do not replace
         // them.
         m.rhtab[1] = 50.0f;
         m.rhtab[2] = 45.0f;
       },
       " ppm     15000.  14000.\n\n\nRELATIVE HUMIDITY (at time =)\n\n"
       " Hour      800     900\n RH (%)    50.0    45.0\n\n\nVOC"},
  };
  for (const Case& c : cases) {
    // A fresh fixture per case keeps one case's settings out of the next.
    SummaryOn in("");
    c.set(in.met);
    ASSERT_EQ(in.Print(), "") << c.what;
    EXPECT_TRUE(in.Has(c.block)) << c.what << "\n" << in.summary;
  }
  // The default scenario has neither temperatures nor water.
  SummaryOn in("");
  ASSERT_EQ(in.Print(), "");
  EXPECT_FALSE(in.Has("TEMPERATURE"));
  EXPECT_FALSE(in.Has("WATER"));
  EXPECT_TRUE(in.Has(kDilutionCurve + "\n\nPRESSURE    1.00  Atmosphere\n" + kReactivities));
}

TEST(PrintInputs, NoHydrocarbonsAndNoEmissionsOrDeposition) {
  SummaryOn in("");
  // Set after the mechanism was read, so its species are still there but none counts as a
  // hydrocarbon. The notice comes after the ratios, not in place of them.
  in.mech.nhcspecie = 0;
  ASSERT_EQ(in.Print(), "");
  EXPECT_TRUE(in.Has(kReactivities + kRatios +
                     "THERE ARE NO HYDROCARBONS IN THE MECHANISM\n"
                     "\n\nTRANSPORTED CONCENTRATIONS\n"))
      << in.summary;
  // Without aloft levels, emissions or deposition the summary ends with the surface levels.
  EXPECT_EQ(in.summary.substr(in.summary.size() - 6), "  PPM\n");
  EXPECT_FALSE(in.Has("ALOFT"));
  EXPECT_FALSE(in.Has("EMISSIONS"));
  EXPECT_FALSE(in.Has("DEPOSITION"));
}

TEST(PrintInputs, EmissionRowsTakeTwoDecimalsAboveNinePointNineNine) {
  // One value above 9.99 switches its whole row, so 0.2 prints as 0.20 beside 10.50, while the NOX
  // row with exactly 9.99 keeps three decimals. Columns are six wide, and 10.500 would fill one
  // and touch its neighbour.
  SummaryOn in("EMIS=2,[VOC,10.5,0.2,NOX,9.99,0.2;<");
  in.Read();
  ASSERT_EQ(in.Print(), "");
  EXPECT_TRUE(in.Has("Species\n\n  VOC          10.50  0.20\n  NOX          9.990 0.200\n"))
      << in.summary;
}

TEST(PrintInputs, MassTablesWithTheLevelsTheyWereConvertedWith) {
  // In a MASS group the first number is the initial level and the rest are hourly masses; the
  // bracket gives the molecular weight. VOC in hour 1: 100 * 24.45 / (14.5 * 510 * 2.0) = 0.165.
  SummaryOn in("MASS=2,[VOC,2.0,100.,200.,NOX[46.0],0.2,10,20, HCHO[30.0],0.01,5,5;<");
  in.Read();
  in.mismatch.vocmismatch = true;
  // The expected 0.165 still rests on the 510 in force when MASS was read; a conversion with 600
  // would give 0.141.
  in.met.mixinit = 600.0f;  // a later MET option: the masses stay as they were read
  ASSERT_EQ(in.Print(), "") << in.console_text;
  // No BOUN option was read: this level is the 0.01 of the MASS group itself.
  EXPECT_TRUE(in.Has("\n SURFACE      HCHO= 0.01000  PPM\n\n\n\nEMISSIONS Fractions\n"))
      << in.summary;
  EXPECT_TRUE(
      in.Has("          Hour     1     2\n"
             "Species   M.W.\n\n"
             "  VOC    14.50 0.165 0.331\n"
             "  NOX    46.00 0.052 0.104\n"
             "  HCHO   30.00 0.799 0.799\n"
             "\n\nMASS EMISSIONS\n"
             "   (kg/km**2 at 298.15 K)\n"
             "   (converted into fractions at  1.00 atm)\n\n"
             "          Hour     1     2\n"
             "Species\n\n"
             "  VOC          100.0 200.0\n"
             "  NOX           10.0  20.0\n"
             "  HCHO           5.0   5.0\n"
             "\n\nMASS Emissions Option Used.  The concentrations used to convert mass "
             "emissions\ninto emissions fractions were:\n\n"
             "    VOC  =    2.000 ** WARNING **   This value differs from value in CALC "
             "input\n"
             "    NOX  =    0.200\n"
             "    HCHO =    0.010\n"))
      << in.summary;
  EXPECT_EQ(in.console_text,
            " *** WARNING ***    CALC VOC  differs from the value used in MASS option.\n");
  EXPECT_EQ(in.emis.emisspec[1], vocspec);
  EXPECT_EQ(in.emis.emisspec[2], noxspec);
  EXPECT_EQ(in.mech.spname[in.emis.emisspec[3]], "HCHO");

  // Outside a CALC the flags are not reported; a fraction above 9.99 takes the two-decimal row.
  in.control.calcmark = 0;
  in.mismatch = {true, true, true};
  // Group 3 is HCHO and the second index is the hour. The value outlasts the coding inside Print
  // because the pressure is unchanged since the last conversion; a new pressure would compute the
  // fractions afresh from the masses.
  in.emis.emisval[3][1] = 12.0f;
  ASSERT_EQ(in.Print(), "");
  EXPECT_TRUE(in.Has("  HCHO  30.00  12.00  0.80\n")) << in.summary;
  EXPECT_TRUE(in.Has("    VOC  =    2.000\n    NOX  =    0.200\n"));
  EXPECT_EQ(in.console_text, "");
}

// A calculation converts the masses at the pressure in force, given before or after MASS: the
// fractions grow by 1/P, the masses print as read, and the table names the pressure.
TEST(PrintInputs, MassTablesAtThePressureInForce) {
  SummaryOn in("MASS=2,[VOC,2.0,100.,200.,NOX[46.0],0.2,10,20;<");
  in.Read();
  in.met.pressure = 0.77f;
  ASSERT_EQ(in.Print(), "") << in.console_text;
  EXPECT_TRUE(in.Has("PRESSURE    0.77  Atmosphere")) << in.summary;
  EXPECT_TRUE(
      in.Has("Species   M.W.\n\n"
             "  VOC    14.50 0.215 0.429\n"
             "  NOX    46.00 0.068 0.135\n"
             "\n\nMASS EMISSIONS\n"
             "   (kg/km**2 at 298.15 K)\n"
             "   (converted into fractions at  0.77 atm)\n\n"
             "          Hour     1     2\n"
             "Species\n\n"
             "  VOC          100.0 200.0\n"
             "  NOX           10.0  20.0\n"))
      << in.summary;
  // 2445 / 14790 = 0.1653 at 1 atm, and divided by 0.77 this is 0.2147, printed as 0.215. Back at
  // 1 atm the row must read 0.165 again, which fails if the new conversion starts from the old
  // fractions.
  EXPECT_FLOAT_EQ(in.emis.emisval[1][1], 100.0f * 24.45f / (14.5f * 510.0f * 2.0f) / 0.77f);

  // A later calculation at another pressure converts again, from the masses.
  in.met.pressure = 1.0f;
  ASSERT_EQ(in.Print(), "");
  EXPECT_TRUE(in.Has("  VOC    14.50 0.165 0.331\n")) << in.summary;
  EXPECT_TRUE(in.Has("   (converted into fractions at  1.00 atm)\n")) << in.summary;

  // EMIS data have no conversion to name.
  SummaryOn emis("EMIS=1,[CO,0.1;<");
  emis.Read();
  emis.met.pressure = 0.77f;
  ASSERT_EQ(emis.Print(), "");
  EXPECT_TRUE(emis.Has("MASS EMISSIONS\n   (kg/km**2 at 298.15 K)\n\n          Hour"))
      << emis.summary;
  EXPECT_FALSE(emis.Has("converted into"));
}

TEST(PrintInputs, MismatchWarningsNameTheirCalcLevel) {
  SummaryOn in("MASS=1,[NOX,0.2,10,CO,1.0,5;<");
  in.Read();
  // All three flags are set, but VOC is no group of this MASS option, so only NOX and CO are
  // warned about.
  in.mismatch = {true, true, true};
  ASSERT_EQ(in.Print(), "");
  EXPECT_EQ(in.console_text,
            " *** WARNING ***    CALC NOx  differs from the value used in MASS option.\n"
            " *** WARNING ***    CALC CO   differs from the value used in MASS option.\n");
  EXPECT_TRUE(in.Has("    CO   =    1.000 ** WARNING **"));
  EXPECT_EQ(in.mech.spname[in.emis.emisspec[2]], "CO");
}

TEST(PrintInputs, MassEmissionsOfEmisOnlyInSingleCalculations) {
  for (HeadCode headcode : {HeadCode::None, HeadCode::Isop, HeadCode::Drav, HeadCode::DravVocl,
                            HeadCode::VocTable, HeadCode::NoxTable, HeadCode::CoTable}) {
    const int code = static_cast<int>(headcode);
    // Both options are in the text, but the first Read takes only EMIS; MASS is read after the
    // first Print and switches the mode, after which the mass table appears under every head code
    // tried.
    SummaryOn in("EMIS=1,[CO,0.1;<\nMASS=1,[CO,1.0,5;<");
    in.Read();
    in.control.headcode = headcode;
    ASSERT_EQ(in.Print(), "");
    EXPECT_TRUE(in.Has("EMISSIONS Fractions"));
    EXPECT_EQ(in.Has("MASS EMISSIONS"), headcode == HeadCode::None) << code;
    in.Read();
    ASSERT_EQ(in.Print(), "");
    EXPECT_TRUE(in.Has("MASS EMISSIONS")) << code;
  }
}

// A group that cannot be coded stops the run after the levels, before the emission tables: a
// duplicate name in the coding, a name that is no species already where the levels name it.
TEST(PrintInputs, EmissionGroupsThatCannotBeCodedStopAfterTheLevels) {
  {
    SummaryOn in("EMIS=1,[CO,0.1,VOC,0.1,CO,0.2;<");
    in.Read();
    EXPECT_EQ(in.Print(),
              "ERROR in Emissions listing\n Err: cmd.INP line 5: the emission group \"CO\" is "
              "given twice");
    EXPECT_EQ(in.console_text, " Duplicate emission species names\n");
    // The report must end with the levels and the error line, which shows that no emission table
    // was begun.
    const std::string tail = "PPM\n Duplicate emission species names\n";
    EXPECT_EQ(in.summary.substr(in.summary.size() - tail.size()), tail);
  }
  {
    // This stops earlier than the duplicate: the levels of MASS groups are printed by species
    // name, so PrintInputs itself meets XYZ and the coding call is never reached.
    SummaryOn in("MASS=1,[XYZ[30],0.01,5;<");
    in.Read();
    EXPECT_EQ(in.Print(),
              " Error finding specie number\n Err: cmd.INP line 5: MASS group: \"XYZ\" is not a "
              "species of the mechanism");
    EXPECT_EQ(in.console_text.rfind("  Error: Tried to read unknown specie: XYZ \n", 0), 0u);
    EXPECT_TRUE(in.summary.ends_with("PPM\n")) << in.summary;
  }
}

// The summary itself codes nothing: without the coding call the codes stay as they were.
TEST(PrintInputs, TheSummaryLeavesTheEmissionCodesAlone) {
  SummaryOn in("MASS=1,[HNO3[63],0.01,5,CO[28],1.0,5;<");
  in.Read();
  // Reading may already have set codes, so they are zeroed; any coding done by the two printing
  // calls would then show. Print cannot be used here because it codes the groups.
  in.emis.emisspec[1] = 0;
  in.emis.emisspec[2] = 0;
  ASSERT_EQ(in.Run([&] {
    const SummaryInputs s{in.scen, in.met, in.prof, in.sol, in.mech, in.boun, in.control, {}};
    PrintInputs(in.report, in.r, s, in.emis);
    PrintEmissionInputs(in.report, in.r, s, in.emis);
  }),
            "");
  EXPECT_EQ(in.emis.emisspec[1], 0);
  EXPECT_EQ(in.emis.emisspec[2], 0);
  EXPECT_NE(in.report_text.find("EMISSIONS Fractions"), std::string::npos);
}

TEST(PrintInputs, DepositionColumnsStayWithinTheStoredSlots) {
  struct Case {
    std::int32_t startclock, endclock;
    int columns;
  } cases[] = {
      {800, 1900, 12},
      {0, 3100, 26},    // more hours than a group holds
      {2200, 700, 10},  // past midnight
  };
  for (const Case& c : cases) {
    SummaryOn in("BOUN; DEPO=2,[O3,0.5,0.25;<");
    in.Read();
    in.scen.startclock = c.startclock;
    in.scen.endclock = c.endclock;
    ASSERT_EQ(in.Print(), "");
    std::size_t at = in.summary.find(" Species  Hour ");
    ASSERT_NE(at, std::string::npos);
    std::string table = in.summary.substr(at);
    std::string last = " " + std::to_string(c.columns);
    // The last expected hour number must end a line and the next number must appear nowhere, which
    // fixes the column count from both sides.
    EXPECT_NE(table.find(last + "\n"), std::string::npos) << c.columns << "\n" << table;
    EXPECT_EQ(table.find(" " + std::to_string(c.columns + 1)), std::string::npos) << table;
    // Two DEPO rates were given; the hours after them print as 0.000 and do not repeat the last
    // rate.
    EXPECT_NE(table.find("  O3      Rate 0.500 0.250 0.000"), std::string::npos) << table;
  }
}

}  // namespace
