// The per-site input files of a site run: the 36-direction roughness file and
// the speed-up ratio source, read into the site's tables with the console echo
// of the design. Readers report a failure to their caller, which decides when
// to stop: a run stops only after the sites before the failing one are done.
#pragma once

#include <cstdint>
#include <string>

#include "gale5/site.h"
#include "windfield/site_limits.h"

namespace tg::gale5 {

// What an error stop would be given; code 0 means none.
struct InputFailure {
  int32_t code = 0;
  int32_t status = 0;
  std::string detail;
  explicit operator bool() const { return code != 0; }
};

// Console text collected for a site, one line per line.
struct ConsoleText {
  std::string text;
  void line(std::string_view s) {
    text.append(s);
    text.push_back('\n');
  }
};

// Limits of the site tables (windfield/site_limits.h gives why). A roughness
// length is positive (the profile takes its logarithm) and below
// kMaxRoughness (shared with GaleGround).
using windfield::kMaxRoughness;
inline constexpr float kMaxSpeedUp = static_cast<float>(windfield::kMaxSpeedUp);

// A site file name as the control file gives it: trimmed, '\' turned into '/'.
std::string site_file_name(const std::string& raw);

// The four echo lines of the site's height, roughness and sigmas.
void echo_site_settings(const SITE& site, ConsoleText& out);

// Reads the 36 rows of a roughness file (a text value, then z0), one row a
// line. Missing file or a folder: code 1 with the path; fewer than 36 rows:
// code 2 with the path; a value that is not a number, a row of one value or a
// length outside 0 < z0 < kMaxRoughness: code 2 with the path and line.
InputFailure read_roughness_file(const std::string& raw_name, RoughnessTable& table,
                                 ConsoleText& out);
// True when every entry is a positive finite length (what the surface wind
// model requires of the table).
bool roughness_usable(const RoughnessTable& table);

// The site's direction table by RATIO_FILE_TYPE: 0 the speed-up ratio text
// file (or the comparison tool's ratio file), 1 the design-wind-speed result
// file, any other value none (ratio 1, no deflection). Rows 1..16 from the
// source, one row a line, row 17 closing the circle; a ratio text file may
// instead close the circle early: n rows (2 to 15), then a row at the first
// direction plus 360 and nothing but blank lines, make a table of n rows
// with the closing row n+1. Missing file: code 1; no "&DATA" in a
// design-wind-speed file or fewer than 16 rows in it: code 2 with the path; a
// ratio text file whose rows end before 16 without closing the circle, one
// that closes after a single row or goes on after the closing row, a value
// that is not a number, a short row, directions that do not ascend within one
// turn, a speed-up ratio outside 0 to kMaxSpeedUp or a gust factor outside 1
// to kMaxSpeedUp (the missing mark -99999.99 among them) or a deflection
// beyond a turn: code 2 with the path and line.
InputFailure read_direction_table(const SITE& site, DirectionTable& table, ConsoleText& out);

// The annual- and per-typhoon-maximum file names: `tag` ("_ymxV", "_tymxV")
// before the last '.' of the file name (not of a folder name), or appended
// when the file name has none.
std::string result_file_name(const std::string& output_file, std::string_view tag);

}  // namespace tg::gale5
