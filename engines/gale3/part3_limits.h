// The ranges of the bounds in PART3_PARAMETERS, stated once for Gale3 and for
// the desktop writer of its control file, so that both give a value one
// verdict.
#pragma once

namespace tg::gale3 {

// Largest closest-distance bound (km): half the earth's circumference.
inline constexpr float kMaxDsMin = 20000.0f;
// DP_MIN, RM_MIN and CC_MIN lie below this: the models' values of log10 dp,
// rm and cc stay within 5.
inline constexpr float kMaxParameterMin = 1.0e5f;

// DS_MIN, km: the model steps map -DS_MIN..+DS_MIN onto 0..1, so it is above 0.
inline bool ds_min_in_range(float v) { return v > 0.0f && v <= kMaxDsMin; }

// DP_MIN (hPa), RM_MIN (km), CC_MIN (m/s): a generated value below the bound
// is raised to it. 0 is no bound at all: dp, rm and cc are powers of ten, never
// below 0, and log10(0) is never used. A negative bound has no meaning.
inline bool parameter_min_in_range(float v) { return v >= 0.0f && v < kMaxParameterMin; }

}  // namespace tg::gale3
