/*
 * Runs texts of the MECH option through the mechanism reader and compares what comes out: the
 * tables of the Mechanism, the console lines and the stop text. A case builds a MechOn from a text
 * closed by "<", calls Read() once and then inspects that object, so no state passes from one case
 * to the next. Read() returns an empty string when the text was accepted and the stop text when it
 * was not, which is why the tables are examined after a check for "". The tables are indexed from
 * 1, while the arrays of expected values start at 0. The small helpers build input options or
 * rebuild the fixed console layouts the reader must reproduce.
 */
#include "mechanism/mechanism_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "common/field_format.h"
#include "mechanism/find_specie.h"
#include "mechanism/mech_on.h"

namespace {

constexpr const char* kHead = "MECH; CNUM; PAR,1; REACTIONS;\n";

TEST(ReadMech, ReadsTheExampleLayout) {
  MechOn in(
      "MECH [CM]; CNUM; PAR,1, ETH,2, OLE,2; REACTIONS;\n"
      "NO2 = NO + O #1.0/L1;                        {1}\n"
      "O + O2 + M = O3 + M #6.0E-34^-2.3;           {2}\n"
      "O3 + NO = NO2 #3.0E-12@1500;                 {3}\n"
      "HCHO = 2*HO2 + CO #1.0/R2;                   {4}\n"
      "OH + NO2 = HNO3 #2.6E-30^-3.2&2.4E-11^-1.3;  {5}\n"
      "OH + CO = HO2 + CO2 %1#1.5E-13;              {6}\n"
      "C2O3 + NO2 = PAN #4.7E-12;                   {7}\n"
      "PAN = C2O3 + NO2 #8.6E-29@-950*E7;           {8}   <");
  // An assertion, not an expectation: after a failed read the table checks below would say nothing
  // useful. The console text is printed to show where the reader stopped.
  ASSERT_EQ(in.Read(), "") << in.console_text;
  const Mechanism& m = in.mech;
  // The reader stops on the character after the last reaction and its comment, leaving it as the
  // current one.
  EXPECT_EQ(in.r.curchr, '<');
  EXPECT_TRUE(m.mechread);
  EXPECT_EQ(m.rateunits, cmunits);
  EXPECT_EQ(m.nhcspecie, 3);
  EXPECT_EQ(m.hcname[3], "OLE");
  EXPECT_FLOAT_EQ(m.hccarbon[2], 2.0f);
  EXPECT_EQ(m.nreact, 8);

  // Species are numbered in order of first appearance, reactants before products: reaction 1 gives
  // NO2, NO, O and reaction 2 adds O2 and O3. M is met in reaction 2 but is entered last, once the
  // list is complete. The CNUM names PAR, ETH and OLE take no number, as no reaction uses them.
  const char* species[] = {"NO2", "NO", "O",    "O2",  "O3",   "HCHO", "HO2",
                           "CO",  "OH", "HNO3", "CO2", "C2O3", "PAN",  "M"};
  ASSERT_EQ(m.nspecies, 14);
  for (int i = 1; i <= 14; ++i) EXPECT_EQ(m.spname[i], species[i - 1]) << i;
  EXPECT_EQ(m.io2, 4);
  EXPECT_EQ(m.io3, 5);
  EXPECT_EQ(m.ico, 8);
  // H2O occurs in no reaction here, and 0 is the index of a species that is absent.
  EXPECT_EQ(m.ih2o, 0);

  // M takes no slot, is listed once as a reactant and ignored as a product.
  EXPECT_EQ(SlotName(m, 2, 1), "O");
  EXPECT_EQ(SlotName(m, 2, 2), "O2");
  // Slots 1 to 3 belong to the reactants and products start at slot 4, so an unused reactant slot
  // stays 0. The M of this reaction shows up only in mreact, which holds the reaction number.
  EXPECT_EQ(m.rxnspec[2][3], 0);
  EXPECT_EQ(SlotName(m, 2, 4), "O3");
  EXPECT_EQ(m.rxnspec[2][5], 0);
  EXPECT_EQ(m.nmreact, 1);
  EXPECT_EQ(m.mreact[1], 2);
  // The second index counts products, not slots: coefficient k belongs to slot k + 3. CO is
  // written without a factor and gets 1.
  EXPECT_FLOAT_EQ(m.prodcoef[4][1], 2.0f);
  EXPECT_FLOAT_EQ(m.prodcoef[4][2], 1.0f);

  // A photolysis factor or a link leaves the type alone: reaction 1 with /L1 is still type 1, and
  // reaction 8 with *E7 is type 3 like any #A@E.
  const int types[] = {1, 2, 3, 1, 422, 11, 1, 3};
  for (int r = 1; r <= 8; ++r) EXPECT_EQ(m.ratetype[r], types[r - 1]) << r;
  // The parameters of all reactions lie end to end in the order read, 1+2+2+1+4+1+1+2 = 14 of
  // them. The value after @ is stored with its sign changed, so 1500 becomes -1500 and -950
  // becomes 950.
  const double params[] = {1.0,  6.0e-34, -2.3, 3.0e-12, -1500.0, 1.0,     2.6e-30,
                           -3.2, 2.4e-11, -1.3, 1.5e-13, 4.7e-12, 8.6e-29, 950.0};
  ASSERT_EQ(m.nrateinfo, 14);
  for (int i = 1; i <= 14; ++i) {
    // The reader keeps single-precision values in double storage. The expected value takes the
    // same path through float, which allows an exact comparison; 6.0e-34 taken directly as a
    // double would differ.
    EXPECT_EQ(m.rateinfo[i], static_cast<double>(static_cast<float>(params[i - 1]))) << i;
  }

  ASSERT_EQ(m.nphotoreact, 2);
  EXPECT_EQ(m.photrxn[1], 1);
  EXPECT_EQ(m.photkind[1], "L");
  EXPECT_EQ(m.phottable[1], 1);
  EXPECT_EQ(m.photptr[1], 1);
  EXPECT_EQ(m.photrxn[2], 4);
  EXPECT_EQ(m.photkind[2], "R");
  EXPECT_EQ(m.phottable[2], 2);
  // The pointer is the place of the reaction's first parameter in rateinfo: reactions 1 to 3 use
  // 1+2+2 = 5 entries, so reaction 4 starts at 6.
  EXPECT_EQ(m.photptr[2], 6);
  EXPECT_FLOAT_EQ(m.lighttab[1][1], -3.0f);

  ASSERT_EQ(m.nlinkrate, 1);
  // The link joins two reactions: 8 is the one that carries *E7, and 7 is the one it refers to.
  EXPECT_EQ(m.linkrxn[1], 8);
  EXPECT_EQ(m.linkref[1], 7);
  EXPECT_EQ(m.linkkind[1], "E");

  // M, the last species, can be named by the later options.
  in.r.specname = "M";
  FindSpecie(in.r, m);
  EXPECT_EQ(in.r.specnum, 14);
}

// Each row is a single reaction read after kHead, so reaction 1 and the whole parameter count
// belong to it. The rows also pin down the names: HCHOA and HCHOB are cut to four characters and
// become the same species, while no2 and NO2 stay distinct.
TEST(ReadMech, ReactionShapesAndRateForms) {
  struct Case {
    const char* reaction;
    // The three reactant slots are always listed, with 0 for an empty one. A reaction without
    // reactants has 99 in the first. M leaves no entry, so "A + B + C + M" still fits the three
    // slots.
    const char* slots;  // reactant and product slots 1..n, species names or numbers
    // A minus sign between products negates the coefficient after it, which may have its own sign:
    // "- 0.5*D" and "+ -0.5*E" both give -0.5, and "- -2*F" gives 2.
    const char* coefs;  // product coefficients, "%g" each, blank-separated
    // Plain forms are 1 for #A, 2 with ^, 3 with @ and 4 with both. Falloff types have three
    // digits: the first is 4, 5 or 6 for no, one or two further & values, the others are the plain
    // forms of the two parts. "#1.0@5&2.0^1@4&0.5" is therefore 5, 3, 4. The forms %1, %2 and %3
    // give 11, 51 and 52.
    int ratetype;
    // The %2 and %3 forms store a full set even when an @ is left out: "%2#1.0&2.0&3.0@30" still
    // counts six, the missing temperatures being entered as 0.
    int nparams;
  } cases[] = {
      {"= NO #0.01;", "99 0 0 NO", "1", 1, 1},
      {"A = #0.1;", "A 0 0", "", 1, 1},
      {"A + B + C + M = D #1.0;", "A B C D", "1", 1, 1},
      {"A = B - D #1.0;", "A 0 0 B D", "1 -1", 1, 1},
      {"A = B - 0.5*D + -0.5*E - -2*F #1.0;", "A 0 0 B D E F", "1 -0.5 -0.5 2", 1, 1},
      {"A = .25*B + 12.5*C - M + D #1.0;", "A 0 0 B C D", "0.25 12.5 1", 1, 1},
      {"HCHOA + HCHOB = HCHO #1.0;", "HCHO HCHO 0 HCHO", "1", 1, 1},
      {"no2 = NO2 #1.0;", "no2 0 0 NO2", "1", 1, 1},
      {"A\n  = B\n  #1.0 {comment} ;", "A 0 0 B", "1", 1, 1},
      {"A = B #1.0^2;", "A 0 0 B", "1", 2, 2},
      {"A = B #1.0@-460;", "A 0 0 B", "1", 3, 2},
      {"A = B #1.0^2@300;", "A 0 0 B", "1", 4, 3},
      {"A = B %1#1.5E-13;", "A 0 0 B", "1", 11, 1},
      {"A = B %2#1.0@10&2.0@20&3.0@30;", "A 0 0 B", "1", 51, 6},
      {"A = B %2#1.0&2.0&3.0@30;", "A 0 0 B", "1", 51, 6},
      {"A = B %3#1.0@10&2.0@20;", "A 0 0 B", "1", 52, 4},
      {"A = B %3#1.0&2.0@20;", "A 0 0 B", "1", 52, 4},
      {"A = B #2.6E-30^-3.2&2.4E-11^-1.3;", "A 0 0 B", "1", 422, 4},
      {"A = B #2.6E-30^-3.2&2.4E-11^-1.3&0.6;", "A 0 0 B", "1", 522, 5},
      {"A = B #2.6E-30^-3.2&2.4E-11^-1.3&0.6&1.0;", "A 0 0 B", "1", 622, 6},
      {"A = B #1.0&2.0@5;", "A 0 0 B", "1", 413, 3},
      {"A = B #1.0@5&2.0^1@4&0.5;", "A 0 0 B", "1", 534, 6},
  };
  for (const Case& c : cases) {
    MechOn in(std::string(kHead) + c.reaction + "<");
    ASSERT_EQ(in.Read(), "") << c.reaction << "\n" << in.console_text;
    const Mechanism& m = in.mech;
    std::string slots;
    // Starting at 3 keeps the reactant slots in the listing when there are no products, as in "A =
    // #0.1;". An empty slot between two products would be printed as 0 and fail the comparison.
    int last = 3;
    for (int s = 4; s <= maxrxnslots; ++s) {
      if (m.rxnspec[1][s] != 0) last = s;
    }
    for (int s = 1; s <= last; ++s) slots += (s > 1 ? " " : "") + SlotName(m, 1, s);
    EXPECT_EQ(slots, c.slots) << c.reaction;
    std::string coefs;
    // One coefficient is printed for each product slot up to the last filled one, so none are
    // printed for a reaction without products.
    for (int k = 1; k <= last - 3; ++k) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%s%g", k > 1 ? " " : "", m.prodcoef[1][k]);
      coefs += buf;
    }
    EXPECT_EQ(coefs, c.coefs) << c.reaction;
    EXPECT_EQ(m.ratetype[1], c.ratetype) << c.reaction;
    EXPECT_EQ(m.nrateinfo, c.nparams) << c.reaction;
  }
}

