/*
 * Replaces the mechanism, then looks up by name the species numbers that depend on it. The lookup
 * must follow ReadMech, which fills spname and nspecies.
 */
#include "mechanism/mechanism_option.h"

#include "mechanism/mechanism_reader.h"
#include "mechanism/species.h"

namespace {

int SpeciesIndex(const Mechanism& mech, const SpeciesName& name) {
  for (int i = 1; i <= mech.nspecies; ++i) {
    if (mech.spname[i] == name) return i;
  }
  return 0;
}

}  // namespace

void ResolveMechNames(Mechanism& mech, ReportSpecies& report) {
  // An index left over from an earlier mechanism would name some other species of this one.
  for (int h = 1; h <= mech.nhcspecie; ++h) mech.hcindex[h] = SpeciesIndex(mech, mech.hcname[h]);
  mech.ino2 = SpeciesIndex(mech, keynames[keyno2]);
  mech.ino = SpeciesIndex(mech, keynames[keyno]);
  for (int i = 1; i <= report.nrepspec && i <= maxisospecie; ++i) {
    report.repindex[i] = SpeciesIndex(mech, report.repname[i]);
  }
}

void ReadMechOption(Reader& r, Mechanism& mech, ReportSpecies& report, RunControl& control) {
  // Cleared first, so a read that throws leaves no mechanism marked as present.
  control.havemech = false;
  ClearMech(mech);
  ReadMech(r, mech);
  control.havemech = mech.mechread;
  ResolveMechNames(mech, report);
  // Any pattern built for the previous mechanism no longer fits the new reactions.
  control.newpattern = Pattern::Rebuild;
}
