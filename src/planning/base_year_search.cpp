#include "planning/base_year_search.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "common/field_format.h"
#include "common/program_stop.h"
#include "reader/stop_lines.h"
#include "reader/value_ranges.h"
#include "spline/tension_spline.h"

namespace {

constexpr Format kNotFound(
    R"(" "//" COULD NOT FIND ", F8.4, " OZONE IN ", I3, " TRYS "//" CHECK INPUT CONDITIONS, INCREASE TRYS, OR ", "GENERATE AN ISOPLETH DIAGRAM.")");
constexpr Format kNoMaximum(
    R"(/, I3, " Tries could not reach ozone maximum."/" Suggest you draw isopleth and check inputs."/)");
constexpr Format kBelowDesign(
    R"(/, " THE BASE YEAR OZONE OF ", F8.3, " PPM DOES NOT OCCUR ", "WITH THE GIVEN INPUTS."/" THE MAXIMUM CALCULATED OZONE IS ", F8.3, " PPM."//)");
constexpr Format kTwoLocations(
    R"(/, " THE BASE YEAR OZONE OCCURS AT TWO LOCATIONS ", "ALONG THE VOC/NOX RATIO:"/10X, " VOC", 10X, "NOX"/8X, F8.4, 8X, F8.4/8X, F8.4, 8X, F8.4//" THE LOCATION CLOSEST TO THE USER-SUPPLIED, MEASURED VOC OF ", F8.3, " PPMC "/" AND NOX OF ", F8.3, " PPM WILL BE USED."//2X, "THE FOLLOWING SIMULATIONS WERE DONE AT THIS POINT."//11X, "  VOC", 11X, " NOX", 12X, A4, 10X, "TIME")");
constexpr Format kOutsideRange(
    R"(" ", "BOTH CALCULATED VOC AND NOX LOCATIONS ARE  ,"/1X, "OUTSIDE RANGE OF INTERPOLATION.  CHECK INPUTS OR GENERATE"/1X, "AN ISOPLETH DIAGRAM.")");
constexpr Format kSecondSetFailed(
    R"(/, " CANNOT FIND OZONE OF ", F5.2, " AFTER SECOND SET OF ", " ITERATIONS."/" CHECK INPUTS OR GENERATE AN ISOPLETH ", "DIAGRAM.")");

// The search along the whole ratio line after the sets above have failed.
constexpr Format kLineHead(
    R"(/, " THE SEARCH GOES ON ALONG THE WHOLE VOC/NOX RATIO LINE, DOWN TOWARDS NO VOC."//11X, "  VOC", 11X, " NOX", 12X, A4, 10X, "TIME")");
constexpr Format kLineFound(
    R"(/, " THE BASE YEAR OZONE OF ", F8.3, " PPM WAS FOUND ALONG THE WHOLE VOC/NOX RATIO LINE"/" AT VOC ", F8.4, " PPMC AND NOX ", F8.4, " PPM, AFTER ", I3, " MORE TRIES.")");
constexpr Format kLineOther(
    R"(" IT ALSO LIES NEAR VOC ", F8.4, " PPMC; THE LOCATION CLOSEST TO THE USER-SUPPLIED,"/" MEASURED VOC AND NOX IS USED.")");
constexpr Format kLineFailed(
    R"(" THE SEARCH ALONG THE WHOLE VOC/NOX RATIO LINE MADE ", I3, " MORE TRIES, FROM VOC"/1X, F9.4, " TO ", F9.4, " PPMC.  THE HIGHEST OZONE FOUND WAS ", F8.4, " PPM,"/" AT VOC ", F9.4, " PPMC.")");
constexpr Format kLineBetween(
    R"(" THE BASE YEAR OZONE LIES BETWEEN VOC ", F8.4, " AND ", F8.4, " PPMC.")");

constexpr float kVertexNearEnd = 0.999f;  // a vertex this close to the last point is that point
constexpr float kVertexPastStart = 1.001f;
constexpr float kCollinearSlack = 1.0e-5f;
constexpr float kTwoPointTension = -3.0f;  // times the tension factor
constexpr float kSideTension = -60.0f;     // times the factor, over (n - 2) squared
constexpr float kTensionGrowth = 10.0f;

// "1 try", "4 tries".
std::string Tries(std::int32_t n) {
  return std::to_string(n) + (n == 1 ? " try" : " tries");
}

void Both(const SearchOutput& out, const Format& f, std::initializer_list<FieldValue> v) {
  Write(out.report, f, v);
  Write(out.console, f, v);
}

// The tries of every set, ordered by ascending VOC, and the result of the search along the
// whole line.
struct LinePoints {
  Table<float, maxlinepoints> voc;
  Table<float, maxlinepoints> o3;
  std::int32_t n = 0;

