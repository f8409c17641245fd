/*
 * Fills the concentrations at time 0 in two passes. FixedComposition clears them and assigns the
 * INIT list, water, N2, O2 and M; ControlledComposition adds VOC, NOx and emitted species on top,
 * while CO and a positive O3 replace what is there. Without the first pass before it, the second
 * would add to old concentrations.
 */
#include "simulation/initial_composition.h"

#include "common/field_format.h"
#include "common/program_stop.h"
#include "mechanism/find_specie.h"
#include "reader/stop_lines.h"

namespace {

constexpr Format kWaterWarning(
    R"(/, " Warning *** H2O is a species but no concentration", " given." / "         H2O level set to 20000 ppm" /)");
constexpr Format kWaterNote(
    R"(/, " NOTE: WATER (H2O) IS NOT IN THE MECHANISM" / ' THE SYMBOL "H2O" MUST BE USED FOR WATER. ' / " INCLUDE H2O IN MECH OR ELIMINATE TABLE IN MET" /)");

}  // namespace

void FixedComposition(Model& m) {
  // Each simulation starts from the scenario alone: the temperature and water of time 0, not
  // those at which the previous simulation ended, so that a grid point's result does not depend
  // on the point run before it.
  Meteorology& met = m.met;
  met.curtemp = met.tempread ? met.temptab[1] : defaulttemp;
  met.curwater = met.nwater >= 1 ? met.watertab[1] : 0.0f;
  const Mechanism& mech = m.mech;
  SpeciesVector& conc = m.sim.conc;
  conc.Fill(0.0f);
  for (int j = 1; j <= m.boun.ninit; ++j) {
    m.reader.specname = m.boun.initname[j];
    // The look-up goes through the reader, which holds the name and then the species number; a
    // species listed twice keeps its last level.
    FindSpecie(m.reader, mech, m.boun.initmark[j], "BOUN INIT");
    conc[m.reader.specnum] = m.boun.initlevel[j];
  }
  const bool watertable = m.met.nwater > 0;
  if (mech.ih2o != 0) {
    if (watertable) {
      conc[mech.ih2o] = m.met.watertab[1];
    } else {
      if (m.control.waterwarn) {
        Write(m.report, kWaterWarning);
        Write(m.console, kWaterWarning);
      }
      conc[mech.ih2o] = defaultwater;
      m.control.waterwarn = false;
      // Replaces the 0 set above, so that curwater agrees with the concentration.
      m.met.curwater = defaultwater;
    }
  } else if (watertable) {
    Write(m.report, kWaterNote);
    StopAt(" H2O not a species in MECH but table used in MET.", m.met.watermark,
           "the MET water table given here is for a mechanism with H2O");
  }
  if (mech.in2 != 0) conc[mech.in2] = n2level;
  if (mech.io2 != 0) conc[mech.io2] = o2level;
  // M is recognised only as the last species.
  if (mech.nspecies > 0 && mech.spname[mech.nspecies] == "M") conc[mech.nspecies] = mlevel;
}

void ControlledComposition(Model& m, float voc0, float nox0, float co0) {
  const Mechanism& mech = m.mech;
  const Boundary& b = m.boun;
  const Emissions& e = m.emis;
  SpeciesVector& conc = m.sim.conc;
  for (int h = 1; h <= mech.nhcspecie; ++h) {
    std::int32_t sp = mech.hcindex[h];
    if (sp == 0) continue;
    // From ppmC to ppm: a share of 0.4 of 1.5 ppmC with 3 carbons adds 0.2 ppm.
    conc[sp] += (b.reacinit[h] * voc0 + b.reacsurf[h] * b.vocsurf) / mech.hccarbon[h];
  }
  // With initno2 0.25 and nox0 0.1, NO2 gains 0.025 and NO 0.075; noxsurf goes wholly to NO2.
  if (mech.ino2 != 0) conc[mech.ino2] += b.initno2 * nox0 + b.noxsurf;
  if (mech.ino != 0) conc[mech.ino] += (1.0f - b.initno2) * nox0;
  if (mech.ico != 0) conc[mech.ico] = b.cosurf + co0;
  if (mech.io3 != 0 && b.o3surf > 0.0f) conc[mech.io3] = b.o3surf;
  for (int g = 1; g <= e.nemis; ++g) {
    if (e.emisspec[g] > 0 && g != e.cogroup) conc[e.emisspec[g]] += e.emislevel[g];
  }
}
