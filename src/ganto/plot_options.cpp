/*
 * Works through the options file word by word, copying axis and save options to the
 * plot-description file and storing plot requests in run.options. ReadOptions hands over to
 * ReadPlotRequests at PLOT, which fills a request through ReadUnits and then ReadLevels; the order
 * matters because default ozone levels depend on the unit factor. The data file has to be read
 * beforehand, since species names are checked against run.iso.
 */
#include "ganto/plot_options.h"

#include <array>
#include <string>

#include "common/convert.h"
#include "common/field_format.h"
#include "ganto/ganto_run.h"

namespace {

constexpr Format kReal("(A, F5.2)");
constexpr Format kWhole("(A, I3)");
constexpr Format kText("(A)");
constexpr Format kBox("(10X, A)");
constexpr Format kBoxName("(10X, A, 4X, A4, 5X, A)");
constexpr Format kBoxFile("(10X, A, A)");

constexpr const char* kUnitsExpected = "Expected Units (PPM, PPHM, PPB, PPT, or CMS)";
constexpr const char* kBoxPrompt = "           Press  ENTER  to  continue ...";
constexpr int boxnamewidth = 64;

constexpr float ppbfactor = 1000.0f;
constexpr float pptfactor = 1000000.0f;

// Ozone levels are in ppb; those for other species are taken in whatever unit the request uses.
constexpr std::array<float, defaultlevels> kOzoneLevels{80.0f,  100.0f, 120.0f, 140.0f, 160.0f,
                                                        180.0f, 200.0f, 230.0f, 260.0f, 300.0f};
constexpr std::array<float, defaultlevels> kOtherLevels{0.1f,  0.5f,  1.0f,   5.0f,   10.0f,
                                                        30.0f, 50.0f, 100.0f, 200.0f, 300.0f};

// A comma leads on to another request, a semicolon closes the list.
bool EndsRequest(char c) {
  return c == ',' || c == ';';
}

// An unknown species does not stop the run: after the pause the caller skips to the next
// delimiter.
void WarnNotInFile(GantoRun& run, const FixedText<4>& name) {
  TextOut& out = run.screen.out;
  EndNameLine(run.screen);
  std::string file = run.isobase;
  if (file.size() < boxnamewidth) file.resize(boxnamewidth, ' ');
  Write(out, kBox, {" ************************************************"});
  Write(out, kBox, {" *                                              *"});
  Write(out, kBoxName, {" * WARNING:", name, "is not in the ISO file: *"});
  Write(out, kBoxFile, {" *          ", file});
  Write(out, kBox, {" *                                              *"});
  Write(out, kBox, {" ************************************************"});
  Write(out, kBox, {""});
  Pause(run.screen, kBoxPrompt);
}

// A delimiter straight after the species name means no unit was given: OH, HO2 and NO3 then
// default to PPT, other species to PPB.
void ReadUnits(OptionsReader& r, PlotRequest& q) {
  if (EndsRequest(r.curchr)) {
    bool radical = q.species == "OH" || q.species == "HO2" || q.species == "NO3";
    q.units = radical ? "PPT" : "PPB";
    q.factor = radical ? pptfactor : ppbfactor;
    return;
  }
  GetWord(r);
  const auto* unit = FindKeyword(kPlotUnits, r.curword);
  if (unit == nullptr) ReportError(r, kUnitsExpected);
  q.units = r.curword.Columns(1, 4);
  q.factor = unit->id;
}

// Collects levels up to a delimiter. The limit is tested before the store, so 20 levels fit and a
// 21st ends the run. With none given, the ten defaults are filled in.
void ReadLevels(OptionsReader& r, PlotRequest& q) {
  q.nlevels = 0;
  while (!EndsRequest(r.curchr)) {
    float v = GetReal(r);
    if (q.nlevels == maxlevels) {
      std::string message = "More than 20 levels in the plot request for ";
      message += q.species.Trimmed();
      ReportError(r, message);
    }
    q.levels[++q.nlevels] = v;
  }
  if (q.nlevels > 0) return;
  // Ozone's own defaults are in ppb; in other units they are the same concentrations.
  bool ozone = q.species == "O3";
  for (int l = 1; l <= defaultlevels; ++l) {
    float v = kOtherLevels[l - 1];
    if (ozone) {
      v = kOzoneLevels[l - 1];
      // 80 ppb in PPM units becomes 80 / 1000 * 1 = 0.08; with PPB the table value is used
      // unchanged.
      if (q.factor != ppbfactor) v = v / ppbfactor * q.factor;
    }
    q.levels[l] = v;
  }
  q.nlevels = defaultlevels;
}

// The word is compared uncut, whereas a stored request keeps just its first four columns.
bool InDataFile(const IsoGrid& iso, const FixedText<optionwordlength>& word) {
  for (int s = 1; s <= iso.nspec; ++s) {
    if (word == iso.names[s].View()) return true;
  }
  return false;
}

}  // namespace

