// The design days of the examples, one for each shipped mechanism, against an independent solver
// of the same equations: backward Euler in double precision with steps of 0.05 minutes, each
// step's Newton iteration run to convergence on a dense finite-difference Jacobian. Its error is
// a few parts in ten thousand, well inside the tolerance the stiff integrator is run with. The
// solver takes whatever mechanism the day's command file includes.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "mechanism/rate_constants.h"
#include "simulation/initial_composition.h"
#include "simulation/simulation_driver.h"
#include "support/design_day.h"

namespace {

using Dense = std::vector<std::vector<double>>;

// Solves a x = b in place by Gaussian elimination with partial pivoting.
void DenseSolve(Dense a, std::vector<double>& b) {
  const std::size_t n = b.size();
  for (std::size_t k = 0; k < n; ++k) {
    std::size_t p = k;
    for (std::size_t i = k + 1; i < n; ++i) {
      if (std::fabs(a[i][k]) > std::fabs(a[p][k])) p = i;
    }
    std::swap(a[k], a[p]);
    std::swap(b[k], b[p]);
    for (std::size_t i = k + 1; i < n; ++i) {
      const double f = a[i][k] / a[k][k];
      for (std::size_t j = k; j < n; ++j) a[i][j] -= f * a[k][j];
      b[i] -= f * b[k];
    }
  }
  for (std::size_t k = n; k-- > 0;) {
    for (std::size_t j = k + 1; j < n; ++j) b[k] -= a[k][j] * b[j];
    b[k] /= a[k][k];
  }
}

struct Day {
  const char* name;
  float voc, nox;
  const char* extra;    // options read before the END of the design day
  const char* example;  // the example command file of the day
};

class ReferenceSolution : public testing::TestWithParam<Day> {};

// The example's day, and days whose mixing height starts rising after the start: there the
// box has species at zero that get their first source from aloft within a step, which the
// integrator meets by beginning its history again (the grid's edges, VOC or NOx at zero).
TEST_P(ReferenceSolution, DesignDayOzoneAgreesWithAnIndependentSolver) {
  const Day& d = GetParam();
  DesignDay day(d.extra, d.example);
  Model& m = day.run;
  const float peak = RunSim(m, d.voc, d.nox, 1.5f, PrintCode::Isopleth);
  const float o3end = m.sim.conc[m.mech.io3];
  ASSERT_EQ(m.averages.avgpeak[1], peak);  // the first report species is the ozone
  const float centre = std::fabs(m.averages.avgtime[1]);

  // The same initial state, set up as a simulation starts.
  DesignDay ref(d.extra, d.example);
  Model& r = ref.run;
  r.rates.voc0 = d.voc;
  r.rates.nox0 = d.nox;
  FixedComposition(r);
  ControlledComposition(r, d.voc, d.nox, 1.5f);
  SpecRatesContext c = r.RatesContext();
  SpeciesVector yf = r.sim.conc, f;
  StartSpecRates(c, 0.0f);

  const int n = r.mech.nspecies - 1;
  const int io3 = r.mech.io3;
  auto rates = [&](float t, const std::vector<double>& y, std::vector<double>& out) {
    for (int i = 1; i <= n; ++i) yf[i] = static_cast<float>(y[i - 1]);
    SpecRates(c, n, t, yf, f, t);
    for (int i = 1; i <= n; ++i) out[i - 1] = f[i];
  };
  std::vector<double> y(n), fy(n), g(n), fp(n);
  for (int i = 1; i <= n; ++i) y[i - 1] = r.sim.conc[i];

  const double h = 0.05;
  const int perminute = 20;
  const int minutes = static_cast<int>(m.scenario.tend);  // the whole day of the example
  std::vector<double> o3(1, y[io3 - 1]);                  // at every whole minute
  for (int step = 1; step <= minutes * perminute; ++step) {
    const float t = static_cast<float>(step * h);
    std::vector<double> next = y;
    rates(t, next, fy);
    Dense jac(n, std::vector<double>(n));
    for (int j = 0; j < n; ++j) {
      std::vector<double> yp = next;
      const double d = 1.0e-3 * std::max(std::fabs(next[j]), 1.0e-9);
      yp[j] += d;
      rates(t, yp, fp);
      for (int i = 0; i < n; ++i) jac[i][j] = (fp[i] - fy[i]) / d;
    }
    Dense a(n, std::vector<double>(n));
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) a[i][j] = (i == j ? 1.0 : 0.0) - h * jac[i][j];
    }
    for (int it = 0; it < 8; ++it) {
      for (int i = 0; i < n; ++i) g[i] = -(next[i] - y[i] - h * fy[i]);
      DenseSolve(a, g);
      double change = 0.0;
      for (int i = 0; i < n; ++i) {
        next[i] += g[i];
        change = std::max(change, std::fabs(g[i]) / std::max(std::fabs(next[i]), 1.0e-6));
      }
      rates(t, next, fy);
      if (change < 1.0e-9) break;
    }
    y = next;
    if (step % perminute == 0) o3.push_back(y[io3 - 1]);
  }

  // The highest one-hour average of the minute values (Simpson's rule), as the report gives it.
  // Its time is the centre of the window, in minutes after the start.
  double best = 0.0;
  double bestcentre = 0.0;
  for (std::size_t start = 0; start + 60 < o3.size(); ++start) {
    double sum = o3[start] + o3[start + 60];
    for (int k = 1; k < 60; ++k) sum += (k % 2 == 1 ? 4.0 : 2.0) * o3[start + k];
    if (sum / 180.0 > best) {
      best = sum / 180.0;
      bestcentre = static_cast<double>(start) + 30.0;
    }
  }
  EXPECT_NEAR(peak, best, 0.005 * best);
  EXPECT_NEAR(centre, bestcentre, 0.005 * bestcentre);
  EXPECT_NEAR(o3end, y[io3 - 1], 0.005 * y[io3 - 1]);
}

constexpr const char* kRiseAt900 = "MET; DILUTION; TIN=900, TFI=1500, MHI=510, MHF=1500;<\n";
// Without NOx the day's ozone is 0.6 % above the reference at the default tolerance; at a
// tenth of it the integration comes within 0.1 %.
constexpr const char* kRiseAt1400 =
    "MET; DILUTION; TIN=1400, TFI=1500, MHI=510, MHF=1500;<\nMODEL; ACCU=0.0003;<\n";

INSTANTIATE_TEST_SUITE_P(
    Days, ReferenceSolution,
    testing::Values(Day{"Example", 1.0f, 0.12f, "", "DESIGN.INP"},
                    Day{"CleanAirRiseAt900", 0.0f, 0.0f, kRiseAt900, "DESIGN.INP"},
                    Day{"NoNoxRiseAt900", 1.0f, 0.0f, kRiseAt900, "DESIGN.INP"},
                    Day{"NoNoxRiseAt1400", 1.0f, 0.0f, kRiseAt1400, "DESIGN.INP"},
                    Day{"ExampleRiseAt1400", 1.0f, 0.12f, kRiseAt1400, "DESIGN.INP"},
                    Day{"Cb05Example", 1.0f, 0.12f, "", "DESIGN05.INP"},
                    Day{"Cb05NoNoxRiseAt900", 1.0f, 0.0f, kRiseAt900, "DESIGN05.INP"},
                    Day{"Cb05ExampleRiseAt1400", 1.0f, 0.12f, kRiseAt1400, "DESIGN05.INP"}),
    [](const testing::TestParamInfo<Day>& info) { return info.param.name; });

}  // namespace
