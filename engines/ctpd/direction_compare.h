// The direction-by-direction comparison of a prediction site with the
// reference site: the quantities of one slot, the pickup pairs of reference
// slots whose flow directions enclose each nominal direction, the prediction
// interpolated between them, and the selection of one pair per direction.
//
// Angles are degrees, the direction the wind comes from; everything is
// computed in single precision.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "ctpd/tpd_profile.h"

namespace tg::ctpd {

// Speed sqrt(u^2 + v^2); with `take_deflection` and u != 0 the flow
// direction is the nominal one less the inflow angle atan2(v, u), reduced by
// a remainder that keeps the sign of its first operand; otherwise it is the
// nominal direction and the inflow angle 0.
void flow_direction(float u, float v, float direction, float& speed, float& flow_dir,
                    float& inflow_angle, bool take_deflection);

// Gust coefficient G = 1 + g I: sigma_u = sqrt(1.2 k), I_u = sigma_u / U (0
// for U = 0), I = sqrt(I_u^2 + I_B^2), peak factor g = 0.5 ln(T / t) (0 for
// t = 0); T and t in seconds.
float gust_coefficient(float U, float k, float I_B, int32_t T, int32_t t, float& sigma_u,
                       float& I_u, float& I, float& peak_factor);

// Turn from `from` to `to`: (to, or to + 360 when from > to) - from, reduced
// by 360 keeping its sign; folded into (-180, 180] when `fold`.
float deflection_angle(float from, float to, bool fold = true);

// U_pred / U_ref, 0 when U_ref is 0.
float speed_ratio(float U_ref, float U_pred);

// The 16 columns of a pickup row.
using pickup_row = std::array<float, 16>;

// One nominal direction's pickup rows and the selected one (winddirection,
// windspeed, windspeed_ratio, winddirection_def_angle, gust_coef,
// winddirection(pickup)).
struct direction_comparison {
  float direction = 0;
  std::array<float, 6> selected{};
  std::vector<pickup_row> rows;   // in the order of their first slot
  std::vector<int32_t> id1, id2;  // the two reference slots (1-based) of each row
};

// What the quantities of a slot are computed with.
struct quantity_settings {
  float height = 0;
  bool take_deflection = false;
  int32_t col_z = 1, col_u = 2, col_v = 3, col_k = 6;
  float I_B = 0.1f;
  int32_t T = 60, t = 3;
};

// The slot's values at the extraction height and its eight stats.
void direction_quantities(const tpd_profile& profile, const quantity_settings& s,
                          direction_result& result);

// Where one file serves several slots: the flow directions of slots
// files + 1..N take slot 1's deviation from its nominal direction.
void spread_single_file_deviation(std::span<direction_result> results, int32_t files,
                                  std::span<const float> nominal);

// For every nominal direction the reference slot pairs (j, j + 1, the last
// with the first) whose flow directions enclose it on the shorter turn from
// one to the other; columns 1-3 and 6-12 of each row. One console line per
// row, and one warning when some pairs turn backwards.
std::vector<direction_comparison> find_pickups(std::span<const direction_result> reference,
                                               std::span<const float> nominal);

// Columns 4, 5, 13-16 and 6 of every row from the prediction results.
void interpolate_predictions(std::span<direction_comparison> comparisons,
                             std::span<const direction_result> prediction,
                             std::span<const float> nominal, const quantity_settings& pred);

// One row per direction: judge 0 the largest speed ratio (the smaller
// deflection among ratios within 0.0001), 1 the smallest deflection (the
// larger ratio among deflections within 0.0001), else the first row. The
// selected direction is the nominal one; all zero without a row.
void select_pickups(std::span<direction_comparison> comparisons, int32_t judge_flag);

// A selected deflection beyond this (degrees, either sign) turns the flow
// across the wind: the engineer is warned.
inline constexpr float kLargeDeflection = 90.0f;

}  // namespace tg::ctpd
