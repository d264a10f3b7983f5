// Gale2's driver: the head of y2fctl_list.txt, then selection and closest
// approaches in fixed order.
#include "common/console.h"
#include "common/error_stop.h"
#include "common/free_format.h"
#include "gale2/gale2.h"
#include "gale2/part2_parameters.h"
#include "gale2/result_file.h"
#include "common/text.h"

namespace tg::gale2 {

std::string sid_text(int32_t station_id) { return trim(station_id_text(station_id)); }

void run_compact(const GeneralGroup& g, const Part2Parameters& p, const std::string& work_folder,
                 const std::string& rdsct_path, const std::string& y2out_path, const std::string& control_file) {
  const int32_t station = g.STATION_ID;
  console(FreeLine() << station);

  // Every input of the selection is read before the first file is replaced.
  const TrackSelection selection = select_tracks(g, p, rdsct_path, control_file);

  const std::string list_path = work_folder + kListFile;
  ResultFile list;
  list.open_or_stop(list_path);
  list.line("300000");
  list.line("1");
  list.line("8,8");
  list.close();

  console(FreeLine() << "***** call y2_0tpict *****");
  y2_0tpict(selection, station, p.RSIM, p.PC0, work_folder, list_path);
  console(FreeLine() << "***** call y2_4tpicd8mte2d3d *****");
  y2_4tpicd8mte2d3d(station, work_folder, y2out_path);
  console(FreeLine() << station << "finish");
}

}  // namespace tg::gale2
