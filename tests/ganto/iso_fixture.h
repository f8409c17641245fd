#pragma once
// Small synthetic isopleth data files: each species a field over the VOC index iv and the NOx
// index ix (1 .. 11), written by the grid run's writer.

#include <functional>
#include <string>
#include <vector>

#include "isofile/iso_reader.h"
#include "support/iso_text.h"

using IsoField = std::function<float(int iv, int ix)>;

struct IsoFixture {
  std::string title = "Synthetic day";
  float vocscale = 2.0f;
  float noxscale = 0.14f;
  std::vector<IsoName> names;
  std::vector<IsoField> fields;
  float count = -1.0f;  // the count written in record 2; below 0: the number of names

  IsoFixture& Add(std::string_view name, IsoField f) {
    names.emplace_back(name);
    fields.push_back(std::move(f));
    return *this;
  }

  std::string Text() const {
    IsoText t;
    t.title = title;
    t.vocscale = vocscale;
    t.noxscale = noxscale;
    t.names = names;
    t.count = count;
    t.peak = [this](int s, int iv, int ix) { return fields[s - 1](iv, ix); };
    return t.Text();
  }

  // The data as the plotter holds it after reading, without going through a file.
  IsoGrid Data() const {
    IsoGrid iso;
    iso.title = std::string_view("   \"" + title + "\"");
    iso.nspec = static_cast<std::int32_t>(names.size());
    iso.count = static_cast<float>(iso.nspec);
    iso.vocscale = vocscale;
    iso.noxscale = noxscale;
    for (int s = 1; s <= iso.nspec; ++s) {
      iso.names[s] = names[s - 1];
      for (int iv = 1; iv <= gridsize; ++iv) {
        for (int ix = 1; ix <= gridsize; ++ix) iso.peak[s][iv][ix] = fields[s - 1](iv, ix);
      }
    }
    return iso;
  }
};
