#pragma once
// The three regimes of ozone at a point of VOC and NOx, told by what a cut of the same percent
// in each does to the peak: where less NOx raises the peak the air is NOx-saturated (beyond the
// ridge of the diagram); elsewhere it is VOC-limited where less VOC lowers the peak more than
// less NOx, and NOx-limited where it does not. tavro measures the two changes by simulations of
// the base point, isodraw reads them off the grid; both name the regime by this one rule.

#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

enum class RegimeZone : std::uint8_t { NoxSaturated, VocLimited, NoxLimited };

// voccut, noxcut: the change of the peak with the same percent less VOC and less NOx.
constexpr RegimeZone ZoneOfChanges(double voccut, double noxcut) {
  if (noxcut > 0.0) return RegimeZone::NoxSaturated;
  return voccut < noxcut ? RegimeZone::VocLimited : RegimeZone::NoxLimited;
}

constexpr std::string_view ZoneName(RegimeZone zone) {
  switch (zone) {
    case RegimeZone::NoxSaturated:
      return "NOx-saturated";
    case RegimeZone::VocLimited:
      return "VOC-limited";
    case RegimeZone::NoxLimited:
      return "NOx-limited";
  }
  return "NOx-limited";
}

// The zone of a name as ZoneName gives it.
constexpr std::optional<RegimeZone> ZoneNamed(std::string_view name) {
  for (RegimeZone zone : {RegimeZone::NoxSaturated, RegimeZone::VocLimited, RegimeZone::NoxLimited})
    if (ZoneName(zone) == name) return zone;
  return std::nullopt;
}

// The two boundaries between the zones: the ridge line, where less NOx leaves the peak as it
// is, and the equal-cut line, where less VOC and less NOx lower it alike.
enum class RegimeBoundary : std::uint8_t { Ridge, EqualCut };

constexpr std::string_view BoundaryName(RegimeBoundary line) {
  return line == RegimeBoundary::Ridge ? "the ridge line" : "the equal-cut line";
}

// A point whose changes put it closer to a boundary than this share of its peak is near that
// boundary: neither the simulations (each peak good to the integration's tolerance, 0.3 percent
// by default) nor the grid (read between its points by a spline) tell its side reliably.
constexpr double nearshare = 0.004;

// The boundary the changes put a point of this peak nearer to than nearshare of it, if any;
// the ridge first, as beyond it the equal-cut line bounds nothing.
inline std::optional<RegimeBoundary> NearBoundary(double voccut, double noxcut, double peak) {
  const double resolved = nearshare * std::fabs(peak);
  if (std::fabs(noxcut) < resolved) return RegimeBoundary::Ridge;
  if (ZoneOfChanges(voccut, noxcut) != RegimeZone::NoxSaturated &&
      std::fabs(noxcut - voccut) < resolved)
    return RegimeBoundary::EqualCut;
  return std::nullopt;
}
