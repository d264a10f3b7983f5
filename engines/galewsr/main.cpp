// GaleWsr: the uncertainty of the recurrence wind speed of every design site.
//
//   GaleWsr [<control file>]     (default: GaleWsr.tvi in the current folder)
//
// GENERAL is optional here (only IS_PAUSE is used): one that is missing or
// does not read is no failure. CALUCWSR_PARAMETERS is searched from the start
// of the file, so the groups may stand in either order.

#include <cerrno>
#include <cstdio>
#include <string>

#include <fmt/format.h>

#include "common/console.h"
#include "common/engine_frame.h"
#include "common/error_stop.h"
#include "common/extreme_value.h"
#include "common/fixed_format.h"
#include "common/free_format.h"
#include "common/paths.h"
#include "galewsr/recurrence_uncertainty.h"
#include "galewsr/wsr_control_group.h"

namespace {

using namespace tg;
using namespace tg::galewsr;

int open_status() { return errno != 0 ? errno : 1; }

void calucwsr_steps(const EngineFrame& frame, CalucwsrParameters& p) {
  // Every value is checked and every row computed before the result file of
  // an earlier run is replaced.
  const std::string text = result_text(p, frame.control_file);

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
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  if (std::fclose(out) != 0 || !written) error_stop(kErrorNotFound, open_status(), result_path);

  console(FreeLine() << "GaleWsr end");
}

}  // namespace

int main(int argc, char** argv) {
  CalucwsrParameters p;
  EngineOptions options("GaleWsr.tvi", GroupSearch::from_start);
  options.general_optional = true;
  options.banner = "GaleWsr start";
  options.announce_control_file = true;
  return start_engine(argc, argv, options, calucwsr_group_spec(p),
                      [&](EngineFrame& frame) { calucwsr_steps(frame, p); });
}
