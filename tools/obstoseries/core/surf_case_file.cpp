#include "tools/obstoseries/core/surf_case_file.h"

#include <iconv.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <set>

#include <fmt/format.h>

#include "common/paths.h"
#include "common/text.h"
#include "gui/foundation/core/kit/file_writer.h"
#include "gui/foundation/core/kit/namelist.h"
#include "gui/foundation/core/kit/paths.h"
#include "tools/obstoseries/core/obs_settings_file.h"

namespace tg::obs {

namespace {

std::string LowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

int LeadingInt(std::string_view text) { return gui::ParseLeadingInt(text).value_or(0); }
double LeadingReal(std::string_view text) { return gui::ParseLeadingReal(text).value_or(0.0); }

// Degrees, minutes and seconds from "d m s"; missing parts stay.
// The time of five numbers when they form an existing calendar time.
std::optional<gui::SystemTime> ParseRowDate(const std::vector<std::string>& p, std::size_t first) {
  const int year = LeadingInt(p[first]), month = LeadingInt(p[first + 1]),
            day = LeadingInt(p[first + 2]), hour = LeadingInt(p[first + 3]),
            minute = LeadingInt(p[first + 4]);
  if (year < 100 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 ||
      minute < 0 || minute > 59) {
    return std::nullopt;
  }
  const gui::DateTime date = gui::MakeDate(year, month, day, hour, minute);
  if (!date.valid) return std::nullopt;
  const std::optional<gui::SystemTime> time = gui::DateToSystemTime(date);
  if (!time || time->year != year || time->month != month || time->day != day ||
      time->hour != hour || time->minute != minute) {
    return std::nullopt;
  }
  return time;
}

// The fields of a row cut at commas outside double quotes, trimmed and
// stripped of the quotes around them; empty fields keep their place.
std::vector<std::string> SplitRowFields(std::string_view row) {
  std::vector<std::string> fields;
  if (tg::trim(row).empty()) return fields;
  std::string field;
  bool quoted = false;
  auto finish = [&] {
    std::string f = tg::trim(field);
    if (f.size() >= 2 && f.front() == '"' && f.back() == '"') f = f.substr(1, f.size() - 2);
    fields.push_back(std::move(f));
    field.clear();
  };
  for (char c : row) {
    if (c == '"') quoted = !quoted;
    if (c == ',' && !quoted) {
      finish();
    } else {
      field += c;
    }
  }
  finish();
  return fields;
}

std::string FormatDegrees(double v) { return gui::FormatReal(0, true, v); }
std::string FormatSeconds(double v) { return gui::FormatReal(8, false, v); }

std::string FormatRowDate(const gui::SystemTime& t) {
  int y = -1, mo = -1, d = -1, h = -1, mi = -1;
  if (gui::NormalizeSystemTime(t)) {
    y = t.year;
    mo = t.month;
    d = t.day;
    h = t.hour;
    mi = t.minute;
  }
  return fmt::format("{:04d}, {:02d}, {:02d}, {:02d}, {:02d}", y, mo, d, h, mi);
}

std::string AreaPrefix(int kind, int area) { return fmt::format("WVDB({}).Area({}).", kind, area); }

// A key as the namelist reader compares it: lower case, no blanks, '%' as '.'.
std::string KeyOf(std::string_view line) {
  const std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return {};
  std::string key;
  for (char c : line.substr(0, eq)) {
    if (c == ' ' || c == '\t') continue;
    key += c == '%' ? '.' : c;
  }
  return LowerAscii(key);
}

// UTF-8 text to code page 932; empty when a character has no code there.
std::optional<std::string> EncodeCp932(std::string_view utf8) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string in(utf8), out(utf8.size() * 2 + 4, '\0');
  char* inp = in.data();
  char* outp = out.data();
  std::size_t inLeft = in.size(), outLeft = out.size();
  const std::size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
  iconv_close(cd);
  if (r == static_cast<std::size_t>(-1)) return std::nullopt;
  out.resize(out.size() - outLeft);
  return out;
}

// The list value of a key as written, its continuation lines included: the
// namelist lookup joins them but trims the quotes of the outer items, which
// would glue a quoted empty item to its neighbour. Empty when the key is absent.
std::string ReadListValue(gui::NamelistFile& file, std::string_view group, std::string_view key) {
  if (gui::ReadNamelistValue(file, group, key).empty()) return {};
  const std::vector<std::string>& lines = file.Lines();
  std::size_t i = file.Position();
  if (i == 0 || i > lines.size()) return {};
  std::string line = lines[i - 1];
  if (!gui::StripNamelistLine(line) || line.find('=') == std::string::npos) return {};
  std::string value = line.substr(line.find('=') + 1);
  for (; i < lines.size(); ++i) {
    line = lines[i];
    const std::string t = tg::trim(line);
    if (!t.empty() && (t.front() == '&' || t.front() == '/')) break;
    if (!gui::StripNamelistLine(line)) continue;
    if (line.find('=') != std::string::npos) break;
    value += "," + line;
  }
  return value;
}

// Items of a list value cut at commas outside quotes: a quoted item loses its
// quotes and keeps its place even when empty; an unquoted empty piece is
// dropped.
std::vector<std::string> SplitListItems(std::string_view value) {
  std::vector<std::string> items;
  std::string piece;
  char quote = 0;
  bool quoted = false;
  auto finish = [&] {
    const std::string t = tg::trim(piece);
    if (quoted || !t.empty()) items.push_back(quoted ? piece : t);
    piece.clear();
    quoted = false;
  };
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (quote != 0) {
      if (c == quote && i + 1 < value.size() && value[i + 1] == quote) {
        piece += c;  // a doubled quote stands for one
        ++i;
      } else if (c == quote) {
        quote = 0;
      } else {
        piece += c;
      }
    } else if (c == '\'' || c == '"') {
      if (!quoted) piece.clear();  // blanks before the opening quote
      quote = c;
      quoted = true;
    } else if (c == ',') {
      finish();
    } else if (!quoted) {
      piece += c;
    }
  }
  finish();
  return items;
}

