/*
 * Loads one nest site's settings from a namelist group, echoes them, and writes labels and a time
 * stamp. load_nest_sites opens the file, lets read_nest_points fill the caller's nest_definition,
 * and prints the site only when that returns 0. Progress goes to out, the note of a completed read
 * to err. The label writers append to the current line and let a flag decide whether it ends.
 */
#include "ctpd/nest_sites.h"

#include <ctime>
#include <ostream>

#include <fmt/format.h>

#include "common/fixed_format.h"
#include "ctpd/nml_key_reader.h"

namespace tg::ctpd {

namespace {
constexpr const char* kGroup = "nest_points";

// Trailing blanks, and the zeros of a label never read, are not shown.
std::string shown(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\0')) --end;
  return std::string(text.substr(0, end));
}

void end_label(std::ostream& out, bool end_line) { out << (end_line ? ":\n" : ": "); }
}  // namespace

int read_nest_points(LineReader& file, nest_definition& nest, std::ostream& log) {
  int32_t status = 0;
  read_nml_key_int(file, kGroup, "nest_mode", nest.nest_mode, status);
  // A mode below 1 counts as success and leaves the site keys unread, so load_nest_sites then
  // echoes whatever the site already held.
  if (nest.nest_mode < 1) return 0;

  // Gathers failures across keys, so the later keys are still read before kNestKeyMissing is
  // returned.
  bool complete = true;
  nest_site& site = nest.site;
  read_nml_key_char(file, kGroup, "nest_site%label", site.label, 20, status);
  complete = complete && status == 0;
  read_nml_key_real_array(file, kGroup, "nest_site%lon", site.lon, status);
  read_nml_key_real_array(file, kGroup, "nest_site%lat", site.lat, status);
  read_nml_key_int(file, kGroup, "nest_site%n_x_div", site.n_x_div, status);
  complete = complete && status == 0;
  read_nml_key_int(file, kGroup, "nest_site%n_y_div", site.n_y_div, status);
  complete = complete && status == 0;
  read_nml_key_real(file, kGroup, "nest_site%c2xmax", site.c2xmax, status);
  complete = complete && status == 0;
  read_nml_key_real(file, kGroup, "nest_site%c2ymax", site.c2ymax, status);
  complete = complete && status == 0;

  read_nml_key_int(file, kGroup, "nest_bc_distr", nest.nest_bc_distr, status);
  // The two boundary keys are optional: a failed read falls back to 0 here and to true below, and
  // does not affect complete.
  if (status != 0) nest.nest_bc_distr = 0;
  read_nml_key_logical(file, kGroup, "nest_bc_ofix", nest.nest_bc_ofix, status);
  if (status != 0) nest.nest_bc_ofix = true;

  if (!complete) return kNestKeyMissing;
  log << std::string(21, ' ') << "- nml(nest_points) was read.\n";
  return 0;
}

int load_nest_sites(nest_definition& nest, std::ostream& out, std::ostream& err) {
  const std::string name = trim_right(nest.file_name);
  // Flushed so that the name is on view even if opening the file fails.
  out << "OPEN:" << name << '\n' << std::flush;
  LineReader file;
  if (!file.open(name)) return kNestFileMissing;
  out << "READING.../\n" << std::flush;
  const int code = read_nest_points(file, nest, err);
  if (code != 0) return code;
  out << "DONE.\n";
  out << "CLOSE:" << name << '\n';
  const nest_site& s = nest.site;
  out << "site name:" << shown(s.label) << '\n';
  out << "  logitude:";
  for (float v : s.lon) out << fmt_f(v, 10, 3);
  out << "\n  latitude:";
  for (float v : s.lat) out << fmt_f(v, 10, 3);
  out << "\n    n_x_div:" << fmt_i(s.n_x_div, 5) << '\n';
  out << "    n_y_div:" << fmt_i(s.n_y_div, 5) << '\n';
  out << "    c2xmax" << fmt_f(s.c2xmax, 10, 3) << '\n';
  out << "    c2ymax" << fmt_f(s.c2ymax, 10, 3) << '\n';
  return 0;
}

std::string write_timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  // Fills a local tm instead of the static one localtime shares between calls. Its year counts
  // from 1900 and its month from 0, hence the additions below.
  localtime_r(&now, &t);
  return fmt::format("{:04}/{:02}/{:02} {:02}:{:02}:{:02}", t.tm_year + 1900, t.tm_mon + 1,
                     t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
}

void write_wd_label(std::ostream& out, bool end_line, float direction) {
  out << "WD " << fmt_f(direction, 5, 1);
  end_label(out, end_line);
}

void write_nest_id_label(std::ostream& out, bool end_line, int32_t id) {
  out << "Nest ID " << fmt_i(id, 2, 2);
  end_label(out, end_line);
}

void write_nest_level_label(std::ostream& out, bool end_line, int32_t lv) {
  out << "Nest Level " << fmt_i(lv, 2, 2);
  end_label(out, end_line);
}

void write_nest_labels(std::ostream& out, float direction, int32_t id, int32_t level) {
  // With end_line false in these three calls the line stays open for more text: direction 22.5, id
  // 3 and level 1 give "WD  22.5: Nest ID 03: Nest Level 01: ".
  write_wd_label(out, false, direction);
  write_nest_id_label(out, false, id);
  write_nest_level_label(out, false, level);
}

}  // namespace tg::ctpd
