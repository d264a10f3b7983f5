#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "ctpd/ctpd_utils.h"

using namespace tg::ctpd;

namespace {

TEST(CtpdLookup, LocateAndBisectTable) {
  const std::vector<float> t{1, 2, 2, 4, 8};
  const std::vector<float> descending{1, 3, 2, 4};
  struct Case {
    float x;
    const std::vector<float>* table;
    int32_t i;
    bool hit;
  } cases[] = {
      {1, &t, 1, true},      // first entry: hit
      {4, &t, 4, true},      // inner entry
      {5, &t, 4, false},     // between
      {8, &t, 5, true},      // last entry
      {0.5f, &t, 0, false},  // below
      {9, &t, 0, false},     // above
      {2.5f, &descending, -1, false},
      {4, &descending, 4, true},  // last entry wins over the ascending test
  };
  for (const Case& c : cases) {
    int32_t i = 99;
    bool hit = false;
    EXPECT_EQ(locate_sorted(c.x, *c.table), c.i) << c.x;
    bisect_sorted(c.x, *c.table, i, hit);
    EXPECT_EQ(i, c.i) << c.x;
    EXPECT_EQ(hit, c.hit) << c.x;
  }
}

TEST(CtpdLookup, InterpTableAndSmallFormulas) {
  const std::vector<float> xs{0, 10, 20};
  const std::vector<float> ys{0, 100, 300};
  float y = -1;
  int32_t status = -1;
  interp_table(xs, ys, 15, y, status);
  EXPECT_EQ(status, 0);
  EXPECT_FLOAT_EQ(y, 200);
  y = -1;
  interp_table(xs, ys, 20, y, status);  // last entry: no interval above it
  EXPECT_EQ(status, 1);
  EXPECT_EQ(y, -1);
  interp_table(xs, ys, -1, y, status);
  EXPECT_EQ(status, 1);

  EXPECT_FLOAT_EQ(lerp(0.25f, 4, 8), 5);
  // Corners of the unit square return their values.
  EXPECT_FLOAT_EQ(bilinear_weighted(0, 0, 1, 2, 3, 4), 1);
  EXPECT_FLOAT_EQ(bilinear_weighted(1, 0, 1, 2, 3, 4), 2);
  EXPECT_FLOAT_EQ(bilinear_weighted(1, 1, 1, 2, 3, 4), 3);
  EXPECT_FLOAT_EQ(bilinear_weighted(0, 1, 1, 2, 3, 4), 4);
  EXPECT_FLOAT_EQ(bilinear_weighted(0.5f, 0.5f, 1, 2, 3, 4), 2.5f);
  EXPECT_FLOAT_EQ(trapezoid_area(2, 4, 3), 9);
  EXPECT_FLOAT_EQ(quad_cell_volume(1, 2, 3, 6, 2, 5), 30);
}

TEST(CtpdStatistics, MeansScalesAndHistogram) {
  const std::vector<float> x{1, 2, 4};
  EXPECT_FLOAT_EQ(arithmetic_mean(x), 7.0f / 3.0f);
  EXPECT_FLOAT_EQ(geometric_mean(x), 2);  // cube root of 8

  std::vector<float> a{1, 1, 2, 4};
  normalize_unit_sum(a);
  EXPECT_FLOAT_EQ(a[3], 0.5f);
  std::vector<float> zeros{0, 0, 0};
  normalize_unit_sum(zeros);
  EXPECT_EQ(zeros, (std::vector<float>{0, 0, 0}));

  std::vector<float> r(3);
  int_to_real_2d(std::vector<int32_t>{1, -2, 3}, r);
  EXPECT_EQ(r, (std::vector<float>{1, -2, 3}));

  float v = 5;
  bool ok = false;
  check_and_scale(v, 1, 2, 10, 0, ok);
  EXPECT_TRUE(ok);
  EXPECT_FLOAT_EQ(v, 11);
  v = 20;
  check_and_scale(v, 1, 2, 10, 0, ok);  // out of range: still scaled
  EXPECT_FALSE(ok);
  EXPECT_FLOAT_EQ(v, 41);

  // k = 1 is the exponential density exp(-x / c) / c.
  EXPECT_NEAR(weibull_pdf(2, 4, 1), 0.25f * std::exp(-0.5f), 1e-7);
  // k = 2, c = 1, x = 1: 2 exp(-1).
  EXPECT_NEAR(weibull_pdf(1, 1, 2), 2 * std::exp(-1.0f), 1e-6);

  // 2 x 3 table, a-edges 0 10 20, b-edges 0 1 2 3.
  const std::vector<float> A{0, 10, 20}, B{0, 1, 2, 3};
  std::vector<int32_t> counts(6, 0);
  add_to_joint_histogram(counts, 2, A, 3, B, 0.5f, 5);  // cell (1,1)
  add_to_joint_histogram(counts, 2, A, 3, B, 1.0f,
                         10);  // a on an edge: cell below; b on an inner edge: split
  add_to_joint_histogram(counts, 2, A, 3, B, 7.0f, 15);  // b above B(nj): last cell
  add_to_joint_histogram(counts, 2, A, 3, B, 0.0f, 15);  // b on the first edge: cell 1, weight 2
  add_to_joint_histogram(counts, 2, A, 3, B, 0.5f, 0);   // a on A(1): outside, not counted
  // counts(i, j) at (i-1) + (j-1) * 2
  EXPECT_EQ(counts, (std::vector<int32_t>{2 + 1, 2, 1, 0, 0, 2}));
}

TEST(CtpdAngles, ConversionsAndWraps) {
  double minutes = 0;
  dms_to_minutes(minutes, {35, 40, 30});
  EXPECT_DOUBLE_EQ(minutes, 2140.5);
  dms v{};
  minutes_to_dms(-2140.5, v);  // truncation toward zero keeps every part negative
  EXPECT_EQ(v, (dms{-35, -40, -30}));
  float d = 0, m = 0;
  minutes_to_dm(2140.5, d, m);
  EXPECT_EQ(d, 35);
  EXPECT_EQ(m, 40.5f);
  double seconds = 0;
  dms_to_seconds({1, 2, 3.5f}, seconds);
  EXPECT_DOUBLE_EQ(seconds, 3723.5);
  int32_t id = 0, im = 0;
  float s = 0;
  seconds_to_dms(3723.5, id, im, s);
  EXPECT_EQ(id, 1);
  EXPECT_EQ(im, 2);
  EXPECT_EQ(s, 3.5f);
  double degrees = 0;
  dms_to_degrees({35, 30, 36}, degrees);
  EXPECT_NEAR(degrees, 35.51, 1e-5);  // 35 + 0.5 + 0.01, summed in float
}

struct WrapCase {
  float angle, base, closed, open;
};
TEST(CtpdAngles, WrapTable) {
  const WrapCase cases[] = {
      {360, 0, 360, 0},  // the closed wrap keeps both ends
      {-30, 0, 330, 330},       {725, 0, 5, 5},          {0, 0, 0, 0},
      {-180, -180, -180, -180}, {200, -180, -160, -160},
  };
  for (const WrapCase& c : cases) {
    float a = c.angle, b = c.angle;
    wrap_angle(a, c.base);
    wrap_angle_open(b, c.base);
    EXPECT_EQ(a, c.closed) << c.angle;
    EXPECT_EQ(b, c.open) << c.angle;
  }
}

TEST(CtpdAngles, WindComponents) {
  struct Case {
    float u, v, speed, direction;
  } cases[] = {
      {0, 5, 5, 180},  // blowing north: from the south
      {5, 0, 5, 270},  // blowing east: from the west
      {0, -5, 5, 0},
      {-3, 0, 3, 90},
  };
  for (const Case& c : cases) {
    float speed = 0, direction = 0;
    uv_to_speed_direction(c.u, c.v, speed, direction);
    EXPECT_FLOAT_EQ(speed, c.speed);
    EXPECT_NEAR(direction, c.direction, 1e-4);
    float u = 0, v = 0;
    speed_direction_to_uv(u, v, c.speed, c.direction);
    EXPECT_NEAR(u, c.u, 1e-5);
    EXPECT_NEAR(v, c.v, 1e-5);
  }
  float ur = 0, vr = 0;
  rotate_by_wind_direction(1, 0, ur, vr, 360);  // 90 degrees counter-clockwise
  EXPECT_NEAR(ur, 0, 1e-6);
  EXPECT_NEAR(vr, 1, 1e-6);

  const turbulence t = turbulence_components(3, 4, 0, 5);
  EXPECT_FLOAT_EQ(t.speed, 5);
  EXPECT_NEAR(t.angle_h, -53.130102f, 1e-4);  // -atan2(4, 3) in degrees
  EXPECT_EQ(t.angle_v, 0);
  EXPECT_FLOAT_EQ(t.sigma_u, std::sqrt(6.0f));
  EXPECT_FLOAT_EQ(t.sigma_v, std::sqrt(2.8f));
  EXPECT_FLOAT_EQ(t.sigma_w, std::sqrt(1.2f));
  EXPECT_FLOAT_EQ(t.Iu, std::sqrt(6.0f) / 5);
  EXPECT_FLOAT_EQ(t.Iv, std::sqrt(2.8f) / 5);
  EXPECT_EQ(t.Iw, 0);  // w = 0
}

TEST(CtpdGeography, ArcminLengthsAndWindFrame) {
  float mx = 0, my = 0;
  // Reference: the computed figures at 35 degrees (metres per arc-minute).
  arcmin_lengths(35 * 60.0, mx, my);
  EXPECT_NEAR(mx, 1521.4692f, 2e-3);
  EXPECT_NEAR(my, 1849.0092f, 2e-3);

  const double lon0 = 139 * 60.0, lat0 = 35 * 60.0;
  for (float wd : {0.0f, 90.0f, 225.0f, 270.0f}) {
    float x = 1, y = 1;
    lonlat_to_wind_xy(lon0, lat0, lon0, lat0, x, y, wd);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    // The inverse returns the point.
    double lon = 0, lat = 0;
    lonlat_to_wind_xy(lon0, lat0, lon0 + 2, lat0 - 1, x, y, wd);
    wind_xy_to_lonlat(lon0, lat0, lon, lat, x, y, wd);
    EXPECT_NEAR(lon, lon0 + 2, 1e-4);
    EXPECT_NEAR(lat, lat0 - 1, 1e-4);
  }
  float x = 0, y = 0;
  lonlat_to_wind_xy(lon0, lat0, lon0 + 1, lat0, x, y, 270);  // east of the base, wind from west
  EXPECT_NEAR(x, mx, 1e-3);
  EXPECT_EQ(y, 0);
  lonlat_to_wind_xy(lon0, lat0, lon0, lat0 - 1, x, y, 0);  // south, wind from north: +x
  EXPECT_NEAR(x, my, 1e-2);
  EXPECT_NEAR(y, 0, 1e-3);
}

TEST(CtpdGeography, MeshCode2) {
  int32_t code = 0, p = 0, u = 0, q = 0, v = 0;
  mesh_code2(2140, 8385, code, p, u, q, v);  // 35 40', 139 45'
  EXPECT_EQ(p, 53);
  EXPECT_EQ(u, 39);
  EXPECT_EQ(q, 4);
  EXPECT_EQ(v, 6);
  EXPECT_EQ(code, 533946);
  EXPECT_EQ(mesh_code_lat1(code), 53);
  EXPECT_EQ(mesh_code_lon1(code), 39);
  EXPECT_EQ(mesh_code_lat2(code), 4);
  EXPECT_EQ(mesh_code_lon2(code), 6);
}

TEST(CtpdNames, PositionTextsByteForByte) {
  struct Case {
    dms lat, lon;
    const char* text;
  } cases[] = {
      {{35, 12, 30.5f}, {139, 45, 5.25f}, "N35d12m30_50s_E139d45m05_25s"},
      // 28.8 s summed in double stays 28.80 (in float the total would read
      // 503068.8125 s and give 28_81); flow-solver projects hold this name.
      {{35, 39, 29.1f}, {139, 44, 28.8f}, "N35d39m29_10s_E139d44m28_80s"},
      {{-1, -2, -3.456f}, {-10, 0, 0}, "S01d02m03_46s_W010d00m00_00s"},
      {{-1, 2, 3.456f}, {0, 0, 0}, "S00d57m56_54s_E000d00m00_00s"},
  };
  for (const Case& c : cases) EXPECT_EQ(format_latlon_dms(c.lat, c.lon), c.text);
}

TEST(CtpdNames, DirectionTagsAndTenths) {
  struct Case {
    float value;
    const char* tag;
  } cases[] = {{22.5f, "022_5"}, {0, "000_0"},   {337.5f, "337_5"},
               {270, "270_0"},   {360, "360_0"}, {11.25f, "011_3"}};
  for (const Case& c : cases) EXPECT_EQ(direction_tag(c.value), c.tag) << c.value;
  EXPECT_EQ("sites-" + direction_tag(270) + "-" +
                format_latlon_dms({35, 39, 29.1f}, {139, 44, 28.8f}) + ".tpd",
            "sites-270_0-N35d39m29_10s_E139d44m28_80s.tpd");
  EXPECT_EQ(format_tenths_zero_padded(22.5f), "0022.5");
  EXPECT_EQ(format_tenths_zero_padded(270), "0270.0");
  EXPECT_EQ(format_tenths_zero_padded(0), "0000.0");
}

}  // namespace
