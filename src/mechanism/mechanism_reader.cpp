/*
 * Reads a MECH option from the command text into the mechanism tables: units, the CNUM list, then
 * the reactions up to the closing "<". Parsing runs on the reader's current character: a method
 * decides by it, consumes its piece and leaves the character that ended it for the caller to
 * judge. A reaction passes through reactants, products, rate expression and modifiers in that
 * order, and its parameters join one shared array as they are read. Malformed input stops the run,
 * so no method hands back a failure. Links are checked once the list is closed.
 */
#include "mechanism/mechanism_reader.h"

#include <optional>
#include <string>
#include <string_view>

#include "common/field_format.h"
#include "common/program_stop.h"
#include "mechanism/overflow_report.h"
#include "mechanism/rate_constants.h"
#include "mechanism/species.h"
#include "reader/stop_lines.h"
#include "reader/value_ranges.h"

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// A message without the blanks around it and its full stop, for the line after it.
std::string Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  // For blank text first is npos, and substr would throw on it.
  if (first == std::string_view::npos) return "";
  std::string out(text.substr(first, text.find_last_not_of(' ') - first + 1));
  if (out.ends_with('.')) out.pop_back();
  return out;
}

// The state of one MECH option while it is read.
struct MechRead {
  MechRead(Reader& reader, Mechanism& mechanism) : r(reader), mech(mechanism) {}

  Reader& r;
  Mechanism& mech;
  // The three counters point at the next free place of the current reaction and start again with
  // each one. After the third reactant this one stands at 4, which GetReactant takes as full.
  int nextreactant = 1;  // 1..3
  int nextproduct = firstproductslot;
  int nextcoef = 1;  // 1..15
  // Set when a "-" separated two products, and cleared by the GetProduct call that follows.
  bool pendingminus = false;
  bool cnumgiven = false;
  int firstparam = 0;  // rateinfo index of the expression's first parameter

  // Where each link (*K, *E) was read: it is judged once every reaction is known.
  Table<SourceMark, maxlinkrate> linkmarks;

  TextOut& console() { return *r.console; }
  // A view of the reader's own character, not a copy: it changes with the next GetChar, so it is
  // for immediate use.
  std::string_view Current() const { return {&r.curchr, 1}; }
  std::string Reaction() const { return "reaction " + std::to_string(mech.nreact); }

  // A malformed rate expression: the message and where it was met. The stop has no fixed text
  // of its own; its line names the place.
  [[noreturn]] void RateError(std::string_view message) {
    WriteList(console(), {message});
    WriteList(console(), {" Err reading rate expression in reaction ", mech.nreact});
    WriteList(console(), {" Line read was: ", r.inbuf});
    WriteList(console(), {" character read was: ", Current()});
    throw ProgramStop(ErrLine(Here(r), "the rate expression of " + Reaction() + ": " +
                                           Trim(message) + "; found " + Quoted(Current())));
  }
  // A number of a rate expression that is whole by its meaning (a form, a table, a reaction)
  // and was typed with a fraction: it is refused where it was read, not cut to another one.
  [[noreturn]] void NotWhole(std::string_view written, std::string_view why) {
    throw ProgramStop(
        ErrLine(r.tokenmark, "the rate expression of " + Reaction() + ": " + std::string(written) +
                                 std::string(r.numtyped.Trimmed()) + " " + std::string(why)));
  }
  [[noreturn]] void GetRateError(std::string_view message) {
    WriteList(console(), {" Error in rate in reaction ", mech.nreact});
    WriteList(console(), {" character read was: ", Current()});
    StopAt(message, Here(r),
           "the rate expression of " + Reaction() + "; found " + Quoted(Current()));
  }
  [[noreturn]] void StructureError(std::string_view line, std::string_view stop) {
    WriteList(console(), {line, mech.nreact});
    StopAt(stop, Here(r), Reaction() + "; found " + Quoted(Current()));
  }
  // Marks the word just read rather than the current character, because the sub-command itself is
  // what is refused.
  [[noreturn]] void SubCommandError(std::string_view stop, std::string_view why) {
    StopAt(stop, r.wordmark, std::string(why));
  }

  void Units();
  void SubCommands();
  void Cnum();
  void Reactions();
  void GetReactant();
  void GetProduct();
  void ReadRate();
  int ArrheniusPart();
  void SpecialRate();
  void GetRate();
  void Modifiers();
  void StoreParameter(double value);
  void GetRateNum();
  void CheckLinks();
};

