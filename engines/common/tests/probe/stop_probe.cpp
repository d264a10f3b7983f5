// Runs one error stop or file routine from its arguments, so that tests can
// check exit codes and console lines in a real process.
//   stop_probe stop <code> <status> [detail] [pause]
//   stop_probe ensure <folder>
#include <cstdlib>
#include <string>

#include "common/console.h"
#include "common/error.h"
#include "common/error_stop.h"

namespace {

int run_case(int argc, char** argv) {
  const std::string what = argc > 1 ? argv[1] : "";
  if (what == "stop" && argc >= 4) {
    if (argc >= 6 && std::string(argv[5]) == "pause") tg::set_pause(true);
    tg::error_stop(std::atoi(argv[2]), std::atoi(argv[3]), argc >= 5 ? argv[4] : "");
  }
  if (what == "ensure" && argc >= 3) {
    tg::ensure_folder(argv[2]);
    tg::console_line("exists");
    return 0;
  }
  return 99;
}

}  // namespace

// Errors end here as in every engine's main.
int main(int argc, char** argv) {
  try {
    return run_case(argc, argv);
  } catch (const tg::Error& e) {
    return tg::report_error(e);
  }
}
