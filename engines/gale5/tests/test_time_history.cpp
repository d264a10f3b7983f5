// The time-history records: as step1 writes them, and as the loader reads
// them back once for all sites.
#include <charconv>
#include <cmath>
#include <cstring>
#include <random>
#include <tuple>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "common/error_stop.h"
#include "common/fixed_format.h"
#include "common/free_format.h"
#include "common/testkit/testkit.h"
#include "common/text.h"
#include "gale5/station_steps.h"
#include "gale5/time_history.h"
#include "gale5/track.h"

namespace tg::gale5 {
namespace {

using tg::testing::TempDir;
using tg::testing::write_file;

TEST(TrackRecord, Layout) {
  std::string s;
  write_track_record(s, 12, 3, 0.16666667f, 35.5f, 135.25f, 40.0f, 60.0f, 30.0f, -150.0f, 1010.0f,
                     3);
  EXPECT_EQ(s,
            "   12, 3,  0.16667E+00,  0.35500E+02,  0.13525E+03,  0.97000E+03,  0.40000E+02,  "
            "0.60000E+02, "
            " 0.30000E+02, -0.15000E+03,      3\n");
  std::string none;
  write_track_record(none, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1);
  EXPECT_TRUE(none.empty());
}

TEST(TimeHistory, ReadsWhatStep1Writes) {
  TempDir dir;
  std::string text;
  write_track_record(text, 1, 1, 0.0f, 35.0f, 134.5f, 40.0f, 60.0f, 30.0f, 0.0f, 1010.0f, 1);
  write_track_record(text, 3, 2, 0.5f, -1.25f, 135.0f, 20.0f, 70.0f, 25.0f, -150.0f, 1012.0f, 2);
  write_file(dir / "o101.txt", text);
  TrackRecords r;
  ASSERT_FALSE(load_time_history(dir / "o101.txt", 3, r));
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[1].year, 3);
  EXPECT_EQ(r[1].number, 2);
  EXPECT_EQ(r[1].typhoon, 2);
  EXPECT_EQ(r[1].lat, -1.25);
  EXPECT_EQ(r[1].lon, 135.0);
  EXPECT_EQ(r[1].dp, 20.0);
  EXPECT_EQ(r[1].rm, 70.0);
  EXPECT_EQ(r[1].c, 25.0);
  EXPECT_EQ(r[1].heading, -150.0);
}

TEST(TimeHistory, FreeFormatRecords) {
  // An empty field keeping the value of the record before, a Fortran
  // exponent, blank lines.
  TempDir dir;
  write_file(dir / "o.txt",
             "1, 1, 0.0, 35.0, 135.0, 970.0, 40.0, 60.0, 30.0, 0.0, 1\n"
             "1, 1, 0.1, 35.1, 135.1, 970.0, 41.0, 60.0, 30.0, 0.0, 1\n"
             "\n"
             "2, 1, 0.2, 35.2, 135.2, 970.0, , 6.0d1, 30.0, 0.0, 1\n");
  TrackRecords r;
  ASSERT_FALSE(load_time_history(dir / "o.txt", 2, r));
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[1].lon, 135.1);
  EXPECT_EQ(r[1].dp, 41.0);
  EXPECT_EQ(r[2].year, 2);
  EXPECT_EQ(r[2].dp, 41.0);
  EXPECT_EQ(r[2].rm, 60.0);
}

TEST(TimeHistory, Failures) {
  TempDir dir;
  const std::string good = "1, 1, 0.0, 35.0, 135.0, 970.0, 40.0, 60.0, 30.0, 0.0, 1\n";
  struct Case {
    const char* name;
    std::string text;
    int32_t code;
    std::string detail;
  } cases[] = {
      {"bad value", good + "1, 1, 0.1, 35.x, 135.0, 970.0, 40.0, 60.0, 30.0, 0.0, 1\n", kErrorRead,
       "line 2"},
      {"not a number", good + good + "1, 1, 0.1, nan, 135.0, 970.0, 40.0, 60.0, 30.0, 0.0, 1\n",
       kErrorRead, "line 3"},
      {"year beyond SIMU_YEAR", good + "4, 1, 0.0, 35.0, 135.0, 970.0, 40.0, 60.0, 30.0, 0.0, 1\n",
       kErrorRead, "line 2"},
      {"year 0", "0, 1, 0.0, 35.0, 135.0, 970.0, 40.0, 60.0, 30.0, 0.0, 1\n", kErrorRead, "line 1"},
      {"typhoon above 100", good + "1, 1, 0.0, 35.0, 135.0, 970.0, 40.0, 60.0, 30.0, 0.0, 101\n",
       kErrorRead, "line 2"},
      // One record a line: a record never continues on the next line, and a
      // cut last line is not the end of the list.
      {"RecordOverTwoLinesStopsWithCode2",
       good + "1, 1, 0.1, 35.1,\n  135.1, 970.0, 41.0, 60.0, 30.0, 0.0, 1\n", kErrorRead, "line 2"},
      {"CutLastLineStopsWithCode2", good + good + "2, 1, 0.3, 35.3", kErrorRead, "line 3"},
      {"latitude off the globe",
       good + "1, 1, 0.0, 1e300, 135.0, 970.0, 40.0, 60.0, 30.0, 0.0, 1\n", kErrorRead, "line 2"},
      {"dp above 1000 hPa", good + "1, 1, 0.0, 35.0, 135.0, 970.0, 4e4, 60.0, 30.0, 0.0, 1\n",
       kErrorRead, "line 2"},
  };
  for (const Case& c : cases) {
    write_file(dir / "o.txt", c.text);
    TrackRecords r;
    const InputFailure f = load_time_history(dir / "o.txt", 3, r);
    EXPECT_EQ(f.code, c.code) << c.name;
    EXPECT_EQ(f.detail, dir / "o.txt " + c.detail) << c.name;
  }
  TrackRecords r;
  const InputFailure missing = load_time_history(dir / "none.txt", 3, r);
  EXPECT_EQ(missing.code, kErrorNotFound);
  EXPECT_EQ(missing.detail, dir / "none.txt");
  write_file(dir / "empty.txt", "");
  EXPECT_FALSE(load_time_history(dir / "empty.txt", 3, r));
  EXPECT_TRUE(r.empty());
}

