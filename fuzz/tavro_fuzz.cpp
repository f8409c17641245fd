// tavro on a whole command file, every option reader and calculation behind it included.
//
// The input is the command file RUN.INP, followed by any include files and an already-done file
// RUN.ALR after separator lines "%%%% NAME" (see fuzz_files.h). The bundled mechanism and light
// tables are there as cb4.mec and light.zen unless the input brings its own. The grid points of an
// ISOP option run on the calling thread (as with -j 1), so that a fault shows on one stack.
//
// The run is TavroMain's: StartRun, then the option loop, with the files closed at the end. Its
// loop is written out here for one reason: a fuzz input must not cost more than a few seconds,
// and a short command file can ask for any number of calculations (an ISOP option is 121
// simulations). So the run ends, as at an END, when a calculation beyond the first
// kCalculations is about to start.
//
// A documented stop (a ProgramStop) is an ordinary end of a run. Any other exception, a table
// index outside its table among them, escapes and ends the process, as a crash or a sanitizer
// report does; the fuzzer reports them all.

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>

#include "common/program_stop.h"
#include "common/text_out.h"
#include "fuzz/fuzz_files.h"
#include "tavro/option_loop.h"

namespace {

constexpr int kCalculations = 2;
constexpr std::size_t kLongestInput = 16384;

std::tm FixedClock() {
  std::tm t{};
  t.tm_year = 90;
  t.tm_mon = 5;
  t.tm_mday = 21;
  t.tm_hour = 8;
  return t;
}

struct Bundled {
  fuzz::ScratchDir dir;
  fuzz::NamedFiles files;
  Bundled() {
    const std::string examples = std::string(KESTO_SOURCE_DIR) + "/examples/";
    for (const char* name : {"cb4.mec", "light.zen"}) {
      files.emplace_back(name, fuzz::ReadFile(examples + name));
    }
  }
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
  setting.dir.Fill(fuzz::WithInput(setting.files, data, size, "RUN.INP"));

  std::string console_text;
  TextOut console(&console_text);
  auto run = std::make_unique<TavroRun>(console, FixedClock);
  run->workers = 1;
  int calculations = 0;
  try {
    StartRun(*run, "RUN");
    while (run->control.more) {
      GetChar(run->reader);
      GetWord(run->reader);
      const FixedText<4>& w = run->reader.curword;
      if ((w == "CALC" || w == "DRAV" || w == "ISOP") && ++calculations > kCalculations) break;
      run->control.option = w;
      DispatchOption(*run);
    }
  } catch (const ProgramStop&) {
  }
  run->report.Close();
  run->print.Close();
  run->iso_file.Close();
  run->reader.CloseSources();
  return 0;
}
