// The uncertainty spread of a control estimate: members drawn over the ranges of the SPRE
// half-widths, each a whole estimate, and what they give together.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <map>

#include "common/field_format.h"
#include "common/percentile.h"
#include "planning/drav_csv.h"
#include "planning/sensitivity.h"

namespace {

// The draws: SplitMix64, a fixed algorithm, so that a seed gives the same members with every
// compiler and library.
class Draws {
 public:
  // Any seed will do, 0 included, because Next adds its increment before it mixes.
  explicit Draws(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    // The state is a plain sum that wraps modulo 2^64, and the mixing below works on the copy z.
    // As the increment is odd, the state takes every 64-bit value before it repeats.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // In [0, 1), from the upper 53 bits.
  double Uniform() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
  // In [0, n), n at least 1.
  std::uint64_t Below(std::uint64_t n) { return Next() % n; }

 private:
  // Moved on by every draw, so the members depend on the order and number of the draws as well as
  // on the seed.
  std::uint64_t state_;
};

constexpr Format kCut(R"(F8.1, \)");
constexpr Format kShare(R"(F8.1, \)");
constexpr Format kPercentile(R"(F6.1, \)");
constexpr double lowshare = 0.05;
constexpr double highshare = 0.95;

std::string Padded(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// A line that starts with text in a field of width columns after the blank of a report line.
std::string Lead(std::string_view text, std::size_t width) {
  // The width does not count the first blank. A longer text is kept whole, and a width of 0 adds
  // just the blank.
  std::string line(1, ' ');
  line += text;
  if (line.size() < width + 1) line.append(width + 1 - line.size(), ' ');
  return line;
}

std::string Right(std::string text, std::size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

// Changes ASCII letters only, whatever the locale, so a keyword such as "O3" gives the column name
// "o3".
std::string Lowered(std::string_view text) {
  std::string low(text);
  for (char& c : low) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return low;
}

// "O3 +-0.010 ppm".
std::string RangeLabel(EstimateInput in, float by) {
  const EstimateInputInfo& info = InfoOf(in);
  std::array<char, 48> buffer{};
  const int n =
      std::snprintf(buffer.data(), buffer.size(), "+-%.*f", info.decimals, static_cast<double>(by));
  std::string label(info.keyword);
  label += ' ';
  label.append(buffer.data(), static_cast<std::size_t>(std::max(n, 0)));
  if (!info.unit.empty()) {
    label += ' ';
    label += info.unit;
  }
  return label;
}

// The index order is that of kLeverNames and of the headings by reason in WriteSpreadSummary.
const LeverRequirement& Lever(const ControlEstimate& e, std::size_t k) {
  return k == 0 ? e.voc : k == 1 ? e.nox : e.equal;
}
constexpr std::string_view kLeverNames[3] = {"VOC", "NOx", "Equal"};

// The block of the spread, to one destination.
void WriteSpreadSummary(TextOut& out, const DravVariation& spread,
                        std::span<const ControlEstimate> members) {
  const auto total = static_cast<std::int32_t>(members.size());
  out.Line("");
  out.Line(" UNCERTAINTY SPREAD OF THE CONTROL ESTIMATE");
  out.Line(Lead(std::to_string(total), 0) + (total == 1 ? " member" : " members") + ", seed " +
           std::to_string(spread.seed) + ", each a whole estimate, drawn by a Latin hypercube");
  out.Line(" over the ranges, uniform within each:");
  std::string ranges;
  for (std::int32_t k = 0; k < spread.n; ++k) {
    const auto at = static_cast<std::size_t>(k);
    const std::string label = RangeLabel(spread.input[at], spread.by[at]);
    // Counts the gap of 3 blanks between labels. A line of 78 characters still passes and, with
    // its 2 leading blanks, fills 80 columns.
    if (ranges.size() + label.size() + 3 > 78) {
      out.Line("  " + ranges);
      ranges.clear();
    }
    if (!ranges.empty()) ranges += "   ";
    ranges += label;
  }
  if (!ranges.empty()) out.Line("  " + ranges);
  if (spread.n == 0) out.Line("  no ranges: every member is the estimate without a change");
  out.Line("");
  out.Line(" Requirement, percent      Median    5th to 95th pct.   Members");
  for (std::size_t k = 0; k < 3; ++k) {
    std::vector<float> cuts;
    for (const ControlEstimate& e : members) {
      // The median and the percentiles describe only the members that give this requirement. The
      // Members column shows how many those are: 80 of 100 means that 20 had no cut to count.
      if (Lever(e, k).Given()) cuts.push_back(Lever(e, k).cut);
    }
    std::sort(cuts.begin(), cuts.end());
    std::string line = Lead(std::string(kLeverNames[k]) + " cut", 24);
    if (cuts.empty()) {
      // The figures take 8 + 4 + 6 + 4 + 6 = 28 characters, and the blanks here keep the member
      // count in the same column. This branch also keeps an empty list from reaching Percentile.
      line += "      --                    ";
    } else {
      const auto value = [&](const Format& f, double p) {
        return FormatText(f, {static_cast<float>(Percentile(cuts, p))});
      };
      line += value(kCut, 0.5);
      line += "    ";
      line += value(kPercentile, lowshare);
      line += " to ";
      line += value(kPercentile, highshare);
    }
    line += Right(std::to_string(cuts.size()), 10);
    out.Line(line);
  }

  out.Line("");
  out.Line(" Regime of the base point                Members Share %");
  std::int32_t near = 0;
  for (RegimeZone zone :
       {RegimeZone::NoxSaturated, RegimeZone::VocLimited, RegimeZone::NoxLimited}) {
    const auto n = std::count_if(members.begin(), members.end(), [&](const ControlEstimate& e) {
      // The zone counts only when the regime is known; the other members go into the "unknown"
      // line below.
      return e.regime.Known() && e.regime.zone == zone;
    });
    // The share is of all members, not only those with a known regime: 30 of 120 gives 25.0. The
    // max avoids a division by zero when there are no members.
    out.Line(Lead(ZoneName(zone), 38) + Right(std::to_string(n), 9) +
             FormatText(kShare, {static_cast<float>(100.0 * static_cast<double>(n) /
                                                    static_cast<double>(std::max(total, 1)))}));
  }
  std::int32_t unknown = 0;
  for (const ControlEstimate& e : members) {
    if (!e.regime.Known()) {
      ++unknown;
    } else if (e.regime.near) {
      // These members are already in the count of their zone, so this is a remark on the shares
      // and not a further share.
      ++near;
    }
  }
  out.Line(Lead("unknown", 38) + Right(std::to_string(unknown), 9) +
           FormatText(kShare, {static_cast<float>(100.0 * unknown / std::max(total, 1))}));
  if (near > 0) {
    out.Line(Lead(std::to_string(near), 0) + (near == 1 ? " member lies" : " members lie") +
             " near a boundary (counted on the side its changes give)");
  }

  for (std::size_t k = 0; k < 3; ++k) {
    // The map sorts by code, so the list does not depend on the order of the members. For each
    // lever the counts add up to the members missing from its Members figure above.
    std::map<std::string_view, std::int32_t> reasons;
    for (const ControlEstimate& e : members) {
      if (!Lever(e, k).Given()) ++reasons[EstimateReasonCode(Lever(e, k).reason)];
    }
    if (reasons.empty()) continue;
    out.Line("");
    constexpr std::string_view without[3] = {" Members without a VOC cut, by reason",
                                             " Members without a NOx cut, by reason",
                                             " Members without an equal-percent cut, by reason"};
    out.Line(without[k]);
    for (const auto& [code, n] : reasons) {
      out.Line("   " + Padded(std::string(code), 36) + Right(std::to_string(n), 9));
    }
  }
}

void WriteSpreadRows(TextOut& out, const DravVariation& spread,
                     std::span<const EstimateChanges> drawn,
                     std::span<const ControlEstimate> members) {
  {
    CsvRow head(out);
    head.Text("member");
    // One column for each range, in the order given. The loop over the rows below must follow the
    // same order, or the changes land under the wrong headings.
    for (std::int32_t k = 0; k < spread.n; ++k) {
      head.Text(Lowered(InfoOf(spread.input[static_cast<std::size_t>(k)]).keyword));
    }
    for (std::string_view c : kEstimateColumns) head.Text(c);
    head.End();
  }
  for (std::size_t i = 0; i < members.size() && i < drawn.size(); ++i) {
    CsvRow row(out);
    // Members are numbered from 1, while the rows of a sensitivity file start at 0.
    row.Integer(static_cast<long>(i + 1));
    for (std::int32_t k = 0; k < spread.n; ++k) {
      // This is the change that was drawn, not the value of the input after it.
      row.Number(drawn[i][spread.input[static_cast<std::size_t>(k)]]);
    }
    EstimateCells(row, members[i]);
    row.End();
  }
}

}  // namespace

std::vector<EstimateChanges> SpreadMembers(const DravVariation& spread) {
  // At least one member is made; the shuffle below relies on it, since m - 1 would wrap around for
  // m = 0.
  const auto m = static_cast<std::size_t>(std::max(spread.members, 1));
  std::vector<EstimateChanges> members(m);
  // One generator serves all ranges in turn. Each range uses m - 1 draws for its shuffle and m for
  // the places, so a range added at the end leaves the changes of the earlier ones as they were,
  // while a new order of the ranges alters them.
  Draws draws(static_cast<std::uint64_t>(spread.seed));
  std::vector<std::uint32_t> strata(m);
  // For each range in the order given: the members are dealt one stratum each of m equal
  // strata (a shuffle), then each draws its place within its stratum.
  for (std::int32_t k = 0; k < spread.n; ++k) {
    const auto at = static_cast<std::size_t>(k);
    for (std::size_t i = 0; i < m; ++i) strata[i] = static_cast<std::uint32_t>(i);
    // A Fisher-Yates shuffle from the end. Stopping at 1 keeps the unsigned index from wrapping
    // below 0, and a single member needs no swap.
    for (std::size_t i = m - 1; i >= 1; --i) {
      // Below(i + 1) may return i itself, which leaves the stratum where it is; without that some
      // orders could not occur.
      std::swap(strata[i], strata[static_cast<std::size_t>(draws.Below(i + 1))]);
    }
    const double half = static_cast<double>(spread.by[at]);
    for (std::size_t i = 0; i < m; ++i) {
      // With m = 4, stratum 2 and a draw of 0.5, u is 2.5 / 4 = 0.625. A half-width of 0.010 then
      // gives 0.010 x 0.25 = 0.0025. Over all strata u runs from 0 to 1, and the change from -half
      // to +half.
      const double u = (static_cast<double>(strata[i]) + draws.Uniform()) / static_cast<double>(m);
      members[i][spread.input[at]] = static_cast<float>(half * (2.0 * u - 1.0));
    }
  }
  return members;
}

void RunSpread(Model& m, const EstimateSetup& setup, const DravVariation& spread,
               std::int32_t workers, const std::string& csvname) {
  // Kept beside the results, because the CSV rows pair each drawn change with its estimate by
  // index.
  const std::vector<EstimateChanges> drawn = SpreadMembers(spread);
  TextOut& screen = m.console;
  const std::vector<ControlEstimate> members = RunEstimates(
      m, setup, drawn, workers,
      [&screen](std::size_t done, std::size_t total) { ShowEstimatesDone(screen, done, total); });
  // The report and the screen get the same block; the single members are written to the CSV file
  // only.
  WriteSpreadSummary(m.report, spread, members);
  WriteSpreadSummary(m.console, spread, members);
  if (csvname.empty()) return;
  // The screen names the file once it is written: one that fails says so instead.
  WriteCsvFile(csvname, [&](TextOut& out) { WriteSpreadRows(out, spread, drawn, members); });
  m.console.Line(" The members are in " + csvname + ".");
}
