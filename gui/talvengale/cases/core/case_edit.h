// The rules of the case edit dialog without the toolkit: the texts it shows
// for a case, the checks of Save in their fixed order, and Save itself (the
// project's folders, the design-site files copied into the case, the case
// and control files, the old results, Gale2 and its closest-approach list).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "gui/foundation/core/model/case_model.h"
#include "gui/talvengale/cases/core/case_services.h"

namespace tg::cases {

// Control ids of the case edit dialog (its controls' object names).
inline constexpr int IDC_CASE_NAME = 1000;
inline constexpr int IDC_DESCRIPTION = 1001;
inline constexpr int IDC_LAT_DEG = 1002;
inline constexpr int IDC_LAT_MIN = 1003;
inline constexpr int IDC_LAT_SEC = 1004;
inline constexpr int IDC_LON_DEG = 1005;
inline constexpr int IDC_LON_MIN = 1006;
inline constexpr int IDC_LON_SEC = 1007;
inline constexpr int IDC_SIMULATION_LENGTH = 1008;
inline constexpr int IDC_SAVE = 1009;
inline constexpr int IDC_CANCEL = 1010;
inline constexpr int IDC_DB_INFO_FILE = 1011;
inline constexpr int IDC_SITE_LIST_FILE = 1012;
inline constexpr int IDC_RECURRENCE = 1015;
inline constexpr int IDC_VIEW_SITES = 1027;
inline constexpr int IDC_DB_REFERENCE = 1032;
inline constexpr int IDC_MODEL_DP = 1033;
inline constexpr int IDC_MODEL_RM = 1034;
inline constexpr int IDC_MODEL_C = 1035;
inline constexpr int IDC_MODEL_THETA = 1036;
inline constexpr int IDC_MODEL_DMIN = 1037;
inline constexpr int IDC_MODEL_LAMBDA = 1038;
inline constexpr int IDC_CORRELATION_MODEL = 1039;
inline constexpr int IDC_CORRELATION = 1040;
inline constexpr int IDC_MODIFY = 1041;
inline constexpr int IDC_PROFILE = 1042;
inline constexpr int IDC_TOPOGRAPHY = 1043;
inline constexpr int IDC_AVERAGING = 1044;
inline constexpr int IDC_UNCERTAINTY = 1045;
inline constexpr int IDC_SITE_LIST_SELECT = 1046;

// Read-only path fields show paths cut to this many characters.
inline constexpr int kShownPathChars = 35;

// The texts of the six position fields: latitude degrees, minutes, seconds,
// then longitude. Degrees and minutes with up to six decimals and no ".0";
// seconds with three decimals, ".0" on a whole number. The latitude is shown
// only when one of its parts is non-zero, the longitude when one of its parts
// is or the latitude is shown; hidden fields are empty.
std::vector<std::string> PositionFieldTexts(const tg::gui::GeoPoint& point);

// What the dialog's controls hold when Save is pressed.
struct CaseEditForm {
  std::string name;
  std::string description;
  std::string position[6];             // latitude d, m, s, longitude d, m, s
  int models[6] = {0, 0, 0, 0, 0, 0};  // Δp, Rm, C, θ, dmin, λ selections
  std::string simulationLength;
  bool correlation = true;
  bool modify = true;
  int profile = 0;
  bool topography = true;
  bool averaging = true;
  bool uncertainty = true;
  std::string recurrence;
};

// A refused Save: the message shown and the control that takes the focus.
struct Refusal {
  std::string message;
  int focus = 0;
};

// Save's checks, in order, taking the values into `c` as they go (the
// position is rounded and carried through SplitDegrees, so 75′ 90″ becomes
// 1° 16′ 30″; the options set input_file_type and the sigmas). The first
// failure comes back; `c` keeps what was taken before it.
std::optional<Refusal> CheckCaseForm(const CaseEditForm& form, tg::gui::CaseData& c,
                                     const std::vector<std::string>& otherNames, bool isNew);

// How Save ended.
struct SaveResult {
  bool accepted = false;         // the dialog closes with OK
  bool caseFileWritten = false;  // CaseData.tvi holds the record as it stands
};

// Save after the checks passed: the project's folders and the case folder,
// the design-site list read (its labels checked) and, when it lies outside
// the case's "#SiteData/", copied there with its sites' files; the database
// information read again, every site's files present, the zone-record file
// copied, ratio types and height set, CaseData.tvi written, the old results
// deleted, the control files written, Gale2 run and its list checked. Every
// failure shows its message through `services.ui`; what was done on disk
// before it stays.
SaveResult SaveCase(const CaseServices& services, const tg::gui::ProjectData& project,
                    tg::gui::CaseData& c);

// Reads the information file `path` into the case's database fields and sets
// the Gale3 period to the Gale2 period; false when it cannot be read.
bool TakeTyphoonDbInfo(const std::string& path, tg::gui::CaseData& c);

}  // namespace tg::cases