enum class CaseGroup { none, general, wvdb, tdbList, other };

CaseGroup GroupOfLine(std::string_view trimmed) {
  std::string name = LowerAscii(tg::trim(trimmed.substr(1)));
  const std::size_t end = name.find_first_of(" \t!,");
  if (end != std::string::npos) name.resize(end);
  if (name == "general") return CaseGroup::general;
  if (name == "wvdb_parameters") return CaseGroup::wvdb;
  // The reader takes any group line holding the name as the typhoon list.
  if (LowerAscii(trimmed).find("tdb_list") != std::string::npos) return CaseGroup::tdbList;
  return CaseGroup::other;
}

// One typhoon row as the writer prints it, numbered `number`.
std::string FormatTyphoonRow(int number, const SurfTyphoonEntry& e) {
  return fmt::format("{}, {}, {}, {}, {}, {}, {}, {}, \"{}\"", number, e.m_target != 0 ? 1 : 0,
                     e.m_tyText, FormatRowDate(e.m_occurrence), FormatRowDate(e.m_extinction),
                     FormatRowDate(e.m_closest), e.m_routeNum, FormatSeconds(e.m_pc),
                     e.m_obsFiles.empty() ? std::string() : e.m_obsFiles.front());
}

// What a line of a case file is to the writer.
struct LineRole {
  enum Kind { kOther, kKey, kContinuation, kRow } kind = kOther;
  std::string key;  // the key of a key or continuation line (lower case)
  int row = -1;     // the row's position in the typhoon list
  // The group that ends just before this line: at its '/' line, or at an
  // '&' line that opens the next group without one.
  CaseGroup closes = CaseGroup::none;
};

