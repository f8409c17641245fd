// The runner of the program tests: a fault that a sanitizer reports inside a program fails the
// test that ran the program, whatever that test checks, and its status is no stop of a program.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

// The faults a child run of this test makes when asked to.
void MakeFault(const std::string& kind) {
  if (kind == "heap") {
    int* table = new int[4];
    volatile int at = 4;
    table[at] = 1;  // one past the end
    delete[] table;
  } else if (kind == "overflow") {
    volatile int big = INT_MAX;
    volatile int sum = big + 1;
    (void)sum;
  }
}

ProgramResult RunChild(const std::string& fault) {
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  return RunProgram("KESTO_FAULT=" + fault + " " + self,
                    "--gtest_filter=ProgramRunner.SanitizerReportFailsTheTest");
}

TEST(ProgramRunner, SanitizerReportFailsTheTest) {
  if (const char* fault = std::getenv("KESTO_FAULT")) {
    MakeFault(fault);
    return;
  }
  TempDir dir;
  static ProgramResult result;
  // A report as the sanitizers write it, from a program that then aborts.
  EXPECT_NONFATAL_FAILURE(
      result = RunProgram("sh",
                          "-c 'echo \"==7==ERROR: AddressSanitizer: heap-buffer-overflow\" "
                          ">&2; kill -ABRT $$'"),
      "sanitizer report");
  EXPECT_EQ(result.status, -1);
  if (!kSanitized) return;
  // The real thing, in the sanitizer build: this test program run again to make a fault.
  static std::string fault;
  for (const char* kind : {"heap", "overflow"}) {
    fault = kind;
    EXPECT_NONFATAL_FAILURE(result = RunChild(fault), "sanitizer report");
    EXPECT_EQ(result.status, -1) << fault << "\n" << result.console;
  }
}

}  // namespace
