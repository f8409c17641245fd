#pragma once
// The control estimate of a tavro run as its CSV file NAME-drav.csv holds it: the summary of
// the base year (design ozone, VOC and NOx), the future year and the VOC control requirement,
// for drawing the control path on the ozone diagram.

#include <optional>
#include <string>
#include <vector>

#include "isodraw/input_lines.h"

namespace isodraw {

struct DravSummary {
  double designo3 = 0.0;   // ppm, the measured design ozone
  double target = 0.0;     // ppm, the ozone the control aims at
  double window = 0.0;     // hours the target's average runs over
  double basevoc = 0.0;    // ppmC
  double basenox = 0.0;    // ppm
  double baseratio = 0.0;  // ppmC/ppm
  double futurenox = 0.0;  // ppm
  // The future VOC level and the requirement: absent when the estimate found none.
  std::optional<double> futurevoc;    // ppmC
  std::optional<double> requirement;  // percent of the base-year VOC
  std::optional<double> basepeak;     // ppm, the simulated peak at the base point
  // Without a requirement: why (the code of the no_requirement row), and above 90 percent the
  // cut that was calculated.
  std::string norequirement;
  std::optional<double> calculatedcut;  // percent
  // The regime of the base point as the estimate's simulations measured it: a zone's name, or
  // "near the ridge line" / "near the equal-cut line" with the side in regimeside; empty when
  // the file does not say.
  std::string regime;
  std::string regimeside;
  // The other levers, when the estimate searched them: the cut of NOx alone and the same cut of
  // VOC and NOx that meet the target (percent of the base year), or the code of why none.
  std::optional<double> noxrequirement;
  std::optional<double> equalrequirement;
  std::string noxnorequirement;
  std::string equalnorequirement;
  std::vector<std::string> notes;  // what was passed over while reading it, for the console
};

// The file a --drav argument names: NAME-drav.csv, or the argument itself when it ends in .csv.
std::string DravFileName(const std::string& argument);

// Reads the summary rows of the file, one record at a time; the rows of its other tables are
// passed over. A missing or broken file stops the run with a message naming the file and the
// line, and the field where one is at fault.
DravSummary ReadDravFile(const std::string& filename);
DravSummary ParseDravFile(LineReader lines);

}  // namespace isodraw
