#include "photolysis/light_tables.h"

#include <optional>
#include <string>

#include "common/field_format.h"
#include "common/program_stop.h"
#include "reader/stop_lines.h"
#include "reader/value_ranges.h"

namespace {

// The table number as typed.
std::string ValueTextOf(const Reader& r) {
  return std::string(r.numtyped.Trimmed());
}

}  // namespace

void ReadZeni(Reader& r, Mechanism& mech, Photolysis& phot, RunControl& control) {
  if (!control.havemech) {
    StopAt(" ERROR:  ZENI option must follow MECH", r.wordmark,
           "ZENI gives the light tables of a mechanism: a MECH option comes before it");
  }
  control.havezeni = false;
  // Each GetChar below steps over one separator (and the blanks and comments after it).
  GetChar(r);
  while (!control.havezeni) {
    const char kind = r.curchr;
    if (kind != 'L' && kind != 'R') {
      WriteList(*r.console, {"ERROR in ZENI.  Line read was ", r.inbuf});
      StopAt(" Error reading \"L\" of \"R\" in ZENI", Here(r),
             "each ZENI table begins with L or R and its number (L1, R2); found " +
                 Quoted(std::string_view(&r.curchr, 1)));
    }
    GetChar(r);
    GetEntryReal(r, "ZENI table " + std::string(1, kind));
    // The number names a table: L1.5 is none, and is not taken for L1.
    const std::optional<std::int32_t> number = WholeOf(r);
    if (!number) {
      RefuseInput(r, "ZENI table " + std::string(1, kind) + ValueTextOf(r) +
                         ": a light table is numbered with a whole number (L1, R2)");
    }
    const std::int32_t table = *number;
    if (kind == 'R' && !phot.l1read) {
      WriteList(*r.console, {"In ZENI the L1 table must precede R tables"});
      StopAt(" ERROR in ZENI - Light tables in wrong order", r.tokenmark,
             "table R" + ValueTextOf(r) + " before the L1 table its values are ratios to");
    }

    // The first photolysis reaction is always an L1 reaction (the mechanism reader insists),
    // so its values are the L1 table the ratios refer to.
    GetChar(r);
    Table<float, nzennodes> values;
    const std::string name = "ZENI " + std::string(1, kind) + ValueTextOf(r);
    for (int m = 1; m <= nzennodes; ++m) {
      GetEntryReal(r, name + "(" + std::to_string(m) + ")");
      values[m] = kind == 'L' ? r.realval : r.realval * mech.lighttab[1][m];
      GetChar(r);
      if (r.curchr == '<') control.havezeni = true;
    }

    // An L1 table counts even when no reaction uses it: R tables after it are in order.
    if (kind == 'L' && table == 1) phot.l1read = true;
    const char kindname[] = {kind, '\0'};
    for (int i = 1; i <= mech.nphotoreact; ++i) {
      if (mech.phottable[i] == table && mech.photkind[i] == kindname) mech.lighttab[i] = values;
    }
  }
  control.solarstale = true;
}

void ForgetLightTables(Photolysis& phot) {
  phot.l1read = false;
}
