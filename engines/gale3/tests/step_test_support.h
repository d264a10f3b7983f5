// Helpers for the tests that call a Gale3 step directly: a fresh result tree
// in a temporary folder, fixtures from tests/data, and error stops checked in
// a child process.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "gale3_case.h"
#include "general.h"
#include "part3_parameters.h"
#include "testkit.h"

namespace tg::gale3::testing {

// Fixtures come from gale3_case.h (fixture()).

// A work folder with the result folder R inside it, station 101, and both
// control records at their defaults.
struct StepTree {
  tg::testing::TempDir tmp;
  Gale3Run run;
  StepTree() {
    set_general_defaults();
    set_part3_defaults();
    general().STATION_ID = 101;
    run.work_folder = tmp.path();
    run.R = tmp.path() + "R/";
    run.sid = "101";
    tg::testing::write_file(run.R + ".keep", "");
  }
  std::string at(const std::string& relative) const { return run.R + relative; }
  void put(const std::string& relative, const std::string& bytes) const { tg::testing::write_file(at(relative), bytes); }
  std::string get(const std::string& relative) const { return tg::testing::read_file(at(relative)); }
  bool has(const std::string& relative) const { return tg::testing::exists(at(relative)); }
};

}  // namespace tg::gale3::testing

// Runs `statement` in a child process with its console sent to the stream the
// death test reads, and expects the error stop's exit code and line.
#define EXPECT_ERROR_STOP(statement, exit_code, pattern) \
  EXPECT_EXIT(                                           \
      {                                                  \
        ::tg::gale3::testing::console_to_stderr();      \
        statement;                                       \
      },                                                 \
      ::testing::ExitedWithCode(exit_code), pattern)
