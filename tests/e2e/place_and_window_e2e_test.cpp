// What a planner who slips is told: a PLACE whose clock is far from its sun, a PLACE without
// TZ, and a CALC that only chooses the averaging window, on the screen and in the report.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/example_files.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

ProgramResult RunTavroBinary(const std::string& args) {
  return RunProgram("timeout 120 " + std::string(KESTO_TAVRO_BIN), args);
}

bool Holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(PlaceAndWindow, ASlippedPlaceAndAWindowAloneAreToldSo) {
  TempDir dir;
  WriteScenario("SYD",
                "PLACE; CITY=Sydney, NSW; LAT=-33.87;\n"
                "       LON=-151.21; MONTH=1; DAY=15;<\n"
                "CALC; PRINT=TAV=8;<\n"
                "CALC; VOC=1.0; NOX=0.12; CO=1.5; PRINT[BRI];<\n");
  const std::string place = "SYD.INP line " + std::to_string(ScenarioOptionsLine());
  // The design day's own PLACE, which gave the TZ in force.
  const std::string design = TempDir::Read("SYD.INP");
  const std::string before = design.substr(0, design.find("PLACE;"));
  const std::string first =
      "SYD.INP line " + std::to_string(1 + std::count(before.begin(), before.end(), '\n'));
  const std::string told[] = {
      " NOTE: " + place + ": PLACE gives no TZ: TZ=7 is used, as given on " + first + "\n",
      " *** WARNING *** " + place +
          ": PLACE LON=-151.21 with TZ=7 puts the clock 3.08 hours behind the sun: mean solar "
          "time at 151.21 degrees east is UT+10.08, the clock of TZ=7 there UT+7\n"
          "     LON is west positive, east negative; TZ is the hours between the clock and "
          "universal time (UT) as a positive number, its direction given by the sign of LON "
          "(docs/command-file.md, Time zone)\n",
      " No simulation: this CALC gives no VOC and no NOX, and a simulation needs both.\n"
      " The averaging window is set to 8 hours for the calculations that follow:\n"
      " they report the peak 8-hour averages of O3.\n",
  };
  const ProgramResult r = RunTavroBinary("SYD");
  ASSERT_EQ(r.status, 0) << r.console;
  const std::string report = TempDir::Read("SYD.OUT");
  for (const std::string& text : told) {
    EXPECT_TRUE(Holds(r.console, text)) << text << r.console;
    EXPECT_TRUE(Holds(report, text)) << text;
  }
  // The CALC without levels has no results table; the next one has its 8-hour result.
  const std::size_t table = report.find("Maximum AVERAGE Concentrations");
  ASSERT_NE(table, std::string::npos);
  EXPECT_GT(table, report.find(" No simulation: "));
  EXPECT_EQ(report.find("Maximum AVERAGE Concentrations", table + 1), std::string::npos);
  EXPECT_TRUE(Holds(report.substr(table), " Maximum  8 hour ave O3   = ") ||
              Holds(report.substr(table), " Maximum O3   NOT reached.  The last  8 hour"))
      << report.substr(table);
  EXPECT_FALSE(Holds(report, "0.0000E+00 ppm."));
}

}  // namespace
