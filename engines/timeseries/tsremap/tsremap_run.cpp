#include "timeseries/tsremap/tsremap_run.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "common/console.h"
#include "common/control_value.h"
#include "common/error_stop.h"
#include "common/fixed_format.h"
#include "common/paths.h"
#include "common/result_files.h"
#include "common/run_threads.h"
#include "common/text.h"
#include "common/work_ahead.h"
#include "timeseries/common/ts_rows.h"
#include "timeseries/tsremap/series_correction.h"

namespace tg::tsremap {
namespace {

std::string normal(const std::string& path) {
  return std::filesystem::path(absolute_path(path)).lexically_normal().string();
}

// The folder that holds the running program, ending in '/'.
std::string program_folder() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? current_folder() : with_trailing_slash(exe.parent_path().string());
}

std::string existing(const std::string& raw, const std::string& key) {
  const std::string path = to_slash(trim(raw));
  if (path.empty()) error_stop(kErrorNotFound, 0, key);
  const std::string found = find_path(path);
  if (!file_exists(found)) error_stop(kErrorNotFound, 0, path);
  return normal(found);
}

// The range of every value of GENERAL, checked before any file is read; a
// value out of range is code 2 naming the control file, the key and why
// (TIMESERIES_FILE_NUM above its limit is code -1, as the design has it):
//   TIMESERIES_FILE_NUM            0 .. kMaxSeriesFiles
//   OUTPUT_FILE_HEADER, _FOOTER    blank, or one name (they frame each result's name)
//   DESCRIPTION                    blank, or one name (a sub-folder of OUTPUT_FOLDER)
//   ROW_FIRST                      1 or more: a line number of the series files
//   ROW_LAST                       with READ_TO_END false, ROW_FIRST or more
//                                  (unused otherwise)
//   ROW_HEADER                     any: the header line count is kept within
//                                  0 .. ROW_FIRST - 1, as the design says
//   COL_WS, COL_WD                 1 or more
//   VALID_WS_LOWER <= VALID_WS_UPPER, VALID_WD_LOWER <= VALID_WD_UPPER (finite,
//                                  as every control value); bounds outside
//                                  0 .. 360 degrees only widen the range corrected
void check_control_values(const std::string& control, const TsRemapParameters& p) {
  if (p.TIMESERIES_FILE_NUM < 0)
    control_value_stop(control, "TIMESERIES_FILE_NUM",
                       fmt::format("{}: a file count cannot be negative", p.TIMESERIES_FILE_NUM));
  require_name_part(control, "OUTPUT_FILE_HEADER", p.OUTPUT_FILE_HEADER);
  require_name_part(control, "OUTPUT_FILE_FOOTER", p.OUTPUT_FILE_FOOTER);
  require_name_part(control, "DESCRIPTION", p.DESCRIPTION);
  if (p.ROW_FIRST < 1)
    control_value_stop(control, "ROW_FIRST",
                       fmt::format("{}: the first data line counts from 1", p.ROW_FIRST));
  if (!p.READ_TO_END && p.ROW_LAST < p.ROW_FIRST)
    control_value_stop(control, "ROW_LAST",
                       fmt::format("{} is below ROW_FIRST = {} with READ_TO_END false: no "
                                   "line would be read",
                                   p.ROW_LAST, p.ROW_FIRST));
  if (p.COL_WS < 1)
    control_value_stop(control, "COL_WS", fmt::format("{}: a column counts from 1", p.COL_WS));
  if (p.COL_WD < 1)
    control_value_stop(control, "COL_WD", fmt::format("{}: a column counts from 1", p.COL_WD));
  // A valid range with its ends reversed would take no record.
  if (p.VALID_WS_LOWER > p.VALID_WS_UPPER)
    ts::value_error(control, fmt::format("VALID_WS_LOWER = {} is above VALID_WS_UPPER = {}",
                                         p.VALID_WS_LOWER, p.VALID_WS_UPPER));
  if (p.VALID_WD_LOWER > p.VALID_WD_UPPER)
    ts::value_error(control, fmt::format("VALID_WD_LOWER = {} is above VALID_WD_UPPER = {}",
                                         p.VALID_WD_LOWER, p.VALID_WD_UPPER));
}

}  // namespace

