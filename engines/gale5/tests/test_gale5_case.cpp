// Gale5 end to end on a small case: three simulated years (the first without
// typhoons, one typhoon that fills before it starts), two sites (a speed-up
// ratio file, and no ratio file with a zero-plane displacement). The time
// history, the step rows and the maxima are checked against values worked out
// here independently: spherical geometry, the ratio table, the maxima of the
// step rows.
#include <cmath>
#include <map>

#include <gtest/gtest.h>

#include "gale5/tests/gale5_case.h"

namespace tg::gale5 {
namespace {

using namespace testcase;
using tg::testing::read_file;

constexpr double kR = 6378.137;
constexpr double kDeg = M_PI / 180.0;

double haversine_km(double lat1, double lon1, double lat2, double lon2) {
  lat1 *= kDeg, lon1 *= kDeg, lat2 *= kDeg, lon2 *= kDeg;
  const double h = std::pow(std::sin((lat2 - lat1) / 2), 2) +
                   std::cos(lat1) * std::cos(lat2) * std::pow(std::sin((lon2 - lon1) / 2), 2);
  return 2 * kR * std::asin(std::sqrt(h));
}

struct Record {
  int year, number;
  double t, lat, lon, pc, dp, rm, c, heading;
  int number_again;
};

std::vector<Record> read_history(const std::string& text) {
  std::vector<Record> out;
  for (const auto& v : numeric_rows(text, false)) {
    out.push_back(Record{static_cast<int>(v[0]), static_cast<int>(v[1]), v[2], v[3], v[4], v[5],
                         v[6], v[7], v[8], v[9], static_cast<int>(v[10])});
  }
  return out;
}

Case two_site_case() {
  Case c;
  Site s1;
  s1.ratio_type = 0;
  s1.ratio_file = ".\\ratio.txt";
  s1.output = ".\\s1_result.txt";
  Site s2;
  s2.height = 30.0;
  s2.flag_hi = 1;
  s2.ratio_type = -1;
  s2.output = ".\\out.d\\s2";  // a point in the folder, none in the file name
  c.sites = {s1, s2};
  return c;
}

class Gale5Case : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    write_case(*dir_, two_site_case());
    write_file(*dir_ / "out.d/keep", "");
    result_ = new tg::testing::RunResult(run_gale5(*dir_, 2));
  }
  static void TearDownTestSuite() {
    delete result_;
    delete dir_;
  }
  static std::string file(const std::string& name) {
    bool ok = false;
    std::string s = read_file(*dir_ / name, &ok);
    EXPECT_TRUE(ok) << name;
    return s;
  }
  static TempDir* dir_;
  static tg::testing::RunResult* result_;
};
TempDir* Gale5Case::dir_ = nullptr;
tg::testing::RunResult* Gale5Case::result_ = nullptr;

TEST_F(Gale5Case, RunsToTheEnd) {
  ASSERT_EQ(result_->exit_code, 0) << result_->output;
  EXPECT_NE(result_->output.find("finish step1"), std::string::npos);
  EXPECT_FALSE(tg::testing::exists(*dir_ / "Gale5.log"));
  EXPECT_EQ(file("fort.321"),
            " tyid=           2           1\n tyid=           2           2\n"
            " tyid=           3           1\n tyid=           3           2\n");
}