// Lines as step1 writes them take a reader of their fixed columns; every
// value must be the double that std::from_chars makes of its text.
TEST(TimeHistory, Step1LinesReadAsFromChars) {
  TempDir dir;
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  std::string text;
  for (int i = 0; i < 20000; ++i) {
    const auto any = [&] {
      // Magnitudes 1e-6 .. 80: every exponent of the layout, and within what
      // the reader accepts of every field (a latitude stays on the globe).
      const float mag = std::pow(10.0f, -6.0f + 7.9f * unit(rng));
      return i % 7 == 0 ? 0.0f : (rng() & 1 ? -mag : mag);
    };
    // dp and c are not negative and rm is positive, as the reader requires.
    const float dp = std::fabs(any()), rm = std::fabs(any()) + 1e-6f, c = std::fabs(any());
    const float time = any(), lat = any(), lon = any();
    write_track_record(text, 1 + i % 5, 1 + i % 99, time, lat, lon, dp, rm, c, any(), any(),
                       1 + i % 99);
  }
  write_file(dir / "o.txt", text);
  TrackRecords r;
  ASSERT_FALSE(load_time_history(dir / "o.txt", 5, r));
  ASSERT_EQ(r.size(), 20000u);
  LineReader lines;
  lines.set_text(text);
  std::string line;
  for (const TrackRecord& rec : r) {
    ASSERT_TRUE(lines.next(line));
    std::vector<double> v;
    for (std::size_t k = 0; k < 8; ++k) {
      const std::string t = trim(line.substr(10 + 14 * k, 12));
      double x = 0;
      std::from_chars(t.data(), t.data() + t.size(), x);
      v.push_back(x);
    }
    const double got[] = {rec.lat, rec.lon, rec.dp, rec.rm, rec.c, rec.heading};
    const double want[] = {v[1], v[2], v[4], v[5], v[6], v[7]};
    for (int k = 0; k < 6; ++k)
      ASSERT_EQ(std::memcmp(&got[k], &want[k], sizeof(double)), 0) << line;
    ASSERT_EQ(rec.year, std::stoi(line.substr(0, 5)));
    ASSERT_EQ(rec.number, std::stoi(line.substr(6, 2)));
    ASSERT_EQ(rec.typhoon, std::stoi(line.substr(121)));
  }
}

