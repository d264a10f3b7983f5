// Times Gale2 on a generated database of 2,000 typhoons of 120 points, once
// in the text form and once in the binary form, and prints wall time and time
// per track. Usage: gale2_bench [typhoons] [points] [repeats]
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <sys/wait.h>

#include "common/binary_io.h"

// POSIX leaves this declaration to the program; run_gale2 hands the variable on so that the child
// inherits the environment.
extern char** environ;
namespace fs = std::filesystem;

namespace {

// The member order matters: make_track fills a point by position, and both database forms write
// the members in this order.
struct Point {
  int mm, dd;
  float hh, cn, ce, pc, dp, rm, cc, dir;
};

// Synthetic recurving tracks: start in the tropics, move north-west, turn
// north-east; the pressure deepens and fills again along the way.
std::vector<Point> make_track(std::minstd_rand& rng, int n) {
  // Needs n >= 2, which main checks: the track fraction s divides by n - 1.
  std::uniform_real_distribution<float> u(0.0f, 1.0f);
  std::vector<Point> pts(static_cast<std::size_t>(n));
  float lat = 12.0f + 10.0f * u(rng);
  float lon = 125.0f + 20.0f * u(rng);
  const float turn = 0.3f + 0.4f * u(rng);
  const float depth = 40.0f + 60.0f * u(rng);
  for (int k = 0; k < n; ++k) {
    const float s = float(k) / float(n - 1);
    // Angles run counterclockwise from east, so the sine moves the latitude and the cosine the
    // longitude: 120-140 degrees heads north-west, 45-75 north-east.
    const float dir_deg = s < turn ? 120.0f + 20.0f * u(rng) : 45.0f + 30.0f * u(rng);
    const float step = 0.25f + 0.35f * u(rng);
    lat += step * std::sin(dir_deg * 3.14159265f / 180.0f);
    lon += step * std::cos(dir_deg * 3.14159265f / 180.0f);
    // Half a sine wave: about 1008 hPa at both ends and 1008 - depth midway, so a depth of 60
    // bottoms out at 948.
    const float pc = 1008.0f - depth * std::sin(3.14159265f * s);
    // Four points a day, six hours apart: k = 5 falls on day 2 at hour 6. The braces also fix the
    // order of the random draws, left to right.
    pts[std::size_t(k)] = {8,
                           1 + k / 4,
                           6.0f * float(k % 4),
                           lat,
                           lon,
                           pc,
                           1010.0f - pc,
                           30.0f + 50.0f * u(rng),
                           10.0f + 30.0f * u(rng),
                           dir_deg};
  }
  return pts;
}

void write_database(const fs::path& db, int typhoons, int points, bool binary) {
  fs::create_directories(db);
  // The generator restarts from the same seed on each call, so the text and binary databases hold
  // the same tracks, apart from the rounding of the text form.
  std::minstd_rand rng(20240601);
  std::ofstream list(db / "typ_list.txt");
  for (int t = 0; t < typhoons; ++t) {
    // t = 250 gives year 63 and number 50, hence id 6350.
    const int yy = 61 + (t / 100) % 39;  // 1961-1999, up to 100 typhoons a year
    const std::string id = fmt::format("{:02d}{:02d}", yy, t % 100);
    list << id << "\n";
    const std::vector<Point> pts = make_track(rng, points);
    if (binary) {
      // A 4-byte tag, nine 4-byte integers, then 40 bytes a point: 120 points make 4 + 36 + 4800 =
      // 4840 bytes.
      std::string b = "BIN ";
      auto put_i = [&b](int32_t v) {
        unsigned char q[4];
        tg::store_le_i32(q, v);
        b.append(reinterpret_cast<const char*>(q), 4);
      };
      auto put_f = [&b](float v) {
        unsigned char q[4];
        tg::store_le_f32(q, v);
        b.append(reinterpret_cast<const char*>(q), 4);
      };
      for (int32_t v : {yy, t % 100, points, 0, 0, 0, 0, 0, 0}) put_i(v);
      for (const Point& p : pts) {
        put_i(p.mm);
        put_i(p.dd);
        for (float v : {p.hh, p.cn, p.ce, p.pc, p.dp, p.rm, p.cc, p.dir}) put_f(v);
      }
      // The temporary stream is flushed and closed at the end of this statement, so the file is
      // complete before Gale2 starts.
      std::ofstream(db / ("y" + id + ".dat"), std::ios::binary) << b;
    } else {
      std::string text = fmt::format("{},{},{},0,0,0,0,0,0\n", yy, t % 100, points);
      for (const Point& p : pts) {
        text += fmt::format("{},{},{:.1f},{:.2f},{:.2f},{:.1f},{:.1f},{:.1f},{:.1f},{:.1f}\n", p.mm,
                            p.dd, p.hh, p.cn, p.ce, p.pc, p.dp, p.rm, p.cc, p.dir);
      }
      std::ofstream(db / ("y" + id + ".txt")) << text;
    }
  }
}

// The settings must match what main uses: the tdb folder it fills, station 101 in the name of the
// result it counts, and the radius and pressure it prints. The site's 35 degrees 39.486 minutes is
// the printed 35.66N.
void write_case(const fs::path& dir) {
  fs::create_directories(dir / "ObsFileT");
  std::ofstream(dir / "ObsFileT" / "101") << "101,Bench site\nUSER_DEFINE_SITE\nrem\nrem\n"
                                             "1951,01,01,35,39.486,139,44.4814,10.0\n";
  std::ofstream(dir / "Gale2.tvi")
      << "&General\nObsFilePath = './ObsFileT/'\nRDSCtPath = './tdb/'\n"
         "y2outPath = './y2out/'\nstation_id = 101\n/\n"
         "&Part2_Parameters\nrsim = 500.0\npc0 = 985.0\ndb_period_flag = 0\n"
         "is_compact = .true.\n/\n";
}

// Runs Gale2 once in `dir`, console to /dev/null; returns seconds, or -1.
double run_gale2(const fs::path& dir) {
  const std::string program = std::string(TALVEN_ENGINE_DIR) + "/Gale2";
  const std::string control = (dir / "Gale2.tvi").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Standard input is at its end from the start, so the child cannot wait on the terminal.
  // Standard error is not redirected and stays visible.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(control.c_str()), nullptr};
  // The clock starts before the spawn, so the time includes process start-up as well as the run
  // itself.
  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) != 0) return -1;
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  // A signal can interrupt waitpid, which then returns -1; waiting again ensures that status is
  // filled in before it is read.
  while (waitpid(pid, &status, 0) < 0) {
  }
  const auto t1 = std::chrono::steady_clock::now();
  // The exit code has a meaning only after a normal exit, so WIFEXITED is tested first; a child
  // ended by a signal counts as failed.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::chrono::duration<double>(t1 - t0).count();
}

