/*
 * Turns the caller's values into the records of the isopleth data file, formatting and writing one
 * record per call. Nothing is kept between calls, so the order of the records is the caller's to
 * keep. Too many species or a window out of range throws before anything of that record is
 * written.
 */
#include "isofile/iso_writer.h"

#include <cstddef>
#include <stdexcept>

namespace {

// A record holds so many; more would spill onto a line of their own.
void CheckSpecies(std::size_t n) {
  if (n > static_cast<std::size_t>(maxisospecies)) {
    throw std::logic_error("more species than a record of the isopleth data file holds");
  }
}

}  // namespace

void WriteTitleRecord(TextOut& out, std::string_view title) {
  const std::size_t last = title.find_last_not_of(' ');
  // A title of blanks alone has no last character to keep and is written as an empty pair of
  // quotes.
  title = last == std::string_view::npos ? std::string_view{} : title.substr(0, last + 1);
  Write(out, kIsoTitleRecord, {"\"", title, "\""});
}

void WriteCountRecord(TextOut& out, float count, float vocscale, float noxscale,
                      std::int32_t window) {
  if (window < onehour || window > maxwindowhours) {
    throw std::logic_error("an averaging window the isopleth data file cannot hold");
  }
  if (window == onehour) {
    Write(out, kIsoCountRecord, {count, vocscale, noxscale});
  } else {
    Write(out, kIsoCountRecord, {count, vocscale, noxscale, static_cast<float>(window)});
  }
}

void WriteNamesRecord(TextOut& out, std::span<const IsoName> names) {
  CheckSpecies(names.size());
  FieldList list;
  for (const IsoName& name : names) list.Add(name);
  Write(out, kIsoNamesRecord, list);
}

void WriteDataRecord(TextOut& out, float voc, float nox, std::span<const float> peaks) {
  CheckSpecies(peaks.size());
  FieldList v;
  v.Add(voc);
  v.Add(nox);
  for (float p : peaks) v.Add(p);
  Write(out, kIsoDataRecord, v);
}
