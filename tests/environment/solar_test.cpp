#include "environment/solar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/program_stop.h"
#include "reader/value_ranges.h"

namespace {

// ---------------------------------------------------------------------------------------------
// An independent position of the sun, in double precision, from the ephemeris formulas of the
// sun's mean longitude and mean anomaly with the equation of the centre, the nutation in
// longitude and the obliquity of the ecliptic (good to about 0.01 degree between 1950 and 2050).
// Geometric: no refraction, the centre of the disc, as the model counts it.

constexpr double kPi = 3.14159265358979323846;
double Rad(double deg) {
  return deg * kPi / 180.0;
}
double Deg(double rad) {
  return rad * 180.0 / kPi;
}

// Julian day of a Gregorian date at ut hours (ut may leave 0..24; the day count follows).
double JulianDay(int year, int month, int day, double ut) {
  if (month <= 2) {
    year -= 1;
    month += 12;
  }
  int a = year / 100;
  int b = 2 - a + a / 4;
  return std::floor(365.25 * (year + 4716)) + std::floor(30.6001 * (month + 1)) + day + b - 1524.5 +
         ut / 24.0;
}

struct RefSun {
  double declination;  // degrees
  double eqtime;       // apparent minus mean solar time, minutes
};

RefSun RefSunAt(double jd) {
  double t = (jd - 2451545.0) / 36525.0;
  double l0 = std::fmod(280.46646 + t * (36000.76983 + 0.0003032 * t), 360.0);
  double m = 357.52911 + t * (35999.05029 - 0.0001537 * t);
  double e = 0.016708634 - t * (0.000042037 + 0.0000001267 * t);
  double c = std::sin(Rad(m)) * (1.914602 - t * (0.004817 + 0.000014 * t)) +
             std::sin(Rad(2 * m)) * (0.019993 - 0.000101 * t) + std::sin(Rad(3 * m)) * 0.000289;
  double omega = 125.04 - 1934.136 * t;
  double lambda = l0 + c - 0.00569 - 0.00478 * std::sin(Rad(omega));
  double eps0 =
      23.0 + (26.0 + (21.448 - t * (46.815 + t * (0.00059 - t * 0.001813))) / 60.0) / 60.0;
  double eps = eps0 + 0.00256 * std::cos(Rad(omega));
  double y = std::tan(Rad(eps) / 2) * std::tan(Rad(eps) / 2);
  double eq = y * std::sin(2 * Rad(l0)) - 2 * e * std::sin(Rad(m)) +
              4 * e * y * std::sin(Rad(m)) * std::cos(2 * Rad(l0)) -
              0.5 * y * y * std::sin(4 * Rad(l0)) - 1.25 * e * e * std::sin(2 * Rad(m));
  return {Deg(std::asin(std::sin(Rad(eps)) * std::sin(Rad(lambda)))), 4.0 * Deg(eq)};
}

// ---------------------------------------------------------------------------------------------

struct Place {
  const char* name;
  float latitude;   // north positive
  float longitude;  // west positive
  float timezone;   // hours, unsigned
};

struct Date {
  int year, month, day;
};

Scenario At(const Place& p, const Date& d) {
  Scenario s;
  s.city = p.name;
  s.latitude = p.latitude;
  s.longitude = p.longitude;
  s.timezone = p.timezone;
  s.year = d.year;
  s.month = d.month;
  s.day = d.day;
  return s;
}

// Universal time in hours of a local clock time given in minutes after midnight.
double UniversalHours(const Scenario& s, double clockmin) {
  double zone = s.longitude >= 0 ? s.timezone : -s.timezone;
  return clockmin / 60.0 + zone;
}

double RefElevation(const Scenario& s, double clockmin) {
  double ut = UniversalHours(s, clockmin);
  RefSun sun = RefSunAt(JulianDay(s.year, s.month, s.day, ut));
  double solarmin = ut * 60.0 + sun.eqtime - 4.0 * s.longitude;
  double h = Rad(solarmin / 4.0 - 180.0);
  double phi = Rad(s.latitude), dec = Rad(sun.declination);
  return Deg(
      std::asin(std::sin(phi) * std::sin(dec) + std::cos(phi) * std::cos(dec) * std::cos(h)));
}

// The model's clock times are HHMM; compare in minutes after midnight.
double Minutes(float hhmm) {
  int h = static_cast<int>(hhmm / 100.0f);
  return 60.0 * h + (hhmm - 100.0f * h);
}

float MinuteBefore(float hhmm) {
  int m = static_cast<int>(Minutes(hhmm)) - 1;
  return static_cast<float>(100 * (m / 60) + m % 60);
}

struct RefTimes {
  int sunrise, noon, sunset;  // minutes after midnight, the first minute of each as the model
};

// Minute by minute over the date: the first dark-to-light minute, the highest minute, and the
// first light-to-dark minute after that sunrise (possibly past midnight).
RefTimes RefSunTimes(const Scenario& s) {
  RefTimes r{-1, -1, -1};
  double best = -1e9;
  for (int m = 0; m < 1440; ++m) {
    double e = RefElevation(s, m);
    if (e > best) best = e, r.noon = m;
  }
  for (int m = 1; m <= 1440 && r.sunrise < 0; ++m) {
    if (RefElevation(s, m) >= 0 && RefElevation(s, m - 1) < 0) r.sunrise = m;
  }
  for (int m = r.sunrise + 1; m <= r.sunrise + 1440 && r.sunset < 0; ++m) {
    if (RefElevation(s, m) < 0) r.sunset = m;
  }
  return r;
}

// Degrees of elevation gained per minute around the clock minute m.
double RefElevationRate(const Scenario& s, int m) {
  return std::fabs(RefElevation(s, m + 5) - RefElevation(s, m - 5)) / 10.0;
}

const Place kPlaces[] = {
    {"Los Angeles, CA", 34.058f, 118.25f, 7.0f},  {"London", 51.5074f, 0.1278f, 1.0f},
    {"Quito", -0.1807f, 78.4678f, 5.0f},          {"Buenos Aires", -34.6037f, 58.3816f, 3.0f},
    {"Sydney", -33.8688f, -151.2093f, 10.0f},     {"Tokyo", 35.6762f, -139.6503f, 9.0f},
    {"New Delhi", 28.6139f, -77.2090f, 5.5f},     {"Cape Town", -33.9249f, -18.4241f, 2.0f},
    {"Reykjavik", 64.1466f, 21.9426f, 0.0f},      {"Wellington", -41.2866f, -174.7756f, 12.0f},
    {"St. John's, NL", 47.5615f, 52.7126f, 2.5f}, {"Singapore", 1.3521f, -103.8198f, 8.0f},
    {"Fairbanks, AK", 64.8378f, 147.7164f, 8.0f}, {"Berlin", 52.52f, -13.405f, 1.0f},
};

// A date near each equinox and solstice, in leap and common years, before and after 2000.
const Date kDates[] = {{2024, 3, 20},  {1990, 6, 21}, {2023, 9, 23},
                       {2001, 12, 21}, {1992, 6, 20}, {2016, 12, 21}};

const Place kFairbanks = kPlaces[12];
const Place kTromso{"Tromso, Norway", 69.6492f, -18.9553f, 1.0f};
const Place kMcMurdo{"McMurdo Station", -77.8419f, -166.6863f, 12.0f};

// The model's mean longitude on 1 January and its 365.242-day year ignore where the date falls
// in the leap cycle and how the perihelion moves, which puts its declination up to about 0.25
// degree off near the equinoxes of 1990-2024 and its equation of time up to about 0.7 minute.
constexpr double kAngleTol = 0.3;   // degrees: zenith angle and declination
constexpr double kEqTimeTol = 1.0;  // minutes
constexpr double kNoonTol = 2.0;    // minutes: the equation of time plus the minute steps
// A sunrise or sunset is off by the elevation error over the rate the sun climbs, plus one
// minute for the minute steps.
double SunTimeTol(double rate) {
  return 1.0 + kAngleTol / rate;
}

std::string StopOf(const Scenario& s, SolarTables& sol, std::string& console_text,
                   const SourceMark& place = {}) {
  TextOut console(&console_text);
  try {
    FindSunTimes(s, sol, console, place);
  } catch (const ProgramStop& stop) {
    return std::string(stop.StopText());
  }
  return "";
}

TEST(AddMinutes, AddsWithoutWrappingAtMidnight) {
  struct Case {
    float ct;
    int n;
    float expected;
  } cases[] = {
      {459, 1, 500},     {1200, 60, 1300}, {2350, 20, 2410}, {2359, 1, 2400},
      {0, 60, 100},      {450, 70, 600},   {875, 60, 1015},  // minutes of 60 or more carry
      {2400, 150, 2630},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AddMinutes(c.ct, c.n), c.expected) << c.ct << " + " << c.n;
  }
}

