/*
 * Converts observation files into one series file per typhoon row of a case. ConvertClipped runs
 * ClipPass twice over the same stations, months and rows: the first pass only reads and may
 * refuse, the second makes folders, writes the period files and updates the case record. A period
 * file also carries the values from one month to the next: each month reloads it, adds its own
 * records and writes it back, so a period from 30 August to 2 September is completed when
 * September follows August.
 */
#include "tools/obstoseries/core/obs_clip.h"

#include <fnmatch.h>

#include <cmath>
#include <filesystem>

#include <fmt/format.h>

#include "common/paths.h"
#include "common/text.h"
#include "gui/foundation/core/kit/dates.h"
#include "gui/foundation/core/kit/file_writer.h"
#include "tools/obstoseries/core/surf_project.h"

namespace tg::obs {

namespace {

// An empty folder stays empty, since a lone slash would turn it into the root folder.
std::string WithSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

SeriesTime ToSeriesTime(const gui::SystemTime& t) {
  return SeriesTime{t.year, t.month, t.day, t.hour, t.minute, t.second};
}

// The number of slots of a row's period, or nothing when it has none.
std::optional<int> PeriodSlotCount(const SurfTyphoonEntry& e) {
  const std::optional<double> start = gui::NormalizeSystemTime(e.m_occurrence);
  const std::optional<double> end = gui::NormalizeSystemTime(e.m_extinction);
  // The limit on the length also bounds the slot count: 366 days give at most 366 * 144 + 1 =
  // 52705 slots.
  if (!start || !end || *end < *start || *end - *start > kMaxClipPeriodDays) return std::nullopt;
  // The times are fractional days, so the difference is rounded to whole seconds before the
  // integer divisions. From 09:00 to 12:05 it is 11100 s or 185 minutes, which gives 1 + 18 = 19
  // slots, the last at 12:00.
  const long long seconds = std::llround((*end - *start) * 86400.0);
  return 1 + static_cast<int>(seconds / 60 / 10);
}

}  // namespace

ClipCaseCheck CheckClipCase(const SurfClipSettings& clip) {
  if (clip.m_caseName.empty()) return ClipCaseCheck::noCase;
  if (!tg::file_exists(tg::find_path(ClipCaseFilePath(clip)))) return ClipCaseCheck::noCaseFile;
  return ClipCaseCheck::ok;
}

std::string ClipCaseMessage(ClipCaseCheck check) {
  switch (check) {
    case ClipCaseCheck::noCase:
      return "The case of the \"TALVEN Surf\" project does not selected.";
    case ClipCaseCheck::noCaseFile:
      return "The case file of the \"TALVEN Surf\" project does not exist.";
    case ClipCaseCheck::ok:
      break;
  }
  return {};
}

std::string ClipCaseFilePath(const SurfClipSettings& clip) {
  return SurfCaseFilePath(WithSlash(clip.m_projectFolder), clip.m_caseName);
}

std::string PeriodFileName(int station, const std::string& tyText) {
  return fmt::format("{:05d}_Y{}.csv", station, tyText);
}

void MakePeriodSlots(StationSeries& series, const SeriesTime& start, int slotCount) {
  // A negative count must not reach the cast, where it would become a huge size; it gives an empty
  // series instead.
  series.m_slots.assign(static_cast<std::size_t>(std::max(0, slotCount)), SeriesSlot{});
  for (int i = 0; i < slotCount; ++i) {
    series.m_slots[static_cast<std::size_t>(i)].m_time = AddMinutes(start, 10 * i);
  }
}

void CopyMatchingFiles(const std::string& pattern, const std::string& sourceFolder,
                       const std::string& targetFolder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (fs::directory_iterator it(sourceFolder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.empty() || name.front() == '.') continue;
    // is_regular_file follows links, so links have to be ruled out by a test of their own.
    if (it->is_symlink(ec) || !it->is_regular_file(ec)) continue;
    if (fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) != 0) continue;
    std::string bytes;
    if (!tg::read_file_bytes(it->path().string(), bytes)) continue;
    gui::WriteWholeFile(WithSlash(targetFolder) + name, bytes);
  }
}

