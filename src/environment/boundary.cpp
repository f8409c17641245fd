/*
 * Reads one BOUN option into a Boundary. ReadBoun takes a word, finds it in the keyword table and
 * passes control to the function for that sub-option, which returns with the closing ";" as the
 * reader's current character; ReadBoun then steps on to "<" or to the next word. The reader is the
 * shared state: its current character, word, number and species index are overwritten as reading
 * goes on, so values are checked and stored right after they are read. Input that cannot be
 * accepted ends the run through a stop, and what was stored before it stays in the Boundary.
 */
#include "environment/boundary.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "common/convert.h"
#include "common/field_format.h"
#include "common/program_stop.h"
#include "mechanism/find_specie.h"
#include "mechanism/overflow_report.h"
#include "reader/value_ranges.h"
#include "reader/word_refusals.h"

namespace {

// Strips blanks at both ends, so " ALOFT " gives "ALOFT". For a label of blanks alone the min
// keeps remove_prefix within the text, and npos + 1 wraps to 0, so the result is empty.
std::string_view Trimmed(std::string_view label) {
  label.remove_prefix(std::min(label.find_first_not_of(' '), label.size()));
  return label.substr(0, label.find_last_not_of(' ') + 1);
}

constexpr Format kReacWarning(
    R"(1X, "WARNING!  Reactivity fractions for ", A7, " total to less than 1.00." / 5X, "This program ", "will partition the missing mass into nonreactive VOC")");

// The lists of this option report their limits in the two-line layout.
[[noreturn]] void ListOverflow(Reader& r, std::string_view what, int limit,
                               std::string_view limitname) {
  StopOnOverflow(r, OverflowText{what, 12, limit, limitname, OverflowLayout::TwoLines});
}

// The running sums of one BOUN option, one for each reactivity table.
struct ReacSums {
  // ReadBoun holds the sums for the whole option, so a second REAC list adds to the first: 0.6 in
  // one list and 0.4 in the next total 1.00, though the first list has by then drawn the warning.
  float init = 0.0f;
  float aloft = 0.0f;
  float surf = 0.0f;
};

// Each round reads a species name and its three fractions, until a ";" follows the third. The
// fractions are stored at the name's position in mech.hcname, so the reactivity tables depend on
// the order of that list. Species not named here keep the fractions they had.
void ReadReac(Reader& r, Boundary& b, const Mechanism& mech, ReacSums& sums, RunControl& control) {
  for (;;) {
    GetChar(r);
    GetWord(r);
    // 0 can stand for "not found" because the positions in hcname start at 1.
    int h = 0;
    for (int i = 1; i <= mech.nhcspecie; ++i) {
      if (mech.hcname[i] == r.curword) {
        h = i;
        break;
      }
    }
    if (h == 0) {
      WriteList(*r.console, {" No REAC data in BOUN for ", r.curword});
      std::string cnum;
      // Lists the accepted names for the stop text, with a comma before each one but the first.
      for (int i = 1; i <= mech.nhcspecie; ++i) {
        cnum += (i > 1 ? ", " : "") + std::string(mech.hcname[i].Trimmed());
      }
      if (cnum.empty()) cnum = "no species: the mechanism has no CNUM list";
      throw ProgramStop(
          " ERROR in BOUN option - also check MIX in MECH\n" +
          AcceptedLine(r, "BOUN REAC (the CNUM species of the mechanism)", cnum, r.curword));
    }
    ExpectDelimiter(r, ',');
    const std::string name(r.curword.Trimmed());
    // The initial, aloft and surface fractions, in this order.
    GetChar(r);
    GetEntryReal(r, "BOUN REAC " + name + "(1)");
    CheckValue(r, ValueId::BounReac, r.realval, "REAC " + name + "(1)");
    b.reacinit[h] = r.realval;
    sums.init += r.realval;
    GetChar(r);
    GetEntryReal(r, "BOUN REAC " + name + "(2)");
    CheckValue(r, ValueId::BounReac, r.realval, "REAC " + name + "(2)");
    b.reacaloft[h] = r.realval;
    sums.aloft += r.realval;
    GetChar(r);
    GetEntryReal(r, "BOUN REAC " + name + "(3)");
    CheckValue(r, ValueId::BounReac, r.realval, "REAC " + name + "(3)");
    b.reacsurf[h] = r.realval;
    sums.surf += r.realval;
    if (r.curchr == ';') break;
  }

  // Each sum carries the name of the table it adds up. The first sum that is off decides:
  // short is a warning, over is a stop, and the later sums are not looked at.
  struct Check {
    float sum;
    // Padded to the seven characters of the A7 field in kReacWarning; the stop text trims the
    // blanks off again.
    const char* label;
    const char* stop;
  };
  const Check checks[] = {
      {sums.init, "INITIAL", " ERROR - INITIAL reactivities total over 1.00"},
      {sums.aloft, " ALOFT ", " ERROR - ALOFT reactivities total over 1.00"},
      {sums.surf, "SURFACE", " ERROR - SURFACE reactivities total over 1.00"},
  };
  for (const Check& c : checks) {
    // The band from 0.99 to 1.01 leaves room for rounded input: three fractions of 0.333 total
    // 0.999 and pass without a word.
    if (c.sum < 0.99f) {
      Write(*r.report, kReacWarning, {c.label});
      break;
    }
    if (c.sum > 1.01f) {
      StopAt(c.stop, Here(r),
             "the " + std::string(Trimmed(c.label)) + " fractions of BOUN REAC total " +
                 ValueText(c.sum) + "; at most 1.01 is taken for 1");
    }
  }
  // Reached after a warning too, but not after a stop.
  control.havereac = true;
}

// IFR... and EFR...: the NO2 fraction; NO takes the rest.
void ReadFraction(Reader& r, ValueId id, float& no2, float& no, const char* missing) {
  ExpectDelimiter(r);
  GetChar(r);
  GetReal(r);
  CheckValue(r, id, r.realval);
  no2 = r.realval;
  // The pair totals 1 whatever was typed: 0.1 gives NO2 0.1 and NO 0.9.
  no = 1.0f - r.realval;
  if (r.curchr != ';') {
    StopAt(missing, Here(r),
           "the fraction ends with ;, not " + Quoted(std::string_view(&r.curchr, 1)));
  }
}

void ReadTran(Reader& r, Boundary& b) {
  for (;;) {
    GetChar(r);
    GetWord(r);
    const FixedText<4>& w = r.curword;
    // A name that is not in the table is refused only after its number has been read. RefuseName
    // must not return, since found is dereferenced right after that block.
    const auto* found = FindKeyword(kTranNames, w);
    if (found != nullptr) ExpectDelimiter(r);
    GetChar(r);
    GetEntryReal(r, "BOUN TRAN " + std::string(w.Trimmed()));
    float v = r.realval;
    if (found == nullptr) {
      WriteList(*r.console, {"Word read was ", w});
      RefuseName(r, " Err reading names in BOUN/TRAN option", "BOUN TRAN", kTranNames, w);
    }
    CheckValue(r, found->id.range, v, "TRAN " + std::string(found->name));
    // The table entry holds a pointer to member, so this one line serves every TRAN name: VOCA
    // writes vocaloft, for example. Levels not named in the list are left alone.
    b.*(found->id.level) = v;
    if (r.curchr == ';') return;
  }
}

// The list may be empty, with ";" as its first character. The count is not reset here but in
// ReadBoun, so several ALOF lists in one option add up and share one limit.
void ReadAloft(Reader& r, Boundary& b, const Mechanism& mech) {
  GetChar(r);
  if (r.curchr == ';') return;
  for (;;) {
    // Tested before the count is raised, so j stays within the tables.
    if (b.naloft == maxaloftspecie) {
      ListOverflow(r, "ALOF specie", maxaloftspecie, "maxaloftspecie");
    }
    int j = ++b.naloft;
    GetWord(r);
    b.aloftname[j] = r.curword;
    // FindSpecie takes the name from r.specname and leaves the index in r.specnum, which is why
    // both go through the reader.
    r.specname = r.curword;
    FindSpecie(r, mech, "BOUN ALOF");
    b.aloftspec[j] = r.specnum;
    ExpectDelimiter(r, ',');
    GetChar(r);
    const std::string entry = "ALOF " + std::string(r.curword.Trimmed());
    GetEntryReal(r, "BOUN " + entry);
    CheckValue(r, ValueId::BounAloft, r.realval, entry);
    b.aloftlevel[j] = r.realval;
    if (r.curchr == ';') return;
    GetChar(r);
  }
}

void ReadInit(Reader& r, Boundary& b) {
  // The groups that BOUN/TRAN and MET own cannot be set here.
  struct Refused {
    const char* name;
    const char* stop;
  };
  constexpr Refused refused[] = {
      {"H2O", " ERR:  Cannot INIT H2O - Use either BACK or MET"},
      {"NOX", " ERR:  Cannot INIT NOx - Use BOUN/TRAN"},
      {"VOC", " ERR:  Cannot INIT VOC - Use BOUN/TRAN"},
      {"O3", " ERR:  Cannot INIT O3 - Use BOUN/TRAN"},
      {"CO", " ERR:  Cannot INIT CO - Use BOUN/TRAN"},
  };
  // Unlike ALOF, each INIT list replaces the one before it, and an empty one clears it.
  b.ninit = 0;
  GetChar(r);
  if (r.curchr == ';') return;
  for (;;) {
    if (b.ninit == maxinitspecie) ListOverflow(r, "INIT specie", maxinitspecie, "maxinitspecie");
    int j = ++b.ninit;
    GetWord(r);
    for (const Refused& x : refused) {
      if (r.curword == x.name) {
        StopAt(x.stop, r.wordmark, "BOUN INIT cannot give " + std::string(x.name));
      }
    }
    b.initname[j] = r.curword;
    b.initmark[j] = r.wordmark;
    ExpectDelimiter(r, ',');
    GetChar(r);
    const std::string entry = "INIT " + std::string(b.initname[j].Trimmed());
    GetEntryReal(r, "BOUN " + entry);
    CheckValue(r, ValueId::BounInit, r.realval, entry);
    b.initlevel[j] = r.realval;
    if (r.curchr == ';') return;
    GetChar(r);
  }
}

// A new deposition group named by the next word. A VOC group stands for the CNUM species, so
// it needs no species of that name.
int NewDepoGroup(Reader& r, Boundary& b, const Mechanism& mech) {
  // DEPO and CDEP both take their groups here, so the limit holds for the two together.
  if (b.ndepo == maxdeposspecie) ListOverflow(r, "DEPO + CDEP", maxdeposspecie, "maxdeposspecie");
  int g = ++b.ndepo;
  GetWord(r);
  b.deponame[g] = r.curword;
  if (r.curword == "VOC") {
    // No species index: the tables count from 1.
    b.depospec[g] = 0;
  } else {
    r.specname = r.curword;
    FindSpecie(r, mech, "BOUN deposition group");
    b.depospec[g] = r.specnum;
  }
  ExpectDelimiter(r, ',');
  return g;
}

void ReadDepo(Reader& r, Boundary& b, const Mechanism& mech) {
  ExpectDelimiter(r);
  GetChar(r);
  GetReal(r);
  float v = r.realval;
  // Judged before the number is made whole, so 25.5 is over the limit of 25. The limit also keeps
  // the hour loops below inside the group's slots.
  if (v > static_cast<float>(maxdepohours)) {
    ListOverflow(r, "DEPO hours", maxdepohours, "maxdepohours");
  }
  // Without an hour no group could ever end its list.
  if (v < 1.0f) WriteList(*r.console, {" Hours read were", TruncToInt(v)});
  const std::int32_t hours =
      CheckCount(r, " ERR: In DEPO, hours must be 1 or more", "BOUN DEPO hours", 1);
  b.depohours = hours;
  // In minutes: 12 hours give 720. It is one value for all groups, not one for each.
  b.depoend = v * 60.0f;
  GetChar(r);
  GetChar(r);
  bool more = true;
  while (more) {
    int g = NewDepoGroup(r, b, mech);
    HourlyValues& val = b.depoval[g];
    GetChar(r);
    for (int k = 1; k <= hours; ++k) {
      const std::string entry =
          "DEPO " + std::string(b.deponame[g].Trimmed()) + "(" + std::to_string(k) + ")";
      GetEntryReal(r, "BOUN " + entry);
      float x = r.realval;
      CheckValue(r, ValueId::BounDepo, x, entry);
      // Past the comma stands the next value, the ";" or, after the last hour, the first letter of
      // the next group's name, where NewDepoGroup starts.
      if (r.curchr == ',') GetChar(r);
      if (r.curchr == ';') {
        // A ";" is accepted at the last hour alone; without one there, the outer loop reads
        // another group.
        if (k != hours) {
          StopAt(" ERR: In DEPO, \";\" before last hour", Here(r),
                 "BOUN DEPO " + std::string(b.deponame[g].Trimmed()) + " has " + std::to_string(k) +
                     " of its " + std::to_string(hours) + " hourly values");
        }
        more = false;
      }
      // The range check above sees the value as typed, in cm/s; the table holds m/h, so 0.5 is
      // stored as 18.
      val[k] = x * cmstomh;
    }
    // The last slot is left as it was: no DEP... hour reaches it.
    for (int k = hours + 1; k <= maxdepohours; ++k) val[k] = 0.0f;
    // Comes after the values are converted and the unused hours cleared, as the fit is made from
    // val.
    FitHourly(hours, val, b.depocoef[g]);
  }
}

// Gives each group one velocity for all hours. The period is set to the full 25 hours, so depoend
// becomes 1500 minutes, also for groups an earlier DEPO read.
void ReadConstDepo(Reader& r, Boundary& b, const Mechanism& mech) {
  GetChar(r);
  b.depohours = maxdepohours;
  b.depoend = static_cast<float>(maxdepohours) * 60.0f;
  for (;;) {
    int g = NewDepoGroup(r, b, mech);
    GetChar(r);
    const std::string entry = "CDEP " + std::string(b.deponame[g].Trimmed());
    GetEntryReal(r, "BOUN " + entry);
    CheckValue(r, ValueId::BounDepo, r.realval, entry);
    b.depoval[g].Fill(r.realval * cmstomh);
    bool last = false;
    if (r.curchr == ',') GetChar(r);
    // Remembered instead of returning at once, so that the last group is fitted too.
    if (r.curchr == ';') last = true;
    FitHourly(maxdepohours, b.depoval[g], b.depocoef[g]);
    if (last) return;
  }
}

}  // namespace

