#include "tools/obstoseries/core/amedas_input.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>

#include <fmt/format.h>

#include "common/free_format.h"
#include "common/paths.h"
#include "common/text.h"
#include "gui/foundation/core/kit/folders.h"
#include "gui/foundation/core/kit/namelist.h"

namespace tg::obs {

namespace {

// Reads the integer fields of observation lines. Without a checker a field
// is read as the C library reads a leading integer; with one it must be a
// whole number, and the first fault is kept with the file and the line.
class FieldReader {
 public:
  FieldReader(const std::vector<std::string_view>& fields, gui::CheckedNamelist* check,
              std::size_t line)
      : m_fields(fields), m_check(check), m_line(line) {}

  // Field i (from 0), or `missing` when it is absent, empty or (unchecked)
  // does not begin with a number.
  // With a checker the value must lie within `limits` unless it is the
  // missing code itself.
  int Int(std::size_t i, int missing, std::string_view what,
          gui::ValueLimits limits = gui::kAnyValue) const {
    if (i >= m_fields.size() || m_fields[i].empty()) return missing;
    if (m_check == nullptr) return gui::ParseLeadingInt(m_fields[i]).value_or(missing);
    const std::optional<int32_t> value = m_check->ParseInt(m_fields[i], what, m_line);
    if (!value) return missing;
    if (*value != missing && !limits.Holds(*value)) {
      m_check->Fail(fmt::format("{} = {} lies outside {} to {}", what, *value, limits.low,
                                limits.high),
                    m_line);
      return missing;
    }
    return *value;
  }
  // With a checker: false (the fault kept) unless fields 0 .. count-1 are
  // present and each of the first `filled` is not empty.
  bool Holds(std::size_t count, std::size_t filled, std::string_view row) const {
    if (m_check == nullptr || !m_check->Ok()) return m_check == nullptr;
    if (m_fields.size() < count)
      return m_check->Fail(
          fmt::format("the {} holds {} fields where it takes {}", row, m_fields.size(), count),
          m_line);
    for (std::size_t i = 0; i < filled; ++i) {
      if (m_fields[i].empty())
        return m_check->Fail(fmt::format("field {} of the {} is empty", i + 1, row), m_line);
    }
    return true;
  }

