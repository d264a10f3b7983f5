/*
 * Keeps the derived members of the project records in step with the values they come from, and
 * numbers and finds the cases of a project. The setters write a source value and its dependents
 * together, so callers should use them instead of assigning the members singly. The lookups return
 * pointers into TyphoonCases, which hold only until that vector is resized or reordered.
 */
#include "gui/foundation/core/model/case_model.h"

#include <unordered_set>
#include <utility>

#include "common/text.h"
#include "gui/foundation/core/kit/geometry.h"
#include "gui/foundation/core/kit/namelist.h"

namespace tg::gui {

void DeriveBasePoint(GeoPoint& point) {
  point.Latitude = point.LatDeg + point.LatMin / 60.0 + point.LatSec / 3600.0;
  point.Longitude = point.LonDeg + point.LonMin / 60.0 + point.LonSec / 3600.0;
  // The projection takes minutes of arc, longitude before latitude, hence the factor 60 on the
  // decimal degrees just computed.
  const PlanePoint xy =
      LatLonToLocalXY(kBaseOriginEllipsoid, kBaseOriginLonMinutes, kBaseOriginLatMinutes,
                      point.Longitude * 60.0, point.Latitude * 60.0, kBaseOriginAngle);
  point.X = xy.x;
  point.Y = xy.y;
}

void SetTyphoonId(TyphoonListEntry& entry, const std::string& tyId) {
  entry.TyID = tyId;
  // A text without a leading number is not refused: n = 0 gives Number 0 and Year 2000.
  const int n = ParseLeadingInt(tyId).value_or(0);
  const int yy = n / 100;
  entry.TyIdNumber = n;
  entry.Number = n % 100;
  entry.Year = yy > 40 ? 1900 + yy : 2000 + yy;
}

void SetGenerationOptions(CaseData& c, bool useOrthogonalDecomposition, bool modify) {
  c.Generation_that_considers_correlating = useOrthogonalDecomposition;
  c.Modify = useOrthogonalDecomposition && modify;
  // Reads c.Modify, already masked by the line above, and not the argument.
  c.input_file_type = !useOrthogonalDecomposition ? 3 : (c.Modify ? 1 : 2);
}

void SetAveragingTimeModification(CaseData& c, bool on) {
  c.Averaging_time_modification = on;
  if (!on) {
    c.sigma_ratio = 0.0;
    // Switching off discards the sigmas: a ratio of 0.2 switched off and on again comes back as
    // 0.1.
    c.sigma_speed = 0.0;
  } else if (c.sigma_ratio == 0.0 && c.sigma_speed == 0.0) {
    c.sigma_ratio = 0.1;
  }
}

void DeriveAveragingTimeModification(CaseData& c) {
  c.Averaging_time_modification = c.sigma_speed != 0.0 || c.sigma_ratio != 0.0;
}

void SetCaseRoughness(CaseData& c, double z0, const std::vector<RoughnessClass>& table) {
  c.Z0 = z0;
  if (const auto i = FindRoughnessClass(table, z0)) {
    c.RoughnessClassIndex = static_cast<int32_t>(*i);
    c.RoughnessClassName = table[*i].Class;
  }
}

void ClearOdmParameters(OdmParameters& p) { p = OdmParameters(); }

void ClearCorrelationSamples(CorrelationSamples& s) {
  for (auto* list :
       {&s.dp, &s.dp_x, &s.dp_raw, &s.rm, &s.rm_x, &s.rm_raw, &s.cc, &s.cc_x, &s.cc_raw, &s.theta,
        &s.theta_x, &s.theta_raw, &s.dmin, &s.dmin_x, &s.dmin_raw, &s.F, &s.Y})
    list->clear();
}

CalucWsrParameters WsrParametersOf(const CaseData& c) {
  // Factor and ResultPath keep their defaults, 1.0 and empty.
  CalucWsrParameters p;
  p.Recurrence_period = c.Recurrence_period;
  p.PeriodBeginning = c.db_period_begin;
  p.PeriodEnd = c.db_period_end;
  p.is_Consider_SigmaP = c.is_Consider_SigmaP;
  p.GammaE = c.GammaE;
  return p;
}

const CaseData* FindCase(const ProjectData& project, std::string_view name) {
  const std::string wanted = tg::trim(name);
  if (wanted.empty()) return nullptr;
  for (const CaseData& c : project.TyphoonCases)
    if (tg::iequals(c.CaseName, wanted)) return &c;
  return nullptr;
}

CaseData* FindCase(ProjectData& project, std::string_view name) {
  // as_const selects the const overload; without it this function would call itself forever.
  return const_cast<CaseData*>(FindCase(std::as_const(project), name));
}

void IdentifyCases(ProjectData& project) {
  std::unordered_set<CaseId> seen;
  for (CaseData& c : project.TyphoonCases)
    if (c.Id == 0 || !seen.insert(c.Id).second) {
      // Identities 1, 1, 0 with LastCaseId 1 become 1, 2, 3: the first holder keeps its own.
      c.Id = ++project.LastCaseId;
      seen.insert(c.Id);
    }
}

const CaseData* FindCaseById(const ProjectData& project, CaseId id) {
  // Several cases may still hold 0, so it identifies none.
  if (id == 0) return nullptr;
  for (const CaseData& c : project.TyphoonCases)
    if (c.Id == id) return &c;
  return nullptr;
}

CaseData* FindCaseById(ProjectData& project, CaseId id) {
  return const_cast<CaseData*>(FindCaseById(std::as_const(project), id));
}

}  // namespace tg::gui
