#include "timeseries/tsb_rirud1/rirud1_run.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "common/console.h"
#include "common/error_stop.h"
#include "common/paths.h"
#include "common/text.h"
#include "timeseries/tsb_rirud1/annual_maxima.h"
#include "timeseries/tsb_rirud1/divide_wind_series.h"
#include "timeseries/tsb_rirud1/typhoon_times.h"

namespace tg::rirud1 {
namespace {

// An input path of the control file: '\' read as '/', relative paths taken
// from `base` (ending in '/').
std::string input_path(const std::string& raw, const std::string& base) {
  const std::string p = to_slash(trim(raw));
  if (p.empty() || p[0] == '/') return p;
  return base + p;
}

// The file must exist: error stop 1 naming it (or its key when blank).
void require_file(const std::string& path, const std::string& key) {
  if (path.empty()) error_stop(kErrorNotFound, 0, key);
  if (!file_exists(path)) error_stop(kErrorNotFound, 0, path);
}

void write_whole(std::FILE* f, const std::string& text, const std::string& path) {
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), f) != text.size()) {
    error_stop(kErrorNotFound, errno != 0 ? errno : EIO, path);
  }
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

void run_rirud1(const EngineFrame& frame, Rirud1Parameters& p) {
  const std::string& control = frame.control_file;
  const int32_t count = p.AMEDAS_TS_NUM;
  // Bad control values name the control file.
  if (count < 0 || p.COL_WS < 1 || p.COL_WD < 1) error_stop(kErrorRead, 0, control);
  const std::string description = trim(p.DESCRIPTION);
  if (!description.empty() && !is_safe_name_part(description)) error_stop(kErrorRead, 0, control);

  // OUTPUT_FOLDER is resolved once, against the control file's folder.
  std::string output = p.OUTPUT_FOLDER;
  require_folder(output);
  // Lexically normal, so that paths named in messages read plainly.
  output = with_trailing_slash(
      std::filesystem::path(absolute_path(find_path(output))).lexically_normal().string());
  if (!change_folder(output)) error_stop(kErrorNotFound, 0, output);

  // Every input is checked before any output is touched.
  std::vector<std::string> files;
  files.reserve(std::size_t(count));
  for (int32_t i = 1; i <= count; ++i) {
    files.push_back(input_path(p.observation_file(std::size_t(i)), output));
    require_file(files.back(), fmt::format("AMEDAS_TS_FILE({})", i));
  }
  const std::string rsim = input_path(p.RSIM_FILE, output);
  if (count > 0) require_file(rsim, "RSIM_FILE");
  const DivideSettings settings{p.COL_WS, p.COL_WD, p.PERIOD_S, p.PERIOD_E};
  for (const std::string& f : files) check_observation_head(f, settings);
  const TyphoonTimes table = count > 0 ? read_typhoon_times(rsim) : TyphoonTimes{};

  std::string work = output;
  if (!description.empty()) {
    work += description + "/";
    ensure_folder(work);
  }

  // The combined files are appended to file by file: each run starts them anew.
  for (const char* name : {"ExtratropicalCyclone.csv", "TropicalCyclone.csv"}) {
    const std::string path = find_path(work + name);
    if (file_exists(path)) std::remove(path.c_str());
  }

  const std::string ymax_path = find_path(work + "ymax.dat");
  errno = 0;
  std::unique_ptr<std::FILE, FileCloser> ymax(std::fopen(ymax_path.c_str(), "wb"));
  if (!ymax) error_stop(kErrorNotFound, errno != 0 ? errno : EIO, ymax_path);
  std::string text = ymax_header(count);

  std::vector<year_max_rec> tc_max, ec_max;
  tc_max.reserve(files.size());
  ec_max.reserve(files.size());
  for (const std::string& f : files) {
    const DivisionResult r = divide_wind_series(work, f, table, settings);
    tc_max.push_back(r.tc);
    ec_max.push_back(r.ec);
    text += ymax_row(r.tc, r.ec);
  }

  const MaximaStatistics tc = maxima_statistics(tc_max);
  const MaximaStatistics ec = maxima_statistics(ec_max);
  console_line(statistics_line(tc, "TC"));
  console_line(statistics_line(ec, "EC"));
  text += ymax_parameters(count, tc, ec, time_shares(table.lines, table.year_runs));
  write_whole(ymax.get(), text, ymax_path);
  errno = 0;
  if (std::fclose(ymax.release()) != 0)
    error_stop(kErrorNotFound, errno != 0 ? errno : EIO, ymax_path);
}

}  // namespace tg::rirud1
