#include "timeseries/tsb_wcd/wcd_run.h"

#include <filesystem>
#include <string>

#include <fmt/format.h>

#include "common/console.h"
#include "common/control_value.h"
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

// The range of every control value, checked before any record is read; a
// value out of range is code 2 naming the control file, the key and why:
//   DATA_KIND                    1 or 2
//   SIMU_YEAR                    1 or more (years the records cover, in both kinds)
//   WS_CLASS_NUM                 0 or more (0: the open class only); at most
//                                kMaxClasses (code 3, below)
//   WS_CLASS_WIDTH               with classes: 0.01 m/s or more, and the
//                                last bound WS_CLASS_NUM x width at most
//                                9999.99 m/s. The bounds are written F7.2
//                                (two decimals, seven columns): a narrower
//                                class would print two bounds alike (1e-30
//                                prints every bound as 0.00) and a larger
//                                bound prints as asterisks.
//   HEADER_ROW_NUM(_TC, _EC)     0 or more (a negative _TC / _EC takes HEADER_ROW_NUM)
//   WS_COLUMN(_TC, _EC)          1 or more (a negative _TC / _EC takes WS_COLUMN)
//   DESCRIPTION                  blank, or one name (it prefixes the result's name)
void check_division_values(const std::string& control, const WcdParameters& p,
                           const DivisionInput& in) {
  if (in.kind != 1 && in.kind != 2)
    control_value_stop(control, "DATA_KIND",
                       fmt::format("{} is no kind (1: simulated series, 2: typhoon and "
                                   "seasonal records)",
                                   in.kind));
  if (in.years < 1)
    control_value_stop(control, "SIMU_YEAR",
                       fmt::format("{}: the records must cover 1 year or more", in.years));
  if (in.classes < 0)
    control_value_stop(control, "WS_CLASS_NUM",
                       fmt::format("{}: a class count cannot be negative", in.classes));
  if (in.classes >= 1) {
    if (!(in.width >= kMinClassWidth))
      control_value_stop(control, "WS_CLASS_WIDTH",
                         fmt::format("{}: below 0.01 m/s the class bounds, written with two "
                                     "decimals, cannot be told apart",
                                     in.width));
    if (double(in.classes) * double(in.width) > kMaxClassBound && in.classes <= kMaxClasses)
      control_value_stop(control, "WS_CLASS_WIDTH",
                         fmt::format("{} with WS_CLASS_NUM = {}: the last class bound {} m/s "
                                     "does not fit its column (at most {:.2f})",
                                     in.width, in.classes, double(in.classes) * double(in.width),
                                     kMaxClassBound));
  }
  const bool two = in.kind == 2;
  const auto header_key = [](int32_t own, const char* key) {
    return own < 0 ? "HEADER_ROW_NUM" : key;
  };
  const auto column_key = [](int32_t own, const char* key) { return own < 0 ? "WS_COLUMN" : key; };
  if (in.header_tc < 0)
    control_value_stop(control, header_key(p.HEADER_ROW_NUM_TC, "HEADER_ROW_NUM_TC"),
                       fmt::format("{}: a header line count cannot be negative", in.header_tc));
  if (two && in.header_ec < 0)
    control_value_stop(control, header_key(p.HEADER_ROW_NUM_EC, "HEADER_ROW_NUM_EC"),
                       fmt::format("{}: a header line count cannot be negative", in.header_ec));
  if (in.position_tc < 1)
    control_value_stop(control, column_key(p.WS_COLUMN_TC, "WS_COLUMN_TC"),
                       fmt::format("{}: the speed's position counts from 1", in.position_tc));
  if (two && in.position_ec < 1)
    control_value_stop(control, column_key(p.WS_COLUMN_EC, "WS_COLUMN_EC"),
                       fmt::format("{}: the speed's position counts from 1", in.position_ec));
  require_name_part(control, "DESCRIPTION", p.DESCRIPTION);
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

  check_division_values(frame.control_file, p, in);
  const bool two = in.kind == 2;
  const std::string description = trim(p.DESCRIPTION);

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