struct CaseWalk {
  std::vector<LineRole> roles;
  CaseGroup openAtEnd = CaseGroup::none;  // a group the file leaves open
  bool hasList = false;                   // the file has a typhoon list
};

// Walks the lines of a case file as the reader sees them: the groups
// General and WVDB_Parameters key by key (a line without '=' continues the
// key before it), the first TDB_List group row by row, everything else as
// foreign text.
CaseWalk WalkCaseLines(const std::vector<std::string>& lines) {
  CaseWalk walk;
  walk.roles.resize(lines.size());
  CaseGroup group = CaseGroup::none;
  std::string lastKey;
  int rows = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string t = tg::trim(lines[i]);
    LineRole& role = walk.roles[i];
    if (!t.empty() && t.front() == '&') {
      role.closes = group;
      group = GroupOfLine(t);
      if (group == CaseGroup::tdbList) {
        // Only the first typhoon list is read.
        if (walk.hasList) group = CaseGroup::other;
        walk.hasList = true;
      }
      lastKey.clear();
      continue;
    }
    if (group == CaseGroup::none) continue;
    if (!t.empty() && t.front() == '/') {
      role.closes = group;
      group = CaseGroup::none;
      continue;
    }
    if (group == CaseGroup::other) continue;
    if (group == CaseGroup::tdbList) {
      if (!t.empty() && t.front() == '!') continue;
      role.kind = LineRole::kRow;
      role.row = rows++;
      continue;
    }
    if (t.empty() || t.front() == '!') continue;
    if (t.find('=') != std::string::npos) {
      lastKey = KeyOf(t);
      role.kind = LineRole::kKey;
      role.key = lastKey;
    } else if (!lastKey.empty()) {
      role.kind = LineRole::kContinuation;
      role.key = lastKey;
    }
  }
  walk.openAtEnd = group;
  return walk;
}

// The keys of General and WVDB_Parameters whose values differ between the
// file as read (`before`) and the record to write. `fileCaseName` is the
// file's CaseName, empty when it has none; a file without CaseName or
// TDB_DataNum (which the reader does not use) does not get one.
std::vector<std::string> ChangedKeys(const SurfCaseData& before, const SurfCaseData& data,
                                     const std::string& fileCaseName, bool fileHasDataNum) {
  std::vector<std::string> keys;
  auto check = [&](bool changed, const std::string& key) {
    if (changed) keys.push_back(key);
  };
  auto dms = [](const double(&a)[3], const double(&b)[3]) {
    return !std::equal(std::begin(a), std::end(a), std::begin(b));
  };
  // Case labels are matched without regard to case.
  check(!fileCaseName.empty() && !tg::iequals(fileCaseName, data.m_label), "casename");
  check(before.m_description != data.m_description, "description");
  check(dms(before.m_baseLatitude, data.m_baseLatitude), "base_latitude");
  check(dms(before.m_baseLongitude, data.m_baseLongitude), "base_longitude");
  check(before.m_height != data.m_height, "height");
  check(before.m_periodStart != data.m_periodStart, "period_s");
  check(before.m_periodEnd != data.m_periodEnd, "period_e");
  check(fileHasDataNum && before.m_typhoons.size() != data.m_typhoons.size(), "tdb_datanum");
  check(before.m_targetCalcNum != data.m_targetCalcNum, "tdb_targetcalcnum");
  check(before.m_tdbFolder != data.m_tdbFolder, "tdb_folder");
  check(before.m_obsFolder != data.m_obsFolder, "obs_folder");
  check(before.m_averagingTimeModification != data.m_averagingTimeModification,
        "averaging_time_modification");
  check(before.m_effectOfLocalTopography != data.m_effectOfLocalTopography,
        "effect_of_local_topography");
  check(before.m_designSiteListFile != data.m_designSiteListFile, "designsite_list_file");
  for (int k = 1; k <= kSurfCycloneKinds; ++k) {
    for (int a = 1; a <= kSurfAreas; ++a) {
      const SurfAreaSelection& was = before.m_areas[k - 1][a - 1];
      const SurfAreaSelection& now = data.m_areas[k - 1][a - 1];
      const std::string prefix = LowerAscii(AreaPrefix(k, a));
      check(was.m_extractGroupIds.size() != now.m_extractGroupIds.size(), prefix + "extractnum");
      check(was.m_selectGroupId != now.m_selectGroupId, prefix + "selectgroupid");
      check(was.m_extractGroupIds != now.m_extractGroupIds, prefix + "extractgroupid");
    }
  }
  return keys;
}

