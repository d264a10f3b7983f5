// The TSB_WCD control file of a design site.
#include <string>

#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "gui/foundation/core/chain/wind_class_control_file.h"

namespace tg::gui {
namespace {

namespace tt = tg::testing;

// The comment line "風速階級毎の出現頻度を集計" (frequency of each wind-speed class).
const std::string kComment = "! 風速階級毎の出現頻度を集計\n";

struct WcdCase {
  const char* name;
  WsClassCaseRecord (*settings)(const std::string& folder);
  const char* body;  // the file after the comment line
};

// Golden texts written out by hand from the layout: one line per entry,
// data_kind = kind + 1, ws_column = 0-based column + 1, class width at
// precision 8 (1.0 -> "1.0", 0.5 -> "0.5"), paths relative to the file's
// folder, an empty output folder as "./".
const WcdCase kCases[] = {
    {"RunControlSite",
     [](const std::string& folder) {
       WsClassCaseRecord s;
       s.Description = "SiteA";
       s.tcFile = folder + "SiteA_result.txt";
       s.simulationYears = 300;
       return s;
     },
     "&nml_TSB_WCD\n"
     "Description = 'SiteA',\n"
     "\n"
     "data_kind = 1,\n"
     "tc_file = './SiteA_result.txt',\n"
     "\n"
     "simu_year = 300,\n"
     "header_row_num = 1,\n"
     "ws_column = 13,\n"
     "ws_class_num = 100,\n"
     "ws_class_width = 1.0,\n"
     "\n"
     "output_folder = './',\n"
     "/\n"},
    {"TwoFilesAndOutputFolder",
     [](const std::string& folder) {
       WsClassCaseRecord s;
       s.dataKind = 1;
       s.tcFile = folder + "in/tc.csv";
       s.ecFile = folder + "in/ec.csv";
       s.headerRows = 0;
       s.windSpeedColumn = 6;
       s.classCount = 40;
       s.classWidth = 0.5;
       s.outputFolder = folder + "out/";
       return s;
     },
     "&nml_TSB_WCD\n"
     "Description = '',\n"
     "\n"
     "data_kind = 2,\n"
     "tc_file = './in/tc.csv',\n"
     "ec_file = './in/ec.csv',\n"
     "\n"
     "simu_year = 10000,\n"
     "header_row_num = 0,\n"
     "ws_column = 7,\n"
     "ws_class_num = 40,\n"
     "ws_class_width = 0.5,\n"
     "\n"
     "output_folder = './out/',\n"
     "/\n"},
};

TEST(WriteWcdControl, GoldenFiles) {
  for (const WcdCase& c : kCases) {
    SCOPED_TRACE(c.name);
    tt::TempDir dir;
    const std::string path = dir / "SiteA_TyphoonWCD.tvi";
    ASSERT_TRUE(WriteWcdControl(c.settings(dir.path()), path));
    EXPECT_EQ(tt::read_file(path), kComment + c.body);
  }
}

TEST(WriteWcdControl, UnwritableFolderGivesFalse) {
  tt::TempDir dir;
  EXPECT_FALSE(WriteWcdControl(WsClassCaseRecord(), dir / "missing/TyphoonWCD.tvi"));
}

}  // namespace
}  // namespace tg::gui