  // A new try in its place by VOC (after the tries of the same VOC).
  void Insert(float v, float o) {
    if (n >= maxlinepoints) return;
    std::int32_t at = n + 1;
    while (at > 1 && voc[at - 1] > v) {
      voc[at] = voc[at - 1];
      o3[at] = o3[at - 1];
      --at;
    }
    voc[at] = v;
    o3[at] = o;
    ++n;
  }
  std::int32_t Highest() const {
    std::int32_t top = 1;
    for (std::int32_t i = 2; i <= n; ++i) {
      if (o3[i] > o3[top]) top = i;
    }
    return top;
  }
};

struct LineSearch {
  bool found = false;
  BaseYearLocation at{};
  std::int32_t made = 0;             // simulations of the search along the line
  bool bracketed = false;            // the design ozone lies between two tries ...
  float below = 0.0f, above = 0.0f;  // ... of these VOC
  float othervoc = 0.0f;             // another place of the design ozone, if one was seen
  bool other = false;
};

// The tries of one set in the order they were made.
struct TrySet {
  Table<float, maxtrys> o3;
  Table<float, maxtrys> voc;
  std::int32_t n = 0;  // tries made
  bool converged = false;
  BaseYearLocation found{};
};

// One set of secant iterations along the ratio line from VOC v. A secant step that cannot be
// taken (two tries with the same ozone, a zero peak) ends the set as not converged, so every
// search ends.
TrySet RunSet(float v, const BaseYearInputs& in, const OzoneSimulation& simulate,
              PreviousTry& previous) {
  TrySet set;
  const float T = in.design;
  float nox = v / in.ratio;
  for (std::int32_t i = 1; i <= in.trys; ++i) {
    const float o3 = simulate(v, nox, in.co);
    set.n = i;
    set.o3[i] = o3;
    set.voc[i] = v;
    if (std::fabs(o3 - T) / T <= ozonetolerance) {
      set.converged = true;
      set.found = {v, nox, o3};
      return set;
    }
    float vn = 0.0f;
    if (previous.voc == novoc) {
      vn = v * T / o3;
    } else {
      vn = (v - previous.voc) * (T - previous.o3) / (o3 - previous.o3) + previous.voc;
      if (o3 > previous.o3 && previous.voc > v && o3 > T) vn = T * v / o3;
      if (vn < 0.0f) vn = v / 2.0f;
    }
    previous = {v, o3};
    if (!std::isfinite(vn)) return set;
    v = vn;
    nox = v / in.ratio;
  }
  return set;
}

// The tries ordered by ascending VOC, the earliest first among equal VOC.
void SortTries(const TrySet& set, Table<float, maxtrys>& voc, Table<float, maxtrys>& o3) {
  Table<bool, maxtrys> taken;
  taken.Fill(false);
  for (std::int32_t k = 1; k <= set.n; ++k) {
    std::int32_t low = 0;
    for (std::int32_t i = 1; i <= set.n; ++i) {
      if (!taken[i] && (low == 0 || set.voc[i] < set.voc[low])) low = i;
    }
    taken[low] = true;
    voc[k] = set.voc[low];
    o3[k] = set.o3[low];
  }
}

// The VOC at which one side of the maximum reaches the design ozone: ozone as abscissae, VOC
// as ordinates, the tension raised until the value stays between its neighbours.
float SideVoc(std::span<const float> o3, std::span<const float> voc, float T, float tension) {
  const auto n = static_cast<std::int32_t>(o3.size());
  float sigma = n <= 2 ? kTwoPointTension * tension
                       : kSideTension * tension / static_cast<float>((n - 2) * (n - 2));
  std::array<float, 2 * maxtrys> yp{};
  std::array<float, 2 * maxtrys> temp{};
  const std::span<float> ypn(yp.data(), o3.size());
  const std::span<float> tempn(temp.data(), o3.size());
  for (;;) {
    FitTensionSpline(n, o3, voc, 0.0f, 0.0f, ypn, tempn, sigma);
    std::int32_t flag = 1;
    SplineCursor cursor;
    const float v = EvalTensionSpline(T, n, o3, voc, ypn, sigma, flag, cursor);
    if (flag > 0 || sigma <= splinelinear) return v;
    sigma = std::max(splineabort, kTensionGrowth * sigma);
  }
}

// Three points that fix no parabola: two with the same VOC, or all on one line (within the
// rounding of single precision).
bool Collinear(float x1, float y1, float x2, float y2, float x3, float y3) {
  if (x1 == x2 || x2 == x3) return true;
  const float cross = (x2 - x1) * (y3 - y2) - (x3 - x2) * (y2 - y1);
  const float size = std::fabs((x2 - x1) * (y3 - y2)) + std::fabs((x3 - x2) * (y2 - y1));
  return std::fabs(cross) <= kCollinearSlack * size;
}

}  // namespace

