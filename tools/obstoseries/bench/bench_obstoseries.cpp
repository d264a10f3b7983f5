// Load and Convert on a generated AMeDAS tree: 20 stations x 10 years x 12
// months. Prints the Load time and the station-years converted per second,
// for the year-at-once conversion and, on a slice, for converting month by
// month (reload, fill, write per month).
//   bench_obstoseries [work folder]   (a tree already there is used again)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include <fmt/format.h>
#include <sys/resource.h>

#include "tools/obstoseries/core/amedas_input.h"
#include "tools/obstoseries/core/obs_series.h"
#include "tools/obstoseries/tests/amedas_tree.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

// User and system CPU seconds of this process so far.
double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  const fs::path work =
      argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "bench_obstoseries";
  const std::string data = (work / "data").string() + "/";
  const int kStations = 20, kYears = 10;
  std::vector<obs_test::TreeMonth> months;
  for (int y = 0; y < kYears; ++y) {
    for (int m = 1; m <= 12; ++m) months.push_back({2000 + y, m});
  }
  auto t0 = Clock::now();
  // A tree left in a named work folder is used again.
  fs::remove_all(work / "out");
  fs::remove_all(work / "slice");
  if (!fs::exists(work / "data")) {
    obs_test::WriteAmedasTree(data, obs_test::MakeStations(kStations), months);
    fmt::print("generated {} stations x {} months in {:.1f} s\n", kStations, months.size(),
               Seconds(t0));
  }

  t0 = Clock::now();
  const tg::obs::AmedasCatalogue catalogue = tg::obs::LoadAmedasCatalogue(data, "");
  fmt::print("Load: {} months, {} stations in {:.3f} s\n", catalogue.m_months.size(),
             catalogue.m_stations.size(), Seconds(t0));

  // The list order of Load alternates first-level folders, so sort the
  // months by time as a user selecting all of them in time order would.
  tg::obs::ConvertRequest request;
  request.m_dataFolder = data;
  request.m_outputFolder = (work / "out").string() + "/";
  fs::create_directories(request.m_outputFolder);
  request.m_months = catalogue.m_months;
  std::stable_sort(request.m_months.begin(), request.m_months.end(),
                   [](const auto& a, const auto& b) {
                     return a.m_year * 12 + a.m_month < b.m_year * 12 + b.m_month;
                   });
  request.m_stations = catalogue.m_stations;
  t0 = Clock::now();
  const double cpu0 = CpuSeconds();
  const tg::obs::ConvertReport report = tg::obs::ConvertToYearFiles(request);
  const double convert = Seconds(t0), cpu = CpuSeconds() - cpu0;
  const int stationYears = kStations * kYears;
  // Every file is flushed to disk before it replaces the old one, so the wall
  // time includes the disk's waits; the CPU time is what one core spends.
  fmt::print(
      "Convert (year at once): {} station-years in {:.2f} s wall = {:.1f} station-years/s; "
      "{:.2f} s CPU = {:.1f} station-years/s{}\n",
      stationYears, convert, stationYears / convert, cpu, stationYears / cpu,
      report.Empty() ? "" : " (with skips)");

  // Month by month on 2 stations x 1 year.
  tg::obs::ConvertRequest slice = request;
  slice.m_outputFolder = (work / "slice").string() + "/";
  fs::create_directories(slice.m_outputFolder);
  slice.m_stations.resize(2);
  slice.m_months.resize(12);
  t0 = Clock::now();
  for (const auto& month : slice.m_months) {
    tg::obs::ConvertRequest one = slice;
    one.m_months = {month};
    tg::obs::ConvertToYearFiles(one);
  }
  const double byMonth = Seconds(t0);
  fmt::print("Convert (month by month): 2 station-years in {:.2f} s = {:.2f} station-years/s\n",
             byMonth, 2 / byMonth);
  if (argc <= 1) fs::remove_all(work);
  return 0;
}
