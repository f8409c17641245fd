/*
 * Gives each emission group its species code and, for MASS, brings the fractions to the
 * calculation's pressure. A name is compared with those of the earlier groups before its code is
 * set, so a repeated name stops the run. PrepareEmissions takes both steps in turn.
 */
#include "environment/emission_codes.h"

#include "common/field_format.h"
#include "common/program_stop.h"
#include "mechanism/find_specie.h"
#include "reader/stop_lines.h"

void AssignEmissionCodes(TextOut& report, Reader& r, const Mechanism& mech, Emissions& emis) {
  for (int g = 1; g <= emis.nemis; ++g) {
    const SpeciesName& name = emis.emisname[g];
    for (int e = 1; e < g; ++e) {
      if (emis.emisname[e] == name) {
        WriteList(*r.console, {"Duplicate emission species names"});
        WriteList(report, {"Duplicate emission species names"});
        StopAt("ERROR in Emissions listing", emis.emismark[g],
               "the emission group " + Quoted(name.Trimmed()) + " is given twice");
      }
    }
    if (name == "VOC") {
      emis.emisspec[g] = vocspec;
    } else if (name == "NOX") {
      emis.emisspec[g] = noxspec;
    } else {
      // FindSpecie takes the name from r.specname and leaves the number in r.specnum, so these
      // three lines must keep their order.
      r.specname = name;
      FindSpecie(r, mech, emis.emismark[g], "MASS group");
      emis.emisspec[g] = r.specnum;
    }
  }
}

void PrepareEmissions(TextOut& report, Reader& r, const Mechanism& mech, EmisMode mode,
                      float pressure, Emissions& emis) {
  AssignEmissionCodes(report, r, mech, emis);
  if (mode == EmisMode::Mass) ConvertMassAtPressure(emis, pressure);
}
