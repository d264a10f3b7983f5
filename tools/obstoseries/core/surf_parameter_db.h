// The wind-event parameter database of a TALVEN Surf project: the index
// "tvwd.tvi" in the database folder, listing groups of tropical cyclones
// ("TC") and extratropical cyclones ("EC"), and one folder of data files
// (*.dat) per group, one file per event. The observation tool reads both
// and uses nothing of them beyond the group IDs.
#pragma once

#include <string>
#include <vector>

#include "gui/foundation/core/kit/core_error.h"
#include "gui/foundation/core/kit/dates.h"

namespace tg::obs {

inline constexpr const char* kWvParameterIndexName = "tvwd.tvi";
// The folder of each kind's groups below the database folder.
inline constexpr const char* kWvKindFolders[2] = {"TC", "EC"};
// The most groups one kind may announce (TC_Num, EC_Num); more make the index
// unreadable.
inline constexpr int kMaxWvGroups = 10000;

// The parameters of a group (from the index) or of one event (from a data
// file). Choices hold the file's number minus 1; a range bin unit choice of
// 0 is degrees, 1 minutes, 2 seconds. Y is the latitude range, X the
// longitude range.
struct WvParameterSet {
  std::string m_version;
  std::string m_description;
  std::string m_originId;
  std::string m_groupId;
  std::string m_groupName;
  std::string m_path;  // absolute
  std::string m_eventId;
  std::string m_eventName;
  int m_windSpeedChoice = 0;
  int m_sourceId = 0;
  int m_gcsChoice = 0;
  int m_periodBinUnitChoice = 1;
  int m_periodBin = 10;
  int m_periodBeginning[5] = {0, 0, 0, 0, 0};  // year, month, day, hour, minute
  int m_periodEnd[5] = {0, 0, 0, 0, 0};
  gui::SystemTime m_beginning;  // all zero when not set
  gui::SystemTime m_end;
  int m_rangeBinUnitChoice = 1;
  double m_rangeBin = 10.0;
  double m_y1[3] = {0.0, 0.0, 0.0};  // degrees, minutes, seconds
  double m_y2[3] = {0.0, 0.0, 0.0};
  double m_x1[3] = {0.0, 0.0, 0.0};
  double m_x2[3] = {0.0, 0.0, 0.0};
  double m_rangeBinDegrees = 10.0 / 60.0;
  double m_y1Degrees = 0.0;  // decimal degrees
  double m_y2Degrees = 0.0;
  double m_x1Degrees = 0.0;
  double m_x2Degrees = 0.0;
  double m_further[4] = {0.0, 0.0, 0.0, 0.0};  // the sibling's own, never read
  std::vector<double> m_heights;
  int m_xNum = 0;
  int m_yNum = 0;
  int m_tNum = 0;
};

// One data file of a group, with where the project load found it.
struct WvParameterFile {
  WvParameterSet m_set;
  int m_index = -1;
  int m_flag = 0;
  std::string m_text;
  std::string m_fileName;
  std::string m_folder;  // ends in '/'
  int m_counter = 0;
};

struct WvParameterGroup {
  WvParameterSet m_set;
  std::vector<WvParameterFile> m_files;
};

struct SurfParameterDb {
  std::string m_version;
  std::vector<WvParameterGroup> m_kinds[2];  // tropical, extratropical
  std::string m_folder;                      // the index's folder, ends in '/'
  std::string m_fileName;                    // the index's name
};

// The most heights one data file may list.
inline constexpr std::size_t kMaxWvHeights = 10000;

// Reads an index: File_Ver/Version, General/TC_Num and EC_Num (0 when absent),
// then per group of TC_Parameters and EC_Parameters the keys "Group(n)."
// Description, Path (made absolute against the index's folder), ID (required),
// Name, SRC_ID, GCS and Range_Bin_unit (each minus 1, at least 0),
// Period_Beginning, Period_End (up to five integers), Range_Bin and the four
// range keys (up to three reals each, degrees, minutes, seconds; the decimal
// values ordered so that Y1 <= Y2 and X1 <= X2). Heights of the index are not
// kept. `db` is emptied first. Read whole or refused: false, with `db` empty
// and the coded error naming the file and the line in `error`, when the file
// cannot be opened (code 1), is empty or cut, lacks &General, holds a count
// outside 0 to kMaxWvGroups, a group the count announces without its ID, or
// a value that is not a whole or finite number as its key takes (code 2).
bool ReadWvParameterIndex(const std::string& path, SurfParameterDb& db,
                          gui::ErrorSlot error = nullptr);

// Reads a data file over the defaults: File_Ver/Version and the keys of
// WV_Parameters (the _21 keys and GCS minus 1, Height every number up to
// kMaxWvHeights), then derives the beginning and end times (set only when the
// five numbers form an existing time), the range bin in degrees and the
// decimal ranges (not reordered). `set` is reset first. Read whole or
// refused as the index: false, with the coded error in `error`, when the file
// cannot be opened (code 1), is empty or cut, lacks &WV_Parameters, or holds
// a value that is not a whole or finite number as its key takes, or a
// negative X_Num, Y_Num or T_Num (code 2).
bool ReadWvParameterFile(const std::string& path, WvParameterSet& set,
                         gui::ErrorSlot error = nullptr);

}  // namespace tg::obs