// Only the ALOF and deposition lists are emptied at the start; INIT, TRAN, REAC and the NOx
// fractions keep their earlier values unless this option gives them again. The closing "<" is
// looked for after a sub-option, so at least one must be present.
void ReadBoun(Reader& r, Boundary& boun, const Mechanism& mech, RunControl& control) {
  ReacSums sums;
  boun.naloft = 0;
  boun.ndepo = 0;
  GetChar(r);
  for (;;) {
    GetWord(r);
    const FixedText<4> w = r.curword;
    const auto* found = FindKeyword(kBounSubOptions, w);
    if (found == nullptr) {
      WriteList(*r.console, {"Bad command in BOUNDARY, word was ", w});
      RefuseName(r, "ERROR - Check input file", "BOUN", kBounSubOptions, w);
    }
    switch (found->id) {
      case BounSubOption::Reac:
        ReadReac(r, boun, mech, sums, control);
        break;
      case BounSubOption::Ifrac:
        ReadFraction(r, ValueId::BounIfr, boun.initno2, boun.initno,
                     "Err: Missing ; after INIT FRAC in BOUN");
        break;
      case BounSubOption::Efrac:
        ReadFraction(r, ValueId::BounEfr, boun.emisno2, boun.emisno,
                     "Err: Missing ; after EMIS FRAC in BOUN");
        break;
      case BounSubOption::Tran:
        ReadTran(r, boun);
        break;
      case BounSubOption::Aloft:
        ReadAloft(r, boun, mech);
        break;
      case BounSubOption::Init:
        ReadInit(r, boun);
        break;
      case BounSubOption::Depo:
        ReadDepo(r, boun, mech);
        break;
      case BounSubOption::Cdep:
        ReadConstDepo(r, boun, mech);
        break;
    }
    // Steps off the ";" the sub-option ended on. Anything but "<" is taken as the start of the
    // next word.
    GetChar(r);
    if (r.curchr == '<') return;
  }
}
