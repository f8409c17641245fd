#include "mechanism/species.h"

#include "mechanism/overflow_report.h"

void AddSpecie(Reader& r, Mechanism& mech) {
  const SpeciesName& name = r.specname;
  if (name == keynames[keym]) return;
  for (int i = 1; i <= mech.nspecies; ++i) {
    if (mech.spname[i] == name) {
      r.specnum = i;
      return;
    }
  }
  if (mech.nspecies + 1 > maxspecies) {
    StopOnOverflow(r, {" MECHanism species  ", 20, maxspecies, "maxspecies"});
  }
  ++mech.nspecies;
  mech.spname[mech.nspecies] = name;
  r.specnum = mech.nspecies;
  if (name == keynames[keyh2o]) mech.ih2o = r.specnum;
  if (name == keynames[keyn2]) mech.in2 = r.specnum;
  if (name == keynames[keyo2]) mech.io2 = r.specnum;
  if (name == keynames[keyco]) mech.ico = r.specnum;
  if (name == keynames[keyo3]) mech.io3 = r.specnum;
}

void ClearMech(Mechanism& mech) {
  for (int r = 1; r <= maxreactnum; ++r) {
    mech.rxnspec[r].Fill(0);
    mech.prodcoef[r].Fill(0.0f);
    mech.rxnorder[r] = 0;
    mech.ratetype[r] = 0;
  }
  mech.spname.Fill(keynames[keyblank]);
  mech.nphotoreact = 0;
  for (int i = 1; i <= maxphotentries; ++i) {
    mech.photrxn[i] = 0;
    mech.phottable[i] = 0;
    mech.photkind[i] = keynames[keyblank];
    mech.lighttab[i].Fill(-3.0f);
  }
  mech.nrateinfo = 0;
  mech.rateinfo.Fill(0.0);
  // The special indices are recorded only when a name is first added, so a mechanism that
  // lacks one of these species must not inherit the previous mechanism's index.
  mech.ih2o = 0;
  mech.in2 = 0;
  mech.io2 = 0;
  mech.ico = 0;
  mech.io3 = 0;
  mech.ino = 0;
  mech.ino2 = 0;
}