TEST(ReadMech, StoresActivationTemperaturesNegatedAndDefaultsUnitsToPpm) {
  MechOn in(std::string(kHead) + "A = B #1.0@-460; A = B %2#1.0&2.0@5&3.0@-6;<");
  ASSERT_EQ(in.Read(), "");
  EXPECT_EQ(in.mech.rateunits, ppmunits);
  // The first two values come from the plain reaction, the other six from the %2 form as three
  // pairs of factor and temperature. The first pair has no @ and gets 0. All these numbers are
  // exact in single precision, so no rounding has to be allowed for.
  const double expected[] = {1.0, 460.0, 1.0, 0.0, 2.0, -5.0, 3.0, 6.0};
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(in.mech.rateinfo[i], expected[i - 1]) << i;

  // PP is enough for ppm, letters after PPM or CM do no harm, and the blank before the bracket may
  // be missing. Other third letters, such as PPB, are refused in OptionLevelErrors.
  struct Case {
    const char* head;
    int units;
  } cases[] = {{"MECH [PPM];", ppmunits},
               {"MECH [PP];", ppmunits},
               {"MECH [PPMV];", ppmunits},
               {"MECH[CM];", cmunits},
               {"MECH [CMS];", cmunits}};
  for (const Case& c : cases) {
    MechOn u(std::string(c.head) + " CNUM; A,1; REAC; A = B #1.0;<");
    ASSERT_EQ(u.Read(), "") << c.head;
    EXPECT_EQ(u.mech.rateunits, c.units) << c.head;
  }
}

