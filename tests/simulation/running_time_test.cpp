#include "simulation/running_time.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::chrono_literals;

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++n;
  }
  return n;
}

// Steps far more often than ten a second: one is shown at most every 100 ms, the first 100 ms
// after the start, each overwriting the one before on its line.
TEST(RunningTime, ShowsAtMostTenTimesASecondOnATerminal) {
  std::string text;
  TextOut console(&text);
  const RunningTime::Clock::time_point start{};
  RunningTime time(console, true, start);
  struct Case {
    std::chrono::milliseconds at;
    float T;
    bool shown;
  } cases[] = {{0ms, 0.5f, false},   {99ms, 0.7f, false},  {100ms, 1.0f, true},
               {101ms, 2.0f, false}, {199ms, 3.0f, false}, {200ms, 4.0f, true},
               {250ms, 5.0f, false}, {299ms, 6.0f, false}, {300ms, 7.0f, true},
               {5s, 8.0f, true},     {5s, 9.0f, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(time.Show(c.T, start + c.at), c.shown) << c.at.count();
  }
  EXPECT_EQ(Count(text, "T="), 4);
  EXPECT_EQ(Count(text, "\n"), 0);
  EXPECT_TRUE(text.ends_with("\rT=   8.00")) << text;
  // The next line wipes the status text before it is written.
  console.Line("next");
  EXPECT_TRUE(text.ends_with("\r" + std::string(9, ' ') + "\rnext\n")) << text;
}

TEST(RunningTime, ShowsNothingElsewhere) {
  std::string text;
  TextOut console(&text);
  RunningTime time(console, false);
  for (float T = 0.0f; T < 600.0f; T += 1.0f) time.Step(T);
  EXPECT_EQ(text, "");
}

}  // namespace
