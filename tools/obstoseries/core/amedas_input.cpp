#include "tools/obstoseries/core/amedas_input.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>

#include <fmt/format.h>

#include "common/paths.h"
#include "common/text.h"
#include "gui/foundation/core/kit/folders.h"
#include "gui/foundation/core/kit/namelist.h"

namespace tg::obs {

namespace {

// The leading integer of field i (from 0), or `missing` when the field is
// absent, empty or does not begin with a number.
int FieldInt(const std::vector<std::string_view>& fields, std::size_t i, int missing) {
  if (i >= fields.size()) return missing;
  return gui::ParseLeadingInt(fields[i]).value_or(missing);
}

bool AllDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int DigitsValue(std::string_view text) {
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

ObservationDay ParseHeader(const std::vector<std::string_view>& fields) {
  ObservationDay day;
  day.m_station = FieldInt(fields, 0, -99999);
  day.m_kind = FieldInt(fields, 1, 0);
  const int year = FieldInt(fields, 2, -9999);
  day.m_year = year == -9999 ? -9999 : ExpandTwoDigitYear(year);
  day.m_month = FieldInt(fields, 3, -1);
  day.m_day = FieldInt(fields, 4, -1);
  return day;
}

// Time code n, zero-padded to four digits: the first three digits are the
// hour, the rest times ten the minute (1 is 00:10, 240 is 24:00).
void SetTimeCode(ObservationRecord& record, int code) {
  if (code < 0) return;
  const std::string digits = fmt::format("{:04d}", code);
  record.m_hour = DigitsValue(std::string_view(digits).substr(0, 3));
  record.m_minute = DigitsValue(std::string_view(digits).substr(3)) * 10;
}

ObservationRecord ParseDataLine(const std::vector<std::string_view>& fields, int kind) {
  ObservationRecord record;
  SetTimeCode(record, FieldInt(fields, 0, -1));
  if (kind <= 4) record.m_precipitation = FieldInt(fields, 1, kMissingPrecipitation);
  if (kind >= 3 && kind <= 4) {
    record.m_temperature = FieldInt(fields, 2, kMissingTemperature);
    record.m_direction = FieldInt(fields, 3, kMissingDirection);
    record.m_speed = FieldInt(fields, 4, kMissingSpeed);
  }
  if (kind == 4 && fields.size() >= 6) record.m_sunshine = FieldInt(fields, 5, kMissingSunshine);
  return record;
}

bool IsBlank(std::string_view line) {
  return line.find_first_not_of(" \t\r") == std::string_view::npos;
}

int FieldAt(std::string_view bytes, std::size_t position, std::size_t width) {
  return gui::ParseLeadingInt(bytes.substr(position, width)).value_or(0);
}

// Full-width spaces (U+3000) removed at both ends.
std::string TrimFullWidthSpaces(std::string text) {
  static constexpr std::string_view kSpace = "\xE3\x80\x80";
  while (text.size() >= 3 && std::string_view(text).substr(0, 3) == kSpace) text.erase(0, 3);
  while (text.size() >= 3 && std::string_view(text).substr(text.size() - 3) == kSpace)
    text.erase(text.size() - 3);
  return text;
}

}  // namespace

void SplitCsvFields(std::string_view line, std::vector<std::string_view>& fields) {
  fields.clear();
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = line.find(',', start);
    std::string_view field =
        line.substr(start, comma == std::string_view::npos ? line.size() - start : comma - start);
    while (!field.empty() && (field.front() == ' ' || field.front() == '\t'))
      field.remove_prefix(1);
    while (!field.empty() && (field.back() == ' ' || field.back() == '\t' || field.back() == '\r'))
      field.remove_suffix(1);
    fields.push_back(field);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
}

std::string ObsInputFileName(int month, int year, int station) {
  const int y = year - 1990;
  if (y < 0 || y > 35 || month < 1 || month > 12) return {};
  const char yearChar = static_cast<char>(y < 10 ? '0' + y : 55 + y);
  const char monthChar = static_cast<char>(month < 10 ? '0' + month : 'A' + month - 10);
  return fmt::format("A{}{}{:05d}.csv", yearChar, monthChar, station);
}

int ExpandTwoDigitYear(int value) { return value <= 40 ? 2000 + value : 1900 + value; }

bool ParseMonthFolderName(std::string_view name, int& year, int& month) {
  if (name.size() < 8 || !tg::iequals(name.substr(0, 4), "am10")) return false;
  const std::string_view yy = name.substr(4, 2), mm = name.substr(6, 2);
  if (!AllDigits(yy) || !AllDigits(mm)) return false;
  year = ExpandTwoDigitYear(DigitsValue(yy));
  month = DigitsValue(mm);
  return month >= 1 && month <= 12;
}

bool IsIndexFileName(std::string_view name) {
  if (name.size() < 3 || !tg::iequals(name.substr(0, 3), "idx")) return false;
  std::vector<std::string> parts;
  gui::SplitValueList(parts, name.substr(3), ".");
  if (parts.size() != 2) return false;
  const int year = gui::ParseLeadingInt(parts[0]).value_or(0);
  const int month = gui::ParseLeadingInt(parts[1]).value_or(0);
  return year >= 1900 && year <= 2999 && month >= 1 && month <= 12;
}

std::vector<StationRecord> ParseStationIndex(std::string_view bytes) {
  static constexpr std::size_t kWidths[] = {5, 14, 11, 7, 2, 3, 3, 3, 4};
  std::vector<StationRecord> records;
  records.reserve(bytes.size() / 53 + 1);
  const std::size_t length = bytes.size();
  std::size_t p = 0;
  while (p < length) {
    StationRecord r;
    for (int field = 0; field < 9; ++field) {
      const std::size_t w = kWidths[field];
      // A field that ends exactly at the end of the file is still whole.
      if (p + w <= length) {
        const std::string_view raw = bytes.substr(p, w);
        switch (field) {
          case 0:
            r.m_number = FieldAt(bytes, p, w);
            break;
          case 1:
            r.m_nameKanji = TrimFullWidthSpaces(tg::decode_cp932(raw));
            break;
          case 2:
            r.m_nameKatakana = tg::trim(tg::decode_cp932(raw));
            break;
          case 3:
            r.m_shortName = tg::trim(tg::decode_cp932(raw));
            break;
          case 4:
            r.m_latitudeDegrees = FieldAt(bytes, p, w);
            break;
          case 5:
            r.m_latitudeMinutes10 = FieldAt(bytes, p, w);
            break;
          case 6:
            r.m_longitudeDegrees = FieldAt(bytes, p, w);
            break;
          case 7:
            r.m_longitudeMinutes10 = FieldAt(bytes, p, w);
            break;
          default:
            r.m_altitude = FieldAt(bytes, p, w);
            break;
        }
      }
      p += w;
    }
    for (int i = 0; i < 2; ++i) {
      if (p < length && (bytes[p] == '\r' || bytes[p] == '\n')) ++p;
    }
    records.push_back(std::move(r));
  }
  return records;
}

bool ReadStationIndex(const std::string& path, std::vector<StationRecord>& out) {
  out.clear();
  std::string bytes;
  if (tg::read_file_bytes(tg::find_path(path), bytes)) out = ParseStationIndex(bytes);
  return true;
}

std::vector<ObservationDay> ParseObservationText(std::string_view text) {
  std::vector<ObservationDay> days;
  std::vector<std::string_view> fields;
  ObservationDay* block = nullptr;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (IsBlank(line)) continue;
    SplitCsvFields(line, fields);
    if (block == nullptr || block->m_records.size() == kObservationLinesPerDay) {
      days.push_back(ParseHeader(fields));
      block = &days.back();
      block->m_records.reserve(kObservationLinesPerDay);
    } else {
      block->m_records.push_back(ParseDataLine(fields, block->m_kind));
    }
  }
  return days;
}

bool ReadObservationFile(const std::string& path, std::vector<ObservationDay>& out) {
  out.clear();
  std::string bytes;
  if (!tg::read_file_bytes(tg::find_path(path), bytes)) return false;
  out = ParseObservationText(tg::decode_text(bytes));
  return true;
}

void ListSubfolders(const std::string& folder, std::vector<std::string>& out) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::directory_iterator it(tg::find_path(folder), ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::error_code typeError;
    if (!it->is_directory(typeError)) continue;
    const std::string name = tg::trim(it->path().filename().string());
    if (name.empty() || name.front() == '.') continue;
    out.push_back(name);
  }
}