TEST(ReadMech, SubCommandsAreKnownByTwoLetters) {
  for (const char* text :
       {"MECH; CN; A,1; RE; A = B #1.0;<", "MECH; CNUMBERS; A,1; REAC; A = B #1.0;<",
        "MECH; CNUM; A,1; REACTIONS; A = B #1.0;<"}) {
    MechOn in(text);
    EXPECT_EQ(in.Read(), "") << text;
    EXPECT_EQ(in.mech.nreact, 1) << text;
  }
}

// The console lines of a rate-expression error.
std::string RateErrorLines(const std::string& message, int rxn, const std::string& line, char c) {
  // The echoed line has a fixed width, so its trailing blanks are part of the comparison. The
  // padded text needs a name of its own because the view passed to ListText does not keep it
  // alive.
  std::string shown = Pad(line, 81);
  return ListText({std::string_view(message)}) +
         ListText({" Err reading rate expression in reaction ", rxn}) +
         ListText({" Line read was: ", std::string_view(shown)}) +
         ListText({" character read was: ", std::string_view(&c, 1)});
}

// The four lines, then a stop without fixed text of its own: the line of the place alone.
TEST(ReadMech, RateExpressionErrorsWriteFourLinesAndStopWithThePlace) {
  struct Case {
    const char* rate;
    const char* message;
    char at;
  } cases[] = {
      {"#1.0^2,", " Expected ; or @ or & after ^ symbol.", ','},
      {"#1.0,", " Expected ^ or @ or & or ; after # symbol", ','},
      {"#1.0&2.0@3.0^", "Expected &,;,/,* after second part of rate", '^'},
      {"#1.0&2.0*K1;", "Expected &,;,/,* after second part of rate", '*'},
      {"#1.0@7^3;", " Expected ; or & after first part of rate.", '^'},
      {"%1;", "Expected # after %1 in special rate", ';'},
      {"%2@1.0;", "Expected # or & in %2 special rate", '@'},
      {"%2#1.0@1&2.0@2;", "Expected # or & in %2 special rate", ';'},
      {"%2#1.0;", "Expected @ in %2 special rate", ';'},
      {"%3#1.0;", "Expected @ in %3 special rate", ';'},
      {"%3#1.0@1&2.0;", "Expected @ in %3 special rate", ';'},
      {"%3@1.0;", "Expected # or & in %3 special rate", '@'},
      {"%4#1.0;", "Expected 1 or 2 after special rate identifier \"%\"", '#'},
      {"#1.0@5.0*K1;", "Only linear factor (#A) allowed in *K rate", 'K'},
      {"#1.0^2*K1;", "Only linear factor (#A) allowed in *K rate", 'K'},
      {"#1.0*E1;", "Only exponential (#A@E) allowed in *E rate", 'E'},
      {"#1.0*X1;", "Expected \"K\" or \"E\" after * in rate expression", 'X'},
      {"#1.0*K1*E1;", "ERROR - Cannot use \"*K\" and \"*E\" in same rate", '*'},
      {"#1.0/X1;", "Expected \"L\" or \"R\" after / in rate", 'X'},
      {"#1.0/L1/R2;", "ERROR - Cannot use \"/L\" or \"/R\" in same rate", '/'},
  };
  for (const Case& c : cases) {
    std::string line = std::string("A = B ") + c.rate;
    MechOn in(std::string(kHead) + "X = Y #1.0;\n" + line + "\n<");
    std::string message(c.message);
    // The stop quotes the message without its leading blanks and closing period, while the console
    // shows it as it stands in the table. The one entry thus serves both comparisons.
    message = message.substr(message.find_first_not_of(' '));
    if (message.ends_with('.')) message.pop_back();
    EXPECT_EQ(in.Read(), " Err: cmd.INP line 3: the rate expression of reaction 2: " + message +
                             "; found \"" + std::string(1, c.at) + "\"")
        << c.rate;
    EXPECT_EQ(in.console_text, RateErrorLines(c.message, 2, line, c.at)) << c.rate;
  }
}

