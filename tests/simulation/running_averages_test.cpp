#include "simulation/running_averages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "integrator/drive_stiff.h"
#include "integrator/stiff_test_system.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A concentration curve and its derivatives, from which each step's history is made as its
// Taylor polynomial (exact for a polynomial of degree up to the order).
struct Curve {
  int order;
  std::function<double(double t, int derivative)> at;
};

Curve Quadratic(double a, double b, double top) {
  return {2, [=](double t, int d) {
            const double u = t - top;
            return d == 0 ? a - b * u * u : d == 1 ? -2 * b * u : d == 2 ? -2 * b : 0.0;
          }};
}
Curve Linear(double a, double b) {
  return {1, [=](double t, int d) { return d == 0 ? a + b * t : d == 1 ? b : 0.0; }};
}
Curve Constant(double v) {
  return {1, [=](double, int d) { return d == 0 ? v : 0.0; }};
}
// a + b sin(w t), sampled through a history of order 5.
Curve Sine(double a, double b, double w) {
  return {5, [=](double t, int d) {
            return (d == 0 ? a : 0.0) + b * std::pow(w, d) * std::sin(w * t + d * kPi / 2);
          }};
}

// The history of the step of length H that ends at T, for report species 1..curves.size().
void SetHistory(Integrator& ig, const std::vector<Curve>& curves, double T, double H) {
  ig.T = static_cast<float>(T);
  ig.H = ig.HPREV = static_cast<float>(H);
  ig.QORD = 1;
  for (std::size_t k = 0; k < curves.size(); ++k) {
    ig.QORD = std::max(ig.QORD, curves[k].order);
    double scale = 1.0;
    for (int j = 0; j < maxhistory; ++j) {
      ig.YHIST[j + 1][k + 1] = static_cast<float>(scale * curves[k].at(T, j));
      scale *= H / (j + 1);
    }
  }
}

// A simulation as the stiff driver runs it: the start call at 0, then, after each step that
// reaches the time asked for, a call.
struct Simulation {
  std::unique_ptr<RunningAverages> avg = std::make_unique<RunningAverages>();
  ReportSpecies rep;
  std::unique_ptr<Integrator> ig = std::make_unique<Integrator>();
  std::vector<float> calls;

  void Run(const std::vector<Curve>& curves, const std::vector<double>& stepends, float tend) {
    rep.nrepspec = static_cast<int>(curves.size());
    for (int i = 1; i <= rep.nrepspec; ++i) rep.repindex[i] = i;
    calls.clear();
    SetHistory(*ig, curves, 0.0, 1.0);
    float next = 0.0f;
    TrackAverages(*avg, rep, *ig, tend, true, next);
    double T = 0.0;
    for (double end : stepends) {
      SetHistory(*ig, curves, end, end - T);
      T = end;
      if (ig->T >= next) {
        calls.push_back(ig->T);
        TrackAverages(*avg, rep, *ig, tend, false, next);
      }
    }
  }
};

// Step ends of the given sizes, repeated, up to the first at or after until.
std::vector<double> Steps(std::vector<double> sizes, double until) {
  std::vector<double> ends;
  double t = 0.0;
  for (std::size_t i = 0; t < until; ++i) {
    t += sizes[i % sizes.size()];
    ends.push_back(t);
  }
  return ends;
}

// The reference: the highest Simpson average of the whole-minute samples of the exact curve
// over windows of M minutes ending by tend, the centre of the first window that has it, and
// the average of the last window.
struct Reference {
  double peak = 0.0, centre = 0.0, last = 0.0;
};
Reference Expected(const Curve& c, int M, double tend) {
  Reference r;
  for (int end = M; end <= tend; ++end) {
    double s = c.at(end - M, 0) + c.at(end, 0);
    for (int m = 1; m < M; ++m) s += (m % 2 ? 4.0 : 2.0) * c.at(end - M + m, 0);
    const double average = s / (3.0 * M);
    if (average > r.peak * (1.0 + 1e-9)) {
      r.peak = average;
      r.centre = end - M / 2;
    }
    r.last = average;
  }
  return r;
}

TEST(TrackAverages, PeaksOfCurvesAgainstAnIndependentSimpsonAverage) {
  // A quadratic and a sine peaking at 300 minutes, another quadratic peaking at 417; steps of
  // less than a minute and of many minutes alternate.
  const std::vector<Curve> curves = {Quadratic(0.12, 1.0e-6, 300.0), Sine(0.08, 0.04, kPi / 600.0),
                                     Quadratic(0.4, 2.0e-6, 417.0)};
  for (int hours : {1, 2}) {
    Simulation sim;
    ASSERT_TRUE(SetAverageWindow(sim.avg->settings, hours));
    sim.Run(curves, Steps({0.4, 2.7, 7.1, 0.05, 13.5}, 600.0), 600.0f);
    for (int i = 1; i <= 3; ++i) {
      const Reference r = Expected(curves[i - 1], 60 * hours, 600.0);
      EXPECT_NEAR(sim.avg->avgpeak[i], r.peak, 2e-6 * r.peak) << hours << " " << i;
      EXPECT_EQ(sim.avg->avgtime[i], r.centre) << hours << " " << i;
    }
    // Simpson is exact for the quadratic: A - B M^2 / 12.
    const double M = 60.0 * hours;
    EXPECT_NEAR(sim.avg->avgpeak[1], 0.12 - 1.0e-6 * M * M / 12.0, 1e-6);
  }
}

