#include "timeseries/common/ts_engine.h"

#include "common/console.h"
#include "common/fixed_format.h"

namespace tg::ts {

int run_ts_engine(int argc, char** argv, std::string_view default_control_file,
                  const GroupSpec& own_group, const std::function<void(EngineFrame&)>& steps) {
  EngineOptions options(default_control_file, GroupSearch::from_start);
  options.general_optional = true;
  options.announce_control_file = true;
  // These engines echo long inputs line by line and never write to standard error.
  set_console_batching(true);
  return start_engine(argc, argv, options, own_group, steps);
}

std::string ts_int(int32_t value) { return fmt_i(value, 12); }
std::string ts_int64(int64_t value) { return fmt_i(value, 23); }
std::string ts_real(float value) { return fmt_f(double(value), 15, 7); }

}  // namespace tg::ts