TEST_F(Gale5Case, TimeHistoryTracks) {
  const std::vector<Record> h = read_history(file("Result_Part3/o101.txt"));
  std::map<std::pair<int, int>, std::vector<Record>> tracks;
  for (const Record& r : h) tracks[{r.year, r.number}].push_back(r);
  ASSERT_EQ(tracks.size(), 3u);  // typhoon 1 of year 3 has filled
  EXPECT_EQ(tracks.count({3, 1}), 0u);

  // The file keeps five significant digits: 0.001 degree of latitude (0.11
  // km), 0.01 degree of longitude (0.91 km) near the station.
  constexpr double kPlace = 1.0;

  // Due east over the station at 6 km a step, radius 100 km: 16 steps on
  // either side of the station, which the 17th record passes. Every step
  // heads east afresh, so the track drifts a little to the south.
  const auto& east = tracks[{2, 1}];
  ASSERT_EQ(east.size(), 33u);
  EXPECT_LT(haversine_km(35.0, 135.0, east[16].lat, east[16].lon), 0.2);
  for (std::size_t i = 0; i < east.size(); ++i) {
    EXPECT_NEAR(east[i].t, i / 6.0, 1e-4);
    if (i > 0) EXPECT_LE(east[i].lat, east[i - 1].lat);
    EXPECT_EQ(east[i].heading, 0.0);
    EXPECT_EQ(east[i].dp, 50.0);
    EXPECT_EQ(east[i].rm, 40.0);
    EXPECT_EQ(east[i].c, 36.0);
  }

  for (const auto& [key, track] : tracks) {
    const double step = track[0].c / 6.0;
    const double p_amb = track[0].pc + track[0].dp;
    EXPECT_NEAR(p_amb, 1011.915, 4 * 3.6028) << key.first << "/" << key.second;
    double closest = 1e9;
    for (const Record& r : track) {
      EXPECT_NEAR(r.pc + r.dp, p_amb, 0.01);
      EXPECT_EQ(r.number_again, r.number);
      EXPECT_LT(haversine_km(35.0, 135.0, r.lat, r.lon), 100.0 + kPlace);
      closest = std::min(closest, haversine_km(35.0, 135.0, r.lat, r.lon));
    }
    // A straight track of equal steps, starting just inside the radius.
    const double length =
        haversine_km(track[0].lat, track[0].lon, track.back().lat, track.back().lon);
    EXPECT_NEAR(length, step * static_cast<double>(track.size() - 1), 2 * kPlace);
    EXPECT_GT(haversine_km(35.0, 135.0, track[0].lat, track[0].lon) + step, 100.0 - kPlace);
    const double dmin = key == std::pair{2, 1} ? 0.0 : key == std::pair{2, 2} ? 50.0 : 30.0;
    EXPECT_NEAR(closest, dmin, step / 2 + kPlace) << key.first << "/" << key.second;
  }
  // Heading 300 degrees moves west-south-west (-150 counterclockwise from
  // east), passing the station on its right: north of it.
  const auto& wsw = tracks[{2, 2}];
  EXPECT_EQ(wsw[0].heading, -150.0);
  EXPECT_GT(wsw[0].lon, wsw.back().lon);
  EXPECT_GT(wsw[0].lat, wsw.back().lat);
}

// The step rows of both sites, with the checks that involve only them.
TEST_F(Gale5Case, StepRows) {
  const auto s1 = numeric_rows(file("s1_result.txt"));
  const auto s2 = numeric_rows(file("out.d/s2"));
  const auto h = read_history(file("Result_Part3/o101.txt"));
  ASSERT_EQ(s1.size(), h.size());
  ASSERT_EQ(s2.size(), h.size());
  EXPECT_EQ(file("s1_result.txt").substr(0, 21), "iyy,iid,ug,ugdir,ugn,");

  // The ratio table of site 1 as written to ratio.txt.
  std::vector<double> dir, ratio, defl;
  for (int i = 0; i <= 16; ++i) {
    const int r = i % 16;
    dir.push_back(22.5 * i);
    ratio.push_back(0.8 + 0.03 * r);
    defl.push_back((r % 5) * 2.5 - 5.0);
  }
  const auto at = [&](const std::vector<double>& col, double x) {
    int j = std::min(15, static_cast<int>(x / 22.5));
    return col[j] + (x - dir[j]) * (col[j + 1] - col[j]) / 22.5;
  };
  const double L = std::log10(0.05);
  const double alpha = 0.09 * L + 0.27 + 0.018 * L * L + 0.0016 * L * L * L;
  const double d = 8.55 * std::pow(0.05, 0.86);

  for (std::size_t i = 0; i < h.size(); ++i) {
    const auto& a = s1[i];
    const auto& b = s2[i];
    ASSERT_EQ(a.size(), 20u);
    EXPECT_EQ(a[0], h[i].year);
    EXPECT_EQ(a[1], h[i].number);
    // Gradient wind and deviate belong to the step, not to the site.
    for (int k : {2, 3, 4, 5, 18}) EXPECT_EQ(a[k], b[k]) << i << " col " << k;
    EXPECT_EQ(a[2], a[4]);
    EXPECT_EQ(a[3], a[5]);
    EXPECT_LE(std::fabs(a[3]), M_PI + 1e-6);
    for (const auto* r : {&a, &b}) {
      const auto& v = *r;
      const double sigma = std::max(v[6] * 0.1, 2.6);
      EXPECT_NEAR(v[17], sigma, 6e-4) << i;
      const double varied = v[17] * v[18] + v[6];
      EXPECT_NEAR(v[8], varied > 0 ? varied : 1.0, 5e-3) << i;
      EXPECT_EQ(v[7], v[9]);    // usdirn = usdir
      EXPECT_EQ(v[11], v[13]);  // conveDirn = convDir
      EXPECT_NEAR(v[19], alpha, 6e-4);
      EXPECT_LE(v[6], v[2] + 1e-6);  // surface wind below gradient wind
    }
    // Site 1: ratio and deflection at the surface direction.
    EXPECT_NEAR(a[10], a[6] * at(ratio, a[7]), 2e-5 + 1e-6 * a[6]) << i;
    EXPECT_NEAR(a[12], a[8] * at(ratio, a[9]), 2e-5 + 1e-6 * a[8]) << i;
    double cd = a[7] - at(defl, a[7]);
    if (cd > 360) cd -= 360;
    if (cd < 0) cd += 360;
    EXPECT_NEAR(a[11], cd, 2e-4) << i;
    EXPECT_NEAR(a[14], a[12] * std::sqrt(1.995), 2e-5 + 1e-6 * a[12]) << i;
    EXPECT_EQ(a[15], 0.0);
    EXPECT_EQ(a[16], 10.0);
    // Site 2: no ratio file, so the corrected winds are the surface winds
    // (in single precision).
    EXPECT_NEAR(b[10], b[6], 2e-6 + 1e-7 * b[6]);
    EXPECT_EQ(b[11], b[7]);
    EXPECT_NEAR(b[12], b[8], 2e-6 + 1e-7 * b[8]);
    EXPECT_NEAR(b[14], b[12] * std::sqrt(1.995), 2e-5 + 1e-6 * b[12]);
    EXPECT_EQ(b[15], 0.163);
    EXPECT_NEAR(b[16], 30.0 - d, 6e-4);
  }

  // Sg_log.txt holds the last site's year, ug and sigma.
  std::string sg;
  for (const auto& v : s2)
    sg += fmt::format("{:5d},{:12.6f},{:7.3f},\n", static_cast<int>(v[0]), v[2], v[17]);
  EXPECT_EQ(file("Sg_log.txt"), sg);
}

