#pragma once
// The light tables of the photolysis reactions: the ZENI option that fills them, and the
// photolysis state built from them for the day of the run.

#include <cstdint>

#include "common/run_control.h"
#include "common/table.h"
#include "environment/solar.h"
#include "mechanism/mechanism.h"
#include "mechanism/rate_constants.h"
#include "reader/command_reader.h"

// The zenith angles (degrees) the ten values of every light table belong to, in this order.
constexpr Table<float, nzennodes> MakeZennode() {
  constexpr float angles[nzennodes] = {0, 10, 20, 30, 40, 50, 60, 70, 78, 86};
  Table<float, nzennodes> t;
  for (int m = 1; m <= nzennodes; ++m) t[m] = angles[m - 1];
  return t;
}
inline constexpr Table<float, nzennodes> zennode = MakeZennode();

// The same angles for printing.
constexpr Table<std::int32_t, nzennodes> MakeZennodeInt() {
  Table<std::int32_t, nzennodes> t;
  for (int m = 1; m <= nzennodes; ++m) t[m] = static_cast<std::int32_t>(zennode[m]);
  return t;
}
inline constexpr Table<std::int32_t, nzennodes> zennodeint = MakeZennodeInt();

// Hour node h lies (h - 1) hours after the start of the simulation, at entry h of the hourly
// zenith-angle table; the time spline has one interval fewer.
constexpr int nhournodes = maxzen;
constexpr int nhourspans = nhournodes - 1;
constexpr int nsplcoef = 3;  // linear, quadratic and cubic coefficient of an hour's interval

// From this zenith angle (degrees) on, the sun is at or below the horizon.
constexpr float horizonzen = 90.0f;

struct Photolysis {
  // An L1 table has been read for the current mechanism: R tables may follow (they are ratios
  // to it). A new mechanism has no light tables, so ForgetLightTables clears it.
  bool l1read = false;

  // hourphot[h][i]: photolysis value of photolysis reaction i at hour node h.
  Table<Table<float, maxphotentries>, nhournodes> hourphot;
  // photspl[k][h][i]: coefficient k of the time spline of reaction i on the interval from hour
  // node h to h + 1, in the fraction of the hour elapsed; 0 past the last node fitted.
  Table<Table<Table<float, maxphotentries>, nhourspans>, nsplcoef> photspl;

  // The photolysis factors of the simulation under way, at prevtime, the simulated time
  // (minutes) of their last evaluation; they are recomputed only when the time has moved.
  PhotFactors photrate;
  float prevtime = 0.0f;

  // The reference photolysis report is still to be written (once in a run).
  bool refdue = true;
};

// The ZENI option, entered on the character that ended the word ZENI and left on the closing
// "<". Copies each table into lighttab of the photolysis reactions that name it (R tables as
// ratios to the L1 values); tables no reaction names are dropped. Ends by setting havezeni and
// solarstale. Stops the run before any MECH, on a table letter other than L or R, and on an
// R table before the L1 table.
void ReadZeni(Reader& r, Mechanism& mech, Photolysis& phot, RunControl& control);

// A new mechanism starts without light tables: R tables wait for an L1 table again.
void ForgetLightTables(Photolysis& phot);
