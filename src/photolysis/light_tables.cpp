#include "photolysis/light_tables.h"

#include "common/convert.h"
#include "common/field_format.h"
#include "common/program_stop.h"

void ReadZeni(Reader& r, Mechanism& mech, Photolysis& phot, RunControl& control) {
  if (!control.havemech) throw ProgramStop(" ERROR:  ZENI option must follow MECH");
  control.havezeni = false;
  // Each GetChar below steps over one separator (and the blanks and comments after it).
  GetChar(r);
  while (!control.havezeni) {
    const char kind = r.curchr;
    if (kind != 'L' && kind != 'R') {
      WriteList(*r.console, {"ERROR in ZENI.  Line read was ", r.inbuf});
      throw ProgramStop(" Error reading \"L\" of \"R\" in ZENI");
    }
    GetChar(r);
    GetReal(r);
    const std::int32_t table = TruncToInt(r.realval);
    if (kind == 'R' && !phot.l1read) {
      WriteList(*r.console, {"In ZENI the L1 table must precede R tables"});
      throw ProgramStop(" ERROR in ZENI - Light tables in wrong order");
    }

    // The first photolysis reaction is always an L1 reaction (the mechanism reader insists),
    // so its values are the L1 table the ratios refer to.
    GetChar(r);
    Table<float, nzennodes> values;
    for (int m = 1; m <= nzennodes; ++m) {
      GetReal(r);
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
