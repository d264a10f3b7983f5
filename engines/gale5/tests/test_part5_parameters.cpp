// The PART5_PARAMETERS group as a control file written by the desktop
// program gives it, and the defaults of what it leaves out.
#include <gtest/gtest.h>

#include "common/control_group.h"
#include "common/text.h"
#include "gale5/part5_parameters.h"

namespace tg::gale5 {
namespace {

TEST(Part5Parameters, KeysSitesAndDefaults) {
  Part5Parameters p;
  LineReader file;
  file.set_text(
      "&Part5_Parameters\n"
      "Part3_ResultPath = '.\\Result_Part3\\'\t! comment\n"
      "Simu_year = 500\ntimehis_run_flag = 1\ninput_file_type = 3\ndsmax = 300.0\nn_site = 3\n"
      "Site(1).height = 10.5\t!heigh(m)\nSite(1).flag_hi = 1\nSite(1).z0 = 0.2\n"
      "Site(1).sigma_speed = 2.6\nSite(1).sigma_ratio = 0.2\nSite(1).roughness_file = '.\\r1.txt'\n"
      "Site(1).ratio_file_type = -1\nSite(1).ratio_file = ''\nSite(1).output_file = "
      "'.\\A_result.txt'\n"
      "site(3)%OUTPUT_FILE = 'C_result.txt'\n"
      "is_calug_P13 = .true.\n/\n");
  ASSERT_EQ(read_control_group(file, part5_group_spec(p), GroupSearch::forward), 0);
  EXPECT_EQ(p.PART3_RESULTPATH, ".\\Result_Part3\\");
  EXPECT_EQ(p.SIMU_YEAR, 500);
  EXPECT_EQ(p.TIMEHIS_RUN_FLAG, 1);
  EXPECT_EQ(p.INPUT_FILE_TYPE, 3);
  EXPECT_EQ(p.DSMAX, 300.0f);
  EXPECT_EQ(p.N_SITE, 3);
  EXPECT_TRUE(p.IS_CALUG_P13);
  const SITE& a = p.SITE_LIST[0];
  EXPECT_EQ(a.HEIGHT, 10.5);
  EXPECT_EQ(a.FLAG_HI, 1);
  EXPECT_EQ(a.Z0, 0.2);
  EXPECT_EQ(a.SIGMA_SPEED, 2.6);
  EXPECT_EQ(a.SIGMA_RATIO, 0.2);
  EXPECT_EQ(a.RATIO_FILE_TYPE, -1);
  EXPECT_EQ(a.ROUGHNESS_FILE, ".\\r1.txt");
  EXPECT_EQ(a.OUTPUT_FILE, ".\\A_result.txt");
  // A site the file names only in part, and one it does not name, keep the
  // defaults: single-precision 12.3 and 0.1 widened.
  for (const SITE* s : {&p.SITE_LIST[1], &p.SITE_LIST[2], &p.SITE_LIST[999]}) {
    EXPECT_EQ(s->HEIGHT, 12.300000190734863);
    EXPECT_EQ(s->Z0, 0.10000000149011612);
    EXPECT_EQ(s->SIGMA_SPEED, 1.5);
    EXPECT_EQ(s->SIGMA_RATIO, 0.10000000149011612);
    EXPECT_EQ(s->RATIO_FILE_TYPE, 0);
  }
  EXPECT_EQ(p.SITE_LIST[2].OUTPUT_FILE, "C_result.txt");
  EXPECT_EQ(p.log_file, "Gale5.log");
  const Part5Parameters defaults;
  EXPECT_EQ(defaults.SITE_LIST[0].HEIGHT, 12.300000190734863);
  EXPECT_EQ(defaults.DSMAX, 500.0f);
}

}  // namespace
}  // namespace tg::gale5