OzonePeak FindOzonePeak(std::span<const float> xs, std::span<const float> ys) {
  const auto N = static_cast<std::int32_t>(xs.size());
  // 1-based views of the tries, as the steps below count them.
  auto x = [&](std::int32_t i) { return xs[static_cast<std::size_t>(i - 1)]; };
  auto y = [&](std::int32_t i) { return ys[static_cast<std::size_t>(i - 1)]; };
  const OzonePeak last{N >= 1 ? x(N) : 0.0f, N >= 1 ? y(N) : 0.0f, N - 1};
  if (N <= 2) return last;
  std::int32_t K = 0;
  std::int32_t i = 2;
  while (i <= N && !(y(i - 1) >= y(i))) ++i;
  if (i == N) {
    K = N;
  } else if (i < N && y(i) > y(i + 1)) {
    K = i + 1;
  } else {
    return last;
  }
  float X = 0.0f;
  float Y = 0.0f;
  do {
    K = std::max(K - 1, 3);
    const float d1 = x(K - 1) - x(K - 2);
    const float s1 = x(K - 1) * x(K - 1) - x(K - 2) * x(K - 2);
    const float d2 = x(K) - x(K - 1);
    const float q = x(K) * x(K);
    const float denominator = s1 / d1 - (q - x(K - 1) * x(K - 1)) / d2;
    const float a = ((y(K - 1) - y(K - 2)) / d1 - (y(K) - y(K - 1)) / d2) / denominator;
    const float b = (y(K - 1) - y(K - 2) - a * s1) / d1;
    const float e = y(K) - b * x(K) - a * q;
    X = -0.5f * b / a;
    Y = a * X * X + b * X + e;
    const std::int32_t top = y(K) >= y(K - 1) && y(K) >= y(K - 2) ? K
                             : y(K - 1) >= y(K - 2)               ? K - 1
                                                                  : K - 2;
    // Points with equal VOC or on a straight line have no vertex, and a parabola that opens
    // upward has its lowest ozone there: the highest of the points is the maximum, so that
    // the maximum is never below an ozone that was simulated.
    if (Collinear(x(K - 2), y(K - 2), x(K - 1), y(K - 1), x(K), y(K)) || !(a < 0.0f)) {
      X = x(top);
      Y = y(top);
    } else if (X >= kVertexNearEnd * x(K) || Y == y(K)) {
      X = x(K);
      Y = y(K);
    }
  } while (kVertexPastStart * x(K - 2) > X && K > 3);
  K = K - 1;
  if (x(K) >= X) K = K - 1;
  return {X, Y, K};
}

