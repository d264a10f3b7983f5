// A converted year file read by the real TSB_Rirud1: the engine finds the
// typhoon and seasonal maxima that the observation file holds, and calm or
// missing slots never become maxima.
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "tools/obstoseries/core/obs_series.h"

namespace {

using namespace tg::obs;
using tg::testing::read_file;
using tg::testing::TempDir;
using tg::testing::write_file;

// September 2005 of station 47001 (kind 4): a light east wind (code 4, 3 m/s)
// everywhere except the lines listed.
std::string September() {
  std::string text;
  for (int day = 1; day <= 30; ++day) {
    text += fmt::format("47001,4,05,9,{}\n", day);
    for (int step = 1; step <= 144; ++step) {
      const int code = (step / 6) * 10 + step % 6;
      int dir = 4, speed = 3;
      if (day == 10 && code == 120) dir = 8, speed = 40;  // typhoon time 12:00: south, 40 m/s
      if (day == 10 && code == 121) dir = 0, speed = 60;  // typhoon time 12:10: calm
      if (day == 20 && code == 60) dir = 12, speed = 25;  // seasonal maximum: west, 25 m/s
      if (day == 25 && code == 1) dir = 0, speed = 70;    // calm with a large speed field
      if (day == 26 && code == 1) dir = 5, speed = 99;    // speed missing
      text += fmt::format("{:04d},0,200,{},{},0\n", code, dir, speed);
    }
  }
  return text;
}

TEST(RoundTrip, Rirud1ReadsAConvertedYearFile) {
  TempDir dir;
  const std::string data = dir / "data/", out = dir / "out/";
  write_file(data + "CD1/am100509/" + ObsInputFileName(9, 2005, 47001), September());
  write_file(out + "rsim_time101.txt",
             "05, 9,10,12.0,    950.00,    100.00,\n"
             "05, 9,10,12.2,    950.00,    100.00,\n");
  ConvertRequest request;
  request.m_dataFolder = data;
  request.m_outputFolder = out;
  MonthFolderEntry month;
  month.m_subPath = "CD1/am100509/";
  month.m_year = 2005;
  month.m_month = 9;
  request.m_months = {month};
  StationRecord station;
  station.m_number = 47001;
  station.m_nameKanji = "試験";
  request.m_stations = {station};
  ASSERT_TRUE(ConvertToYearFiles(request).Empty());

  write_file(out + "DivideWindVelocity.tvi",
             "&nml_TSB_Rirud1\r\n"
             "Description = ''\r\n"
             "AMeDAS_TS_num = 1\r\n"
             "AMeDAS_TS_file(1) = '47001\\47001_2005.csv'\r\n"
             "rsim_file = 'rsim_time101.txt'\r\n"
             "col_ws = 7,\r\ncol_wd = 6,\r\n"
             "Period_S = 2005,\r\nPeriod_E = 2005,\r\n"
             "output_folder = '.\\'\r\n"
             "/\r\n");
  const auto r = tg::testing::run_program(tg::testing::engine_path("TSB_Rirud1"),
                                          {out + "DivideWindVelocity.tvi"}, dir.path());
  ASSERT_EQ(r.exit_code, 0) << r.output;
  // The maxima row: typhoon 40.0 m/s from 180 degrees (code 8) at 12:00 on 10
  // September, not the calm 888.0 at 12:10; seasonal 25.0 m/s from 270
  // degrees (code 12) on 20 September, not the calm or the missing 999.0.
  const std::string ymax = read_file(out + "ymax.dat");
  EXPECT_NE(
      ymax.find("2005,  9, 10, 12,  0,  180.0,   40.0, 2005,  9, 20,  6,  0,  270.0,   25.0\n"),
      std::string::npos)
      << ymax;
  EXPECT_EQ(read_file(out + "2005_tc.csv"),
            "2005,  9, 10, 12,  0,  180.0,   40.0\n"
            "2005,  9, 10, 12, 10,  888.0,  888.0\n");
}

}  // namespace
