/*
 * Reads an earlier run's grid file so that its points can be taken over, and refuses it unless its
 * header matches the present run. Open must succeed first, then ReadHeader consumes the three
 * header records, then each ReadPoint call takes one data record. NextRecord holds the current
 * text in line_ and its number in record_, which the field readers and the stop messages share.
 * Failures after opening end in StopOnRecord, which throws ProgramStop, so code after such a check
 * can rely on it having passed.
 */
#include "planning/already_done.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "common/field_format.h"
#include "common/printable.h"
#include "common/program_stop.h"
#include "reader/source_files.h"
#include "reader/stop_lines.h"
#include "reader/value_ranges.h"

namespace {

constexpr Format kNameLine("(A, A)");

// The scales are matched within this fraction.
constexpr float kScaleLow = 0.998f;
constexpr float kScaleHigh = 1.002f;

// Far longer than any record of the file: a longer line (a device given as the file, say) is
// not taken in whole.
constexpr std::size_t maxrecordchars = 65536;

// Strips blanks only, not tabs; an all-blank text gives an empty view. The result points into the
// caller's text and must not outlive it.
std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string WindowText(std::int32_t hours) {
  return std::to_string(hours) + "-hour";
}

bool SameScale(float option, float file) {
  // The ratio is option over file: 1.0 against 1.001 gives about 0.999 and passes, 1.0 against
  // 1.003 gives about 0.997 and fails. A zero file scale gives infinity or NaN, which fails the
  // comparisons and so counts as a difference.
  const float q = option / file;
  return q >= kScaleLow && q <= kScaleHigh;
}

}  // namespace

bool AlreadyDoneFile::Open(const std::string& name) {
  name_ = name;
  record_ = 0;
  std::string why;
  file_.reset(OpenForReading(name, &why));
  if (file_ == nullptr) {
    failure_ = why;
    return false;
  }
  // A device (/dev/zero) is no copy of a data file and could be read for ever: it is met as a
  // file that cannot be opened.
  struct stat st {};
  // The check is made on the open stream, not on the name, so it concerns the very file that will
  // be read.
  if (fstat(fileno(file_.get()), &st) != 0 || !S_ISREG(st.st_mode)) {
    file_.reset();
    failure_ = "not a file";
    return false;
  }
  return true;
}

void AlreadyDoneFile::NextRecord() {
  // Counted before reading, so that a stop at the end of the file names the record that was
  // wanted.
  ++record_;
  line_.clear();
  int ch = 0;
  // Tells an empty line, which is a record, from the end of the file; a last line without a
  // newline still counts as a record.
  bool any = false;
  while ((ch = std::fgetc(file_.get())) != EOF) {
    any = true;
    if (ch == '\n') break;
    // Tested before the character is added: a record of exactly 65536 characters passes, and one
    // more stops the run.
    if (line_.size() == maxrecordchars) {
      WriteList(console_, {" File:", name_});
      StopOnRecord(" ERR:  ALR file cannot be read", {},
                   "longer than " + std::to_string(maxrecordchars) +
                       " characters, no record of an isopleth data file");
    }
    line_ += static_cast<char>(ch);
  }
  // Drops the carriage return of a CRLF line end, so that it never counts as part of the last
  // field.
  if (!line_.empty() && line_.back() == '\r') line_.pop_back();
  if (!any) {
    Write(console_, kNameLine, {" ERR:  ALR file ended before record ", std::to_string(record_)});
    WriteList(console_, {" File:", name_});
    // record_ is the missing record, so the difference is the number of complete points before it:
    // with data from record 4, a file that ends before record 6 holds 2. It is negative while the
    // header is still being read.
    const std::int32_t points = record_ - firstdatarecord;
    StopOnRecord(" ERR:  ALR file too short", {},
                 points < 0 ? std::string("the file ends before its three header records")
                            : "the file ends after " + std::to_string(points) + " grid point" +
                                  (points == 1 ? "" : "s") + ", where " + std::to_string(nalr_) +
                                  " are asked for");
  }
}

void AlreadyDoneFile::StopOnRecord(std::string_view fixed, const FieldPlace& place,
                                   std::string_view why) {
  std::string line = " Err: " + Printable(name_) + " record " + std::to_string(record_);
  if (place.width > 0) {
    line += ", columns " + std::to_string(place.first) + "-" + std::to_string(place.Last());
  }
  line += ": " + std::string(why);
  // The request is named only once AskedFor has given a real line.
  if (asked_.line > 0) {
    line += "; read for ISOP NALR=" + std::to_string(nalr_) + " at " + PlaceText(asked_);
  }
  throw ProgramStop(std::string(fixed) + "\n" + line);
}

