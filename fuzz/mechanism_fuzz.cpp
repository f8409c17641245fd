// The mechanism reader on its own: the input is a command text whose first word is taken as the
// option word MECH, and the rest of the option is read as the MECH option reads it.
//
// A documented stop ends the run; any other exception (a table index outside its table among
// them) escapes and ends the process, which the fuzzer reports.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "common/program_stop.h"
#include "common/run_control.h"
#include "common/text_out.h"
#include "fuzz/fuzz_files.h"
#include "mechanism/mechanism.h"
#include "mechanism/mechanism_option.h"
#include "mechanism/report_species.h"
#include "reader/command_reader.h"

namespace {

const fuzz::ScratchDir& Scratch() {
  static const fuzz::ScratchDir dir;
  return dir;
}

// Species numbers a reaction keeps must name a species of the mechanism read.
void CheckMechanism(const Mechanism& m) {
  auto fail = [](const char* what) {
    std::fprintf(stderr, "fuzz: mechanism read with %s\n", what);
    std::abort();
  };
  if (!m.mechread) return;
  if (m.nspecies < 1 || m.nspecies > maxspname) fail("a species count outside its table");
  for (int rxn = 1; rxn <= m.nreact; ++rxn) {
    for (int slot = 1; slot <= maxrxnslots; ++slot) {
      int s = m.rxnspec[rxn][slot];
      if (s == 0 || (slot == 1 && s == noreactant)) continue;
      if (s < 1 || s > m.nspecies) fail("a reaction slot naming no species");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Scratch();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Scratch().Fill(
      fuzz::SplitInput(std::string_view(reinterpret_cast<const char*>(data), size), "MECH.INP"));
  std::string console_text;
  TextOut console(&console_text);
  TextOut report;
  auto reader = std::make_unique<Reader>();
  auto mech = std::make_unique<Mechanism>();
  ReportSpecies repspec;
  RunControl control;
  reader->console = &console;
  reader->report = &report;
  if (!reader->OpenCommandFile("MECH.INP")) return 0;
  try {
    GetLine(*reader);
    GetChar(*reader);
    GetWord(*reader);
    ReadMechOption(*reader, *mech, repspec, control);
  } catch (const ProgramStop&) {
    return 0;
  }
  CheckMechanism(*mech);
  return 0;
}