TEST(SolarPos, ModesAtTheDefaultPlace) {
  Scenario s;  // Los Angeles, 21 June 1990
  EXPECT_NEAR(SolarPos(s, posdeclination, 1200), 23.44, 0.05);
  EXPECT_EQ(SolarPos(s, 0, 1200), 9999.0f);
  EXPECT_EQ(SolarPos(s, 6, 1200), 9999.0f);
  // Half an hour after midnight the apparent solar time is still the evening before: it is
  // brought into 0..24, and the hour angle stays the angle from the meridian.
  EXPECT_NEAR(SolarPos(s, possolartime, 30),
              24.0 + 7.5 - 118.25 / 15.0 - SolarPos(s, poseqtime, 30), 1e-4);
  for (float ct : {30.0f, 600.0f, 1255.0f, 1900.0f, 2330.0f}) {
    float a = SolarPos(s, possolartime, ct);
    EXPECT_GE(a, 0.0f);
    EXPECT_LE(a, 24.0f);
    EXPECT_NEAR(SolarPos(s, poshourangle, ct), 15.0f * std::fabs(a - 12.0f), 1e-3) << ct;
  }
}

TEST(SolarPos, SunInTheZenithHasAnElevation) {
  // At the latitude of the declination the sine of the elevation rounds past 1 near noon.
  Scenario s;
  s.month = 1, s.day = 4;
  s.latitude = SolarPos(s, posdeclination, 1258.066f);
  int highest = 0;
  for (int k = 0; k <= 2000; ++k) {
    float elev = SolarPos(s, poselevation, 1257.0f + 0.001f * k);
    ASSERT_FALSE(std::isnan(elev)) << k;
    EXPECT_LE(elev, 90.0f);
    if (elev == 90.0f) ++highest;
  }
  EXPECT_GT(highest, 0);
}

