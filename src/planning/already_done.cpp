/*
 * Reads a text file strictly forward, one line at a time: NextRecord loads line_ and counts it in
 * record_, and the parsing calls work on that line. Open must succeed first, then ReadHeader takes
 * three records and each ReadPoint one more. Whatever does not match or parse ends in a
 * ProgramStop.
 */
#include "planning/already_done.h"

#include <optional>

#include "common/field_format.h"
#include "common/program_stop.h"

namespace {

constexpr Format kNameLine("(A, A)");

// The scales are matched within this fraction.
constexpr float kScaleLow = 0.998f;
constexpr float kScaleHigh = 1.002f;

// An option of 200 against a file value of 199.7 gives 1.0015 and matches; against 199 it gives
// 1.005 and does not. A file value of 0 is refused, since the quotient is then infinite or NaN.
bool SameScale(float option, float file) {
  const float q = option / file;
  return q >= kScaleLow && q <= kScaleHigh;
}

}  // namespace

bool AlreadyDoneFile::Open(const std::string& name) {
  name_ = name;
  record_ = 0;
  file_.reset(std::fopen(name.c_str(), "r"));
  return file_ != nullptr;
}

void AlreadyDoneFile::NextRecord() {
  ++record_;
  line_.clear();
  int ch = 0;
  bool any = false;
  while ((ch = std::fgetc(file_.get())) != EOF) {
    any = true;
    if (ch == '\n') break;
    line_ += static_cast<char>(ch);
  }
  if (!line_.empty() && line_.back() == '\r') line_.pop_back();
  // A blank line is still a record, as its newline sets any; only a read that gets no character at
  // all lands here. record_ is already counted up, so the message names the record that was
  // wanted.
  if (!any) {
    Write(console_, kNameLine, {" ERR:  ALR file ended before record ", std::to_string(record_)});
    WriteList(console_, {" File:", name_});
    throw ProgramStop(" ERR:  ALR file too short");
  }
}

void AlreadyDoneFile::Unreadable() {
  Write(console_, kNameLine, {" ERR:  Unreadable number in ALR record ", std::to_string(record_)});
  WriteList(console_, {" File:", name_});
  throw ProgramStop(" ERR:  ALR file cannot be read");
}

float AlreadyDoneFile::Item(IsoItem item) {
  float v = 0.0f;
  if (ReadItem(line_, record_, item, 0, v)) Unreadable();
  return v;
}

void AlreadyDoneFile::ReadHeader(float vocscale, float noxscale, const ReportSpecies& rep) {
  NextRecord();
  // Record 1 is passed over unread; the scales come from record 2.
  NextRecord();
  const float filevoc = Item(IsoItem::VocScale);
  const float filenox = Item(IsoItem::NoxScale);
  if (!SameScale(vocscale, filevoc)) {
    throw ProgramStop(" ERR:  ALR VOC scales not same as ISOP scales");
  }
  if (!SameScale(noxscale, filenox)) {
    throw ProgramStop(" ERR:  ALR NOx scales not same as ISOP scales");
  }
  NextRecord();
  for (std::int32_t j = 1; j <= rep.nrepspec; ++j) {
    if (!(NameOf(line_, j) == rep.repname[j])) {
      throw ProgramStop(" ERR:  Order of ALR species not same as ISOP");
    }
  }
}

void AlreadyDoneFile::ReadPoint(std::int32_t npeaks, DataRecord& point) {
  NextRecord();
  if (ReadDataRecord(line_, record_, npeaks, point)) Unreadable();
}
