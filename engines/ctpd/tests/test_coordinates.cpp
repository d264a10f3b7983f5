/*
 * Checks the angle, wind and map conversions against figures worked by hand, and the mapping into
 * the wind's frame also by going there and back. The functions return through reference parameters
 * that stand first in some signatures and last in others, so the argument order matters when a
 * call is added.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "ctpd/coordinates.h"

using namespace tg::ctpd;

namespace {

TEST(CtpdAngles, ConversionsAndWraps) {
  double minutes = 0;
  dms_to_minutes(minutes, {35, 40, 30});
  // 35 x 60 + 40 + 30 / 60.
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
// The two wraps differ only at the upper end, where 360 with base 0 stays 360 or becomes 0.
// Several turns are taken off at once (725 becomes 5), and a base of -180 brings 200 to -160.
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

  // With k = 5 the squares of the three sigmas are 1.2 k = 6, 0.56 k = 2.8 and 0.24 k = 1.2, which
  // add up to 2 k.
  const turbulence t = turbulence_components(3, 4, 0, 5);
  EXPECT_FLOAT_EQ(t.speed, 5);
  EXPECT_NEAR(t.angle_h, -53.130102f, 1e-4);  // -atan2(4, 3) in degrees
  EXPECT_EQ(t.angle_v, 0);
  EXPECT_FLOAT_EQ(t.sigma_u, std::sqrt(6.0f));
  EXPECT_FLOAT_EQ(t.sigma_v, std::sqrt(2.8f));
  EXPECT_FLOAT_EQ(t.sigma_w, std::sqrt(1.2f));
  // Iu and Iv both divide by the speed 5, not by the components 3 and 4.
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
  // 225 degrees mixes both axes, which the quarter turns cannot check.
  for (float wd : {0.0f, 90.0f, 225.0f, 270.0f}) {
    float x = 1, y = 1;
    lonlat_to_wind_xy(lon0, lat0, lon0, lat0, x, y, wd);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    // The inverse returns the point.
    double lon = 0, lat = 0;
    lonlat_to_wind_xy(lon0, lat0, lon0 + 2, lat0 - 1, x, y, wd);
    wind_xy_to_lonlat(lon0, lat0, lon, lat, x, y, wd);
    // 1e-4 arc-minutes is less than 0.2 m on the ground.
    EXPECT_NEAR(lon, lon0 + 2, 1e-4);
    EXPECT_NEAR(lat, lat0 - 1, 1e-4);
  }
  float x = 0, y = 0;
  lonlat_to_wind_xy(lon0, lat0, lon0 + 1, lat0, x, y, 270);  // east of the base, wind from west
  EXPECT_NEAR(x, mx, 1e-3);
  EXPECT_EQ(y, 0);
  // The frame's x axis points downwind, so a point south of the base has a positive x in a north
  // wind.
  lonlat_to_wind_xy(lon0, lat0, lon0, lat0 - 1, x, y, 0);  // south, wind from north: +x
  EXPECT_NEAR(x, my, 1e-2);
  EXPECT_NEAR(y, 0, 1e-3);
}

}  // namespace
