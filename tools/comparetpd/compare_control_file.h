// The comparison engine's control file as the comparison tool writes it and
// reads it back: the general group (heights, deflection switches, the fixed
// profile columns and peak-factor times, Description, output folder) and the
// basic-folder site group (basic folder, reference and prediction sites).
// UTF-8 with LF line ends; folders are stored relative to the file's folder.
#pragma once

#include <string>
#include <string_view>

#include "gui/foundation/core/kit/core_error.h"
#include "gui/foundation/core/kit/read_notes.h"
#include "tools/comparetpd/compare_settings.h"

namespace tg::comparetpd {

// "<outputFolder>CompareTPD.tvi", or "<outputFolder><description>_CompareTPD.tvi"
// when the description is not empty. `outputFolder` ends in '/'.
std::string CompareControlFileName(std::string_view outputFolder, std::string_view description);

// The text of the control file at `path` for `settings`: heights through
// FormatReal (precision 8), positions as degrees, minutes and seconds each
// carrying the sign of the value, labels as EffectiveReferenceLabel and
// EffectivePredictionLabel give them, both folders relative to the folder of
// `path`.
std::string FormatCompareControlFile(const std::string& path, const CompareSettings& settings);

// Writes FormatCompareControlFile through the whole-file writer. False when
// the file cannot be written (an old file stays whole).
bool WriteCompareControlFile(const std::string& path, const CompareSettings& settings);

// Resets `settings` to the defaults and reads the keys the writer writes;
// every missing or empty key keeps its default. Positions are degrees +
// minutes / 60 + seconds / 3600 of the numbers given (missing ones count 0);
// folders are made absolute against the file's folder; without "n_site"
// there are no prediction sites. False, the settings untouched and the coded
// error (file and line) in `error`, when the file cannot be opened, is empty
// or cut, or holds a number that does not parse or is not finite, an n_site
// outside 0 to kMaxPredictionSites or a prediction site beyond n_site. A
// logical takes the engine's forms (T, .F., true, .TRUE. ...); any other
// text reads as false with a note in `notes`.
bool ReadCompareControlFile(const std::string& path, CompareSettings& settings,
                            gui::ErrorSlot error = nullptr, gui::ReadNotes* notes = nullptr);

}  // namespace tg::comparetpd
