// The seven time-series engines run on damaged inputs, one fault at a time,
// after a valid run: each stops with its code, names the file (and the line)
// or the key, and leaves every earlier result byte for byte. Then result
// names that would replace an input, another result or a folder.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "timeseries/tsb_gumbel/tests/gumbel_test_support.h"
#include "timeseries/tsb_rirud1/tests/rirud1_test_support.h"

namespace {

using tg::testing::engine_path;
using tg::testing::exists;
using tg::testing::read_file;
using tg::testing::run_program;
using tg::testing::RunResult;
using tg::testing::TempDir;
using tg::testing::write_file;

using Files = std::map<std::string, std::string>;  // path in the folder -> content

// One engine's valid run: its input files (the control file among them), the
// control file's name and the results it writes.
struct Engine {
  // Passed to engine_path to find the program, and shown in the trace of a failing check.
  const char* program;
  Files inputs;
  // Must also be a key of `inputs`. It is given to the program as a name relative to the folder of
  // the run.
  std::string control;
  // Paths relative to the folder of the run. A list left empty switches off the comparison with
  // the earlier results.
  std::vector<std::string> results;
};

// A fault: files written over the valid inputs, the exit code and a pattern of
// the console output.
struct Fault {
  const char* name;
  // A path that is also in the valid inputs replaces that file, the control file included; any
  // other path adds a file.
  Files damage;
  int exit_code;
  // A regular expression, so parentheses in keys are escaped. `(.|\n)*` bridges text that may run
  // over several lines.
  std::string message;
};

// The name is appended to `folder` as it is, so `folder` has to end in a separator, as the path of
// a TempDir does.
void write_all(const std::string& folder, const Files& files) {
  for (const auto& [name, text] : files) write_file(folder + name, text);
}

// Runs the engine twice in one folder for each fault: first on the valid inputs, to prove them
// good and to leave results behind, then with the damage written over them. The second run has to
// fail as described and leave the results of the first one unchanged.
void check_faults(const Engine& e, const std::vector<Fault>& faults) {
  for (const Fault& f : faults) {
    SCOPED_TRACE(std::string(e.program) + ": " + f.name);
    // A new folder for each fault, so that no damage carries over to the next.
    TempDir dir;
    write_all(dir.path(), e.inputs);
    const RunResult valid = run_program(engine_path(e.program), {e.control}, dir.path());
    // Ends the whole function, the remaining faults included: without a valid first run they would
    // prove nothing.
    ASSERT_EQ(valid.exit_code, 0) << valid.output;
    std::vector<std::string> before;
    // Must be read before the damage is written, because the second run is compared with these
    // texts.
    for (const std::string& r : e.results) before.push_back(read_file(dir / r));

    write_all(dir.path(), f.damage);
    const RunResult r = run_program(engine_path(e.program), {e.control}, dir.path());
    EXPECT_EQ(r.exit_code, f.exit_code) << r.output;
    EXPECT_THAT(r.output, ::testing::ContainsRegex(f.message));
    for (std::size_t i = 0; i < e.results.size(); ++i) {
      EXPECT_EQ(read_file(dir / e.results[i]), before[i]) << e.results[i];
      // A stopped run must not leave a half-written result under its temporary name either.
      EXPECT_FALSE(exists(dir / (e.results[i] + ".partial"))) << e.results[i];
    }
  }
}

// ---- the engines' valid runs ----

Engine rirud1(int period_e = 2002, const std::string& files_block = {}) {
  // Two observation files, one per year, and a typhoon table. `files_block` replaces the lines
  // that name the observation files; the caller then has to add any new file to `inputs`.
  Engine e{"TSB_Rirud1", {}, "c.tvi", {}};
  e.inputs["obs/2001.csv"] = rirud1_test::kObs2001;
  e.inputs["obs/2002.csv"] = rirud1_test::kObs2002;
  e.inputs["rsim_time101.txt"] = rirud1_test::kTable;
  const std::string files = files_block.empty() ? "AMeDAS_TS_file(1) = 'obs\\2001.csv'\r\n"
                                                  "AMeDAS_TS_file(2) = 'obs\\2002.csv'\r\n"
                                                : files_block;
  e.inputs["c.tvi"] =
      rirud1_test::blenddesk_control("", files, 2, ".\\", "rsim_time101.txt", 2001, period_e);
  // Three results for the whole period, then a pair for each observation year. The names of the
  // pairs depend only on the year, which is what makes two files of one year collide.
  e.results = {"ymax.dat",    "TropicalCyclone.csv", "ExtratropicalCyclone.csv",
               "2001_tc.csv", "2001_ec.csv",         "2002_tc.csv",
               "2002_ec.csv"};
  return e;
}

// Ten values give a table of ten rows. The second argument of ymax_file is the count the file
// claims, so 10 is consistent while 9 and 12 contradict the table.
const std::vector<float> kSpeeds = {30, 20, 999.0f, 27, 22, 40, 25, 888.0f, 35, 33};

// A second label adds a site that reads the same ymax file, so that two sites can be given one
// label.
std::string gumbel_control(const std::string& period = "50", const std::string& label = "A",
                           const std::string& second_label = {}) {
  std::vector<std::pair<std::string, std::string>> sites = {{label, "A/ymax.dat"}};
  if (!second_label.empty()) sites.push_back({second_label, "A/ymax.dat"});
  return gumbel_test::control_file(sites, period);
}

Engine gumbel() {
  // Both result names start with the site's label, A.
  return {"TSB_Gumbel",
          {{"A/ymax.dat", gumbel_test::ymax_file(kSpeeds, 10)}, {"c.tvi", gumbel_control()}},
          "c.tvi",
          {"A_mg_tc.dat", "A_ModifiedGumbel.csv"}};
}

// The results are named after SiteName, hence the S_ in front of them.
std::string razez2_control(const std::string& ymax = "ymax.dat", const std::string& period = "50") {
  return "&NML_TSB_RAZEZ2\nSiteName = 'S'\nymax_file = '" + ymax +
         "'\noutput_folder = '.\\'\nRecurrence_period = " + period + "\n/\n";
}

Engine razez2() {
  return {"TSB_Razez2",
          {{"ymax.dat", gumbel_test::ymax_file(kSpeeds, 10)}, {"c.tvi", razez2_control()}},
          "c.tvi",
          {"S_ObservationCyclone.csv", "S_ExtratropicalCyclone_2point.csv"}};
}

// A sorted simulation result of `rows` years (16 values a row).
std::string simulation(int rows, const std::string& last_row = {}) {
  std::string out = "ymxg, ..., N, F, Y\n";
  for (int i = 1; i <= rows; ++i) {
    // Twelve made-up values, odd columns 20 + i and even ones 10 i; the value 30, the row number,
    // F and Y complete the 16.
    for (int c = 1; c <= 12; ++c) out += fmt::format("{:.2f}, ", c % 2 ? 20.0 + i : 10.0 * i);
    // Dividing by rows + 1 keeps F strictly between 0 and 1, so both logarithms of Y are finite.
    // Five rows run from F = 1/6 to 5/6, where Y = 1.70.
    const double F = double(i) / (rows + 1);
    out += fmt::format("{:.2f}, {}, {:.8f}, {:.8f}\n", 30.0, i, F, -std::log(-std::log(F)));
  }
  return out + last_row;
}

// A non-empty `second_output` raises site_num to 2 and adds a site with the same ymax and
// simulation files, so that the output names alone decide whether the two sites collide.
std::string phase3_control(const std::string& output = "o.csv",
                           const std::string& simulation_file = "sim.txt",
                           const std::string& second_output = {}) {
  std::string out =
      fmt::format("&nml_TSB_Phase3\nu_kind = 6\nsite_num = {}\n", second_output.empty() ? 1 : 2);
  const auto site = [&](int i, const std::string& o) {
    out += fmt::format(
        "site_info({0}).ymax_file = 'ymax.dat'\n"
        "site_info({0}).simulation_result_file = '{1}'\n"
        "site_info({0}).output_file = '{2}'\n",
        i, simulation_file, o);
  };
  site(1, output);
  if (!second_output.empty()) site(2, second_output);
  return out + "output_folder = '.\\'\n/\n";
}

Engine phase3() {
  return {"TSB_Phase3",
          {{"ymax.dat", gumbel_test::ymax_file(kSpeeds, 10)},
           {"sim.txt", simulation(5)},
           {"c.tvi", phase3_control()}},
          "c.tvi",
          {"o.csv"}};
}

const char* kTable =
    "! data_num =            5\n!\n! spec_r_no =            0\n!\n"
    "! n, R, U, Theta_d, F_T, Y_T, F_E, Y_E, F_C, Y_C\n"
    "1, 2, 10, 90, 0.5, 0.37, 0.9, 2.25, 0.45, 0.22\n"
    "2, 5, 20, 100, 0.8, 1.5, 0.95, 2.97, 0.76, 1.29\n"
    "3, 10, 30, 110, 0.9, 2.25, 0.99, 4.6, 0.891, 2.16\n"
    "4, 20, 31, 120, 0.95, 2.97, 0.999, 6.9, 0.94905, 2.95\n"
    "5, 50, 40, 130, 0.98, 3.9, 1.0, 15.0, 0.98, 3.9\n";

// `extra` stands last in the group, so a key repeated there overrides the valid value above it.
std::string rodizaze_control(const std::string& extra = {}, const std::string& table = "t.csv") {
  return "&RodizAze_Parameters\nResultPath = '.\\'\ncalc_kind = 1\ntu_site_num = 1\n"
         "tu_site(1).composition_result_file = '" +
         table +
         "'\ntu_site(1).component(1).N = 47\ntu_site(1).component(1).u = 30.0\n"
         "tu_site(1).component(1).Sigma_N = 5.0\ntu_site(1).component(2).N = 47\n"
         "tu_site(1).component(2).u = 25.0\ntu_site(1).component(2).Sigma_N = 3.25\n" +
         extra + "/\n";
}

Engine rodizaze() {
  return {"TSB_RodizAze",
          {{"t.csv", kTable}, {"r.tvi", rodizaze_control()}},
          "r.tvi",
          {"r_result.dat"}};
}

// One header row and the speed in column 3, which matches the layout of s.csv in wcd().
// Description supplies the S at the start of the result name.
std::string wcd_control(const std::string& extra = {}, const std::string& tc = "s.csv") {
  return "&NML_TSB_WCD\nDescription = 'S'\ndata_kind = 1\ntc_file = '" + tc +
         "'\nsimu_year = 10\nheader_row_num = 1\nws_column = 3\n" + extra +
         "output_folder = '.\\'\n/\n";
}

Engine wcd() {
  return {"TSB_WCD",
          {{"s.csv", "a, b, speed\n1, 1, 12.5\n1, 2, 3.0\n2, 1, 40.0\n"}, {"c.tvi", wcd_control()}},
          "c.tvi",
          {"S_ws_class.dat"}};
}

std::string ratio_file(const std::string& ratio_of_row_3 = "1.0") {
  std::string s = "         4\nid,direction,speed,ratio,change,gust,\n";
  for (int i = 0; i < 4; ++i)
    s += fmt::format("{}, {}, 12.0, {}, 0.0, 1.3,\n", i + 1, 90 * i,
                     i == 2 ? ratio_of_row_3 : "1.1");
  return s;
}

// ROW_FIRST = 2 passes over the title line of s.csv; columns 2 and 3 are its ws and wd.
std::string tsremap_control(const std::string& extra = {}) {
  return "&GENERAL\nTIMESERIES_FILE_NUM = 1\nTIMESERIES_FILE(1) = 's.csv'\n"
         "WINDSPEED_RATIO_FILE = 'ratio.csv'\nROW_FIRST = 2\nCOL_WS = 2\nCOL_WD = 3\n" +
         extra + "IS_PAUSE = .false.\n/\n";
}

// The result is the name of the series with _conv added. An empty OUTPUT_FILE_FOOTER therefore
// makes it the series itself, which ResultNamesRefused uses.
Engine tsremap() {
  return {"TsRemap",
          {{"s.csv", "t,ws,wd\n1,10.0,80.0\n2,12.0,190.0\n"},
           {"ratio.csv", ratio_file()},
           {"c.tvi", tsremap_control()}},
          "c.tvi",
          {"s_conv.csv"}};
}

// ---- a table of faults per engine ----

TEST(FailedRuns, Rirud1) {
  const std::string obs2002 = "# h\n2002,1,1,0,10,350.0,12.0\n";
  check_faults(
      rirud1(),
      {
          {"short row", {{"obs/2002.csv", obs2002 + "2002,6,1,10\n"}}, 2, "2002.csv, line 3"},
          {"value not a number",
           {{"obs/2002.csv", obs2002 + "2002,6,1,10,0,x,14.0\n"}},
           2,
           "2002.csv, line 3"},
          {"month 13",
           {{"obs/2002.csv", obs2002 + "2002,13,1,10,0,10.0,21.0\n"}},
           2,
           "2002/13/1 10:0 is no date(.|\n)*2002.csv, line 3"},
          {"bad typhoon table row",
           {{"rsim_time101.txt", "01, 9\n"}},
           2,
           "rsim_time101.txt, line 1"},
          {"year outside the period",
           {{"c.tvi",
             rirud1().inputs["c.tvi"].replace(rirud1().inputs["c.tvi"].find("Period_E = 2002"), 15,
                                              "Period_E = 2001")}},
           2,
           "observation year 2002 lies outside PERIOD_S = 2001 .. PERIOD_E = 2001(.|\n)*"
           "2002.csv, line 2"},
      });
}

TEST(FailedRuns, Gumbel) {
  const std::string ok = gumbel_test::ymax_file(kSpeeds, 10);
  // The file ends just before the first "2005,", so the table stops before the claimed ten rows.
  std::string cut = ok.substr(0, ok.find("2005,"));
  std::string short_row = ok;
  short_row.replace(short_row.find(", 2004,"), 7, "\n");
  // The counts of 12 and 1e9 both have to end as a read error with code 2 that names a line of
  // ymax.dat, however large the number is. The second site without a ymax file gives code 1, and
  // the results of site A must still be those of the valid run.
  check_faults(
      gumbel(),
      {
          {"count above the rows",
           {{"A/ymax.dat", gumbel_test::ymax_file(kSpeeds, 12)}},
           2,
           "YMAX_YEAR_NUM = 12, but the table holds 10 rows(.|\n)*ymax.dat, line"},
          {"count of 1e9",
           {{"A/ymax.dat", gumbel_test::ymax_file(kSpeeds, 1000000000)}},
           2,
           "ymax.dat, line"},
          {"short row", {{"A/ymax.dat", short_row}}, 2, "ymax.dat, line 8"},
          {"cut in the table", {{"A/ymax.dat", cut}}, 2, "ymax.dat"},
          {"recurrence period 0",
           {{"c.tvi", gumbel_control("0")}},
           2,
           "RECURRENCE_PERIOD = 0(.|\n)*c.tvi"},
          {"recurrence period -50",
           {{"c.tvi", gumbel_control("-50")}},
           2,
           "RECURRENCE_PERIOD = -50"},
          {"negative deviation",
           {{"A/ymax.dat", gumbel_test::ymax_file(kSpeeds, 10, 18.5f, -5.0f)}},
           2,
           "SIGMA_U_SW = -5: a standard deviation cannot be negative(.|\n)*ymax.dat, line 27\\]"},
          {"missing ymax of a second site",
           {{"c.tvi", gumbel_test::control_file({{"A", "A/ymax.dat"}, {"B", "B/ymax.dat"}})}},
           1,
           "Cannot find file or folder!!.*B/ymax.dat"},
      });
}

TEST(FailedRuns, Razez2) {
  const std::string ok = gumbel_test::ymax_file(kSpeeds, 10);
  std::string bad = ok;
  // Replaces six characters with six, so only this one value changes and the layout of the row
  // stays.
  bad.replace(bad.find("  22.0"), 6, "  x2.0");
  check_faults(razez2(), {
                             {"value not a number", {{"ymax.dat", bad}}, 2, "ymax.dat, line 9"},
                             {"count below the rows",
                              {{"ymax.dat", gumbel_test::ymax_file(kSpeeds, 9)}},
                              2,
                              "YMAX_YEAR_NUM = 9"},
                             {"recurrence period 0",
                              {{"c.tvi", razez2_control("ymax.dat", "0")}},
                              2,
                              "RECURRENCE_PERIOD = 0(.|\n)*c.tvi"},
                         });
}

TEST(FailedRuns, Phase3) {
  // A site that fails has its earlier table removed rather than kept, so
  // that no table of an earlier run looks current (checked in the engine's
  // own tests): here only the refusals are compared.
  Engine e = phase3();
  // With no results listed, check_faults compares only the exit code and the message.
  e.results.clear();
  check_faults(
      e,
      {
          {"header only", {{"sim.txt", simulation(0)}}, 2, "sim.txt, line 1"},
          {"empty", {{"sim.txt", ""}}, 2, "sim.txt"},
          {"short row", {{"sim.txt", simulation(5, "1, 2, 3\n")}}, 2, "sim.txt, line 7"},
          {"value not a number",
           {{"sim.txt", simulation(5,
                                   "1, 2, 3, 4, 5, 6, 7, x, 9, 10, 11, 12, 13, 14, "
                                   "0.5, 0.4\n")}},
           2,
           "sim.txt, line 7"},
          {"probability above 1",
           {{"sim.txt", simulation(5,
                                   "1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, "
                                   "1.5, 0.4\n")}},
           2,
           "F = 1.5(.|\n)*sim.txt, line 7"},
          {"missing simulation", {{"c.tvi", phase3_control("o.csv", "none.txt")}}, 1, "none.txt"},
      });
}

TEST(FailedRuns, RodizAze) {
  std::string more = kTable;
  // The first match is the data_num line, since spec_r_no is 0. The text put in has the same
  // width, so the header layout stays.
  more.replace(more.find("=            5"), 14, "=            6");
  std::string fewer = kTable;
  fewer.replace(fewer.find("=            5"), 14, "=            4");
  check_faults(
      rodizaze(),
      {
          {"missing table", {{"r.tvi", rodizaze_control({}, "none.csv")}}, 1, "none.csv"},
          {"data_num above the rows",
           {{"t.csv", more}},
           2,
           "data_num = 6, but the table holds 5 rows(.|\n)*t.csv, line"},
          {"data_num below the rows", {{"t.csv", fewer}}, 2, "t.csv, line 10"},
          {"short row", {{"t.csv", std::string(kTable) + "6, 100\n"}}, 2, "t.csv, line 11"},
          {"negative Sigma_N",
           {{"r.tvi", rodizaze_control("tu_site(1).component(1).Sigma_N = -5\n")}},
           2,
           "TU_SITE\\(1\\).COMPONENT\\(1\\)%SIGMA_N = -5(.|\n)*r.tvi"},
          {"negative N",
           {{"r.tvi", rodizaze_control("tu_site(1).component(2).N = -1\n")}},
           2,
           "COMPONENT\\(2\\)%N = -1"},
          {"TDB_period 0", {{"r.tvi", rodizaze_control("TDB_period = 0\n")}}, 2, "TDB_PERIOD = 0"},
          {"recurrence period -50",
           {{"r.tvi", rodizaze_control("Recurrence_period = -50\n")}},
           2,
           "RECURRENCE_PERIOD = -50"},
      });
}

TEST(FailedRuns, Wcd) {
  const std::string head = "a, b, speed\n1, 1, 12.5\n";
  check_faults(wcd(),
               {
                   {"short row", {{"s.csv", head + "1 2\n3.0\n"}}, 2, "s.csv, line 3"},
                   {"value not a number", {{"s.csv", head + "1, x, 3.0\n"}}, 2, "s.csv, line 3"},
                   {"class count of 1e9",
                    {{"c.tvi", wcd_control("ws_class_num = 1000000000\n")}},
                    3,
                    "WS_CLASS_NUM = 1000000000 is above(.|\n)*allocation error!!"},
                   {"no records", {{"s.csv", "a, b, speed\n"}}, 255, "data size error!!"},
               });
}

TEST(FailedRuns, TsRemap) {
  // A negative ratio ends with code 255, while unreadable rows and reversed ranges give 2. The
  // ranges are reversed by lines added to the control file, so the message names c.tvi and not the
  // series.
  check_faults(tsremap(),
               {
                   {"series without data", {{"s.csv", "t,ws,wd\n"}}, 2, "s.csv"},
                   {"short row", {{"s.csv", "t,ws,wd\n1,10.0\n"}}, 2, "s.csv, line 2"},
                   {"negative ratio",
                    {{"ratio.csv", ratio_file("-1.2")}},
                    255,
                    "windspeed_ratio = -1.2(.|\n)*ratio.csv, line 5"},
                   {"reversed speed range",
                    {{"c.tvi", tsremap_control("VALID_WS_UPPER = 0.0\nVALID_WS_LOWER = 50.0\n")}},
                    2,
                    "VALID_WS_LOWER = 50 is above VALID_WS_UPPER = 0(.|\n)*c.tvi"},
                   {"reversed direction range",
                    {{"c.tvi", tsremap_control("VALID_WD_UPPER = 10.0\nVALID_WD_LOWER = 20.0\n")}},
                    2,
                    "VALID_WD_LOWER"},
               });
}

// ---- result names ----

// A run whose result would be named like an input, like another result or
// like a folder stops before anything is written: code 2 naming the control
// file, the key and the names on the console, every file unchanged.
TEST(FailedRuns, ResultNamesRefused) {
  struct Case {
    const char* name;
    // Each case holds its own copy of the engine's inputs, so changes for one case do not reach
    // another.
    Engine engine;
    Files change;  // written over the engine's inputs before the run
    std::string message;
  };
  // The first observation file has the name of a result, ymax.dat, and lies in the output folder.
  Engine rirud1_ymax = rirud1(2002,
                              "AMeDAS_TS_file(1) = 'ymax.dat'\r\n"
                              "AMeDAS_TS_file(2) = 'obs\\2002.csv'\r\n");
  rirud1_ymax.inputs["ymax.dat"] = rirud1_test::kObs2001;
  // The second file repeats the data of 2001 under another name. The input names differ, but both
  // files would be written to 2001_tc.csv.
  Engine rirud1_same_year = rirud1(2002,
                                   "AMeDAS_TS_file(1) = 'obs\\2001.csv'\r\n"
                                   "AMeDAS_TS_file(2) = 'obs\\2001b.csv'\r\n");
  rirud1_same_year.inputs["obs/2001b.csv"] = rirud1_test::kObs2001;
  // Label A makes the result A_mg_tc.dat, which is here also the ymax file of the site.
  Engine gumbel_input = gumbel();
  gumbel_input.inputs["c.tvi"] = gumbel_test::control_file({{"A", "A_mg_tc.dat"}});
  gumbel_input.inputs["A_mg_tc.dat"] = gumbel_test::ymax_file(kSpeeds, 10);
  // A file named keep below a result's name turns that name into a folder. SIM.TXT is refused
  // although the input is sim.txt, so names that differ only in case count as the same file. In
  // the cases with two sites it is the second one that is named, as the first already owns the
  // result.
  const std::vector<Case> cases = {
      {"Rirud1 observation file ymax.dat",
       rirud1_ymax,
       {},
       "ymax.dat is the input AMEDAS_TS_FILE\\(1\\)"},
      {"Rirud1 two files of one year", rirud1_same_year, {}, "2001_tc.csv is the result of"},
      {"Rirud1 folder", rirud1(), {{"ymax.dat/keep", ""}}, "ymax.dat is a folder"},
      {"Gumbel table named like its ymax",
       gumbel_input,
       {},
       "A_mg_tc.dat is the input TSBG_SITE\\(1\\)"},
      {"Gumbel two sites of one label",
       gumbel(),
       {{"c.tvi", gumbel_control("50", "A", "A")}},
       "TSBG_SITE\\(2\\).LABEL = 'A'.*is the result of TSBG_SITE\\(1\\)"},
      {"Razez2 ymax named like a result",
       razez2(),
       {{"S_ObservationCyclone.csv", gumbel_test::ymax_file(kSpeeds, 10)},
        {"c.tvi", razez2_control("S_ObservationCyclone.csv")}},
       "S_ObservationCyclone.csv is the input YMAX_FILE"},
      {"Phase3 output named like its ymax",
       phase3(),
       {{"c.tvi", phase3_control("ymax.dat")}},
       "SITE_INFO\\(1\\).OUTPUT_FILE = 'ymax.dat'.*is the input SITE_INFO\\(1\\).YMAX_FILE"},
      {"Phase3 output named like its simulation",
       phase3(),
       {{"c.tvi", phase3_control("SIM.TXT")}},
       "'SIM.TXT': .*sim.txt is the input SITE_INFO\\(1\\).SIMULATION_RESULT_FILE"},
      {"Phase3 two sites of one output",
       phase3(),
       {{"c.tvi", phase3_control("o.csv", "sim.txt", "o.csv")}},
       "SITE_INFO\\(2\\).OUTPUT_FILE = 'o.csv'.*is the result of SITE_INFO\\(1\\)"},
      {"Phase3 folder", phase3(), {{"o.csv/keep", ""}}, "o.csv is a folder"},
      {"RodizAze table named like the result",
       rodizaze(),
       {{"r_result.dat", kTable}, {"r.tvi", rodizaze_control({}, "r_result.dat")}},
       "r_result.dat is the input TU_SITE\\(1\\).COMPOSITION_RESULT_FILE"},
      {"WCD records named like the result",
       wcd(),
       {{"S_ws_class.dat", "a, b, speed\n1, 1, 12.5\n"},
        {"c.tvi", wcd_control({}, "S_ws_class.dat")}},
       "S_ws_class.dat is the input TC_FILE"},
      {"TsRemap result named like the series",
       tsremap(),
       {{"c.tvi", tsremap_control("OUTPUT_FILE_FOOTER = ''\n")}},
       "s.csv is the input TIMESERIES_FILE\\(1\\)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    write_all(dir.path(), c.engine.inputs);
    write_all(dir.path(), c.change);
    // The state expected after the run: the inputs with the case's changes laid over them, in the
    // order they were written to disk.
    Files before = c.engine.inputs;
    for (const auto& [name, text] : c.change) before[name] = text;
    const RunResult r = run_program(engine_path(c.engine.program), {c.engine.control}, dir.path());
    EXPECT_EQ(r.exit_code, 2) << r.output;
    EXPECT_THAT(r.output, ::testing::ContainsRegex(c.message));
    // Besides the reason, the console has to show the read error with the control file at the end
    // of its brackets.
    EXPECT_THAT(r.output,
                ::testing::ContainsRegex("file read error!! \\[.*" + c.engine.control + "\\]"));
    // Files in the top folder have to be there and unchanged. A name with a slash is compared only
    // if it still exists.
    for (const auto& [name, text] : before)
      if (name.find('/') == std::string::npos || exists(dir / name)) {
        EXPECT_EQ(read_file(dir / name), text) << name;
      }
    // No result appeared where there was none (a folder in a result's place stays).
    for (const std::string& result : c.engine.results)
      if (before.count(result) == 0 && before.count(result + "/keep") == 0)
        EXPECT_FALSE(exists(dir / result)) << result;
  }
}

}  // namespace
