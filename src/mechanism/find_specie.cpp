/*
 * Turns the name in the reader's specname into its number by a linear search of the mechanism's
 * name table, and stops the run when no entry matches.
 */
#include "mechanism/find_specie.h"

#include <string>

#include "common/field_format.h"
#include "common/program_stop.h"
#include "reader/stop_lines.h"

void FindSpecie(Reader& r, const Mechanism& mech, std::string_view item) {
  FindSpecie(r, mech, r.wordmark, item);
}

void FindSpecie(Reader& r, const Mechanism& mech, const SourceMark& where, std::string_view item) {
  // Species count from 1, which leaves 0 free to mean none.
  for (int i = 1; i <= mech.nspecies; ++i) {
    if (mech.spname[i] == r.specname) {
      r.specnum = i;
      return;
    }
  }
  WriteList(*r.console, {" Error: Tried to read unknown specie: ", r.specname});
  WriteList(*r.console, {" Line read was: ", r.inbuf});
  std::string why = item.empty() ? std::string() : std::string(item) + ": ";
  why += Quoted(r.specname.Trimmed()) + " is not a species of the mechanism";
  StopAt(" Error finding specie number", where, why);
}
