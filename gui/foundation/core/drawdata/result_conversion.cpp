#include "gui/foundation/core/drawdata/result_conversion.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>

#include <sys/stat.h>

#include "common/paths.h"
#include "gui/foundation/core/chain/chain_control_files.h"
#include "gui/foundation/core/drawdata/drawdata_files.h"
#include "gui/foundation/core/drawdata/typhoon_drawdata.h"
#include "gui/foundation/core/drawdata/wind_speed_drawdata.h"
#include "gui/foundation/core/kit/paths.h"
#include "gui/foundation/core/kit/statistics.h"
#include "gui/foundation/core/results/design_wind_speed_file.h"
#include "gui/foundation/core/results/speed_up_ratio_file.h"
#include "gui/foundation/core/results/tc_result_readers.h"
#include "gui/foundation/core/results/wsr_result_file.h"

namespace tg::gui {
namespace {

// Model curves: 700 points of log10 dp, rm and cc, one a degree of theta.
constexpr int kLogCurvePoints = 700;
constexpr double kLogCurveStep = 0.01;
constexpr int kThetaCurvePoints = 361;
// The most Dmin points: a search radius of half a million km. The count
// grows with the radius, so an absurd radius must not size the list.
constexpr double kMaxDminPoints = 1000001.0;

// The number of Dmin points for a search radius: 1 + trunc(2 rsim), none for
// a radius of -0.5 km or less or one that is not a number.
std::size_t DminPointCount(double rsim) {
  const double n = 1.0 + std::trunc(2.0 * rsim);
  if (!(n >= 1.0)) return 0;
  return static_cast<std::size_t>(std::min(n, kMaxDminPoints));
}

// The simulated-sample file of Gale3 that the case's input kind selects.
std::string ModelSampleFile(int32_t inputFileType) {
  const std::string sid = kConversionStationId;
  switch (inputFileType) {
    case 1:
      return "modified/drc-af" + sid + ".txt";
    case 2:
      return "modified/dprma" + sid + ".txt";
    default:
      return "nonODMonly/dprma" + sid + ".txt";
  }
}

}  // namespace

double MixedModelOrdinate(double x, const OdmParameterGroup& g) {
  return MixedDistributionOrdinate(x, MixedDistribution{g.Mu, g.Sigma, g.C, g.K, g.A});
}

CorrelationSamples ModelCurves(const OdmParameters& p) {
  CorrelationSamples s;
  s.dp.reserve(kLogCurvePoints);
  for (int i = 0; i < kLogCurvePoints; ++i) {
    const double x = kLogCurveStep * (i + 1);
    s.dp.push_back(x);
    s.rm.push_back(x);
    s.cc.push_back(x);
    s.dp_x.push_back(MixedModelOrdinate(x, p.Dp));
    s.rm_x.push_back(MixedModelOrdinate(x, p.Rm));
    s.cc_x.push_back(MixedModelOrdinate(x, p.Cc));
    s.F.push_back(static_cast<double>(i + 1) / (kLogCurvePoints + 1));
  }
  for (int t = 0; t < kThetaCurvePoints; ++t) {
    s.theta.push_back(t);
    s.theta_x.push_back(p.Th.Sigma == 0.0 ? 0.0 : (t - p.Th.Mu) / p.Th.Sigma);
  }
  // The quadratic model of the closest distance: -Dmin_r at F = 0, +Dmin_r
  // at F = 1, bent by Dmin_z.
  const std::size_t n = DminPointCount(p.Dmin_r);
  s.dmin.reserve(n);
  s.dmin_x.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double f = static_cast<double>(i + 1) / static_cast<double>(n + 1);
    s.dmin_x.push_back(f);
    s.dmin.push_back(p.Dmin_z * f * f - (p.Dmin_z - 2.0 * p.Dmin_r) * f - p.Dmin_r);
  }
  return s;
}

std::vector<std::array<double, 5>> SampleCorrelationMatrix(const CorrelationSamples& s) {
  const std::vector<double>* raw[5] = {&s.dp_raw, &s.rm_raw, &s.cc_raw, &s.theta_raw, &s.dmin_raw};
  std::vector<std::array<double, 5>> m(5);
  for (int r = 0; r < 5; ++r) {
    m[r].fill(kNoDataValue);
    for (int c = 0; c < r; ++c) m[r][c] = CorrelationCoefficient(*raw[r], *raw[c]);
    m[r][r] = 1.0;
  }
  return m;
}