TEST(SolarPos, DayOfYearCountsFebruary29OnlyInYearsDivisibleByFour) {
  // Equal days since 1 January give equal results: in a common year 1 March is day 60 of the
  // year, the day a leap year gives to 29 February.
  auto decl = [](int y, int m, int d) {
    Scenario s;
    s.year = y, s.month = m, s.day = d;
    return SolarPos(s, posdeclination, 1200);
  };
  EXPECT_EQ(decl(1991, 3, 1), decl(1992, 2, 29));
  EXPECT_EQ(decl(1991, 2, 28), decl(1992, 2, 28));
  EXPECT_EQ(decl(1991, 12, 31), decl(1992, 12, 30));
  EXPECT_GT(decl(1992, 3, 1), decl(1991, 3, 1));  // a day further into spring
  EXPECT_EQ(decl(2000, 3, 1), decl(1992, 3, 1));
}

TEST(SolarPos, TimeZoneTakesItsDirectionFromTheLongitude) {
  // The apparent solar time plus the equation of time is the universal time minus longitude/15.
  struct Case {
    float longitude, timezone, ct;
    double universal;  // hours
  } cases[] = {
      {-10.0f, 1.0f, 1300, 12.0},    // 10 degrees east: the clock is one hour ahead
      {10.0f, 1.0f, 1300, 14.0},     // 10 degrees west: one hour behind
      {-77.209f, 5.5f, 1200, 6.5},   // half-hour zone east
      {52.7126f, 2.5f, 1230, 15.0},  // half-hour zone west
      {0.0f, 0.0f, 1200, 12.0},
  };
  for (const Case& c : cases) {
    Scenario s;
    s.longitude = c.longitude;
    s.timezone = c.timezone;
    double expected = c.universal - c.longitude / 15.0;
    EXPECT_NEAR(SolarPos(s, possolartime, c.ct) + SolarPos(s, poseqtime, c.ct), expected, 1e-4)
        << c.longitude << " " << c.timezone;
  }
  // The date advances with the universal time: 13:00 at 10 degrees east is 12:00 at Greenwich.
  Scenario east, greenwich;
  east.longitude = -10.0f, east.timezone = 1.0f;
  greenwich.longitude = 0.0f, greenwich.timezone = 0.0f;
  EXPECT_NEAR(SolarPos(east, posdeclination, 1300), SolarPos(greenwich, posdeclination, 1200),
              1e-5);
}

