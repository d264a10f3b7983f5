/*
 * Turns the namelist text of the parameter database into WvParameterSet records: the index gives
 * the groups of both cyclone kinds, a data file gives the parameters of one event. Both readers
 * empty the caller's object, parse into a local one and move it over only when the checker reports
 * no fault at the end. Single reads are therefore mostly not tested where they happen, as the
 * checker keeps the fault until Result is asked. The small helpers convert number lists, angles,
 * choices and period times for both readers.
 */
#include "tools/obstoseries/core/surf_parameter_db.h"

#include <cmath>
#include <limits>
#include <optional>

#include <fmt/format.h>

#include "gui/foundation/core/kit/namelist.h"
#include "gui/foundation/core/kit/paths.h"

namespace tg::obs {

namespace {

// Up to `count` whole numbers of one value into `out`; the rest keep their
// values. Nothing when the key is absent; the fault kept when a part is no
// whole number.
template <std::size_t N>
void ReadInts(gui::CheckedNamelist& file, std::string_view group, const std::string& key,
              int (&out)[N]) {
  const std::optional<std::string> v = file.Value(group, key, gui::Need::Optional);
  if (!v) return;
  std::vector<std::string> parts;
  gui::SplitValueList(parts, *v, " ");
  const std::size_t line = file.LineOf(group, key);
  // Parts beyond N are ignored, and a shorter list leaves the tail alone: three numbers read into
  // a five-element period set year, month and day, while hour and minute stay as they were.
  for (std::size_t i = 0; i < parts.size() && i < N; ++i) {
    if (const auto n = file.ParseInt(parts[i], key, line)) out[i] = *n;
  }
}

// Up to three finite reals (degrees, minutes, seconds) into `dms`; true when
// the key was there.
bool ReadDms(gui::CheckedNamelist& file, std::string_view group, const std::string& key,
             double (&dms)[3]) {
  const auto read = file.Reals(group, key, 3, false, gui::Need::Optional);
  if (!read) return false;
  for (std::size_t i = 0; i < read->size(); ++i) dms[i] = (*read)[i];
  return true;
}

// A choice written from 1: the file's number minus 1.
void ReadChoice(gui::CheckedNamelist& file, std::string_view group, const std::string& key,
                int& member) {
  // Starting from member + 1 lets an absent key give the default back: a default of 1 becomes 2
  // and returns to 1. A 1 in the file becomes 0, and a 0 becomes -1, which the callers may have to
  // raise.
  int32_t n = member + 1;
  file.Int(group, key, n);
  member = n - 1;
}

// Degrees, minutes and seconds to decimal degrees: 35, 30, 36 gives 35 + 0.5 + 0.01 = 35.51.
double Decimal(const double (&dms)[3]) { return dms[0] + dms[1] / 60.0 + dms[2] / 3600.0; }

// The time of a period when its five numbers form an existing calendar time.
gui::SystemTime PeriodTime(const int (&p)[5]) {
  // The range test has to come before the casts to uint16_t, which would wrap: 65540 would turn
  // into 4 and could pass for a real month.
  for (int v : p) {
    if (v < 0 || v > 9999) return {};
  }
  gui::SystemTime t;
  t.year = static_cast<uint16_t>(p[0]);
  t.month = static_cast<uint16_t>(p[1]);
  t.day = static_cast<uint16_t>(p[2]);
  t.hour = static_cast<uint16_t>(p[3]);
  t.minute = static_cast<uint16_t>(p[4]);
  // Numbers that form no existing time give the all-zero time, which stands for "not set", and the
  // file is not refused for them.
  const std::optional<double> value = gui::NormalizeSystemTime(t);
  if (!value) return {};
  return gui::DateToSystemTime(gui::DateTime{*value, true}).value_or(gui::SystemTime{});
}

}  // namespace

bool ReadWvParameterIndex(const std::string& path, SurfParameterDb& db, gui::ErrorSlot error) {
  db = SurfParameterDb();
  gui::CheckedNamelist file;
  if (!file.Open(path)) return file.Result(error);
  // Filled apart from `db`, so that a fault found late in the file cannot leave the caller with
  // half an index.
  SurfParameterDb d;
  const gui::FolderAndFileName parts = gui::SplitFolderAndFileName(path);
  d.m_folder = parts.folder;
  d.m_fileName = parts.fileName;
  file.Text("File_Ver", "Version", d.m_version);
  file.RequireGroup("General");
  constexpr const char* countKeys[2] = {"TC_Num", "EC_Num"};
  constexpr const char* groups[2] = {"TC_Parameters", "EC_Parameters"};
  for (int k = 0; k < 2; ++k) {
    int32_t n = 0;
    file.Int("General", countKeys[k], n, gui::Between(0, kMaxWvGroups));
    // Resized only while no fault is kept, so a count outside its limits never decides how much
    // memory is taken.
    if (file.Ok()) d.m_kinds[k].resize(static_cast<std::size_t>(n));
  }
  // The Ok() tests in both loops end the reading at the first faulty group instead of going
  // through the rest of a long index.
  for (int k = 0; k < 2 && file.Ok(); ++k) {
    for (std::size_t i = 0; i < d.m_kinds[k].size() && file.Ok(); ++i) {
      WvParameterSet& s = d.m_kinds[k][i].m_set;
      // The file numbers its groups from 1, so element 0 is read from "Group(1).".
      const std::string prefix = fmt::format("Group({}).", i + 1);
      const char* g = groups[k];
      file.Text(g, prefix + "Description", s.m_description);
      std::string v;
      file.Text(g, prefix + "Path", v);
      if (!v.empty()) s.m_path = gui::MakeAbsolutePath(v, d.m_folder);
      // Every group the count announces names itself: a missing ID means
      // the count and the groups disagree.
      file.Text(g, prefix + "ID", s.m_groupId, gui::Need::Required);
      file.Text(g, prefix + "Name", s.m_groupName);
      file.Int(g, prefix + "SRC_ID", s.m_sourceId);
      ReadChoice(file, g, prefix + "GCS", s.m_gcsChoice);
      // A GCS of 0 in the file has become -1 here and is raised to 0. ReadWvParameterFile does not
      // raise its choices, so there a -1 can remain.
      s.m_gcsChoice = std::max(0, s.m_gcsChoice);
      ReadInts(file, g, prefix + "Period_Beginning", s.m_periodBeginning);
      ReadInts(file, g, prefix + "Period_End", s.m_periodEnd);
      ReadChoice(file, g, prefix + "Range_Bin_unit", s.m_rangeBinUnitChoice);
      s.m_rangeBinUnitChoice = std::max(0, s.m_rangeBinUnitChoice);
      file.Real(g, prefix + "Range_Bin", s.m_rangeBin);
      // The entries hold references into `s`, so the loop below writes straight into the group's
      // set.
      struct Range {
        const char* key;
        double (&dms)[3];
        double& decimal;
      } ranges[] = {{"Range_X1", s.m_x1, s.m_x1Degrees},
                    {"Range_X2", s.m_x2, s.m_x2Degrees},
                    {"Range_Y1", s.m_y1, s.m_y1Degrees},
                    {"Range_Y2", s.m_y2, s.m_y2Degrees}};
      for (Range& r : ranges) {
        // The decimal value is computed only when the range was read; otherwise it keeps its
        // default of 0.
        if (ReadDms(file, g, prefix + r.key, r.dms)) r.decimal = Decimal(r.dms);
      }
      // Only the decimal values change places; the degree, minute and second arrays keep the
      // file's order. With Y1 = 40 and Y2 = 30, m_y1Degrees becomes 30 while m_y1 still holds 40.
      if (s.m_y2Degrees < s.m_y1Degrees) std::swap(s.m_y1Degrees, s.m_y2Degrees);
      if (s.m_x2Degrees < s.m_x1Degrees) std::swap(s.m_x1Degrees, s.m_x2Degrees);
    }
  }
  if (!file.Result(error)) return false;
  db = std::move(d);
  return true;
}

bool ReadWvParameterFile(const std::string& path, WvParameterSet& set, gui::ErrorSlot error) {
  set = WvParameterSet();
  gui::CheckedNamelist file;
  if (!file.Open(path)) return file.Result(error);
  WvParameterSet s;
  constexpr const char* g = "WV_Parameters";
  file.Text("File_Ver", "Version", s.m_version);
  file.RequireGroup(g);
  struct Text {
    const char* key;
    std::string& field;
  } texts[] = {{"Description", s.m_description}, {"Origin_ID", s.m_originId},
               {"Group_ID", s.m_groupId},        {"Group_Name", s.m_groupName},
               {"Event_ID", s.m_eventId},        {"Event_Name", s.m_eventName}};
  for (Text& t : texts) file.Text(g, t.key, t.field);
  ReadChoice(file, g, "Wind_speed_21", s.m_windSpeedChoice);
  file.Int(g, "SRC_ID", s.m_sourceId);
  ReadChoice(file, g, "GCS", s.m_gcsChoice);
  ReadChoice(file, g, "Period_Bin_21", s.m_periodBinUnitChoice);
  file.Int(g, "Period_Bin", s.m_periodBin);
  ReadInts(file, g, "Period_Beginning", s.m_periodBeginning);
  ReadInts(file, g, "Period_End", s.m_periodEnd);
  ReadChoice(file, g, "Range_Bin_21", s.m_rangeBinUnitChoice);
  file.Real(g, "Range_Bin", s.m_rangeBin);
  ReadDms(file, g, "Range_X1", s.m_x1);
  ReadDms(file, g, "Range_X2", s.m_x2);
  ReadDms(file, g, "Range_Y1", s.m_y1);
  ReadDms(file, g, "Range_Y2", s.m_y2);
  if (file.HasKey(g, "Height")) {
    if (const auto heights = file.Reals(g, "Height", kMaxWvHeights, false, gui::Need::Optional))
      s.m_heights = *heights;
  }
  const gui::ValueLimits count = gui::Between(0, std::numeric_limits<int32_t>::max());
  file.Int(g, "X_Num", s.m_xNum, count);
  file.Int(g, "Y_Num", s.m_yNum, count);
  file.Int(g, "T_Num", s.m_tNum, count);
  // The derived values below are computed only from input that passed whole, and `set` stays at
  // its defaults when this returns false.
  if (!file.Result(error)) return false;

  s.m_beginning = PeriodTime(s.m_periodBeginning);
  s.m_end = PeriodTime(s.m_periodEnd);
  // The choice is the power of 60 to divide by: 0, 1 and 2 give 1, 60 and 3600. A Range_Bin of 10
  // with choice 1 is 10 / 60, about 0.167 degrees.
  s.m_rangeBinDegrees = s.m_rangeBin / std::pow(60.0, s.m_rangeBinUnitChoice);
  s.m_y1Degrees = Decimal(s.m_y1);
  s.m_y2Degrees = Decimal(s.m_y2);
  s.m_x1Degrees = Decimal(s.m_x1);
  s.m_x2Degrees = Decimal(s.m_x2);
  set = std::move(s);
  return true;
}

}  // namespace tg::obs