// The steps computed as the records are read must be those of the records
// loaded first: on one thread and on several (parts of over a megabyte, put
// in place when every line is as step1 writes it, joined otherwise), with
// free-format lines, and with the loader's failures.
TEST(StationSteps, LoadedStepsAreThoseOfTheRecords) {
  TempDir dir;
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  std::string step1;
  for (int i = 0; i < 30000; ++i)
    write_track_record(step1, 1 + i / 10000, 1 + i % 7, 0.1f * static_cast<float>(i % 50),
                       30.0f + 10.0f * unit(rng), 130.0f + 10.0f * unit(rng), 80.0f * unit(rng),
                       20.0f + 60.0f * unit(rng), 60.0f * unit(rng), 360.0f * unit(rng), 990.0f,
                       1 + i % 7);
  // A free-format line as long as step1's (an empty field keeps the value
  // before), in the middle of a part.
  std::string odd = "2, 2, 0.0, 35.2, 135.2, 970.0, , 6.0d1, 30.0, 0.0, 3";
  odd += std::string(128 - odd.size(), ' ') + "\n";
  std::string mixed = step1;
  mixed.replace(129 * 15000, 129, odd);
  const struct {
    const char* name;
    std::string text;
  } files[] = {
      {"step1.txt", step1},
      {"mixed.txt", mixed},
      {"tail.txt", step1 + "3, 2, 0.0, 35.2, 135.2, 970.0, , 6.0d1, 30.0, 0.0, 9\n"},
  };
  // Year 3 holds 5 typhoons: a record of typhoon 7 or 9 there has no row.
  const std::vector<int32_t> counts = {7, 7, 5};
  const StationPoint station = station_point(35.0, 135.0);

  for (const auto& file : files) {
    write_file(dir / file.name, file.text);
    TrackRecords r;
    ASSERT_FALSE(load_time_history(dir / file.name, 3, r));
    for (const int threads : {1, 3}) {
      StationSteps s;
      ASSERT_FALSE(load_station_steps(dir / file.name, 3, station, counts, threads, s));
      ASSERT_EQ(s.steps.size(), r.size()) << file.name;
      EXPECT_EQ(s.first_slot, (std::vector<int64_t>{0, 7, 14, 19}));
      for (std::size_t i = 0; i < r.size(); ++i) {
        const GradientStep g = gradient_step(
            station,
            typhoon_from_record(r[i].lat, r[i].lon, r[i].dp, r[i].rm, r[i].c, r[i].heading));
        const StationStep& st = s.steps[i];
        const double got[] = {
            st.grad.ug,        st.grad.g_raw,         st.grad.g, st.grad.ug_over_I,
            st.grad.zg_factor, st.grad.inflow_factor, st.gdir};
        const double want[] = {
            g.ug, g.g_raw, g.g, g.ug_over_I, g.zg_factor, g.inflow_factor, gradient_compass(g.g)};
        ASSERT_EQ(std::memcmp(got, want, sizeof got), 0) << file.name << " " << i;
        ASSERT_EQ(st.year, r[i].year);
        ASSERT_EQ(st.number, r[i].number);
        const int32_t y = r[i].year - 1;
        ASSERT_EQ(s.slot(st), r[i].typhoon <= counts[static_cast<std::size_t>(y)]
                                  ? s.first_slot[y] + r[i].typhoon - 1
                                  : -1);
      }
    }
  }

  // A record beyond the tables, at the end and in the middle of step1's lines,
  // and a cut last line, megabytes into the file: one thread reads it a
  // window at a time, several in parts.
  std::string late = "4, 1, 0.0, 35.0, 135.0, 970.0, 40.0, 60.0, 30.0, 0.0, 1";
  late += std::string(128 - late.size(), ' ') + "\n";
  std::string middle = step1;
  middle.replace(129 * 20000, 129, late);
  for (const auto& [name, text, line] :
       {std::tuple{"end.txt", step1 + late, "30001"}, std::tuple{"middle.txt", middle, "20001"},
        std::tuple{"cut.txt", step1 + "2, 1, 0.3, 35.3", "30001"}}) {
    write_file(dir / name, text);
    for (const int threads : {1, 3}) {
      StationSteps s;
      const InputFailure f = load_station_steps(dir / name, 3, station, counts, threads, s);
      EXPECT_EQ(f.code, kErrorRead) << name << " " << threads;
      EXPECT_EQ(f.detail, dir / (std::string(name) + " line " + line)) << threads;
      EXPECT_TRUE(s.steps.empty());
    }
  }
}

TEST(TimeHistory, FastDecimalEqualsFromChars) {
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<std::string> texts = {"0.0",   "-0.0",        "0.00000E+00",      "1.",
                                    ".5",    "-.5",         "12345678901234.5", "1e22",
                                    "1e-22", "0.99999E+02", "-0.15000E+03",     "7E-3"};
  for (int i = 0; i < 100000; ++i) {
    const double v = (unit(rng) - 0.5) * std::pow(10.0, static_cast<int>(unit(rng) * 12) - 4);
    texts.push_back(fmt_e(v, 12, 5));
    texts.push_back(fmt::format("{:.{}f}", v, static_cast<int>(unit(rng) * 9)));
  }
  for (const std::string& raw : texts) {
    const std::string t = trim(raw);
    double fast = 0, slow = 0;
    ASSERT_TRUE(fast_decimal(t, fast)) << t;
    std::from_chars(t.data(), t.data() + t.size(), slow);
    ASSERT_EQ(std::memcmp(&fast, &slow, sizeof fast), 0) << t;
  }
  // Other forms are left to from_chars.
  for (const char* t :
       {"1234567890123456", "1e23", "1e", "1.2.3", "x", "", "-", "1e+1234", "1-2"}) {
    double v = 0;
    EXPECT_FALSE(fast_decimal(t, v)) << t;
  }
}

}  // namespace
}  // namespace tg::gale5
