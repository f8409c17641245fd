#pragma once
// The already-done file of a stopped grid run (NAME.ALR, a copy of its isopleth data file),
// read record by record for the points it holds. A record that is not there or does not read
// stops the run with the resume's own lines, naming the record, the file and the columns of
// the field (a field a record was cut in does not read: its text is no number of the grid).

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "common/text_out.h"
#include "isofile/iso_reader.h"
#include "mechanism/report_species.h"
#include "reader/source_files.h"

class AlreadyDoneFile {
 public:
  explicit AlreadyDoneFile(TextOut& console) : console_(console) {}

  // The NALR that asks for the points and where it was read: each stop on the file names it
  // after the record, so the user sees both what to mend in the file and what asked for it.
  void AskedFor(std::int32_t nalr, const SourceMark& where) {
    nalr_ = nalr;
    asked_ = where;
  }

  // False when the file does not open (OpenFailure tells why); a folder or a device does not.
  bool Open(const std::string& name);
  const std::string& OpenFailure() const { return failure_; }

  // Records 1 to 3: the file's scales must be these within 0.2 percent, its averaging window
  // this one (hours), and its first names the report species in their order; the count of
  // record 2 is not read, the option's is used.
  void ReadHeader(float vocscale, float noxscale, std::int32_t window, const ReportSpecies& rep);

  // The next data record, with its VOC and NOx levels and npeaks peaks.
  void ReadPoint(std::int32_t npeaks, DataRecord& point);

 private:
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };

  void NextRecord();
  float Item(IsoItem item);
  [[noreturn]] void Unreadable(const IsoFailure& f);
  // Stops with the fixed text, then " Err: NAME.ALR record N, columns a-b: why" and the NALR
  // that asked for the record (place.width 0: no columns).
  [[noreturn]] void StopOnRecord(std::string_view fixed, const FieldPlace& place,
                                 std::string_view why);

  TextOut& console_;
  std::unique_ptr<std::FILE, Closer> file_;
  std::string name_;
  std::string failure_;
  std::int32_t record_ = 0;  // the number of the record in line_
  std::string line_;
  std::int32_t nalr_ = 0;
  SourceMark asked_;
};