void MechRead::Units() {
  // Without a bracketed unit these starting values pass the PPM test below, which makes ppm-min
  // the default.
  FixedText<2> code("PP");
  char third = ' ';
  if (r.curchr == '[') {
    GetChar(r);
    GetWord(r);
    code = r.curword.Columns(1, 2);
    third = r.curword.Col(3);
    GetChar(r);
  }
  // Two letters tell the units apart, but PPB or PPT must not pass for PPM: the constants
  // would be taken a thousand or a million times too large.
  if (code == "PP" && (third == ' ' || third == 'M')) {
    mech.rateunits = ppmunits;
  } else if (code == "CM") {
    mech.rateunits = cmunits;
  } else {
    StopAt(" ERROR in MECH - rate units must be \"PPM\" or \"CM\"", r.wordmark,
           "MECH [units] takes PPM or CM, not " + Quoted(r.curword.Trimmed()));
  }
}

void MechRead::SubCommands() {
  // The loop ends only through REACTIONS or a stop. A CNUM list leaves the reader on its ";", and
  // the GetChar here steps past it.
  for (;;) {
    GetChar(r);
    GetWord(r);
    const auto* found = FindKeyword(kMechSubCommands, r.curword);
    if (found != nullptr && found->id == MechSubCommand::Reactions) {
      if (!cnumgiven) {
        SubCommandError("CNUM must precede REACTIONS in MECH",
                        "REACTIONS before the CNUM list of the organic species");
      }
      GetChar(r);
      Reactions();
      return;
    }
    if (found != nullptr && found->id == MechSubCommand::Cnum) {
      // A second list would silently replace the first one with nothing.
      if (cnumgiven) {
        WriteList(console(), {"Sub-option read was", r.curword});
        SubCommandError("ERROR in MECH - Only one CNUM list per MECH option",
                        "a second CNUM list: it would replace the first with nothing");
      }
      Cnum();
      continue;
    }
    WriteList(console(), {"Sub-option read was", r.curword});
    SubCommandError("Bad sub-command in MECH - Use CNUM, LIST or REACTIONS",
                    "MECH takes CNUM, LIST or REACTIONS, not " + Quoted(r.curword.Trimmed()));
  }
}

void MechRead::Cnum() {
  cnumgiven = true;
  mech.nhcspecie = 0;
  // Reads pairs of a name and a number up to the ";". The test comes at the end, so the list must
  // hold at least one pair.
  do {
    // Tested before the count grows: 20 entries fit, and the 21st stops the run before it can be
    // stored.
    if (mech.nhcspecie + 1 > maxhcspecie) {
      StopOnOverflow(r, {"MECH CNUM HC species", 20, maxhcspecie, "maxhcspecie"});
    }
    ++mech.nhcspecie;
    GetChar(r);
    GetWord(r);
    mech.hcname[mech.nhcspecie] = r.curword;
    GetChar(r);
    GetEntryReal(r, "MECH CNUM " + std::string(r.curword.Trimmed()));
    mech.hccarbon[mech.nhcspecie] = r.realval;
  } while (r.curchr != ';');
}

void MechRead::Reactions() {
  for (;;) {
    if (mech.nreact + 1 > maxreactnum) {
      StopOnOverflow(r, {"MECHanism reactions ", 20, maxreactnum, "maxreactnum"});
    }
    // Counted before it is parsed, because the methods below store under nreact and the error
    // messages name the reaction by it.
    ++mech.nreact;
    mech.rxnmark[mech.nreact] = Here(r);
    nextreactant = 1;
    nextproduct = firstproductslot;
    nextcoef = 1;
    pendingminus = false;

    GetReactant();
    while (r.curchr == '+') {
      GetChar(r);
      GetReactant();
    }
    if (r.curchr != '=') {
      StructureError(" Equal sign not found in line ", " ERR: Equal sign not found in reaction");
    }
    GetChar(r);
    GetProduct();
    while (r.curchr == '+' || r.curchr == '-') {
      // The separator belongs to the next product: in "= C - 0.5*D" it is GetProduct that turns
      // the 0.5 of D into -0.5.
      if (r.curchr == '-') pendingminus = true;
      GetChar(r);
      GetProduct();
    }
    if (r.curchr != '#' && r.curchr != '%') {
      StructureError(" Rate symbol not found in rxn ", " ERR: Rate symbol not found in rxn");
    }
    ReadRate();
    if (r.curchr != ';') {
      StructureError(" End of rxn symbol not found in line ", " ERR: End of rxn symbol not found");
    }
    GetChar(r);
    // The "<" is looked for only after a complete reaction, so an empty list is not accepted.
    if (r.curchr == '<') break;
  }
  mech.mechread = true;
  // This waits for the final nreact, since a link may name a reaction written further down.
  CheckLinks();
  // M is added after the last reaction and so gets the highest number: with 12 species named, M is
  // 13. The name table has one entry more than maxspecies for it.
  ++mech.nspecies;
  mech.spname[mech.nspecies] = keynames[keym];
  PrepareReactions(mech);
}

