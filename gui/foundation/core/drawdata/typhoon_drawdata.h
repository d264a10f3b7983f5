// The drawing data of the typhoon-parameter graphs: the fitted parameters
// (DrawData_ODM.dat, group layout), the typhoons per year with their
// frequencies (DrawData_Incidence.dat), the correlation matrices
// (DrawData_Correl_OBS.dat, DrawData_Correl_MOD.dat) and the probability-plot
// points and model curves (DrawData_Correl_E_OBS.dat,
// DrawData_Correl_E_MOD.dat, DrawData_Expect.dat). Writers replace the file
// whole and return false when it cannot be written; readers return false
// when it cannot be opened and append to the (empty) record they are given.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "gui/foundation/core/model/case_model.h"
#include "gui/foundation/core/results/tc_result_readers.h"

namespace tg::gui {

// One row of a correlation matrix: dp, rm, cc, theta, dmin.
using CorrelRow = std::array<double, 5>;

// "&ODM_Parameter", the rows Dp, Rm, Cc, Th as "Mu Sigma C K A" ("%.5f",
// each with the comment "! Mu, Sigma, C, K, A"), Dmin_z, Dmin_r, Rambda_m
// ("%f"), Factorial, "/". The entries carry no trailing comma.
bool WriteOdmDrawData(const std::string& path, const OdmParameters& p);
// Resets `p` to its defaults, then reads the group; a missing or empty value
// keeps its default, a row with fewer than five values keeps 0 for the rest.
bool ReadOdmDrawData(const std::string& path, OdmParameters& p);

// Three sections: (Year, Number) rows; (Count, Number, Factorial, Incidence,
// Poisson) rows; one row YearBegin, YearEnd, Rambda_m.
bool WriteIncidenceDrawData(const std::string& path, const IncidenceData& d);
// Appends the rows of the first two sections (missing pieces -1, 0, 0, 0.0,
// 0.0 as a new entry holds them); the third section's row sets the period
// and the rate. Rows before the first header and after the third section
// are ignored.
bool ReadIncidenceDrawData(const std::string& path, IncidenceData& d);

// "#dp, rm, cc, theta, dmin" and one "%f" row per matrix row.
bool WriteCorrelDrawData(const std::string& path, const std::vector<CorrelRow>& rows);
// Appends one row per data line, missing values 0.0.
bool ReadCorrelDrawData(const std::string& path, std::vector<CorrelRow>& rows);

// Three sections driven by the lengths of dp, theta and dmin: rows of dp,
// dp_x, rm, rm_x, cc, cc_x, F; of theta, theta_x; of dmin, dmin_x ("%f").
// A value a shorter list lacks is written as kNoDataValue. The raw lists, Y
// and the minima and maxima are not written.
bool WriteCorrelExpectDrawData(const std::string& path, const CorrelationSamples& s);
// Appends section 1's rows to dp, dp_x, rm, rm_x, cc, cc_x, F and Y (Y
// equals dp_x when the row has no eighth value), section 2's to theta and
// theta_x, section 3's to dmin and dmin_x; missing values 0.0.
bool ReadCorrelExpectDrawData(const std::string& path, CorrelationSamples& s);

}  // namespace tg::gui
