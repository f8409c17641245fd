#pragma once
// Where the texts of a diagram go so that each can be read: a level label sits on its own line,
// on a white ground that makes a gap in the line, where no other line passes and no other label
// is; the region names sit in free space on their side of the ridge.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "isodraw/axis_frame.h"

namespace isodraw {

// A rectangle on the page, x0 <= x1 and y0 <= y1.
struct Box {
  double x0 = 0.0;
  double y0 = 0.0;
  double x1 = 0.0;
  double y1 = 0.0;
};

enum class LabelKind { Level, Ridge, Region };

struct PlacedLabel {
  std::string text;
  ScreenPoint centre;
  Box box;  // the white ground behind the text
  LabelKind kind = LabelKind::Level;
};

// Everything drawn so far that a label must keep clear of.
struct LabelScene {
  Box area;                                     // labels stay inside it
  std::vector<std::vector<ScreenPoint>> lines;  // every drawn line, on the page
  std::vector<PlacedLabel> labels;
};

double FontSizeOf(LabelKind kind);
// A generous estimate of the text's width: the widths of a wide sans-serif face.
double TextWidth(std::string_view text, double fontsize);
Box LabelBox(ScreenPoint centre, std::string_view text, LabelKind kind);

bool BoxesOverlap(const Box& a, const Box& b);
bool SegmentCrossesBox(ScreenPoint a, ScreenPoint b, const Box& box);
// The part t0..t1 (0 <= t0 <= t1 <= 1) of the segment a + t (b - a) inside the box; false when
// none is.
bool ClipSegment(ScreenPoint a, ScreenPoint b, const Box& box, double& t0, double& t1);

// Adds the text as a label of scene.lines[line]: on the line where nothing else is in the way,
// preferring the middle of the line and distance from the labels already placed; where the line
// has no such place, on the line with the fewest other lines under the label, and failing that
// beside the line. False when no place inside the area is free of other labels.
bool PlaceLabelOnLine(LabelScene& scene, std::size_t line, std::string text, LabelKind kind);

// Adds the text where the whole label lies inside the region (inregion tells for a point of the
// page), clear of lines and labels, as near as possible to preferred; when no place is clear,
// the place with the fewest lines under it. False when the region has no place free of labels.
bool PlaceLabelInRegion(LabelScene& scene, std::string text, LabelKind kind,
                        const std::function<bool(ScreenPoint)>& inregion, ScreenPoint preferred);

}  // namespace isodraw
