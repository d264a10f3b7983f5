// A case folder for Gale3 runs: station history, closest-approach list,
// control file and result tree, in a fresh temporary folder.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <string>

#include <fmt/format.h>

#include "common/testkit/testkit.h"

namespace tg::gale3::testing {

// One closest-approach row in the layout Gale2 writes.
inline std::string y2out_row(int yy, int id, double dp, double rm, double cc, double dir,
                             double dx_min, int seq) {
  return fmt::format(
      "{:02d}{:02d},{:2d},{:2d},{:4.1f},{:6.2f},{:6.2f},{:7.2f},{:7.2f},{:7.2f},{:6.2f},{:7.2f},{:"
      "7.2f},"
      "{:8.3f},{:8.3f},{:8.3f},{:4d}\n",
      yy, id, 8, 15, 12.0, 33.5, 135.2, 1010.0 - dp, dp, rm, cc, dir, dx_min, 0.0, 0.0, 0.0, seq);
}

inline const char* y2out_header() {
  return " yyid,mm,dd,hh,cn,ce,pc,dp,rm,cc,dir,dx_min,ddp,drm,dcc,           0\n";
}

class Gale3Case {
 public:
  Gale3Case() {
    tg::testing::write_file(
        dir_ / "ObsFileT/101",
        "101,TEST_SITE\nUSER_DEFINE_SITE\nrem\nrem\n1951,01,01,35,39.486,139,44.4814,10.0\n");
    tg::testing::write_file(dir_ / "y2out/.keep", "");
  }
  const std::string& path() const { return dir_.path(); }
  std::string operator/(const std::string& rel) const { return dir_ / rel; }

  // Gale3.tvi with the given PART3_PARAMETERS entries (one per line).
  void control(const std::string& part3_entries) const {
    tg::testing::write_file(
        dir_ / "Gale3.tvi",
        "&General\nObsFilePath = '.\\ObsFileT\\'\ny2outPath = '.\\y2out\\'\nstation_id = 101\n/\n"
        "&Part3_Parameters\n" +
            part3_entries + "\n/\n");
  }
  void file(const std::string& rel, const std::string& text) const {
    tg::testing::write_file(dir_ / rel, text);
  }
  std::string read(const std::string& rel, bool* ok = nullptr) const {
    return tg::testing::read_file(dir_ / rel, ok);
  }
  bool exists(const std::string& rel) const { return tg::testing::exists(dir_ / rel); }

  tg::testing::RunResult run() const {
    return tg::testing::run_program(tg::testing::engine_path("Gale3"), {"Gale3.tvi"}, dir_.path());
  }

 private:
  tg::testing::TempDir dir_;
};

// A fixture file under engines/gale3/tests/data.
inline std::string fixture(const std::string& rel) {
  return tg::testing::read_file(tg::testing::source_path("engines/gale3/tests/data/" + rel));
}

}  // namespace tg::gale3::testing

namespace tg::gale3::testing {

// Inside a death-test statement: sends the error stop's console line to
// standard error, where the death test's pattern is matched.
inline void console_to_stderr() {
  std::fflush(stdout);
  ::dup2(2, 1);
}

}  // namespace tg::gale3::testing