TEST(ReadMech, StructureAndGetRateErrorsNameTheReaction) {
  // A null console means the console text is not compared; an empty one means nothing may be
  // written. An empty stop marks a text that must be read: *K2 in reaction 1 names a later
  // reaction and is accepted because reaction 2 follows, while *K3 with two reactions and *K0 are
  // refused.
  struct Case {
    const char* reactions;
    const char* console;
    const char* stop;
  } cases[] = {
      {"A , B = C #1.0;", "  Equal sign not found in line  1",
       " ERR: Equal sign not found in reaction\n Err: cmd.INP line 2: reaction 1; found \",\""},
      {"A = B , #1.0;", "  Rate symbol not found in rxn  1",
       " ERR: Rate symbol not found in rxn\n Err: cmd.INP line 2: reaction 1; found \",\""},
      {"A = B #1.0/L1,", "  End of rxn symbol not found in line  1",
       " ERR: End of rxn symbol not found\n Err: cmd.INP line 2: reaction 1; found \",\""},
      {"A = 0.5 HO2 #1.0;", "    Error in reaction  1",
       " The '*' must follow product coefficients\n Err: cmd.INP line 2: reaction 1; found \"H\""},
      {"A + B + C + D = E #1.0;", "",
       " ERR: Too many reactants\n Err: cmd.INP line 2: reaction 1 has more than 3 reactants"},
      {"A = B #1.0&2.0&0.6,", "  Error in rate in reaction  1\n  character read was: ,",
       " GetRate: Expected \";\" or third \"&\".\n Err: cmd.INP line 2: the rate expression of "
       "reaction 1; found \",\""},
      {"A = B #1.0&2.0&0.6&1.0,", "  Error in rate in reaction  1\n  character read was: ,",
       " GetRate: Expected ; after third & symbol\n Err: cmd.INP line 2: the rate expression of "
       "reaction 1; found \",\""},
      {"A = B #1.0/L2;", " Error in MECH - First hv reaction must be /L1",
       " Rearrange reaction listing in MECH\n Err: cmd.INP line 2: reaction 1 is the first "
       "photolysis reaction: it must be /L1"},
      {"A = B #1.0/R1;", " Error in MECH - First hv reaction must be /L1",
       " Rearrange reaction listing in MECH\n Err: cmd.INP line 2: reaction 1 is the first "
       "photolysis reaction: it must be /L1"},
      {"A = B #1.0*K2; C = D #1.0;", "", ""},
      {"A = B #1.0*K3; C = D #1.0;", "  *K or *E in reaction 1 names reaction 3",
       " ERROR in MECH - *K or *E refers to a missing reaction\n Err: cmd.INP line 2: reaction 1 "
       "names reaction 3, which the mechanism does not have"},
      {"A = B #1.0*K0;", "  *K or *E in reaction 1 names reaction 0",
       " ERROR in MECH - *K or *E refers to a missing reaction\n Err: cmd.INP line 2: reaction 1 "
       "names reaction 0, which the mechanism does not have"},
      // A "+" with no reactant after it is no reaction without reactants.
      {"A + = B #1.0;", nullptr,
       " Err: First letter of a word/command must be \"A\" - \"Z\"\n Err: cmd.INP line 2: a word "
       "begins with a letter, not with \"=\""},
  };
  for (const Case& c : cases) {
    MechOn in(std::string(kHead) + c.reactions + "<");
    EXPECT_EQ(in.Read(), c.stop) << c.reactions;
    if (c.console == nullptr) continue;
    // The table leaves out the final newline, which is added here only when some output is
    // expected.
    EXPECT_EQ(in.console_text, c.console[0] ? std::string(c.console) + "\n" : "") << c.reactions;
  }
}

