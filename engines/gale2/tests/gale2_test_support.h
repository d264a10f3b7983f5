// Shared set-up of Gale2's engine tests: the fixture case copied into a fresh
// folder, control files written from parts, and the engine's console read.
#pragma once

#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "common/testkit/testkit.h"

namespace tg::gale2::test {

inline std::string fixture(const std::string& relative) {
  return testing::source_path("engines/gale2/tests/data/" + relative);
}

// Copies the fixture case (control file, station history, database) to `to`.
inline void copy_case(const std::string& to) {
  std::filesystem::copy(fixture("case"), to, std::filesystem::copy_options::recursive);
}

struct Tvi {
  std::string obs = "'.\\ObsFileT\\'";
  std::string rdsct = "'.\\tdb\\'";
  std::string y2out = "'.\\y2out\\'";
  std::string station = "101";
  std::string rsim = "500.0";
  std::string compact = ".true.";
  std::string general_extra;
  std::string part2_extra;
  bool general_first = true;
  bool with_general = true;
  bool with_part2 = true;

  std::string text() const {
    std::string general = "&General\n";
    if (!obs.empty()) general += "ObsFilePath = " + obs + "\n";
    if (!rdsct.empty()) general += "RDSCtPath = " + rdsct + "\n";
    if (!y2out.empty()) general += "y2outPath = " + y2out + "\n";
    if (!station.empty()) general += "station_id = " + station + "\n";
    general += general_extra + "/\n";
    const std::string part2 = "&Part2_Parameters\nrsim = " + rsim +
                              "\npc0 = 985.0\ndb_period_flag = 1\ndb_period_begin = 1961\n"
                              "db_period_end = 2007\nis_compact = " +
                              compact + "\n" + part2_extra + "/\n";
    std::string out = "! Gale2 control file\n";
    if (general_first) {
      if (with_general) out += general;
      if (with_part2) out += part2;
    } else {
      if (with_part2) out += part2;
      if (with_general) out += general;
    }
    return out;
  }
};

// The last non-empty line of a run's console output.
inline std::string last_line(const std::string& output) {
  std::istringstream in(output);
  std::string line, last;
  while (std::getline(in, line)) {
    if (!line.empty()) last = line;
  }
  return last;
}

// Every file and folder under `root`, as paths relative to it.
inline std::set<std::string> tree(const std::string& root) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
    names.insert(std::filesystem::relative(e.path(), root).string());
  }
  return names;
}

}  // namespace tg::gale2::test