std::string ResolveSiteFile(const std::string& name, const std::string& caseFolder) {
  const std::string path = tg::to_slash(name);
  if (path.empty() || IsAbsolutePath(path)) return path;
  return caseFolder + path;
}

const DesignWsRow* FindSectorRow(const DesignWindSpeedResult& ws, double theta) {
  if (ws.rows.empty()) return nullptr;
  const double h = 360.0 / static_cast<double>(ws.rows.size()) * 0.5;
  for (const DesignWsRow& row : ws.rows) {
    const double lo = row.WINDDIR - h;
    const double hi = row.WINDDIR + h;
    if ((lo <= theta && theta < hi) || (lo + 360.0 <= theta && theta < hi + 360.0)) return &row;
  }
  return nullptr;
}

bool ConvertCaseResults(const std::string& root, const CaseData& c,
                        std::vector<YmaxSummary>& summaries, std::vector<YmaxResult>& results,
                        ErrorSlot error) {
  summaries.assign(c.Sites.size(), YmaxSummary());
  results.assign(c.Sites.size(), YmaxResult());
  // The case name becomes a folder name under the root; one that could lead
  // elsewhere converts nothing.
  if (!tg::is_safe_name_part(c.CaseName)) return true;
  const std::string folder = tg::with_trailing_slash(root) + c.CaseName + "/";
  const std::string part3 = folder + kResultPart3Folder;
  const std::string sid = kConversionStationId;
  // The engines' files are found without regard to case, as the engines
  // themselves find them; each folder is listed once for all of them.
  tg::PathFinder finder;
  auto input = [&](const std::string& path) { return finder.find(path); };

  // Every engine file is read before any drawing data is written. A file
  // that is not there leaves its record at its defaults, as the case may
  // not have made it; one that is there is read whole or stops the
  // conversion with its coded error, the earlier drawing data unchanged.
  std::optional<tg::Error> refused;
  const auto damaged = [&](bool read) { return PassOnDamage(read, refused, error); };
  OdmParameters odm;
  if (damaged(ReadNonOdmParameters(input(part3 + "nonODMonly/" + sid + "nonODMpara.txt"), odm,
                                   &refused)))
    return false;
  double lambda = 0.0;
  if (damaged(ReadOccurrenceRate(input(part3 + "step5/Oc" + sid + ".txt"), lambda, &refused)))
    return false;
  odm.Dmin_r = c.rsim;
  odm.Rambda_m = lambda;
  odm.Factorial = 10;

  IncidenceData incidence;
  if (damaged(ReadYearTyphoonIds(input(folder + kY2outFolder + "y2out" + sid), c.db_period_begin,
                                 c.db_period_end, incidence, &refused)))
    return false;
  incidence.Rambda_m = lambda;
  for (std::size_t k = 0; k < incidence.Frequencies.size(); ++k) {
    FrequencyEntry& e = incidence.Frequencies[k];
    e.Poisson = e.Factorial == 0
                    ? 0.0
                    : std::pow(lambda, static_cast<double>(k)) * std::exp(-lambda) / e.Factorial;
  }

  std::vector<AnnualMaxPoint> annualMaxima;
  if (damaged(ReadAnnualMaxima(input(part3 + "anmaxV/" + sid + "/anmax_" + sid + ".txt"),
                               annualMaxima, &refused)))
    return false;

  CorrelationSamples observed;
  if (damaged(ReadCorrelationSamples(input(part3 + "step5/Correl" + sid + ".txt"), observed, true,
                                     &refused)))
    return false;
  CorrelationSamples model;
  if (damaged(ReadCorrelationSamples(input(part3 + ModelSampleFile(c.input_file_type)), model,
                                     false, &refused)))
    return false;

  if (!SummarizeYmaxResults(root, summaries, results, c, error)) return false;

  // Whether a site's file is there, found as its reader finds it: a file
  // that is not there is not opened (its reader would give "not found", no
  // damage), and the folder of many sites' files is listed once.
  const auto there = [&](const std::string& name) {
    struct stat st;
    bool found = false;
    finder.find(ResolveSiteFile(name, folder), st, found);
    return found;
  };
  for (std::size_t i = 0; i < c.Sites.size(); ++i) {
    const DesignSite& site = c.Sites[i];
    YmaxResult& result = results[i];
    // A site file that is not there gives the missing marks below; one that
    // is there is read whole or stops the conversion.
    DesignWindSpeedResult ws;
    if (!site.dws_result_file.empty() && there(site.dws_result_file) &&
        damaged(
            ReadDesignWindSpeedFile(ResolveSiteFile(site.dws_result_file, folder), ws, &refused)))
      return false;
    // The factors come from the design-wind-speed rows. A site whose ratio
    // file is a speed-up ratio text file and that has no such rows takes them
    // from its ratio file's sixteen directions instead: EtV and EtS as the
    // file holds them, EtI (which the text file does not hold) as the
    // missing-value mark, and all three as the mark when the file cannot be
    // read; never a number that is in neither file.
    DesignWindSpeedResult ratio = SpeedUpRatioPresetRows();
    if (site.ratio_file_type == 0 && ws.rows.empty() && !site.ratio_file.empty() &&
        there(site.ratio_file) &&
        damaged(ReadSpeedUpRatioFile(ResolveSiteFile(site.ratio_file, folder), ratio, &refused)))
      return false;
    const DesignWindSpeedResult& factors =
        ws.rows.empty() && site.ratio_file_type == 0 ? ratio : ws;
    if (!c.Effect_of_local_topography) {
      result.EtS = 1.0;
      result.EtI = 1.0;
    } else if (const DesignWsRow* row = FindSectorRow(factors, result.Theta_d)) {
      result.EtS = row->Ets;
      result.EtV_d = row->Etv;
      result.EtI = row->Eti;
      result.EtI0 = row->Eti;
    }
    result.CaseName = site.SiteName;
  }

  // The drawing data as one group (see FileWriteGroup for what that
  // guarantees); a file that cannot be written keeps its earlier bytes.
  FileWriteGroup files;
  WriteOdmDrawData(folder + kDrawDataOdm, odm, &files);
  WriteIncidenceDrawData(folder + kDrawDataIncidence, incidence, &files);
  WriteAnnualMaxDrawData(folder + kDrawDataAnMax, annualMaxima, &files);
  WriteSimuPeriodDrawData(folder + kDrawDataSimuPeriod, StandardSimuPeriods(), &files);
  WriteCorrelExpectDrawData(folder + kDrawDataCorrelEObs, observed, &files);
  WriteCorrelDrawData(folder + kDrawDataCorrelObs, SampleCorrelationMatrix(observed), &files);
  WriteCorrelExpectDrawData(folder + kDrawDataCorrelEMod, model, &files);
  WriteCorrelDrawData(folder + kDrawDataCorrelMod, SampleCorrelationMatrix(model), &files);
  WriteCorrelExpectDrawData(folder + kDrawDataExpect, ModelCurves(odm), &files);
  files.Commit();

  return true;
}

bool ConvertWsrResults(const CaseData& c, const std::string& root, std::vector<YmaxResult>& results,
                       ErrorSlot error) {
  if (!tg::is_safe_name_part(c.CaseName)) return true;
  const std::string folder = tg::with_trailing_slash(root) + c.CaseName + "/";
  RecurrenceSettings settings;  // period 50, 1961-2007, factor 1.0
  std::optional<tg::Error> refused;
  const bool read = ReadWsrResult(tg::find_path(folder + kWsrResultName), settings, &refused);
  // A damaged result is never replaced by other values: nothing is written.
  if (PassOnDamage(read, refused, error)) return false;
  if (read) {
    const std::size_t n = std::min({c.Sites.size(), results.size(), settings.rows.size()});
    for (std::size_t i = 0; i < n; ++i) {
      results[i].EtV = settings.rows[i].EtV;
      results[i].EtV0 = settings.rows[i].EtV0;
    }
  }
  // Written as the other drawing data are (FileWriteGroup).
  FileWriteGroup files;
  return (WritePredWsDrawData(folder + kDrawDataPredWs, results, &files) && files.Commit()) ||
         FailWrite(error, folder + kDrawDataPredWs);
}

}  // namespace tg::gui
