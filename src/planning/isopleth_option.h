#pragma once
// The ISOP option: peak concentrations of up to nine report species over an 11 x 11 grid of
// initial VOC and NOx, written record by record to the isopleth data file; the first records
// may be taken from the already-done file of an earlier, incomplete grid.

#include <cstdint>
#include <string>

#include "common/text_out.h"
#include "planning/planning_settings.h"
#include "simulation/model.h"

constexpr std::int32_t maxnalr = 121;  // already-done points beyond the grid are not read

// Reads the rest of the option (the reader stands on the character after the word ISOP) and
// runs the grid. isofile is (re)created as basename.ISO and stays open; the already-done file
// is basename.ALR. The grid runs on up to workers threads.
void RunIsop(Model& m, IsopSettings& s, TextOut& isofile, const std::string& basename,
             std::int32_t workers);
