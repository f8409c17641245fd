// isodraw --series on one or two time series files, to the picture of the day.
//
// The input is the series file A-series.csv, followed after a separator line "%%%% B-series.csv"
// (see fuzz_files.h) by a second one when the input brings it, drawn beside the first.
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
      fuzz::SplitInput(std::string_view(reinterpret_cast<const char*>(data), size), "A-series.csv");
  Scratch().Fill(files);
  bool second = false;
  for (const auto& file : files) second = second || file.first == "B-series.csv";

  std::vector<const char*> argv{"isodraw", "--series", "A"};
  if (second) argv.push_back("B");
  std::string console_text;
  {
    TextOut console(&console_text);
    isodraw::IsodrawMain(static_cast<int>(argv.size()), argv.data(), console);
  }
  fuzz::AbortOnInternalError(console_text, "isodraw: internal error: ");
  return 0;
}
