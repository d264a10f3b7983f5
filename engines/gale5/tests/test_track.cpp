// The track routines of step1: the great-circle step, the end test and the
// normal deviates of the ambient pressure.
#include <cmath>

#include <gtest/gtest.h>

#include "common/general.h"
#include "common/random.h"
#include "gale5/track.h"

namespace tg::gale5 {
namespace {

constexpr double kR = 6378.137;

// Great-circle distance (km) and initial direction (radians counterclockwise
// from east) from point 1 to point 2, by the haversine and bearing formulas.
double sphere_distance(double p1, double l1, double p2, double l2) {
  const double h = std::pow(std::sin((p2 - p1) / 2), 2) +
                   std::cos(p1) * std::cos(p2) * std::pow(std::sin((l2 - l1) / 2), 2);
  return 2 * kR * std::asin(std::sqrt(h));
}
double sphere_direction(double p1, double l1, double p2, double l2) {
  const double bearing =
      std::atan2(std::sin(l2 - l1) * std::cos(p2),
                 std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(l2 - l1));
  return M_PI / 2 - bearing;
}

TEST(GreatCircle, MovesTheDistanceInTheDirection) {
  const float lat0 = 35.0f * kPiSingle / 180.0f, lon0 = 135.0f * kPiSingle / 180.0f;
  for (float dir : {0.0f, 0.7f, 1.5707964f, 2.5f, -2.0f, -0.3f}) {
    for (float d : {6.6666667f, 100.0f, 499.0f}) {
      float lat = lat0, lon = lon0;
      move_great_circle_rad(lat, lon, d, dir);
      EXPECT_NEAR(sphere_distance(lat0, lon0, lat, lon), d, 2e-3) << dir << " " << d;
      EXPECT_NEAR(std::remainder(sphere_direction(lat0, lon0, lat, lon) - dir, 2 * M_PI), 0.0,
                  2e-5 * 100 / d + 1e-6)
          << dir << " " << d;
    }
  }
  // Due north along the meridian: the latitude grows by D/R.
  float lat = lat0, lon = lon0;
  move_great_circle_rad(lat, lon, 100.0f, kPiSingle / 2);
  EXPECT_FLOAT_EQ(lat, static_cast<float>(static_cast<double>(lat0) + 100.0 / kR));
  EXPECT_FLOAT_EQ(lon, lon0);
}

TEST(GreatCircle, DegreesForm) {
  // Heading 0 is due east: from the equator the track stays on it.
  float lat = 0.0f, lon = 135.0f;
  move_great_circle(lat, lon, 60.0f, 0.0f, kTrackStep);
  EXPECT_NEAR(lat, 0.0f, 1e-5f);
  EXPECT_NEAR(lon, 135.0f + 10.0 / kR * 180.0 / M_PI, 1e-4);
}

TEST(TrackEnded, FilledOrOutsideTheRadius) {
  const float slat = 35.0f * kPiSingle / 180.0f, slon = 135.0f * kPiSingle / 180.0f;
  EXPECT_FALSE(track_ended(slat, slon, 40.0f, slat, slon, 1010.0f, 500.0f));
  // p_amb - dp above 985 hPa ends the track wherever the typhoon is.
  EXPECT_TRUE(track_ended(slat, slon, 20.0f, slat, slon, 1010.0f, 500.0f));
  EXPECT_FALSE(track_ended(slat, slon, 25.0f, slat, slon, 1010.0f, 500.0f));
  // About 556 km north.
  const float far = slat + 5.0f * kPiSingle / 180.0f;
  EXPECT_TRUE(track_ended(slat, slon, 40.0f, far, slon, 1010.0f, 500.0f));
  EXPECT_FALSE(track_ended(slat, slon, 40.0f, far, slon, 1010.0f, 600.0f));
}

TEST(GaussPolar, PairsFromR276AndDropOnNegativeSeed) {
  reset_r276();
  r276_seed() = 0;
  // The first pair from r276's deviates 0.28538093 and 0.25335822 (the
  // values computed apart in single precision).
  EXPECT_FLOAT_EQ(normal_dev(1011.915f, 3.6028f), 1008.37207f);
  EXPECT_FLOAT_EQ(gauss_polar(), -0.85570091f);
  // A fresh pair keeps its second deviate, until UNI_SEED turns negative:
  // r276 restarts (from 1, as for 0) and the kept deviate is dropped.
  gauss_polar();
  r276_seed() = -1;
  EXPECT_FLOAT_EQ(gauss_polar(), -0.98337770f);
  EXPECT_FLOAT_EQ(gauss_polar(), -0.85570091f);
  r276_seed() = 0;
  reset_r276();
}

}  // namespace
}  // namespace tg::gale5