TEST(BuildSolarTable, ClockTimesWrapPast2400) {
  Scenario s;
  s.startclock = 2200;
  SolarTables sol;
  BuildSolarTable(s, sol);
  EXPECT_EQ(sol.nzen, 24);
  const int expected[] = {2200, 2300, 2400, 100, 200};
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(sol.zentime[i], expected[i - 1]) << i;
  EXPECT_EQ(sol.zentime[24], 2100);
  EXPECT_EQ(sol.zenith[3], 90.0f - SolarPos(s, poselevation, 2400));
  EXPECT_EQ(sol.zenith[4], 90.0f - SolarPos(s, poselevation, 100));
  EXPECT_GT(sol.zenith[4], 90.0f);  // night
}

TEST(BuildSolarTable, SolarNoonWhicheverSideOfTheHourItFalls) {
  // At the default place noon is at 12:55, so the smallest table entry is 13:00, just after it.
  // The start clock decides where in the table that entry sits: first, last or inside.
  for (int start : {800, 1300, 1400, 0, 2200, 1230}) {
    Scenario s;
    s.startclock = start;
    SolarTables sol;
    BuildSolarTable(s, sol);
    EXPECT_EQ(sol.solarnoon, 1255.0f) << start;
  }
}

TEST(SunTimes, LosAngelesOn21June) {
  Scenario s;
  SolarTables sol;
  BuildSolarTable(s, sol);
  std::string console_text;
  EXPECT_EQ(StopOf(s, sol, console_text), "");
  EXPECT_GE(sol.sunrise, 530.0f);
  EXPECT_LT(sol.sunrise, 600.0f);
  EXPECT_GT(sol.sunset, 2000.0f);
  EXPECT_LE(sol.sunset, 2030.0f);
  EXPECT_GE(sol.solarnoon, 1245.0f);
  EXPECT_LT(sol.solarnoon, 1300.0f);
  // First minute up, first minute down.
  EXPECT_GE(SolarPos(s, poselevation, sol.sunrise), 0.0f);
  EXPECT_LT(SolarPos(s, poselevation, MinuteBefore(sol.sunrise)), 0.0f);
  EXPECT_LT(SolarPos(s, poselevation, sol.sunset), 0.0f);
  EXPECT_GE(SolarPos(s, poselevation, MinuteBefore(sol.sunset)), 0.0f);
}

