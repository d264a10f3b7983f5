#include "timeseries/tsb_gumbel/modified_gumbel.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "common/console.h"
#include "common/extreme_value.h"
#include "common/fixed_format.h"
#include "timeseries/common/ts_engine.h"

namespace tg::ts {
namespace {

constexpr float kGamma = 0.5772157f;  // Euler's constant
constexpr float kPiOverRoot6 = 1.2825499f;
constexpr float kPi = 3.14159265f;
// The upward sweep stops just above 0.99999: its single-precision successor.
constexpr float kFCapAt = 0.99999f;
const float kFCap = std::nextafter(kFCapAt, 2.0f);

const std::string kRule(64, '-');

std::string f15_8(float v) { return fmt_f(double(v), 15, 8); }

// The model of one table.
struct Model {
  float mean = 0, sigma = 0, F0 = 0, N_over_n = 0;

  // Y from F; kept when F is 0.
  static void eval_y(r_param& r) {
    if (r.F != 0.0f) r.Y = -std::log(-std::log(r.F));
  }
  // R from F; kept when F is 1.
  static void eval_r(r_param& r) {
    if (r.F != 1.0f) r.R = 1.0f / (1.0f - r.F);
  }
  // Fnon0, Ynon0 and U from F.
  void speed(r_param& r) const {
    r.Fnon0 = std::max(r.F - F0, 1.0e-30f) * N_over_n;
    r.Ynon0 = -std::log(-std::log(r.Fnon0));
    r.U = mean + sigma * (r.Ynon0 - kGamma) / kPiOverRoot6;
  }
  void eval_u(r_param& r) const {
    if (r.F != 0.0f) speed(r);
  }
  // A row at a given return period, appended unless one has exactly that R.
  void insert_period(r_param_table& table, r_param& work, float period) const {
    for (const r_param& r : table)
      if (r.R == period) return;
    work.R = period;
    work.F = period != 0.0f ? 1.0f - 1.0f / period : 1.0f;
    if (work.F != 1.0f) {
      work.Y = -std::log(-std::log(work.F));
      speed(work);
    }
    r_param_append(table, work);
  }
};

}  // namespace

void r_param_init(r_param& rec) { rec = r_param{}; }

void r_param_reset(r_param_table& table) {
  console_line("R_param size=" + fmt_i(int64_t(table.size()), 5));
  for (r_param& r : table) r_param_init(r);
}

int32_t r_param_alloc(int32_t n, r_param_table& table) {
  r_param_free(table);
  try {
    if (n >= 1) table.resize(std::size_t(n));
  } catch (const std::bad_alloc&) {
    return 1;
  }
  return 0;
}

int32_t r_param_free(r_param_table& table) {
  r_param_table().swap(table);
  return 0;
}

int32_t r_param_append(r_param_table& table, const r_param& rec) {
  try {
    table.push_back(rec);
  } catch (const std::bad_alloc&) {
    return 1;
  }
  return 0;
}

int32_t r_param_merge(r_param_table& a, const r_param_table& b) {
  const std::size_t old_size = a.size();
  try {
    a.insert(a.end(), b.begin(), b.end());
  } catch (const std::bad_alloc&) {
    return 1;
  }
  if (old_size > 0) console(FreeLine() << int64_t(a.size()) << int64_t(old_size));
  return 0;
}

int32_t r_param_sort(r_param_table& table) {
  for (std::size_t i = 0; i < table.size(); ++i) {
    for (std::size_t j = i + 1; j < table.size(); ++j) {
      // A NaN compares false, so such records are never swapped.
      if (table[j].R < table[i].R) std::swap(table[i], table[j]);
    }
  }
  return 0;
}

int32_t modified_gumbel_table(int32_t N, std::span<const float> values, float RP,
                              r_param_table& table, std::string_view site) {
  console_line(kRule);
  console_line("Calculation Modified Gumbel");
  const auto n = int32_t(values.size());
  if (n <= 0) {
    console(FreeLine() << "All wind speed is 0.0 or less !!");
    return -1;
  }
  Model m;
  m.mean = array_mean(values);
  m.sigma = array_rms_dev(values);
  m.F0 = float(N - n) / float(N);
  const float p = float(n) / float(N);
  m.N_over_n = float(N) / float(n);
  console_line("gamma=" + f15_8(kGamma) + ", pai=" + f15_8(kPi) +
               ", root_6=" + f15_8(std::sqrt(6.0f)));
  console_line("u_ave=" + f15_8(m.mean) + ", sigma_u=" + f15_8(m.sigma));
  console_line("F0=" + f15_8(m.F0) + ", Fnon0=" + f15_8(p) + ", Fnon0^-1=" + f15_8(m.N_over_n));
  console_line(kRule);
  const std::string where =
      site.empty() ? std::string("the site") : "site [" + std::string(site) + "]";
  if (m.sigma == 0.0f) {
    // One distinct speed: the fit has no spread, every return period gives
    // that speed. The table stands, but the engineer must know.
    console(FreeLine() << "Warning: " + where + ": the typhoon speeds have standard deviation 0;" +
                              " every return period gives " + fmt::format("{:.2f}", m.mean) +
                              " m/s.");
  }

  r_param work;
  // Anchor row at F0.
  r_param_init(work);
  work.F = m.F0;
  Model::eval_y(work);
  Model::eval_r(work);
  r_param_append(table, work);

  // Downward from F0, 10 steps per pass, the step ten times larger each pass,
  // until F leaves (0, 1) or Y falls below -2.
  r_param_init(work);
  work.F = m.F0;
  float step = 0.001f;
  for (bool going = true; going;) {
    for (int k = 0; k < 10; ++k) {
      work.F = work.F - step;
      Model::eval_y(work);
      if (std::isnan(work.Y)) {
        going = false;
        break;
      }
      Model::eval_r(work);
      r_param_append(table, work);
      if (work.Y < -2.0f) {
        going = false;
        break;
      }
    }
    step = step * 10.0f;
  }

  // Upward from F0: the first row lies at F0 + 0.001 when the speed there is
  // positive, else at F0 + 0.002.
  r_param_init(work);
  step = 0.001f;
  work.F = m.F0 + 0.001f;
  Model::eval_r(work);
  m.eval_u(work);
  if (work.U > 0.0f) {
    r_param_init(work);
    work.F = m.F0;
    Model::eval_y(work);
    Model::eval_r(work);
  }
  for (;;) {
    for (int k = 0; k < 10; ++k) {
      work.F = work.F + step;
      if (work.F > kFCapAt) work.F = kFCap;
      Model::eval_y(work);
      if (std::isnan(work.Y)) break;
      Model::eval_r(work);
      m.eval_u(work);
      r_param_append(table, work);
      if (work.Y > 8.0f) break;
    }
    if (std::isnan(work.Y)) break;
    if (step * 10.0f < 0.1f) step = step * 10.0f;
    if (work.Y > 8.0f) break;
  }

  m.insert_period(table, work, 10000.0f);
  m.insert_period(table, work, RP);
  r_param_sort(table);
  // A wide sample puts the lowest non-zero probabilities below 0 m/s: no
  // annual maximum is negative, so such rows are left out.
  const auto negative = std::erase_if(table, [](const r_param& r) { return r.U < 0.0f; });

  console_line(kRule);
  for (std::size_t i = 1; i < table.size(); ++i) {
    const r_param& r = table[i];
    console_line("i=" + fmt_i(int64_t(i + 1), 3) + ", R=" + f15_8(r.R) + ", F=" + f15_8(r.F) +
                 ", Y=" + f15_8(r.Y) + ", Fnon0=" + f15_8(r.Fnon0) + ", Ynon0=" + f15_8(r.Ynon0) +
                 ", U=" + f15_8(r.U));
  }
  if (negative > 0) {
    console(FreeLine() << "Warning: " + where + ": " + std::to_string(negative) +
                              " rows with a negative wind speed are left out of the table.");
  }
  return 0;
}

std::string gumbel_table_head(std::span<const compose_row> rows, float period,
                              std::string_view columns) {
  int32_t spec_row = 0;
  for (const compose_row& r : rows) {
    if (r.R == period) {
      spec_row = r.n;
      break;
    }
  }
  std::string out = "! data_num = " + ts_int(int32_t(rows.size())) + "\n!\n";
  out += "! spec_r_no = " + ts_int(spec_row) + "\n!\n";
  out += "! ";
  out += columns;
  out += '\n';
  return out;
}

}  // namespace tg::ts
