/*
 * Turns wind profiles into one comparison row per nominal direction, handing results on through
 * shared structures. direction_quantities fills a slot's values and stats (speed, flow direction,
 * inflow angle, sigma_u, I_u, I, peak factor, gust coefficient), and spread_single_file_deviation
 * may then rewrite flow directions. find_pickups pairs neighbouring reference slots and stores
 * their numbers and the weight h. interpolate_predictions needs both to read the prediction slots,
 * and select_pickups needs the ratio and deflection added there.
 */
#include "ctpd/direction_compare.h"

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "common/console.h"
#include "common/fixed_format.h"

namespace tg::ctpd {

namespace {
constexpr float kDegree = 0.017453292f;  // radians per degree, as the tables were made with
constexpr float kTie = 0.0001f;          // ratios or deflections this close count as equal
}  // namespace

void flow_direction(float u, float v, float direction, float& speed, float& flow_dir,
                    float& inflow_angle, bool take_deflection) {
  speed = std::sqrt(u * u + v * v);
  flow_dir = direction;
  inflow_angle = 0;
  if (take_deflection && u != 0) {
    inflow_angle = std::atan2(v, u) / kDegree;
    // Adding 360 before the remainder keeps the result from going negative for a nominal direction
    // of 0 or more: direction 10 with inflow angle 20 gives 350.
    flow_dir = std::fmod(direction - inflow_angle + 360.0f, 360.0f);
  }
}

float gust_coefficient(float U, float k, float I_B, int32_t T, int32_t t, float& sigma_u,
                       float& I_u, float& I, float& peak_factor) {
  sigma_u = std::sqrt(1.2f * k);
  I_u = U != 0 ? sigma_u / U : 0.0f;
  I = std::sqrt(I_u * I_u + I_B * I_B);
  peak_factor = t != 0 ? 0.5f * std::log(float(T) / float(t)) : 0.0f;
  return peak_factor * I + 1.0f;
}

float deflection_angle(float from, float to, bool fold) {
  // With both angles inside one turn the unfolded result lies in [0, 360): from 350 to 10 gives
  // 20, and from 10 to 350 gives 340, which folding turns into -20.
  const float x = from > to ? to + 360.0f : to;
  float d = std::fmod(x - from, 360.0f);
  if (fold) {
    if (d > 180.0f) {
      d -= 360.0f;
    } else if (d < -180.0f) {
      d += 360.0f;
    }
  }
  return d;
}

float speed_ratio(float U_ref, float U_pred) { return U_ref != 0 ? U_pred / U_ref : 0.0f; }

void direction_quantities(const tpd_profile& profile, const quantity_settings& s,
                          direction_result& result) {
  result.values.assign(std::size_t(profile.columns), 0.0f);
  result.stats.fill(0);
  interp_profile_at_height(profile, s.height, s.col_z, result);
  // Column settings count from 1 and values holds profile.columns entries, so these settings must
  // lie in 1..columns.
  const float u = result.values[std::size_t(s.col_u - 1)];
  const float v = result.values[std::size_t(s.col_v - 1)];
  const float k = result.values[std::size_t(s.col_k - 1)];
  auto& st = result.stats;
  flow_direction(u, v, profile.direction, st[0], st[1], st[2], s.take_deflection);
  // The along-wind component u, not the speed, divides sigma_u.
  st[7] = gust_coefficient(u, k, s.I_B, s.T, s.t, st[3], st[4], st[5], st[6]);
}

void spread_single_file_deviation(std::span<direction_result> results, int32_t files,
                                  std::span<const float> nominal) {
  const std::size_t n = results.size();
  if (n == 0 || std::size_t(files) == n) return;
  const float deviation = deflection_angle(nominal[0], results[0].stats[1], true);
  for (std::size_t i = std::size_t(std::max(files, 0)); i < n; ++i)
    results[i].stats[1] = nominal[i] + deviation;  // not reduced into [0, 360)
}

std::vector<direction_comparison> find_pickups(std::span<const direction_result> reference,
                                               std::span<const float> nominal) {
  const std::size_t n = reference.size();
  std::vector<direction_comparison> out(n);

  // Flow directions that go round the compass once (the forward turns from
  // each slot to the next add up to 360 degrees) pair every neighbour
  // forwards. Otherwise some flows run backwards (deflected by terrain), and
  // a pair whose forward turn exceeds 180 degrees is taken by its shorter,
  // backward turn: it then covers only the short arc from its second
  // direction up to its first, not most of the compass.
  std::vector<char> backward(n, 0);
  std::size_t backward_count = 0, first_backward = 0;
  double winding = 0;
  for (std::size_t j = 0; j < n; ++j) {
    const std::size_t j2 = j + 1 < n ? j + 1 : 0;
    // Forward turns round a closed ring add up to a multiple of 360, so a step back costs an extra
    // turn: flows 0, 100, 90, 200, 300 turn by 100, 350, 110, 100 and 60, together 720.
    winding += double(deflection_angle(reference[j].stats[1], reference[j2].stats[1], false));
  }
  // 540 lies halfway between one and two turns, so rounding in the sum cannot tip the test. At one
  // turn the loop does not run, and a gap over 180 degrees stays a forward pair.
  for (std::size_t j = 0; j < n && winding > 540.0; ++j) {
    const std::size_t j2 = j + 1 < n ? j + 1 : 0;
    if (deflection_angle(reference[j].stats[1], reference[j2].stats[1], true) < 0.0f) {
      if (backward_count++ == 0) first_backward = j;
      backward[j] = 1;
    }
  }
  if (backward_count > 0) {
    const std::size_t j = first_backward, j2 = j + 1 < n ? j + 1 : 0;
    console_line(fmt::format(
        "warning: the reference flow directions are not monotonic: {} pair(s) turn backwards, "
        "the first slots {} ({:.2f}) and {} ({:.2f}); such pairs enclose only the directions "
        "of their shorter turn",
        backward_count, j + 1, reference[j].stats[1], j2 + 1, reference[j2].stats[1]));
  }

  std::string line;
  for (std::size_t p = 0; p < n; ++p) {
    direction_comparison& dc = out[p];
    dc.direction = reference[p].direction;
    const float dp = nominal[p];
    // With backward turns several pairs can enclose one direction: for flows 0, 100, 90, 200, 300
    // the direction 95 gets three rows, from slots 1-2, 2-3 and 3-4.
    for (std::size_t j = 0; j < n; ++j) {
      const std::size_t j2 = j + 1 < n ? j + 1 : 0;
      const float wd1 = reference[j].stats[1], wd2 = reference[j2].stats[1];
      const float ws1 = reference[j].stats[0], ws2 = reference[j2].stats[0];
      const float g1 = reference[j].stats[7], g2 = reference[j2].stats[7];
      float e = 0, f = 0;
      if (backward[j]) {
        // Signed offsets of the two directions from d_p: d_p lies on the
        // turn from wd1 back to wd2 when wd1 is at or ahead of it and wd2
        // behind it.
        e = deflection_angle(dp, wd1, true);
        f = deflection_angle(dp, wd2, true);
        if (!(e >= 0 && f < 0)) continue;
      } else {
        e = deflection_angle(dp, wd1, false);
        f = deflection_angle(dp, wd2, false);
        // Both offsets are forward turns from d_p, so a first slot behind d_p shows up as a large
        // e. For d_p = 0 between 350 and 10, e = 350 and f = 10; taking off 360 gives -10 and 10.
        if (f < e) e -= 360.0f;
        // A direction equal to wd1 is accepted with h = 0 and one equal to wd2 is rejected, so a
        // shared boundary goes to the pair that starts there. Backward pairs keep the same rule.
        if (!(e <= 0 && f > 0)) continue;
      }
      const float h = f != e ? -e / (f - e) : 0.0f;

      line.clear();
      append_i(line, int64_t(p + 1), 2);
      line += " index=(";
      append_i(line, int64_t(j + 1), 2);
      line += ',';
      append_i(line, int64_t(j2 + 1), 2);
      line += "), dir=(";
      append_f(line, wd1, 10, 5);
      line += " - ";
      append_f(line, dp, 10, 5);
      line += " - ";
      append_f(line, wd2, 10, 5);
      line += "), coef=";
      append_f(line, h, 10, 5);
      console_line(line);

      pickup_row row{};
      row[2] = h;
      row[0] = ws1 + (ws2 - ws1) * h;
      // Steps by the offset difference because wd2 - wd1 would be wrong across north: 350 with
      // offsets -10 and 10 and h = 0.5 gives 360, reduced to 0.
      row[1] = std::fmod(wd1 + (f - e) * h, 360.0f);
      // A backward turn may cross north downwards.
      if (backward[j] && row[1] < 0.0f) row[1] += 360.0f;
      row[5] = g1 + (g2 - g1) * h;
      row[6] = wd1;
      row[7] = wd2;
      row[8] = e;
      row[9] = f;
      row[10] = ws1;
      row[11] = ws2;
      dc.rows.push_back(row);
      dc.id1.push_back(int32_t(j + 1));
      dc.id2.push_back(int32_t(j2 + 1));
    }
  }
  return out;
}

void interpolate_predictions(std::span<direction_comparison> comparisons,
                             std::span<const direction_result> prediction,
                             std::span<const float> nominal, const quantity_settings& pred) {
  for (std::size_t p = 0; p < comparisons.size(); ++p) {
    direction_comparison& dc = comparisons[p];
    for (std::size_t r = 0; r < dc.rows.size(); ++r) {
      pickup_row& row = dc.rows[r];
      // The slot numbers come from the reference, so prediction must hold its slots in the same
      // order.
      const direction_result& a = prediction[std::size_t(dc.id1[r] - 1)];
      const direction_result& b = prediction[std::size_t(dc.id2[r] - 1)];
      const float h = row[2];
      if (pred.take_deflection) {
        const float up = a.stats[0] + h * (b.stats[0] - a.stats[0]);
        row[3] = speed_ratio(row[0], up);
      } else {
        row[3] = speed_ratio(row[0], prediction[p].stats[0]);
      }
      // The shorter turn keeps interpolation right across north: 355 and 5 at h = 0.5 give 360,
      // which the folded angle below treats as 0.
      const float delta = deflection_angle(a.stats[1], b.stats[1], true);
      const float predicted = a.stats[1] + delta * h;
      row[4] = deflection_angle(nominal[p], predicted, true);
      row[12] = a.values[std::size_t(pred.col_u - 1)];
      row[13] = b.values[std::size_t(pred.col_u - 1)];
      row[14] = a.values[std::size_t(pred.col_k - 1)];
      row[15] = b.values[std::size_t(pred.col_k - 1)];
      const float um = row[12] + (row[13] - row[12]) * h;
      const float km = row[14] + (row[15] - row[14]) * h;
      float s1 = 0, s2 = 0, s3 = 0, s4 = 0;
      // Computed from the interpolated u and k, not interpolated itself; it replaces the reference
      // coefficient that find_pickups left in this column.
      row[5] = gust_coefficient(um, km, pred.I_B, pred.T, pred.t, s1, s2, s3, s4);
    }
  }
}

void select_pickups(std::span<direction_comparison> comparisons, int32_t judge_flag) {
  for (direction_comparison& dc : comparisons) {
    dc.selected.fill(0);
    if (dc.rows.empty()) continue;
    auto take = [&dc](const pickup_row& row) {
      dc.selected = {row[1], row[0], row[3], row[4], row[5], row[6]};
    };
    // Seeds the choice, so a judge_flag other than 0 or 1 keeps the first row. The loop meets this
    // row again, but it cannot beat itself.
    take(dc.rows[0]);
    for (const pickup_row& row : dc.rows) {
      const float ratio = dc.selected[2], dangle = dc.selected[3];
      bool replace = false;
      if (judge_flag == 0) {
        // Ratios more than kTie apart decide alone; closer ones, such as 1.20000 and 1.20005,
        // leave the choice to the deflection.
        replace = std::fabs(row[3] - ratio) > kTie ? row[3] > ratio : row[4] < dangle;
      } else if (judge_flag == 1) {
        replace = std::fabs(row[4] - dangle) > kTie ? row[4] < dangle : row[3] > ratio;
      }
      if (replace) take(row);
    }
    dc.selected[0] = dc.direction;
  }
}

}  // namespace tg::ctpd
