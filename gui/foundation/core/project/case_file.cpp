/*
 * Turns the settings of one case into namelist text and reads them back. The writer builds the
 * whole text in memory, with paths relative to the target folder, and hands it over in one call.
 * The reader fills a copy of the caller's record through a checked namelist that collects
 * failures, and replaces the record only once everything has passed. Typhoon rows are not key
 * entries, so both directions handle them with row code of their own, which must agree on the
 * column order.
 */
#include "gui/foundation/core/project/case_file.h"

#include <fmt/format.h>

#include "gui/foundation/core/kit/dates.h"
#include "gui/foundation/core/kit/file_writer.h"
#include "gui/foundation/core/kit/namelist.h"
#include "gui/foundation/core/kit/paths.h"
#include "gui/foundation/core/model/case_checks.h"

namespace tg::gui {

namespace {

constexpr const char* kTyphoonHeader = "=== TALVEN Gale Casefile ===";
constexpr const char* kOffshoreHeader = "=== TALVEN Gale Offshore Casefile ===";
// Columns in the order FormatListRow writes them and ReadTyphoonList indexes them. The line goes
// out as a comment, so the reader skips it.
constexpr const char* kListComment =
    " No, Target, TyID, Occurrence(YYYY,MM,DD,hh,mm), Extinction(YYYY,MM,DD,hh,mm), "
    "Closest(YYYY,MM,DD,hh,mm), RouteNum, PC, ObsFile";
// Where the observed time series lie when the case file names no folder: the
// project's Library/AMeDAS_TS, three levels above the case folder.
constexpr const char* kDefaultObsFolder = "../../../Library/AMeDAS_TS";
// Number, Target and TyID make 3, three dates of five fields make 15, and RouteNum, PC and ObsFile
// make 3: 21 in all.
constexpr std::size_t kRowFields = 21;

// ----- writing ----------------------------------------------------------

void WriteQuoted(std::string& out, const char* key, const std::string& value) {
  // With quoting on, an empty value still writes its line, as two quotes.
  WriteNamelistString(out, key, value, {}, true);
}

void WritePath(std::string& out, const char* key, const std::string& path,
               const std::string& folder) {
  WriteQuoted(out, key, MakeRelativePath(path, folder));
}

// "deg min sec": degrees and minutes to six decimals trimmed, without ".0";
// seconds to seven decimals with ".0" for a whole number.
std::string FormatAngle(double deg, double min, double sec) {
  // 35, 41 and 22.5 give "35 41 22.5"; 35, 30 and 15 give "35 30 15.0".
  return FormatReal(0, true, deg) + " " + FormatReal(0, true, min) + " " +
         FormatReal(8, false, sec);
}

// Year, month, day, hour, minute of a time as it reads back after a round
// trip through a date value; all -1 when the time is not a valid one.
std::string FormatListDate(const SystemTime& time) {
  int f[5] = {-1, -1, -1, -1, -1};
  if (const auto value = NormalizeSystemTime(time)) {
    if (const auto t = DateToSystemTime(DateTime{*value, true})) {
      f[0] = t->year;
      f[1] = t->month;
      f[2] = t->day;
      f[3] = t->hour;
      f[4] = t->minute;
    }
  }
  // The padding width counts the sign, so a time that is not valid comes out as -001, -1, -1, -1,
  // -1. ReadListDate parses these numbers without error and then drops them at its range test.
  return fmt::format("{:04d}, {:02d}, {:02d}, {:02d}, {:02d}", f[0], f[1], f[2], f[3], f[4]);
}

// `position` counts from 1 and is there for people reading the file; ReadTyphoonList does not use
// that column. Any non-zero Target is written as 1, and only the first ObsFile entry is kept. The
// file name is quoted so that a comma in it does not split the row.
std::string FormatListRow(std::size_t position, const TyphoonListEntry& e) {
  return fmt::format("{}, {}, {}, {}, {}, {}, {}, {}, \"{}\"", position, e.Target != 0 ? 1 : 0,
                     e.TyID, FormatListDate(e.Occurrence), FormatListDate(e.Extinction),
                     FormatListDate(e.Closest), e.RouteNum, FormatReal(8, false, e.PC),
                     e.ObsFile.empty() ? std::string() : e.ObsFile.front());
}

// ----- reading ----------------------------------------------------------

// The fields of a list row: cut at commas outside double quotes, each
// trimmed and stripped of its surrounding double quotes; empty fields stay,
// so every field keeps its column.
std::vector<std::string> SplitListRow(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  bool quoted = false;
  auto finish = [&] {
    std::string f = tg::trim(field);
    // The length test keeps a lone quote, which is both first and last character, from passing as
    // a pair. Blanks inside the quotes survive, because trimming came first.
    if (f.size() >= 2 && f.front() == '"' && f.back() == '"') f = f.substr(1, f.size() - 2);
    fields.push_back(f);
    field.clear();
  };
  for (char ch : line) {
    // The quote only flips the state here and is still added to the field below, so that `finish`
    // can find the pair and strip it. For 7,"a,b.txt" the fields are 7 and a,b.txt.
    if (ch == '"') quoted = !quoted;
    if (ch == ',' && !quoted) {
      finish();
    } else {
      field += ch;
    }
  }
  // The last field has no comma after it. A row ending in a comma therefore gains a final empty
  // field: "1,2," gives three.
  finish();
  return fields;
}

// A date of five list fields, set only when they form a valid calendar time
// (the writer gives -1 for a time that is not one); a field that is not a
// whole number is an error.
void ReadListDate(CheckedNamelist& file, const std::vector<std::string>& fields, std::size_t first,
                  std::size_t line, SystemTime& time) {
  int v[5];
  for (int k = 0; k < 5; ++k) {
    const std::size_t at = first + static_cast<std::size_t>(k);
    // Messages count fields from 1, so the occurrence year at index 3 is reported as field 4.
    const auto n = file.ParseInt(fields[at], fmt::format("&TDB_List field {}", at + 1), line);
    if (!n) return;
    v[k] = *n;
  }
  // The writer's -1 values leave here quietly, and `time` keeps what it held. A day such as 31
  // April passes these plain ranges and is left to the `valid` test below.
  if (v[0] < 100 || v[1] < 1 || v[1] > 12 || v[2] < 1 || v[2] > 31 || v[3] < 0 || v[3] > 23 ||
      v[4] < 0 || v[4] > 59)
    return;
  const DateTime date = MakeDate(v[0], v[1], v[2], v[3], v[4]);
  if (!date.valid) return;
  if (const auto t = DateToSystemTime(date)) {
    time = *t;
    // The list holds whole minutes only, so nothing finer may remain in the time.
    time.second = 0;
    time.milliseconds = 0;
  }
}

// Changes A to Z only and asks no locale, so bytes of non-ASCII text pass through unaltered.
std::string ToLowerAscii(std::string text) {
  for (char& ch : text)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return text;
}

// Appends the rows of &TDB_List to the list; an error on a row with fewer
// fields than the layout or a field that does not parse.
void ReadTyphoonList(CheckedNamelist& file, std::vector<TyphoonListEntry>& list) {
  const NamelistFile& lines = file.File();
  bool inGroup = false;
  // Stops after the first row that fails. That row may already be in the list half filled, which
  // does no harm because ReadCaseFile then discards its working copy.
  for (std::size_t i = 0; i < lines.LineCount() && file.Ok(); ++i) {
    const std::string line = tg::trim(lines.Line(i));
    if (line.empty() || line[0] == '!') continue;
    if (line[0] == '&') {
      // The next group line ends the list even when its closing '/' is absent.
      if (inGroup) break;
      // Searches the whole lowered line, so blanks after '&' and any letter case are accepted.
      inGroup = ToLowerAscii(line).find("tdb_list") != std::string::npos;
      continue;
    }
    if (!inGroup) continue;
    // Must follow the `inGroup` test: the '/' lines that close &General and &Option come earlier
    // and would otherwise end the scan before the list.
    if (line[0] == '/') break;

    // Lines are indexed from 0 but reported from 1.
    const std::size_t at = i + 1;
    const std::vector<std::string> fields = SplitListRow(line);
    // Only a short row is refused; fields beyond the layout are ignored. The check also makes
    // every fixed index up to 20 below valid.
    if (fields.size() < kRowFields) {
      file.Fail(
          fmt::format("&TDB_List row with {} fields where it needs {}", fields.size(), kRowFields),
          at);
      return;
    }
    TyphoonListEntry e;
    // An empty field leaves the entry's default. Only exactly 1 marks a target; any other number
    // reads as not targeted.
    if (!fields[1].empty())
      if (const auto n = file.ParseInt(fields[1], "&TDB_List Target", at)) e.Target = *n == 1;
    if (!fields[2].empty()) SetTyphoonId(e, fields[2]);
    // The dates start at columns 3, 8 and 13 and take five fields each, which puts RouteNum at 18.
    ReadListDate(file, fields, 3, at, e.Occurrence);
    ReadListDate(file, fields, 8, at, e.Extinction);
    ReadListDate(file, fields, 13, at, e.Closest);
    if (!fields[18].empty())
      if (const auto n = file.ParseInt(fields[18], "&TDB_List RouteNum", at)) e.RouteNum = *n;
    if (!fields[19].empty())
      if (const auto x = file.ParseReal(fields[19], "&TDB_List PC", at)) e.PC = *x;
    if (!fields[20].empty()) e.ObsFile[0] = fields[20];
    // Numbered by place in the list, from 0, and not by the row's own number. Rows appended to a
    // list that already has entries carry on from its size.
    e.Index = static_cast<int32_t>(list.size());
    list.push_back(std::move(e));
  }
}

}  // namespace

bool WriteCaseFile(const std::string& path, const CaseSettings& c, int caseKind, ErrorSlot error,
                   FileWriteGroup* group) {
  // Stored paths are relative to the folder of `path`, so the same case written to another folder
  // gets different path texts.
  const std::string folder = SplitFolderAndFileName(path).folder;
  std::string out;
  WriteNamelistCommentLine(out, caseKind == kOffshoreCase ? kOffshoreHeader : kTyphoonHeader);
  out += "\n";
  WriteNamelistGroup(out, "General");
  WriteQuoted(out, "Description", c.Description);
  out += "\n";
  WriteNamelistCommentLine(out, " Basic settings");
  const GeoPoint& b = c.BaseSite;
  // Written bare, as three numbers parted by blanks, because the reader takes the value apart as a
  // list of reals.
  WriteNamelistString(out, "Base_Latitude", FormatAngle(b.LatDeg, b.LatMin, b.LatSec), {}, false);
  WriteNamelistString(out, "Base_Longitude", FormatAngle(b.LonDeg, b.LonMin, b.LonSec), {}, false);
  WriteNamelistReal(out, "Height", c.Height);
  WritePath(out, "DB_information_file", c.DB_information_file, folder);
  out += "\n";
  WriteNamelistCommentLine(out, " Evaluation of tropical cyclone parameters");
  WriteNamelistLogical(out, "Correlation_between_parameters", c.Correlation_between_parameters);
  out += "\n";
  WriteNamelistCommentLine(out, " Generation of virtual tropical cyclones");
  WriteNamelistLogical(out, "Generation_that_considers_correlating",
                       c.Generation_that_considers_correlating);
  WriteNamelistLogical(out, "Modify", c.Modify);
  out += "\n";
  WriteNamelistCommentLine(out, " Prediction of wind speed");
  WriteNamelistLogical(out, "Effect_of_local_topography", c.Effect_of_local_topography);
  WriteNamelistLogical(out, "Averaging_time_modification", c.Averaging_time_modification);
  WriteNamelistLogical(out, "Consideration_of_the_uncertainty", c.Consideration_of_the_uncertainty);
  WritePath(out, "DesignSite_list_file", c.DesignSite_list_file, folder);
  WritePath(out, "DivideTool_Ctrl_file", c.DivideTool_Ctrl_file, folder);
  out += "\n";
  WriteNamelistCommentLine(out, " Speed up ratio");
  WriteNamelistInteger(out, "Recurrence_period", c.Recurrence_period);
  out += "\n";
  WriteNamelistCommentLine(out, " Typhoon-DB");
  WriteNamelistInteger(out, "TDB_Period_S", c.TDB_Period_S);
  WriteNamelistInteger(out, "TDB_Period_E", c.TDB_Period_E);
  // Taken from the list itself, since ReadCaseFile refuses a file whose count differs from its
  // rows. TDB_TargetCalcNum below is written as stored.
  WriteNamelistInteger(out, "TDB_DataNum", static_cast<int>(c.TDB_List.size()));
  WriteNamelistInteger(out, "TDB_TargetCalcNum", c.TDB_TargetCalcNum);
  out += "\n";
  WritePath(out, "OBS_Folder", c.OBS_Folder, folder);
  WritePath(out, "YMax2_Site_Label", c.YMax2_Site_Label, folder);
  out += "/\n\n";
  WriteNamelistGroup(out, "Option");
  WriteNamelistReal(out, "Z0", c.Z0);
  out += "\n";
  WriteNamelistInteger(out, "L", c.L);
  WriteNamelistLogical(out, "is_Consider_SigmaP", c.is_Consider_SigmaP);
  // FormatReal gives one decimal fewer than its precision, so 11 keeps ten where the default 8
  // keeps seven.
  WriteNamelistReal(out, "GammaE", c.GammaE, {}, 11);
  out += "\n";
  WriteNamelistReal(out, "MovingAvarageRange", c.MovingAvarageRange);
  out += "/\n\n";
  WriteNamelistGroup(out, "TDB_List");
  WriteNamelistCommentLine(out, kListComment);
  for (std::size_t i = 0; i < c.TDB_List.size(); ++i)
    out += FormatListRow(i + 1, c.TDB_List[i]) + "\n";
  out += "/\n";
  // FailWrite runs only when the write did not succeed. With a group, success means staged, not
  // yet in place.
  return WriteFileTo(group, path, out) || FailWrite(error, path);
}

bool ReadCaseFile(const std::string& path, CaseData& c, const std::vector<RoughnessClass>& table,
                  ErrorSlot error) {
  CheckedNamelist file;
  if (!file.Open(path)) return file.Result(error);
  const std::string folder = SplitFolderAndFileName(path).folder;
  // Work on a copy: absent keys keep the caller's values, and a failure at any point leaves `c` as
  // it was.
  CaseData r = c;
  constexpr const char* kGeneral = "General";
  constexpr const char* kOption = "Option";
  file.RequireGroup(kGeneral);
  file.RequireGroup(kOption);
  file.RequireGroup("TDB_List");

  // "deg min sec" (fewer parts allowed) whose decimal value lies in `limits`.
  auto readAngle = [&](const char* key, ValueLimits limits, double& d, double& m, double& s) {
    const auto parts = file.Reals(kGeneral, key, 3, false, Need::Required);
    if (!parts) return;
    // Parts not given keep their members.
    double v[3] = {d, m, s};
    for (std::size_t k = 0; k < parts->size(); ++k) v[k] = (*parts)[k];
    // "35 30 18" gives 35 + 0.5 + 0.005 = 35.505. This sum serves the limit test only; the three
    // parts are stored separately.
    const double decimal = v[0] + v[1] / 60.0 + v[2] / 3600.0;
    // A value with no parts needs its own test, because the sum would then come from the old
    // members and could pass the limits.
    if (parts->empty() || !limits.Holds(decimal)) {
      file.Fail(fmt::format("{} = {} is not a position on the globe", key,
                            ReadNamelistValue(file.File(), kGeneral, key)),
                file.LineOf(kGeneral, key));
      return;
    }
    // The members change only after the whole position has passed.
    d = v[0];
    m = v[1];
    s = v[2];
  };
  auto setPath = [&](const char* key, std::string& member) {
    std::string v;
    file.Text(kGeneral, key, v);
    // An absent or empty key leaves the member alone, which lets a default set beforehand stand.
    if (!v.empty()) member = MakeAbsolutePath(v, folder);
  };

  file.Text(kGeneral, "Description", r.Description);
  readAngle("Base_Latitude", Between(-90.0, 90.0), r.BaseSite.LatDeg, r.BaseSite.LatMin,
            r.BaseSite.LatSec);
  readAngle("Base_Longitude", Between(-180.0, 360.0), r.BaseSite.LonDeg, r.BaseSite.LonMin,
            r.BaseSite.LonSec);
  file.Real(kGeneral, "Height", r.Height, kCaseHeightLimits);
  setPath("DB_information_file", r.DB_information_file);
  file.Logical(kGeneral, "Correlation_between_parameters", r.Correlation_between_parameters);
  file.Logical(kGeneral, "Generation_that_considers_correlating",
               r.Generation_that_considers_correlating);
  file.Logical(kGeneral, "Modify", r.Modify);
  file.Logical(kGeneral, "Effect_of_local_topography", r.Effect_of_local_topography);
  file.Logical(kGeneral, "Averaging_time_modification", r.Averaging_time_modification);
  file.Logical(kGeneral, "Consideration_of_the_uncertainty", r.Consideration_of_the_uncertainty);
  setPath("DesignSite_list_file", r.DesignSite_list_file);
  setPath("DivideTool_Ctrl_file", r.DivideTool_Ctrl_file);
  // Its own range here; against L once the case is whole (CheckCase).
  file.Int(kGeneral, "Recurrence_period", r.Recurrence_period, kRecurrencePeriodLimits);
  file.Int(kGeneral, "TDB_Period_S", r.TDB_Period_S);
  file.Int(kGeneral, "TDB_Period_E", r.TDB_Period_E);
  // Compared only while nothing has failed, since a failed read may leave an old value. Equal
  // years are fine. The error points at TDB_Period_S when the file gives no end year and the
  // default end is the one overtaken.
  if (file.Ok() && r.TDB_Period_S > r.TDB_Period_E)
    file.Fail(fmt::format("the database period runs backwards: TDB_Period_S = {} follows "
                          "TDB_Period_E = {}",
                          r.TDB_Period_S, r.TDB_Period_E),
              file.LineOf(kGeneral, file.HasKey(kGeneral, "TDB_Period_E") ? "TDB_Period_E"
                                                                          : "TDB_Period_S"));
  file.Int(kGeneral, "TDB_TargetCalcNum", r.TDB_TargetCalcNum, Between(0.0, 1e9));
  // The default must come before setPath, which replaces it only when the file names a folder. For
  // a case in P/Project/EtV/Large/ it is P/Library/AMeDAS_TS.
  r.OBS_Folder = MakeAbsolutePath(kDefaultObsFolder, folder);
  setPath("OBS_Folder", r.OBS_Folder);
  file.Text(kGeneral, "YMax2_Site_Label", r.YMax2_Site_Label);

  double z0 = r.Z0;
  if (file.HasKey(kOption, "Z0")) {
    // The engines take its logarithm.
    file.Real(kOption, "Z0", z0, kRoughnessLimits);
    // Any earlier failure skips this too, so the roughness class is never chosen from a value that
    // was refused.
    if (file.Ok()) SetCaseRoughness(r, z0, table);
  }
  // The simulation length belongs to Gale3.tvi, read after this file; L here
  // only stands in when that file is missing, so a value that does not read
  // is passed over with a note, never a reason to refuse the case.
  if (const auto l = file.Value(kOption, "L", Need::Optional)) {
    const auto years = ParseWholeInt(*l);
    // "abc" fails the parse and 0 fails the limits; in both cases r.L keeps its value and reading
    // goes on.
    if (years && kSimulationLengthLimits.Holds(*years))
      r.L = *years;
    else
      file.Note(fmt::format("L = {} is not a simulation length (1..{} years): not used",
                            tg::trim(*l), kMaxSimulationLength),
                file.LineOf(kOption, "L"));
  }
  file.Logical(kOption, "is_Consider_SigmaP", r.is_Consider_SigmaP);
  file.Real(kOption, "GammaE", r.GammaE);
  file.Real(kOption, "MovingAvarageRange", r.MovingAvarageRange);

  // The record may arrive with rows already in its list, so only the rows added from this file are
  // counted. With 3 rows before and 8 after, TDB_DataNum must be 5.
  const std::size_t before = r.TDB_List.size();
  if (file.Ok()) ReadTyphoonList(file, r.TDB_List);
  // -1 lies outside the accepted range and so means that the key is absent, in which case the
  // count is not checked.
  int32_t listed = -1;
  file.Int(kGeneral, "TDB_DataNum", listed, Between(0.0, 1e9));
  if (file.Ok() && listed >= 0 && static_cast<std::size_t>(listed) != r.TDB_List.size() - before)
    file.Fail(fmt::format("TDB_DataNum = {} but &TDB_List holds {} rows", listed,
                          r.TDB_List.size() - before),
              file.LineOf(kGeneral, "TDB_DataNum"));
  // Failures from the lookups above, most of which are not tested on the spot, all end the read
  // here.
  if (!file.Result(error)) return false;
  // The notes go into the copy before it is moved, so they reach the caller together with the
  // settings.
  file.PassNotes(&r.LoadNotes);
  // Needs the final degrees, minutes and seconds, so it runs after all reading and before `r` is
  // moved away.
  DeriveBasePoint(r.BaseSite);
  c = std::move(r);
  return true;
}

}  // namespace tg::gui
