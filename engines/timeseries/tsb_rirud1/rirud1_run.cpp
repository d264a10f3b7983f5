#include "timeseries/tsb_rirud1/rirud1_run.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "common/console.h"
#include "common/control_value.h"
#include "common/error_stop.h"
#include "common/paths.h"
#include "common/result_files.h"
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

}  // namespace

void run_rirud1(const EngineFrame& frame, Rirud1Parameters& p) {
  const std::string& control = frame.control_file;
  const int32_t count = p.AMEDAS_TS_NUM;
  // Bad control values name the control file.
  if (count < 0 || p.COL_WS < 1 || p.COL_WD < 1) error_stop(kErrorRead, 0, control);
  const std::string description = trim(p.DESCRIPTION);
  require_name_part(control, "DESCRIPTION", description);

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
  std::vector<ObservationHead> heads;
  heads.reserve(files.size());
  for (const std::string& f : files) heads.push_back(check_observation_head(f, settings));
  const TyphoonTimes table = count > 0 ? read_typhoon_times(rsim) : TyphoonTimes{};

  std::string work = output;
  if (!description.empty()) {
    work += description + "/";
    ensure_folder(work);
  }

  // Every name is checked before a result is written: no result may replace
  // an input or another result (two files of one year would share theirs).
  ResultFiles results(control);
  results.add_input(control, "the control file");
  for (std::size_t i = 0; i < files.size(); ++i)
    results.add_input(files[i], fmt::format("the input AMEDAS_TS_FILE({})", i + 1));
  if (count > 0) results.add_input(rsim, "the input RSIM_FILE");
  const std::string all_key = "OUTPUT_FOLDER = '" + trim(p.OUTPUT_FOLDER) + "'";
  ResultFiles::File& ymax = results.add_output(work + "ymax.dat", all_key);
  ResultFiles::File& tc_all = results.add_output(work + "TropicalCyclone.csv", all_key);
  ResultFiles::File& ec_all = results.add_output(work + "ExtratropicalCyclone.csv", all_key);
  std::vector<DivisionFiles> year_files;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string key = fmt::format("AMEDAS_TS_FILE({}) = '{}' (year {})", i + 1,
                                        trim(p.observation_file(i + 1)), heads[i].year);
    const std::string year_text = fmt::format("{:04d}", heads[i].year);
    ResultFiles::File& tc = results.add_output(work + year_text + "_tc.csv", key);
    ResultFiles::File& ec = results.add_output(work + year_text + "_ec.csv", key);
    year_files.push_back(DivisionFiles{&tc, &ec, &tc_all, &ec_all});
  }

  std::string text = ymax_header(count);
  std::vector<year_max_rec> tc_max, ec_max;
  tc_max.reserve(files.size());
  ec_max.reserve(files.size());
  divide_wind_series(files, table, settings, year_files, [&](const DivisionResult& r) {
    tc_max.push_back(r.tc);
    ec_max.push_back(r.ec);
    text += ymax_row(r.tc, r.ec);
  });

  const MaximaStatistics tc = maxima_statistics(tc_max);
  const MaximaStatistics ec = maxima_statistics(ec_max);
  console_line(statistics_line(tc, "TC"));
  console_line(statistics_line(ec, "EC"));
  text += ymax_parameters(count, tc, ec, time_shares(table.lines, table.year_runs));
  ymax.write(text);
  results.commit();
  // The combined files hold every file's records: a run without files
  // leaves none from an earlier run.
  for (const ResultFiles::File* f : {&tc_all, &ec_all})
    if (!f->written() && file_exists(f->target())) std::remove(f->target().c_str());
}

}  // namespace tg::rirud1
