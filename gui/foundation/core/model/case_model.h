// The project model every desktop program works on: a project owns its cases,
// a case holds every setting of its case file and of the control files of the
// typhoon chain, its typhoon list and its design sites; the
// result records hold what the result readers read back from engine output.
// All are plain values with their defaults as member initialisers: they copy
// deeply and free themselves. Member names follow the file keys they carry.
//
// Units: angles in degrees (or degrees, minutes, seconds where named), plane
// coordinates and heights in metres, distances in km, pressures in hPa.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/error.h"
#include "gui/foundation/core/kit/dates.h"
#include "gui/foundation/core/model/design_wind_speed_result.h"
#include "gui/foundation/core/model/roughness_table.h"
#include "gui/foundation/core/model/track_point.h"

namespace tg::gui {

// The node of a record in a tree view; 0 when the node does not exist.
using TreeHandle = std::intptr_t;

// A position in three forms. Y and X come from LatLonToLocalXY: the northing
// first, then the easting, in metres.
struct GeoPoint {
  double LatDeg = 0.0;
  double LatMin = 0.0;
  double LatSec = 0.0;
  double LonDeg = 0.0;
  double LonMin = 0.0;
  double LonSec = 0.0;
  double Latitude = 0.0;   // decimal degrees
  double Longitude = 0.0;  // decimal degrees
  double Y = 0.0;
  double X = 0.0;
};

// The fixed origin of every case's plane coordinates, 35° 39′ 29.1572″ N,
// 139° 44′ 28.8869″ E, in minutes of arc, and the plane's ellipsoid and angle.
inline constexpr double kBaseOriginLatMinutes = 2139.4859533333333;
inline constexpr double kBaseOriginLonMinutes = 8384.481448333334;
inline constexpr int kBaseOriginEllipsoid = 2;
inline constexpr double kBaseOriginAngle = 270.0;

// Latitude and Longitude of `point` from its degrees, minutes and seconds
// (d + m / 60 + s / 3600), then Y and X relative to the fixed origin.
void DeriveBasePoint(GeoPoint& point);

// Defaults that several records share, each stated here once: the period of
// the typhoon database used (first and last year, both included), the
// simulation length and the recurrence period (years), and the factor of the
// recurrence-uncertainty settings.
inline constexpr int32_t kDefaultPeriodBeginning = 1961;
inline constexpr int32_t kDefaultPeriodEnd = 2007;
inline constexpr int32_t kDefaultSimulationLength = 10000;
inline constexpr int32_t kDefaultRecurrencePeriod = 50;
inline constexpr double kDefaultWsrFactor = 1.0;

// The content of a typhoon-database information file.
struct TyphoonDbInfo {
  std::string Typhoon_DB_Path;  // folder of the typhoon database
  std::string RDSCt_Path;       // folder of the best-track files
  int32_t TDBKind = 0;
  int32_t Period_of_extract_type = 1;  // 0 the whole period, 1 the years below
  int32_t Period_Beginning = kDefaultPeriodBeginning;
  int32_t Period_End = kDefaultPeriodEnd;
};

// One row of a case's typhoon list.
struct TyphoonListEntry {
  int32_t Index = -1;      // position in the list, set when appended
  int32_t Year = 0;        // four-digit year from the identifier
  int32_t Number = 0;      // number within the year
  int32_t TyIdNumber = 0;  // the identifier's value
  std::string TyID;        // the identifier as written
  SystemTime Occurrence;   // time of formation
  SystemTime Extinction;   // time of dissipation
  SystemTime Closest;      // time of closest approach to the base site
  int32_t RouteNum = 0;
  double PC = 0.0;     // central pressure, hPa
  int32_t Target = 0;  // nonzero: the typhoon takes part in the calculation
  std::vector<std::string> ObsFile = {std::string(), std::string()};  // the first is stored
};

// Sets TyID and the three numbers derived from it: TyIdNumber = n (the
// leading integer of the text, 0 when none), Number = n mod 100 and Year from
// yy = n div 100: 2000 + yy for yy <= 40, else 1900 + yy ("9918" gives 1999
// and 18, "4001" gives 2040 and 1, "4101" gives 1941 and 1).
void SetTyphoonId(TyphoonListEntry& entry, const std::string& tyId);

// The grid of the wind-field dump settings.
struct CoordinateFrame {
  int32_t StepUnitPower = 0;  // grid steps also kept in units of 60^-p degrees
  double StepLatInUnit = 1.0;
  double StepLonInUnit = 1.0;
  std::vector<GeoPoint> Corners = {GeoPoint(), GeoPoint()};  // south-west, north-east
  double d_lat = 1.0;                                        // degrees
  double d_lon = 1.0;                                        // degrees
  int32_t CountLat = 0;
  int32_t CountLon = 0;
};

// The largest number of design sites a case, list or control file holds.
inline constexpr int kMaxDesignSites = 1000;

// One design site of a case. Paths are absolute.
struct DesignSite {
  int32_t Index = 0;  // design-site tool only
  bool Use = true;    // design-site tool only
  std::string SiteName;
  int32_t Extra1 = 0;      // design-site tool only
  std::string ExtraText;   // design-site tool only
  double Latitude = 0.0;   // decimal degrees
  double Longitude = 0.0;  // decimal degrees
  double Height = 0.0;     // above ground, m
  bool flag_hi = false;    // zero-plane displacement taken into account
  std::string roughness_file;
  int32_t ratio_file_type = 1;  // 0 speed-up ratio text file, 1 design-wind-speed result
  std::string ratio_file;
  std::string output_file;
  std::string dws_result_file;
  DesignWindSpeedResult DesignWs;
  std::string ymax_file;
  bool use_specified_ymax = false;
  int32_t Extra2 = 0;  // design-site tool only
  double Extra3 = 0.0;
  double Extra4 = 0.0;
  double Extra5 = 0.0;
};

// Run-state bits of a case (one is set at a time) and of a project (the OR
// of its cases').
inline constexpr int32_t kRunIdle = 0;
inline constexpr int32_t kRunQueued = 1;
inline constexpr int32_t kRunRunning = 2;
inline constexpr int32_t kRunStartFailed = 4;

// Euler's constant as a new case holds it.
inline constexpr double kEulerGamma = 0.5772156649015329;

// A case's file data and control values: what its case file, design-site
// list, typhoon-database information file and the chain's control files
// hold. Readers, writers and checks of those files work on this part.
struct CaseSettings {
  std::string CaseName;  // also the name of the case folder
  std::string Description;
  GeoPoint BaseSite;
  double Height = 0.0;  // m
  std::string DB_information_file;
  TyphoonDbInfo TyphoonDb;
  std::vector<TrackPoint> ClosestApproaches;
  std::vector<TyphoonListEntry> TDB_List;
  int32_t TDB_TargetCalcNum = 0;
  int32_t TDB_Period_S = kDefaultPeriodBeginning;
  int32_t TDB_Period_E = kDefaultPeriodEnd;
  int32_t goi_yy = 2003;
  int32_t goi_mm = 3;
  int32_t goi_dd = 31;
  int32_t station_id = 101;
  std::string ObsSiteName = "USER_DEFINE_SITE";
  double rsim = 500.0;      // search radius, km
  double pc0 = 985.0;       // central-pressure threshold, hPa
  int32_t ModelDp = 0;      // "MPDF"
  int32_t ModelRm = 0;      // "MPDF"
  int32_t ModelC = 0;       // "MPDF"
  int32_t ModelTheta = 0;   // "normal"
  int32_t ModelDmin = 0;    // "quadratic"
  int32_t ModelLambda = 0;  // "Poisson"
  bool Correlation_between_parameters = true;
  int32_t L = kDefaultSimulationLength;  // simulation length, years
  double ds_min = 500.0;                 // km
  double dp_min = 28.0;
  double rm_min = 8.3;
  double cc_min = 3.6;
  int32_t db_period_begin = kDefaultPeriodBeginning;
  int32_t db_period_end = kDefaultPeriodEnd;
  bool Generation_that_considers_correlating = true;
  bool Modify = true;
  int32_t WindProfileModel = 0;  // "Engineering"
  bool Effect_of_local_topography = true;
  bool Averaging_time_modification = true;
  bool Consideration_of_the_uncertainty = true;
  std::string DesignSite_list_file;
  std::vector<DesignSite> Sites;
  std::string TALVEN_Works_Project_File;
  std::string RoughnessClassName;
  int32_t RoughnessClassIndex = 1;
  double Z0 = 0.01;  // m
  // 1 modified, 2 not modified, 3 without the orthogonal decomposition; 1
  // follows from the default generation flags.
  int32_t input_file_type = 1;
  int32_t Recurrence_period = kDefaultRecurrencePeriod;  // years
  double sigma_ratio = 0.1;
  double sigma_speed = 0.0;  // m/s
  bool is_Consider_SigmaP = true;
  double GammaE = kEulerGamma;
  double MovingAvarageRange = 1.0;
  CoordinateFrame DumpGrid;
  std::vector<GeoPoint> DumpGridPoints;
  std::string YMax2_Site_Label;
  std::string OBS_Folder;
  std::string DivideTool_Ctrl_file;
};

// What loading a case found; never stored.
struct CaseLoadState {
  // Why the case could not be read when its project opened (its case file,
  // typhoon-database information file or design-site list refused): such a
  // case is listed but cannot be opened, edited or run, and nothing of it is
  // written.
  std::optional<tg::Error> ReadError;
  // What loading found that leaves the case usable but must be told (a
  // database folder that does not exist), one text each.
  std::vector<std::string> LoadNotes;
};

// The identity of a case in its project: given by the project once
// (IdentifyCases), never given again in that project, and kept by the case
// through renames, edits and moves within the case list; 0 until given.
// The project tree and the run queue keep what they hold of a case under
// it, so that a case added, removed, renamed or moved cannot take another
// case's tree node or process. Never stored.
using CaseId = uint64_t;

// One case of a project: its file data and control values, what loading it
// found, and its identity in the project. Where the case stands in the
// project tree and how its run goes are the tree's and the run queue's.
struct CaseData : CaseSettings, CaseLoadState {
  CaseId Id = 0;
};

// True when the case was read whole (see CaseData::ReadError).
inline bool IsCaseReadable(const CaseData& c) { return !c.ReadError.has_value(); }

// The invariants every editor of a case keeps, one function per edit.

// Sets the two generation flags: Modify only with the orthogonal
// decomposition; input_file_type follows (3 without it, 2 with it
// unmodified, 1 with it modified).
void SetGenerationOptions(CaseData& c, bool useOrthogonalDecomposition, bool modify);

// Switches averaging-time modification: off sets both sigmas to 0.0; on with
// both at 0.0 sets sigma_ratio to 0.1.
void SetAveragingTimeModification(CaseData& c, bool on);

// After the sigmas were read back from a control file: the modification is on
// exactly when either sigma is nonzero.
void DeriveAveragingTimeModification(CaseData& c);

// Sets Z0 and, when the table holds a class with exactly that Z0, the first
// such class's name and position; otherwise the class members stay.
void SetCaseRoughness(CaseData& c, double z0, const std::vector<RoughnessClass>& table);

// One project.
struct ProjectData {
  TreeHandle TreeItem = 0;
  bool Expanded = true;
  std::string Title = "新規";
  std::string Folder;    // folder of the project file, ending in '/'
  std::string FileName;  // name and extension of the project file
  int32_t uni_seed_type = 0;
  bool is_uni_seed_random = false;
  int32_t uni_seed = 0;
  int32_t RunState = kRunIdle;  // OR of the cases' run states during a run
  TreeHandle EtvItem = 0;       // the "[EtV]" node
  TreeHandle SelectedItem = 0;
  int32_t SelectedIndex = -1;  // into TyphoonCases, -1 none
  std::vector<CaseData> TyphoonCases;
  std::vector<CaseData> OffshoreCases;
  int modified = 0;       // 1 after a change of the cases; never stored
  CaseId LastCaseId = 0;  // the last identity given to a case; never stored
};

// Gives each typhoon case of `project` without an identity, or with one an
// earlier case of the list already holds (a copy of that case), a new one;
// the others keep theirs.
void IdentifyCases(ProjectData& project);

// The typhoon case of `project` with identity `id`, or null (also for 0).
const CaseData* FindCaseById(const ProjectData& project, CaseId id);
CaseData* FindCaseById(ProjectData& project, CaseId id);

// The typhoon case of `project` named `name`, or null. Blanks around `name`
// are ignored and letters match whatever their case, as case folders may be
// on a file system that ignores it; a case without a name is never found.
const CaseData* FindCase(const ProjectData& project, std::string_view name);
CaseData* FindCase(ProjectData& project, std::string_view name);

// --- Result records -------------------------------------------------------

// One parameter of the orthogonal-decomposition model.
struct OdmParameterGroup {
  double Mu = 0.0;
  double Sigma = 0.0;
  double C = 0.0;
  double K = 0.0;
  double A = 0.0;
};

struct OdmParameters {
  OdmParameterGroup Dp;
  OdmParameterGroup Rm;
  OdmParameterGroup Cc;
  OdmParameterGroup Th;
  double Dmin_z = 0.0;
  double Dmin_r = 0.0;
  double Rambda_m = 0.0;
  int32_t Factorial = 10;
};
// Restores the defaults.
void ClearOdmParameters(OdmParameters& p);

// The samples of dp, rm, cc, theta and dmin with their probability axes.
struct CorrelationSamples {
  std::vector<double> dp, dp_x, dp_raw;
  std::vector<double> rm, rm_x, rm_raw;
  std::vector<double> cc, cc_x, cc_raw;
  std::vector<double> theta, theta_x, theta_raw;
  std::vector<double> dmin, dmin_x, dmin_raw;
  std::vector<double> F;  // plotting positions i / (n + 1)
  std::vector<double> Y;  // ln(-ln(1 - F))
  double dp_min = 0.0, rm_min = 0.0, cc_min = 0.0, theta_min = 0.0, dmin_min = 0.0;
  double dp_max = 0.0, rm_max = 0.0, cc_max = 0.0, theta_max = 0.0, dmin_max = 0.0;
};
// Empties the seventeen lists.
void ClearCorrelationSamples(CorrelationSamples& s);

// A wind speed and its direction.
struct SpeedDirection {
  double value = 0.0;
  double direction = 0.0;
};

// The annual maxima of one design site.
struct YmaxResult {
  std::vector<SpeedDirection> ymxg;       // ymxg / ymxgdir
  std::vector<SpeedDirection> ymxgAve;    // ymxgAve / ymxgAve_d
  std::vector<SpeedDirection> ymx;        // ymx / ymxdir
  std::vector<SpeedDirection> ymxAve;     // ymxAve / ymxAvedir
  std::vector<SpeedDirection> con_ymx;    // con_ymx / conymxdir
  std::vector<SpeedDirection> conymxAve;  // conymxAve / conymxA_d
  std::vector<double> Peak;
  std::vector<double> F;
  std::vector<double> Y;
  int32_t YearIndex = 0;  // row of the recurrence quantile
  std::string CaseName;
  double EtV = 0.0;
  double EtV0 = 0.0;
  double EtV_d = 0.0;
  double EtS = 0.0;
  double EtI = 0.0;
  double EtI0 = 0.0;
  double Theta_d = 0.0;
  double RecurrenceF = 0.0;  // non-exceedance probability of the recurrence period
  double RecurrenceY = 0.0;  // its reduced variate
  double u_real = 0.0;
  double u_flat = 0.0;
};

// The settings of the recurrence-uncertainty control file.
struct CalucWsrParameters {
  int32_t Recurrence_period = kDefaultRecurrencePeriod;
  int32_t PeriodBeginning = kDefaultPeriodBeginning;
  int32_t PeriodEnd = kDefaultPeriodEnd;
  bool is_Consider_SigmaP = false;
  double GammaE = kEulerGamma;
  double Factor = kDefaultWsrFactor;
  std::string ResultPath;
};
// The settings a typhoon case gives GaleWsr; the result folder is the
// caller's.
CalucWsrParameters WsrParametersOf(const CaseData& c);

// One component of a recurrence-uncertainty row (0 real terrain, 1 flat).
struct WsrComponent {
  int32_t N = 0;
  double Sigma_N = 0.0;
  double U = 0.0;  // m/s
  double Sigma_U = 0.0;
  double Sigma_P = 0.0;
  double Sigma_T = 0.0;
  double U_hat = 0.0;  // U plus its total error
};

// One design site's row of the recurrence-uncertainty result.
struct WsrResult {
  std::string label;
  std::vector<WsrComponent> components = {WsrComponent(), WsrComponent()};
  int32_t R = kDefaultRecurrencePeriod;
  double Y = 999.0;
  double Theta_d = 0.0;
  double Gamma_P = 0.0;
  double EtV0 = 0.0;
  double EtV = 0.0;
  double U_hat_real = 0.0;  // copies of the components' U^
  double U_hat_flat = 0.0;
};

// The whole recurrence-uncertainty result of a case.
struct RecurrenceSettings {
  int32_t Recurrence_period = kDefaultRecurrencePeriod;
  int32_t PeriodBeginning = kDefaultPeriodBeginning;
  int32_t PeriodEnd = kDefaultPeriodEnd;
  bool is_Consider_SigmaP = false;
  double Factor = kDefaultWsrFactor;
  std::string Text;
  std::vector<WsrResult> rows;
  double F = 0.0;
  double Y = 0.0;
};

// One quantile entry of an annual-maximum summary or a recurrence list.
struct YmaxQuantile {
  int32_t index = 0;
  double F = 0.0;
  double spare = 0.0;
  double EtV = 0.0;
  double EtV0 = 0.0;
  double u_real = 0.0;
  double theta = 0.0;
  double u_flat = 0.0;
  double theta_flat = 0.0;
};

// The class value that marks the total line of a wind-speed-class table.
inline constexpr double kWsClassTotalValue = -99999.99;

// One line of a wind-speed-class table: its row number from 0 (-1 for the
// total line), the class value of its first column (kWsClassTotalValue for
// the total line), the count in the class and the third and, for
// observations, fourth column (0.0 when absent).
struct WsClassRow {
  int32_t index = 0;
  double value = 0.0;
  int32_t count = 0;
  double ratio1 = 0.0;
  double ratio2 = 0.0;
};

// One design site's wind-speed-class run (TSB_WCD): the settings written into
// the site's control file (group "nml_TSB_WCD", keys in brackets) and the
// results read back from its class file ("class_parameter" and "&DATA").
// Copied whole (texts, rows and total) wherever it is passed on.
struct WsClassCaseRecord {
  std::string Description;  // [Description]; the site's label in the class view
  // [data_kind] written as dataKind + 1; class file wsc_kind - 1, at least 0.
  int32_t dataKind = 0;  // 0 one tropical-cyclone file, 1 with extratropical
  std::string tcFile;    // [tc_file]
  std::string ecFile;    // [ec_file], written only for data kind 1
  // [simu_year]; class file simu_year, or observation_year for data kind 1.
  int32_t simulationYears = kDefaultSimulationLength;
  int32_t headerRows = 1;        // [header_row_num]
  int32_t windSpeedColumn = 12;  // 0-based; [ws_column] written 1-based
  int32_t classCount = 100;      // [ws_class_num]; class file class_num
  double classWidth = 1.0;       // m/s; [ws_class_width]; class file class_width
  std::string outputFolder;      // [output_folder]
  // Minutes of the series; 64 bits, as 10000 simulated years already hold
  // 5 256 000 000 minutes.
  int64_t simu_minute = 0;
  int64_t tc_minute = 0;
  int64_t ec_minute = 0;
  double tc_ratio = 0.0;                      // per cent
  std::vector<WsClassRow> classes;            // the lines of "&DATA"
  WsClassRow total = {-1, 0.0, 0, 0.0, 0.0};  // the "total" line
  int32_t tc_num = 0;
  int32_t ec_num = 0;
};

// The header values of one best-track file as the map's readers fill them.
struct TrackFileHeader {
  int32_t values[16] = {-1, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
};

}  // namespace tg::gui
