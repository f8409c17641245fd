/*
 * Takes the 1-based index of the first species whose name equals specname; otherwise reports name
 * and input line, then throws ProgramStop.
 */
#include "mechanism/find_specie.h"

#include "common/field_format.h"
#include "common/program_stop.h"

void FindSpecie(Reader& r, const Mechanism& mech) {
  for (int i = 1; i <= mech.nspecies; ++i) {
    if (mech.spname[i] == r.specname) {
      r.specnum = i;
      return;
    }
  }
  WriteList(*r.console, {" Error: Tried to read unknown specie: ", r.specname});
  WriteList(*r.console, {" Line read was: ", r.inbuf});
  throw ProgramStop(" Error finding specie number");
}