// The numbers that pick a form, a light table or a reaction are whole by their meaning: a
// fraction is refused where it was read, not cut to another number. The form after "%" is cut
// as the value plus 0.001, and keeps that tolerance.
TEST(ReadMech, NumbersThatNameSomethingAreWhole) {
  // The shared start of the stops; a row adds the reaction number and the reason. The reactions
  // stand on one line, so the line stays 2 even for reaction 2.
  const std::string at = " Err: cmd.INP line 2: the rate expression of reaction ";
  // With 0.001 added, %0.9995 becomes 1.0005 and %1.0005 becomes 1.0015, and both are cut to form
  // 1. Light tables have no such tolerance: /L1.0 is read but /R2.0001 is refused. A trailing
  // point, as in *K2., is still a whole number.
  struct Case {
    const char* reactions;
    std::string stop;
    // Rows that expect a stop leave this at 0, and it is not looked at for them.
    int ratetype = 0;  // of reaction 1, when read
  } cases[] = {
      {"A = B %1.0005#1.5E-13;", "", 11},
      {"A = B %0.9995#1.5E-13;", "", 11},
      {"A = B %2.0#1.0&2.0&3.0@30;", "", 51},
      {"A = B %3.0#1.0&2.0@30;", "", 52},
      {"A = B %1.5#1.5E-13;", at + "1: %1.5 is no form: the form after % is 1, 2 or 3"},
      {"A = B #1.0/L1.0;", "", 1},
      {"A = B #1.0/L1.5;",
       at + "1: /L1.5 names no light table: the tables are numbered with whole numbers (L1, R2)"},
      {"A = B #1.0/L1; C = D #1.0/R2.0001;",
       at + "2: /R2.0001 names no light table: the tables are numbered with whole numbers (L1, "
            "R2)"},
      {"A = B #1.0*K2.; C = D #1.0;", "", 1},
      {"A = B #1.0*K1.5; C = D #1.0;",
       at + "1: *K1.5 names no reaction: the reactions are numbered with whole numbers"},
      {"A = B #1.0@5*E1.9; C = D #1.0;",
       at + "1: *E1.9 names no reaction: the reactions are numbered with whole numbers"},
  };
  for (const Case& c : cases) {
    MechOn in(std::string(kHead) + c.reactions + "<");
    EXPECT_EQ(in.Read(), c.stop) << c.reactions;
    if (c.stop.empty()) {
      EXPECT_EQ(in.mech.ratetype[1], c.ratetype) << c.reactions;
    }
  }
}

