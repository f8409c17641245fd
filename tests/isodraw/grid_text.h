#pragma once
// Isopleth data files for the tests, written record by record with the formats of the grid run.

#include <functional>
#include <string>
#include <vector>

#include "common/field_format.h"

// peak(species, iv, ix) gives the value of each species (1-based) at each grid point.
inline std::string GridText(const std::string& title, float vocscale, float noxscale,
                            const std::vector<std::string>& names,
                            const std::function<float(int, int, int)>& peak) {
  std::string text = "   \"" + title + "\"\n";
  text += FormatText(Format("(7F10.5)"), {static_cast<float>(names.size()), vocscale, noxscale});
  FieldList row;
  for (const std::string& name : names) row.Add(name);
  text += FormatText(Format("(10(A4, 2X))"), row.Values());
  for (int iv = 1; iv <= 11; ++iv) {
    for (int ix = 1; ix <= 11; ++ix) {
      row.Clear();
      row.Add(static_cast<float>(iv - 1) * vocscale * 0.1f);
      row.Add(static_cast<float>(ix - 1) * noxscale * 0.1f);
      for (int s = 1; s <= static_cast<int>(names.size()); ++s) row.Add(peak(s, iv, ix));
      text += FormatText(Format("(1X, 12E13.4)"), row.Values());
    }
  }
  return text;
}
