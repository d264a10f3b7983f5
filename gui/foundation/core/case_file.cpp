/*
 * Turns a case into the text of its case file and back, in three namelist groups: General, Option
 * and TDB_List. Writing builds the whole text in memory and stores it in one call. File and folder
 * paths go out relative to the case file's folder and are made absolute against that folder on
 * reading. Reading fills a copy of the caller's case, so values the file lacks mostly keep what
 * the case held, and the copy replaces the case only after the last step that can fail. The
 * typhoon rows are not key = value pairs, so they are parsed by column from the raw lines, and the
 * row writer and row reader must agree on the column order.
 */
#include "gui/foundation/core/case_file.h"

#include <fmt/format.h>

#include "gui/foundation/core/dates.h"
#include "gui/foundation/core/file_writer.h"
#include "gui/foundation/core/namelist.h"
#include "gui/foundation/core/paths.h"

namespace tg::gui {

namespace {

constexpr const char* kTyphoonHeader = "=== TALVEN Gale Casefile ===";
constexpr const char* kOffshoreHeader = "=== TALVEN Gale Offshore Casefile ===";
constexpr const char* kListComment =
    " No, Target, TyID, Occurrence(YYYY,MM,DD,hh,mm), Extinction(YYYY,MM,DD,hh,mm), "
    "Closest(YYYY,MM,DD,hh,mm), RouteNum, PC, ObsFile";
// Where the observed time series lie when the case file names no folder: the
// project's Library/AMeDAS_TS, three levels above the case folder.
constexpr const char* kDefaultObsFolder = "../../../Library/AMeDAS_TS";
// Three leading fields, three dates of five fields each and three closing fields: 3 + 15 + 3 = 21.
// A new column changes this number, the row writer and the column indexes in ReadTyphoonList
// together.
constexpr std::size_t kRowFields = 21;

// ----- writing ----------------------------------------------------------

void WriteQuoted(std::string& out, const char* key, const std::string& value) {
  WriteNamelistString(out, key, value, {}, true);
}

void WritePath(std::string& out, const char* key, const std::string& path,
               const std::string& folder) {
  // A path relative to the case file still resolves after the whole folder tree has been moved or
  // copied elsewhere.
  WriteQuoted(out, key, MakeRelativePath(path, folder));
}

// "deg min sec": degrees and minutes to six decimals trimmed, without ".0";
// seconds to seven decimals with ".0" for a whole number.
std::string FormatAngle(double deg, double min, double sec) {
  // The three parts are joined by single blanks because ReadCaseFile splits the value at blanks.
  // 35 degrees, 41 minutes and 22 seconds become "35 41 22.0".
  return FormatReal(0, true, deg) + " " + FormatReal(0, true, min) + " " +
         FormatReal(8, false, sec);
}

// Year, month, day, hour, minute of a time as it reads back after a round
// trip through a date value; all -1 when the time is not a valid one.
std::string FormatListDate(const SystemTime& time) {
  // The parts are filled only when both conversions succeed, so a date is written whole or not at
  // all. An invalid time gives "-001, -1, -1, -1, -1", which still takes five columns, and
  // ReadListDate then leaves the time unset.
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
  return fmt::format("{:04d}, {:02d}, {:02d}, {:02d}, {:02d}", f[0], f[1], f[2], f[3], f[4]);
}

std::string FormatListRow(std::size_t position, const TyphoonListEntry& e) {
  // The leading position is for the human reader: ReadTyphoonList ignores it and numbers the
  // entries itself. Only the first observation file is stored, in double quotes so that a comma in
  // its name does not open a new column.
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
  // Trimming comes before the quotes are looked at, because a field after ", " starts with a
  // blank. The size test keeps a field that is a single quote character from being cut as if it
  // were a pair.
  auto finish = [&] {
    std::string f = tg::trim(field);
    if (f.size() >= 2 && f.front() == '"' && f.back() == '"') f = f.substr(1, f.size() - 2);
    fields.push_back(f);
    field.clear();
  };
  for (char ch : line) {
    // The quote character only switches the state here and is still added to the field; finish()
    // removes the pair afterwards. With "a,b.csv" in quotes the comma is met while quoted is true,
    // so the name stays one field.
    if (ch == '"') quoted = !quoted;
    if (ch == ',' && !quoted) {
      finish();
    } else {
      field += ch;
    }
  }
  // The last field has no comma after it and must be closed here. A row with 20 commas outside
  // quotes therefore gives 21 fields, and a trailing comma gives an empty last one.
  finish();
  return fields;
}

// A date of five list fields, set only when they form a valid calendar time.
void ReadListDate(const std::vector<std::string>& fields, std::size_t first, SystemTime& time) {
  // The caller must have checked that the row has at least first + 5 fields, since they are
  // indexed directly. One field that is not a number ends the call with the time untouched, so a
  // date is not taken over in part.
  int v[5];
  for (int k = 0; k < 5; ++k) {
    const auto n = ParseLeadingInt(fields[first + static_cast<std::size_t>(k)]);
    if (!n) return;
    v[k] = *n;
  }
  if (v[0] < 100 || v[1] < 1 || v[1] > 12 || v[2] < 1 || v[2] > 31 || v[3] < 0 || v[3] > 23 ||
      v[4] < 0 || v[4] > 59)
    return;
  // The range test above lets 30 February pass, so the validity of the built date is asked as
  // well.
  const DateTime date = MakeDate(v[0], v[1], v[2], v[3], v[4]);
  if (!date.valid) return;
  if (const auto t = DateToSystemTime(date)) {
    time = *t;
    // The list holds nothing finer than minutes, so whatever the conversion left in the smaller
    // parts is cleared.
    time.second = 0;
    time.milliseconds = 0;
  }
}

// Only .true. in any letter case counts; other spellings such as "T" or "true" without the dots
// read as false.
bool IsTrue(const std::string& value) { return tg::iequals(value, ".true."); }

// Only the bytes A to Z change, whatever the locale, so multi-byte characters pass through intact.
std::string ToLowerAscii(std::string text) {
  for (char& ch : text)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return text;
}

// Appends the rows of &TDB_List to the list; false on a row with fewer
// fields than the layout.
bool ReadTyphoonList(const NamelistFile& file, std::vector<TyphoonListEntry>& list,
                     ErrorSlot error) {
  const std::vector<std::string>& lines = file.Lines();
  bool inGroup = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string line = tg::trim(lines[i]);
    if (line.empty() || line[0] == '!') continue;
    // A second group header ends the list even where the closing '/' is absent. Before the list is
    // found, each header only decides whether the lines that follow belong to it, so the entries
    // of other groups are skipped.
    if (line[0] == '&') {
      if (inGroup) break;
      inGroup = ToLowerAscii(line).find("tdb_list") != std::string::npos;
      continue;
    }
    if (!inGroup) continue;
    if (line[0] == '/') break;

    const std::vector<std::string> fields = SplitListRow(line);
    // This test guards the fixed indexes up to 20 below. Fields beyond the 21st are ignored. Rows
    // already appended stay in the list on failure, so the caller has to discard it, as
    // ReadCaseFile does with its copy.
    if (fields.size() < kRowFields)
      return Fail(error, tg::kErrorRead,
                  fmt::format("{}: &TDB_List row with {} fields where it needs {}", file.Name(),
                              fields.size(), kRowFields),
                  static_cast<int64_t>(i + 1));
    // An empty field keeps the default of a new entry, while a filled number field that does not
    // parse becomes 0.
    TyphoonListEntry e;
    if (!fields[1].empty()) e.Target = ParseLeadingInt(fields[1]).value_or(0) == 1 ? 1 : 0;
    if (!fields[2].empty()) SetTyphoonId(e, fields[2]);
    // The dates start five columns apart, at 3, 8 and 13, which leaves 18 to 20 for the closing
    // fields.
    ReadListDate(fields, 3, e.Occurrence);
    ReadListDate(fields, 8, e.Extinction);
    ReadListDate(fields, 13, e.Closest);
    if (!fields[18].empty()) e.RouteNum = ParseLeadingInt(fields[18]).value_or(0);
    if (!fields[19].empty()) e.PC = ParseLeadingReal(fields[19]).value_or(0.0);
    if (!fields[20].empty()) e.ObsFile[0] = fields[20];
    // Taken before the push, so it is the zero-based place in the list and counts on from entries
    // that were there already.
    e.Index = static_cast<int32_t>(list.size());
    list.push_back(std::move(e));
  }
  return true;
}

}  // namespace