TEST(ReadMech, OptionLevelErrors) {
  // These texts are complete options on a single line, without kHead, because the faults lie in
  // the head itself. Sub-command names are echoed four characters wide, so XY is followed by two
  // blanks.
  struct Case {
    const char* text;
    const char* console;
    const char* stop;
  } cases[] = {
      {"MECH [PPB]; CNUM; A,1; REAC; A = B #1.0;<", "",
       " ERROR in MECH - rate units must be \"PPM\" or \"CM\"\n Err: cmd.INP line 1: MECH [units] "
       "takes PPM or CM, not \"PPB\""},
      {"MECH [PPT]; CNUM; A,1; REAC; A = B #1.0;<", "",
       " ERROR in MECH - rate units must be \"PPM\" or \"CM\"\n Err: cmd.INP line 1: MECH [units] "
       "takes PPM or CM, not \"PPT\""},
      {"MECH [MOL]; CNUM; A,1; REAC; A = B #1.0;<", "",
       " ERROR in MECH - rate units must be \"PPM\" or \"CM\"\n Err: cmd.INP line 1: MECH [units] "
       "takes PPM or CM, not \"MOL\""},
      {"MECH; REACTIONS; A = B #1.0;<", "",
       "CNUM must precede REACTIONS in MECH\n Err: cmd.INP line 1: REACTIONS before the CNUM list "
       "of the organic species"},
      {"MECH; LIST; A = B #1.0;<", " Sub-option read wasLIST\n",
       "Bad sub-command in MECH - Use CNUM, LIST or REACTIONS\n Err: cmd.INP line 1: MECH takes "
       "CNUM, LIST or REACTIONS, not \"LIST\""},
      {"MECH; CNUM; A,1; XY; A = B #1.0;<", " Sub-option read wasXY  \n",
       "Bad sub-command in MECH - Use CNUM, LIST or REACTIONS\n Err: cmd.INP line 1: MECH takes "
       "CNUM, LIST or REACTIONS, not \"XY\""},
      {"MECH; CNUM; A,1; CNUM; B,2; REAC; A = B #1.0;<", " Sub-option read wasCNUM\n",
       "ERROR in MECH - Only one CNUM list per MECH option\n Err: cmd.INP line 1: a second CNUM "
       "list: it would replace the first with nothing"},
  };
  for (const Case& c : cases) {
    MechOn in(c.text);
    EXPECT_EQ(in.Read(), c.stop) << c.text;
    // Here the table's console texts include their own newline and are compared as they stand.
    EXPECT_EQ(in.console_text, c.console) << c.text;
  }
}

