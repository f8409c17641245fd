#pragma once
// Where the texts of a diagram go so that each can be read: a level label sits on its own line,
// turned with it, and makes the line's gap, where no other line passes and no other label is;
// a text that belongs to no line (a region's name, a point's) sits upright in free space. A
// label never lies on another line or another label: where there is no such place it is left
// out.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "isodraw/axis_frame.h"
#include "isodraw/line_arcs.h"
#include "isodraw/page_box.h"
#include "isodraw/page_grid.h"

namespace isodraw {

enum class LabelKind { Level, Ridge, Region, Point };

// The line of a label that stands on no line.
constexpr std::size_t noline = static_cast<std::size_t>(-1);

struct PlacedLabel {
  std::string text;
  Ground ground;  // behind the text, turned with it; no other line and no other label enter it
  LabelKind kind = LabelKind::Level;
  std::size_t line = noline;  // the line it stands on, whose gap it is
};

// What the label searches of a run may spend, in steps: a place tried, a cell of the page
// looked at, a segment, label or point tested against a place. A search that runs out of it
// gives up and its label is left out, so that a file of any size is drawn in a bounded time
// (here about a tenth of a second); the example's two diagrams take under a twentieth of it.
constexpr std::size_t labelbudget = 10'000'000;

struct LabelWork {
  std::size_t budget = labelbudget;
  std::size_t spent = 0;
  std::size_t cut = 0;  // labels left out because the budget was spent
  bool Spent() const { return spent >= budget; }
};

// A segment of a scene's line: segment i joins the points i - 1 and i; segment 0 is the only
// point of a line of one point.
struct SegmentRef {
  std::uint32_t line = 0;
  std::uint32_t segment = 0;
};

// The lines near the area and the labels, cell by cell, as far as they have been added: lines
// and labels are only ever appended to a scene.
struct SceneGrids {
  PageGrid<SegmentRef> lines;
  PageGrid<std::uint32_t> labels;
  std::size_t linecount = 0;
  std::size_t labelcount = 0;
};

// Everything drawn so far that a label must keep clear of.
struct LabelScene {
  Box area;                                     // labels stay inside it
  std::vector<std::vector<ScreenPoint>> lines;  // every drawn line, on the page
  std::vector<PlacedLabel> labels;
  LabelWork work;
  SceneGrids grids;  // brought up to date by the placing functions before they look
};

// How far a label's ground keeps from the lines it does not stand on: the smooth curve drawn
// through a line's points strays a little from the straight pieces between them, and a line
// has its width.
constexpr double lineclearance = 2.0;

double FontSizeOf(LabelKind kind);
// A generous estimate of the text's width: the widths of a wide sans-serif face.
double TextWidth(std::string_view text, double fontsize);
// The turn of a text laid along the direction (dx, dy) on the page (y downwards), such that it
// never reads upside down: between -90 and +90 degrees, a vertical direction reading upwards
// (-90); a direction of no length leaves the text upright.
struct TextTurn {
  double cosine;
  double sine;
};
TextTurn ReadableTurn(double dx, double dy);
// The ground of the text about the centre, upright or turned by the angle of cosine and sine.
Ground LabelGround(ScreenPoint centre, std::string_view text, LabelKind kind, double cosine = 1.0,
                   double sine = 0.0);

// Adds the text as a label on scene.lines[line], within the stretch of it when one is given,
// turned along the line: where nothing else is in the way, the line runs straight through the
// label and passes through it only there, preferring the middle of the stretch and distance
// from the labels already placed. False when the stretch has no such place.
bool PlaceLabelOnLine(LabelScene& scene, std::size_t line, std::string text, LabelKind kind,
                      std::optional<ArcRange> within = std::nullopt);
// The same on each of the stretches in turn; how many got a label.
std::size_t PlaceLabelsOnLine(LabelScene& scene, std::size_t line, const std::string& text,
                              LabelKind kind, std::span<const ArcRange> stretches);

// Adds the text beside the line, as near to it as there is a free place; false when there is
// none.
bool PlaceLabelBesideLine(LabelScene& scene, std::size_t line, std::string text, LabelKind kind);

// Adds the text in a free place at most farthest from the point, as near to it as can be.
bool PlaceLabelNear(LabelScene& scene, ScreenPoint point, std::string text, LabelKind kind,
                    double farthest);

// The same for a label that a leader line joins to its point: the place is also chosen for a
// leader that crosses few lines. The leader runs from startgap off the point to the clearance
// off the label's ground, and is added to the scene's lines; leader.empty() when no place was
// found.
bool PlaceLabelWithLeader(LabelScene& scene, ScreenPoint point, std::string text, LabelKind kind,
                          double farthest, double startgap, std::vector<ScreenPoint>& leader);

// Adds the text where the whole label lies inside the region (inregion tells for a point of the
// page), in a free place as near as possible to preferred. False when the region has none.
bool PlaceLabelInRegion(LabelScene& scene, std::string text, LabelKind kind,
                        const std::function<bool(ScreenPoint)>& inregion, ScreenPoint preferred);

}  // namespace isodraw
