// The AMeDAS data folder as the observation tool reads it: month folders
// "am10YYMM" of per-station ten-minute observation files below first-level
// folders, and fixed-width station index files "idxYYYY.MM" in an index folder.
// Only the layout stated here is interpreted; nothing writes these files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "gui/foundation/core/kit/core_error.h"
#include "gui/foundation/core/kit/read_notes.h"

namespace tg::obs {

// One station of an index file. Minutes are integers in 0.1 minute.
struct StationRecord {
  int m_number = -99999;  // -99999: not set
  std::string m_nameKanji;
  std::string m_nameKatakana;
  std::string m_shortName;
  int m_latitudeDegrees = 0;
  int m_latitudeMinutes10 = 0;
  int m_longitudeDegrees = 0;
  int m_longitudeMinutes10 = 0;
  int m_altitude = 0;  // metres
};

// One data line of an observation file, values as read; each value holds its
// missing code when absent or unreadable.
inline constexpr int kMissingPrecipitation = 999;
inline constexpr int kMissingTemperature = 999;
inline constexpr int kMissingDirection = 99;
inline constexpr int kMissingSpeed = 99;
inline constexpr int kMissingSunshine = 99;
struct ObservationRecord {
  int m_hour = -1;  // -1: no time code
  int m_minute = -1;
  int m_precipitation = kMissingPrecipitation;
  int m_temperature = kMissingTemperature;  // 0.1 degC
  int m_direction = kMissingDirection;      // code 1-16 (x 22.5 degrees), 0 calm
  int m_speed = kMissingSpeed;
  int m_sunshine = kMissingSunshine;
};

// One day block: a header line and up to 144 data lines.
struct ObservationDay {
  int m_station = -99999;
  int m_kind = 0;  // ObservationKind: 2 precipitation, 3 + wind and temperature, 4 + sunshine
  int m_year = -9999;
  int m_month = -1;
  int m_day = -1;
  std::vector<ObservationRecord> m_records;
};

// One accepted month folder below the data folder.
struct MonthFolderEntry {
  std::string m_firstLevel;    // first-level folder name
  std::string m_monthFolder;   // month folder name as found
  std::string m_subPath;       // "<first level>/<month folder>/"
  std::string m_indexSubPath;  // "<first level>/idx/" when no index folder is set, else empty
  int m_fileCount = 0;         // .csv files in the month folder
  int m_year = 0;
  int m_month = 0;
};

inline constexpr int kObservationLinesPerDay = 144;

// Name of a station's observation file of a month: "A" + year character +
// month character + the station number in five digits ("AF712345.csv" for
// station 12345 in July 2005). Year characters exist for 1990 ("0") to 2025
// ("Z"); other years, and months outside 1-12, give an empty name.
std::string ObsInputFileName(int month, int year, int station);

// The fields of a comma-separated line, each trimmed of blanks; an empty
// field keeps its place. The views point into `line`.
void SplitCsvFields(std::string_view line, std::vector<std::string_view>& fields);

// A two-digit year of the data: 40 or less is 2000 + value, else 1900 + value.
int ExpandTwoDigitYear(int value);

// Year and month of a month folder name "am10YYMM..." (prefix without regard
// to case, further characters ignored); false unless both are digits and
// the month lies in 1-12.
bool ParseMonthFolderName(std::string_view name, int& year, int& month);
// True for an index file name "idx<year>.<month>" (prefix without regard to
// case) with a year in 1900-2999 and a month in 1-12.
bool IsIndexFileName(std::string_view name);

// The records of a station index (52-byte records, each followed by at most
// two CR or LF bytes), cut by byte position; text fields are decoded from
// code page 932. A field that the remaining bytes hold whole is read (one
// that ends exactly at the end of the file too); one they cannot hold keeps
// its default, so trailing bytes shorter than a record still give a record
// (number -99999 when fewer than five bytes remain). Without checks;
// ReadStationIndex checks a file before it is parsed.
std::vector<StationRecord> ParseStationIndex(std::string_view bytes);
// Reads an index file into `out` (emptied first).
// What the file must hold: records of 52 bytes; the number fields whole
// numbers (blanks around them allowed) within their ranges: station number
// 0-99999, latitude 0-90 degrees and 0-599 tenths of a minute, longitude
// 0-180 degrees and 0-599 tenths of a minute, altitude any whole number of
// metres. Duplicate station numbers are kept (MergeStations keeps the first
// file's). A trailing end-of-file mark (0x1A) and blank lines after the last
// record are no record. A last record shorter than 52 bytes is kept with the
// fields it holds whole (see ParseStationIndex) and noted in `notes` naming
// the file and the record. False, with `out` empty and the coded error
// naming the file and the record's line in `error`, when the file cannot be
// read (code 1), holds no record, or a number field breaks its rule (code 2).
bool ReadStationIndex(const std::string& path, std::vector<StationRecord>& out,
                      gui::ErrorSlot error = nullptr, gui::ReadNotes* notes = nullptr);

// The day blocks of a decoded observation text. Fields are separated by
// commas and trimmed; an empty field keeps its place and counts as missing.
// Blank lines are skipped. A text that ends inside a block keeps the lines
// read so far; a field that is not a number reads as missing. For blocks
// built in memory; files go through ReadObservationFile.
std::vector<ObservationDay> ParseObservationText(std::string_view text);
// Reads an observation file into `out` (emptied first).
// What the file must hold: day blocks of a header line and 144 data lines.
// A header holds five whole numbers: station 0-99999, kind, two-digit year
// 0-99, month 1-12, day 1-31. A data line holds a time code 0-9999 and the
// values its kind carries (precipitation for kinds up to 4; temperature,
// direction code and speed too for kinds 3 and 4; sunshine optional for
// kind 4), each a whole number: precipitation, speed and sunshine 0 or
// more, temperature -998 to 998 (0.1 degC), direction code 0-16; the
// missing codes (999, 99) and an empty value field are data (missing).
// Within a block the lines with a time of the day (00:10 to 24:00) run
// forward: a time that repeats or comes before an earlier one is refused;
// lines without such a time are placed by position when filling. Blank
// lines are skipped; a trailing end-of-file mark (0x1A) ends the text. A
// last block cut by the end of the file keeps the lines read so far and is
// noted in `notes` naming the file and the block's header line.
// False, with `out` empty and the coded error naming the file and the line
// in `error`, when the file cannot be read (code 1), holds no day block, or
// a line breaks a rule above (code 2): fewer fields than its kind carries,
// an empty time code or header field, a value that is not a whole number or
// lies outside its range, time running backwards or repeating.
bool ReadObservationFile(const std::string& path, std::vector<ObservationDay>& out,
                         gui::ErrorSlot error = nullptr, gui::ReadNotes* notes = nullptr);

// Appends the names of the visible sub-folders of `folder` (hidden: name
// begins with '.'), in the order the file system gives them.
void ListSubfolders(const std::string& folder, std::vector<std::string>& out);

inline bool StationNumberLess(const StationRecord& a, const StationRecord& b) {
  return a.m_number < b.m_number;
}

// Adds the records of one index file to the station list, which is sorted by
// station number: a number the list already holds keeps its record; the
// others (duplicates inside the file too) are added and the list re-sorted.
void MergeStations(std::vector<StationRecord>& stations, std::vector<StationRecord> fileRecords);

// What Load finds below a data folder: the month folders in scan order and
// the stations of every qualifying index file, unique, by ascending number.
struct AmedasCatalogue {
  std::vector<MonthFolderEntry> m_months;
  std::vector<StationRecord> m_stations;
};

// Scans the data folder (ending in '/'): the first-level folders and their
// month folders sorted by name, each month's .csv files counted; the index
// files of `indexFolder` or, when that is empty, of each first-level
// folder's "idx/". Missing folders contribute nothing. An index file that
// ReadStationIndex refuses refuses the whole scan: an empty catalogue, and
// its coded error in `error`. What the index files' readers note goes to
// `notes`.
AmedasCatalogue LoadAmedasCatalogue(const std::string& dataFolder, const std::string& indexFolder,
                                    gui::ErrorSlot error = nullptr,
                                    gui::ReadNotes* notes = nullptr);

}  // namespace tg::obs