// Steps longer than the window are sampled in several passes, and a last step that goes far
// past the end time still takes every sample up to it.
TEST(TrackAverages, LongStepsGiveTheSameAveragesAsShortOnes) {
  const std::vector<Curve> curves = {Quadratic(0.12, 1.0e-6, 300.0)};
  Simulation shortsteps, longsteps;
  shortsteps.Run(curves, Steps({3.0}, 600.0), 600.0f);
  longsteps.Run(curves, {0.5, 10.0, 210.0, 333.3, 700.0}, 600.0f);
  EXPECT_NEAR(longsteps.avg->avgpeak[1], shortsteps.avg->avgpeak[1], 1e-6);
  EXPECT_EQ(longsteps.avg->avgtime[1], shortsteps.avg->avgtime[1]);
  EXPECT_NEAR(longsteps.avg->species[1].lastwindow, shortsteps.avg->species[1].lastwindow, 1e-6);
}

// An average still at its highest when the simulation ends (constant or rising) has its time
// negated; windows end at the last whole minute not after tend, even when the last step goes
// past it.
TEST(TrackAverages, PeakNotPassedHasANegativeTime) {
  const std::vector<Curve> curves = {Constant(0.0625), Linear(0.01, 1.0e-4), Constant(5.0e-6)};
  Simulation sim;
  sim.Run(curves, Steps({4.5, 11.0}, 612.0), 600.0f);
  const RunningAverages& a = *sim.avg;
  EXPECT_EQ(a.avgpeak[1], 0.0625f);  // 180 v / 180, exactly for this v
  EXPECT_EQ(a.avgtime[1], -30.0f);   // the first window with it; the last equals it
  EXPECT_NEAR(a.avgpeak[2], 0.01 + 1.0e-4 * 570.0, 1e-6);
  EXPECT_EQ(a.avgtime[2], -570.0f);
  // At or below 1.0E-5 ppm a peak counts as passed.
  EXPECT_NEAR(a.avgpeak[3], 5.0e-6, 1e-11);
  EXPECT_EQ(a.avgtime[3], 30.0f);
}

// A run shorter than the window fills none: no peak, and no time left from the run before.
TEST(TrackAverages, RunShorterThanTheWindowHasNoPeak) {
  const std::vector<Curve> curves = {Quadratic(0.12, 1.0e-6, 300.0)};
  Simulation sim;
  sim.Run(curves, Steps({5.0}, 600.0), 600.0f);
  ASSERT_EQ(sim.avg->avgtime[1], 300.0f);
  sim.Run(curves, Steps({5.0}, 45.0), 45.0f);
  EXPECT_EQ(sim.avg->avgpeak[1], 0.0f);
  EXPECT_EQ(sim.avg->avgtime[1], 0.0f);
}

// With an end time between whole minutes no sample is due at the step that reaches it, yet
// the sums still become averages there, and only once.
TEST(TrackAverages, EndTimeBetweenMinutesStillEndsTheAverages) {
  const std::vector<Curve> curves = {Constant(0.0625)};
  Simulation sim;
  std::vector<double> ends = Steps({5.0}, 600.0);
  ends.insert(ends.end(), {600.3, 600.8, 601.6, 603.0});
  sim.Run(curves, ends, 600.5f);
  EXPECT_EQ(sim.avg->avgpeak[1], 0.0625f);
  EXPECT_EQ(sim.calls.back(), 600.8f);
  EXPECT_TRUE(sim.avg->ended);
}

TEST(SetAverageWindow, WindowsOfOneToEightHours) {
  AverageSettings s;
  ASSERT_TRUE(SetAverageWindow(s, 2));
  EXPECT_EQ(s.avgwin, 120);
  EXPECT_EQ(s.avgpts, 121);
  EXPECT_EQ(s.avgpairs, 59);
  EXPECT_EQ(s.avgdiv, 360);
  EXPECT_EQ(s.avgmid, 61);
  ASSERT_TRUE(SetAverageWindow(s, 8));
  EXPECT_EQ(s.avgpts, maxavgsamples);
  for (int hours : {0, 9, -1}) {
    EXPECT_FALSE(SetAverageWindow(s, hours)) << hours;
    EXPECT_EQ(s.avgwin, 480);
  }
}

// The averages fed by the stiff driver through its hook: B of A -> B rises as 1 - exp(-k t),
// so the highest hourly average is the last one, [60, 120].
class AveragedChain : public stifftest::TableSystem {
 public:
  using TableSystem::TableSystem;
  float TrackAverages(const Integrator& ig, bool start) override {
    float next = 0.0f;
    ::TrackAverages(*avg, rep, ig, tend, start, next);
    return next;
  }
  std::unique_ptr<RunningAverages> avg = std::make_unique<RunningAverages>();
  ReportSpecies rep;
  float tend = 120.0f;
};

TEST(TrackAverages, FedByTheStiffDriver) {
  AveragedChain sys({{{1}, {{1.0f, 2}}, 0.01f}}, 2);
  sys.rep.repindex[1] = 2;
  auto ig = std::make_unique<Integrator>();
  std::string text;
  TextOut report(&text);
  StiffContext c{*ig, sys, report};
  StiffVector y;
  y[1] = 1.0f;
  float h = 1.0e-10f;
  StiffIndex index = StiffIndex::Start;
  for (float target : {1.0f, 60.0f, 120.0f}) {
    float tout = target;
    ASSERT_FALSE(DriveStiff(c, 2, 0.0f, h, y, tout, 1.0e-4f, stiffmethod, index).failed);
    index = target < 60.0f ? StiffIndex::Continue : StiffIndex::Exact;
  }
  const double k = 0.01;
  const double exact = 1.0 - (std::exp(-60 * k) - std::exp(-120 * k)) / (60 * k);
  EXPECT_NEAR(sys.avg->avgpeak[1], exact, 2e-4 * exact);
  EXPECT_EQ(sys.avg->avgtime[1], -90.0f);
  EXPECT_TRUE(sys.avg->ended);
}

}  // namespace