TEST(ReadMech, ProductAndReactantSlotsAtTheirLimits) {
  // The text stops before the rate, so both cases below can add one more product to the same
  // fifteen.
  std::string fifteen = "A = P1";
  for (int i = 2; i <= 15; ++i) fifteen += "+P" + std::to_string(i);
  // M takes no product slot, so it may follow a full list: 3 reactant slots and 15 products make
  // 18, and P15 is in the last.
  MechOn ok(std::string(kHead) + fifteen + "+M #1.0;<");
  ASSERT_EQ(ok.Read(), "");
  EXPECT_EQ(SlotName(ok.mech, 1, 18), "P15");

  MechOn over(std::string(kHead) + fifteen + "+P16 #1.0;<");
  // The surplus name has already been read when the count is checked, so the character reported is
  // the "#" after P16.
  EXPECT_EQ(over.Read(),
            " ERR: Too many products in mec\n Err: cmd.INP line 2: reaction 1; found \"#\"");
  EXPECT_EQ(over.console_text, "  Too many products in rxn   1\n");
}

std::string Overflow(const char* what, int limit, const char* name, bool your = false) {
  // The limit is right-aligned in three columns, so 65 is preceded by an extra blank.
  char line2[40];
  std::snprintf(line2, sizeof line2, " Current limit is %3d\n", limit);
  std::string n(name);
  return std::string(" ERROR--> Too many ") + what + " requested.\n" + line2 +
         (your ? " Either limit your request or recompile and increase"
               : " Either limit request or recompile and increase") +
         std::string(20 - n.size(), ' ') + n + "\n";
}

// A MECH option of the given reactions, one to a line.
std::string Mech(const std::string& reactions, const std::string& cnum = "PAR,1") {
  return "MECH; CNUM; " + cnum + "; REACTIONS;\n" + reactions + "<";
}