void MechRead::GetReactant() {
  // "=" right at the start marks a reaction without reactants. After a "+" it is left to
  // GetWord, which refuses it: the marker would overwrite the reactant already stored.
  if (r.curchr == '=' && nextreactant == 1) {
    mech.rxnspec[mech.nreact][1] = noreactant;
    return;
  }
  GetWord(r);
  r.specname = r.curword;
  AddSpecie(r, mech);
  // M goes on a list of its own and takes no slot, so a reaction may have three reactants and M
  // besides.
  if (r.specname == keynames[keym]) {
    if (mech.nmreact + 1 > maxmreact) {
      StopOnOverflow(r, {"MECH 3rd-body M rxns", 20, maxmreact, "maxmreact"});
    }
    ++mech.nmreact;
    mech.mreact[mech.nmreact] = mech.nreact;
    return;
  }
  if (nextreactant > maxreactants) {
    StopAt(" ERR: Too many reactants", r.wordmark,
           Reaction() + " has more than " + std::to_string(maxreactants) + " reactants");
  }
  mech.rxnspec[mech.nreact][nextreactant] = static_cast<std::int16_t>(r.specnum);
  ++nextreactant;
}

void MechRead::GetProduct() {
  bool stored = false;
  if (r.curchr != '#') {
    float coef = 1.0f;
    // A digit, a minus or a point here starts a coefficient, so a product's name cannot begin with
    // one of them.
    if (IsDigit(r.curchr) || r.curchr == '-' || r.curchr == '.') {
      // The "*" after a coefficient is judged here, with a message of its own.
      GetEntryReal(r, "the products of " + Reaction(), AfterNumber::Anything);
      coef = r.realval;
      if (r.curchr != '*') {
        StructureError("   Error in reaction ", " The '*' must follow product coefficients");
      }
      GetChar(r);
    }
    GetWord(r);
    r.specname = r.curword;
    AddSpecie(r, mech);
    if (!(r.specname == keynames[keym])) {
      // Slots 4 to 18 hold products, so a sixteenth would need slot 19 and is refused before it is
      // written. The M case does not come here and uses up no slot.
      if (nextproduct > maxrxnslots) {
        StructureError(" Too many products in rxn  ", " ERR: Too many products in mec");
      }
      mech.rxnspec[mech.nreact][nextproduct] = static_cast<std::int16_t>(r.specnum);
      mech.prodcoef[mech.nreact][nextcoef] = coef;
      // Both counters move together, which keeps coefficient n matched to slot n + 3.
      ++nextproduct;
      ++nextcoef;
      stored = true;
    }
  }
  if (pendingminus) {
    pendingminus = false;
    // After a "-" before M nothing was stored. The sign is then dropped, or it would flip the
    // coefficient of the product before it.
    if (stored) {
      // The counter has already moved on, so the coefficient just stored is one behind it.
      float& coef = mech.prodcoef[mech.nreact][nextcoef - 1];
      coef = -coef;
    }
  }
}

void MechRead::StoreParameter(double value) {
  if (mech.nrateinfo + 1 > maxrateinfo) {
    StopOnOverflow(r, {"MECH rate info data ", 20, maxrateinfo, "maxrateinfo"});
  }
  // Parameters are appended in the order written, with no mark between reactions. The listing
  // finds them again by counting, so each form must store a fixed number of values.
  ++mech.nrateinfo;
  mech.rateinfo[mech.nrateinfo] = value;
}

void MechRead::GetRateNum() {
  // Entered on the symbol before the number, and the symbol decides the sign: "#2.0@1500" stores
  // 2.0 and then -1500, ready for exp(value/T). The sign has to be taken before GetChar replaces
  // the symbol.
  double sign = r.curchr == '@' ? -1.0 : 1.0;
  GetChar(r);
  GetEntryReal(r, "the rate expression of " + Reaction());
  StoreParameter(static_cast<double>(r.realval) * sign);
}

