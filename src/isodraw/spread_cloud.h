#pragma once
// The uncertainty spread of a control estimate on the ozone diagram: the base points of its
// members as a faint cloud around the control path, and in the caption the range of the VOC
// requirement that 90 percent of the members give. Read from NAME-spread.csv when tavro wrote
// one beside the DRAV file.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "isodraw/axis_frame.h"
#include "isodraw/drav_file.h"
#include "isodraw/plot_file.h"

namespace isodraw {

struct SpreadCloud {
  std::vector<DataPoint> bases;      // the members' base points that were found
  std::vector<double> requirements;  // the VOC requirements the members give, ascending
  std::size_t members = 0;
};

// The spread file beside a DRAV file: NAME-spread.csv for NAME-drav.csv, NAME-spread-2.csv for
// NAME-drav-2.csv; empty for a file not so named.
std::string SpreadFileName(const std::string& dravfile);

// The members of the file; nothing when there is no such file. A file that is there but is no
// spread file (no columns base_voc, base_nox and voc_requirement, a field that is no number)
// stops the run naming the file and the line.
std::optional<SpreadCloud> ReadSpreadCloud(const std::string& filename);
SpreadCloud ParseSpreadCloud(LineReader lines);

// The caption with the range of the members' VOC requirements after the requirement: "VOC
// control requirement 58.1 %, 90 % of members 49-66 % for ..."; the range alone at the end when
// the estimate gave none; nothing added when no member gave one.
std::string WithSpreadRange(const std::string& caption, const DravSummary& drav,
                            const SpreadCloud& cloud);

// The base points within the axes, on the page.
std::vector<ScreenPoint> CloudOnPage(const SpreadCloud& cloud, const PlotFrame& frame);

// The cloud's SVG group: small grey dots, faint enough that the isopleths read through them.
void CloudSvg(std::string& svg, const std::vector<ScreenPoint>& points);

}  // namespace isodraw
