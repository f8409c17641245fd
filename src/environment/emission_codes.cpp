/*
 * Turns the name of each emission group into the code its emissions go to, and stops the run when
 * a name repeats that of an earlier group.
 */
#include "environment/emission_codes.h"

#include "common/field_format.h"
#include "common/program_stop.h"
#include "mechanism/find_specie.h"

void AssignEmissionCodes(TextOut& report, Reader& r, const Mechanism& mech, Emissions& emis) {
  for (int g = 1; g <= emis.nemis; ++g) {
    const SpeciesName& name = emis.emisname[g];
    // Looking back is enough: group 3 is compared with 1 and 2, so no pair is missed.
    for (int e = 1; e < g; ++e) {
      if (emis.emisname[e] == name) {
        WriteList(*r.console, {"Duplicate emission species names"});
        WriteList(report, {"Duplicate emission species names"});
        throw ProgramStop("ERROR in Emissions listing");
      }
    }
    if (name == "VOC") {
      emis.emisspec[g] = vocspec;
    } else if (name == "NOX") {
      emis.emisspec[g] = noxspec;
    } else {
      r.specname = name;
      FindSpecie(r, mech);
      emis.emisspec[g] = r.specnum;
    }
  }
}
