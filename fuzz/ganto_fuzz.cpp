// ganto on an options file and an isopleth data file, from the options reader to the
// plot-description file.
//
// The input is the options file RUN.INF, followed after separator lines "%%%% NAME" (see
// fuzz_files.h) by the isopleth data file DAY.ISO and any include files. Without a DAY.ISO of
// its own the input is plotted over the grid of the isodraw test data. The pauses do not wait.
//
// A stop with one of ganto's codes is an ordinary end of a run; a crash, a sanitizer report or
// an exception that escaped every reader (an internal error) is a finding.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/text_out.h"
#include "fuzz/fuzz_files.h"
#include "ganto/ganto_main.h"

namespace {

constexpr std::size_t kLongestInput = 65536;

struct Bundled {
  fuzz::ScratchDir dir;
  fuzz::NamedFiles files{{"DAY.ISO", fuzz::ReadFile(std::string(KESTO_SOURCE_DIR) +
                                                    "/tests/isodraw/data/design_day.iso")}};
};

const Bundled& Setting() {
  static const Bundled bundled;
  return bundled;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Setting();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kLongestInput) return -1;
  const Bundled& setting = Setting();
  setting.dir.Fill(fuzz::WithInput(setting.files, data, size, "RUN.INF"));

  std::string console_text;
  {
    TextOut console(&console_text);
    const char* const argv[] = {"ganto", "RUN", "DAY"};
    GantoMain(3, argv, console, nullptr);
  }
  fuzz::AbortOnInternalError(console_text, " Internal error: ");
  return 0;
}
