// Helpers for the tests that call a Gale3 step directly: a fresh result tree
// in a temporary folder, fixtures from tests/data, and error stops checked as
// the thrown error.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "gale3/part3_parameters.h"
#include "gale3/tests/gale3_case.h"

namespace tg::gale3::testing {

// Fixtures come from gale3_case.h (fixture()).

// A work folder with the result folder R inside it, station 101, and both
// control records at their defaults.
struct StepTree {
  tg::testing::TempDir tmp;
  Gale3Run run;
  StepTree() {
    run.g.STATION_ID = 101;
    run.work_folder = tmp.path();
    run.R = tmp.path() + "R/";
    run.sid = "101";
    tg::testing::write_file(run.R + ".keep", "");
  }
  std::string at(const std::string& relative) const { return run.R + relative; }
  void put(const std::string& relative, const std::string& bytes) const {
    tg::testing::write_file(at(relative), bytes);
  }
  std::string get(const std::string& relative) const {
    return tg::testing::read_file(at(relative));
  }
  bool has(const std::string& relative) const { return tg::testing::exists(at(relative)); }
};

}  // namespace tg::gale3::testing

// Expects `statement` to end the run with the exit code and a line matching
// the regular expression `pattern`.
#define EXPECT_ERROR_STOP(statement, exit_code, pattern) \
  EXPECT_ENGINE_ERROR(statement, exit_code, pattern)
