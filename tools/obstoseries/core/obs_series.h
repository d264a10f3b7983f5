// Ten-minute station series and the time-series CSV file the observation tool
// writes for them (one per station and year; TSB_Rirud1 and TsRemap read it):
// the series slots, reloading an earlier file, filling a series from an
// observation file, and the writer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/error.h"
#include "tools/obstoseries/core/amedas_input.h"

namespace tg::obs {

inline constexpr double kMissingValue = 999.0;
inline constexpr double kCalmValue = 888.0;  // direction and speed of a calm slot

// A calendar time to the second.
struct SeriesTime {
  int m_year = 0;
  int m_month = 0;
  int m_day = 0;
  int m_hour = 0;
  int m_minute = 0;
  int m_second = 0;

  // Orders valid times; equal keys mean equal times.
  int64_t Key() const {
    return ((((int64_t{m_year} * 13 + m_month) * 32 + m_day) * 24 + m_hour) * 60 + m_minute) * 60 +
           m_second;
  }
  friend bool operator==(const SeriesTime& a, const SeriesTime& b) { return a.Key() == b.Key(); }
};

int DaysInMonth(int year, int month);
// The time moved by `minutes` (may be negative), carried through the calendar.
SeriesTime AddMinutes(SeriesTime time, int minutes);

// One ten-minute step: 999.0 where missing, 888.0 in direction and speed for calm.
struct SeriesSlot {
  SeriesTime m_time;
  double m_precipitation = kMissingValue;
  double m_temperature = kMissingValue;  // degC
  double m_direction = kMissingValue;    // degrees
  double m_speed = kMissingValue;
  double m_sunshine = kMissingValue;
  double m_meanSpeed = kMissingValue;
};

// The series being built for one station.
struct StationSeries {
  StationRecord m_station;
  int m_window = 0;  // moving-mean window in slots; 0: no mean column
  std::vector<SeriesSlot> m_slots;
};

// The slots of a year: every ten minutes from 1 January 00:10 up to and
// including 1 January 00:00 of the next year (52560 slots, 52704 in a leap
// year), all values missing.
void MakeYearSlots(StationSeries& series, int year);

// Inclusive time range that limits which rows of a file are reloaded.
struct SeriesPeriod {
  SeriesTime m_start;
  SeriesTime m_end;
};

// Brings back the rows of an earlier series file: each row whose time (hour
// 24 read as 00:00 of the next day; only existing dates after 30 December
// 1899, within `period` when given) equals a slot's time replaces that slot's
// values; rows are matched in order, so a row earlier than the last match is
// ignored. Blank lines and lines beginning with '#' after the three header
// lines are skipped. The file is read whole or refused: false, with the series
// unchanged and the coded error naming the file and the line in `error`, when
// it cannot be read (code 1), is empty, holds fewer than its three header
// lines, a row of other than 10 or 11 fields, a field that is no whole number
// (time) or no finite number (values; the missing and calm marks are data),
// or its last line has no line end (it is cut; code 2).
bool ReloadSeriesFile(const std::string& path, StationSeries& series,
                      const std::optional<SeriesPeriod>& period = std::nullopt,
                      gui::ErrorSlot error = nullptr);

// What a fill or a conversion left out, one line each, for the closing message.
struct ConvertReport {
  std::vector<std::string> m_missingInputs;      // observation files not found
  std::vector<std::string> m_droppedBlocks;      // day blocks of another station or year
  std::vector<std::string> m_foldersNotMade;     // station folders that could not be made
  std::vector<std::string> m_filesNotWritten;    // series files that could not be written
  std::vector<std::string> m_monthsWithoutName;  // months of years without file names
  std::vector<std::string> m_skippedTyphoons;    // case rows that give no period file
  std::vector<std::string> m_readInPart;         // observation files ending in a cut day block
  // A file its reader refused: the run wrote nothing.
  std::optional<tg::Error> m_refused;
  bool Empty() const;
};

// Puts the day blocks of an observation file into the series' slots. Each
// block goes to the first slot at or after the previous block's start that
// lies on its month and day at 00:10; a block that finds none is dropped. A
// block whose header names another station than the series' or another year
// than `fileYear` is dropped and reported. A line with a valid time code
// (00:10 to 24:00) goes to that time's slot, others to their position; lines
// beyond the last slot are dropped. Precipitation is stored as read,
// temperature / 10, direction code x 22.5 (north 0), speed and sunshine as
// read; a direction code 0 (calm) stores 888.0 as direction and speed. A
// missing value leaves the slot's value. False when ReadObservationFile
// refuses the file (series unchanged, its error in `error`); a file whose
// last day block is cut is read so far and noted in the report.
bool FillSeriesFromObservationFile(const std::string& path, StationSeries& series, int fileYear,
                                   ConvertReport* report = nullptr, gui::ErrorSlot error = nullptr);
// The same for day blocks already read.
void FillSeriesFromDays(const std::vector<ObservationDay>& days, StationSeries& series,
                        int fileYear, const std::string& fileName, ConvertReport* report);

// Puts day blocks into the slots whose times they match: for each slot in
// order, the blocks from the last matching one on whose date is the slot's day
// or the day before are searched for the first line whose time (the block's
// date plus its hour and minute, hour 24 being 00:00 of the next day) equals
// the slot's; a later match replaces an earlier one. Values are converted as
// in FillSeriesFromDays; slots without a match keep their values.
void FillSeriesFromDayBlocks(const std::vector<ObservationDay>& days, StationSeries& series);

// The text of a series file (lines ended by "\n"): three header lines, then
// one row per slot, 00:00 written as 24:00 of the day before. With a window w
// the slots i from w/2 to n-1-(w-1)/2 get the mean of the speeds from i-w/2 to
// i+(w-1)/2 that are not missing (a calm slot counts as 0 m/s); the means are
// stored back into the slots and written as an eleventh column.
std::string FormatObsSeries(StationSeries& series);
// Writes FormatObsSeries through the file writer; false when it cannot be written.
bool WriteObsSeries(const std::string& path, StationSeries& series);

// Everything one Convert run needs: the data folder Load scanned, the output
// folder (ending in '/'), and the chosen months and stations in list order.
struct ConvertRequest {
  std::string m_dataFolder;
  std::string m_outputFolder;
  bool m_noneCreateSiteFolder = false;
  std::vector<MonthFolderEntry> m_months;
  std::vector<StationRecord> m_stations;
};

// Year file of a station: "<station folder><NNNNN>_<YYYY>.csv".
std::string YearFileName(int station, int year);
// The station's folder: the output folder, or its sub-folder "NNNNN/".
std::string StationFolder(const ConvertRequest& request, int station);

// Converts every chosen month of every chosen station into the station's
// year files. Each year file is reloaded, filled with the months and written
// back; consecutive chosen months of one year are filled in memory and the
// file is written once, which gives the same file as converting them one by
// one. A missing observation file leaves the year file's values and is
// reported. Every observation file and earlier year file is read and checked
// before anything is written: when one is refused, m_refused holds its error
// and no folder or file has been made or written.
ConvertReport ConvertToYearFiles(const ConvertRequest& request);

// Whether a refusal from a reader means only that an optional file is not
// there: code 1 and no regular file at `path`. A file that exists but cannot
// be read is refused, never written over.
bool IsAbsentFile(const std::optional<tg::Error>& error, const std::string& path);

// "Finished." and, when something was left out, the list of what.
std::string FinishedMessage(const ConvertReport& report);

}  // namespace tg::obs
