#pragma once
// A command reader on a MECH option, with the mechanism it reads into.

#include <string>

#include "mechanism/mechanism.h"
#include "mechanism/mechanism_reader.h"
#include "mechanism/species.h"
#include "support/reader_on.h"

struct MechOn : ReaderOn {
  Mechanism mech;

  explicit MechOn(const std::string& text) : ReaderOn(text) {}

  // Runs the step; gives its stop text, kPlainStop for a stop without text, or "" when it
  // returned normally.
  static constexpr const char* kPlainStop = "(stop without text)";
  template <typename F>
  std::string Run(F step) {
    try {
      step();
    } catch (const ProgramStop& stop) {
      return stop.StopText().empty() ? kPlainStop : std::string(stop.StopText());
    }
    return "";
  }

  // Reads the option word and the rest of the option as the MECH action does.
  std::string Read() {
    return Run([&] {
      GetWord(r);
      ClearMech(mech);
      ReadMech(r, mech);
    });
  }
};

// The species name of a reaction slot.
inline std::string SlotName(const Mechanism& m, int rxn, int slot) {
  int s = m.rxnspec[rxn][slot];
  return s >= 1 && s <= m.nspecies ? std::string(m.spname[s].Trimmed()) : std::to_string(s);
}
