#pragma once
// The ISOP option: peak concentrations of up to nine report species over an 11 x 11 grid of
// initial VOC and NOx, written record by record to the isopleth data file; the first records
// may be taken from the already-done file of an earlier, incomplete grid.

#include <array>
#include <cstdint>
#include <string>

#include "common/text_out.h"
#include "planning/planning_settings.h"
#include "reader/keyword_table.h"
#include "simulation/model.h"

constexpr std::int32_t maxnalr = 121;  // already-done points beyond the grid are not read

enum class IsopWord : std::uint8_t { Voc, Nox, Co, Maxt, Plot, Nalr };

// The keywords of ISOP, in the order they are tested.
inline constexpr std::array kIsopWords{
    StartingWith("VOC", IsopWord::Voc), StartingWith("NOX", IsopWord::Nox),
    Exactly("CO", IsopWord::Co),        Exactly("MAXT", IsopWord::Maxt),
    Exactly("PLOT", IsopWord::Plot),    Exactly("NALR", IsopWord::Nalr),
};

// Reads the rest of the option (the reader stands on the character after the word ISOP) and
// runs the grid. isofile is (re)created as basename.ISO and stays open; the already-done file
// is basename.ALR. The grid runs on up to workers threads.
void RunIsop(Model& m, IsopSettings& s, TextOut& isofile, const std::string& basename,
             std::int32_t workers);
