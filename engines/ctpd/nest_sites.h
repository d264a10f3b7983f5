// The nest definition of a flow-solver project (its group "nest_points": one
// site around which the mesh is refined), its reader and log writers, and a
// time stamp. A run of the engine never loads a nest: nest_mode stays 0.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "common/text.h"
#include "ctpd/coordinates.h"

namespace tg::ctpd {

struct nest_site {
  std::string label = std::string(20, '\0');  // 20 characters, all zero before a read
  dms lon{0, 0, 0};
  dms lat{0, 0, 0};
  float c2xmax = 0;  // half-length of the nest domain along the mesh x axis
  float c2ymax = 0;  // along y
  int32_t n_x_div = 0;
  int32_t n_y_div = 0;
};

struct nest_definition {
  int32_t nest_mode = 0;
  nest_site site;
  int32_t nest_bc_distr = 0;
  bool nest_bc_ofix = true;
  std::string file_name = "talven.tvi";  // relative to the current folder
};

// Exit codes of a nest load.
inline constexpr int kNestFileMissing = 100;
inline constexpr int kNestKeyMissing = 185;

// Reads the group "nest_points" key by key (nml_key_reader.h). Nothing more is
// read when nest_mode is below 1. The label, n_x_div, n_y_div, c2xmax and
// c2ymax are required, lon and lat keep their values when absent;
// nest_bc_distr is 0 and nest_bc_ofix true unless read. Returns 0, having
// written "- nml(nest_points) was read." from column 22 to `log`, or 185
// when a required key was missing or unreadable (every key is tried first).
int read_nest_points(LineReader& file, nest_definition& nest, std::ostream& log);

// Opens nest.file_name, reads it with read_nest_points (its line to `err`)
// and logs the nest site to `out` whatever was found. Returns the exit code
// the run ends with: 0, 100 (the file cannot be opened) or 185.
int load_nest_sites(nest_definition& nest, std::ostream& out, std::ostream& err);

// The current local date and time as "yyyy/mm/dd hh:mm:ss".
std::string write_timestamp();

// Log labels: the label and value, then ":" and the line end when
// `end_line`, else ": " with the line left open.
void write_wd_label(std::ostream& out, bool end_line, float direction);  // "WD " F5.1
void write_nest_id_label(std::ostream& out, bool end_line, int32_t id);  // "Nest ID " 2 digits
void write_nest_level_label(std::ostream& out, bool end_line,
                            int32_t lv);  // "Nest Level " 2 digits
// The three labels on one open line: "WD 270.0: Nest ID 01: Nest Level 02: ".
void write_nest_labels(std::ostream& out, float direction, int32_t id, int32_t level);

}  // namespace tg::ctpd
