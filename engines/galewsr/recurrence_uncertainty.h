// The uncertainty of a site's recurrence wind speed, and the lines of
// GaleWsr_result.dat.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "galewsr/wsr_control_group.h"

namespace tg::galewsr {

// Relative standard error of the yearly typhoon count for a database of n
// years: 0.031 + 0.004 exp(-0.2 (n - 21)), single precision. This engine's
// factor is 0.004; the common library's sigma_n_period uses 0.0004.
float sigma_n_period_wsr(int32_t n);

// Fills the computed fields of the site for the reduced variate y. Components
// with N < 1 keep their fields as read.
void compute_site(TuSite& site, float y, const CalucwsrParameters& p);

// Checks the values the computation needs, naming the key in error stop 2
// (detail: the control file, the key and its value): RECURRENCE_PERIOD above 1
// with a finite reduced variate `y` of it; TDB_PERIOD of at least 1 year;
// TU_SITE_NUM from 0 to kMaxTuSites; in every site up to TU_SITE_NUM, every
// component with N 0 (no estimate) or 1 to kMaxSimulatedYears, SIGMA_N and U
// at least 0 and THETA_D within -360 to 360 degrees, and a LABEL or a
// component with N >= 1 (a site the control file does not give has neither).
void check_calucwsr_values(const CalucwsrParameters& p, float y, const std::string& control_file);

// After compute_site: every real of the site's row is finite and fits its
// "%15.7f" field; otherwise error stop 2 naming the field of site i and the
// keys it comes from.
void check_site_fields(const TuSite& site, int32_t i, const std::string& control_file);

// The whole text of GaleWsr_result.dat for `p` as read from `control_file`:
// checks the values (check_calucwsr_values), then computes and checks every
// site (compute_site, check_site_fields). Throws the error stop of the first
// refusal. The engine writes the text; the desktop writer of the control file
// runs it on what it is about to write, so that both give a file one verdict.
std::string result_text(CalucwsrParameters& p, const std::string& control_file);

// Lines 1 to 7 of the result file.
std::vector<std::string> result_header(const CalucwsrParameters& p, float f, float y);
// The row of site i (1-based).
std::string result_row(int32_t i, const TuSite& site, int32_t recurrence_period, float y);

}  // namespace tg::galewsr
