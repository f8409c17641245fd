#pragma once
// A command reader on a MECH option followed by ZENI options, with the photolysis state and
// run control they fill.

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>

#include "common/run_control.h"
#include "mechanism/mech_on.h"
#include "photolysis/light_tables.h"

struct ZeniOn : MechOn {
  Photolysis phot;
  RunControl control;

  explicit ZeniOn(const std::string& text) : MechOn(text) {}

  // The MECH option the text starts with, as the option loop runs it.
  std::string Mech() {
    std::string stop = Read();
    control.havemech = mech.mechread;
    return stop;
  }

  // The next option word, which must be ZENI, and the rest of the option.
  std::string Zeni() {
    return Run([&] {
      GetChar(r);
      GetWord(r);
      EXPECT_EQ(r.curword, "ZENI");
      ReadZeni(r, mech, phot, control);
    });
  }
};

// Table values as short as they can be written, each followed by the separator.
inline std::string TableValues(std::initializer_list<double> v, const char* sep = ", ") {
  std::string text;
  for (double x : v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", x);
    text += std::string(buf) + sep;
  }
  return text;
}
