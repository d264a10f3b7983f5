// Gale2's driver and its two steps: the selection of typhoons that came near
// the station, then their closest-approach records.
#pragma once

#include <cstdint>
#include <string>

#include "common/general.h"

namespace tg::gale2 {

struct Part2Parameters;

// The process entry: engine frame, folder checks, station history, driver;
// returns the exit code.
int part2_main(int argc, char** argv);

// The driver: y2fctl_list.txt head, then the two steps. Folders end in '/'.
void run_compact(const GeneralGroup& g, const Part2Parameters& p, const std::string& work_folder,
                 const std::string& rdsct_path, const std::string& y2out_path);

// Track selection: writes y2fctl<sid>, rsim_time<sid>.txt, dxlog.txt and the
// station row of y2fctl_list.txt.
void y2_0tpict(int32_t station_id, float rsim, float pc0, int32_t db_period_flag,
               int32_t db_period_begin, int32_t db_period_end, const std::string& work_folder,
               const std::string& list_path, const std::string& rdsct_path, const GeneralGroup& g);

// Closest-approach records of the tracks listed in y2fctl<sid>: writes
// y2out<sid> in y2out_path and fort.700 in the work folder.
void y2_4tpicd8mte2d3d(int32_t station_id, const std::string& work_folder, const std::string& y2out_path);

// The station text without blanks ("101").
std::string sid_text(int32_t station_id);

inline constexpr const char* kListFile = "y2fctl_list.txt";
inline constexpr const char* kDxLog = "dxlog.txt";
inline constexpr const char* kTrace700 = "fort.700";

}  // namespace tg::gale2
