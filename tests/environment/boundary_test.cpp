/*
 * Feeds BOUN option text to ReadBoun and checks the Boundary it fills, the flag it sets in
 * RunControl and the text it writes to the console and the report. A BounOn holds the text
 * together with the state, and a call of Boun() reads the next option from where the last one
 * ended. The result is an empty string for an option that was taken, or else the stop message.
 * Because the same Boundary serves several calls, the tests can tell what an option replaces from
 * what it leaves standing. Lists and tables are indexed from 1.
 */
#include "environment/boundary.h"

#include <gtest/gtest.h>

#include <string>

#include "environment/env_on.h"

namespace {

// boun and control live as long as the object, not as long as one option, so values left by an
// earlier option are still there when the next is read. Tests that need a fresh start build a new
// BounOn.
struct BounOn : EnvOn {
  Boundary boun;
  RunControl control;
  explicit BounOn(const std::string& options) : EnvOn(options) {}
  // Takes one option per call, in the order of the text. A test with three options must call this
  // three times, and a skipped call would shift every later check to the wrong option.
  std::string Boun() {
    return Option([&] { ReadBoun(r, boun, mech, control); });
  }
};

// The label goes in as given, so the caller keeps its width: " ALOFT " carries a blank on both
// sides to be as wide as the seven letters of INITIAL and SURFACE.
std::string Warning(const std::string& label) {
  return " WARNING!  Reactivity fractions for " + label +
         " total to less than 1.00.\n     This program will partition the missing mass into "
         "nonreactive VOC\n";
}

// Builds the limit message with its padded columns: what is right-aligned in 12, the limit in 3
// and name in 20. "DEPO hours" has 10 characters and gets 2 blanks, 25 gets 1, and "maxdepohours"
// gets 8. The texts must not be longer than their columns, because the unsigned subtraction would
// wrap and std::string would throw.
std::string ListLimit(const std::string& what, int limit, const std::string& name) {
  std::string lim = std::to_string(limit);
  return " ERROR--> Too many " + std::string(12 - what.size(), ' ') + what +
         "requested.  Current limit is " + std::string(3 - lim.size(), ' ') + lim +
         "\n Either limit request or recompile and increase" + std::string(20 - name.size(), ' ') +
         name + "\n";
}

std::string Pairs(int n) {
  return Repeat(n, [](int) { return std::string("PAN,0.001"); });
}

// The reactivity cases each push just one of the three sums to 0.6 + 0.5 = 1.1, past the tolerated
// 1.01, and leave the other two at 1.0, so the message must name the right table.
TEST(ReadBoun, EveryMessageStopsWithItsLines) {
  // Ends just before the quoted word, so that a case can append the word it typed. Names must
  // match in full and in case: o3su and O3S are both refused where O3SU is taken.
  const std::string kTranTakes =
      " Err: cmd.INP line 5: BOUN TRAN takes O3SU, O3AL, VOCS, VOCA, NOXS, NOXA, COSU, COAL, not ";
  const std::string unknown = "  Error: Tried to read unknown specie: XYZ \n";
  // The stop text is compared in full, the console according to whole. Where whole is false and
  // console is empty, the comparison is between two empty strings, so such a case does not check
  // the console.
  struct Case {
    std::string text, console, stop;
    bool whole = true;  // the console holds these lines only; else they start it
  } cases[] = {
      {"BOUN; FOO=1;<", " Bad command in BOUNDARY, word was FOO \n",
       "ERROR - Check input file\n Err: cmd.INP line 5: BOUN takes REAC, IFR..., EFR..., TRAN, "
       "ALOF, INIT, DEP..., CDE..., CON..., not \"FOO\""},
      {"BOUN; REAC=XYZ,1,0,0;<", "  No REAC data in BOUN for XYZ \n",
       " ERROR in BOUN option - also check MIX in MECH\n Err: cmd.INP line 5: BOUN REAC (the CNUM "
       "species of the mechanism) takes ALKA, ETHE, not \"XYZ\""},
      {"BOUN; REAC=ALKA,0.6,0.5,0.5,ETHE,0.5,0.5,0.5;<", "",
       " ERROR - INITIAL reactivities total over 1.00\n Err: cmd.INP line 5: the INITIAL fractions "
       "of BOUN REAC total 1.1; at most 1.01 is taken for 1"},
      {"BOUN; REAC=ALKA,0.5,0.6,0.5,ETHE,0.5,0.5,0.5;<", "",
       " ERROR - ALOFT reactivities total over 1.00\n Err: cmd.INP line 5: the ALOFT fractions of "
       "BOUN REAC total 1.1; at most 1.01 is taken for 1"},
      {"BOUN; REAC=ALKA,0.5,0.5,0.6,ETHE,0.5,0.5,0.5;<", "",
       " ERROR - SURFACE reactivities total over 1.00\n Err: cmd.INP line 5: the SURFACE fractions "
       "of BOUN REAC total 1.1; at most 1.01 is taken for 1"},
      {"BOUN; IFR=0.1,<", "",
       "Err: Missing ; after INIT FRAC in BOUN\n Err: cmd.INP line 5: the fraction ends with ;, "
       "not \",\""},
      {"BOUN; EFRAC=0.1,<", "",
       "Err: Missing ; after EMIS FRAC in BOUN\n Err: cmd.INP line 5: the fraction ends with ;, "
       "not \",\""},
      {"BOUN; TRAN=O3AL=0.06,o3su=0.1;<", " Word read was o3su\n",
       " Err reading names in BOUN/TRAN option\n" + kTranTakes + "\"o3su\""},
      // DRAV FUTURE's short names are not TRAN's.
      {"BOUN; TRAN=O3S=0.04;<", " Word read was O3S \n",
       " Err reading names in BOUN/TRAN option\n" + kTranTakes + "\"O3S\""},
      // A value after a blank instead of its delimiter would be misread.
      {"BOUN; IFRAC 0.2;<", "", " Err: cmd.INP line 5: IFRAC needs = before its value: IFRAC=0.2"},
      {"BOUN; TRAN=O3SU 0.04;<", "",
       " Err: cmd.INP line 5: O3SU needs = before its value: O3SU=0.04"},
      {"BOUN; INIT=PAN .001;<", "", " Err: cmd.INP line 5: PAN needs , before its value: PAN,.001"},
      {"BOUN; CDEP=O3 0.5;<", "", " Err: cmd.INP line 5: O3 needs , before its value: O3,0.5"},
      {"BOUN; INIT=PAN,0.1,H2O,1;<", "",
       " ERR:  Cannot INIT H2O - Use either BACK or MET\n Err: cmd.INP line 5: BOUN INIT cannot "
       "give H2O"},
      {"BOUN; INIT=NOX,0.1;<", "",
       " ERR:  Cannot INIT NOx - Use BOUN/TRAN\n Err: cmd.INP line 5: BOUN INIT cannot give NOX"},
      {"BOUN; INIT=VOC,0.1;<", "",
       " ERR:  Cannot INIT VOC - Use BOUN/TRAN\n Err: cmd.INP line 5: BOUN INIT cannot give VOC"},
      {"BOUN; INIT=O3,0.1;<", "",
       " ERR:  Cannot INIT O3 - Use BOUN/TRAN\n Err: cmd.INP line 5: BOUN INIT cannot give O3"},
      {"BOUN; INIT=CO,0.1;<", "",
       " ERR:  Cannot INIT CO - Use BOUN/TRAN\n Err: cmd.INP line 5: BOUN INIT cannot give CO"},
      {"BOUN; ALOF=XYZ,0.1;<", unknown,
       " Error finding specie number\n Err: cmd.INP line 5: BOUN ALOF: \"XYZ\" is not a species of "
       "the mechanism",
       false},
      {"BOUN; DEPO=1,[XYZ,0.1;<", unknown,
       " Error finding specie number\n Err: cmd.INP line 5: BOUN deposition group: \"XYZ\" is not "
       "a species of the mechanism",
       false},
      {"BOUN; CDEP=XYZ,0.1;<", unknown,
       " Error finding specie number\n Err: cmd.INP line 5: BOUN deposition group: \"XYZ\" is not "
       "a species of the mechanism",
       false},
      // A number that does not read names its entry.
      {"BOUN; TRAN=O3AL=0.0E;<", "",
       " Error reading number in GetReal\n Err: cmd.INP line 5: BOUN TRAN O3AL: \"0.0E\" is not "
       "a number",
       false},
      {"BOUN; DEPO=2,[O3,0.5,x;<", "",
       " Error reading number in GetReal\n Err: cmd.INP line 5: BOUN DEPO O3(2): \"x\" is not a "
       "number",
       false},
      {"BOUN; DEPO=3,[O3,0.5,0.6;<", "",
       " ERR: In DEPO, \";\" before last hour\n Err: cmd.INP line 5: BOUN DEPO O3 has 2 of its 3 "
       "hourly values"},
      {"BOUN; DEPO=1.5,[O3,0.5,0.5;<", "",
       " ERR: In DEPO, hours must be 1 or more\n Err: cmd.INP line 5: BOUN DEPO hours 1.5 is no "
       "count: a whole number, 1 or more"},
      {"BOUN; DEPO=0,[O3;<", "  Hours read were 0\n",
       " ERR: In DEPO, hours must be 1 or more\n Err: cmd.INP line 5: BOUN DEPO hours 0 is no "
       "count: a whole number, 1 or more"},
      {"BOUN; DEPO=26,[O3,0.5;<", ListLimit("DEPO hours", 25, "maxdepohours"),
       " *** Array overflow ***\n Err: cmd.INP line 5: more DEPO hours than the limit of 25"},
      {"BOUN; DEPO=1,[" + Repeat(11, [](int) { return std::string("O3,0.5"); }) + ";<",
       ListLimit("DEPO + CDEP", 10, "maxdeposspecie"),
       " *** Array overflow ***\n Err: cmd.INP line 7: more DEPO + CDEP than the limit of 10"},
      {"BOUN; CONST=" + Repeat(11, [](int) { return std::string("NO2,0.1"); }) + ";<",
       ListLimit("DEPO + CDEP", 10, "maxdeposspecie"),
       " *** Array overflow ***\n Err: cmd.INP line 7: more DEPO + CDEP than the limit of 10"},
      {"BOUN; INIT=" + Pairs(66) + ";<", ListLimit("INIT specie", 65, "maxinitspecie"),
       " *** Array overflow ***\n Err: cmd.INP line 18: more INIT specie than the limit of 65"},
      {"BOUN; ALOF=" + Pairs(21) + ";<", ListLimit("ALOF specie", 20, "maxaloftspecie"),
       " *** Array overflow ***\n Err: cmd.INP line 9: more ALOF specie than the limit of 20"},
  };
  for (const Case& c : cases) {
    // A new object for each case keeps counts and console text of one stop out of the next.
    BounOn in(c.text);
    EXPECT_EQ(in.Boun(), c.stop) << c.text;
    EXPECT_EQ(c.whole ? in.console_text : in.console_text.substr(0, c.console.size()), c.console)
        << c.text;
    // The counts are looked at after the stop too: the entry that goes over a limit must not be
    // counted, so 66 INIT pairs may leave ninit at 65 at most.
    EXPECT_LE(in.boun.ninit, maxinitspecie);
    EXPECT_LE(in.boun.naloft, maxaloftspecie);
    EXPECT_LE(in.boun.ndepo, maxdeposspecie);
  }
}

// The message repeats the number as typed (2.0E6, not 2000000) and gives its position in brackets
// where an entry has several. ALKA,1.0,0.5,-0.5 stops at (3), which shows that the upper bound 1
// itself is allowed. Deposition is checked in the cm/s of the input, before its conversion, so 36
// is refused although stored values may be larger than 10.
TEST(ReadBoun, ValuesOutsideTheirRangesStop) {
  // The option follows the four lines of the mechanism.
  const std::string at = " Err: cmd.INP line 5: BOUN ";
  struct Case {
    std::string text, stop;
  } cases[] = {
      {"BOUN; REAC=ALKA,1.2,0.5,0.5;<", "REAC ALKA(1)=1.2 is out of range: allowed 0 to 1"},
      {"BOUN; REAC=ALKA,1.0,0.5,-0.5;<", "REAC ALKA(3)=-0.5 is out of range: allowed 0 to 1"},
      {"BOUN; IFR=-0.1;<", "IFR=-0.1 is out of range: allowed 0 to 1"},
      {"BOUN; EFR=1.5;<", "EFR=1.5 is out of range: allowed 0 to 1"},
      {"BOUN; TRAN=O3AL=50;<", "TRAN O3AL=50 is out of range: allowed 0 to 1 ppm"},
      {"BOUN; TRAN=VOCS=-1;<", "TRAN VOCS=-1 is out of range: allowed 0 to 100 ppmC"},
      {"BOUN; TRAN=NOXA=11;<", "TRAN NOXA=11 is out of range: allowed 0 to 10 ppm"},
      {"BOUN; TRAN=COSU=-0.5;<", "TRAN COSU=-0.5 is out of range: allowed 0 to 100 ppm"},
      {"BOUN; INIT=PAN,-0.001;<", "INIT PAN=-0.001 is out of range: allowed 0 to 1000000 ppm"},
      {"BOUN; ALOF=PAN,2.0E6;<", "ALOF PAN=2.0E6 is out of range: allowed 0 to 1000000 ppm"},
      {"BOUN; DEPO=2,[O3,0.5,-0.5;<", "DEPO O3(2)=-0.5 is out of range: allowed 0 to 10 cm/s"},
      {"BOUN; CDEP=NO2,0.1,O3,36;<", "CDEP O3=36 is out of range: allowed 0 to 10 cm/s"},
  };
  for (const Case& c : cases) {
    BounOn in(c.text);
    EXPECT_EQ(in.Boun(), at + c.stop) << c.text;
  }
}

TEST(ReadBoun, ReactivitiesFillTheirTablesAndSetHavereac) {
  BounOn in("BOUN; REAC=ALKA,0.5,0.2,0.3,ETHE,0.5,0.8,0.7;<");
  ASSERT_EQ(in.Boun(), "");
  EXPECT_EQ(in.report_text, "");
  EXPECT_TRUE(in.control.havereac);
  EXPECT_FLOAT_EQ(in.boun.reacinit[1], 0.5f);
  EXPECT_FLOAT_EQ(in.boun.reacaloft[1], 0.2f);
  EXPECT_FLOAT_EQ(in.boun.reacsurf[1], 0.3f);
  EXPECT_FLOAT_EQ(in.boun.reacaloft[2], 0.8f);
  EXPECT_FLOAT_EQ(in.boun.reacsurf[2], 0.7f);
  // The reader is left on the < that closes the option, which is where the next call takes over.
  EXPECT_EQ(in.r.curchr, '<');
}

// A sum below 1 is only a warning: the option is still taken and havereac is set. The short sums
// here are 0.9 for initial, 0.4 for aloft and 0.6 for surface.
TEST(ReadBoun, TheFirstShortSumWarnsUnderItsOwnTableAndEndsTheChecks) {
  struct Case {
    std::string reac, report;
  } cases[] = {
      // The aloft sum of 1.5 is not looked at once the initial sum has warned.
      {"ALKA,0.4,0.5,0.5,ETHE,0.5,1.0,0.5", Warning("INITIAL")},
      {"ALKA,0.5,0.2,0.5,ETHE,0.5,0.2,0.5", Warning(" ALOFT ")},
      {"ALKA,0.5,0.5,0.5,ETHE,0.5,0.5,0.1", Warning("SURFACE")},
      // A species named twice counts twice.
      {"ALKA,0.5,0.5,0.5,ALKA,0.5,0.5,0.5", ""},
  };
  for (const Case& c : cases) {
    BounOn in("BOUN; REAC=" + c.reac + ";<");
    EXPECT_EQ(in.Boun(), "") << c.reac;
    EXPECT_EQ(in.report_text, c.report) << c.reac;
    EXPECT_TRUE(in.control.havereac);
  }
}

// The sums run on from one REAC to the next within an option but not across options. In the second
// option the initial sum is 0.5, which warns, then 1.0, which is fine; had the 1 of the first
// option been kept, it would have stopped at 1.5. In the third it is 0.5 and then 0.5 + 0.6 = 1.1,
// which stops.
TEST(ReadBoun, SumsStartAfreshWithEachOption) {
  BounOn in(
      "BOUN; REAC=ALKA,1,1,1;<\n"
      "BOUN; REAC=ETHE,0.5,0.5,0.5; REAC=ETHE,0.5,0.5,0.5;<\n"
      "BOUN; REAC=ETHE,0.5,0.5,0.5; REAC=ALKA,0.6,0.6,0.6;<");
  EXPECT_EQ(in.Boun(), "");
  EXPECT_EQ(in.Boun(), "");
  EXPECT_EQ(in.report_text, Warning("INITIAL"));  // the first REAC of the second option
  EXPECT_EQ(in.Boun(),
            " ERROR - INITIAL reactivities total over 1.00\n Err: cmd.INP line 7: the INITIAL "
            "fractions of BOUN REAC total 1.1; at most 1.01 is taken for 1");
}

TEST(ReadBoun, FractionsTransportAndInitialLevels) {
  BounOn in(
      "BOUN; IFR=0.1; EFRACTION=0.2; TRAN=O3AL=0.06,VOCA=0.1;\n"
      "  INIT=HNO3,0.001,PAN,0.0005;<\n"
      "BOUN; TRAN=O3SU=0.01,VOCS=0.02,NOXS=0.03,NOXA=0.04,COSU=0.5,COAL=0.6;\n"
      "  INIT=PAN,0.002;<\n"
      "BOUN; INIT=;<");
  ASSERT_EQ(in.Boun(), "");
  // A reference, not a copy, so the checks after the later calls see what those options changed.
  const Boundary& b = in.boun;
  EXPECT_FLOAT_EQ(b.initno2, 0.1f);
  EXPECT_FLOAT_EQ(b.initno, 0.9f);
  EXPECT_FLOAT_EQ(b.emisno2, 0.2f);
  EXPECT_FLOAT_EQ(b.emisno, 0.8f);
  EXPECT_FLOAT_EQ(b.o3aloft, 0.06f);
  EXPECT_FLOAT_EQ(b.vocaloft, 0.1f);
  EXPECT_EQ(b.o3surf, 0.0f);
  EXPECT_EQ(b.ninit, 2);
  EXPECT_EQ(b.initname[1], "HNO3");
  EXPECT_FLOAT_EQ(b.initlevel[2], 0.0005f);
  EXPECT_FALSE(in.control.havereac);

  ASSERT_EQ(in.Boun(), "");
  EXPECT_FLOAT_EQ(b.o3aloft, 0.06f);  // kept from the option before
  EXPECT_FLOAT_EQ(b.o3surf, 0.01f);
  EXPECT_FLOAT_EQ(b.vocsurf, 0.02f);
  EXPECT_FLOAT_EQ(b.noxsurf, 0.03f);
  EXPECT_FLOAT_EQ(b.noxaloft, 0.04f);
  EXPECT_FLOAT_EQ(b.cosurf, 0.5f);
  EXPECT_FLOAT_EQ(b.coaloft, 0.6f);
  // Unlike the TRAN values, the INIT list is replaced by an option that gives a new one: the count
  // falls from 2 to 1 and PAN moves from slot 2 to slot 1.
  EXPECT_EQ(b.ninit, 1);
  EXPECT_EQ(b.initname[1], "PAN");
  EXPECT_FLOAT_EQ(b.initlevel[1], 0.002f);

  ASSERT_EQ(in.Boun(), "");
  // An INIT with nothing before its ; is valid and empties the list.
  EXPECT_EQ(b.ninit, 0);
}

// The accepting side of the limits: 65 and 20 entries are read where 66 and 21 stop. With indexing
// from 1 the last entry sits at the limit itself, so the arrays need that index too.
TEST(ReadBoun, ListsFillToTheirLimits) {
  BounOn in("BOUN; INIT=" + Pairs(65) + ";\n ALOF=" + Pairs(20) + ";<");
  ASSERT_EQ(in.Boun(), "") << in.console_text;
  EXPECT_EQ(in.boun.ninit, maxinitspecie);
  EXPECT_EQ(in.boun.naloft, maxaloftspecie);
  EXPECT_EQ(in.boun.initname[65], "PAN");
  EXPECT_EQ(in.boun.aloftspec[20], in.boun.aloftspec[1]);
}

// ALOF differs from INIT in that a second list in the same option is appended: 2 entries, then
// none from the empty ALOF=, then 1 more make 3. The count starts again only with the next BOUN.
// aloftspec holds positions in mech.spname, so the names are checked through that table.
TEST(ReadBoun, AloftEntriesAddUpWithinAnOptionAndRestartWithTheNext) {
  BounOn in("BOUN; ALOF=PAN,0.001,HNO3,0.002; ALOF=; ALOF=HCHO,0.003;<\nBOUN; ALOF=O3,0.05;<");
  ASSERT_EQ(in.Boun(), "");
  const Boundary& b = in.boun;
  ASSERT_EQ(b.naloft, 3);
  EXPECT_EQ(b.aloftname[3], "HCHO");
  EXPECT_EQ(in.mech.spname[b.aloftspec[1]], "PAN");
  EXPECT_EQ(in.mech.spname[b.aloftspec[3]], "HCHO");
  EXPECT_FLOAT_EQ(b.aloftlevel[2], 0.002f);
  ASSERT_EQ(in.Boun(), "");
  ASSERT_EQ(b.naloft, 1);
  EXPECT_EQ(in.mech.spname[b.aloftspec[1]], "O3");
}

TEST(ReadBoun, HourlyDepositionInMetresPerHourWithItsCurves) {
  // CDEP first, so that slot 26 holds a value that the DEP... groups do not reach.
  BounOn in(
      "BOUN; CDEP=O3,0.5,NO2,0.5;<\n"
      "BOUN; DEPO=3,[O3,0.5,0.6,0.7,NO2,0.1,0.1,0.1;<");
  ASSERT_EQ(in.Boun(), "");
  ASSERT_EQ(in.Boun(), "");
  const Boundary& b = in.boun;
  ASSERT_EQ(b.ndepo, 2);
  EXPECT_EQ(b.depohours, 3);
  // The end of the deposition data is in minutes: 3 hours * 60 = 180.
  EXPECT_FLOAT_EQ(b.depoend, 180.0f);
  EXPECT_EQ(in.mech.spname[b.depospec[1]], "O3");
  EXPECT_EQ(in.mech.spname[b.depospec[2]], "NO2");
  // Input in cm/s is stored in m/h, a factor of 3600 / 100 = 36: 0.5 becomes 18, 0.6 becomes 21.6
  // and 0.7 becomes 25.2.
  EXPECT_FLOAT_EQ(b.depoval[1][1], 18.0f);
  EXPECT_FLOAT_EQ(b.depoval[1][2], 21.6f);
  EXPECT_FLOAT_EQ(b.depoval[1][3], 25.2f);
  EXPECT_FLOAT_EQ(b.depoval[2][3], 3.6f);
  // The constant group of the first option had put 18 in these slots, so zeros show that an hourly
  // group clears what lies beyond its own hours, up to slot 25.
  for (int k = 4; k <= 25; ++k) EXPECT_EQ(b.depoval[1][k], 0.0f) << k;
  EXPECT_FLOAT_EQ(b.depoval[1][26], 18.0f);
  // The curve must be fitted to the converted values, not to the typed ones. The same function on
  // the same floats gives the same bits, hence the exact comparison; 3 hours take 5 coefficients
  // each, 15 in all.
  HourlyCoefs expected;
  FitHourly(3, b.depoval[1], expected);
  for (int i = 1; i <= 15; ++i) EXPECT_EQ(b.depocoef[1][i], expected[i]) << i;
}

// A constant is stored as an hourly group of 25 equal hours, so it ends at 25 * 60 = 1500 minutes
// and has 25 * 5 = 125 coefficients. Slot 26, one past the last hour, gets the value as well.
TEST(ReadBoun, ConstantDepositionFillsEverySlot) {
  BounOn in("BOUN; CDEP=O3,0.5;<\nBOUN; CONSTANT=VOC,0.2, PAN,0.1;<");
  ASSERT_EQ(in.Boun(), "");
  const Boundary& b = in.boun;
  ASSERT_EQ(b.ndepo, 1);
  EXPECT_EQ(b.depohours, 25);
  EXPECT_FLOAT_EQ(b.depoend, 1500.0f);
  for (int k = 1; k <= 26; ++k) EXPECT_FLOAT_EQ(b.depoval[1][k], 18.0f) << k;
  HourlyCoefs expected;
  FitHourly(25, b.depoval[1], expected);
  for (int i = 1; i <= 125; ++i) EXPECT_EQ(b.depocoef[1][i], expected[i]) << i;

  // A new option starts again at one group; VOC needs no species of that name.
  ASSERT_EQ(in.Boun(), "") << in.console_text;
  ASSERT_EQ(b.ndepo, 2);
  EXPECT_EQ(b.deponame[1], "VOC");
  // 0 is no position in the species table, which starts at 1. Code that uses depospec as an index
  // has to treat such a group separately.
  EXPECT_EQ(b.depospec[1], 0);
  EXPECT_FLOAT_EQ(b.depoval[1][1], 7.2f);
  EXPECT_EQ(in.mech.spname[b.depospec[2]], "PAN");
}

// Ten groups are the most that fit, and a species may be repeated among them. The check on group
// 10 shows that the last one is stored and converted like the others.
TEST(ReadBoun, TenDepositionGroupsFit) {
  BounOn in("BOUN; DEPO=2,[" + Repeat(10, [](int) { return std::string("O3,0.5,0.5"); }) + ";<");
  ASSERT_EQ(in.Boun(), "") << in.console_text;
  EXPECT_EQ(in.boun.ndepo, maxdeposspecie);
  EXPECT_FLOAT_EQ(in.boun.depoval[10][2], 18.0f);
}

}  // namespace
