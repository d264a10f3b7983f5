// Distance and direction between two points on the earth, the routines the
// typhoon engines locate tracks and sites with. Latitudes and longitudes in
// radians, north and east positive.
//
// The C++ functions in tg:: are the interface; DDISTNC, SDISTNC, DAZMTH and
// DAZMTH2 are thin shims of them with the C calling convention (every
// argument by pointer, the result first), so that the engines can export
// them by name.
#pragma once

namespace tg {

// Distance in metres on the Bessel ellipsoid by the Gauss mid-latitude
// series (six terms in each component). Accurate to well under a metre
// within a few hundred kilometres; it is the design's distance, not a
// geodesic, beyond that.
double ddistnc(double lat1_rad, double lon1_rad, double lat2_rad, double lon2_rad);
// The same series in single precision, metres.
float sdistnc(float lat1_rad, float lon1_rad, float lat2_rad, float lon2_rad);

// Direction at point 1 of the great circle towards point 2 on the sphere, in
// radians counter-clockwise from east, within -pi..pi; 0 for coincident or
// antipodal points.
double dazmth(double lat1_rad, double lon1_rad, double lat2_rad, double lon2_rad);
// The same direction with 1e-10 (single precision) added to the denominator
// of the cosine.
double dazmth2(double lat1_rad, double lon1_rad, double lat2_rad, double lon2_rad);

// A point that many directions are taken towards, with the cosine and sine
// of its latitude formed once.
struct FixedPoint {
  FixedPoint(double lat_rad = 0.0, double lon_rad = 0.0);
  double lat;
  double lon;
  double cos_lat;
  double sin_lat;
};
// dazmth2 towards a fixed point: the same value, bit for bit.
double dazmth2(double lat1_rad, double lon1_rad, const FixedPoint& to);

}  // namespace tg

extern "C" {

void DDISTNC(double* result_m, const double* lat1_rad, const double* lon1_rad,
             const double* lat2_rad, const double* lon2_rad);
void SDISTNC(float* result_m, const float* lat1_rad, const float* lon1_rad, const float* lat2_rad,
             const float* lon2_rad);
void DAZMTH(double* result_rad, const double* lat1_rad, const double* lon1_rad,
            const double* lat2_rad, const double* lon2_rad);
void DAZMTH2(double* result_rad, const double* lat1_rad, const double* lon1_rad,
             const double* lat2_rad, const double* lon2_rad);

}  // extern "C"