bool WriteCaseFile(const std::string& path, const CaseData& c, int caseKind, ErrorSlot error) {
  const std::string folder = SplitFolderAndFileName(path).folder;
  std::string out;
  WriteNamelistCommentLine(out, caseKind == kOffshoreCase ? kOffshoreHeader : kTyphoonHeader);
  out += "\n";
  WriteNamelistGroup(out, "General");
  WriteQuoted(out, "Description", c.Description);
  out += "\n";
  WriteNamelistCommentLine(out, " Basic settings");
  const GeoPoint& b = c.BaseSite;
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
  // Always the length of the list being written. The reader does not use it and goes by the rows
  // themselves, so a row added by hand needs no change here to be read.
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
  WriteNamelistReal(out, "GammaE", c.GammaE, {}, 11);
  out += "\n";
  WriteNamelistReal(out, "MovingAvarageRange", c.MovingAvarageRange);
  out += "/\n\n";
  WriteNamelistGroup(out, "TDB_List");
  WriteNamelistCommentLine(out, kListComment);
  for (std::size_t i = 0; i < c.TDB_List.size(); ++i)
    out += FormatListRow(i + 1, c.TDB_List[i]) + "\n";
  out += "/\n";
  // FailWrite runs only when the write has returned false, and its result is then the result of
  // the function.
  return WriteWholeFile(path, out) || FailWrite(error, path);
}

