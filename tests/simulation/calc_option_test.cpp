/*
 * Runs the CALC option through ReadCalc on a small mechanism and checks what it leaves behind:
 * levels, print schedule, averaging window, species lists, switches, and the exact console and
 * stop messages. The fixture keeps one reader and one set of settings, so successive calls read
 * successive CALC options and show what persists between them and what is reset. The later tests
 * give the printing functions prepared settings and averages and compare their text character by
 * character, blanks included. Species and reaction lists count from 1, as do the indexes into the
 * mechanism.
 */
#include "simulation/calc_option.h"

#include <gtest/gtest.h>

#include <string>

#include "environment/env_on.h"

namespace {

// CALC options on the small mechanism of the environment tests: NO2 NO O3 ALKA HCHO CO ETHE
// HNO3 PAN H2O M, three reactions.
struct CalcOn : EnvOn {
  ReportSpecies rep;
  // AVG and TAV act on rep and window, which stand outside the CalcSettings, so tests look for
  // their results here and not in calc.
  AverageSettings window;
  Emissions emis;
  RunControl control;
  Scenario scen;
  std::string print_text;
  // Writes into print_text through its address, so the string has to live as long as this member.
  TextOut print{&print_text};
  // Stays the same object from one Calc call to the next, which is how the tests see levels and
  // lists carried over.
  CalcSettings calc;

