#include "timeseries/tsb_wcd/wcd_run.h"

#include <filesystem>
#include <string>

#include <fmt/format.h>

#include "common/console.h"
#include "common/error_stop.h"
#include "common/paths.h"
#include "common/result_files.h"
#include "common/text.h"
#include "timeseries/tsb_wcd/wind_class_division.h"

namespace tg::wcd {
namespace {

// An input of the control file, relative paths taken from the current
// (output) folder; it must exist: error stop 1 naming it, or its key when blank.
std::string existing_input(const std::string& raw, const char* key) {
  const std::string path = to_slash(trim(raw));
  if (path.empty()) error_stop(kErrorNotFound, 0, key);
  const std::string found = find_path(path);
  if (!file_exists(found)) error_stop(kErrorNotFound, 0, path);
  return found;
}

}  // namespace

void run_wcd(const EngineFrame& frame, WcdParameters& p) {
  DivisionInput in;
  in.kind = p.DATA_KIND;
  in.years = p.SIMU_YEAR;
  in.classes = p.WS_CLASS_NUM;
  in.width = p.WS_CLASS_WIDTH;
  in.header_tc = p.HEADER_ROW_NUM_TC < 0 ? p.HEADER_ROW_NUM : p.HEADER_ROW_NUM_TC;
  in.header_ec = p.HEADER_ROW_NUM_EC < 0 ? p.HEADER_ROW_NUM : p.HEADER_ROW_NUM_EC;
  in.position_tc = p.WS_COLUMN_TC < 0 ? p.WS_COLUMN : p.WS_COLUMN_TC;
  in.position_ec = p.WS_COLUMN_EC < 0 ? p.WS_COLUMN : p.WS_COLUMN_EC;

  // Values that cannot describe a division name the control file.
  const bool two = in.kind == 2;
  const std::string description = trim(p.DESCRIPTION);
  if ((in.kind != 1 && !two) || (in.classes >= 1 && !(in.width > 0.0F)) || in.classes < 0 ||
      (!two && in.years < 1) || in.header_tc < 0 || in.position_tc < 1 ||
      (two && (in.header_ec < 0 || in.position_ec < 1)) ||
      (!description.empty() && !is_safe_name_part(description))) {
    error_stop(kErrorRead, 0, frame.control_file);
  }

  // The class counts are allocated from this count.
  if (in.classes > kMaxClasses) {
    console_line(
        fmt::format(" WS_CLASS_NUM = {} is above its limit of {}", in.classes, kMaxClasses));
    error_stop(kErrorAllocation, 0, frame.control_file);
  }

  std::string output = p.OUTPUT_FOLDER;
  require_folder(output);
  output = with_trailing_slash(
      std::filesystem::path(absolute_path(find_path(output))).lexically_normal().string());
  if (!change_folder(output)) error_stop(kErrorNotFound, 0, output);

  in.tc_file = existing_input(p.TC_FILE, "TC_FILE");
  if (two) in.ec_file = existing_input(p.EC_FILE, "EC_FILE");
  const std::string prefix = description.empty() ? std::string() : description + "_";

  ResultFiles results(frame.control_file);
  results.add_input(frame.control_file, "the control file");
  results.add_input(in.tc_file, "the input TC_FILE");
  if (two) results.add_input(in.ec_file, "the input EC_FILE");
  ResultFiles::File& result = results.add_output(output + prefix + "ws_class.dat",
                                                 fmt::format("DESCRIPTION = '{}'", description));

  const int32_t status = wind_class_division(in, result);
  if (status != 0) error_stop(kErrorInternal, status);
  results.commit();
}

}  // namespace tg::wcd