bool ReadCaseFile(const std::string& path, CaseData& c, const std::vector<RoughnessClass>& table,
                  ErrorSlot error) {
  NamelistFile file;
  if (!file.Open(path)) return FailOpen(error, path);
  const std::string folder = SplitFolderAndFileName(path).folder;
  // The caller's case supplies the starting values, and an early return leaves that case
  // unchanged.
  CaseData r = c;

  auto general = [&](const char* key) { return ReadNamelistValue(file, "General", key); };
  auto option = [&](const char* key) { return ReadNamelistValue(file, "Option", key); };
  // Parts are assigned from the left: "35 41" sets degrees and minutes and leaves the seconds as
  // they were. Parts after the third are ignored.
  auto readAngle = [](const std::string& value, double& d, double& m, double& s) {
    std::vector<std::string> parts;
    SplitValueList(parts, value, " ");
    double* target[3] = {&d, &m, &s};
    for (std::size_t k = 0; k < parts.size() && k < 3; ++k)
      *target[k] = ParseLeadingReal(parts[k]).value_or(0.0);
  };
  auto setText = [](const std::string& v, std::string& member) {
    if (!v.empty()) member = v;
  };
  auto setPath = [&](const std::string& v, std::string& member) {
    if (!v.empty()) member = MakeAbsolutePath(v, folder);
  };
  auto setFlag = [](const std::string& v, bool& member) {
    if (!v.empty()) member = IsTrue(v);
  };
  // An absent or empty value keeps the member, but text that does not start with a number sets it
  // to 0; setReal follows the same rule.
  auto setInt = [](const std::string& v, int32_t& member) {
    if (!v.empty()) member = ParseLeadingInt(v).value_or(0);
  };
  auto setReal = [](const std::string& v, double& member) {
    if (!v.empty()) member = ParseLeadingReal(v).value_or(0.0);
  };

  setText(general("Description"), r.Description);
  if (std::string v = general("Base_Latitude"); !v.empty())
    readAngle(v, r.BaseSite.LatDeg, r.BaseSite.LatMin, r.BaseSite.LatSec);
  if (std::string v = general("Base_Longitude"); !v.empty())
    readAngle(v, r.BaseSite.LonDeg, r.BaseSite.LonMin, r.BaseSite.LonSec);
  setReal(general("Height"), r.Height);
  setPath(general("DB_information_file"), r.DB_information_file);
  setFlag(general("Correlation_between_parameters"), r.Correlation_between_parameters);
  setFlag(general("Generation_that_considers_correlating"),
          r.Generation_that_considers_correlating);
  setFlag(general("Modify"), r.Modify);
  setFlag(general("Effect_of_local_topography"), r.Effect_of_local_topography);
  setFlag(general("Averaging_time_modification"), r.Averaging_time_modification);
  setFlag(general("Consideration_of_the_uncertainty"), r.Consideration_of_the_uncertainty);
  setPath(general("DesignSite_list_file"), r.DesignSite_list_file);
  setPath(general("DivideTool_Ctrl_file"), r.DivideTool_Ctrl_file);
  setInt(general("Recurrence_period"), r.Recurrence_period);
  setInt(general("TDB_Period_S"), r.TDB_Period_S);
  setInt(general("TDB_Period_E"), r.TDB_Period_E);
  setInt(general("TDB_TargetCalcNum"), r.TDB_TargetCalcNum);
  // Unlike the other paths, an absent folder does not keep the caller's value but falls back to
  // the default, resolved against this case file's folder.
  if (std::string v = general("OBS_Folder"); !v.empty()) {
    r.OBS_Folder = MakeAbsolutePath(v, folder);
  } else {
    r.OBS_Folder = MakeAbsolutePath(kDefaultObsFolder, folder);
  }
  setText(general("YMax2_Site_Label"), r.YMax2_Site_Label);

  if (std::string v = option("Z0"); !v.empty())
    SetCaseRoughness(r, ParseLeadingReal(v).value_or(0.0), table);
  setInt(option("L"), r.L);
  setFlag(option("is_Consider_SigmaP"), r.is_Consider_SigmaP);
  setReal(option("GammaE"), r.GammaE);
  setReal(option("MovingAvarageRange"), r.MovingAvarageRange);

  if (!ReadTyphoonList(file, r.TDB_List, error)) return false;
  // Has to follow both angle reads, because it works on the base point they fill.
  DeriveBasePoint(r.BaseSite);
  c = std::move(r);
  return true;
}

}  // namespace tg::gui