// A file that cannot be opened gives 0, and a last line without a newline still counts.
int count_lines(const fs::path& file) {
  std::ifstream in(file);
  int n = 0;
  std::string line;
  while (std::getline(in, line)) ++n;
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  const int typhoons = argc > 1 ? std::atoi(argv[1]) : 2000;
  const int points = argc > 2 ? std::atoi(argv[2]) : 120;
  const int repeats = argc > 3 ? std::atoi(argv[3]) : 3;
  // atoi turns text that is not a number into 0, which these lower limits reject.
  if (typhoons < 1 || typhoons > 10000 || points < 2 || repeats < 1) {
    std::fprintf(stderr, "usage: gale2_bench [typhoons 1-10000] [points >= 2] [repeats >= 1]\n");
    return 2;
  }
  // mkdtemp replaces the X's in place, so the name must be a writable array and root is built only
  // afterwards.
  char tmpl[] = "/tmp/gale2-bench-XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  const fs::path root(tmpl);
  fmt::print(
      "Gale2 on {} typhoons of {} points, station 35.66N 139.74E, RSIM 500 km, PC0 985 hPa; best "
      "of {}\n",
      typhoons, points, repeats);
  int rc = 0;
  for (const bool binary : {false, true}) {
    const fs::path dir = root / (binary ? "binary" : "text");
    write_case(dir);
    write_database(dir / "tdb", typhoons, points, binary);
    // Negative means that no run has succeeded yet. If a later repeat fails, the best time so far
    // is still printed, but the exit code becomes 1.
    double best = -1;
    for (int r = 0; r < repeats; ++r) {
      const double s = run_gale2(dir);
      if (s < 0) {
        fmt::print("  {}: Gale2 failed\n", binary ? "binary" : "text");
        rc = 1;
        break;
      }
      if (best < 0 || s < best) best = s;
    }
    if (best < 0) continue;
    // One line is taken off for the column header at the top of the result list.
    const int selected = count_lines(dir / "y2out" / "y2out101") - 1;
    // The time is shared among all generated tracks, not just the selected ones: 0.2 s over 2000
    // typhoons is 100 us per track.
    fmt::print("  {:6}: wall {:7.3f} s, {:7.1f} us per track, {} tracks selected\n",
               binary ? "binary" : "text", best, best * 1e6 / typhoons, selected);
  }
  // With an error code passed in, a failed clean-up neither throws nor changes the result of the
  // benchmark.
  std::error_code ec;
  fs::remove_all(root, ec);
  return rc;
}
