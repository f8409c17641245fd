#pragma once
// A command reader on a small mechanism followed by the options under test: the mechanism is
// read at construction, and each Option call reads the next option word and runs its reader.

#include <gtest/gtest.h>

#include <string>

#include "mechanism/mech_on.h"

// Two CNUM species, the NOx pair, ozone, CO, water and three further species.
inline constexpr const char* kEnvMech =
    "MECH; CNUM; ALKA,4, ETHE,2; REACTIONS;\n"
    "NO2 = NO + O3 #1.0;\n"
    "ALKA + O3 = HCHO + CO #0.01;\n"
    "ETHE + NO = HNO3 + PAN + H2O #1.0;<\n";

struct EnvOn : MechOn {
  explicit EnvOn(const std::string& options, const std::string& mechanism = kEnvMech)
      : MechOn(mechanism + options) {
    EXPECT_EQ(Read(), "") << console_text;
  }

  // Reads the next option word and runs read on the rest; gives the stop text or "".
  template <typename F>
  std::string Option(F read) {
    return Run([&] {
      GetChar(r);
      GetWord(r);
      read();
    });
  }
};

// The texts item(1) .. item(n) joined by sep, with a line break after every fifth, so that the
// lines stay within the 80 scanned columns.
template <typename F>
std::string Repeat(int n, F item, const std::string& sep = ",") {
  std::string s;
  for (int i = 1; i <= n; ++i) {
    s += item(i);
    if (i < n) s += sep + (i % 5 == 0 ? "\n" : "");
  }
  return s;
}
