// modified_gumbel: the table of return periods and wind speeds of the
// modified Gumbel model. A share F0 of the years has no event (maximum 0);
// the non-zero annual maxima follow a Gumbel distribution fitted by moments.
// All arithmetic is single precision: the probability grid is a sum of float
// steps, and readers find rows by exact equality of R.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "timeseries/common/ts_csv_gumbel.h"

namespace tg::ts {

// One table record.
struct r_param {
  float R = 0.0f;          // return period (years), 1 / (1 - F)
  float F = 999.0f;        // non-exceedance probability, zero years included
  float Y = 999.0f;        // reduced variate -ln(-ln F)
  float Fnon0 = 1.0e-30f;  // non-exceedance probability within non-zero years
  float Ynon0 = 999.0f;    // reduced variate of Fnon0
  float U = 0.0f;          // wind speed (m/s)
};

using r_param_table = std::vector<r_param>;

// Sets the six fields to their initial values.
void r_param_init(r_param& rec);
// Prints "R_param size=" and the count, then initialises every record.
void r_param_reset(r_param_table& table);
// Replaces the table by n uninitialised-by-contract records (none for n < 1);
// returns 0, or 1 when the memory cannot be had.
int32_t r_param_alloc(int32_t n, r_param_table& table);
// Empties the table; returns 0.
int32_t r_param_free(r_param_table& table);
// Appends a copy of the record; returns 0, or 1 when the memory cannot be had.
int32_t r_param_append(r_param_table& table, const r_param& rec);
// A becomes A followed by B; when A held records, prints the new and old sizes.
// Returns 0, or 1 when the memory cannot be had.
int32_t r_param_merge(r_param_table& a, const r_param_table& b);
// Sorts ascending by R: for each position, every later record with a smaller R
// is swapped into it (never when either R is NaN). Not stable. Returns 0.
int32_t r_param_sort(r_param_table& table);

// Appends the modified Gumbel table of N years with the non-zero annual maxima
// `values` (m/s) to `table`, with extra rows at R = 10000 and R = RP, sorts it
// and echoes it to the console. Rows whose speed would be negative are left
// out. A warning naming `site` reports a sample with standard deviation 0 and
// the number of rows left out. Returns 0, or -1 (table untouched) when
// `values` is empty. N must be at least 1.
int32_t modified_gumbel_table(int32_t N, std::span<const float> values, float RP,
                              r_param_table& table, std::string_view site = {});

// The head of a modified Gumbel table file: "! data_num = <rows>", "! spec_r_no
// = <n>" (the row whose R equals `period`, 0 when none, each followed by a
// "!" line) and "! " + `columns`, each line ended by LF.
std::string gumbel_table_head(std::span<const compose_row> rows, float period,
                              std::string_view columns);

}  // namespace tg::ts
