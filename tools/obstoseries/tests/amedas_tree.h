// Generated AMeDAS data folders for the tests and the benchmark: code page 932
// station index files and ten-minute observation files in the published
// layout, with values that follow from the station and the time alone, so
// that a test can tell what any slot must hold.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace obs_test {

// UTF-8 to code page 932 (iconv "CP932").
std::string ToCp932(std::string_view utf8);

struct TreeStation {
  int number = 0;
  std::string kanji;      // UTF-8; at most 7 full-width characters
  std::string katakana;   // UTF-8 half-width katakana; at most 11
  std::string shortName;  // at most 7
  int latDeg = 35, latMin10 = 415, lonDeg = 139, lonMin10 = 456, altitude = 25;
  int kind = 4;
};

// One 52-byte index record: number %5d, kanji padded with full-width spaces,
// the two katakana names padded with blanks, then %2d %3d %3d %3d %4d.
std::string IndexRecord(const TreeStation& s);
// Records joined by `lineEnd`, which also follows the last one when `endLast`.
std::string IndexFile(const std::vector<TreeStation>& stations, const std::string& lineEnd,
                      bool endLast);

// The values of one observation line (time step 1-144 of the day), as the
// file carries them: missing codes, calm (direction 0) and negative
// temperatures appear regularly.
struct LineValues {
  int precipitation, temperature, direction, speed, sunshine;
};
LineValues GeneratedValues(int station, int year, int month, int day, int step);

// One day block: header "station,kind,yy,m,d" and 144 lines; `lines` < 144
// gives a short block.
std::string DayBlock(const TreeStation& s, int year, int month, int day, int lines = 144);
// A month file: every day of the month.
std::string MonthFile(const TreeStation& s, int year, int month);

struct TreeMonth {
  int year, month;
};

// Writes the tree below `dataFolder` (ending in '/'): months alternate between
// the first-level folders "CD1" and "cd2", their folders alternately named
// "am10YYMM" and "AM10YYMM"; every station has a file in every month (odd
// stations' names in lower case); the first-level folders get an "idx" and an "IDX"
// folder with the stations' index file.
void WriteAmedasTree(const std::string& dataFolder, const std::vector<TreeStation>& stations,
                     const std::vector<TreeMonth>& months);

// Station numbers 10001, 10002, ... with short Japanese names.
std::vector<TreeStation> MakeStations(int count);

}  // namespace obs_test