// The annual and per-typhoon maxima, recomputed from the step rows.
TEST_F(Gale5Case, MaximaOfTheStepRows) {
  struct SiteFiles {
    std::string rows, ymx, tymx;
  } sites[] = {{"s1_result.txt", "s1_result_ymxV.txt", "s1_result_tymxV.txt"},
               {"out.d/s2", "out.d/s2_ymxV", "out.d/s2_tymxV"}};
  const auto compass = [](double g) {
    const double d = g * 180.0 / M_PI;
    return d > -90 ? 360 - d - 90 : 360 - d - 450;
  };
  for (const SiteFiles& f : sites) {
    std::map<std::pair<int, int>, std::array<double, 13>> per_typhoon;
    std::map<int, std::array<double, 13>> per_year;
    for (const auto& v : numeric_rows(file(f.rows))) {
      const double speed[7] = {v[2], v[2], v[6], v[8], v[10], v[12], v[14]};
      const double direction[6] = {compass(v[3]), compass(v[3]), v[7], v[9], v[11], v[13]};
      for (auto* m : {&per_year[static_cast<int>(v[0])],
                      &per_typhoon[{static_cast<int>(v[0]), static_cast<int>(v[1])}]}) {
        for (int k = 0; k < 6; ++k) {
          if (speed[k] >= (*m)[2 * k])
            (*m)[2 * k + 1] = direction[k];  // of equal maxima the later one
          (*m)[2 * k] = std::max((*m)[2 * k], speed[k]);
        }
        (*m)[12] = std::max((*m)[12], speed[6]);
      }
    }
    const std::string ymx = file(f.ymx);
    EXPECT_EQ(ymx.substr(0, 11), "      ymxg,");
    const auto years = numeric_rows(ymx);
    ASSERT_EQ(years.size(), 3u) << f.ymx;
    for (int y = 1; y <= 3; ++y) {
      ASSERT_EQ(years[y - 1].size(), 13u);
      for (int k = 0; k < 13; ++k)
        EXPECT_NEAR(years[y - 1][k], per_year[y][k], 0.0051) << f.ymx << " " << y << " " << k;
    }
    EXPECT_EQ(ymx.find("\n      0.00,      0.00,"), ymx.find('\n'));  // year 1: no typhoon, zeros
    EXPECT_EQ(ymx.find(",\n"), std::string::npos);                    // no comma at a row's end

    // Header, then typhoons 1 and 2 of years 2 and 3; year 1 has none.
    const std::string tymx = file(f.tymx);
    EXPECT_EQ(tymx.substr(0, 12), " year, tyID,");
    const auto rows = numeric_rows(tymx);
    ASSERT_EQ(rows.size(), 4u) << f.tymx;
    const std::pair<int, int> keys[] = {{2, 1}, {2, 2}, {3, 1}, {3, 2}};
    for (int r = 0; r < 4; ++r) {
      EXPECT_EQ(rows[r][0], keys[r].first);
      EXPECT_EQ(rows[r][1], keys[r].second);
      for (int k = 0; k < 13; ++k)
        EXPECT_NEAR(rows[r][k + 2], per_typhoon[keys[r]][k], 0.0051) << f.tymx << " " << r;
    }
    EXPECT_NE(tymx.find("    3,    1,      0.00,      0.00,"),
              std::string::npos);  // the filled typhoon
  }
}

}  // namespace
}  // namespace tg::gale5