namespace {

constexpr float kLineStep = 2.0f;       // VOC factor between the scan's tries
constexpr std::int32_t kDownSteps = 8;  // below the lowest VOC tried, down to 1/256 of it
constexpr std::int32_t kUpSteps = 3;    // above the highest, where the ozone still rises there
constexpr std::int32_t kTopRounds = 2;  // rounds of tries beside the highest ozone

// The search along the whole ratio line once the secant sets have failed. It scans down from
// the lowest VOC tried (halving it) and, while the ozone still rises or stays above the design
// ozone at the highest VOC tried, up from there, each until the ozone has fallen below the
// design ozone away from every higher ozone; narrows in on a maximum between tries; and then
// takes the place of the design ozone closest to the measured levels and closes in on it by
// regula falsi. Every simulation counts against linetries, so the search ends.
LineSearch SearchWholeLine(const BaseYearInputs& in, const OzoneSimulation& simulate, LinePoints& p,
                           const SearchOutput& out) {
  const float T = in.design;
  LineSearch s;
  bool headed = false;
  // One try; false once the search is over (found, or no tries left).
  auto run = [&](float v, float& o) {
    if (s.found || s.made >= linetries || !(v > 0.0f) || !std::isfinite(v)) return false;
    if (!headed) {
      Both(out, kLineHead, {in.species});
      headed = true;
    }
    const float nox = v / in.ratio;
    o = simulate(v, nox, in.co);
    ++s.made;
    p.Insert(v, o);
    if (std::fabs(o - T) / T <= ozonetolerance) {
      s.found = true;
      s.at = {v, nox, o};
      return false;
    }
    return true;
  };
  auto away = [&](float o, float neighbour) { return o < T && o < neighbour; };

  float o = 0.0f;
  for (std::int32_t k = 1; k <= kDownSteps; ++k) {
    const float neighbour = p.o3[1];
    if (!run(p.voc[1] / kLineStep, o) || away(o, neighbour)) break;
  }
  if (p.Highest() == p.n || p.o3[p.n] > T) {
    for (std::int32_t k = 1; k <= kUpSteps; ++k) {
      const float neighbour = p.o3[p.n];
      if (!run(p.voc[p.n] * kLineStep, o) || away(o, neighbour)) break;
    }
  }
  auto crosses = [&](std::int32_t i) { return (p.o3[i] - T) * (p.o3[i + 1] - T) < 0.0f; };
  auto anycross = [&] {
    for (std::int32_t i = 1; i < p.n; ++i) {
      if (crosses(i)) return true;
    }
    return false;
  };
  // A maximum between tries may reach the design ozone where no try did.
  for (std::int32_t round = 1; round <= kTopRounds && !s.found && !anycross(); ++round) {
    const std::int32_t top = p.Highest();
    if (top == 1 || top == p.n) break;
    const float left = std::sqrt(p.voc[top - 1] * p.voc[top]);
    const float right = std::sqrt(p.voc[top] * p.voc[top + 1]);
    if (!run(left, o) || !run(right, o)) break;
  }
  if (s.found) return s;

  // The places of the design ozone, as the straight line between two tries puts them.
  std::int32_t chosen = 0;
  float best = 0.0f;
  float chosenvoc = 0.0f;
  for (std::int32_t i = 1; i < p.n; ++i) {
    if (!crosses(i)) continue;
    const float v = p.voc[i] + (T - p.o3[i]) * (p.voc[i + 1] - p.voc[i]) / (p.o3[i + 1] - p.o3[i]);
    const float nox = v / in.ratio;
    const float d = std::sqrt((nox - in.noxm) * (nox - in.noxm) + (v - in.vocm) * (v - in.vocm));
    if (chosen == 0 || d < best) {
      if (chosen != 0) {
        s.other = true;
        s.othervoc = chosenvoc;
      }
      chosen = i;
      best = d;
      chosenvoc = v;
    } else {
      s.other = true;
      s.othervoc = v;
    }
  }
  if (chosen == 0) return s;

  // Regula falsi with the Illinois halving, inside the bracket of the chosen place.
  float a = p.voc[chosen], fa = p.o3[chosen] - T;
  float b = p.voc[chosen + 1], fb = p.o3[chosen + 1] - T;
  std::int32_t side = 0;
  for (;;) {
    const float v = b - fb * (b - a) / (fb - fa);
    if (!run(v, o)) break;
    const float fv = o - T;
    if ((fv < 0.0f) == (fa < 0.0f)) {
      a = v;
      fa = fv;
      if (side == -1) fb *= 0.5f;
      side = -1;
    } else {
      b = v;
      fb = fv;
      if (side == 1) fa *= 0.5f;
      side = 1;
    }
  }
  if (!s.found) {
    s.bracketed = true;
    s.below = std::min(a, b);
    s.above = std::max(a, b);
  }
  return s;
}

// The text that the stop of a search that failed along the whole line too ends with.
std::string LineDetail(const LineSearch& s, const LinePoints& p) {
  if (s.made == 0) return "";
  const std::int32_t top = p.Highest();
  return "; along the whole line " + std::to_string(s.made) +
         (s.made == 1 ? " more try" : " more tries") + " from " + ValueText(p.voc[1]) + " to " +
         ValueText(p.voc[p.n]) + " ppmC reached at most " + ValueText(p.o3[top]) + " ppm, at VOC " +
         ValueText(p.voc[top]) + " ppmC";
}

}  // namespace

