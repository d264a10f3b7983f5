// GaleWsr: the uncertainty of the recurrence wind speed of every design site.
//
//   GaleWsr [<control file>]     (default: GaleWsr.tvi in the current folder)
//
// GENERAL is optional here (only IS_PAUSE is used), and CALUCWSR_PARAMETERS
// is searched from the start of the file, so the groups may stand in either
// order; this engine therefore has its own start-up instead of the shared
// engine frame.

#include <cerrno>
#include <cstdio>
#include <string>

#include <fmt/format.h>

#include "calucwsr_parameters.h"
#include "console.h"
#include "control_group.h"
#include "error_stop.h"
#include "fixed_format.h"
#include "free_format.h"
#include "general.h"
#include "paths.h"
#include "recurrence_uncertainty.h"
#include "extreme_value.h"
#include "text.h"

namespace {

using namespace tg;
using namespace tg::galewsr;

int open_status() { return errno != 0 ? errno : 1; }


[[noreturn]] void calucwsr_main(int argc, char** argv) {
  console(FreeLine() << "GaleWsr start");
  set_general_defaults();
  set_calucwsr_defaults();

  const std::string start_folder = current_folder();
  std::string work_folder = start_folder;
  std::string control_file = work_folder + "GaleWsr.tvi";
  if (argc >= 2) {
    console(FreeLine() << "getarg(0)=" << trim(argv[0]));
    console(FreeLine() << "getarg(1)=" << trim(argv[1]));
    // Opened by its full path, so that a relative argument with a folder part
    // still names its file after the change into the work folder.
    const std::string arg = to_slash(trim(argv[1]));
    control_file = arg.empty() ? arg : absolute_path(arg);
    if (!arg.empty()) work_folder = with_trailing_slash(folder_of(control_file));
  }
  if (!folder_exists(work_folder)) error_stop(kErrorNotFound, 0, work_folder);
  change_folder(find_path(work_folder));
  console_line("control file is [" + control_file + "]");

  LineReader file;
  errno = 0;
  if (!file_exists(control_file) || !file.open(find_path(control_file)))
    error_stop(kErrorNotFound, open_status(), control_file);
  // A control file without GENERAL, as TalvenGale writes it, is normal.
  read_control_group(file, general_group_spec(), GroupSearch::from_start);
  CalucwsrParameters& p = calucwsr();
  const int status = read_control_group(file, calucwsr_group_spec(), GroupSearch::from_start);
  if (status != 0) error_stop(kErrorRead, status, control_file);
  // A return period of one year or less has no reduced variate, and the
  // site table holds kMaxTuSites sites.
  if (p.RECURRENCE_PERIOD <= 1) {
    console_line(fmt::format("Recurrence_period = {}: must be greater than 1", p.RECURRENCE_PERIOD));
    error_stop(kErrorRead, 0, control_file);
  }
  if (p.TU_SITE_NUM > int32_t(kMaxTuSites)) {
    console_line(fmt::format("tu_site_num = {}: at most {} sites", p.TU_SITE_NUM, kMaxTuSites));
    error_stop(kErrorRead, 0, control_file);
  }

  // A blank RESULTPATH names no folder.
  p.RESULTPATH = folder_key(p.RESULTPATH);
  if (!folder_exists(p.RESULTPATH)) error_stop(kErrorNotFound, 0, p.RESULTPATH);

  float f = 0, y = 0;
  gumbel_variate_rp(p.RECURRENCE_PERIOD, f, y);
  console_line("F=" + fmt_f(f, 10, 5) + ", Y=" + fmt_f(y, 10, 5));

  const std::string result_path = find_path(p.RESULTPATH) + "GaleWsr_result.dat";
  errno = 0;
  std::FILE* out = std::fopen(result_path.c_str(), "wb");
  if (!out) error_stop(kErrorNotFound, open_status(), result_path);
  std::string text;
  for (const std::string& line : result_header(p, f, y)) text += line + "\n";
  for (int32_t i = 1; i <= p.TU_SITE_NUM; ++i) {
    TuSite& site = p.TU_SITE[std::size_t(i - 1)];
    compute_site(site, y, p);
    text += result_row(i, site, p.RECURRENCE_PERIOD, y) + "\n";
  }
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  if (std::fclose(out) != 0 || !written) error_stop(kErrorNotFound, open_status(), result_path);

  console(FreeLine() << "GaleWsr end");
  change_folder(start_folder);
  if (general().IS_PAUSE) wait_for_enter();
  engine_exit(0);
}

}  // namespace

int main(int argc, char** argv) { calucwsr_main(argc, argv); }