TEST(SolarGeometry, AgreesWithTheEphemerisAroundTheWorld) {
  for (const Place& p : kPlaces) {
    for (const Date& d : kDates) {
      Scenario s = At(p, d);
      SCOPED_TRACE(std::string(p.name) + " " + std::to_string(d.year) + "-" +
                   std::to_string(d.month) + "-" + std::to_string(d.day));
      s.startclock = 0;
      SolarTables sol;
      BuildSolarTable(s, sol);
      for (int h = 1; h <= 24; ++h) {
        EXPECT_NEAR(sol.zenith[h], 90.0 - RefElevation(s, 60.0 * (h - 1)), kAngleTol) << h;
      }
      RefSun sun = RefSunAt(JulianDay(d.year, d.month, d.day, UniversalHours(s, 720)));
      EXPECT_NEAR(SolarPos(s, posdeclination, 1200), sun.declination, kAngleTol);
      EXPECT_NEAR(-60.0 * SolarPos(s, poseqtime, 1200), sun.eqtime, kEqTimeTol);

      RefTimes ref = RefSunTimes(s);
      std::string console_text;
      ASSERT_EQ(StopOf(s, sol, console_text), "");
      EXPECT_NEAR(Minutes(sol.solarnoon), ref.noon, kNoonTol);
      EXPECT_NEAR(Minutes(sol.sunrise), ref.sunrise, SunTimeTol(RefElevationRate(s, ref.sunrise)));
      EXPECT_NEAR(Minutes(sol.sunset), ref.sunset, SunTimeTol(RefElevationRate(s, ref.sunset)));
    }
  }
}

TEST(SunTimes, FarNorthDaysAreFoundWhereTheyAre) {
  struct Case {
    Place place;
    Date date;
    bool ephemeris;  // false where the model's sun grazes a horizon the ephemeris sun misses
  } cases[] = {
      // The sun is still up at midnight: it sets after 00:00, rises again about 03:20 and sets
      // after the next midnight, which the evening sunset keeps as a clock time past 2400.
      {kFairbanks, {1990, 6, 21}, true},
      // A short day that ends before noon on the clock.
      {{"Kirkenes, Norway", 69.7271f, -30.0451f, 1.0f}, {1990, 11, 21}, true},
      // Under an hour of sun, rising in the last minutes before a full hour.
      {{"Finnmark, Norway", 69.7271f, -25.0f, 1.0f}, {1990, 11, 23}, false},
      // The last day before polar day; and a night of under an hour around midnight, with the
      // evening before still light.
      {kTromso, {1990, 5, 21}, true},
      {{"Arctic Circle, Norway", 66.5f, -15.0f, 1.0f}, {1990, 7, 3}, true},
  };
  for (const Case& c : cases) {
    Scenario s = At(c.place, c.date);
    SCOPED_TRACE(c.place.name);
    SolarTables sol;
    std::string console_text;
    ASSERT_EQ(StopOf(s, sol, console_text), "");
    EXPECT_GE(SolarPos(s, poselevation, sol.sunrise), 0.0f);
    EXPECT_LT(SolarPos(s, poselevation, MinuteBefore(sol.sunrise)), 0.0f);
    EXPECT_LT(SolarPos(s, poselevation, sol.sunset), 0.0f);
    EXPECT_GE(SolarPos(s, poselevation, MinuteBefore(sol.sunset)), 0.0f);
    EXPECT_GE(sol.sunrise, 0.0f);
    EXPECT_LT(sol.sunrise, sol.sunset);
    if (c.ephemeris) {
      RefTimes ref = RefSunTimes(s);
      EXPECT_NEAR(Minutes(sol.sunrise), ref.sunrise, SunTimeTol(RefElevationRate(s, ref.sunrise)));
      EXPECT_NEAR(Minutes(sol.sunset), ref.sunset, SunTimeTol(RefElevationRate(s, ref.sunset)));
    }
  }
  Scenario fairbanks = At(kFairbanks, {1990, 6, 21});
  SolarTables sol;
  std::string console_text;
  StopOf(fairbanks, sol, console_text);
  EXPECT_GT(sol.sunset, 2400.0f);
}