TEST(ReadMech, TablesAtTheirLimitsAndOnePast) {
  // Each row fills one table exactly and then exceeds it by one entry, while the other tables stay
  // within their limits, so the overflow reported is the intended one. The table descriptions are
  // padded to 20 characters, as the console prints them.
  struct Case {
    const char* what;
    int limit;
    const char* name;
    bool your;
    // The mechanism at the limit (n = limit) or one past it (n = limit + 1).
    std::string (*build)(int n);
  } cases[] = {
      {" MECHanism species  ", 65, "maxspecies", false,
       [](int n) {
         std::string s;
         // Each reaction brings exactly one new species and no product, so the species count
         // equals n and 66 reactions stay far below the reaction limit.
         for (int i = 1; i <= n; ++i) s += "S" + std::to_string(i) + " = #1.0;\n";
         return Mech(s);
       }},
      {"MECHanism reactions ", 160, "maxreactnum", false,
       [](int n) {
         std::string s;
         for (int i = 1; i <= n; ++i) s += "A = B #1.0;\n";
         return Mech(s);
       }},
      {"MECH rate info data ", 640, "maxrateinfo", false,
       [](int n) {
         // 106 reactions of six parameters, then the rest in ones.
         std::string s;
         // The first loop stores 106 x 6 = 636 parameters, so the second starts at 637 and adds
         // one per reaction. For n = 640 that makes 110 reactions, well under their own limit of
         // 160.
         for (int i = 1; i <= 106; ++i) s += "A = B %2#1.0@1&2.0@2&3.0@3;\n";
         for (int i = 637; i <= n; ++i) s += "A = B #1.0;\n";
         return Mech(s);
       }},
      {"photolysis reactions", 23, "maxphotoreact", true,
       [](int n) {
         std::string s;
         // Every reaction uses table 1, which also meets the rule that the first photolysis
         // reaction be /L1.
         for (int i = 1; i <= n; ++i) s += "A = B #1.0/L1;\n";
         return Mech(s);
       }},
      {"MECH CNUM HC species", 20, "maxhcspecie", false,
       [](int n) {
         std::string cnum = "H1,1";
         for (int i = 2; i <= n; ++i) cnum += ",\n H" + std::to_string(i) + "," + std::to_string(i);
         return Mech("A = B #1.0;\n", cnum);
       }},
      {"MECH linked rates   ", 10, "maxlinkrate", false,
       [](int n) {
         std::string s = "A = B #1.0;\n";
         // The reaction linked to carries no link itself, so n links need n + 1 reactions.
         for (int i = 1; i <= n; ++i) s += "A = B #2.0*K1;\n";
         return Mech(s);
       }},
      {"MECH 3rd-body M rxns", 20, "maxmreact", false,
       [](int n) {
         std::string s;
         // Each M written is an entry of its own, even twice in one reaction, so the loop advances
         // by two. For n = 20 there are ten reactions with two M each; for n = 21 an eleventh with
         // a single M makes up the odd count.
         for (int i = 1; i <= n; i += 2) s += i < n ? "A + M + M = B #1.0;\n" : "A + M = B #1.0;\n";
         return Mech(s);
       }},
  };
  for (const Case& c : cases) {
    MechOn at(c.build(c.limit));
    EXPECT_EQ(at.Read(), "") << c.name << "\n" << at.console_text;
    MechOn past(c.build(c.limit + 1));
    std::string what(c.what);
    // The stop text uses the description without its padding, the console text below with it.
    what = what.substr(what.find_first_not_of(' '));
    what = what.substr(0, what.find_last_not_of(' ') + 1);
    const std::string stop = past.Read();
    // Only the beginning and end of the stop are compared, because the line where a table
    // overflows differs from row to row.
    EXPECT_TRUE(stop.starts_with(" *** Array overflow ***\n Err: cmd.INP line ")) << stop;
    EXPECT_TRUE(stop.ends_with(": more " + what + " than the limit of " + std::to_string(c.limit)))
        << stop;
    EXPECT_EQ(past.console_text, Overflow(c.what, c.limit, c.name, c.your)) << c.name;
  }
  // Uses the species row, which must therefore remain the first. M is entered after the 65 named
  // species and does not count against their limit, so a full mechanism ends with 66.
  MechOn full(cases[0].build(65));
  ASSERT_EQ(full.Read(), "");
  EXPECT_EQ(full.mech.nspecies, 66);
  EXPECT_EQ(full.mech.spname[66], "M");
}

}  // namespace
