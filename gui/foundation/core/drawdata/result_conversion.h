// The result conversion of a typhoon case: after the chain's engines have
// run, their text results become the case's graph cache (the DrawData_*.dat
// files in the case folder), each design site's annual maxima are summarised
// and each site's topographic factors at its design direction are looked up
// in its design-wind-speed file. Nothing here shows a message: a missing
// input leaves its record as constructed and the file made from it is
// written all the same; an input that is there but refused stops the
// conversion with its coded error before the files made from it are written.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "gui/foundation/core/model/case_model.h"
#include "gui/foundation/core/model/design_wind_speed_result.h"
#include "gui/foundation/core/results/ymax_summary.h"

namespace tg::gui {

// The station identifier the converter reads the engines' files under: the
// one every case gets when it is created.
inline constexpr const char* kConversionStationId = "101";

// The ordinate of x (a base-10 logarithm of a parameter value) under the
// fitted normal-Weibull mixture `g` (Mu and Sigma of the normal part, scale C
// and shape K of the Weibull part of 10^x, A the weight of the normal part),
// on the double-logarithmic probability scale; kNoDataValue when a logarithm
// is not finite.
double MixedModelOrdinate(double x, const OdmParameterGroup& g);

// The model curves of the fitted parameters: 700 points x = 0.01 ... 7.00
// of dp, rm and cc with their mixed-model ordinates and F = i / 701; theta =
// 0 ... 360 degrees with (theta - Mu) / Sigma (0 when Sigma is 0); and
// N = 1 + trunc(2 * rsim) points of the quadratic Dmin model at F = i / (N + 1)
// (Dmin_x = F, Dmin = Dmin_z F^2 - (Dmin_z - 2 Dmin_r) F - Dmin_r; no points
// when N < 1 or rsim is not a number, at most 1000001). `p.Dmin_r` is the
// search radius, km.
CorrelationSamples ModelCurves(const OdmParameters& p);

// The 5 x 5 correlation matrix of the raw samples dp, rm, cc, theta, dmin:
// 1 on the diagonal, Pearson's r (CorrelationCoefficient) below it and
// kNoDataValue above it.
std::vector<std::array<double, 5>> SampleCorrelationMatrix(const CorrelationSamples& s);

// The path a design site's file name stands for, '\' read as '/': kept when
// absolute (it begins with '/'; a drive-letter name is kept too and is then
// not found), empty when empty, else inside `caseFolder` (ending in '/').
std::string ResolveSiteFile(const std::string& name, const std::string& caseFolder);

// The first row of `ws` whose sector holds `theta` (degrees): with n rows
// and h = 180 / n, WINDDIR - h <= theta < WINDDIR + h, or the same window
// shifted by 360. Null when none does or there are no rows.
const DesignWsRow* FindSectorRow(const DesignWindSpeedResult& ws, double theta);

// Converts the results of case `c` in `root` + case name (`root` holds the
// project's case folders; a missing trailing '/' is supplied). Reads every
// engine file it converts first (Gale3's parameters, rate and samples,
// Gale2's closest-approach list, GaleGround's annual maxima): a missing one
// leaves its record at its defaults, one that is there but refused gives
// false with its coded error, and no drawing data is written. Then writes,
// in order, DrawData_ODM, _Incidence, _AnMax, _SimuPeriod, _Correl_E_OBS,
// _Correl_OBS, _Correl_E_MOD, _Correl_MOD and _Expect, then summarises each
// design site's annual maxima (SummarizeYmaxResults: its _S.txt and _S.log)
// and sets each site's EtS, EtV_d, EtI, EtI0 from the row of its
// design-wind-speed file at its design direction Theta_d (EtS = EtI = 1 when
// the case ignores local topography) and CaseName to the site's name.
// `summaries` and `results` are replaced by one element per design site, in
// the case's site order. False, with the coded error of
// SummarizeYmaxResults, when the annual maxima cannot be summarised (the
// drawing data before the summary are written all the same).
bool ConvertCaseResults(const std::string& root, const CaseData& c,
                        std::vector<YmaxSummary>& summaries, std::vector<YmaxResult>& results,
                        ErrorSlot error = nullptr);

// Takes each design site's EtV and EtV0 from the case folder's
// GaleWsr_result.dat (row i for site i; sites without a row, or all sites
// when there is no such file yet, keep theirs) and writes DrawData_PredWS.dat
// from `results`. False, with the coded error in `error`, when the result
// file is there but refused (ReadWsrResult: file and line named; nothing is
// written, the earlier drawing data stay) or DrawData_PredWS.dat cannot be
// written.
bool ConvertWsrResults(const CaseData& c, const std::string& root,
                       std::vector<YmaxResult>& results, ErrorSlot error = nullptr);

}  // namespace tg::gui