TEST(SunTimes, PolarDayOrNightStopsTheRun) {
  struct Case {
    Place place;
    Date date;
    std::string line;
    const char* kind;  // in the user's words, in the stop
  } cases[] = {
      {kTromso,
       {1990, 12, 21},
       " No sunrise at Tromso, Norway (latitude   69.649, longitude  "
       "-18.955) on 1990-12-21: the sun stays below the horizon all day",
       "polar night"},
      {kTromso,
       {1990, 6, 21},
       " No sunrise at Tromso, Norway (latitude   69.649, longitude  "
       "-18.955) on 1990-06-21: the sun stays above the horizon all day",
       "midnight sun"},
      {kMcMurdo,
       {1990, 6, 21},
       " No sunrise at McMurdo Station (latitude  -77.842, longitude "
       "-166.686) on 1990-06-21: the sun stays below the horizon all day",
       "polar night"},
      {kMcMurdo,
       {2024, 12, 21},
       " No sunrise at McMurdo Station (latitude  -77.842, longitude "
       "-166.686) on 2024-12-21: the sun stays above the horizon all day",
       "midnight sun"},
      // Polar day begins: the sun rises after midnight and stays up into the next day.
      {kTromso,
       {1990, 5, 22},
       " No sunset at Tromso, Norway (latitude   69.649, longitude  "
       "-18.955) on 1990-05-22: the sun does not set within a day after "
       "it rises",
       "midnight sun"},
      // Polar day ends: the sun is up from midnight, sets late in the evening, rises next day.
      {kTromso,
       {1990, 7, 22},
       " No sunrise at Tromso, Norway (latitude   69.649, longitude  "
       "-18.955) on 1990-07-22: the sun sets and does not rise again on "
       "this date",
       "midnight sun"},
  };
  for (const Case& c : cases) {
    Scenario s = At(c.place, c.date);
    SolarTables sol;
    std::string console_text;
    // The reason on the console, then the stop's fixed text and the plain reason, where the
    // place and date were given.
    const std::string stop = StopOf(s, sol, console_text, {"RUN.INP", 13});
    EXPECT_EQ(console_text, c.line + "\n");
    const std::string reason = c.line.substr(c.line.rfind(": ") + 2);
    EXPECT_EQ(stop, " Cannot find sunrise and sunset for the PLACE date\n Err: RUN.INP line 13: " +
                        std::string(c.kind) + " at latitude " + ValueText(s.latitude) + " on " +
                        c.line.substr(c.line.find(") on ") + 5, 10) + ": " + reason +
                        "; a simulated day needs a sunrise and a sunset (docs/errors.md)");
  }
}

TEST(ZenithAt, InterpolatesTheHourlyTableAndHoldsItsLastEntry) {
  // A table quadratic in the hour is reproduced exactly by the start parabola and by the
  // four-point mean of parabolas; the 23rd hour is linear; from the 24th hour on the last
  // entry holds.
  auto quadratic = [](double hour) { return 20.0 + 3.0 * hour + 0.25 * hour * hour; };
  SolarTables sol;
  for (int h = 1; h <= 24; ++h) sol.zenith[h] = static_cast<float>(quadratic(h));
  for (float t = 0.0f; t < 1320.0f; t += 7.5f) {
    EXPECT_NEAR(ZenithAt(sol, t), quadratic(t / 60.0 + 1.0), 1e-3) << t;
  }
  for (double x : {0.0, 0.25, 0.5, 0.9}) {
    float t = static_cast<float>(1320.0 + 60.0 * x);
    EXPECT_NEAR(ZenithAt(sol, t), sol.zenith[23] + x * (sol.zenith[24] - sol.zenith[23]), 1e-3);
  }
  for (float t : {1380.0f, 1410.0f, 1440.0f, 3000.0f}) EXPECT_EQ(ZenithAt(sol, t), sol.zenith[24]);

  // On a real day every hour node gives its own table entry.
  Scenario s;
  BuildSolarTable(s, sol);
  for (int h = 1; h <= 24; ++h) EXPECT_EQ(ZenithAt(sol, 60.0f * (h - 1)), sol.zenith[h]) << h;
}

}  // namespace
