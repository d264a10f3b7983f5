#include "tools/obstoseries/core/surf_parameter_db.h"

#include <cmath>

#include <fmt/format.h>

#include "gui/foundation/core/kit/namelist.h"
#include "gui/foundation/core/kit/paths.h"

namespace tg::obs {

namespace {

int LeadingInt(std::string_view text) { return gui::ParseLeadingInt(text).value_or(0); }
double LeadingReal(std::string_view text) { return gui::ParseLeadingReal(text).value_or(0.0); }

std::vector<std::string> Numbers(std::string_view value) {
  std::vector<std::string> parts;
  gui::SplitValueList(parts, value, " ");
  return parts;
}

// Up to five integers into a period; the rest keep their values.
void ReadPeriod(std::string_view value, int (&period)[5]) {
  const std::vector<std::string> parts = Numbers(value);
  for (std::size_t i = 0; i < parts.size() && i < 5; ++i) period[i] = LeadingInt(parts[i]);
}

// Up to three reals into degrees, minutes and seconds.
void ReadDms(std::string_view value, double (&dms)[3]) {
  const std::vector<std::string> parts = Numbers(value);
  for (std::size_t i = 0; i < parts.size() && i < 3; ++i) dms[i] = LeadingReal(parts[i]);
}

double Decimal(const double (&dms)[3]) { return dms[0] + dms[1] / 60.0 + dms[2] / 3600.0; }

// The time of a period when its five numbers form an existing calendar time.
gui::SystemTime PeriodTime(const int (&p)[5]) {
  for (int v : p) {
    if (v < 0 || v > 9999) return {};
  }
  gui::SystemTime t;
  t.year = static_cast<uint16_t>(p[0]);
  t.month = static_cast<uint16_t>(p[1]);
  t.day = static_cast<uint16_t>(p[2]);
  t.hour = static_cast<uint16_t>(p[3]);
  t.minute = static_cast<uint16_t>(p[4]);
  const std::optional<double> value = gui::NormalizeSystemTime(t);
  if (!value) return {};
  return gui::DateToSystemTime(gui::DateTime{*value, true}).value_or(gui::SystemTime{});
}

}  // namespace

bool ReadWvParameterIndex(const std::string& path, SurfParameterDb& db) {
  db = SurfParameterDb();
  gui::NamelistFile file;
  if (!file.Open(path)) return false;
  SurfParameterDb d;
  const gui::FolderAndFileName parts = gui::SplitFolderAndFileName(path);
  d.m_folder = parts.folder;
  d.m_fileName = parts.fileName;
  auto value = [&](std::string_view group, std::string_view key) {
    return gui::ReadNamelistValue(file, group, key);
  };
  std::string v;
  if (!(v = value("File_Ver", "Version")).empty()) d.m_version = v;
  constexpr const char* countKeys[2] = {"TC_Num", "EC_Num"};
  constexpr const char* groups[2] = {"TC_Parameters", "EC_Parameters"};
  for (int k = 0; k < 2; ++k) {
    if ((v = value("General", countKeys[k])).empty()) continue;
    const int n = LeadingInt(v);
    if (n > kMaxWvGroups) return false;
    if (n >= 1) d.m_kinds[k].resize(static_cast<std::size_t>(n));
  }
  for (int k = 0; k < 2; ++k) {
    for (std::size_t i = 0; i < d.m_kinds[k].size(); ++i) {
      WvParameterSet& s = d.m_kinds[k][i].m_set;
      const std::string prefix = fmt::format("Group({}).", i + 1);
      auto key = [&](const char* name) { return value(groups[k], prefix + name); };
      if (!(v = key("Description")).empty()) s.m_description = v;
      if (!(v = key("Path")).empty()) s.m_path = gui::MakeAbsolutePath(v, d.m_folder);
      if (!(v = key("ID")).empty()) s.m_groupId = v;
      if (!(v = key("Name")).empty()) s.m_groupName = v;
      if (!(v = key("SRC_ID")).empty()) s.m_sourceId = LeadingInt(v);
      if (!(v = key("GCS")).empty()) s.m_gcsChoice = std::max(0, LeadingInt(v) - 1);
      if (!(v = key("Period_Beginning")).empty()) ReadPeriod(v, s.m_periodBeginning);
      if (!(v = key("Period_End")).empty()) ReadPeriod(v, s.m_periodEnd);
      if (!(v = key("Range_Bin_unit")).empty())
        s.m_rangeBinUnitChoice = std::max(0, LeadingInt(v) - 1);
      if (!(v = key("Range_Bin")).empty()) s.m_rangeBin = LeadingReal(v);
      struct Range {
        const char* key;
        double (&dms)[3];
        double& decimal;
      } ranges[] = {{"Range_X1", s.m_x1, s.m_x1Degrees},
                    {"Range_X2", s.m_x2, s.m_x2Degrees},
                    {"Range_Y1", s.m_y1, s.m_y1Degrees},
                    {"Range_Y2", s.m_y2, s.m_y2Degrees}};
      for (Range& r : ranges) {
        if ((v = key(r.key)).empty()) continue;
        ReadDms(v, r.dms);
        r.decimal = Decimal(r.dms);
      }
      if (s.m_y2Degrees < s.m_y1Degrees) std::swap(s.m_y1Degrees, s.m_y2Degrees);
      if (s.m_x2Degrees < s.m_x1Degrees) std::swap(s.m_x1Degrees, s.m_x2Degrees);
    }
  }
  db = std::move(d);
  return true;
}

bool ReadWvParameterFile(const std::string& path, WvParameterSet& set) {
  set = WvParameterSet();
  gui::NamelistFile file;
  if (!file.Open(path)) return false;
  WvParameterSet s;
  auto key = [&](const char* name) { return gui::ReadNamelistValue(file, "WV_Parameters", name); };
  std::string v;
  if (!(v = gui::ReadNamelistValue(file, "File_Ver", "Version")).empty()) s.m_version = v;
  struct Text {
    const char* key;
    std::string& field;
  } texts[] = {{"Description", s.m_description}, {"Origin_ID", s.m_originId},
               {"Group_ID", s.m_groupId},        {"Group_Name", s.m_groupName},
               {"Event_ID", s.m_eventId},        {"Event_Name", s.m_eventName}};
  for (Text& t : texts) {
    if (!(v = key(t.key)).empty()) t.field = v;
  }
  if (!(v = key("Wind_speed_21")).empty()) s.m_windSpeedChoice = LeadingInt(v) - 1;
  if (!(v = key("SRC_ID")).empty()) s.m_sourceId = LeadingInt(v);
  if (!(v = key("GCS")).empty()) s.m_gcsChoice = LeadingInt(v) - 1;
  if (!(v = key("Period_Bin_21")).empty()) s.m_periodBinUnitChoice = LeadingInt(v) - 1;
  if (!(v = key("Period_Bin")).empty()) s.m_periodBin = LeadingInt(v);
  if (!(v = key("Period_Beginning")).empty()) ReadPeriod(v, s.m_periodBeginning);
  if (!(v = key("Period_End")).empty()) ReadPeriod(v, s.m_periodEnd);
  if (!(v = key("Range_Bin_21")).empty()) s.m_rangeBinUnitChoice = LeadingInt(v) - 1;
  if (!(v = key("Range_Bin")).empty()) s.m_rangeBin = LeadingReal(v);
  if (!(v = key("Range_X1")).empty()) ReadDms(v, s.m_x1);
  if (!(v = key("Range_X2")).empty()) ReadDms(v, s.m_x2);
  if (!(v = key("Range_Y1")).empty()) ReadDms(v, s.m_y1);
  if (!(v = key("Range_Y2")).empty()) ReadDms(v, s.m_y2);
  if (!(v = key("Height")).empty()) {
    for (const std::string& h : Numbers(v)) s.m_heights.push_back(LeadingReal(h));
  }
  if (!(v = key("X_Num")).empty()) s.m_xNum = LeadingInt(v);
  if (!(v = key("Y_Num")).empty()) s.m_yNum = LeadingInt(v);
  if (!(v = key("T_Num")).empty()) s.m_tNum = LeadingInt(v);

  s.m_beginning = PeriodTime(s.m_periodBeginning);
  s.m_end = PeriodTime(s.m_periodEnd);
  s.m_rangeBinDegrees = s.m_rangeBin / std::pow(60.0, s.m_rangeBinUnitChoice);
  s.m_y1Degrees = Decimal(s.m_y1);
  s.m_y2Degrees = Decimal(s.m_y2);
  s.m_x1Degrees = Decimal(s.m_x1);
  s.m_x2Degrees = Decimal(s.m_x2);
  set = std::move(s);
  return true;
}

}  // namespace tg::obs
