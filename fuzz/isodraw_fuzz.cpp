// isodraw on a plot-description file, with or without the isopleth data file of its grid and
// the CSV file of a control estimate, to the SVG diagrams.
//
// The input is the plot-description file RUN.PRN, followed after separator lines "%%%% NAME"
// (see fuzz_files.h) by the isopleth data file DAY.ISO and the control estimate DAY-drav.csv
// when the input brings them; each is read only then (the estimate with --drav DAY).
//
// A stop with a message is an ordinary end of a run; a crash, a sanitizer report or an
// exception that escaped every reader (an internal error) is a finding.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/text_out.h"
#include "fuzz/fuzz_files.h"
#include "isodraw/isodraw_run.h"

namespace {

constexpr std::size_t kLongestInput = 65536;

const fuzz::ScratchDir& Scratch() {
  static const fuzz::ScratchDir dir;
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Scratch();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kLongestInput) return -1;
  const fuzz::NamedFiles files =
      fuzz::SplitInput(std::string_view(reinterpret_cast<const char*>(data), size), "RUN.PRN");
  Scratch().Fill(files);
  bool grid = false;
  bool drav = false;
  for (const auto& file : files) {
    grid = grid || file.first == "DAY.ISO";
    drav = drav || file.first == "DAY-drav.csv";
  }

  std::vector<const char*> argv{"isodraw", "RUN"};
  if (grid) argv.push_back("DAY");
  if (drav) argv.insert(argv.end(), {"--drav", "DAY"});
  std::string console_text;
  {
    TextOut console(&console_text);
    isodraw::IsodrawMain(static_cast<int>(argv.size()), argv.data(), console);
  }
  fuzz::AbortOnInternalError(console_text, "isodraw: internal error: ");
  return 0;
}
