#pragma once
// Small synthetic isopleth data files: each species a field over the VOC index iv and the NOx
// index ix (1 .. 11), written in the layout tavro writes.

#include <functional>
#include <string>
#include <vector>

#include "common/field_format.h"
#include "ganto/iso_data.h"

using IsoField = std::function<float(int iv, int ix)>;

struct IsoFixture {
  std::string title = "Synthetic day";
  float vocscale = 2.0f;
  float noxscale = 0.14f;
  std::vector<std::string> names;
  std::vector<IsoField> fields;
  float count = -1.0f;  // the count written in record 2; below 0: the number of names

  // Names are 4 characters, blank-padded, as tavro keeps them.
  IsoFixture& Add(std::string name, IsoField f) {
    name.resize(4, ' ');
    names.push_back(name);
    fields.push_back(std::move(f));
    return *this;
  }

  std::string Text() const {
    std::string text = "   \"" + title + "\"\n";
    float n = count < 0.0f ? static_cast<float>(names.size()) : count;
    text += FormatText(Format("(7F10.5)"), {n, vocscale, noxscale});
    FieldList list;
    for (const std::string& name : names) list.Add(FieldValue(name));
    text += names.empty() ? "\n" : FormatText(Format("(10(A4, 2X))"), list.Values());
    for (int iv = 1; iv <= gridsize; ++iv) {
      for (int ix = 1; ix <= gridsize; ++ix) {
        FieldList values;
        values.Add(static_cast<float>(iv - 1) * vocscale * 0.1f);
        values.Add(static_cast<float>(ix - 1) * noxscale * 0.1f);
        for (const IsoField& f : fields) values.Add(f(iv, ix));
        text += FormatText(Format("(1X, 12E13.4)"), values.Values());
      }
    }
    return text;
  }

  // The data as the plotter holds it after reading, without going through a file.
  IsoData Data() const {
    IsoData iso;
    iso.title = std::string_view("   \"" + title + "\"");
    iso.nspec = static_cast<std::int32_t>(names.size());
    iso.count = static_cast<float>(iso.nspec);
    iso.vocscale = vocscale;
    iso.noxscale = noxscale;
    for (int s = 1; s <= iso.nspec; ++s) {
      iso.names[s] = std::string_view(names[s - 1]);
      for (int iv = 1; iv <= gridsize; ++iv) {
        for (int ix = 1; ix <= gridsize; ++ix) iso.r[ix][iv][s] = fields[s - 1](iv, ix);
      }
    }
    return iso;
  }
};