bool ReadPlotRequests(GantoRun& run) {
  OptionsReader& r = run.reader;
  PlotOptions& opt = run.options;
  for (;;) {
    GetChar(r);
    GetWord(r);
    // The data file is asked first, so a species whose name begins with END can still be plotted.
    if (!InDataFile(run.iso, r.curword)) {
      if (WordStarts(r.curword, "END")) return true;
      WarnNotInFile(run, r.curword.Columns(1, 4));
      while (!EndsRequest(r.curchr)) GetChar(r);
    } else {
      if (opt.nplots == maxplots) ReportError(r, "More than 50 plot requests in the INFO file");
      PlotRequest& q = opt.requests[++opt.nplots];
      q.species = r.curword.Columns(1, 4);
      ReadUnits(r, q);
      ReadLevels(r, q);
    }
    if (r.curchr == ';') return false;
  }
}

void ReadOptions(GantoRun& run) {
  OptionsReader& r = run.reader;
  TextOut& plot = run.plot;
  Write(plot, kText, {"OPTIONS"});
  GetLine(r);
  // Options are written as they are met, so their records keep the order of the options file.
  for (bool more = true; more;) {
    GetChar(r);
    GetWord(r);
    const FixedText<optionwordlength>& w = r.curword;
    const auto* found = FindKeyword(kInfoKeywords, w);
    if (found == nullptr) {
      std::string message = "Unknown command \"";
      message += w.Trimmed();
      message += "\" read in INFO file";
      ReportError(r, message,
                  "the options file takes " + AcceptedNames(kInfoKeywords, false) +
                      " (by their first four letters, ONE and END by three)");
    }
    switch (found->id) {
      case InfoKeyword::Xmax:
      case InfoKeyword::Ymax: {
        const bool x = found->id == InfoKeyword::Xmax;
        ExpectDelimiter(r);
        GetChar(r);
        Write(plot, kReal, {x ? "XMAX=" : "YMAX=", GetReal(r)});
        break;
      }
      case InfoKeyword::Xtic:
      case InfoKeyword::Ytic: {
        const bool x = found->id == InfoKeyword::Xtic;
        ExpectDelimiter(r);
        GetChar(r);
        // The value is read as a real and cut to a whole number: 5.7 is written as 5.
        Write(plot, kWhole, {x ? "XTIC=" : "YTIC=", TruncToInt(GetReal(r))});
        break;
      }
      case InfoKeyword::Save:
        Write(plot, kText, {"SAVEPRNFILE"});
        break;
      case InfoKeyword::One:
        // Writes no record: the flag chooses how level labels are formatted.
        run.options.oneplot = true;
        break;
      case InfoKeyword::Plot:
        ExpectDelimiter(r, true);
        // An END among the requests also ends the options; a list closed by a semicolon lets the
        // loop go on.
        more = !ReadPlotRequests(run);
        break;
      case InfoKeyword::End:
        more = false;
        break;
    }
  }
  r.sources.CloseAll();
  Write(plot, kText, {"END_OPTIONS"});
}
