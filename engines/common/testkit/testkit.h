// Helpers for the engines' tests: a fresh temporary folder per test, files
// written and read whole, built programs run as child processes, errors
// thrown by the libraries, and tolerances.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/error.h"

namespace tg::testing {

// A fresh folder under the system's temporary folder, removed with its
// contents when the object goes out of scope. path() ends in '/'.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  // path() + relative
  std::string operator/(const std::string& relative) const { return path_ + relative; }

 private:
  std::string path_;
};

// Writes bytes to a file, creating its parent folders.
void write_file(const std::string& path, const std::string& bytes);
// The whole file; an empty string with *ok false when it cannot be read.
std::string read_file(const std::string& path, bool* ok = nullptr);
bool exists(const std::string& path);

struct RunResult {
  int exit_code = -1;  // the process's exit code; -1 when it ended by a signal
  std::string output;  // standard output and standard error, interleaved
};

// Runs a program with an argument vector in `cwd`, standard input from
// `stdin_text` (empty: /dev/null), and waits for it.
RunResult run_program(const std::string& program, const std::vector<std::string>& args,
                      const std::string& cwd, const std::string& stdin_text = {});

// Path of a built engine, e.g. engine_path("Gale2").
std::string engine_path(const std::string& name);
// Path of a file under the source tree, e.g. source_path("testdata/x").
std::string source_path(const std::string& relative);

// For benchmarks that run built programs: user + system CPU seconds of all
// waited-for children so far, and the peak resident set of the largest of
// them in MiB.
double children_cpu_seconds();
double children_peak_mib();

// What a statement threw: whether it threw tg::Error, the exit code main
// would give it, and the console lines main would print, joined by '\n'.
struct CaughtError {
  bool thrown = false;
  int exit_code = 0;
  std::string text;
};
CaughtError catch_error(const std::function<void()>& statement);

// A reader refused its file by the reading rule: `error` holds a coded error
// with `code` whose text names `file` and whose line is `line`.
::testing::AssertionResult refused(const std::optional<tg::Error>& error, std::string_view file,
                                   int32_t code, int64_t line);

// A text is matched by a gmock matcher, or by a regular expression contained
// in it (the form EXPECT_EXIT takes).
template <class M>
auto text_matcher(M m) {
  if constexpr (std::is_convertible_v<M, std::string>)
    return ::testing::ContainsRegex(std::string(m));
  else
    return m;
}

// Distance in units in the last place between two finite doubles of the same
// sign (and across zero); the tolerance of every computed reference value.
int64_t ulp_distance(double a, double b);
// |a - b| <= rel * |b|: for reference values printed with a few digits.
bool within_relative(double a, double b, double rel);

}  // namespace tg::testing

// The statement throws tg::Error whose exit code is `exit_code` and whose
// console text matches `matcher` (a gmock matcher or a regular expression).
#define EXPECT_ENGINE_ERROR(statement_, code_, matcher_)                                        \
  do {                                                                                          \
    const ::tg::testing::CaughtError caught_ = ::tg::testing::catch_error([&] { statement_; }); \
    EXPECT_TRUE(caught_.thrown) << "no tg::Error from: " #statement_;                           \
    EXPECT_EQ(caught_.exit_code, (code_)) << caught_.text;                                      \
    EXPECT_THAT(caught_.text, ::tg::testing::text_matcher(matcher_));                           \
  } while (0)

// a and b at most `ulps` units in the last place apart.
#define EXPECT_ULP_NEAR(a, b, ulps) \
  EXPECT_LE(::tg::testing::ulp_distance((a), (b)), (ulps)) << (a) << " vs " << (b)
#define EXPECT_REL_NEAR(a, b, rel) \
  EXPECT_TRUE(::tg::testing::within_relative((a), (b), (rel))) << (a) << " vs " << (b)