// After the fixed lines, the line that says where and what: the columns of the field and why
// it does not read.
void AlreadyDoneFile::Unreadable(const IsoFailure& f) {
  Write(console_, kNameLine, {" ERR:  Unreadable number in ALR record ", std::to_string(record_)});
  WriteList(console_, {" File:", name_});
  std::string why;
  // A cut field is reported by where the record ends, because the digits left may look like a good
  // number.
  if (f.problem == IsoProblem::BadNumber && f.recordend > 0) {
    why = "the record ends at column " + std::to_string(f.recordend) +
          ", inside the field: it was cut there";
  } else if (f.problem == IsoProblem::Blank && f.recordend > 0) {
    why = "the record ends at column " + std::to_string(f.recordend) + ", before the field";
  } else if (f.problem == IsoProblem::Blank) {
    why = line_.find_first_not_of(" \t") == std::string::npos ? "the record is blank"
                                                              : "the field is blank";
  } else {
    std::string_view text = FieldText(line_, f.place);
    // For an all-blank text the search gives npos, which min limits to the text's size; on the
    // next line npos + 1 wraps to 0, and the result is empty.
    text.remove_prefix(std::min(text.size(), text.find_first_not_of(' ')));
    text = text.substr(0, text.find_last_not_of(' ') + 1);
    why = "\"" + Printable(text) + "\" is no number";
  }
  StopOnRecord(" ERR:  ALR file cannot be read", f.place, why);
}

float AlreadyDoneFile::Item(IsoItem item) {
  float v = 0.0f;
  // Unreadable does not return, so v is handed back only after a successful read.
  if (auto f = ReadItem(line_, record_, item, 0, v)) Unreadable(*f);
  return v;
}

void AlreadyDoneFile::ReadHeader(float vocscale, float noxscale, std::int32_t window,
                                 const ReportSpecies& rep) {
  // Record 1 is passed over without a check, but it must exist; the scales and the window all come
  // from record 2.
  NextRecord();
  NextRecord();
  const float filevoc = Item(IsoItem::VocScale);
  const float filenox = Item(IsoItem::NoxScale);
  if (!SameScale(vocscale, filevoc)) {
    StopOnRecord(" ERR:  ALR VOC scales not same as ISOP scales", PlaceOf(IsoItem::VocScale),
                 "the VOC scale " + ValueText(filevoc) +
                     " differs from ISOP VOC=" + ValueText(vocscale) + " by more than 0.2 percent");
  }
  if (!SameScale(noxscale, filenox)) {
    StopOnRecord(" ERR:  ALR NOx scales not same as ISOP scales", PlaceOf(IsoItem::NoxScale),
                 "the NOx scale " + ValueText(filenox) +
                     " differs from ISOP NOX=" + ValueText(noxscale) + " by more than 0.2 percent");
  }
  // Peaks of another window would make a grid of two kinds of number.
  std::int32_t filewindow = onehour;
  if (auto f = ReadWindow(line_, filewindow)) {
    // Only BadWindow gets past this line, since the other problems stop in Unreadable.
    if (f->problem != IsoProblem::BadWindow) Unreadable(*f);
    StopOnRecord(" ERR:  ALR averaging window not same as ISOP", f->place,
                 Quoted(Trimmed(FieldText(line_, f->place))) +
                     " is no averaging window, a whole number of hours from 1 to " +
                     std::to_string(maxwindowhours));
  }
  if (filewindow != window) {
    StopOnRecord(" ERR:  ALR averaging window not same as ISOP", PlaceOf(IsoItem::Window),
                 "the file holds " + WindowText(filewindow) + " peaks" +
                     (Trimmed(FieldText(line_, PlaceOf(IsoItem::Window))).empty()
                          ? " (record 2 gives no window)"
                          : "") +
                     ", where ISOP runs with the " + WindowText(window) + " window of PRINT TAV");
  }
  NextRecord();
  // Names count from 1 and the first difference stops the run; names beyond nrepspec are not
  // compared.
  for (std::int32_t j = 1; j <= rep.nrepspec; ++j) {
    const IsoName name = NameOf(line_, j);
    if (!(name == rep.repname[j])) {
      StopOnRecord(" ERR:  Order of ALR species not same as ISOP", PlaceOf(IsoItem::Name, j),
                   "species " + std::to_string(j) + " is " + Quoted(name.Trimmed()) +
                       ", where ISOP has " + Quoted(rep.repname[j].Trimmed()) +
                       ": O3 first, then the PLOT names in their order");
    }
  }
}

// Each call moves on one record, so points come strictly in file order and cannot be read again
// without a new Open.
void AlreadyDoneFile::ReadPoint(std::int32_t npeaks, DataRecord& point) {
  NextRecord();
  if (auto f = ReadDataRecord(line_, record_, npeaks, point)) Unreadable(*f);
}