namespace {

// One pass of ConvertClipped. The checking pass reads every file the writing
// pass will read, stops at the first refusal and makes, writes and changes
// nothing (neither files nor the case record).
void ClipPass(const ConvertRequest& request, SurfCaseData& caseData,
              const std::string& caseFilePath, bool write, ConvertReport& report) {
  // Rows that give no file are reported once, not once per station and month.
  std::vector<bool> reported(caseData.m_typhoons.size(), false);
  const std::string obsFolder = WithSlash(caseData.m_obsFolder);
  for (const StationRecord& station : request.m_stations) {
    const std::string folder = StationFolder(request, station.m_number);
    if (write) {
      if (!request.m_noneCreateSiteFolder) tg::make_folder(folder);
      if (!tg::folder_exists(folder)) {
        report.m_foldersNotMade.push_back(folder);
        continue;
      }
    }
    StationSeries series;
    series.m_station = station;
    series.m_window = kClipMeanWindow;
    for (const MonthFolderEntry& month : request.m_months) {
      const std::string input = request.m_dataFolder + month.m_subPath +
                                ObsInputFileName(month.m_month, month.m_year, station.m_number);
      // The day blocks are read at most once per station and month in a pass, when the first
      // usable row asks for them, and then serve the later rows too.
      std::vector<ObservationDay> days;
      bool inputRead = false;
      bool inputTried = false;
      for (std::size_t k = 0; k < caseData.m_typhoons.size(); ++k) {
        SurfTyphoonEntry& e = caseData.m_typhoons[k];
        if (e.m_year != month.m_year) continue;
        const std::optional<int> slots = PeriodSlotCount(e);
        const bool safe = IsSafeSurfName(e.m_tyText);
        if (!safe || !slots) {
          if (write && !reported[k]) {
            reported[k] = true;
            report.m_skippedTyphoons.push_back(
                fmt::format("row {} \"{}\": {}", k + 1, e.m_tyText,
                            safe ? "no usable period" : "the TyID cannot be part of a file name"));
          }
          continue;
        }
        std::optional<tg::Error> error;
        if (!inputTried) {
          inputTried = true;
          inputRead =
              ReadObservationFile(input, days, &error, write ? &report.m_readInPart : nullptr);
          // An absent input is no refusal: the row's file is still reloaded and written below with
          // the values it already had.
          if (!inputRead && !IsAbsentFile(error, input)) {
            report.m_refused = std::move(error);
            return;
          }
          if (!inputRead && write) report.m_missingInputs.push_back(input);
        }
        const std::string name = PeriodFileName(station.m_number, e.m_tyText);
        const std::string path = folder + name;
        const SeriesTime start = ToSeriesTime(e.m_occurrence);
        // The rows share one series, so its slots are made anew before each reload, which fills
        // only slots that exist.
        MakePeriodSlots(series, start, *slots);
        if (!ReloadSeriesFile(path, series, SeriesPeriod{start, ToSeriesTime(e.m_extinction)},
                              &error) &&
            !IsAbsentFile(error, path)) {
          report.m_refused = std::move(error);
          return;
        }
        // The checking pass is done with the row here, having parsed both files the writing pass
        // depends on.
        if (!write) continue;
        if (inputRead) FillSeriesFromDayBlocks(days, series);
        if (!WriteObsSeries(path, series)) {
          report.m_filesNotWritten.push_back(path);
          continue;
        }
        // When both folders are the same, the file is already in place and a copy would only
        // rewrite it.
        if (!tg::iequals(folder, obsFolder)) CopyMatchingFiles(name, folder, obsFolder);
        if (e.m_obsFiles.empty()) e.m_obsFiles.resize(2);
        // A row whose file could not be written has left the loop body above and keeps its earlier
        // file name in the case record.
        e.m_obsFiles.front() = name;
      }
      if (write) WriteSurfCaseFile(caseFilePath, caseData);
    }
  }
}

}  // namespace

ConvertReport ConvertClipped(const ConvertRequest& request, SurfCaseData& caseData,
                             const std::string& caseFilePath) {
  ConvertReport report;
  // Without a refusal this pass adds nothing to the report, so the writing pass starts from an
  // empty one and no entry appears twice.
  ClipPass(request, caseData, caseFilePath, false, report);
  if (report.m_refused) return report;
  ClipPass(request, caseData, caseFilePath, true, report);
  return report;
}

}  // namespace tg::obs
