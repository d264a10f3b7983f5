// The records of BlendDesk3: the settings of one composition run and its
// sites, the analysis of a site's composition or modified Gumbel table at the
// recurrence period, and the per-site inputs of the uncertainty calculation.
// Field names follow the keys and column headings of the files they travel in.
//
// Kinds: index 0 T (typhoon), 1 E (seasonal), 2 C (combined).
// Methods: index 0 MCS (the composition table of TSB_Phase3), 1 MCP (the
// modified Gumbel table of TSB_Gumbel).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tg::blenddesk {

inline constexpr int kMethodMcs = 0;
inline constexpr int kMethodMcp = 1;

// One row of the analysis at the recurrence period, for one kind.
struct RunPoint {
  int Index = 0;       // row index, from 0
  double F = 0.0;      // the kind's non-exceedance probability in that row
  double Y = 0.0;      // the kind's reduced variate in that row
  double U = 0.0;      // the row's wind speed, m/s
  double Theta = 0.0;  // direction, degrees

  friend bool operator==(const RunPoint&, const RunPoint&) = default;
};

// The analysis of one table of one site (AnalyseResultTable).
struct CompositionRun {
  int N = 10000;                         // rows of the analysed table
  int RecurrencePeriod = 50;             // years
  std::array<RunPoint, 3> Points{};      // the recurrence row, direction averaged
  std::array<RunPoint, 3> RawPoints{};   // the same row, its own direction
  std::array<RunPoint, 3> NextPoints{};  // the row after it (the same when last)

  friend bool operator==(const CompositionRun&, const CompositionRun&) = default;
};

// One part of a site of the uncertainty calculation (the engine's component).
struct SiteComponent {
  int N = 0;               // sample size
  double Sigma_N = 0.0;    // standard deviation of the annual maxima, m/s
  double theta_d = 0.0;    // direction, degrees
  double average_v = 0.0;  // mean of the annual maxima, m/s
  double u = 0.0;          // recurrence wind speed, m/s
  double Sigma_U = 0.0;    // sampling uncertainty of u, m/s
  double u_result = 0.0;   // u with its uncertainty (U_T^, U_E^)

  friend bool operator==(const SiteComponent&, const SiteComponent&) = default;
};

// One site of the uncertainty calculation (TSB_RodizAze's TU_SITE).
struct CompositionSite {
  std::string label;
  std::string composition_result_file;       // a file name, no folder
  std::array<SiteComponent, 3> component{};  // T, E, combined (only T, E are written)
  int R = 50;                                // recurrence period, years
  double Y = 999.0;                          // reduced variate at the recurrence row
  double U_C = 0.0;
  double Sigma_C = 0.0;
  double Theta_d = 0.0;
  double Gamma_P = 0.0;
  double Sigma_P_T = 0.0;
  double Sigma_T = 0.0;
  double Alpha = 0.0;

  friend bool operator==(const CompositionSite&, const CompositionSite&) = default;
};

// One row of the site list of the main dialog.
struct CompositionSiteEntry {
  std::string Label;
  std::string YmaxFile;                  // the site's ymax.dat, full path
  std::string SimulationResultFile;      // <case folder><label>_result_ymxV_S.txt
  std::string OutputFile;                // the composition table TSB_Phase3 writes
  std::array<CompositionRun, 2> Runs{};  // MCS, MCP
  bool IsConsideration = false;
  double MovingAverageRange = 1.0;
  CompositionSite Uncertainty;

  friend bool operator==(const CompositionSiteEntry&, const CompositionSiteEntry&) = default;
};

// The settings of the main dialog.
struct CompositionSettings {
  std::string Description;
  std::vector<CompositionSiteEntry> Sites;
  int RecurrencePeriod = 50;        // years
  bool IsConsideration = true;      // TSB_RodizAze is run
  bool IsConsiderSigmaP = false;    // the database-period uncertainty is considered
  double L = 100.0;                 // edited in the detail dialog; in no file
  int WindSpeedKind = 5;            // 0..5: ymxg .. con_ymxAve; in no file
  double MovingAverageRange = 1.0;  // Um, m/s, of the direction average
  std::string TyphoonCaseFile;      // the chosen CaseData.tvi, full path
  std::string OutputFolder;         // full path

  friend bool operator==(const CompositionSettings&, const CompositionSettings&) = default;
};

// The settings of one uncertainty calculation (one per method).
struct RodizAzeSettings {
  int Recurrence_period = 50;  // years
  int TDB_period_begin = 1961;
  int TDB_period_end = 2007;
  bool is_Consider_SigmaP = false;
  double GammaE = 0.5772156649015329;
  double MovingAvarageRange = 1.0;  // m/s
  std::vector<CompositionSite> Sites;
  double F = 0.0;  // non-exceedance probability of Recurrence_period
  double Y = 0.0;  // its reduced variate

  friend bool operator==(const RodizAzeSettings&, const RodizAzeSettings&) = default;
};

// One point of a site's annual maxima.
struct YmaxPoint {
  int Year = 0;
  int64_t Time = 0;        // local time, seconds since 1970; 0 when the date is not valid
  double Speed = 0.0;      // m/s
  double Direction = 0.0;  // degrees

  friend bool operator==(const YmaxPoint&, const YmaxPoint&) = default;
};

// One year of a site's annual maxima.
struct YmaxYear {
  std::array<YmaxPoint, 3> Points{};  // typhoon, seasonal, the larger of the two
  std::array<YmaxPoint, 3> Sorted{};  // of each kind, the point of this year's rank
  double F = 0.0;                     // plotting position i / (n + 1) of rank i
  double Y = 0.0;                     // its reduced variate

  friend bool operator==(const YmaxYear&, const YmaxYear&) = default;
};

// The statistics of one kind of annual maxima (group ymax_parameter).
struct YmaxParameter {
  int N = 0;
  double average_v = 0.0;
  double sigma_u = 0.0;
  double theta = 0.0;

  friend bool operator==(const YmaxParameter&, const YmaxParameter&) = default;
};

// One site's annual maxima file ymax.dat.
struct YmaxData {
  std::vector<YmaxYear> Years;                // in file order
  std::string Label;                          // set by the caller
  std::string File;                           // set by the caller
  std::array<YmaxParameter, 3> Parameters{};  // typhoon, seasonal, (not filled)

  friend bool operator==(const YmaxData&, const YmaxData&) = default;
};

// A probability and its reduced variate; 999.0 marks a variate with no value.
struct FYPair {
  double F = 0.0;
  double Y = 999.0;

  friend bool operator==(const FYPair&, const FYPair&) = default;
};

// One row of a composition or modified Gumbel table.
struct ResultRow {
  double U = 0.0;                 // wind speed, m/s
  double Direction = 0.0;         // degrees
  std::array<FYPair, 3> Pairs{};  // T, E, C

  friend bool operator==(const ResultRow&, const ResultRow&) = default;
};

// One point of the seasonal two-point file: U and the pair of kind E.
using TwoPointRecord = ResultRow;

}  // namespace tg::blenddesk
