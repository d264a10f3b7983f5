// The control files of BlendDesk3's engines: CompositionCyclone.tvi for
// TSB_Phase3 (also read back when the user imports settings), TSB_Gumbel.tvi
// for TSB_Gumbel and TSB_RodizAze_XXXX.tvi (XXXX "MCS" or "MCP") for
// TSB_RodizAze. Paths are stored relative to the control file's folder and
// made absolute against it on reading; files are UTF-8 with LF, written whole.
#pragma once

#include <string>
#include <vector>

#include "gui/foundation/core/kit/core_error.h"
#include "gui/foundation/core/kit/read_notes.h"
#include "tools/blenddesk/core/blenddesk3_records.h"

namespace tg::blenddesk {

inline constexpr const char* kCompositionControlName = "CompositionCyclone.tvi";
inline constexpr const char* kGumbelControlName = "TSB_Gumbel.tvi";

// "MCS" for method 0, "MCP" for 1.
const char* MethodName(int method);
// "TSB_RodizAze_MCS.tvi" or "TSB_RodizAze_MCP.tvi".
std::string RodizAzeControlName(int method);

// Writes CompositionCyclone.tvi: 15 lines plus four per site; u_kind is
// always 6, whatever WindSpeedKind holds. False when the file cannot be
// written.
bool WriteCompositionControl(const std::string& path, const CompositionSettings& settings);

// Reads a CompositionCyclone.tvi into `settings` (reset to the defaults
// first; WindSpeedKind stays 5). Every site gets the settings'
// IsConsideration and MovingAverageRange, both of its runs the recurrence
// period. False, with `settings` unchanged and the coded error (file and
// line) in `error`, when the file cannot be opened, is empty or cut, holds a
// number that does not parse, names a site count outside 0 to 10000 or lists
// a site beyond its count. An IsConsideration that is no logical value reads
// as false with a note in `notes`.
bool ReadCompositionControl(const std::string& path, CompositionSettings& settings,
                            tg::gui::ErrorSlot error = nullptr,
                            tg::gui::ReadNotes* notes = nullptr);

// Writes TSB_Gumbel.tvi: for every site its Label and the path of its File
// (the annual maxima), and the recurrence period in years.
bool WriteGumbelControl(const std::string& path, const std::vector<YmaxData>& sites,
                        int recurrencePeriod);

// Writes TSB_RodizAze_XXXX.tvi for `method` (0 MCS, 1 MCP): calc_kind
// method + 1, GammaE to ten decimals, the other reals to seven, the site lines
// without commas. The first line names the MCS method for both methods.
bool WriteRodizAzeControl(const std::string& path, const RodizAzeSettings& settings, int method);

}  // namespace tg::blenddesk
