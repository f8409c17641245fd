#pragma once
// Small synthetic isopleth data files, written by the grid run's own writer: each species a
// field over the VOC index iv and the NOx index ix (1 .. 11).

#include <functional>
#include <string>
#include <vector>

#include "isofile/iso_writer.h"

// peak(s, iv, ix): species s (1-based) at VOC index iv and NOx index ix.
using PeakOf = std::function<float(int s, int iv, int ix)>;

struct IsoText {
  std::string title = "Synthetic day";
  float vocscale = 2.0f;
  float noxscale = 0.14f;
  std::vector<IsoName> names;
  PeakOf peak = [](int, int, int) { return 0.0f; };
  float count = -1.0f;   // the count written in record 2; below 0: the number of names
  int window = onehour;  // hours of the averaging window

  std::string Text() const {
    std::string text;
    TextOut out(&text);
    WriteTitleRecord(out, title);
    WriteCountRecord(out, count < 0.0f ? static_cast<float>(names.size()) : count, vocscale,
                     noxscale, window);
    WriteNamesRecord(out, names);
    std::vector<float> peaks(names.size());
    for (int n = 1; n <= gridpoints; ++n) {
      const GridIndex at = GridIndexOf(n);
      for (int s = 1; s <= static_cast<int>(names.size()); ++s) {
        peaks[s - 1] = peak(s, at.iv, at.ix);
      }
      WriteDataRecord(out, GridLevel(at.iv, vocscale), GridLevel(at.ix, noxscale), peaks);
    }
    return text;
  }
};

// The text with record n (1-based) replaced, or cut after record n when replacement is null.
inline std::string EditedRecord(const std::string& text, int n, const char* replacement) {
  std::size_t begin = 0;
  for (int i = 1; i < n; ++i) begin = text.find('\n', begin) + 1;
  const std::size_t end = text.find('\n', begin);
  if (replacement == nullptr) return text.substr(0, end + 1);
  return text.substr(0, begin) + replacement + text.substr(end);
}
