#include "planning/isopleth_option.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <span>
#include <string_view>

#include "common/convert.h"
#include "common/csv_out.h"
#include "common/field_format.h"
#include "common/program_stop.h"
#include "common/write_check.h"
#include "environment/emission_codes.h"
#include "environment/input_summary.h"
#include "isofile/iso_writer.h"
#include "mechanism/find_specie.h"
#include "planning/already_done.h"
#include "planning/grid_csv.h"
#include "planning/isopleth_grid.h"
#include "reader/stop_lines.h"
#include "reader/value_ranges.h"
#include "reader/word_refusals.h"

namespace {

constexpr Format kHeading(
    R"(/, "Multiple Calculations Performed for ISOPLETH Diagram"/"   All Calculations use:  CO = ", F8.4, " ppm")");
constexpr Format kMechFile(R"(/, "The CHEMICAL MECHANISM file is:  ", A30)");
constexpr Format kReadInHeading(
    R"(//14X, "The following results were READ in."////" ", 7X, "VOC", 8X, "NOx", 7X, "Ratio", 5X, A4, 12(6X, A4))");
constexpr Format kReadInRow("(1X, 13F10.5)");

constexpr float kCoLow = 0.99f;
constexpr float kCoHigh = 1.01f;
constexpr float kNoNoxRatio = 10000000.0f;  // the ratio shown for a point without NOx

static_assert(RangeOf(ValueId::IsopNalr).high == static_cast<float>(maxnalr),
              "already-done points beyond the grid are not read");
static_assert(maxisospecie <= maxisospecies, "a data record holds every report species");
static_assert(maxavghours <= maxwindowhours, "the data file holds every window of PRINT TAV");

constexpr std::int32_t minutesperhour = 60;

// The window of PRINT TAV in force, which the peaks of every grid point are averaged over.
std::int32_t WindowHours(const Model& m) {
  return m.averages.settings.avgwin / minutesperhour;
}

struct IsopRead {
  std::int32_t nalr = 0;
  SourceMark nalrmark;  // where NALR was read
  SourceMark fullmark;  // the PLOT name that filled the list, which the check after refuses
};

// A report species list that is full for a grid: O3 and the PLOT names, at most
// maxisospecie - 1 in all.
std::string TooManySpecies() {
  return "the grid records at most " + std::to_string(maxisospecie - 1) + " species, O3 and " +
         std::to_string(maxisospecie - 2) + " PLOT names besides it";
}

void AddReportSpecies(Model& m, IsopRead& read) {
  ReportSpecies& rep = m.repspec;
  // The list holds maxisospecie names; the check after the keywords rejects a full one.
  Reader& r = m.reader;
  if (rep.nrepspec >= maxisospecie) {
    StopAt("- increase maxisospecie", r.wordmark,
           "ISOP PLOT names more species than the list holds: " + TooManySpecies());
  }
  r.specname = r.curword;
  FindSpecie(r, m.mech, "ISOP PLOT");
  ++rep.nrepspec;
  rep.repname[rep.nrepspec] = r.curword;
  rep.repindex[rep.nrepspec] = r.specnum;
  if (rep.nrepspec == maxisospecie) read.fullmark = r.wordmark;
}

void ReadPlotList(Model& m, IsopRead& read) {
  Reader& r = m.reader;
  for (;;) {
    GetChar(r);
    GetWord(r);
    if (!(r.curword == "O3")) AddReportSpecies(m, read);
    if (r.curchr == ';') return;
    if (r.curchr != ',') {
      WriteList(*r.console, {" Character read was ", std::string_view(&r.curchr, 1)});
      StopAt(" Bad chr read while reading species in ISOP", Here(r),
             "the ISOP PLOT names are separated by \",\" and end with \";\"; found " +
                 Quoted(std::string_view(&r.curchr, 1)));
    }
  }
}

void CheckCoLevel(const Reader& r, const Emissions& emis, float colevel) {
  if (emis.cogroup < 1) return;
  const float emitted = emis.emislevel[emis.cogroup];
  if (!(emitted > 0.0f)) return;
  const float q = colevel / emitted;
  if (q < kCoLow || q > kCoHigh) {
    StopAt(" ERR:  6-9 [CO] mismatch betw. ISOP & EMIS", r.tokenmark,
           "ISOP CO=" + ValueText(colevel) + " is not the CO level of the MASS emissions, " +
               ValueText(emitted) + " ppm");
  }
}

IsopRead ReadKeywords(Model& m, IsopSettings& s) {
  Reader& r = m.reader;
  IsopRead read;
  // ISOP written straight before its "<" has no keywords: the defaults hold.
  if (r.curchr == '<') return read;
  GetChar(r);
  while (r.curchr != '<') {
    GetWord(r);
    const FixedText<4>& w = r.curword;
    const auto* found = FindKeyword(kIsopWords, w);
    if (found == nullptr) {
      WriteList(*r.console, {" Word read was ", w});
      RefuseName(r, " Unrecognized command read in ISOP option", "ISOP", kIsopWords, w);
    }
    switch (found->id) {
      case IsopWord::Voc:
        ExpectDelimiter(r);
        s.vocscale = NumberAfterDelimiter(r);
        CheckValue(r, ValueId::IsopVoc, s.vocscale);
        break;
      case IsopWord::Nox:
        ExpectDelimiter(r);
        s.noxscale = NumberAfterDelimiter(r);
        CheckValue(r, ValueId::IsopNox, s.noxscale);
        break;
      case IsopWord::Co:
        ExpectDelimiter(r);
        s.colevel = NumberAfterDelimiter(r);
        CheckValue(r, ValueId::IsopCo, s.colevel);
        CheckCoLevel(r, m.emis, s.colevel);
        break;
      case IsopWord::Maxt:
        m.control.runkind = RunKind::Timed;
        break;
      case IsopWord::Plot:
        ReadPlotList(m, read);
        break;
      case IsopWord::Nalr: {
        ExpectDelimiter(r);
        NumberAfterDelimiter(r);
        read.nalr = CheckWhole(r, ValueId::IsopNalr);
        read.nalrmark = r.tokenmark;
        break;
      }
    }
    GetChar(r);
  }
  return read;
}

// The already-done points, read whole before the data file is made: a file that does not fit
// the option, or does not read, leaves the data file of an earlier run as it was (and the
// already-done file may be that very file under another name).
struct AlreadyDone {
  std::int32_t n = 0;
  Table<DataRecord, maxnalr> points;
};

void ReadAlreadyDone(Model& m, const IsopSettings& s, const IsopRead& read, const std::string& name,
                     AlreadyDone& done) {
  AlreadyDoneFile alr(m.console);
  alr.AskedFor(read.nalr, read.nalrmark);
  if (!alr.Open(name)) {
    WriteList(m.console, {" ERROR: Creating File", name});
    StopAt(" Error in MAIN, ISOP option", read.nalrmark,
           "the already-done file " + Quoted(name) + " of ISOP NALR=" + std::to_string(read.nalr) +
               " cannot be opened: " + alr.OpenFailure());
  }
  alr.ReadHeader(s.vocscale, s.noxscale, WindowHours(m), m.repspec);
  for (std::int32_t k = 1; k <= read.nalr; ++k) {
    alr.ReadPoint(m.repspec.nrepspec, done.points[k]);
  }
  done.n = read.nalr;
}

// Copies the already-done points into the data file and lists them.
void CopyAlreadyDone(Model& m, const AlreadyDone& done, TextOut& isofile, TextOut* csv) {
  const ReportSpecies& rep = m.repspec;
  FieldList heading;
  for (std::int32_t j = 1; j <= rep.nrepspec; ++j) heading.Add(rep.repname[j]);
  Write(m.report, kReadInHeading, heading);
  const auto npeaks = static_cast<std::size_t>(rep.nrepspec);
  for (std::int32_t k = 1; k <= done.n; ++k) {
    const DataRecord& point = done.points[k];
    const std::span<const float> peaks(point.peaks.begin(), npeaks);
    WriteDataRecord(isofile, point.voc, point.nox, peaks);
    FieldList listed;
    listed.Add(point.voc);
    listed.Add(point.nox);
    listed.Add(point.nox > 0.0f ? point.voc / point.nox : point.voc * kNoNoxRatio);
    for (float p : peaks) listed.Add(p);
    Write(m.report, kReadInRow, listed);
    if (csv != nullptr) {
      GridPointResult result{point.voc, point.nox, rep.nrepspec, {}};
      for (std::int32_t j = 1; j <= rep.nrepspec; ++j) result.peaks[j] = point.peaks[j];
      WriteGridRow(*csv, result);
    }
  }
  CheckWritten(isofile);
  if (csv != nullptr) CheckWritten(*csv);
}

}  // namespace