BaseYearLocation BaseYearSearch(const BaseYearInputs& in, const OzoneSimulation& simulate,
                                PreviousTry& previous, const SearchOutput& out) {
  const float T = in.design;
  const TrySet first = RunSet(1.0f, in, simulate, previous);
  if (first.converged) return first.found;
  Both(out, kNotFound, {T, first.n});

  LinePoints line;
  for (std::int32_t i = 1; i <= first.n; ++i) line.Insert(first.voc[i], first.o3[i]);
  // Before a failure's message the whole line is searched; when that finds the design ozone it
  // says so and the search succeeds, otherwise the message follows with what it found.
  LineSearch s;
  auto wholeline = [&]() -> bool {
    s = SearchWholeLine(in, simulate, line, out);
    if (!s.found) return false;
    Both(out, kLineFound, {T, s.at.voc, s.at.nox, s.made});
    if (s.other) Both(out, kLineOther, {s.othervoc});
    return true;
  };
  auto detail = [&] {
    if (s.made == 0) return;
    const std::int32_t top = line.Highest();
    Both(out, kLineFailed, {s.made, line.voc[1], line.voc[line.n], line.o3[top], line.voc[top]});
    if (s.bracketed) Both(out, kLineBetween, {s.below, s.above});
  };

  const std::int32_t N = first.n;
  Table<float, maxtrys> voc;
  Table<float, maxtrys> o3;
  SortTries(first, voc, o3);
  const OzonePeak peak = FindOzonePeak({voc.begin(), static_cast<std::size_t>(N)},
                                       {o3.begin(), static_cast<std::size_t>(N)});
  if (peak.K + 1 >= N) {
    if (wholeline()) return s.at;
    Both(out, kNoMaximum, {N});
    detail();
    StopAt("Program Terminated", in.where,
           "DRAV: the base-year search for BASE O3=" + ValueText(T) +
               " ppm found no ozone maximum within its " + Tries(N) +
               " (EXT TRYS=" + std::to_string(in.trys) + ")" + LineDetail(s, line));
  }
  if (peak.Y < T) {
    if (wholeline()) return s.at;
    // The maximum shown is never below an ozone that was simulated.
    Both(out, kBelowDesign, {T, std::max(peak.Y, line.o3[line.Highest()])});
    detail();
    StopAt("Program Terminated", in.where,
           "DRAV: BASE O3=" + ValueText(T) +
               " ppm lies above the highest ozone found along the line of BASE RATI=" +
               ValueText(in.ratio) + ", " + ValueText(std::max(peak.Y, line.o3[line.Highest()])) +
               " ppm" + LineDetail(s, line));
  }

  // Each side with ozone ascending, ending at the maximum.
  std::array<float, maxtrys + 1> sideo3{};
  std::array<float, maxtrys + 1> sidevoc{};
  std::size_t n = 0;
  for (std::int32_t k = 1; k <= peak.K; ++k, ++n) {
    sideo3[n] = o3[k];
    sidevoc[n] = voc[k];
  }
  sideo3[n] = peak.Y;
  sidevoc[n++] = peak.X;
  const float voc1 = SideVoc({sideo3.data(), n}, {sidevoc.data(), n}, T, in.tension);
  n = 0;
  for (std::int32_t k = N; k >= peak.K + 1; --k, ++n) {
    sideo3[n] = o3[k];
    sidevoc[n] = voc[k];
  }
  sideo3[n] = peak.Y;
  sidevoc[n++] = peak.X;
  const float voc2 = SideVoc({sideo3.data(), n}, {sidevoc.data(), n}, T, in.tension);
  const float nox1 = voc1 / in.ratio;
  const float nox2 = voc2 / in.ratio;
  Both(out, kTwoLocations, {voc1, nox1, voc2, nox2, in.vocm, in.noxm, in.species});

  const float d1 =
      std::sqrt((nox1 - in.noxm) * (nox1 - in.noxm) + (voc1 - in.vocm) * (voc1 - in.vocm));
  const float d2 =
      std::sqrt((nox2 - in.noxm) * (nox2 - in.noxm) + (voc2 - in.vocm) * (voc2 - in.vocm));
  const float lowest = voc[1];
  const float highest = voc[N];
  auto outside = [&](float v) { return !(v >= lowest && v <= highest); };
  // A maximum at the lowest try leaves the rising side without a try of its own: where it
  // reaches the design ozone lies below everything tried, however the spline ends there.
  const bool norising = !(peak.X > lowest);
  bool second = d2 < d1;
  if (outside(voc1) || norising) second = true;
  if (outside(voc2)) second = false;
  const float chosen = second ? voc2 : voc1;
  if (outside(chosen)) {
    if (wholeline()) return s.at;
    Write(out.console, kOutsideRange);
    Write(out.report, kOutsideRange);
    detail();
    StopAt(" Program Terminated", in.where,
           "DRAV: the base-year locations of BASE O3=" + ValueText(T) +
               " ppm lie outside the VOC range tried, " + ValueText(lowest) + " to " +
               ValueText(highest) + " ppmC" + LineDetail(s, line));
  }

  const TrySet again = RunSet(chosen, in, simulate, previous);
  if (again.converged) return again.found;
  for (std::int32_t i = 1; i <= again.n; ++i) line.Insert(again.voc[i], again.o3[i]);
  if (wholeline()) return s.at;
  Both(out, kSecondSetFailed, {T});
  detail();
  StopAt(" Program Terminated", in.where,
         "DRAV: the second set of base-year tries did not reach BASE O3=" + ValueText(T) +
             " ppm within 0.2 percent in " + Tries(again.n) +
             " (EXT TRYS=" + std::to_string(in.trys) + ")" + LineDetail(s, line));
}