void MergeStations(std::vector<StationRecord>& stations, std::vector<StationRecord> fileRecords) {
  std::stable_sort(fileRecords.begin(), fileRecords.end(), StationNumberLess);
  std::vector<StationRecord> kept;
  auto search = stations.begin();
  for (StationRecord& r : fileRecords) {
    const auto found = std::lower_bound(search, stations.end(), r, StationNumberLess);
    if (found != stations.end() && found->m_number == r.m_number) {
      search = found;
    } else {
      kept.push_back(std::move(r));
    }
  }
  if (kept.empty()) return;
  stations.insert(stations.end(), std::make_move_iterator(kept.begin()),
                  std::make_move_iterator(kept.end()));
  std::stable_sort(stations.begin(), stations.end(), StationNumberLess);
}

namespace {

// Appends the qualifying index files of `folder` (ending in '/'), sorted by
// name, each as the folder and the name in upper case.
void AddIndexFiles(const std::string& folder, std::vector<std::string>& indexFiles) {
  std::vector<std::string> names;
  gui::FindFilesRecursive(folder + "idx*.*", names);
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    if (IsIndexFileName(name)) indexFiles.push_back(folder + tg::to_upper_ascii(name));
  }
}

}  // namespace

AmedasCatalogue LoadAmedasCatalogue(const std::string& typedDataFolder,
                                    const std::string& indexFolder) {
  AmedasCatalogue catalogue;
  // The folder as it is spelled on the disk, for the listings below.
  const std::string dataFolder = typedDataFolder.empty()
                                     ? typedDataFolder
                                     : tg::with_trailing_slash(tg::find_path(typedDataFolder));
  std::vector<std::string> indexFiles;
  std::vector<std::string> firstLevel;
  if (!dataFolder.empty()) ListSubfolders(dataFolder, firstLevel);
  std::sort(firstLevel.begin(), firstLevel.end());
  for (const std::string& f : firstLevel) {
    const std::string folder = dataFolder + f + "/";
    std::vector<std::string> monthFolders;
    ListSubfolders(folder, monthFolders);
    std::sort(monthFolders.begin(), monthFolders.end());
    for (const std::string& m : monthFolders) {
      MonthFolderEntry entry;
      if (!ParseMonthFolderName(m, entry.m_year, entry.m_month)) continue;
      entry.m_firstLevel = f;
      entry.m_monthFolder = m;
      entry.m_subPath = f + "/" + m + "/";
      if (indexFolder.empty()) entry.m_indexSubPath = f + "/idx/";
      catalogue.m_months.push_back(std::move(entry));
    }
    if (indexFolder.empty() && tg::folder_exists(folder + "idx/")) {
      AddIndexFiles(tg::find_path(folder + "idx/"), indexFiles);
    }
  }
  if (!indexFolder.empty() && tg::folder_exists(indexFolder)) {
    AddIndexFiles(tg::with_trailing_slash(tg::find_path(indexFolder)), indexFiles);
  }
  for (const std::string& path : indexFiles) {
    std::vector<StationRecord> records;
    ReadStationIndex(path, records);
    MergeStations(catalogue.m_stations, std::move(records));
  }
  for (MonthFolderEntry& entry : catalogue.m_months) {
    const std::string folder = dataFolder + entry.m_subPath;
    if (!tg::folder_exists(folder)) continue;
    std::vector<std::string> names;
    gui::FindFilesRecursive(folder + "*.csv", names);
    entry.m_fileCount = static_cast<int>(names.size());
  }
  return catalogue;
}

}  // namespace tg::obs
