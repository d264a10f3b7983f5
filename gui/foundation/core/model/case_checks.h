// The limits of a case and of the records its files carry, each stated once
// and taken from the engines' own headers, so that a case the desktop side
// accepts is a case every engine accepts: the case (CheckCase), its design
// sites (CheckDesignSite), the settings of the recurrence-uncertainty control
// group (CheckWsrParameters) and the field groups the chain's control files
// carry. The edit dialog, the case and list readers, the control writers,
// tgcase and the annual-maximum summary all ask these; a reader passes the
// ranges below to its checked namelist, so that its refusal names the line.
//
// Units: years, metres, km, hPa and m/s as each field says.
#pragma once

#include <cstdint>
#include <string>

#include "common/extreme_value.h"
#include "gale3/part3_limits.h"
#include "gui/foundation/core/kit/core_error.h"
#include "gui/foundation/core/kit/namelist.h"
#include "gui/foundation/core/model/case_model.h"
#include "gui/foundation/core/model/roughness_table.h"
#include "windfield/site_limits.h"

namespace tg::gui {

// The one station every case writes: the engines read its station file
// "101" whatever the control files say.
inline constexpr int32_t kCaseStationId = 101;

// The longest simulation, years: Gale3 simulates and Gale5 numbers at most
// this many. Every table of annual maxima holds at most this many rows.
inline constexpr int32_t kMaxSimulationLength = tg::kMaxSimulatedYears;
inline constexpr ValueLimits kSimulationLengthLimits = Between(1.0, kMaxSimulationLength);

// The recurrence period R, years: 1 < R <= L. F = 1 - 1/R is 0 at R = 1,
// whose reduced variate -ln(-ln F) is infinite, so one year has no Gumbel
// quantile; beyond L the simulated sample holds no such quantile either, so
// a case keeps R <= L. The range below is R's own, for a reader that does not
// know L yet and for GaleWsr and the annual-maximum summary, which are given
// R and a run's output: a period beyond that run's L (a short run asked for
// a long period) takes the table's last row there.
inline constexpr ValueLimits kRecurrencePeriodLimits = {1.0, kMaxSimulationLength, true, false};
bool IsRecurrencePeriodValid(int32_t recurrencePeriod, int32_t simulationLength);
bool IsRecurrencePeriodValid(const CaseSettings& c);

// The case's height (the base point), m: 0 <= h < windfield::kMaxHeight; 0
// lets the ground engine take the station's own height.
inline constexpr ValueLimits kCaseHeightLimits = {0.0, windfield::kMaxHeight, false, true};
// A design site's height, m: 0 < h < windfield::kMaxHeight, as Gale5 takes it.
// A design-site list may hold a site of height 0, one the design-site tool
// has not given its height yet; a case runs only sites above 0 (CheckCase).
inline constexpr ValueLimits kSiteHeightLimits = {0.0, windfield::kMaxHeight, true, true};
inline constexpr ValueLimits kListedSiteHeightLimits = {0.0, windfield::kMaxHeight, false, true};
// The search radius rsim (Gale5's dsmax), km: 0 < r <= windfield::kMaxDsmax.
inline constexpr ValueLimits kSearchRadiusLimits = {0.0, windfield::kMaxDsmax, true, false};
// Gale3's bounds as a reader of its control file takes them
// (gale3/part3_limits.h): 0 < ds_min <= kMaxDsMin km; dp_min, rm_min and
// cc_min 0 (no bound) to below kMaxParameterMin.
inline constexpr ValueLimits kDsMinLimits = {0.0, tg::gale3::kMaxDsMin, true, false};
inline constexpr ValueLimits kParameterMinLimits = {0.0, tg::gale3::kMaxParameterMin, false, true};
// The averaging-time correction: 0 <= sigma_speed < windfield::kMaxSigmaSpeed
// m/s, 0 <= sigma_ratio <= windfield::kMaxSigmaRatio.
inline constexpr ValueLimits kSigmaSpeedLimits = {0.0, windfield::kMaxSigmaSpeed, false, true};
inline constexpr ValueLimits kSigmaRatioLimits = Between(0.0, windfield::kMaxSigmaRatio);

// Each check below returns true, or false with a coded error naming `path`
// (the file the values go to, or came from) and the value at fault.

// station_id must be kCaseStationId (code -1).
bool CheckCaseStation(const CaseSettings& c, const std::string& path, ErrorSlot error);
// Z0 as CheckRoughnessLength takes it (code -1).
bool CheckCaseZ0(const CaseSettings& c, const std::string& path, ErrorSlot error);
// The base point on the globe (|latitude| <= 90, |longitude| <= 360 degrees)
// and its Height within kCaseHeightLimits (code 2).
bool CheckBasePoint(const CaseSettings& c, const std::string& path, ErrorSlot error);
// L within kSimulationLengthLimits (code 2).
bool CheckSimulationLength(const CaseSettings& c, const std::string& path, ErrorSlot error);
// 1 < Recurrence_period <= L (code 2).
bool CheckRecurrencePeriod(const CaseSettings& c, const std::string& path, ErrorSlot error);
// rsim within kSearchRadiusLimits (code 2).
bool CheckSearchRadius(const CaseSettings& c, const std::string& path, ErrorSlot error);
// ds_min, dp_min, rm_min and cc_min as Gale3 reads them from their written
// text, within gale3/part3_limits.h's ranges (code 2).
bool CheckGale3Bounds(const CaseSettings& c, const std::string& path, ErrorSlot error);
// A database period whose first year is not after its last (code 2).
bool CheckDatabasePeriod(int32_t begin, int32_t end, const std::string& path, ErrorSlot error);
// The sigmas within kSigmaSpeedLimits and kSigmaRatioLimits (code 2).
bool CheckSigmas(double sigmaSpeed, double sigmaRatio, const std::string& path, ErrorSlot error);
// A design site: a name that can name a file (code -1) and a height within
// kSiteHeightLimits (code 2).
bool CheckDesignSite(const DesignSite& site, const std::string& path, ErrorSlot error);
// At most kMaxDesignSites sites, each name one that can name a file and no
// two the same ignoring ASCII case (code -1).
bool CheckDesignSites(const CaseSettings& c, const std::string& path, ErrorSlot error);

// Every value of the case that its case file, station file and control files
// carry, in this order: station, base point and Height, L, Recurrence_period,
// rsim, pc0 and GammaE finite, the Gale3 bounds, both database periods, Z0, the sites'
// names, the sigmas, each site (CheckDesignSite). The first refusal comes
// back.
bool CheckCase(const CaseSettings& c, const std::string& path, ErrorSlot error);
// CheckCase without the station: what a case folder's files must give
// together when the case is loaded. A station_id other than 101 is loaded as
// its control file says and refused when the files are written again.
bool CheckCaseValues(const CaseSettings& c, const std::string& path, ErrorSlot error);

// The recurrence-uncertainty settings as GaleWsr takes them: 1 <
// Recurrence_period <= kMaxSimulationLength (the case's L is not in this
// record), the period in order, GammaE finite (code 2).
bool CheckWsrParameters(const CalucWsrParameters& p, const std::string& path, ErrorSlot error);

}  // namespace tg::gui
