/*
 * Turns a case's dump settings into namelist text and back, and derives the grid points from two
 * corners and two steps. Writing checks the case, then builds the complete text in memory before
 * the file is touched. Reading resets the grid, fills it from the file, orders the corners through
 * ComputeDumpGrid, and then counts rows and columns and lays out the points. That order matters
 * because the counts divide a south-west to north-east extent by a step above 0.
 */
#include "gui/foundation/core/chain/wind_field_control_file.h"

#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "gui/foundation/core/chain/chain_control_files.h"
#include "gui/foundation/core/kit/file_writer.h"
#include "gui/foundation/core/kit/geometry.h"
#include "gui/foundation/core/kit/namelist.h"
#include "gui/foundation/core/kit/paths.h"
#include "gui/foundation/core/model/case_checks.h"

namespace tg::gui {
namespace {

// The origin of the dump grid's plane coordinates, decimal degrees
// (35° 39′ 29.1572″ N, 139° 44′ 28.8869″ E).
constexpr double kDumpOriginLatitude = 35.65809922222222;
constexpr double kDumpOriginLongitude = 139.74135747222223;
// Marks a step that is not set; it is compared exactly, so it must be assigned from this same
// literal and not computed.
constexpr double kNoData = -99999999.99;

// The trailing slash is needed: file name patterns are appended directly to these folders.
constexpr const char* kWindTraceFolder = "WindTrace/";
constexpr const char* kTecplotFolder = "tecplot/";

std::string Real8(double value) { return FormatReal(8, false, value); }

}  // namespace

// Normalises the frame in place; with fewer than two corners it changes nothing. Latitudes and
// longitudes are swapped independently, so a north-west and south-east pair also ends up as
// south-west and north-east. The swap comes before the loop so that the degree splits and plane
// coordinates belong to the final corners.
void ComputeDumpGrid(CoordinateFrame& frame, double originLatitude, double originLongitude) {
  if (frame.Corners.size() < 2) return;
  GeoPoint& sw = frame.Corners[0];
  GeoPoint& ne = frame.Corners[1];
  if (ne.Latitude < sw.Latitude) std::swap(ne.Latitude, sw.Latitude);
  if (ne.Longitude < sw.Longitude) std::swap(ne.Longitude, sw.Longitude);
  for (GeoPoint& p : frame.Corners) {
    const DegreesMinutesSeconds lat = SplitDegrees(p.Latitude);
    const DegreesMinutesSeconds lon = SplitDegrees(p.Longitude);
    p.LatDeg = lat.degrees;
    p.LatMin = lat.minutes;
    p.LatSec = lat.seconds;
    p.LonDeg = lon.degrees;
    p.LonMin = lon.minutes;
    p.LonSec = lon.seconds;
    // Angles go in as minutes of arc, hence the factor 60, with longitude ahead of latitude for
    // both the origin and the point.
    const PlanePoint xy =
        LatLonToLocalXY(kBaseOriginEllipsoid, originLongitude * 60.0, originLatitude * 60.0,
                        p.Longitude * 60.0, p.Latitude * 60.0, kBaseOriginAngle);
    p.Y = xy.y;
    p.X = xy.x;
  }
  // Power 0 keeps degrees, 1 gives minutes and 2 seconds: a step of 0.25 degrees at power 1
  // becomes 15.
  const double unit = std::pow(60.0, frame.StepUnitPower);
  if (frame.d_lat != kNoData) frame.StepLatInUnit = unit * frame.d_lat;
  if (frame.d_lon != kNoData) frame.StepLonInUnit = unit * frame.d_lon;
}

// Both case checks and the corner count are settled before any text is built, so a refused case
// creates no file.
bool WriteWindTraceControl(const CaseSettings& c, const std::string& path, ErrorSlot error) {
  if (!CheckCaseStation(c, path, error) || !CheckCaseZ0(c, path, error)) return false;
  const CoordinateFrame& grid = c.DumpGrid;
  if (grid.Corners.size() < 2)
    return Fail(error, tg::kErrorInternal,
                fmt::format("{}: the dump grid has no two corners", path));

  // Made absolute first so that joining a name to the folder and taking it relative again works
  // for a bare file name too.
  const std::string folder = SplitFolderAndFileName(MakeAbsolutePath(path, {})).folder;
  const auto relative = [&](const std::string& name) {
    return MakeRelativePath(folder + name, folder);
  };
  // Targets keep their list order; the size of this vector is written as typhoon_id_num and must
  // agree with the typnid lines at the end.
  std::vector<int32_t> ids;
  for (const TyphoonListEntry& e : c.TDB_List)
    if (e.Target != 0) ids.push_back(e.TyIdNumber);

  std::string out = "! File for configulation of WindTraceField\n&General\n";
  out += fmt::format("ObsFilePath = '{}'\t! 地点情報ファイルパス\n\n", relative(kObsFolder));
  out += fmt::format("station_id = {}\t! 気象官署ID\n\n", c.station_id);
  out += fmt::format("goi_yy = {}\ngoi_mm = {}\ngoi_dd = {}\n\n", c.goi_yy, c.goi_mm, c.goi_dd);
  out += "is_pause = .false.\t! 実行終了時の一時停止フラグ\n";
  out += "/\n\n&settings\n";
  out += "typnlist_type = 1\t! 0:'typnlist', 1:'&typhoon_id_list'\n";
  out += fmt::format("typhoon_id_num = {}\t! only 'typnlist_type = 1'\n", ids.size());
  out += fmt::format("typnlist = '{}'\n",
                     relative(std::string(kY2outFolder) + "y2out" + kCaseStationText));
  out += fmt::format("rdsctfiles = '{}y__[YYID]__.txt'\n", c.TyphoonDb.RDSCt_Path);
  out += fmt::format("dumpfiles = '{}C___[SID]_____[YYID]__.txt'\t! .txt or .dat\n",
                     relative(kWindTraceFolder));
  out += fmt::format("dumpfiles_pt = '{}P___[SID]_____[YYID]__.txt'\t! 1点の時系列データ\n",
                     relative(kWindTraceFolder));
  out += fmt::format("is_correct_ratio = {}\t! 風速比による補正\n",
                     c.Effect_of_local_topography ? ".true." : ".false.");
  // Only the first site's result file is used; a case without sites writes an empty name.
  out += fmt::format(
      "ratiofiles = '{}'\n",
      c.Sites.empty() ? std::string() : MakeRelativePath(c.Sites.front().dws_result_file, folder));
  out += fmt::format("tecplot_folder = '{}'\n", relative(kTecplotFolder));
  out += "\n! grid settings\n";
  out += fmt::format("sw_lat = {}\nsw_lon = {}\nne_lat = {}\nne_lon = {}\n",
                     Real8(grid.Corners[0].Latitude), Real8(grid.Corners[0].Longitude),
                     Real8(grid.Corners[1].Latitude), Real8(grid.Corners[1].Longitude));
  out += fmt::format("d_lat = {}\nd_lon = {}\n", Real8(grid.d_lat), Real8(grid.d_lon));
  out += fmt::format("height = {}\n", Real8(c.Height));
  out += fmt::format("z0sea10m = {}\t! meter\n\n", Real8(c.Z0));
  out += fmt::format("sigma_speed = {}\t! Matsui's method(default=0.0m/s)\n", Real8(c.sigma_speed));
  out +=
      fmt::format("sigma_ratio = {}\t! Yasui's method(default=0.1(10%))\n", Real8(c.sigma_ratio));
  out += "/\n\n&typhoon_id_list\n";
  // Numbering starts at 1 and ids are padded to four digits, so 12 in second place becomes
  // typnid(2) = 0012.
  for (std::size_t i = 0; i < ids.size(); ++i)
    out += fmt::format("typnid({}) = {:04d}\n", i + 1, ids[i]);
  out += "/\n";
  // FailWrite runs only when the write fails, and fills the error slot.
  return WriteWholeFile(path, out) || FailWrite(error, path);
}

bool ReadWindTraceControl(const std::string& path, CaseData& c,
                          const std::vector<RoughnessClass>& table, ErrorSlot error) {
  CheckedNamelist f;
  if (!f.Open(path)) return f.Result(error);
  // Cleared only once the file is open, so a file that cannot be opened leaves the caller's grid
  // as it was. After that, a failed read leaves no points from an earlier grid.
  c.DumpGrid = CoordinateFrame();
  c.DumpGridPoints.clear();
  const auto readInt = [&](const char* group, const char* key, int32_t& into) {
    f.Int(group, key, into);
  };
  // These helpers drop the outcome of each read; failures are collected in f and surface at
  // f.Result below.
  const auto readReal = [&](const char* group, const char* key, double& into,
                            ValueLimits limits = kAnyValue) { f.Real(group, key, into, limits); };
  readInt("General", "station_id", c.station_id);
  readInt("General", "goi_yy", c.goi_yy);
  readInt("General", "goi_mm", c.goi_mm);
  readInt("General", "goi_dd", c.goi_dd);
  CoordinateFrame& grid = c.DumpGrid;
  readReal("settings", "sw_lat", grid.Corners[0].Latitude);
  readReal("settings", "sw_lon", grid.Corners[0].Longitude);
  readReal("settings", "ne_lat", grid.Corners[1].Latitude);
  readReal("settings", "ne_lon", grid.Corners[1].Longitude);
  readReal("settings", "d_lat", grid.d_lat);
  readReal("settings", "d_lon", grid.d_lon);
  // Must follow the corner reads and precede the extents below, which rely on ordered corners.
  ComputeDumpGrid(grid, kDumpOriginLatitude, kDumpOriginLongitude);
  // Written as a negated comparison so that NaN is replaced as well as zero and negative steps;
  // the divisions below need a positive divisor.
  if (!(grid.d_lat > 0.0)) grid.d_lat = 1.0;
  if (!(grid.d_lon > 0.0)) grid.d_lon = 1.0;

  readReal("settings", "height", c.Height, kCaseHeightLimits);
  // Read into a local, because SetCaseRoughness sets the roughness length together with the class
  // index and name found in the table.
  double z0 = c.Z0;
  readReal("settings", "z0sea10m", z0, kRoughnessLimits);
  SetCaseRoughness(c, z0, table);
  readReal("settings", "sigma_speed", c.sigma_speed);
  readReal("settings", "sigma_ratio", c.sigma_ratio);
  if (!f.Result(error)) return false;

  // The grid last, so that a grid refused leaves every other value read.
  const GeoPoint& sw = grid.Corners[0];
  const GeoPoint& ne = grid.Corners[1];
  const double rows = (ne.Latitude - sw.Latitude) / grid.d_lat;
  const double columns = (ne.Longitude - sw.Longitude) / grid.d_lon;
  // The quotients are bounded as doubles before rounding, since converting a huge or infinite
  // value to an integer is not defined. An extent of 1e300 over a step of 1e-300 overflows to
  // infinity and is stopped here.
  const double limit = static_cast<double>(kMaxDumpGridPoints);
  const bool finite = std::isfinite(rows) && std::isfinite(columns) && std::abs(rows) < limit &&
                      std::abs(columns) < limit;
  // The added 1 counts the starting row or column: 35 to 36 by 0.25 is 4 steps and 5 rows.
  const long long countLat = finite ? RoundToInt(rows) + 1LL : 0;
  const long long countLon = finite ? RoundToInt(columns) + 1LL : 0;
  // Each count can pass alone while the product is too large, so the product is tested too, in 64
  // bits: 10001 by 10001 is already 100020001 points.
  if (!finite || countLat < 1 || countLon < 1 || countLat * countLon > kMaxDumpGridPoints)
    return Fail(error, tg::kErrorRead,
                fmt::format("{}: the dump grid from {}, {} to {}, {} by {}, {} is not a grid of "
                            "at most {} points",
                            path, sw.Latitude, sw.Longitude, ne.Latitude, ne.Longitude, grid.d_lat,
                            grid.d_lon, kMaxDumpGridPoints));
  grid.CountLat = static_cast<int32_t>(countLat);
  grid.CountLon = static_cast<int32_t>(countLon);
  c.DumpGridPoints.reserve(static_cast<std::size_t>(grid.CountLat) *
                           static_cast<std::size_t>(grid.CountLon));
  // Latitude is the outer loop, so the point of row i and column j sits at index i * CountLon + j;
  // with 4 columns, index 4 starts the second row.
  for (int32_t i = 0; i < grid.CountLat; ++i) {
    for (int32_t j = 0; j < grid.CountLon; ++j) {
      GeoPoint p = sw;
      // Computed from the corner and the index, not by repeated addition, so rounding errors do
      // not build up along the grid.
      p.Latitude = sw.Latitude + i * grid.d_lat;
      p.Longitude = sw.Longitude + j * grid.d_lon;
      c.DumpGridPoints.push_back(p);
    }
  }
  return true;
}

}  // namespace tg::gui
