// Station-history files: line 1 number and name, lines 2-4 free text, then
// one free-format record a line (year, month, day, latitude degrees and
// minutes, longitude degrees and minutes, height).
#include "common/station_history.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <vector>

#include <fmt/format.h>

#include "common/error_stop.h"
#include "common/free_format.h"
#include "common/paths.h"
#include "common/text.h"

namespace tg {
namespace {

struct StationRecord {
  int32_t yy = 0, mm = 0, dd = 0;
  double lat_deg = 0, lat_min = 0, lon_deg = 0, lon_min = 0, height = 0;
};

struct StationSlot {
  std::string name;
  std::vector<StationRecord> records;
};

struct GoiTables {
  std::vector<StationSlot> slots;
  std::array<int32_t, 1001> slot_of{};  // station number -> slot + 1, 0: not loaded
  std::map<int32_t, StationLoadFailure> failures;
  bool loaded = false;
};

GoiTables& tables() {
  static GoiTables t;
  return t;
}

// Line 1: the station number in the first 12 characters (or up to a comma
// within them, which is consumed; blanks ignored; the value is not used),
// then the name. False when the number field holds anything but a signed
// integer.
bool read_name_line(const std::string& line, std::string& name) {
  std::size_t end = line.size() < 12 ? line.size() : 12;
  std::size_t name_start = end;
  for (std::size_t i = 0; i < end; ++i) {
    if (line[i] == ',') {
      end = i;
      name_start = i + 1;
      break;
    }
  }
  bool digit_seen = false;
  bool sign_allowed = true;
  for (std::size_t i = 0; i < end; ++i) {
    const char c = line[i];
    if (c == ' ' || c == '\t') continue;
    if ((c == '+' || c == '-') && sign_allowed && !digit_seen) {
      sign_allowed = false;
      continue;
    }
    if (c < '0' || c > '9') return false;
    digit_seen = true;
    sign_allowed = false;
  }
  name = pad_columns(
      name_start < line.size() ? std::string_view(line).substr(name_start) : std::string_view(),
      25);
  return true;
}

// The record's date lies on the calendar (a year of four digits at most),
// its position on the globe and its height on the earth.
bool record_in_range(const StationRecord& r) {
  const double lat = r.lat_deg + r.lat_min / 60.0;
  const double lon = r.lon_deg + r.lon_min / 60.0;
  return r.yy >= 1 && r.yy <= 9999 && r.mm >= 1 && r.mm <= 12 && r.dd >= 1 && r.dd <= 31 &&
         lat >= -90.0 && lat <= 90.0 && lon >= -180.0 && lon <= 360.0 &&
         std::fabs(r.height) <= kGoiHeightLimit;
}

// Loads one station file into `slot`; false when the station stays unknown,
// with `failure` telling where reading stopped. A file without records loads
// (its name is known) and still fills `failure`.
bool load_station(const std::string& path, StationSlot& slot, StationLoadFailure& failure) {
  failure = StationLoadFailure{path, 0, 0};
  LineReader file;
  const auto fail = [&](int32_t status) {
    failure.line = std::max<int64_t>(1, int64_t(file.line_number()));
    failure.status = status;
    return false;
  };
  if (!file.open(path)) return fail(kReadEnd);
  std::string line;
  if (!file.next(line)) return fail(kReadEnd);
  if (!read_name_line(line, slot.name)) return fail(kReadBadValue);
  for (int i = 0; i < 3; ++i) {
    if (!file.next(line)) return fail(kReadEnd);
  }
  slot.records.clear();
  FreeReader reader(file);
  for (;;) {
    StationRecord r;
    const int st =
        reader.read_row(r.yy, r.mm, r.dd, r.lat_deg, r.lat_min, r.lon_deg, r.lon_min, r.height);
    if (st == kReadEnd) break;
    if (st != kReadOk) return fail(st);
    if (!record_in_range(r)) return fail(kReadBadValue);
    if (slot.records.size() >= std::size_t(kGoiMaxRecords)) {
      error_stop(kErrorInternal, 0, fmt::format("in goi j>{:12d}", kGoiMaxRecords));
    }
    slot.records.push_back(r);
  }
  if (slot.records.empty()) fail(kReadEnd);
  return true;
}

}  // namespace

std::string goi_station_file(const std::string& folder, int32_t station) {
  return fmt::format("{}{:03d}", trim(folder), station);
}

namespace {

// The station numbers 100..999 whose file stands in `folder`, ascending. The
// folder is listed once rather than probed for each of the 900 names.
std::vector<int32_t> stations_in_folder(const std::string& folder) {
  std::vector<int32_t> stations;
  const std::string key = trim(folder);
  if (!key.empty() && key.back() != '/' && key.back() != '\\') {
    // Names formed by appending the number to a prefix: probe them.
    for (int32_t station = 100; station <= 999; ++station)
      if (file_exists(goi_station_file(folder, station))) stations.push_back(station);
    return stations;
  }
  std::error_code ec;
  const std::string listed = key.empty() ? std::string(".") : find_path(key);
  for (const auto& entry : std::filesystem::directory_iterator(listed, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.size() != 3 || name[0] < '1' || name[0] > '9' ||
        !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
      continue;
    std::error_code type_ec;
    if (entry.is_regular_file(type_ec)) stations.push_back(std::stoi(name));
  }
  std::sort(stations.begin(), stations.end());
  return stations;
}

}  // namespace

void goi(const std::string& folder, int32_t& status) {
  status = 0;
  GoiTables& t = tables();
  t.slots.clear();
  t.slot_of.fill(0);
  t.failures.clear();
  for (const int32_t station : stations_in_folder(folder)) {
    const std::string path = goi_station_file(folder, station);
    StationSlot slot;
    StationLoadFailure failure;
    const bool loaded = load_station(find_path(path), slot, failure);
    if (failure.line > 0) t.failures[station] = failure;
    if (!loaded) continue;
    t.slots.push_back(std::move(slot));
    t.slot_of[std::size_t(station)] = int32_t(t.slots.size());
  }
  t.loaded = true;
}

const StationLoadFailure* goi_load_failure(int32_t station) {
  const GoiTables& t = tables();
  const auto it = t.failures.find(station);
  return it == t.failures.end() ? nullptr : &it->second;
}

StationRecordDp goi3_dp(int32_t yy, int32_t mm, int32_t dd, int32_t station) {
  StationRecordDp out;
  out.name = std::string(25, ' ');
  const GoiTables& t = tables();
  if (!t.loaded || station < 1 || station > 1000) return out;
  const int32_t slot_index = t.slot_of[std::size_t(station)];
  if (slot_index == 0) return out;
  const StationSlot& slot = t.slots[std::size_t(slot_index - 1)];
  out.name = slot.name;
  if (slot.records.empty()) return out;

  const int64_t key = goi_date_key(yy, mm, dd);
  for (std::size_t j = slot.records.size(); j-- > 0;) {
    const StationRecord& r = slot.records[j];
    out.lat = r.lat_deg + r.lat_min / 60.0;
    out.lon = r.lon_deg + r.lon_min / 60.0;
    out.height = r.height;
    out.yy = r.yy;
    out.mm = r.mm;
    out.dd = r.dd;
    if (goi_date_key(r.yy, r.mm, r.dd) <= key) break;
  }
  out.status = 1;
  return out;
}

StationRecordSp goi3(int32_t yy, int32_t mm, int32_t dd, int32_t station) {
  const StationRecordDp d = goi3_dp(yy, mm, dd, station);
  StationRecordSp out;
  out.lat = float(d.lat);
  out.lon = float(d.lon);
  out.height = float(d.height);
  out.yy = d.yy;
  out.mm = d.mm;
  out.dd = d.dd;
  out.name = d.name;
  out.status = d.status;
  return out;
}

}  // namespace tg