 private:
  const std::vector<std::string_view>& m_fields;
  gui::CheckedNamelist* m_check;
  std::size_t m_line;
};

bool AllDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int DigitsValue(std::string_view text) {
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

ObservationDay ParseHeader(const FieldReader& fields) {
  ObservationDay day;
  fields.Holds(5, 5, "day header");
  day.m_station = fields.Int(0, -99999, "the station number", gui::Between(0, 99999));
  day.m_kind = fields.Int(1, 0, "the observation kind");
  const int year = fields.Int(2, -9999, "the year", gui::Between(0, 99));
  day.m_year = year == -9999 ? -9999 : ExpandTwoDigitYear(year);
  day.m_month = fields.Int(3, -1, "the month", gui::Between(1, 12));
  day.m_day = fields.Int(4, -1, "the day", gui::Between(1, 31));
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

ObservationRecord ParseDataLine(const FieldReader& fields, int kind) {
  ObservationRecord record;
  // The fields a kind carries; sunshine (kind 4) is optional.
  const std::size_t carried = kind <= 2 ? 2 : kind <= 4 ? 5 : 1;
  // An empty time code keeps its place: the line has no time and is placed
  // by its position.
  fields.Holds(carried, 0, "data line");
  SetTimeCode(record, fields.Int(0, -1, "the time code", gui::Between(0, 9999)));
  if (kind <= 4)
    record.m_precipitation =
        fields.Int(1, kMissingPrecipitation, "precipitation", gui::Between(0, 99999));
  if (kind >= 3 && kind <= 4) {
    record.m_temperature =
        fields.Int(2, kMissingTemperature, "temperature", gui::Between(-998, 998));
    record.m_direction = fields.Int(3, kMissingDirection, "the direction code", gui::Between(0, 16));
    record.m_speed = fields.Int(4, kMissingSpeed, "speed", gui::Between(0, 99999));
  }
  if (kind == 4) record.m_sunshine = fields.Int(5, kMissingSunshine, "sunshine", gui::Between(0, 99999));
  return record;
}

// The DOS end-of-file mark (0x1A) that text saved by old editors ends with.
constexpr char kEndOfFileMark = '\x1A';
std::string_view WithoutEndOfFileMark(std::string_view text) {
  while (!text.empty() && text.back() == kEndOfFileMark) text.remove_suffix(1);
  return text;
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

namespace {

constexpr std::size_t kIndexWidths[] = {5, 14, 11, 7, 2, 3, 3, 3, 4};
constexpr std::size_t kIndexRecordBytes = 52;
// The byte after the record at `p`: past at most two CR or LF bytes.
std::size_t SkipLineEnds(std::string_view bytes, std::size_t p) {
  for (int i = 0; i < 2; ++i) {
    if (p < bytes.size() && (bytes[p] == '\r' || bytes[p] == '\n')) ++p;
  }
  return p;
}

// The bytes of an index that hold records: without the end-of-file mark and
// the blanks and line ends after the last record (blank lines are no record).
std::string_view IndexRecordBytes(std::string_view bytes) {
  bytes = WithoutEndOfFileMark(bytes);
  while (true) {
    while (!bytes.empty() && (bytes.back() == '\r' || bytes.back() == '\n')) bytes.remove_suffix(1);
    const std::size_t lineEnd = bytes.find_last_of('\n');
    const std::size_t start = lineEnd == std::string_view::npos ? 0 : lineEnd + 1;
    if (bytes.find_first_not_of(" \t", start) != std::string_view::npos) return bytes;
    bytes = bytes.substr(0, start);
    if (bytes.empty()) return bytes;
  }
}

// The first fault of an index: a number field that is not a whole number or
// lies outside its range. Records count as lines from 1. A last record
// shorter than 52 bytes is checked in the fields it holds whole; it is noted.
bool CheckStationIndex(std::string_view bytes, const std::string& path, gui::ErrorSlot error,
                       gui::ReadNotes* notes) {
  struct NumberField {
    const char* name;
    gui::ValueLimits limits;
  };
  // Blank name: a text field. Minutes are in 0.1 minute.
  static constexpr NumberField kFields[] = {
      {"the station number", gui::Between(0, 99999)},
      {"", gui::kAnyValue},
      {"", gui::kAnyValue},
      {"", gui::kAnyValue},
      {"the latitude degrees", gui::Between(0, 90)},
      {"the latitude minutes", gui::Between(0, 599)},
      {"the longitude degrees", gui::Between(0, 180)},
      {"the longitude minutes", gui::Between(0, 599)},
      {"the altitude", gui::kAnyValue},
  };
  const auto fail = [&](const std::string& detail, std::size_t record) {
    return gui::Fail(error, tg::kErrorRead, fmt::format("{}: {}", path, detail),
                     static_cast<int64_t>(record));
  };
  if (bytes.empty()) return fail("the file is empty", 1);
  std::size_t record = 0;
  for (std::size_t p = 0; p < bytes.size(); p = SkipLineEnds(bytes, p + kIndexRecordBytes)) {
    ++record;
    const std::size_t held = std::min(bytes.size() - p, kIndexRecordBytes);
    std::size_t at = p;
    for (const NumberField& field : kFields) {
      const std::size_t w = kIndexWidths[&field - kFields];
      if (*field.name != '\0' && at + w <= p + held) {
        const std::string text = tg::trim(bytes.substr(at, w));
        int32_t value = 0;
        if (!tg::parse_int32(text, value))
          return fail(fmt::format("{} \"{}\" is not a whole number", field.name, text), record);
        if (!field.limits.Holds(value))
          return fail(fmt::format("{} {} lies outside {} to {}", field.name, value,
                                  field.limits.low, field.limits.high),
                      record);
      }
      at += w;
    }
    if (held < kIndexRecordBytes && notes != nullptr)
      notes->push_back(fmt::format("{}, line {}: the last record holds {} of {} bytes: the fields "
                                   "it holds whole are read, the others left at their defaults",
                                   path, record, held, kIndexRecordBytes));
  }
  return true;
}

}  // namespace

std::vector<StationRecord> ParseStationIndex(std::string_view bytes) {
  std::vector<StationRecord> records;
  records.reserve(bytes.size() / 53 + 1);
  const std::size_t length = bytes.size();
  std::size_t p = 0;
  while (p < length) {
    StationRecord r;
    for (int field = 0; field < 9; ++field) {
      const std::size_t w = kIndexWidths[field];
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
    p = SkipLineEnds(bytes, p);
    records.push_back(std::move(r));
  }
  return records;
}

bool ReadStationIndex(const std::string& path, std::vector<StationRecord>& out,
                      gui::ErrorSlot error, gui::ReadNotes* notes) {
  out.clear();
  std::string bytes;
  // Load names index files in upper case: the file is named as found.
  const std::string found = tg::find_path(path);
  if (!tg::read_file_bytes(found, bytes)) return gui::FailOpen(error, path);
  const std::string_view records = IndexRecordBytes(bytes);
  if (!CheckStationIndex(records, found, error, notes)) return false;
  out = ParseStationIndex(records);
  return true;
}

namespace {

// The day blocks of `lines`; with a checker every line is checked (see
// ReadObservationFile) and parsing stops at the first fault. A last block cut
// by the end of the text keeps the lines read so far; with a checker that is
// noted in `notes`.
std::vector<ObservationDay> ParseObservationLines(const std::vector<std::string_view>& lines,
                                                  gui::CheckedNamelist* check,
                                                  gui::ReadNotes* notes = nullptr) {
  std::vector<ObservationDay> days;
  std::vector<std::string_view> fields;
  ObservationDay* block = nullptr;
  std::size_t blockLine = 0;
  int lastMinute = -1;  // minute of the day of the block's last timed line
  std::size_t lastTimedLine = 0;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    if (check != nullptr && !check->Ok()) return days;
    const std::string_view line = lines[n];
    if (IsBlank(line)) continue;
    SplitCsvFields(line, fields);
    const FieldReader reader(fields, check, n + 1);
    if (block == nullptr || block->m_records.size() == kObservationLinesPerDay) {
      days.push_back(ParseHeader(reader));
      block = &days.back();
      blockLine = n + 1;
      lastMinute = -1;
      block->m_records.reserve(kObservationLinesPerDay);
    } else {
      block->m_records.push_back(ParseDataLine(reader, block->m_kind));
      // Lines of a day run forward in time, 00:10 to 24:00; a line without a
      // time of the day is placed by its position and not compared.
      const ObservationRecord& r = block->m_records.back();
      const int minute = r.m_hour * 60 + r.m_minute;
      if (check != nullptr && check->Ok() && r.m_hour >= 0 && r.m_minute >= 0 && r.m_minute < 60 &&
          minute >= 10 && minute <= 24 * 60) {
        if (minute <= lastMinute)
          check->Fail(fmt::format("the time {:02d}:{:02d} {} {:02d}:{:02d} of line {}", r.m_hour,
                                  r.m_minute, minute == lastMinute ? "repeats" : "comes before",
                                  lastMinute / 60, lastMinute % 60, lastTimedLine),
                      n + 1);
        lastMinute = minute;
        lastTimedLine = n + 1;
      }
    }
  }
  if (check != nullptr && check->Ok() && block == nullptr)
    check->Fail("the file holds no day block", std::max<std::size_t>(lines.size(), 1));
  if (check != nullptr && check->Ok() && block != nullptr &&
      block->m_records.size() < kObservationLinesPerDay && notes != nullptr)
    notes->push_back(fmt::format("{}, line {}: the day block that begins there ends with the file "
                                 "after {} of {} lines: the lines read are kept",
                                 check->Name(), blockLine, block->m_records.size(),
                                 kObservationLinesPerDay));
  return days;
}

}  // namespace

std::vector<ObservationDay> ParseObservationText(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return ParseObservationLines(lines, nullptr);
}

bool ReadObservationFile(const std::string& path, std::vector<ObservationDay>& out,
                         gui::ErrorSlot error, gui::ReadNotes* notes) {
  out.clear();
  gui::CheckedNamelist file;
  if (!file.Open(path)) return file.Result(error);
  const std::vector<std::string>& text = file.File().Lines();
  std::vector<std::string_view> lines(text.begin(), text.end());
  // The end-of-file mark of DOS text files ends the text, as reading text
  // there does; the mark anywhere else is damage.
  if (!lines.empty()) lines.back() = WithoutEndOfFileMark(lines.back());
  std::vector<ObservationDay> days = ParseObservationLines(lines, &file, notes);
  if (!file.Result(error)) return false;
  out = std::move(days);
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
                                    const std::string& indexFolder, gui::ErrorSlot error,
                                    gui::ReadNotes* notes) {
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
    if (!ReadStationIndex(path, records, error, notes)) return {};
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
