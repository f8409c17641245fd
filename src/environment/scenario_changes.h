#pragma once
// Changes of a scenario made on a copy of its state, for the estimates of a sensitivity table or
// an uncertainty spread: every mixing height, every temperature, the VOC or NOx emissions.
//
// The emissions are fractions of each group's initial level, and the species-rate function
// scales them by the initial mixing height over the current one: what an hour emits is a
// concentration in the initial layer. Mixing heights that are all lower by a factor leave that
// ratio as it is, so the same fractions then put the same ppm into a shallower layer, which is
// less mass. Holding the emitted mass takes the fractions divided by the factor (and, for MASS,
// the height the masses are converted with multiplied by it).

#include "environment/emissions.h"
#include "environment/meteorology.h"
#include "environment/time_profiles.h"

// Every mixing height (the hourly table or the growth curve, and the profile built from it)
// times factor, above 0, with the emitted mass held.
void ScaleMixingHeights(Meteorology& met, Profiles& prof, Emissions& emis, float factor);

// Every temperature of the day plus kelvin: the hourly table, or the default temperature as a
// constant table where none was read. The relative humidities of an RH table are held (its water
// follows the temperatures); a WATER table is held in ppm.
void ShiftTemperatures(Meteorology& met, float kelvin);

// The emissions of the VOC group or the NOX group times factor, 0 or above.
enum class EmittedGroup : std::uint8_t { Voc, Nox };
void ScaleEmissions(Emissions& emis, EmittedGroup group, float factor);