void RunIsop(Model& m, IsopSettings& s, TextOut& isofile, const std::string& basename,
             std::int32_t workers) {
  ReportSpecies& rep = m.repspec;
  // The option's word: what the option makes is said to be made there.
  const SourceMark isopmark = m.reader.wordmark;
  rep.nrepspec = 1;
  rep.repname[1] = FixedText<4>("O3");
  m.reader.specname = rep.repname[1];
  FindSpecie(m.reader, m.mech);
  rep.repindex[1] = m.reader.specnum;

  const IsopRead read = ReadKeywords(m, s);
  if (rep.nrepspec >= maxisospecie) {
    StopAt("- increase maxisospecie", read.fullmark,
           "ISOP PLOT names " + std::to_string(rep.nrepspec - 1) +
               " species besides O3: " + TooManySpecies());
  }
  auto done = std::make_unique<AlreadyDone>();
  if (read.nalr >= 1) ReadAlreadyDone(m, s, read, basename + ".ALR", *done);

  // Made only once the option has been read: an option refused on its own text leaves the data
  // file of an earlier run as it was.
  const std::string isoname = basename + ".ISO";
  errno = 0;
  if (!isofile.Create(isoname)) {
    const std::string why = std::strerror(errno != 0 ? errno : EIO);
    WriteList(m.console, {" ERROR: Creating File", isoname});
    StopAt(" Error in MAIN, ISOP option", isopmark,
           "the isopleth data file " + Quoted(isoname) +
               " of this ISOP option cannot be created: " + why);
  }
  WriteTitleRecord(isofile, m.scenario.title.View());
  WriteCountRecord(isofile, static_cast<float>(rep.nrepspec), s.vocscale, s.noxscale,
                   WindowHours(m));
  WriteNamesRecord(isofile, std::span(rep.repname.begin(), static_cast<std::size_t>(rep.nrepspec)));
  CheckWritten(isofile);
  // Beside the data file, from its header on; closed with the option.
  TextOut csv;
  CsvTables& tables = m.control.csv;
  if (tables.on) {
    CreateOrStop(csv, CsvFileName(basename, "grid", ++tables.grid));
    WriteGridHeader(csv, rep, WindowHours(m));
    CheckWritten(csv);
  }
  TextOut* const gridcsv = tables.on ? &csv : nullptr;

  Write(m.report, kHeading, {s.colevel});
  Write(m.report, kMechFile, {m.control.mechfile});
  const SummaryInputs summary{m.scenario, m.met,  m.profiles, m.solar,
                              m.mech,     m.boun, m.control,  {}};
  PrintInputs(m.report, m.reader, summary, m.emis);
  PrepareEmissions(m.report, m.reader, m.mech, m.control.emismode, m.met.pressure, m.emis);
  PrintEmissionInputs(m.report, m.reader, summary, m.emis);

  std::int32_t first = 1;
  if (done->n >= 1) {
    CopyAlreadyDone(m, *done, isofile, gridcsv);
    first = done->n + 1;
  }
  if (first <= gridpoints) {
    m.isofile = &isofile;
    m.gridcsv = gridcsv;
    try {
      RunIsoGrid(m, first, s.vocscale, s.noxscale, s.colevel, workers);
    } catch (...) {
      m.isofile = nullptr;
      m.gridcsv = nullptr;
      throw;
    }
    m.isofile = nullptr;
    m.gridcsv = nullptr;
    m.control.runkind = RunKind::None;
  }
  if (gridcsv != nullptr) CloseWritten(csv);
}
