/*
 * Runs engine programs as child processes for tests and judges what they leave behind. A run gets
 * its own temporary directory for its input and output files, blocks until the child ends, and
 * returns the exit code with the captured text. The resource readings cover children already
 * waited for, so they mean something only after such a run. The remaining helpers check errors
 * thrown in process and compare doubles.
 */
#include "common/testkit/testkit.h"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <sys/resource.h>
#include <sys/wait.h>

#include "common/error.h"

extern char** environ;

namespace tg::testing {

namespace fs = std::filesystem;

TempDir::TempDir() {
  std::string tmpl = (fs::temp_directory_path() / "talven-test-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl + "/";
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  fs::remove_all(path_, ec);
}

void write_file(const std::string& path, const std::string& bytes) {
  const fs::path p(path);
  if (p.has_parent_path()) fs::create_directories(p.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string read_file(const std::string& path, bool* ok) {
  std::ifstream in(path, std::ios::binary);
  // Lets the caller tell a file that cannot be opened from an empty one, since both give an empty
  // string.
  if (ok) *ok = static_cast<bool>(in);
  if (!in) return {};
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool exists(const std::string& path) { return fs::exists(path); }

RunResult run_program(const std::string& program, const std::vector<std::string>& args,
                      const std::string& cwd, const std::string& stdin_text) {
  TempDir io;
  const std::string out_path = io / "out.txt";
  const std::string in_path = io / "in.txt";
  write_file(in_path, stdin_text);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, stdin_text.empty() ? "/dev/null" : in_path.c_str(),
                                   O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  // The actions run in the order added: descriptor 1 must already be the output file here, so that
  // stderr shares it and its offset, and both streams interleave in one text.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  RunResult result;
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("cannot start " + program);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
  }
  // A child ended by a signal has no exit status and gives -1, which no normal exit (0 to 255)
  // can.
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.output = read_file(out_path);
  return result;
}

std::string engine_path(const std::string& name) {
  return std::string(TALVEN_ENGINE_DIR) + "/" + name;
}

std::string source_path(const std::string& relative) {
  return std::string(TALVEN_SOURCE_DIR) + "/" + relative;
}

// A running total over the children waited for; the cost of one run is the difference between a
// reading before and one after it.
double children_cpu_seconds() {
  rusage u{};
  getrusage(RUSAGE_CHILDREN, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

double children_peak_mib() {
  rusage u{};
  getrusage(RUSAGE_CHILDREN, &u);
  // Linux gives ru_maxrss in KiB. It is the peak of the largest child so far, not a sum, so a
  // small run after a large one still shows the large one's figure.
  return double(u.ru_maxrss) / 1024.0;
}

::testing::AssertionResult refused(const std::optional<tg::Error>& error, std::string_view file,
                                   int32_t code, int64_t line) {
  if (!error) return ::testing::AssertionFailure() << "the file was not refused";
  const std::string what = error->what();
  if (error->code() != code)
    return ::testing::AssertionFailure()
           << "code " << error->code() << ", not " << code << ": " << what;
  if (what.find(file) == std::string::npos)
    return ::testing::AssertionFailure() << "the error does not name " << file << ": " << what;
  if (error->line() != line)
    return ::testing::AssertionFailure()
           << "line " << error->line() << ", not " << line << ": " << what;
  return ::testing::AssertionSuccess();
}

CaughtError catch_error(const std::function<void()>& statement) {
  CaughtError caught;
  try {
    statement();
  } catch (const tg::Error& e) {
    caught.thrown = true;
    caught.exit_code = e.exit_code();
    for (const std::string& line : e.console_lines())
      caught.text += (caught.text.empty() ? "" : "\n") + line;
  }
  return caught;
}

int64_t ulp_distance(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return INT64_MAX;
  // Doubles ordered as integers: negative values mirrored below zero.
  const auto key = [](double x) {
    const int64_t i = std::bit_cast<int64_t>(x);
    // Both zeros map to 0 and the smallest negative double to -1, so it lies 2 steps from the
    // smallest positive one.
    return i < 0 ? INT64_MIN - i : i;
  };
  const int64_t ka = key(a), kb = key(b);
  // Subtracted unsigned because keys of opposite sign can lie further apart than int64_t holds;
  // the next line caps such distances.
  const uint64_t d = ka > kb ? uint64_t(ka) - uint64_t(kb) : uint64_t(kb) - uint64_t(ka);
  return d > uint64_t(INT64_MAX) ? INT64_MAX : int64_t(d);
}

bool within_relative(double a, double b, double rel) {
  // The tolerance scales with b alone: b = 200 and rel = 0.01 allow a difference of 2, b = 0 needs
  // a equal to it, and a NaN fails.
  return std::fabs(a - b) <= rel * std::fabs(b);
}

}  // namespace tg::testing
