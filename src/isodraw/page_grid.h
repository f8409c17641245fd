#pragma once
// What is drawn on a diagram, cell by cell of the page, so that a place a label might take is
// tested against what lies near it and not against everything drawn. Only what lies within
// the grid's box is kept: the lines are clipped to the plot area when drawn, and beyond it
// there is nothing a label could touch.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "isodraw/axis_frame.h"
#include "isodraw/page_box.h"

namespace isodraw {

template <class Item>
class PageGrid {
 public:
  // The side of a cell, about a short label's height; and at most this many cells a side, so
  // that a box of any size has a grid of bounded size.
  static constexpr double cellside = 16.0;
  static constexpr int mostcells = 256;

  // Empty, covering the box.
  explicit PageGrid(const Box& box = {})
      : box_(box),
        columns_(CellCount(box.x1 - box.x0)),
        rows_(CellCount(box.y1 - box.y0)),
        width_(CellSize(box.x1 - box.x0, columns_)),
        height_(CellSize(box.y1 - box.y0, rows_)),
        cells_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_)) {}

  const Box& Covered() const { return box_; }
  bool Covers(const Box& box) const {
    return box.x0 == box_.x0 && box.y0 == box_.y0 && box.x1 == box_.x1 && box.y1 == box_.y1;
  }

  // The item in every cell the segment passes through, as far as it lies in the grid's box.
  void AddSegment(ScreenPoint a, ScreenPoint b, Item item);
  // The item in every cell the box meets.
  void AddBox(const Box& box, Item item);

  // Calls visit(item) for each item in the cells the query box meets (an item in several of
  // them more than once) until it returns true; true when it did. Adds the cells and items
  // looked at to work.
  template <class Visit>
  bool AnyNear(const Box& query, std::size_t& work, Visit&& visit) const;

 private:
  // Cells are met a little generously, so that rounding at a cell's edge loses nothing.
  static constexpr double edgeslack = 1e-6;

  static int CellCount(double extent) {
    if (!(extent > 0.0)) return 1;
    return static_cast<int>(
        std::clamp(std::ceil(extent / cellside), 1.0, static_cast<double>(mostcells)));
  }
  static double CellSize(double extent, int count) {
    return count > 1 ? extent / count : std::max(extent, cellside);
  }
  int Column(double x) const {
    return static_cast<int>(std::clamp(std::floor((x - box_.x0) / width_), 0.0, columns_ - 1.0));
  }
  int Row(double y) const {
    return static_cast<int>(std::clamp(std::floor((y - box_.y0) / height_), 0.0, rows_ - 1.0));
  }
  std::vector<Item>& Cell(int row, int column) {
    return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
                  static_cast<std::size_t>(column)];
  }
  bool Meets(const Box& query) const {
    // Written so that a NaN meets nothing.
    return query.x1 >= box_.x0 && query.x0 <= box_.x1 && query.y1 >= box_.y0 && query.y0 <= box_.y1;
  }

  Box box_;
  int columns_;
  int rows_;
  double width_;  // of a cell
  double height_;
  std::vector<std::vector<Item>> cells_;  // row by row
};

template <class Item>
void PageGrid<Item>::AddSegment(ScreenPoint a, ScreenPoint b, Item item) {
  double t0 = 0.0;
  double t1 = 1.0;
  if (!ClipSegment(a, b, box_, t0, t1)) return;
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const ScreenPoint p{a.x + t0 * dx, a.y + t0 * dy};
  const ScreenPoint q{a.x + t1 * dx, a.y + t1 * dy};
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(q.x) || !std::isfinite(q.y))
    return;
  const double ylow = std::min(p.y, q.y);
  const double yhigh = std::max(p.y, q.y);
  const int r1 = Row(yhigh + edgeslack);
  for (int row = Row(ylow - edgeslack); row <= r1; ++row) {
    // The piece of the clipped segment within the row's band, and the columns it spans.
    double xa = p.x;
    double xb = q.x;
    if (q.y != p.y) {
      const double bandlow = std::max(ylow, box_.y0 + row * height_);
      const double bandhigh = std::min(yhigh, box_.y0 + (row + 1) * height_);
      xa = p.x + (bandlow - p.y) / (q.y - p.y) * (q.x - p.x);
      xb = p.x + (bandhigh - p.y) / (q.y - p.y) * (q.x - p.x);
    }
    const int c1 = Column(std::max(xa, xb) + edgeslack);
    for (int column = Column(std::min(xa, xb) - edgeslack); column <= c1; ++column)
      Cell(row, column).push_back(item);
  }
}

template <class Item>
void PageGrid<Item>::AddBox(const Box& box, Item item) {
  if (!Meets(box)) return;
  const int c1 = Column(box.x1 + edgeslack);
  const int r1 = Row(box.y1 + edgeslack);
  for (int row = Row(box.y0 - edgeslack); row <= r1; ++row) {
    for (int column = Column(box.x0 - edgeslack); column <= c1; ++column)
      Cell(row, column).push_back(item);
  }
}

template <class Item>
template <class Visit>
bool PageGrid<Item>::AnyNear(const Box& query, std::size_t& work, Visit&& visit) const {
  if (!Meets(query)) return false;
  const int c0 = Column(query.x0);
  const int c1 = Column(query.x1);
  const int r1 = Row(query.y1);
  for (int row = Row(query.y0); row <= r1; ++row) {
    for (int column = c0; column <= c1; ++column) {
      ++work;
      const std::vector<Item>& cell =
          cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
                 static_cast<std::size_t>(column)];
      for (const Item& item : cell) {
        ++work;
        if (visit(item)) return true;
      }
    }
  }
  return false;
}

}  // namespace isodraw