// Whether row `i` of the file must be rewritten: a field the writer prints
// differs. File names are compared without regard to case, as the reader
// lower-cases the rows and the sibling's file system ignores case.
bool RowChanged(const SurfTyphoonEntry& was, const SurfTyphoonEntry& now) {
  SurfTyphoonEntry a = was, b = now;
  const std::string fileA = a.m_obsFiles.empty() ? std::string() : a.m_obsFiles.front();
  const std::string fileB = b.m_obsFiles.empty() ? std::string() : b.m_obsFiles.front();
  a.m_obsFiles = b.m_obsFiles = std::vector<std::string>(1);
  return !tg::iequals(fileA, fileB) || FormatTyphoonRow(1, a) != FormatTyphoonRow(1, b);
}

// A file's lines with their own ends, so that unchanged lines keep their bytes.
struct RawLine {
  std::string bytes;  // without the line end
  std::string end;    // "\r\n", "\n" or "" (the last line)
};

std::vector<RawLine> SplitRawLines(std::string_view bytes) {
  std::vector<RawLine> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t nl = bytes.find('\n', start);
    RawLine line;
    if (nl == std::string_view::npos) {
      line.bytes = std::string(bytes.substr(start));
      start = bytes.size();
    } else {
      std::size_t stop = nl;
      if (stop > start && bytes[stop - 1] == '\r') --stop;
      line.bytes = std::string(bytes.substr(start, stop - start));
      line.end = std::string(bytes.substr(stop, nl + 1 - stop));
      start = nl + 1;
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

// Rewrites the existing case file `old` (at `path`) for `data`: only the
// lines whose values change are replaced by the writer's lines; rows the
// record adds go before the end of the typhoon list, rows it lacks are
// dropped. Every other line keeps its bytes (encoding, byte-order mark and
// line end included). Nothing when the file cannot be read again or a new
// line cannot be encoded in the file's code page.
std::optional<std::string> PatchCaseFile(const std::string& old, const std::string& path,
                                         const SurfCaseData& data) {
  SurfCaseData before = data;  // keys the file lacks keep the record's values
  if (!ReadSurfCaseFile(path, before, {})) return std::nullopt;
  std::string fileCaseName;
  bool fileHasDataNum = false;
  if (gui::NamelistFile file; file.Open(path)) {
    fileCaseName = gui::ReadNamelistValue(file, "General", "CaseName");
    fileHasDataNum = !gui::ReadNamelistValue(file, "General", "TDB_DataNum").empty();
  }

  const bool cp932 = !tg::is_valid_utf8(old);
  const std::string newline = gui::DetectLineEnd(old) == gui::LineEnd::crlf ? "\r\n" : "\n";
  static constexpr std::string_view kBom = "\xEF\xBB\xBF";
  const bool bom = old.starts_with(kBom);
  const std::vector<RawLine> raw =
      SplitRawLines(std::string_view(old).substr(bom ? kBom.size() : 0));
  std::vector<std::string> text;
  for (const RawLine& line : raw) text.push_back(cp932 ? tg::decode_cp932(line.bytes) : line.bytes);
  const CaseWalk walk = WalkCaseLines(text);

  // The writer's lines of every key (continuations included) and row.
  const std::vector<std::string> written =
      tg::split_lines(FormatSurfCaseFile(data, gui::SplitFolderAndFileName(path).folder));
  const CaseWalk writtenWalk = WalkCaseLines(written);
  std::map<std::string, std::vector<std::string>> keyLines;
  std::vector<std::string> rowLines;
  for (std::size_t i = 0; i < written.size(); ++i) {
    const LineRole& role = writtenWalk.roles[i];
    if (role.kind == LineRole::kKey || role.kind == LineRole::kContinuation)
      keyLines[role.key].push_back(written[i]);
    if (role.kind == LineRole::kRow) rowLines.push_back(written[i]);
  }
  const std::vector<std::string> changed = ChangedKeys(before, data, fileCaseName, fileHasDataNum);
  std::set<std::string> pending(changed.begin(), changed.end());  // not yet written
  std::set<std::string> replaced;

  std::string out(bom ? kBom : std::string_view());
  bool unencodable = false;
  auto emit = [&](const std::string& line, std::string_view end) {
    if (cp932) {
      const std::optional<std::string> encoded = EncodeCp932(line);
      if (!encoded) unencodable = true;
      out += encoded.value_or(std::string());
    } else {
      out += line;
    }
    out += end;
  };
  const std::size_t fileRows = before.m_typhoons.size();
  const std::size_t rows = data.m_typhoons.size();
  // Before a group ends: the rows the record adds, or the changed keys the
  // group did not hold.
  auto closeGroup = [&](CaseGroup group) {
    if (group == CaseGroup::tdbList) {
      for (std::size_t r = fileRows; r < rows; ++r) emit(rowLines[r], newline);
    } else if (group == CaseGroup::general || group == CaseGroup::wvdb) {
      const bool wvdb = group == CaseGroup::wvdb;
      for (auto it = pending.begin(); it != pending.end();) {
        if (it->starts_with("wvdb(") != wvdb) {
          ++it;
          continue;
        }
        for (const std::string& line : keyLines[*it]) emit(line, newline);
        it = pending.erase(it);
      }
    }
  };

  for (std::size_t i = 0; i < raw.size(); ++i) {
    const LineRole& role = walk.roles[i];
    closeGroup(role.closes);
    if (role.kind == LineRole::kKey && pending.count(role.key) != 0) {
      // The key's new lines take the place of its first line and its end.
      const std::vector<std::string>& lines = keyLines[role.key];
      for (std::size_t k = 0; k < lines.size(); ++k)
        emit(lines[k], k + 1 < lines.size() ? std::string_view(newline) : raw[i].end);
      pending.erase(role.key);
      replaced.insert(role.key);
      continue;
    }
    if (role.kind != LineRole::kRow && replaced.count(role.key) != 0) continue;
    if (role.kind == LineRole::kRow) {
      const auto r = static_cast<std::size_t>(role.row);
      if (r >= rows) continue;
      if (RowChanged(before.m_typhoons[r], data.m_typhoons[r])) {
        emit(rowLines[r], raw[i].end);
        continue;
      }
    }
    out += raw[i].bytes;
    out += raw[i].end;
  }
  if (walk.openAtEnd != CaseGroup::none) {
    if (!out.empty() && !out.ends_with('\n')) out += newline;
    closeGroup(walk.openAtEnd);
  }
  if (!walk.hasList && rows > 0) {
    // A file without a typhoon list gets the writer's at its end.
    if (!out.empty() && !out.ends_with('\n')) out += newline;
    emit("&TDB_List", newline);
    for (const std::string& line : rowLines) emit(line, newline);
    emit("/", newline);
  }
  if (unencodable) return std::nullopt;
  return out;
}

}  // namespace

bool IsSafeSurfName(std::string_view name) {
  return tg::is_safe_name_part(name) && gui::IsValidPathText(name);
}

int SurfTyphoonYear(int tyNumber) {
  const int y = tyNumber / 100;
  return y <= 40 ? 2000 + y : 1900 + y;
}

SurfTyphoonEntry ParseSurfTyphoonRow(std::string_view row, gui::CheckedNamelist* check,
                                     std::size_t line) {
  SurfTyphoonEntry e;
  const std::vector<std::string> p = SplitRowFields(row);
  const std::size_t n = p.size();
  if (check != nullptr) {
    // A row ends after a whole column group: the TyID, a date or a later
    // column. Numbers must be whole (target, dates, route) or finite (PC);
    // an empty field keeps the default, and -1 dates are the mark of "not set".
    if (n != 0 && (n < 3 || (n > 3 && n < 8) || (n > 8 && n < 13) || (n > 13 && n < 18)))
      check->Fail(
          fmt::format("the typhoon row holds {} fields: it is cut inside a column group", n), line);
    static constexpr const char* kDates[] = {"Occurrence", "Extinction", "Closest"};
    for (std::size_t i = 1; i < n && i < 20 && check->Ok(); ++i) {
      if (i == 2 || p[i].empty()) continue;
      const std::string what =
          i == 1    ? std::string("Target")
          : i < 18  ? fmt::format("{} field {}", kDates[(i - 3) / 5], (i - 3) % 5 + 1)
          : i == 18 ? std::string("RouteNum")
                    : std::string("PC");
      if (i == 19)
        check->ParseReal(p[i], what, line);
      else
        check->ParseInt(p[i], what, line);
    }
    if (!check->Ok()) return e;
  }
  if (n > 1) e.m_target = LeadingInt(p[1]) == 1 ? 1 : 0;
  if (n > 2) {
    e.m_tyText = p[2];
    e.m_tyNumber = LeadingInt(p[2]);
    e.m_year = SurfTyphoonYear(e.m_tyNumber);
    e.m_number = e.m_tyNumber % 100;
  }
  if (n > 7) e.m_occurrence = ParseRowDate(p, 3).value_or(gui::SystemTime{});
  if (n > 12) e.m_extinction = ParseRowDate(p, 8).value_or(gui::SystemTime{});
  if (n > 17) e.m_closest = ParseRowDate(p, 13).value_or(gui::SystemTime{});
  if (n > 18) e.m_routeNum = LeadingInt(p[18]);
  if (n > 19) e.m_pc = LeadingReal(p[19]);
  if (n > 20) e.m_obsFiles[0] = p[20];
  return e;
}

bool ReadSurfCaseFile(const std::string& path, SurfCaseData& data,
                      const std::vector<gui::RoughnessClass>& roughnessClasses,
                      gui::ErrorSlot error) {
  gui::CheckedNamelist file;
  if (!file.Open(path)) return file.Result(error);
  SurfCaseData d = data;
  const std::string base = gui::SplitFolderAndFileName(path).folder;
  auto value = [&](std::string_view group, std::string_view key) {
    return file.Value(group, key, gui::Need::Optional).value_or(std::string());
  };
  // Degrees, minutes and seconds: up to three finite numbers.
  auto dms = [&](std::string_view key, double(&parts)[3], double& decimal) {
    const auto read = file.Reals("General", key, 3, false, gui::Need::Optional);
    if (!read || read->empty()) return;
    for (std::size_t i = 0; i < read->size(); ++i) parts[i] = (*read)[i];
    decimal = parts[0] + parts[1] / 60.0 + parts[2] / 3600.0;
  };
  auto logical = [&](std::string_view key, bool& member) { file.Logical("General", key, member); };
  auto absolute = [&](const std::string& v) { return gui::MakeAbsolutePath(v, base); };
  d.m_typhoons.clear();
  d.m_designSites.clear();

  std::string v;
  if (!(v = value("General", "Description")).empty()) d.m_description = v;
  dms("Base_Latitude", d.m_baseLatitude, d.m_latitude);
  dms("Base_Longitude", d.m_baseLongitude, d.m_longitude);
  file.Real("General", "Height", d.m_height);
  file.Int("General", "Period_S", d.m_periodStart);
  file.Int("General", "Period_E", d.m_periodEnd);
  file.Int("General", "TDB_TargetCalcNum", d.m_targetCalcNum);
  if (!(v = value("General", "TDB_Folder")).empty()) {
    d.m_tdbFolder = absolute(v);
    if (!d.m_tdbFolder.empty() && d.m_tdbFolder.back() != '/') d.m_tdbFolder += '/';
    d.m_routeFolder = d.m_tdbFolder + "RDSCt/";
  }
  v = value("General", "OBS_Folder");
  d.m_obsFolder = absolute(v.empty() ? std::string("../../../Library/AMeDAS_TS/") : v);
  logical("Averaging_time_modification", d.m_averagingTimeModification);
  logical("Effect_of_local_topography", d.m_effectOfLocalTopography);
  if (!(v = value("General", "DesignSite_list_file")).empty()) d.m_designSiteListFile = absolute(v);

  if (file.HasKey("Option", "Z0") && file.Ok()) {
    file.Real("Option", "Z0", d.m_z0, gui::Above(0.0));
    for (std::size_t i = 0; i < roughnessClasses.size(); ++i) {
      if (roughnessClasses[i].Z0 == d.m_z0) {
        d.m_roughnessClassIndex = static_cast<int>(i);
        d.m_roughnessClassName = roughnessClasses[i].Class;
        break;
      }
    }
  }

  for (int k = 1; k <= kSurfCycloneKinds; ++k) {
    for (int a = 1; a <= kSurfAreas; ++a) {
      SurfAreaSelection& area = d.m_areas[k - 1][a - 1];
      const std::string prefix = AreaPrefix(k, a);
      // A negative count reads as 0; nothing is sized from a larger one
      // than the tool holds.
      if (const std::string countKey = prefix + "ExtractNum";
          file.HasKey("WVDB_Parameters", countKey)) {
        int32_t n = 0;
        file.Int("WVDB_Parameters", countKey, n,
                 {-std::numeric_limits<double>::infinity(), double(kMaxSurfGroupIds)});
        if (file.Ok()) area.m_extractGroupIds.resize(static_cast<std::size_t>(std::max(0, n)));
      }
      if (!(v = value("WVDB_Parameters", prefix + "SelectGroupID")).empty()) {
        area.m_selectGroupId = v;
      }
      if (!file.Ok()) return file.Result(error);
      if (!(v = ReadListValue(file.File(), "WVDB_Parameters", prefix + "ExtractGroupID")).empty()) {
        const std::vector<std::string> pieces = SplitListItems(v);
        for (std::size_t i = 0; i < area.m_extractGroupIds.size() && i < pieces.size(); ++i) {
          if (!pieces[i].empty()) area.m_extractGroupIds[i] = pieces[i];
        }
      }
    }
  }

  if (!file.Ok()) return file.Result(error);

  // The typhoon list, line by line.
  bool entered = false;
  const std::vector<std::string>& lines = file.File().Lines();
  for (std::size_t at = 0; at < lines.size() && file.Ok(); ++at) {
    const std::string line = tg::trim(LowerAscii(lines[at]));
    if (!line.empty() && line.front() == '!') continue;
    if (!line.empty() && line.front() == '&') {
      if (entered) break;
      entered = line.find("tdb_list") != std::string::npos;
      continue;
    }
    if (!entered) continue;
    if (!line.empty() && line.front() == '/') break;
    SurfTyphoonEntry entry = ParseSurfTyphoonRow(line, &file, at + 1);
    entry.m_index = static_cast<int>(d.m_typhoons.size());
    d.m_typhoons.push_back(std::move(entry));
  }
  if (!file.Ok()) return file.Result(error);
  data = std::move(d);
  return true;
}

std::string FormatSurfCaseFile(const SurfCaseData& data, const std::string& baseFolder) {
  std::string out;
  auto relative = [&](const std::string& p) { return gui::MakeRelativePath(p, baseFolder); };
  out += "!=== TALVEN Surf Casefile ===\n\n";
  out += "&General\n";
  out += fmt::format("CaseName = '{}'\n", data.m_label);
  out += fmt::format("Description = '{}'\n\n", data.m_description);
  out += "! Basic settings\n";
  out += fmt::format("Base_Latitude = {} {} {}\n", FormatDegrees(data.m_baseLatitude[0]),
                     FormatDegrees(data.m_baseLatitude[1]), FormatSeconds(data.m_baseLatitude[2]));
  out +=
      fmt::format("Base_Longitude = {} {} {}\n", FormatDegrees(data.m_baseLongitude[0]),
                  FormatDegrees(data.m_baseLongitude[1]), FormatSeconds(data.m_baseLongitude[2]));
  out += fmt::format("Height = {}\n", FormatSeconds(data.m_height));
  out += fmt::format("Period_S = {}\nPeriod_E = {}\n", data.m_periodStart, data.m_periodEnd);
  out += fmt::format("TDB_DataNum = {}\nTDB_TargetCalcNum = {}\n", data.m_typhoons.size(),
                     data.m_targetCalcNum);
  out += fmt::format("TDB_Folder = '{}'\n", relative(data.m_tdbFolder));
  out += fmt::format("OBS_Folder = '{}'\n\n", relative(data.m_obsFolder));
  out += "! Prediction of wind speed\n";
  out += fmt::format("Averaging_time_modification = .{}.\n",
                     data.m_averagingTimeModification ? "true" : "false");
  out += fmt::format("Effect_of_local_topography = .{}.\n",
                     data.m_effectOfLocalTopography ? "true" : "false");
  out += fmt::format("DesignSite_list_file = '{}'\n", relative(data.m_designSiteListFile));
  out += "/\n\n";
  gui::WriteNamelistGroup(out, "WVDB_Parameters");
  out += "! [WVDB(1):Tropical Cyclone, (2):Extratropical Cyclone]\n";
  out += "! [Area(1):Narrow area, (2):Wide area]\n";
  for (int k = 1; k <= kSurfCycloneKinds; ++k) {
    for (int a = 1; a <= kSurfAreas; ++a) {
      const SurfAreaSelection& area = data.m_areas[k - 1][a - 1];
      const std::string prefix = AreaPrefix(k, a);
      out += fmt::format("{}ExtractNum = {},\n", prefix, area.m_extractGroupIds.size());
      WriteNamelistStringItem(out, prefix + "SelectGroupID", {}, area.m_selectGroupId);
      WriteNamelistStringList(out, prefix + "ExtractGroupID", area.m_extractGroupIds);
    }
  }
  out += "/\n\n";
  out += "&TDB_List\n";
  out +=
      "! No, Target, TyID, Occurrence(YYYY,MM,DD,hh,mm), Extinction(YYYY,MM,DD,hh,mm), "
      "Closest(YYYY,MM,DD,hh,mm), RouteNum, PC, ObsFile\n";
  int row = 1;
  for (const SurfTyphoonEntry& e : data.m_typhoons) out += FormatTyphoonRow(row++, e) + "\n";
  out += "/\n";
  return out;
}

bool WriteSurfCaseFile(const std::string& path, const SurfCaseData& data) {
  const std::string found = tg::find_path(path);
  std::string old;
  if (!tg::read_file_bytes(found, old))
    return gui::WriteWholeFile(path,
                               FormatSurfCaseFile(data, gui::SplitFolderAndFileName(path).folder));
  const std::optional<std::string> text = PatchCaseFile(old, found, data);
  if (!text) return false;
  if (*text == old) return true;  // nothing changed: the file is not touched
  return gui::WriteWholeFile(found, *text);
}

}  // namespace tg::obs
