// GaleWsr_result.dat, the recurrence wind speeds of a case's design sites with
// their uncertainty: the test that tells its two layouts apart, the readers
// of both and the writer of the engine's layout, used when a case skips the
// engine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/foundation/core/kit/core_error.h"
#include "gui/foundation/core/model/case_model.h"

namespace tg::gui {

inline constexpr const char* kWsrResultName = "GaleWsr_result.dat";

// The key-and-value layout ("#" header lines, a column line, then rows).
struct RecurrenceList {
  int32_t Year = 0;
  int32_t Recurrence_period = 0;
  double F = 0.0;
  double Y = 0.0;
  std::vector<RecurrenceEntry> entries;
};

// True when the file opens and none of its lines, trimmed, begins with "#"
// (the engine's layout); false otherwise.
bool IsPlainResultFile(const std::string& path);

// Reads the engine's layout into `settings`: Recurrence_period, F, Y and
// site_num from the "!" header lines (all four required), then one row per
// site (no, R, Y, Theta_d, Gamma_P, then U^, U, N, Sigma_N, Sigma_U,
// Sigma_P, Sigma_T of the real and the flat component). EtV0 = U^ real / U^
// flat (0 when U^ flat is 0), EtV = max(EtV0, 1). The file is read whole or
// refused with a coded error naming the file and the line, `settings`
// untouched: a row of another width, a value that is not a finite number
// (whole where one is wanted), a site_num that disagrees with the rows, a
// last line without a line end (cut) and an empty file are refused.
bool ReadWsrResult(const std::string& path, RecurrenceSettings& settings,
                   ErrorSlot error = nullptr);

// Reads the key-and-value layout whole into `list` (replaced): Year
// (optional), Recurrence_period, F and Y from the "#" lines; the first other
// line is the column line; every later line is an entry of two quantiles
// (index, F, spare, EtV, EtV0, u_flat, theta_flat each), 15 values. Refused
// with a coded error naming the file and the line, `list` untouched: a file
// that cannot be opened (code 1), an empty file, a header or entry value that
// is not a finite number (whole where one is wanted), a row of another width,
// a missing Recurrence_period, F or Y (code 2).
bool ReadRecurrenceList(const std::string& path, RecurrenceList& list, ErrorSlot error = nullptr);

// Writes `settings` in the engine's layout; the rows match the engine's field
// for field, the header integers are written in their minimal width. False
// when the file cannot be written.
bool WriteWsrUncertaintyTable(const std::string& path, const RecurrenceSettings& settings);

}  // namespace tg::gui