void run_tsremap(const EngineFrame& frame, TsRemapParameters& p, bool from_argument) {
  set_pause(p.IS_PAUSE);
  const int32_t count = p.TIMESERIES_FILE_NUM;
  if (count > kMaxSeriesFiles) {
    error_stop(kErrorInternal, 0,
               "The [timeseries_file_num] is over upper limit. [max:" + fmt_i(kMaxSeriesFiles, 5));
  }
  check_control_values(frame.control_file, p);
  const std::string header = trim(p.OUTPUT_FILE_HEADER);
  const std::string footer = trim(p.OUTPUT_FILE_FOOTER);
  const std::string description = trim(p.DESCRIPTION);

  std::vector<std::string> inputs;
  for (int32_t i = 1; i <= count; ++i) {
    const auto it = p.TIMESERIES_FILE.find(std::size_t(i));
    inputs.push_back(existing(it == p.TIMESERIES_FILE.end() ? std::string() : it->second,
                              fmt::format("TIMESERIES_FILE({})", i)));
  }
  const std::string ratio_file = existing(p.WINDSPEED_RATIO_FILE, "WINDSPEED_RATIO_FILE");

  std::string work = from_argument ? frame.work_folder : program_folder();
  const std::string output_key = trim(p.OUTPUT_FOLDER);
  if (!output_key.empty()) {
    const std::string folder = folder_key(output_key);
    if (!folder_exists(find_path(folder)))
      error_stop(kErrorNotFound, 0, "output_folder:[" + folder + "]");
    work = with_trailing_slash(normal(find_path(folder)));
    if (!description.empty()) {
      work += description + "/";
      ensure_folder(work);
    }
  }
  if (!change_folder(work)) error_stop(kErrorNotFound, 0, work);
  work = with_trailing_slash(normal(work));

  // Every output is named before any is written: none may replace an input
  // or another output of the run.
  ResultFiles results(frame.control_file);
  results.add_input(frame.control_file, "the control file");
  for (std::size_t i = 0; i < inputs.size(); ++i)
    results.add_input(inputs[i], fmt::format("the input TIMESERIES_FILE({})", i + 1));
  results.add_input(ratio_file, "the input WINDSPEED_RATIO_FILE");
  std::vector<ResultFiles::File*> outputs;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    const std::string stem = std::filesystem::path(inputs[i]).stem().string();
    outputs.push_back(&results.add_output(
        normal(find_path(work + header + stem + footer + ".csv")),
        fmt::format("TIMESERIES_FILE({}) with OUTPUT_FILE_HEADER = '{}', OUTPUT_FILE_FOOTER = '{}'",
                    i + 1, header, footer)));
  }

  const std::vector<Sector> table = read_ratio_file(ratio_file);
  SeriesLayout layout;
  layout.col_ws = p.COL_WS;
  layout.col_wd = p.COL_WD;
  layout.header_lines = p.header_lines();
  layout.row_first = p.ROW_FIRST;
  layout.row_last = p.READ_TO_END ? -1 : p.ROW_LAST;
  const Bounds bounds{p.VALID_WS_UPPER, p.VALID_WS_LOWER, p.VALID_WD_UPPER, p.VALID_WD_LOWER};

  // The series are corrected on several threads, each file on one, while
  // this thread reports them in order: a file's console lines, then its
  // outcome. The first file in order that fails ends the run with its error,
  // as one thread would (the files after it are not reported, and no result
  // replaces its target). A failure is carried back as it happened, so that
  // the file is not read again to meet it.
  struct Outcome {
    std::size_t marked = 0;
    std::exception_ptr error;
  };
  const auto correct = [&](std::size_t i) {
    Outcome o;
    try {
      o.marked = remap_series(inputs[i], *outputs[i], layout, table, p.INTERPOLATION_WD, bounds);
    } catch (...) {
      o.error = std::current_exception();
    }
    return o;
  };
  // A window of every file: what waits to be reported is a count.
  WorkAhead<Outcome> ahead(inputs.size(), inputs.size(), run_threads(), correct);
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    console_line("");
    console_line("infile =[" + inputs[i] + "]");
    console_line("outfile=[" + outputs[i]->target() + "]");
    std::optional<Outcome> done = ahead.take(i);
    const Outcome o = done ? std::move(*done) : correct(i);
    if (o.error) std::rethrow_exception(o.error);
    if (o.marked > 0)
      console_line("rows with a missing mark (888.0 or 999.0), written uncorrected: " +
                   std::to_string(o.marked));
  }
  ahead.stop();
  results.commit();
  console_line("");
}

}  // namespace tg::tsremap