// One part of a "#" expression, entered just after its A was read; gives its form 1-4.
int MechRead::ArrheniusPart() {
  // Each number read ends on the symbol that tells what comes next. "#A" gives 1, "#A^n" 2, "#A@E"
  // 3 and "#A^n@E" 4, with one, two, two and three parameters stored.
  char c = r.curchr;
  if (c == ';' || c == '&' || c == '/' || c == '*') return ratelinear;
  if (c == '@') {
    GetRateNum();
    return rateexp;
  }
  if (c != '^') RateError(" Expected ^ or @ or & or ; after # symbol");
  GetRateNum();
  c = r.curchr;
  if (c == ';' || c == '/' || c == '&' || c == '*') return ratepower;
  if (c != '@') RateError(" Expected ; or @ or & after ^ symbol.");
  GetRateNum();
  return ratepowerexp;
}

void MechRead::ReadRate() {
  if (r.curchr == '#') {
    GetRateNum();
    // Taken right after A is stored and before the rest of the expression, so that it is the index
    // of A itself.
    firstparam = mech.nrateinfo;
    int f1 = ArrheniusPart();
    char c = r.curchr;
    if (c == ';' || c == '/' || c == '*') {
      mech.ratetype[mech.nreact] = f1;
    } else if (c == '&') {
      mech.ratetype[mech.nreact] = 10 * f1;
      GetRateNum();
      int f2 = ArrheniusPart();
      c = r.curchr;
      if (c != '&' && c != ';' && c != '/') RateError("Expected &,;,/,* after second part of rate");
      if (c == '&') {
        // GetRate adds 500 or 600 to this sum, so it must be set first. "#A@E&A@E&F" gives 33 here
        // and 533 in the end.
        mech.ratetype[mech.nreact] = 10 * f1 + f2;
        GetRate();
      } else {
        // Two parts without a third: "#A@E&A;" has f1 = 3 and f2 = 1 and becomes 431.
        mech.ratetype[mech.nreact] = ratefalloff2 + 10 * f1 + f2;
      }
    } else {
      RateError(" Expected ; or & after first part of rate.");
    }
  } else if (r.curchr == '%') {
    SpecialRate();
  } else {
    RateError("Expected # or % for rate expression");
  }
  Modifiers();
}

void MechRead::SpecialRate() {
  GetChar(r);
  GetEntryReal(r, "the rate expression of " + Reaction());
  // The form is cut as the value plus 0.001: within that of 1 or 2 it is taken for it.
  const std::optional<std::int32_t> form = WholeOf(r, 0.001f);
  if (!form) NotWhole("%", "is no form: the form after % is 1, 2 or 3");
  const std::int32_t which = *form;
  if (which == 1) {
    if (r.curchr != '#') RateError("Expected # after %1 in special rate");
    mech.ratetype[mech.nreact] = ratepressure;
    GetRateNum();
    firstparam = mech.nrateinfo;
  } else if (which == 2 || which == 3) {
    // The terms of both forms are written alike; %3 has the first two of %2's three.
    const bool three = which == 2;
    mech.ratetype[mech.nreact] = three ? ratethreeterm : ratesum;
    for (int term = 1; term <= (three ? 3 : 2); ++term) {
      if (r.curchr != '#' && r.curchr != '&') {
        RateError(three ? "Expected # or & in %2 special rate"
                        : "Expected # or & in %3 special rate");
      }
      GetRateNum();
      if (term == 1) firstparam = mech.nrateinfo;
      // A term written without a temperature still stores a 0, which makes its exponential 1. So
      // %2 fills six parameters and %3 four, however they were typed.
      if (r.curchr == '&') {
        StoreParameter(0.0);
      } else if (r.curchr == '@') {
        GetRateNum();
      } else {
        RateError(three ? "Expected @ in %2 special rate" : "Expected @ in %3 special rate");
      }
    }
  } else {
    RateError("Expected 1 or 2 after special rate identifier \"%\"");
  }
}

// The third part of a falloff expression, entered on its "&".
void MechRead::GetRate() {
  GetRateNum();
  char c = r.curchr;
  if (c == ';' || c == '/') {
    // The fourth value decides the base. F alone adds 500, F and N add 600 to the part forms
    // already in ratetype.
    mech.ratetype[mech.nreact] += ratefalloff3;
  } else if (c == '&') {
    mech.ratetype[mech.nreact] += ratefalloff4;
    GetRateNum();
    if (r.curchr != ';' && r.curchr != '/')
      GetRateError(" GetRate: Expected ; after third & symbol");
  } else {
    GetRateError(" GetRate: Expected \";\" or third \"&\".");
  }
}

