// The comparison engine and the series remapping run one after the other as
// child processes: the result table of a basic-folder comparison serves as
// the remapping's direction table. Also: a comparison whose pause is left at
// its default ends on its own when standard input is a pipe with no input.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include "common/testkit/testkit.h"
#include "ctpd/site_profile_file.h"
#include "ctpd/testkit/solver_fixture.h"
#include "timeseries/common/ts_csv_gumbel.h"

extern char** environ;

namespace tg::ctpd {
namespace {

using tg::testing::engine_path;
using tg::testing::read_file;
using tg::testing::run_program;
using tg::testing::source_path;
using tg::testing::TempDir;
using tg::testing::write_file;

constexpr int N = 4;  // slots at 0, 90, 180, 270
constexpr double kDeg = std::numbers::pi / 180.0;
const char* const kTags[N] = {"000_0", "090_0", "180_0", "270_0"};

// Per slot: speed-up r against the reference speed 10, inflow angle theta
// (degrees) and turbulent kinetic energy k, the same at every level.
struct site_flow {
  std::array<double, N> r, theta, k;
};
// The reference blows straight along every slot's direction, so its own
// deflection is 0 and every nominal direction falls on its slot exactly.
const site_flow kReference{{1, 1, 1, 1}, {0, 0, 0, 0}, {0.4, 0.4, 0.4, 0.4}};
const site_flow kSite{{1.2, 0.8, 1.05, 0.95}, {5, -8, 12, 0}, {0.5, 0.6, 0.7, 0.8}};

std::string profile_text(const site_flow& f, int slot) {
  site_profile p;
  p.resize(3);
  for (std::size_t l = 0; l < 3; ++l) {
    p.z_agl[l] = float(10 * l);
    p.z_asl[l] = float(50 + 10 * l);
    p.u[l] = float(10 * f.r[slot] * std::cos(f.theta[slot] * kDeg));
    p.v[l] = float(10 * f.r[slot] * std::sin(f.theta[slot] * kDeg));
    p.tke[l] = float(f.k[slot]);
  }
  return format_site_profile(p);
}

// A basic folder whose profiles all exist, for the sites of the control file
// in testdata (reference, A1 and site2; site2 flows as A1), and that control
// file with its pause line removed or kept.
void write_basic_case(const TempDir& dir, bool keep_pause_line) {
  write_file(dir / "basic/talven.tvi",
             "&NML_CASEFILE\n PROJECT_NAME = 'test'\n CENT_LON = 139 45 0\n CENT_LAT = 35 41 0\n"
             " N_WIND_DIRECTION = 4\n WIND_DIRECTION_ANGLE = 0.0, 90.0, 180.0, 270.0\n/\n");
  const site_spec ref = testkit::site_at({35, 41, 22.5f}, {139, 45, 5.25f});
  const site_spec a1 = testkit::site_at({35, 42, 0}, {139, 46, 30.5f});
  const site_spec s2 = testkit::site_at({35, 40, 10}, {139, 44, 0});
  for (int i = 0; i < N; ++i) {
    write_file(dir / ("basic/" + tpd_file_name(kTags[i], ref.location)),
               profile_text(kReference, i));
    write_file(dir / ("basic/" + tpd_file_name(kTags[i], a1.location)), profile_text(kSite, i));
    write_file(dir / ("basic/" + tpd_file_name(kTags[i], s2.location)), profile_text(kSite, i));
  }
  std::string control = read_file(source_path("engines/ctpd/testdata/CompareTPD.tvi"));
  if (!keep_pause_line) {
    const std::string line = "is_pause = .false.\r\n";
    const std::size_t at = control.find(line);
    ASSERT_NE(at, std::string::npos);
    control.erase(at, line.size());
  }
  write_file(dir / "CompareTPD.tvi", control);
}

// The cells of a CSV line as numbers; a cell that is not a number is NaN.
std::vector<double> numbers_of(const std::string& line) {
  std::vector<std::string> cells;
  ts::split_fields(line, ",", cells, 64);
  std::vector<double> out;
  for (const std::string& cell : cells) {
    double v = std::nan("");
    std::from_chars(cell.data(), cell.data() + cell.size(), v);
    out.push_back(v);
  }
  return out;
}

TEST(CtpdThenTsRemap, SeriesCorrectedByTheComparisonResult) {
  TempDir dir;
  write_basic_case(dir, true);
  const auto compare = run_program(engine_path("CTPD"), {"CompareTPD.tvi"}, dir.path());
  ASSERT_EQ(compare.exit_code, 0) << compare.output;

  // Records at each slot's centre and halfway between two slots (with
  // interpolation, weight 1/2), 315 between the last slot and the first.
  const double wd[] = {0, 90, 180, 270, 135, 315};
  std::string series = "year,month,day,hour,minute,flag,ws,wd,\r\n";
  for (double d : wd) series += "2001,1,1,0,10,ok,8.0," + std::to_string(d) + ",\r\n";
  write_file(dir / "obs/2001.csv", series);
  write_file(dir / "TsRemapDesk.tvi",
             "&GENERAL\r\nTIMESERIES_FILE_NUM = 1,\r\nTIMESERIES_FILE(1) = 'obs\\2001.csv',\r\n"
             "WINDSPEED_RATIO_FILE = 'extract_A1_result.csv',\r\nROW_FIRST = 2,\r\n"
             "READ_TO_END = .true.,\r\nISEXTRACTHEADER = .true.,\r\nCOL_WS = 7,\r\nCOL_WD = 8,\r\n"
             "INTERPOLATION_WD = .true.,\r\nIS_PAUSE = .false.,\r\n/\r\n");
  const auto remap = run_program(engine_path("TsRemap"), {"TsRemapDesk.tvi"}, dir.path());
  ASSERT_EQ(remap.exit_code, 0) << remap.output;

  // Expected values, computed here in double from the generated flows and
  // not from either engine: with the reference straight along every slot,
  // slot p of the site has speed-up r[p] and deflection -theta[p]; its gust
  // coefficient is 1 + g I with g = 0.5 ln(T / t) = 0.5 ln(60 / 3),
  // I = sqrt(Iu^2 + Ib^2), Iu = sqrt(1.2 k) / u, u = 10 r cos(theta), Ib 0.1
  // (the same formula gives the hand-checked 1.3212565 for u 5, k 0.75).
  // Halfway between two slots every quantity is their mean; the corrected
  // speed is ws * ratio, the gust speed ws * ratio * gust, the direction
  // wd + change taken into [0, 360).
  std::array<double, N> ratio{}, change{}, gust{};
  for (int p = 0; p < N; ++p) {
    const double u = 10 * kSite.r[p] * std::cos(kSite.theta[p] * kDeg);
    const double iu = std::sqrt(1.2 * kSite.k[p]) / u;
    ratio[p] = kSite.r[p];
    change[p] = -kSite.theta[p];
    gust[p] = 1 + 0.5 * std::log(20.0) * std::sqrt(iu * iu + 0.01);
  }
  const std::string out = read_file(dir / "2001_conv.csv");
  std::vector<std::string> lines;
  for (std::size_t from = 0; from < out.size();) {
    const std::size_t end = out.find('\n', from);
    lines.push_back(out.substr(from, end - from));
    from = end == std::string::npos ? out.size() : end + 1;
  }
  ASSERT_EQ(lines.size(), std::size(wd) + 1) << out;
  for (std::size_t i = 0; i < std::size(wd); ++i) {
    const double pos = wd[i] / 90.0;
    const int lo = int(std::floor(pos)) % N, hi = (lo + 1) % N;
    const double w = pos - std::floor(pos);
    const double r = ratio[lo] + w * (ratio[hi] - ratio[lo]);
    const double c = change[lo] + w * (change[hi] - change[lo]);
    const double g = gust[lo] + w * (gust[hi] - gust[lo]);
    const double direction = std::fmod(wd[i] + c + 360.0, 360.0);
    const std::vector<double> v = numbers_of(lines[i + 1]);
    ASSERT_GE(v.size(), 15U) << lines[i + 1];
    const double want[] = {8.0 * r, 8.0 * r * g, direction, r, c, g};
    for (std::size_t k = 0; k < std::size(want); ++k)
      EXPECT_NEAR(v[8 + k], want[k], 3e-4) << "wd " << wd[i] << " value " << k + 1;
  }
}

TEST(CtpdPause, DefaultPauseDoesNotWaitWhenInputIsAPipe) {
  TempDir dir;
  write_basic_case(dir, false);
  // Standard input: a pipe whose writing end stays open here, so a read
  // would block; output to a file.
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const std::string program = engine_path("CTPD");
  const std::string out_path = dir / "out.txt";
  const std::string cwd = dir.path();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  std::string arg = "CompareTPD.tvi";
  char* argv[] = {const_cast<char*>(program.c_str()), arg.data(), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[0]);
  ASSERT_EQ(rc, 0);

  // A generous limit: the run itself takes milliseconds.
  int status = 0;
  bool ended = false;
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!ended && std::chrono::steady_clock::now() < limit) {
    ended = ::waitpid(pid, &status, WNOHANG) == pid;
    if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (!ended) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
  }
  ::close(fds[1]);
  const std::string output = read_file(out_path);
  ASSERT_TRUE(ended) << "still waiting on its input:\n" << output;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
  EXPECT_THAT(output, ::testing::HasSubstr("Congratulations"));
}

}  // namespace
}  // namespace tg::ctpd
