/*
 * Carries a sibling case record through the foundation's file readers: the shared fields are
 * copied into a temporary gui::CaseData, the foundation's reader works on that copy, and the
 * fields are copied back once the file is accepted. Because the copy starts from the record's
 * current values, whatever the reader leaves alone returns unchanged, so several files can be read
 * one after another into the same record. The project settings need no such copy, since both
 * systems share that type.
 */
#include "tools/obstoseries/core/surf_companion_files.h"

#include <optional>

#include "gui/foundation/core/chain/chain_control_files.h"
#include "gui/foundation/core/chain/wind_field_control_file.h"
#include "gui/foundation/core/model/case_model.h"
#include "gui/foundation/core/project/design_site_list.h"

namespace tg::obs {

namespace {

// The foundation's readers work on this system's case record; these carry the
// fields both records share into it and back.
gui::CaseData ToCaseData(const SurfCaseData& d) {
  // A field handled by one of the two conversions must be handled by the other as well: missing
  // here, the default of gui::CaseData would replace the record's value on the way back.
  gui::CaseData c;
  c.station_id = d.m_stationId;
  c.rsim = d.m_searchRadius;
  c.pc0 = d.m_pressureThreshold;
  c.TyphoonDb.Period_of_extract_type = d.m_periodFlag;
  c.TyphoonDb.Period_Beginning = d.m_periodStart;
  c.TyphoonDb.Period_End = d.m_periodEnd;
  c.goi_yy = d.m_referenceDate[0];
  c.goi_mm = d.m_referenceDate[1];
  c.goi_dd = d.m_referenceDate[2];
  c.Height = d.m_height;
  c.Z0 = d.m_z0;
  c.RoughnessClassIndex = d.m_roughnessClassIndex;
  c.RoughnessClassName = d.m_roughnessClassName;
  c.sigma_speed = d.m_sigmaSpeed;
  c.sigma_ratio = d.m_sigmaRatio;
  c.TALVEN_Works_Project_File = d.m_worksProjectFile;
  c.Sites = d.m_designSites;
  return c;
}

// Overwrites the shared fields without a test, so it is called only after the reader's result is
// accepted. The strings and the site list are moved out, and `c` must not be used afterwards.
void FromCaseData(gui::CaseData&& c, SurfCaseData& d) {
  d.m_stationId = c.station_id;
  d.m_searchRadius = c.rsim;
  d.m_pressureThreshold = c.pc0;
  d.m_periodFlag = c.TyphoonDb.Period_of_extract_type;
  d.m_periodStart = c.TyphoonDb.Period_Beginning;
  d.m_periodEnd = c.TyphoonDb.Period_End;
  d.m_referenceDate[0] = c.goi_yy;
  d.m_referenceDate[1] = c.goi_mm;
  d.m_referenceDate[2] = c.goi_dd;
  d.m_height = c.Height;
  d.m_z0 = c.Z0;
  d.m_roughnessClassIndex = c.RoughnessClassIndex;
  d.m_roughnessClassName = std::move(c.RoughnessClassName);
  d.m_sigmaSpeed = c.sigma_speed;
  d.m_sigmaRatio = c.sigma_ratio;
  d.m_worksProjectFile = std::move(c.TALVEN_Works_Project_File);
  d.m_designSites = std::move(c.Sites);
}

}  // namespace

bool ReadSurfGale2Control(const std::string& path, SurfCaseData& data, gui::ErrorSlot error) {
  gui::CaseData c = ToCaseData(data);
  if (!gui::ReadGale2Control(path, c, error)) return false;
  FromCaseData(std::move(c), data);
  return true;
}

bool ReadSurfWindTraceControl(const std::string& path, SurfCaseData& data,
                              const std::vector<gui::RoughnessClass>& roughnessClasses) {
  gui::CaseData c = ToCaseData(data);
  // A grid the foundation refuses still leaves every value this record keeps
  // read; only a file that cannot be opened counts as failure here.
  std::optional<tg::Error> error;
  // The code can be examined only once `error` is known to hold a value. Any outcome other than
  // kErrorNotFound goes on to the copy back.
  if (!gui::ReadWindTraceControl(path, c, roughnessClasses, &error) && error &&
      error->code() == tg::kErrorNotFound)
    return false;
  FromCaseData(std::move(c), data);
  return true;
}

bool ReadSurfDesignSiteList(const std::string& path, SurfCaseData& data,
                            const std::vector<gui::RoughnessClass>& roughnessClasses,
                            gui::ErrorSlot error) {
  gui::CaseData c = ToCaseData(data);
  if (!gui::ReadDesignSiteList(path, roughnessClasses, c, error)) return false;
  FromCaseData(std::move(c), data);
  return true;
}

int ReadSurfProjectSettings(const std::string& path, SurfProjectSettings& settings,
                            gui::ErrorSlot error) {
  // The three-way result is passed on as it is. Callers must compare it with 1, because -1 would
  // also count as true.
  return gui::ReadProjectSettings(path, settings, error);
}

}  // namespace tg::obs
