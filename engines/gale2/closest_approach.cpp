// Closest-approach records: for every selected track, the point nearest the
// station, its signed distance, and the changes of dp, rm and cc in a window
// of 36 points either side.
#include <cmath>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "common/console.h"
#include "common/error_stop.h"
#include "common/fixed_format.h"
#include "common/free_format.h"
#include "gale2/gale2.h"
#include "common/geodesy.h"
#include "common/paths.h"
#include "gale2/result_file.h"
#include "common/text.h"
#include "common/track_file.h"

namespace tg::gale2 {
namespace {

// Values written when a change cannot be derived.
constexpr double kNotDerived = -100.0;
constexpr double kCcNotDerived = 0.0;
constexpr int kHalfWindow = 36;

struct ClosestApproach {
  int32_t yy = 0, id = 0, mm = 0, dd = 0;
  double hh = 0, cn = 0, ce = 0, pc = 0, dp = 0, rm = 0, cc = 0, dir = 0;
  double dx_min = 0, ddp = 0, drm = 0, dcc = 0;
};

// Change of dp (tag 1) or rm (tag 3) over the window: x1, x0, x2 the values at
// the window's start, the closest approach and its end; L the window length
// in points. A zero base value, an empty window and a logarithm of a
// non-positive number give kNotDerived.
double dp_rm_change(double x1, double x0, double x2, int32_t L, const char* rise_tag, bool is_rm) {
  const double k = double(1.0f / 6.0f);
  if (x1 < x2) {
    if (!(x2 - x1 < 1.0)) return kNotDerived;
    console(FreeLine() << rise_tag);
    if (x0 == 0.0 || L == 0) return kNotDerived;
    const double arg = 1.0 - (std::fabs(x1 - x2) / x0) * 0.5 / double(L) * 72.0;
    return arg > 0.0 ? k * std::log(arg) : kNotDerived;
  }
  if (!(x1 - x2 < 1.0)) return kNotDerived;
  if (is_rm) console(FreeLine() << "4");
  if (x0 == 0.0) {
    console(FreeLine() << (is_rm ? "rm(imin)=0" : "dp(imin)=0"));
    return kNotDerived;
  }
  if (L == 0) return kNotDerived;
  const double arg = 1.0 - ((x1 - x2) / x0) * 0.5 / double(L) * 72.0;
  return arg > 0.0 ? -k * std::log(arg) : kNotDerived;
}

double cc_change(double cc1, double cc0, double cc2, int32_t L) {
  if (L == 0) return kCcNotDerived;
  const double g = double(1.0f / (6.0f * float(L) / 72.0f));
  if (cc1 < cc2) {
    if (!(cc2 - cc1 < 1.0)) return kCcNotDerived;
    console(FreeLine() << "5");
    const double arg = 1.0 - (std::fabs(cc1 - cc2) / cc0) * 0.5;
    return arg > 0.0 ? g * std::log(arg) : kCcNotDerived;
  }
  if (!(cc1 - cc2 < 1.0)) return kCcNotDerived;
  console(FreeLine() << "6");
  const double arg = 1.0 - ((cc1 - cc2) / cc0) * 0.5;
  return arg > 0.0 ? -g * std::log(arg) : kCcNotDerived;
}

// Both window ends on the same side of the closest-approach value: no change.
bool same_side(double x1, double x0, double x2) {
  return x0 != 0.0 && (x1 / x0 - 1.0) * (x2 / x0 - 1.0) > 0.0;
}

std::string record_row(const ClosestApproach& r, int32_t row_number) {
  std::string s;
  s += fmt_i(r.yy, 2, 2);
  s += fmt_i(r.id, 2, 2);
  s += ',';
  append_i(s, r.mm, 2);
  s += ',';
  append_i(s, r.dd, 2);
  s += ',';
  append_f(s, r.hh, 4, 1);
  s += ',';
  append_f(s, r.cn, 6, 2);
  s += ',';
  append_f(s, r.ce, 6, 2);
  s += ',';
  append_f(s, r.pc, 7, 2);
  s += ',';
  append_f(s, r.dp, 7, 2);
  s += ',';
  append_f(s, r.rm, 7, 2);
  s += ',';
  append_f(s, r.cc, 6, 2);
  s += ',';
  append_f(s, r.dir, 7, 2);
  s += ',';
  append_f(s, r.dx_min, 7, 2);
  s += ',';
  append_f(s, r.ddp, 8, 3);
  s += ',';
  append_f(s, r.drm, 8, 3);
  s += ',';
  append_f(s, r.dcc, 8, 3);
  s += ',';
  append_i(s, row_number, 4);
  return s;
}

}  // namespace

void y2_4tpicd8mte2d3d(int32_t station_id, const std::string& work_folder, const std::string& y2out_path) {
  const std::string sid = sid_text(station_id);
  const std::string fctl_path = work_folder + "y2fctl" + sid;
  LineReader fctl;
  if (!file_exists(fctl_path) || !fctl.open(find_path(fctl_path))) error_stop(kErrorNotFound, 0, fctl_path);

  std::string list_name;
  double st_lat = 0, st_lon = 0, rsim = 0, pc0 = 0;
  {
    std::string line;
    if (!fctl.next(line)) read_error_stop(fctl, kReadEnd);
    list_name = trim(line);
    if (!is_safe_name_part(list_name)) read_error_stop(fctl, kReadBadValue);
    FreeReader reader(fctl);
    if (const int st = reader.read_row(st_lat, st_lon); st != kReadOk) read_error_stop(fctl, st);
    if (const int st = reader.read_row(rsim, pc0); st != kReadOk) read_error_stop(fctl, st);
  }
  st_lat = st_lat * kTrackPi / 180.0;
  st_lon = st_lon * kTrackPi / 180.0;

  // The records and the trace are gathered first and written once every
  // listed track has been read: a run that stops on a track leaves the
  // files of an earlier run.
  std::string trace;
  int32_t header_count = 0;
  Track track;
  std::vector<double> dist;
  std::string row;
  std::string line;
  std::vector<std::string> rows;
  const auto trace_line = [&trace](std::string_view text) {
    trace += text;
    trace += '\n';
  };
  while (fctl.next(line)) {
    std::string path = trim(line);
    if (path.empty()) continue;
    trace_line((FreeLine() << path).str());
    path = track_path_or_binary(path);
    read_track(path, track);
    const std::vector<TrackPoint>& pts = track.points;
    const int32_t n = int32_t(pts.size());

    // Distances of the points the scan looks at (pc <= PC0), in km.
    dist.assign(pts.size(), 0.0);
    int32_t first = -1;
    for (int32_t i = 0; i < n; ++i) {
      if (pts[std::size_t(i)].pc <= pc0) {
        const TrackPoint& p = pts[std::size_t(i)];
        dist[std::size_t(i)] = ddistnc(p.cn, p.ce, st_lat, st_lon) / 1000.0;
        if (first < 0 && dist[std::size_t(i)] <= rsim) first = i;
      }
    }
    if (first < 0) continue;

    // The closest approach: a later point at an equal distance wins; a
    // point farther than the running minimum means the track has turned away.
    double dmin = rsim + 1.0;
    int32_t imin = first;
    int32_t rise = 0;
    for (int32_t i = first; i < n; ++i) {
      const TrackPoint& p = pts[std::size_t(i)];
      if (!(p.pc <= pc0)) continue;
      const double d = dist[std::size_t(i)];
      if (d <= dmin) {
        dmin = d;
        imin = i;
      } else {
        rise = 1;
      }
      row.clear();
      append_i(row, rise, 6);
      append_i(row, i + 1, 6);
      append_f(row, dmin, 8, 2);
      append_f(row, d, 8, 2);
      append_f(row, p.pc, 8, 2);
      trace_line(row);
    }

    const TrackPoint& c = pts[std::size_t(imin)];
    const double az = dazmth(c.cn, c.ce, st_lat, st_lon);
    const double theta = c.dir * kTrackPi / 180.0;
    // Still approaching at the last point: the distance across the track.
    if (rise == 0) {
      console(FreeLine() << "idm");
      dmin = dmin * std::cos(az - theta);
    }
    // Sign by the side of the track on which the station lies.
    if (std::sin(az) * std::cos(theta) - std::cos(az) * std::sin(theta) < 0.0) dmin = -dmin;
    trace_line("dx_min = " + fmt_f(dmin, 8, 2));

    ClosestApproach r;
    r.yy = track.header.yy;
    r.id = track.header.id;
    r.mm = c.mm;
    r.dd = c.dd;
    r.hh = c.hh;
    r.cn = c.cn * 180.0 / kTrackPi;
    r.ce = c.ce * 180.0 / kTrackPi;
    r.pc = c.pc;
    r.dp = c.dp;
    r.rm = c.rm;
    r.cc = c.cc;
    r.dir = c.dir;
    r.dx_min = dmin;

    // The window: 36 points either side of the closest approach, within the track.
    const int32_t i1 = imin >= kHalfWindow ? imin - kHalfWindow : 0;
    const int32_t i2 = imin + kHalfWindow <= n - 1 ? imin + kHalfWindow : n - 1;
    const int32_t L = i2 - i1;
    const TrackPoint& a = pts[std::size_t(i1)];
    const TrackPoint& b = pts[std::size_t(i2)];
    double dp1 = a.dp, dp0 = c.dp, dp2 = b.dp;
    double rm1 = a.rm, rm0 = c.rm, rm2 = b.rm;
    double cc1 = a.cc, cc0 = c.cc, cc2 = b.cc;

    // Translation speed repairs.
    const double kSlow = double(3.6f);
    if (cc0 == 0.0) cc0 = kSlow;
    if (cc1 > 2.0 * cc0) {
      cc1 = 2.0 * cc0;
      if (cc2 == 0.0) cc2 = kSlow;
    }
    if (cc2 > 2.0 * cc0) cc2 = 2.0 * cc0;

    if (rm0 != -1.0 && rm1 != -1.0 && rm2 != -1.0) {
      if (dp1 > 2.0 * dp0) dp1 = 2.0 * dp0;
      if (dp2 > 2.0 * dp0) dp2 = 2.0 * dp0;
      if (rm1 > 2.0 * rm0) rm1 = 2.0 * rm0;
      if (rm2 > 2.0 * rm0) rm2 = 2.0 * rm0;
      r.ddp = dp_rm_change(dp1, dp0, dp2, L, "1", false);
      r.drm = dp_rm_change(rm1, rm0, rm2, L, "3", true);
    } else {
      r.ddp = kNotDerived;
      r.drm = kNotDerived;
    }
    if (rm0 != -1.0 && r.ddp != kNotDerived) ++header_count;
    r.dcc = cc_change(cc1, cc0, cc2, L);

    if (same_side(dp1, dp0, dp2)) r.ddp = 0.0;
    if (same_side(rm1, rm0, rm2)) r.drm = 0.0;
    if (same_side(cc1, cc0, cc2)) r.dcc = 0.0;
    // A level window gives -k*ln(1) = -0: written as 0.000, not -0.000.
    r.dx_min += 0.0;
    r.ddp += 0.0;
    r.drm += 0.0;
    r.dcc += 0.0;
    rows.push_back(record_row(r, int32_t(rows.size() + 1)));
    // A value too wide for its field would be written as asterisks, which no
    // reader of the list can take, and a value that is no number as such:
    // the track holds a value out of bounds.
    const std::string& written = rows.back();
    if (written.find('*') != std::string::npos || written.find("nan") != std::string::npos ||
        written.find("inf") != std::string::npos) {
      error_stop(kErrorRead, kReadBadValue, fmt::format("{}, point {}", path, imin + 1));
    }
  }

  ResultFile out;
  out.open_or_stop(y2out_path + list_name);
  out.line((FreeLine() << "yyid,mm,dd,hh,cn,ce,pc,dp,rm,cc,dir,dx_min," << "ddp,drm,dcc" << "," << header_count).str());
  for (const std::string& row : rows) out.line(row);
  out.close();
  ResultFile trace_file;
  trace_file.open_or_stop(work_folder + kTrace700);
  trace_file.write(trace);
  trace_file.close();
}

}  // namespace tg::gale2
