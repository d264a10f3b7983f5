// The drawing data of the typhoon-parameter graphs: the fitted parameters
// (DrawData_ODM.dat, group layout), the typhoons per year with their
// frequencies (DrawData_Incidence.dat), the correlation matrices
// (DrawData_Correl_OBS.dat, DrawData_Correl_MOD.dat) and the probability-plot
// points and model curves (DrawData_Correl_E_OBS.dat,
// DrawData_Correl_E_MOD.dat, DrawData_Expect.dat). Writers replace the file
// whole and return false when it cannot be written; given a FileWriteGroup,
// they put the file into it instead (false when its temporary file cannot
// be written) and its Commit() replaces the file. Readers follow the
// reading rule of the drawing data (see drawdata_files.h): they append to
// the (empty) record they are given only when the whole file reads, and
// otherwise return false with a coded error naming the file and the line.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "gui/foundation/core/kit/core_error.h"
#include "gui/foundation/core/kit/file_writer.h"
#include "gui/foundation/core/model/case_model.h"
#include "gui/foundation/core/results/tc_result_readers.h"

namespace tg::gui {

// One row of a correlation matrix: dp, rm, cc, theta, dmin.
using CorrelRow = std::array<double, 5>;

// "&ODM_Parameter", the rows Dp, Rm, Cc, Th as "Mu Sigma C K A" ("%.5f",
// each with the comment "! Mu, Sigma, C, K, A"), Dmin_z, Dmin_r, Rambda_m
// ("%f"), Factorial, "/". The entries carry no trailing comma.
bool WriteOdmDrawData(const std::string& path, const OdmParameters& p,
                      FileWriteGroup* group = nullptr);
// Resets `p` to its defaults, then reads the group: every entry is required,
// each of the four rows with five finite numbers (further ones are not
// read). On a refusal `p` keeps its defaults.
bool ReadOdmDrawData(const std::string& path, OdmParameters& p, ErrorSlot error = nullptr);

// Three sections: (Year, Number) rows; (Count, Number, Factorial, Incidence,
// Poisson) rows; one row YearBegin, YearEnd, Rambda_m.
bool WriteIncidenceDrawData(const std::string& path, const IncidenceData& d,
                            FileWriteGroup* group = nullptr);
// Appends the rows of the first two sections; the third section's one row
// sets the period and the rate. Refused naming the file and the line: a
// typhoon count, year count or factorial below 0; an incidence or Poisson
// probability outside 0..1; years or counts that do not ascend; a period
// that runs backwards; a rate below 0 (the missing-point marker kNoDataValue
// stands for a probability or rate that could not be computed).
bool ReadIncidenceDrawData(const std::string& path, IncidenceData& d, ErrorSlot error = nullptr);

// "#dp, rm, cc, theta, dmin" and one "%f" row per matrix row.
bool WriteCorrelDrawData(const std::string& path, const std::vector<CorrelRow>& rows,
                         FileWriteGroup* group = nullptr);
// Appends one row of five values per data line.
bool ReadCorrelDrawData(const std::string& path, std::vector<CorrelRow>& rows,
                        ErrorSlot error = nullptr);

// Three sections driven by the lengths of dp, theta and dmin: rows of dp,
// dp_x, rm, rm_x, cc, cc_x, F; of theta, theta_x; of dmin, dmin_x ("%f").
// A value a shorter list lacks is written as kNoDataValue. The raw lists, Y
// and the minima and maxima are not written.
bool WriteCorrelExpectDrawData(const std::string& path, const CorrelationSamples& s,
                               FileWriteGroup* group = nullptr);
// Appends section 1's rows to dp, dp_x, rm, rm_x, cc, cc_x, F and Y (Y
// equals dp_x when the row has no eighth value), section 2's to theta and
// theta_x, section 3's to dmin and dmin_x.
bool ReadCorrelExpectDrawData(const std::string& path, CorrelationSamples& s,
                              ErrorSlot error = nullptr);

}  // namespace tg::gui
