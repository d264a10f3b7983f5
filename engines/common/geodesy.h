// Distance and direction between two points on the earth. Latitudes and
// longitudes in radians, north and east positive.
//
// The four routines keep the C calling convention and take every argument by
// pointer (result first), so that they can be exported by name from the
// engines. The inline wrappers in tg:: are the convenient form for C++ code.
#pragma once

extern "C" {

// Distance in metres on the Bessel ellipsoid (Gauss mid-latitude series).
void DDISTNC(double* result, const double* lat1, const double* lon1, const double* lat2,
             const double* lon2);
// The same series in single precision.
void SDISTNC(float* result, const float* lat1, const float* lon1, const float* lat2,
             const float* lon2);
// Direction at point 1 of the great circle towards point 2, in radians
// counter-clockwise from east, within -pi..pi; 0 for coincident or antipodal
// points.
void DAZMTH(double* result, const double* lat1, const double* lon1, const double* lat2,
            const double* lon2);
// The same direction with 1e-10 added to the denominator of the cosine.
void DAZMTH2(double* result, const double* lat1, const double* lon1, const double* lat2,
             const double* lon2);

}  // extern "C"

namespace tg {

inline double ddistnc(double lat1, double lon1, double lat2, double lon2) {
  double r;
  DDISTNC(&r, &lat1, &lon1, &lat2, &lon2);
  return r;
}

inline float sdistnc(float lat1, float lon1, float lat2, float lon2) {
  float r;
  SDISTNC(&r, &lat1, &lon1, &lat2, &lon2);
  return r;
}

inline double dazmth(double lat1, double lon1, double lat2, double lon2) {
  double r;
  DAZMTH(&r, &lat1, &lon1, &lat2, &lon2);
  return r;
}

inline double dazmth2(double lat1, double lon1, double lat2, double lon2) {
  double r;
  DAZMTH2(&r, &lat1, &lon1, &lat2, &lon2);
  return r;
}

}  // namespace tg