  explicit CalcOn(const std::string& options) : EnvOn(options) {}
  // Reads the next CALC option of the text and returns its stop message, empty on success. The
  // console text is cleared first, so it belongs to this option alone; print_text is not cleared
  // and grows until a test empties it.
  std::string Calc() {
    console_text.clear();
    return Option([&] {
      CalcContext c{r, mech, rep, window, emis, control, scen, print};
      ReadCalc(c, calc);
    });
  }
};

TEST(ReadCalc, LevelsAndTheScheduleTheSimulationTakes) {
  // Two options, read by two Calc calls. The second spells the name NOx and has a blank after the
  // semicolon; both are accepted.
  CalcOn in("CALC/VOC=1.5;NOX=0.15;CO=2.0;<\nCALC; NOx=0.2; <\n");
  ASSERT_EQ(in.Calc(), "") << in.console_text;
  const CalcSettings& c = in.calc;
  // The option ends on its closing <, which is left as the current character.
  EXPECT_EQ(in.r.curchr, '<');
  EXPECT_FLOAT_EQ(c.voc0, 1.5f);
  EXPECT_FLOAT_EQ(c.nox0, 0.15f);
  EXPECT_FLOAT_EQ(c.co0, 2.0f);
  EXPECT_TRUE(c.vocgiven && c.noxgiven);
  // Without TIN and TST the first print comes at 60 and the interval is 60. The file interval
  // follows the print interval: 60 gives 4 here, and further down 30 gives 2 and 15 gives 1, a
  // fifteenth each time.
  EXPECT_EQ(c.schedule.nextprint, 60.0f);
  EXPECT_EQ(c.schedule.printint, 60.0f);
  EXPECT_EQ(c.schedule.fileint, 4.0f);
  EXPECT_EQ(c.schedule.nextfile, 0.0f);
  EXPECT_FALSE(c.fileon);
  EXPECT_FALSE(in.control.prnused);
  // A successful option without FILE writes nothing, neither to the console nor to the print file.
  EXPECT_EQ(in.console_text + in.print_text, "");

  // The levels persist; the given flags belong to one option.
  ASSERT_EQ(in.Calc(), "") << in.console_text;
  EXPECT_FLOAT_EQ(c.voc0, 1.5f);
  EXPECT_FLOAT_EQ(c.nox0, 0.2f);
  EXPECT_FALSE(c.vocgiven);
  EXPECT_TRUE(c.noxgiven);
}

TEST(ReadCalc, EveryMessageStopsWithItsLines) {
  const std::string at = "\n Err: cmd.INP line 5: ";
  // Ends in "not " so that each row can append the offending word in its quotes.
  const std::string calc = at + "CALC takes VOC, NOX, NOx, CO, PRIN..., FILE, not ";
  // The layout of each list follows its messages.
  auto layout = [&](const std::string& list, const std::string& form) {
    return at + "CALC " + list +
           " takes the number of names in brackets, then = and the names: " + form;
  };
  const std::string name = layout("PRINT NAME", "NAME[2]=O3,NO2");
  const std::string cdump = layout("PRINT CDUMP", "CDUMP[2]=O3,PAN");
  // Spelled out because this list holds reaction numbers, while the lambda above speaks of names.
  const std::string rdump = at +
                            "CALC PRINT RDUMP takes the number of reaction numbers in brackets, "
                            "then = and the reaction numbers: RDUMP[2]=3,4";
  const std::string avg = layout("PRINT AVG", "AVG[2]=O3,NO2");
  const std::string file = layout("FILE", "FILE[3]=O3,NO2,PAN;");
  // Console is what is written before the stop, stop is the message returned. The console shows
  // short words filled up to four characters, as in "VOC ", while the stop quotes them bare. A
  // count in brackets larger than the list, such as NAME[3] with two names, is found when the
  // semicolon arrives early, and the message gives the number of names really read.
  struct Case {
    std::string text, console, stop;
  } cases[] = {
      {"NOXX=0.1;", "  Word read was: NOXX\n",
       " Unrecognized command in CALC option" + calc + "\"NOXX\""},
      {"VOCS=1;", "  Word read was: VOCS\n",
       " Unrecognized command in CALC option" + calc + "\"VOCS\""},
      {"VOC=1.5,NOX=0.1;", "  Word read was: VOC \n",
       " Missing ; to end CALC sub cmd\n Err: cmd.INP line 5: CALC VOC ends with \";\", not \",\""},
      {"PRINT[FOO];", "",
       " Bad print control option in CALC" + at +
           "CALC PRINT[...] takes CON..., NOC..., NET, NON..., HV..., NOHV, RRAT, NOR..., FUL..., "
           "BRI..., not \"FOO\""},
      {"PRINT[FUL]TIN=5;", "",
       " No = after ] in CALC/PRINT options\n Err: cmd.INP line 5: CALC PRINT[...] is followed by "
       "= and its items, or by ;, not \"T\""},
      {"PRINT[FUL.NET];", "  Character read was .\n",
       " Bad chr read in CALC print options\n Err: cmd.INP line 5: the CALC PRINT[...] words are "
       "separated by \",\" and end with \"]\"; found \".\""},
      {"PRINT/TIN=5;", "  Chr read was /\n",
       " Unrecognized character after PRINT\n Err: cmd.INP line 5: CALC PRINT is followed by [ or "
       "=; found \"/\""},
      {"PRINT=TIX=5;", "  Word read was TIX \n",
       " Unrecognized command in CALC/PRINT" + at +
           "CALC PRINT=... takes TIN..., TST..., TAV..., NAM..., CDUM, RDUM, NOD..., AVG..., "
           "AVE..., not \"TIX\""},
      {"PRINT=TIN=5;TST=3;", "  Word read was: TST \n",
       " Unrecognized command in CALC option" + calc + "\"TST\""},
      {"PRINT=NAME=O3;", "", " expected [ after CALC/PRIN/NAMES cmd" + name},
      {"PRINT=NAME[3]=O3,NO2;", "",
       " Reached ; before last NAME name" + at +
           "CALC PRINT NAME[3] is followed by 2 names: the number in brackets counts the names, "
           "as in NAME[2]=O3,NO2"},
      {"PRINT=NAME[2]=O3/NO2;", "  Character read was /\n",
       " Bad chr read in CALC NAME cmd" + name},
      {"PRINT=CDUMP=O3;", "", " expected [ after CALC/PRINT/CDUMP cmd" + cdump},
      {"PRINT=CDUMP[2]=O3;", "",
       " Reached < before last CDUMP name" + at +
           "CALC PRINT CDUMP[2] is followed by 1 name: the number in brackets counts the names, "
           "as in CDUMP[2]=O3,PAN"},
      {"PRINT=CDUMP[1]=O3<", "  Character read was <\n",
       " Bad chr read in PRINT/CDUMP cmd" + cdump},
      {"PRINT=RDUMP=1;", "", " expected [ after CALC/PRINT/RDUMP cmd" + rdump},
      {"PRINT=RDUMP[2]=1;", "",
       " Reached < before last RDUMP name" + at +
           "CALC PRINT RDUMP[2] is followed by 1 reaction number: the number in brackets counts "
           "the reaction numbers, as in RDUMP[2]=3,4"},
      {"PRINT=RDUMP[1]=1];", "  Character read was ]\n",
       " Bad chr read in PRINT/RDUMP cmd" + rdump},
      {"PRINT=AVG=O3;", "", " expected [ after CALC/PRIN/AVG cmd" + avg},
      {"PRINT=AVE[2]=O3;", "",
       " Reached ; before last AVG name" + at +
           "CALC PRINT AVG[2] is followed by 1 name: the number in brackets counts the names, as "
           "in AVG[2]=O3,NO2"},
      {"PRINT=AVG[1]=O3/;", "  Character read was /\n", " Bad chr read in CALC AVG cmd" + avg},
      // The forms of FILE a newcomer tries.
      {"FILE=O3;", "", " expected [ after CALC/FILE cmd" + file},
      {"FILE=[O3,NO2;", "", " expected [ after CALC/FILE cmd" + file},
      {"FILE[O3,NO2];",
       " inbuf = " + Pad("CALC;FILE[O3,NO2];<", 81) + "\n  numstring = " + Pad("O3.", 15) + "\n",
       " Error reading number in GetReal" + file},
      {"FILE[10]=O3,NO2,PAN;", "",
       " Reached ; before last FILE name" + at +
           "CALC FILE[10] is followed by 3 names: the number in brackets counts the names, as in "
           "FILE[3]=O3,NO2,PAN;"},
      {"FILE[1]=O3/;", "  Character read was /\n", " Bad chr read in PRINT FILE cmd" + file},
      // A value after a blank instead of its delimiter would be misread.
      {"VOC 1.0;", "", " Err: cmd.INP line 5: VOC needs = before its value: VOC=1.0"},
      {"NOX .12;", "", " Err: cmd.INP line 5: NOX needs = before its value: NOX=.12"},
      {"PRINT=TST 30;", "", " Err: cmd.INP line 5: TST needs = before its value: TST=30"},
      {"PRINT=NAME[1]=OZON;",
       "  Error: Tried to read unknown specie: OZON\n  Line read was: " +
           Pad("CALC;PRINT=NAME[1]=OZON;<", 81) + "\n",
       " Error finding specie number\n Err: cmd.INP line 5: CALC PRINT NAME(1): \"OZON\" is not a "
       "species of the mechanism"},
      // Levels, the window (whole hours, 1 to 8) and a print interval that moves on.
      {"VOC=-0.8;", "",
       " Err: cmd.INP line 5: CALC VOC=-0.8 is out of range: allowed 0 to 100 ppmC"},
      {"VOC=0.8; NOX=-0.12;", "",
       " Err: cmd.INP line 5: CALC NOX=-0.12 is out of range: allowed 0 to 10 ppm"},
      {"CO=1.0E3;", "",
       " Err: cmd.INP line 5: CALC CO=1.0E3 is out of range: allowed 0 to 100 ppm"},
      {"PRINT=TAV=0.5;", "",
       " Err: cmd.INP line 5: CALC PRINT TAV=0.5 is out of range: allowed 1 to 8 hours"},
      {"PRINT=TAV=9;", "",
       " Err: cmd.INP line 5: CALC PRINT TAV=9 is out of range: allowed 1 to 8 hours"},
      {"PRINT=TST=0;", "",
       " Err: cmd.INP line 5: CALC PRINT TST=0 is out of range: allowed 1 or more minutes"},
      // Each recorded rate constant is that of a reaction of the mechanism.
      {"PRINT=RDUMP[2]=3,4;", "  Reaction number read was  4\n",
       " Reaction number not in MECH in PRINT/RDUMP cmd\n Err: cmd.INP line 5: CALC PRINT "
       "RDUMP(2)=4: the reactions of the mechanism are numbered 1 to 3"},
  };
  for (const Case& c : cases) {
    // A new fixture per row, since a stop leaves the reader in the middle of an option and the
    // settings half changed.
    CalcOn in("CALC;" + c.text + "<\n");
    EXPECT_EQ(in.Calc(), c.stop) << c.text;
    EXPECT_EQ(in.console_text, c.console) << c.text;
  }
}

TEST(ReadCalc, ListOverflowReportsStopBeforeAnythingIsStoredPastALimit) {
  // The same valid name repeated: duplicates are counted like any other entry, so only the length
  // of the list can cause the stop.
  auto names = [](int n) { return Repeat(n, [](int) { return std::string("O3"); }); };
  auto numbers = [](int n) { return Repeat(n, [](int) { return std::string("1"); }); };
  const std::string again = " Either limit request or recompile and increase";
  // Each list is one entry over its limit: 21 against 20, 11 against 10, 13 against 12. CDUMP and
  // RDUMP share a limit of 12, so 8 and 5 in one PRINT also stop, at 13, though neither list is
  // too long alone.
  struct Case {
    std::string text, console;
  } cases[] = {
      {"PRINT=NAME[21]=" + names(21),
       " ERROR--> Too many NAME names requested.  Current limit is  20\n" + again +
           "     maxprintspecies\n"},
      {"PRINT=AVG[11]=" + names(11),
       " ERROR--> Too many AVG names  requested.  Current limit is  10\n" + again +
           "        maxisospecie\n"},
      {"PRINT=CDUMP[13]=" + names(13),
       " ERROR--> Too many DUMP names requested.  Current limit is  12\n" + again +
           "      maxdumpspecies\n"},
      {"PRINT=RDUMP[13]=" + numbers(13),
       " ERROR--> Too many DUMP names requested.  Current limit is  12\n" + again +
           "      maxdumpspecies\n"},
      {"PRINT=CDUMP[8]=" + names(8) + ",\nRDUMP[5]=" + numbers(5),
       " ERROR--> Too many DUMP names requested.  Current limit is  12\n" + again +
           "      maxdumpspecies\n"},
      {"FILE[21]=" + names(21), " ERROR--> Too many FILE names requested.  Current limit is  20\n" +
                                    again + "      maxfilespecies\n"},
  };
  for (const Case& c : cases) {
    CalcOn in("CALC;" + c.text + ";<\n");
    // Only the beginning of the stop is compared, up to the line number, as the long lists need
    // not all stop on the same line. The console text, which names the limit, is compared in full.
    EXPECT_TRUE(in.Calc().starts_with(" *** Array overflow ***\n Err: cmd.INP line ")) << c.text;
    EXPECT_EQ(in.console_text, c.console) << c.text;
  }

  // Together the two dump lists are checked when the PRINT sub-command ends.
  CalcOn in("CALC;PRINT=CDUMP[8]=" + names(8) + ";PRINT=RDUMP[5]=" + numbers(5) + ";<");
  EXPECT_EQ(in.Calc(),
            " *** Array overflow ***\n Err: cmd.INP line 6: more DUMP names than the "
            "limit of 12");
  // Both lists are stored by the time their sum is judged. Each is within 12 by itself, so storing
  // them stays inside the arrays.
  EXPECT_EQ(in.calc.dumps.ncdump, 8);
  EXPECT_EQ(in.calc.dumps.nrdump, 5);
}

TEST(ReadCalc, PrintControlsAndTheDetailedPrintout) {
  // Words in brackets act from left to right. BRI turns all five switches off; a word that turns a
  // section on also turns prdetail back on. So BRI,NET ends with prnet and prdetail true and the
  // other three false. A NAME request after BRI does the same for prcon.
  struct Case {
    const char* text;
    PrintSwitches after;  // prcon, prnet, prrrat, prhv, prdetail
  } cases[] = {
      {"PRINT[FUL];", {true, true, true, true, true}},
      {"PRINTOUT[BRI];", {false, false, false, false, false}},
      // Switching sections off leaves the detailed printout as it was, on or off.
      {"PRINT[NOC,NON,NOR,NOHV];", {false, false, false, false, true}},
      {"PRINT[BRI];PRINT[NOCON,NONET];", {false, false, false, false, false}},
      {"PRINT[BRI,NET];", {false, true, false, false, true}},
      {"PRINT[BRI,RRAT,HV];", {false, false, true, true, true}},
      {"PRINT[BRI,CONC];", {true, false, false, false, true}},
      {"PRINT[BRI];PRINT=NAME;", {true, false, false, false, true}},
      {"PRINT[BRI]=NAME,TIN=5;", {true, false, false, false, true}},
  };
  for (const Case& c : cases) {
    CalcOn in(std::string("CALC;") + c.text + "<\n");
    ASSERT_EQ(in.Calc(), "") << c.text << in.console_text;
    const PrintSwitches& s = in.calc.switches;
    EXPECT_EQ(s.prcon, c.after.prcon) << c.text;
    EXPECT_EQ(s.prnet, c.after.prnet) << c.text;
    EXPECT_EQ(s.prrrat, c.after.prrrat) << c.text;
    EXPECT_EQ(s.prhv, c.after.prhv) << c.text;
    EXPECT_EQ(s.prdetail, c.after.prdetail) << c.text;
  }
}

TEST(ReadCalc, PrintItemsSetTimesWindowAndLists) {
  // Three options for the three Calc calls below. The first one runs over a line break within its
  // PRINT list, which doesn't end it.
  CalcOn in(
      "CALC;PRINT=TIN=30,TST=15,TAV=8.7,NAME[2]=O3,NO2,CDUMP[2]=H2O,O3,\n"
      "  RDUMP[2]=3,1,AVG[2]=NO2,O3;<\n"
      "CALC;PRINT=NOD,NAME;<\nCALC;PRINT=TIN=0,TST=20,CDUMP[1]=PAN,TAV=1;<\n");
  in.scen.title = "Design dayZONE 4";
  ASSERT_EQ(in.Calc(), "") << in.console_text;
  // The references c, w and d refer to live settings, so after each further Calc they show the new
  // state.
  const CalcSettings& c = in.calc;
  EXPECT_EQ(c.calctin, 30.0f);
  EXPECT_EQ(c.calctst, 15.0f);
  // TIN becomes the first print time and TST the interval between prints.
  EXPECT_EQ(c.schedule.nextprint, 30.0f);
  EXPECT_EQ(c.schedule.printint, 15.0f);
  EXPECT_EQ(c.schedule.fileint, 1.0f);
  const AverageSettings& w = in.window;
  // TAV=8.7 is cut to 8 whole hours, 480 minutes. The rest derives from that: 480 + 1 points, 480
  // / 2 - 1 pairs, a divisor of 3 * 480 and a middle point of 480 / 2 + 1.
  EXPECT_EQ(w.avgwin, 480);
  EXPECT_EQ(w.avgpts, 481);
  EXPECT_EQ(w.avgpairs, 239);
  EXPECT_EQ(w.avgdiv, 1440);
  EXPECT_EQ(w.avgmid, 241);
  // The count is asserted first, because the entries checked next mean something only if the list
  // was filled.
  ASSERT_EQ(c.names.count, 2);
  // Indexes are places in the mechanism's species list, NO2 NO O3 and so on: O3 is 3 and NO2 is 1.
  // By the same count H2O, checked below, is 10.
  EXPECT_EQ(c.names.index[1], 3);
  EXPECT_EQ(c.names.index[2], 1);
  const DumpLists& d = c.dumps;
  EXPECT_TRUE(d.dumpon);
  ASSERT_EQ(d.ncdump, 2);
  EXPECT_EQ(d.cdumpspec[1], 10);
  EXPECT_EQ(d.cdumpname[1], "H2O");
  EXPECT_EQ(d.cdumpname[2], "O3");
  ASSERT_EQ(d.nrdump, 2);
  EXPECT_EQ(d.rdumprxn[1], 3);
  EXPECT_EQ(d.rdumprxn[2], 1);
  // The order of the AVG list is kept: NO2 was named first and so takes entry 1, which makes it
  // the species that decides the title.
  ASSERT_EQ(in.rep.nrepspec, 2);
  EXPECT_EQ(in.rep.repname[1], "NO2");
  EXPECT_EQ(in.rep.repindex[1], 1);
  EXPECT_EQ(in.rep.repindex[2], 3);
  // An isopleth of another species than ozone for a zone run is titled so.
  EXPECT_EQ(in.scen.title, " ISOPLETH");

  // The second option: NOD switches the dumps off and NAME without brackets empties the list of
  // names.
  ASSERT_EQ(in.Calc(), "") << in.console_text;
  EXPECT_FALSE(d.dumpon);
  EXPECT_EQ(c.names.count, 0);
  EXPECT_EQ(d.ncdump, 2);  // the lists stay for a later request
  // TIN was not given again, so the 30 of the first option still sets the first print.
  EXPECT_EQ(c.schedule.nextprint, 30.0f);

  // Time 0 is printed anyway: a first print time of 0 starts the schedule one interval on.
  ASSERT_EQ(in.Calc(), "") << in.console_text;
  EXPECT_EQ(c.calctin, 0.0f);
  EXPECT_EQ(c.schedule.nextprint, 20.0f);
  // Giving a new CDUMP list is enough to switch the dumps on again after NOD, and it replaces the
  // old list instead of adding to it.
  EXPECT_TRUE(d.dumpon);
  EXPECT_EQ(d.ncdump, 1);
  EXPECT_EQ(w.avgwin, 60);
}

// The counterpart of the title change above: with the same title and O3 as the averaged species,
// nothing is rewritten.
TEST(ReadCalc, AnOzoneReportKeepsTheTitle) {
  CalcOn in("CALC;PRINT=AVG[1]=O3;<\n");
  in.scen.title = "Design dayZONE 4";
  ASSERT_EQ(in.Calc(), "") << in.console_text;
  EXPECT_EQ(in.scen.title, "Design dayZONE 4");
}

TEST(ReadCalc, LevelsAgainstTheEmissionData) {
  // Differences are relative to the group's level. In the first MASS row VOC 1.009 against 1.0 is
  // off by 0.9 % and passes, NOX 0.102 against 0.1 is off by 2 % and CO 1.97 against 2.0 by 1.5 %,
  // so both are flagged.
  struct Case {
    const char* text;
    EmisMode emismode;
    float voclevel, noxlevel, colevel;  // of the groups 1, 2, 3; a negative level: no group
    bool voc, nox, co;                  // mismatches
    float vocafter, noxafter, coafter;  // the groups' levels afterwards
  } cases[] = {
      // With EMIS the groups take the levels of the calculation.
      {"VOC=1.5;NOX=0.2;CO=3;", EmisMode::Emis, 1.0f, 0.1f, 2.0f, false, false, false, 1.5f, 0.2f,
       3.0f},
      // With MASS the levels are compared, within 1 %, and the groups keep theirs.
      {"VOC=1.009;NOX=0.102;CO=1.97;", EmisMode::Mass, 1.0f, 0.1f, 2.0f, false, true, true, 1.0f,
       0.1f, 2.0f},
      {"VOC=0.98;NOX=0.1;CO=2;", EmisMode::Mass, 1.0f, 0.1f, 2.0f, true, false, false, 1.0f, 0.1f,
       2.0f},
      // A CO group without a level has nothing to compare with; a VOC group without one
      // differs from any level but 0.
      {"VOC=0.5;NOX=0;CO=5;", EmisMode::Mass, 0.0f, 0.0f, 0.0f, true, false, false, 0.0f, 0.0f,
       0.0f},
      {"VOC=0.5;NOX=0.1;CO=5;", EmisMode::Mass, -1.0f, -1.0f, -1.0f, false, false, false, -1, -1,
       -1},
  };
  for (const Case& c : cases) {
    // A mismatch of the previous option is forgotten by the next one.
    CalcOn in(std::string("CALC;VOC=7;NOX=7;CO=7;<\nCALC;") + c.text + "<\n");
    // The first option runs with MASS and group levels of 1.0 against a calculation of 7, so it
    // leaves mismatches behind for the second option to clear.
    in.control.emismode = EmisMode::Mass;
    in.emis.emislevel[1] = in.emis.emislevel[2] = in.emis.emislevel[3] = 1.0f;
    in.emis.vocgroup = 1;
    in.emis.noxgroup = 2;
    in.emis.cogroup = 3;
    ASSERT_EQ(in.Calc(), "");
    // Without flags set at this point, the false values expected later would not show that the
    // second option resets them.
    ASSERT_TRUE(in.calc.mismatch.vocmismatch && in.calc.mismatch.comismatch);
    in.control.emismode = c.emismode;
    const float levels[] = {c.voclevel, c.noxlevel, c.colevel};
    // Pointers to the three group fields, so the loop can set each one by number. A negative level
    // in the row means that the group is absent, and its level must then come through untouched.
    std::int32_t* groups[] = {&in.emis.vocgroup, &in.emis.noxgroup, &in.emis.cogroup};
    for (int g = 1; g <= 3; ++g) {
      in.emis.emislevel[g] = levels[g - 1];
      *groups[g - 1] = levels[g - 1] < 0.0f ? nogroup : g;
    }
    ASSERT_EQ(in.Calc(), "") << c.text;
    EXPECT_EQ(in.calc.mismatch.vocmismatch, c.voc) << c.text;
    EXPECT_EQ(in.calc.mismatch.noxmismatch, c.nox) << c.text;
    EXPECT_EQ(in.calc.mismatch.comismatch, c.co) << c.text;
    // Under EMIS these are the levels just read by CALC; under MASS they must equal what the loop
    // put in.
    EXPECT_FLOAT_EQ(in.emis.emislevel[1], c.vocafter) << c.text;
    EXPECT_FLOAT_EQ(in.emis.emislevel[2], c.noxafter) << c.text;
    EXPECT_FLOAT_EQ(in.emis.emislevel[3], c.coafter) << c.text;
  }
}

TEST(ReadCalc, FileRequestWritesItsHeadingToThePrintFile) {
  // The FILE list continues on the next line, and TST follows it in a separate sub-command.
  CalcOn in("CALC;FILE[3]=O3,NO2,\n HCHO;PRINT=TST=30;<\nCALC;FILE[0]=;<\n");
  in.scen.title = "  Design day, LA  ";
  ASSERT_EQ(in.Calc(), "") << in.console_text;
  const CalcSettings& c = in.calc;
  EXPECT_TRUE(c.fileon);
  EXPECT_TRUE(in.control.prnused);
  ASSERT_EQ(c.nfilespec, 3);
  EXPECT_EQ(c.filename[3], "HCHO");
  EXPECT_EQ(c.fileindex[1], 3);
  EXPECT_EQ(c.fileindex[2], 1);
  EXPECT_EQ(c.fileindex[3], 5);
  // TST=30 counts although it comes after FILE, so the file interval is settled from the whole
  // option and not at the moment FILE is read.
  EXPECT_EQ(c.schedule.fileint, 2.0f);
  // The title loses its trailing blanks but keeps the leading ones. Each name is filled up to four
  // characters inside its quotes, which keeps the columns in line.
  EXPECT_EQ(in.print_text,
            "   \"  Design day, LA\"\n"
            "    \"Time\"   \"O3  \"    \"NO2 \"    \"HCHO\"    \n");

  // Calc leaves print_text alone, so the first heading has to be removed by hand before the next
  // one is compared.
  in.print_text.clear();
  in.scen.title = "";
  // FILE[0]= asks for a list of no names. That is accepted, and the heading is still written, with
  // Time as its only column.
  ASSERT_EQ(in.Calc(), "") << in.console_text;
  EXPECT_EQ(in.print_text, "   \"\"\n    \"Time\"   \n");
}

TEST(PrintCalcHeading, LevelsAndMechanismFile) {
  CalcSettings calc;
  calc.voc0 = 1.5f;
  calc.nox0 = 0.15f;
  calc.co0 = 12.25f;
  std::string text;
  TextOut report(&text);
  // The mechanism name is printed at its full width of 30, so the 7 characters of cb4.mec are
  // followed by 23 blanks in the expected text.
  PrintCalcHeading(report, calc, FixedText<30>("cb4.mec"));
  EXPECT_EQ(text,
            "\nSINGLE TRAJECTORY CALCULATION\n\n"
            "Initial levels of emitted species subject to control:\n"
            "            VOC  =   1.5000 ppmC\n"
            "            NOx  =   0.1500 ppm\n"
            "            CO   =  12.2500 ppm\n\n\n"
            "The CHEMICAL MECHANISM file is:  cb4.mec                       \n");
}

TEST(PrintMaxAverages, ReachedAndNotReachedInBothForms) {
  ReportSpecies rep;
  RunningAverages avg;
  // The window must be set before printing: its length appears in every line as the "8 hour" of
  // the average.
  ASSERT_TRUE(SetAverageWindow(avg.settings, 8));
  const char* names[] = {"O3", "PAN", "NO2", "HCHO"};
  // Two values for each number form: 0.1834 and 0.05 print with four decimals, while 4.5e-4 and
  // 2.0e-5 would lose digits that way and are printed with an exponent.
  const float peaks[] = {0.1834f, 4.5e-4f, 0.05f, 2.0e-5f};
  // Minutes after the start time, 800 being 08:00. 399.6 minutes later is 14:39.6, printed as 1439
  // with the fraction cut. A negative time marks an average that had not yet passed its peak, and
  // gives the other wording.
  const float times[] = {399.6f, 120.0f, -540.0f, -3.0f};
  rep.nrepspec = 4;
  for (int i = 1; i <= 4; ++i) {
    rep.repname[i] = names[i - 1];
    avg.avgpeak[i] = peaks[i - 1];
    avg.avgtime[i] = times[i - 1];
  }
  std::string report_text, console_text;
  TextOut report(&report_text), console(&console_text);
  PrintMaxAverages(report, console, rep, avg, 800);
  const std::string lines =
      " Maximum  8 hour ave O3   = 0.1834 ppm centered at 1439. LDT\n"
      " Maximum  8 hour ave PAN  = 4.5000E-04 ppm centered at 1000. LDT\n"
      " Maximum NO2  NOT reached.  The last  8 hour average was 0.0500 ppm.\n"
      " Maximum HCHO NOT reached.  The last  8 hour average was 2.0000E-05 ppm.\n";
  EXPECT_EQ(console_text, lines);
  // The report gets a heading of its own, then the same lines as the console.
  EXPECT_EQ(report_text, "\n\n\n   Maximum AVERAGE Concentrations\n\n" + lines);
}

// Given the sunset, a peak whose window ends more than an hour after it is followed by a note;
// one that ends within the hour, or a CALC whose sunset is not given, has none.
TEST(PrintMaxAverages, AWindowThatReachesIntoTheNight) {
  ReportSpecies rep;
  RunningAverages avg;
  ASSERT_TRUE(SetAverageWindow(avg.settings, 8));
  rep.nrepspec = 2;
  rep.repname[1] = "O3";
  rep.repname[2] = "PAN";
  avg.avgpeak[1] = 0.2327f;
  // The magnitude is the middle of the window: 600 minutes after 08:00 is 18:00, and 4 hours
  // either side give 14:00 to 22:00.
  avg.avgtime[1] = -600.0f;  // still rising at 22:00: the window 14:00 to 22:00
  avg.avgpeak[2] = 0.01f;
  // 543 minutes after 08:00 is 17:03, so the window ends 4 hours later at 21:03. That is exactly
  // one hour after 20:03, not more, and earns no note.
  avg.avgtime[2] = 543.0f;  // the window ends at 21:03, an hour after sunset
  for (const bool given : {true, false}) {
    std::string report_text, console_text;
    TextOut report(&report_text), console(&console_text);
    PrintMaxAverages(report, console, rep, avg, 800,
                     given ? std::optional<float>(2003.0f) : std::nullopt);
    // The note is expected right after the line of its own species and before that of PAN, not
    // gathered at the end.
    const std::string note =
        " AFTER SUNSET: the 8-hour window of O3 (14:00 to 22:00) ends more than\n"
        " an hour after sunset at 20:03: its peak depends on the end time (TIME).\n";
    EXPECT_EQ(console_text,
              " Maximum O3   NOT reached.  The last  8 hour average was 0.2327 ppm.\n" +
                  std::string(given ? note : "") +
                  " Maximum  8 hour ave PAN  = 0.0100 ppm centered at 1703. LDT\n");
    EXPECT_TRUE(report_text.ends_with(console_text));
  }
}

// A CALC without both levels has no results of its own: it says so, and which averages the
// calculations after it report, instead of a table of values it did not compute. The last
// simulation's results are shown, as such, only while the window and species are theirs.
TEST(PrintNoSimulation, SaysWhatIsMissingAndWhatTheAveragesHold) {
  // Five options, read one at a time below; each sees the window, species and flags left by those
  // before it.
  CalcOn in(
      "CALC; PRINT=TAV=8;<\nCALC; VOC=1.0; PRINT=AVG[3]=O3,PAN,NO2;<\nCALC; NOX=0.1;<\n"
      "CALC; PRINT=TAV=1;<\nCALC; PRINT=TAV=8;<\n");
  RunningAverages avg;
  // Only entry 1 is filled, which is enough because results are printed here only once the species
  // list has been cut to one.
  avg.avgpeak[1] = 0.1834f;
  avg.avgtime[1] = 399.6f;
  // Prints the state after the latest Calc and returns the console text. The window is copied in
  // on each call, since avg holds its own settings and would otherwise keep an old length.
  auto results = [&] {
    std::string report_text, console_text;
    TextOut report(&report_text), console(&console_text);
    avg.settings = in.window;
    PrintNoSimulation(report, console, in.calc, in.rep, avg, 800);
    EXPECT_EQ(report_text.substr(0, 3), "\n\n\n");
    return console_text;
  };
  ASSERT_EQ(in.Calc(), "") << in.console_text;
  EXPECT_EQ(results(),
            " No simulation: this CALC gives no VOC and no NOX, and a simulation needs both.\n"
            " The averaging window is set to 8 hours for the calculations that follow:\n"
            " they report the peak 8-hour averages of O3.\n");
  ASSERT_EQ(in.Calc(), "") << in.console_text;
  // "Stays" instead of "is set to", because this option gave no TAV. The three names also show how
  // a list is joined, with commas and a final "and".
  EXPECT_EQ(results(),
            " No simulation: this CALC gives no NOX, and a simulation needs both.\n"
            " The averaging window stays 8 hours for the calculations that follow:\n"
            " they report the peak 8-hour averages of O3, PAN and NO2.\n");
  // Puts a 1-hour window and a single species in place by hand, so that the state looks like that
  // of a finished simulation whose results are still held.
  ASSERT_TRUE(SetAverageWindow(in.window, 1));
  in.rep.nrepspec = 1;
  in.calc.resultsheld = true;  // as after a simulation
  ASSERT_EQ(in.Calc(), "") << in.console_text;
  // VOC is reported missing though the option before gave it: what counts is what this CALC itself
  // gives. Since it changes neither window nor species, the held results are printed.
  EXPECT_EQ(results(),
            " No simulation: this CALC gives no VOC, and a simulation needs both.\n"
            " The results below are those of the last simulation.\n"
            " Maximum  1 hour ave O3   = 0.1834 ppm centered at 1439. LDT\n");
  ASSERT_EQ(in.Calc(), "") << in.console_text;  // the same window again keeps them
  EXPECT_TRUE(in.calc.resultsheld);
  ASSERT_EQ(in.Calc(), "") << in.console_text;  // another does not
  EXPECT_FALSE(in.calc.resultsheld);
  // With the held results dropped, the text returns to announcing the window, as it did after the
  // first option.
  EXPECT_EQ(results(),
            " No simulation: this CALC gives no VOC and no NOX, and a simulation needs both.\n"
            " The averaging window is set to 8 hours for the calculations that follow:\n"
            " they report the peak 8-hour averages of O3.\n");
}

}  // namespace
