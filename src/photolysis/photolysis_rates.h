#pragma once
// Photolysis factors through the simulated day: the hourly values for the day of the run, and
// the factors at any simulated time that RateConst multiplies the photolysis expressions by.

#include "common/run_control.h"
#include "common/scenario.h"
#include "common/text_out.h"
#include "environment/solar.h"
#include "mechanism/mechanism.h"
#include "photolysis/light_tables.h"

// The hourly photolysis values and their time splines, from lighttab and the hourly zenith
// angles (BuildSolarTable must have run). Run before a calculation whenever solarstale is set.
void BuildPhotTables(Photolysis& phot, const Mechanism& mech, const SolarTables& sol);

// The start of a simulation at time t (minutes): writes the reference photolysis report when it
// is due (the first CALC simulation of the run that has photolysis reactions), sets photrate to
// the hour-1 values and curzen to the zenith angle at the start.
void StartPhot(Photolysis& phot, const Mechanism& mech, SolarTables& sol, const RunControl& control,
               const Scenario& scenario, TextOut& console, TextOut& report, float t);

// Advances photrate and curzen to time t (minutes); nothing changes while t is the time of the
// last evaluation, or without photolysis reactions. Photolysis is off while the sun is at or
// below the horizon and on again once it is above. Past the last hour of the tables the
// factors and the zenith angle hold their last values. Allocates nothing.
void UpdatePhot(Photolysis& phot, const Mechanism& mech, SolarTables& sol, float t);