void MechRead::Modifiers() {
  const int rxn = mech.nreact;
  if (r.curchr == '*') {
    GetChar(r);
    if (mech.nlinkrate + 1 > maxlinkrate) {
      StopOnOverflow(r, {"MECH linked rates   ", 20, maxlinkrate, "maxlinkrate"});
    }
    ++mech.nlinkrate;
    mech.linkrxn[mech.nlinkrate] = rxn;
    char kind = r.curchr;
    if (kind == 'K') {
      // A K link stores one parameter and an E link two, and the listing steps by those numbers,
      // so no other form may carry the link.
      if (mech.ratetype[rxn] != ratelinear) RateError("Only linear factor (#A) allowed in *K rate");
    } else if (kind == 'E') {
      if (mech.ratetype[rxn] != rateexp) RateError("Only exponential (#A@E) allowed in *E rate");
    } else {
      RateError("Expected \"K\" or \"E\" after * in rate expression");
    }
    mech.linkkind[mech.nlinkrate] = std::string_view(&kind, 1);
    linkmarks[mech.nlinkrate] = Here(r);
    GetChar(r);
    GetEntryReal(r, "the rate expression of " + Reaction());
    const std::optional<std::int32_t> ref = WholeOf(r);
    if (!ref) {
      NotWhole(kind == 'K' ? "*K" : "*E",
               "names no reaction: the reactions are numbered with whole numbers");
    }
    mech.linkref[mech.nlinkrate] = *ref;
    // A reaction has room for one link, so a second "*" is refused. A "/" may still follow, as in
    // "#2.0*K5/L1".
    if (r.curchr == '*') RateError("ERROR - Cannot use \"*K\" and \"*E\" in same rate");
  }
  if (r.curchr == '/') {
    GetChar(r);
    char kind = r.curchr;
    if (kind != 'L' && kind != 'R') RateError("Expected \"L\" or \"R\" after / in rate");
    if (mech.nphotoreact + 1 > maxphotoreact) {
      StopOnOverflow(r, {"photolysis reactions", 20, maxphotoreact, "maxphotoreact",
                         OverflowLayout::ThreeLines, true});
    }
    ++mech.nphotoreact;
    const int i = mech.nphotoreact;
    mech.photrxn[i] = rxn;
    mech.photkind[i] = std::string_view(&kind, 1);
    GetChar(r);
    GetEntryReal(r, "the rate expression of " + Reaction());
    const std::optional<std::int32_t> table = WholeOf(r);
    if (!table) {
      NotWhole(kind == 'L' ? "/L" : "/R",
               "names no light table: the tables are numbered with whole numbers (L1, R2)");
    }
    mech.phottable[i] = *table;
    // Ties the light table to this reaction's parameters by the index of the first one, which
    // ReadRate or SpecialRate has just set.
    mech.photptr[i] = firstparam;
    // Only the first photolysis reaction is bound to a given table. Later ones may be of either
    // kind, /L or /R.
    if (i == 1 && !(kind == 'L' && mech.phottable[i] == 1)) {
      WriteList(console(), {"Error in MECH - First hv reaction must be /L1"});
      StopAt(" Rearrange reaction listing in MECH", Here(r),
             Reaction() + " is the first photolysis reaction: it must be /L1");
    }
    if (r.curchr == '/') RateError("ERROR - Cannot use \"/L\" or \"/R\" in same rate");
  }
}

// A link is resolved by reading the referenced reaction's rate constant, which must exist.
void MechRead::CheckLinks() {
  for (int i = 1; i <= mech.nlinkrate; ++i) {
    int q = mech.linkref[i];
    // Reactions are numbered from 1 in the order written. With 40 of them, *K40 passes while *K0
    // and *K41 stop the run at the place where the link was read.
    if (q < 1 || q > mech.nreact) {
      WriteList(console(), {" *K or *E in reaction", mech.linkrxn[i], "names reaction", q});
      StopAt(" ERROR in MECH - *K or *E refers to a missing reaction", linkmarks[i],
             "reaction " + std::to_string(mech.linkrxn[i]) + " names reaction " +
                 std::to_string(q) + ", which the mechanism does not have");
    }
  }
}

}  // namespace

void ReadMech(Reader& r, Mechanism& mech) {
  mech.nspecies = 0;
  mech.nreact = 0;
  mech.nlinkrate = 0;
  mech.nmreact = 0;
  // Turns true only when Reactions has met the closing "<", so it stays false if reading stops
  // earlier.
  mech.mechread = false;
  MechRead read(r, mech);
  // The units come directly after the word MECH, so they have to be read before the sub-commands.
  read.Units();
  read.SubCommands();
}
