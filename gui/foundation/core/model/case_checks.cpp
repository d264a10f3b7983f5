/*
 * Tests the settings of a case against the ranges its header declares, through small checks that
 * share no state. Each returns true, or fills `error` through Fail, RefuseValue or a helper and
 * returns false. CheckCase and CheckCaseValues join them with &&, so the first refusal ends the
 * run and its message is the one the caller gets. Gale3's bounds take a detour through
 * AsWrittenReal, because they are judged as the engine reads them and not as the doubles held in
 * the case.
 */
#include "gui/foundation/core/model/case_checks.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

#include <fmt/format.h>

#include "common/free_format.h"
#include "common/paths.h"
#include "common/text.h"

namespace tg::gui {
namespace {

// A real as an engine reads it from a control file: the text written at
// seven decimals parsed into single precision. Nothing when it does not read
// (not finite, or beyond single precision).
std::optional<float> AsWrittenReal(double value) {
  float f = 0.0f;
  // The finiteness test stands first, so a NaN or an infinity is never turned into text.
  if (!std::isfinite(value) || !tg::parse_float(FormatReal(8, false, value), f))
    return std::nullopt;
  return f;
}

}  // namespace

// With L = 50 the periods 2 to 50 pass. With L = 1 none does, since R > 1 and R <= 1 exclude each
// other.
bool IsRecurrencePeriodValid(int32_t recurrencePeriod, int32_t simulationLength) {
  return recurrencePeriod > 1 && recurrencePeriod <= simulationLength;
}

bool IsRecurrencePeriodValid(const CaseSettings& c) {
  return IsRecurrencePeriodValid(c.Recurrence_period, c.L);
}

bool CheckCaseStation(const CaseSettings& c, const std::string& path, ErrorSlot error) {
  if (c.station_id == kCaseStationId) return true;
  return Fail(error, tg::kErrorInternal,
              fmt::format("{}: station_id = {} (the case's station file is {})", path, c.station_id,
                          kCaseStationId));
}

bool CheckCaseZ0(const CaseSettings& c, const std::string& path, ErrorSlot error) {
  return CheckRoughnessLength(c.Z0, path, "Z0", error);
}

bool CheckBasePoint(const CaseSettings& c, const std::string& path, ErrorSlot error) {
  const double lat = c.BaseSite.Latitude, lon = c.BaseSite.Longitude;
  // The explicit isfinite is needed because a comparison with NaN is false: fabs(NaN) > 90 would
  // let the value through.
  if (!std::isfinite(lat) || std::fabs(lat) > 90.0)
    return RefuseValue(error, path, "base latitude", lat, "-90 to 90 degrees");
  // The wider limit admits either way of counting a longitude: 139.7 and -220.3 name the same
  // meridian and both pass.
  if (!std::isfinite(lon) || std::fabs(lon) > 360.0)
    return RefuseValue(error, path, "base longitude", lon, "-360 to 360 degrees");
  if (!std::isfinite(c.Height) || !kCaseHeightLimits.Holds(c.Height))
    return RefuseValue(error, path, "Height", c.Height,
                       fmt::format("0 to below {} m", kCaseHeightLimits.high));
  return true;
}

bool CheckSimulationLength(const CaseSettings& c, const std::string& path, ErrorSlot error) {
  if (kSimulationLengthLimits.Holds(c.L)) return true;
  return RefuseValue(error, path, "simulation length L", c.L,
                     fmt::format("1 to {} years", kMaxSimulationLength));
}

bool CheckRecurrencePeriod(const CaseSettings& c, const std::string& path, ErrorSlot error) {
  // The message quotes c.L as the upper bound. CheckCaseValues therefore runs
  // CheckSimulationLength first, so that a bad L is refused as such and not as a bad period.
  if (IsRecurrencePeriodValid(c.Recurrence_period, c.L)) return true;
  return RefuseValue(error, path, "Recurrence_period", c.Recurrence_period,
                     fmt::format("above 1, at most the simulation length {} years", c.L));
}

bool CheckSearchRadius(const CaseSettings& c, const std::string& path, ErrorSlot error) {
  if (std::isfinite(c.rsim) && kSearchRadiusLimits.Holds(c.rsim)) return true;
  return RefuseValue(error, path, "rsim", c.rsim,
                     fmt::format("above 0, at most {} km", kSearchRadiusLimits.high));
}

bool CheckGale3Bounds(const CaseSettings& c, const std::string& path, ErrorSlot error) {
  // Rounding to text and to single precision can move a value across a limit, so the range test
  // uses the number read back, while the message shows the double the user entered.
  const auto ds = AsWrittenReal(c.ds_min);
  if (!ds || !tg::gale3::ds_min_in_range(*ds))
    return RefuseValue(error, path, "ds_min", c.ds_min,
                       fmt::format("above 0, at most {} km", tg::gale3::kMaxDsMin));
  // The first element spells out the pair type, from which the list's element type is deduced; the
  // bare braces after it could not supply one.
  for (const auto& [name, value] : {std::pair<const char*, double>{"dp_min", c.dp_min},
                                    {"rm_min", c.rm_min},
                                    {"cc_min", c.cc_min}}) {
    const auto v = AsWrittenReal(value);
    // An empty result, meaning the text did not read as a real, is refused in the same way as a
    // value out of range.
    if (!v || !tg::gale3::parameter_min_in_range(*v))
      return RefuseValue(
          error, path, name, value,
          fmt::format("0 for no limit, or above 0 and below {}", tg::gale3::kMaxParameterMin));
  }
  return true;
}

bool CheckDatabasePeriod(int32_t begin, int32_t end, const std::string& path, ErrorSlot error) {
  // Both years belong to the period, so 1961 to 1961 is a period of one year and passes.
  if (begin <= end) return true;
  return Fail(error, tg::kErrorRead,
              fmt::format("{}: database period {} to {} ends before it begins", path, begin, end));
}

bool CheckSigmas(double sigmaSpeed, double sigmaRatio, const std::string& path, ErrorSlot error) {
  // Zero passes for both sigmas, as it must: SetAveragingTimeModification stores 0.0 in each when
  // the modification is off.
  if (!std::isfinite(sigmaSpeed) || !kSigmaSpeedLimits.Holds(sigmaSpeed))
    return RefuseValue(error, path, "sigma_speed", sigmaSpeed,
                       fmt::format("0 to below {} m/s", kSigmaSpeedLimits.high));
  if (!std::isfinite(sigmaRatio) || !kSigmaRatioLimits.Holds(sigmaRatio))
    return RefuseValue(error, path, "sigma_ratio", sigmaRatio,
                       fmt::format("0 to {}", kSigmaRatioLimits.high));
  return true;
}

bool CheckDesignSite(const DesignSite& s, const std::string& path, ErrorSlot error) {
  // The name becomes a file name of Gale5's in the case folder.
  if (!tg::is_safe_name_part(s.SiteName))
    return Fail(error, tg::kErrorInternal,
                fmt::format("{}: design site '{}' cannot name a file", path, s.SiteName));
  // A new DesignSite has height 0.0, which is below the open lower end, so a site is refused here
  // until it is given a height.
  if (!std::isfinite(s.Height) || !kSiteHeightLimits.Holds(s.Height))
    return RefuseValue(error, path, fmt::format("height of design site '{}'", s.SiteName), s.Height,
                       fmt::format("above 0, below {} m", kSiteHeightLimits.high));
  return true;
}

bool CheckDesignSites(const CaseSettings& c, const std::string& path, ErrorSlot error) {
  // Counted before the loop, so an oversized list is refused without walking it, and the map below
  // reserves room for at most kMaxDesignSites entries.
  if (c.Sites.size() > static_cast<std::size_t>(kMaxDesignSites))
    return Fail(
        error, tg::kErrorInternal,
        fmt::format("{}: {} design sites (at most {})", path, c.Sites.size(), kMaxDesignSites));
  // Each name against those before it by its upper-case form: the first
  // earlier site of that name is the one a search from the start would find.
  std::unordered_map<std::string, std::size_t> first;
  first.reserve(c.Sites.size());
  for (std::size_t i = 0; i < c.Sites.size(); ++i) {
    const std::string& name = c.Sites[i].SiteName;
    // CheckDesignSite makes the same test, but here the message also gives the site's position,
    // counted from 1, which helps when the name is empty or repeated.
    if (!tg::is_safe_name_part(name))
      return Fail(error, tg::kErrorInternal,
                  fmt::format("{}: design site {} has the name '{}', which cannot name a file",
                              path, i + 1, name));
    // try_emplace leaves an existing entry as it is, so `at` then points to the earlier site. For
    // "Tower", "Mast", "TOWER" the third finds index 0 under "TOWER", and the message names sites
    // 1 and 3.
    const auto [at, added] = first.try_emplace(tg::to_upper_ascii(name), i);
    if (!added)
      return Fail(error, tg::kErrorInternal,
                  fmt::format("{}: design sites {} and {} share the name '{}'", path,
                              at->second + 1, i + 1, name));
  }
  return true;
}

bool CheckCase(const CaseSettings& c, const std::string& path, ErrorSlot error) {
  return CheckCaseStation(c, path, error) && CheckCaseValues(c, path, error);
}

bool CheckCaseValues(const CaseSettings& c, const std::string& path, ErrorSlot error) {
  // The order decides which error is reported when several values are bad. The names are checked
  // over the whole list before all_of looks at each site's height, and all_of is true for an empty
  // list, so a case without design sites passes.
  return CheckBasePoint(c, path, error) && CheckSimulationLength(c, path, error) &&
         CheckRecurrencePeriod(c, path, error) && CheckSearchRadius(c, path, error) &&
         CheckFinite(path, error, {{"pc0", c.pc0}, {"GammaE", c.GammaE}}) &&
         CheckGale3Bounds(c, path, error) &&
         CheckDatabasePeriod(c.TyphoonDb.Period_Beginning, c.TyphoonDb.Period_End, path, error) &&
         CheckDatabasePeriod(c.db_period_begin, c.db_period_end, path, error) &&
         CheckCaseZ0(c, path, error) && CheckDesignSites(c, path, error) &&
         CheckSigmas(c.sigma_speed, c.sigma_ratio, path, error) &&
         std::all_of(c.Sites.begin(), c.Sites.end(),
                     [&](const DesignSite& s) { return CheckDesignSite(s, path, error); });
}

bool CheckWsrParameters(const CalucWsrParameters& p, const std::string& path, ErrorSlot error) {
  // The period is a whole number and the lower end is open, so 2 is the smallest that passes.
  if (!kRecurrencePeriodLimits.Holds(p.Recurrence_period))
    return RefuseValue(error, path, "Recurrence_period", p.Recurrence_period,
                       fmt::format("above 1 year, at most {}", kMaxSimulationLength));
  return CheckDatabasePeriod(p.PeriodBeginning, p.PeriodEnd, path, error) &&
         CheckFinite(path, error, {{"GammaE", p.GammaE}});
}

}  // namespace tg::gui
