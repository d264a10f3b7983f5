// The control files CreateCaseFolders writes for the sample case, read by the
// engines' own group readers and run by the built engines.
#include <cmath>
#include <filesystem>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "common/control_group.h"
#include "common/general.h"
#include "common/testkit/testkit.h"
#include "common/text.h"
#include "gale2/part2_parameters.h"
#include "gale3/driver.h"
#include "gale3/part3_parameters.h"
#include "gale5/part5_parameters.h"
#include "galeground/vground_parameters.h"
#include "gui/foundation/core/chain/chain_control_files.h"
#include "gui/foundation/core/chain/tests/sample_chain_case.h"
#include "gui/foundation/core/chain/wind_class_control_file.h"
#include "gui/foundation/core/kit/namelist.h"
#include "gui/foundation/core/kit/scripted_ui_service.h"
#include "gui/foundation/core/project/case_folders.h"
#include "gui/foundation/core/results/wsr_result_file.h"
#include "gui/foundation/core/results/ymax_summary.h"
#include "timeseries/tsb_wcd/wcd_parameters.h"

namespace tg::gui {
namespace {

namespace fs = std::filesystem;
namespace tt = tg::testing;

// Reads one group of a control file as the engine does; fails the test on a
// malformed or missing group.
void ReadGroup(const std::string& path, const tg::GroupSpec& spec) {
  tg::LineReader reader;
  // A failed ASSERT leaves just this helper. The calling test goes on with the parameters as they
  // were, so its own comparisons may fail as well.
  ASSERT_TRUE(reader.open(path)) << path;
  EXPECT_EQ(tg::read_control_group(reader, spec, tg::GroupSearch::from_start), 0) << path;
}

// The control file must bear the engine's name, and caseFolder must end in a slash because the
// name is appended directly. The engine gets the case folder as its working folder, since the
// control files give their paths as "./...".
tt::RunResult RunEngine(const std::string& name, const std::string& caseFolder) {
  return tt::run_program(tt::engine_path(name), {caseFolder + name + ".tvi"}, caseFolder);
}

// Gale3.tvi as the desktop writes it, then edited by hand: the project open
// and Gale3's own reader take every logical form to the same value. Text that
// is no logical value reads as false on both sides: told in the case's notes
// at the open, on the console by Gale3.
TEST(ChainOnEngines, Gale3LogicalsReadAlikeByTheEngineAndTheProjectOpen) {
  tt::TempDir dir;
  ProjectData project;
  project.Folder = dir.path();
  const std::string folder = dir / "Project/EtV/case/";
  fs::create_directories(folder);
  CaseData written = testing::SampleChainCase(folder, dir / "db/");
  written.CaseName = "case";
  // Fixes the text that the loop replaces: false is written as ".false.".
  written.Modify = false;
  const std::string path = folder + "Gale3.tvi";
  ASSERT_TRUE(WriteGale3Control(path, written, project));
  const std::string base = tt::read_file(path);
  // The loop relies on this text. If the search found nothing, the replace below would throw
  // std::out_of_range instead of giving a clear failure.
  ASSERT_NE(base.find("is_Modify = .false."), std::string::npos);

  struct Form {
    const char* text;
    std::optional<bool> value;  // empty: no logical value
  };
  // Letter case, the enclosing dots and the shortening to one letter make no difference. The digit
  // 1 is not taken as true: it counts as no logical value, like "abc".
  const std::vector<Form> forms = {
      {".false.", false}, {".true.", true},      {".TRUE.", true},    {"T", true},
      {"f", false},       {".T.", true},         {".F.", false},      {"true", true},
      {"False", false},   {"abc", std::nullopt}, {"1", std::nullopt},
  };
  for (const Form& f : forms) {
    SCOPED_TRACE(f.text);
    std::string text = base;
    // 19 is the length of "is_Modify = .false.": 12 characters up to the value and 7 for the
    // value. Each form is put into a fresh copy of the base text, so edits do not pile up.
    text.replace(text.find("is_Modify = .false."), 19, std::string("is_Modify = ") + f.text);
    tt::write_file(path, text);

    CaseData desktop;
    // Starts as the opposite of the expected result, so a reader that leaves the member alone is
    // caught. For "abc" the expected value is false, hence the start is true.
    desktop.Modify = !f.value.value_or(false);
    ASSERT_TRUE(ReadGale3Control(path, desktop));
    tg::LineReader reader;
    ASSERT_TRUE(reader.open(path));
    tg::gale3::Part3Parameters engine;
    // The same opposite start on the engine's side, for the same reason.
    engine.IS_MODIFY = !f.value.value_or(false);
    const int status = tg::read_control_group(reader, tg::gale3::part3_group_spec(engine),
                                              tg::GroupSearch::from_start);
    if (f.value) {
      EXPECT_EQ(status, 0);
      EXPECT_EQ(engine.IS_MODIFY, *f.value);
      EXPECT_EQ(desktop.Modify, *f.value);
      EXPECT_TRUE(desktop.LoadNotes.empty());
    } else {
      // Both sides read other text as false and say so.
      EXPECT_EQ(status, 0);
      EXPECT_FALSE(engine.IS_MODIFY);
      EXPECT_FALSE(desktop.Modify);
      // One bad value gives one note, and the note quotes the offending text so that the user can
      // find it in the file.
      ASSERT_EQ(desktop.LoadNotes.size(), 1u);
      EXPECT_NE(desktop.LoadNotes[0].find(std::string("is_Modify = ") + f.text +
                                          " is not a logical value"),
                std::string::npos)
          << desktop.LoadNotes[0];
    }
  }
}

// The whole chain on one case: control files are written and compared, read by the engines'
// readers, and then run. The results feed the wind-speed classes, the annual-maximum summaries and
// GaleWsr. Each stage needs the files of the one before it, so the blocks cannot be reordered.
TEST(ChainOnEngines, SampleCaseWrittenReadAndRun) {
  tt::TempDir dir;
  const std::string db = dir / "typhoon-db/";
  // The typhoon database is generated for 1961 to 2007, the same period that the control files are
  // checked for further down.
  const auto made = tt::run_program(
      TALVEN_PYTHON, {tt::source_path("samples/make_typhoon_db.py"), db, "1961", "2007"},
      dir.path());
  ASSERT_EQ(made.exit_code, 0) << made.output;

  ProjectData project;
  project.Folder = dir.path();
  fs::create_directories(dir / "Project/EtV/case");
  const std::string folder = dir / "Project/EtV/case/";
  // Input files that the sample case refers to and CreateCaseFolders does not make. Site C gets a
  // roughness file alone, as it runs without ratios.
  for (const char* name : {"SiteA_ratio.txt", "SiteA_roughness.txt", "SiteB.tpk",
                           "SiteB_roughness.txt", "SiteC_roughness.txt"})
    fs::copy_file(tt::source_path(std::string("samples/project/Project/EtV/Sample/") + name),
                  folder + name);
  CaseData c = testing::SampleChainCase(folder, db);
  // The name has to match the folder made above, because CreateCaseFolders builds its path from
  // CaseName and not from the folder given to SampleChainCase.
  c.CaseName = "case";

  ScriptedUiService ui;
  ASSERT_TRUE(CreateCaseFolders(c, project, kCreateChainControls, ui));
  // The comparison has to come before L is changed: the expected texts are those of the unaltered
  // sample case.
  for (const char* name : {"ObsFileT/101", "Gale2.tvi", "Gale3.tvi", "GaleGround.tvi", "Gale5.tvi"})
    EXPECT_EQ(tt::read_file(folder + name), testing::SampleControlText(name, db)) << name;

  // 300 years keep the run short.
  c.L = 300;
  // The second call writes over the files of the first. SIMU_YEAR is checked as 300 below, which
  // shows that the new length reached them.
  ASSERT_TRUE(CreateCaseFolders(c, project, kCreateChainControls, ui));
  EXPECT_TRUE(ui.calls().empty());

  for (const char* name : {"Gale2.tvi", "Gale3.tvi", "GaleGround.tvi", "Gale5.tvi"}) {
    SCOPED_TRACE(name);
    tg::GeneralGroup g;
    ReadGroup(folder + name, tg::general_group_spec(g));
    EXPECT_EQ(g.OBSFILEPATH, "./ObsFileT/");
    EXPECT_EQ(g.STATION_ID, 101);
    EXPECT_FALSE(g.IS_PAUSE);
    EXPECT_EQ(g.UNI_SEED_TYPE, 0);
    EXPECT_FALSE(g.IS_UNI_SEED_RANDOM);
    EXPECT_EQ(g.UNI_SEED, 0);
    // The track and y2out paths are compared for Gale2 and GaleGround alone.
    if (std::string(name) != "Gale5.tvi" && std::string(name) != "Gale3.tvi") {
      EXPECT_EQ(g.RDSCTPATH, db);
      EXPECT_EQ(g.Y2OUTPATH, "./y2out/");
    }
  }
  tg::gale2::Part2Parameters p2;
  ReadGroup(folder + "Gale2.tvi", tg::gale2::part2_group_spec(p2));
  EXPECT_EQ(p2.RSIM, 500.0f);
  EXPECT_EQ(p2.PC0, 985.0f);
  EXPECT_EQ(p2.DB_PERIOD_FLAG, 1);
  EXPECT_EQ(p2.DB_PERIOD_BEGIN, 1961);
  EXPECT_EQ(p2.DB_PERIOD_END, 2007);
  EXPECT_TRUE(p2.IS_COMPACT);

  tg::gale3::Part3Parameters p3;
  ReadGroup(folder + "Gale3.tvi", tg::gale3::part3_group_spec(p3));
  EXPECT_EQ(p3.RESULTPATH, "./Result_Part3/");
  EXPECT_EQ(p3.SIMU_YEAR, 300);
  EXPECT_EQ(p3.DS_MIN, 500.0f);
  EXPECT_EQ(p3.DP_MIN, 28.0f);
  // The f suffix matters: 8.3 has no exact binary form, so its single-precision value differs from
  // the double 8.3. The same holds for 3.6 on the next line.
  EXPECT_EQ(p3.RM_MIN, 8.3f);
  EXPECT_EQ(p3.CC_MIN, 3.6f);
  EXPECT_EQ(p3.DB_PERIOD_BEGIN, 1961);
  EXPECT_EQ(p3.DB_PERIOD_END, 2007);
  EXPECT_TRUE(p3.USE_ODM && p3.OPTION_MIXED && p3.IS_EIGENV && p3.IS_MAKEFILEX1X2 &&
              p3.IS_ZFILECHECK && p3.IS_MODIFY);

  tg::galeground::VgroundParameters pg;
  ReadGroup(folder + "GaleGround.tvi", tg::galeground::vground_group_spec(pg));
  EXPECT_EQ(pg.PART3_RESULTPATH, "./Result_Part3/");
  EXPECT_EQ(pg.FITTING_YEAR_BEGIN, 1961);
  EXPECT_EQ(pg.OZ, 10.0);
  EXPECT_EQ(pg.Z0, 0.05);

  tg::gale5::Part5Parameters p5;
  ReadGroup(folder + "Gale5.tvi", tg::gale5::part5_group_spec(p5));
  EXPECT_EQ(p5.PART3_RESULTPATH, "./Result_Part3/");
  EXPECT_EQ(p5.SIMU_YEAR, 300);
  EXPECT_EQ(p5.TIMEHIS_RUN_FLAG, 1);
  EXPECT_EQ(p5.INPUT_FILE_TYPE, 1);
  EXPECT_EQ(p5.DSMAX, 500.0f);
  EXPECT_TRUE(p5.IS_CALUG_P13);
  // Must stop the test on a mismatch, because the loop indexes both site lists up to 3.
  ASSERT_EQ(p5.N_SITE, 3);
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const tg::gale5::SITE& s = p5.SITE_LIST[i];
    const DesignSite& d = c.Sites[i];
    EXPECT_EQ(s.HEIGHT, d.Height);
    EXPECT_EQ(s.FLAG_HI, 0);
    EXPECT_EQ(s.Z0, 0.05);
    EXPECT_EQ(s.SIGMA_SPEED, 2.6);
    EXPECT_EQ(s.SIGMA_RATIO, 0.1);
    EXPECT_EQ(s.RATIO_FILE_TYPE, d.ratio_file_type);
    EXPECT_EQ(s.ROUGHNESS_FILE, "./" + d.SiteName + "_roughness.txt");
    // The control file carries the bare file name after "./", whatever folder the case's path
    // names. A site without a ratio file must give an empty string, since "./" alone would name
    // the folder.
    EXPECT_EQ(s.RATIO_FILE,
              d.ratio_file.empty() ? "" : "./" + fs::path(d.ratio_file).filename().string());
    EXPECT_EQ(s.OUTPUT_FILE, "./" + d.SiteName + "_result.txt");
  }

  EXPECT_FALSE(CaseResultsExist(c, project, kCheckRestart));
  // The order is that of the data: Gale3 fills Result_Part3/, which the control files of
  // GaleGround and Gale5 name as their input. A failed engine ends the test, as the later ones
  // would run on incomplete results.
  for (const char* engine : {"Gale2", "Gale3", "GaleGround", "Gale5"}) {
    const tt::RunResult r = RunEngine(engine, folder);
    ASSERT_EQ(r.exit_code, 0) << engine << "\n" << r.output;
    // Gale3's results alone do not allow a restart; the answer turns true once the loop has
    // finished.
    if (std::string(engine) == "Gale3") EXPECT_FALSE(CaseResultsExist(c, project, kCheckRestart));
  }
  EXPECT_TRUE(CaseResultsExist(c, project, kCheckRestart));

  // Each site's wind-speed classes, with the values the run control sets.
  EXPECT_FALSE(CaseResultsExist(c, project, kCheckWindClasses));
  for (const DesignSite& d : c.Sites) {
    SCOPED_TRACE(d.SiteName);
    WsClassCaseRecord settings;
    settings.Description = d.SiteName;
    // The input is the file that Gale5 was told to write for this site, its OUTPUT_FILE. The path
    // goes in with its folder and comes back as "./..." in TC_FILE below.
    settings.tcFile = folder + d.SiteName + "_result.txt";
    // Has to be the shortened length that Gale5 really ran with, not the sample's own.
    settings.simulationYears = c.L;
    const std::string control = folder + d.SiteName + "_TyphoonWCD.tvi";
    ASSERT_TRUE(WriteWcdControl(settings, control));
    tg::wcd::WcdParameters w;
    ReadGroup(control, tg::wcd::wcd_group_spec(w));
    EXPECT_EQ(w.DESCRIPTION, d.SiteName);
    EXPECT_EQ(w.DATA_KIND, 1);
    EXPECT_EQ(w.TC_FILE, "./" + d.SiteName + "_result.txt");
    EXPECT_EQ(w.SIMU_YEAR, 300);
    // Neither the header rows, the column nor the classes are set in the record above, so these
    // expectations pin the values that a record left as it is leads to.
    EXPECT_EQ(w.HEADER_ROW_NUM, 1);
    EXPECT_EQ(w.WS_COLUMN, 13);
    EXPECT_EQ(w.WS_CLASS_NUM, 100);
    EXPECT_EQ(w.WS_CLASS_WIDTH, 1.0F);
    EXPECT_EQ(w.OUTPUT_FOLDER, "./");
    // RunEngine does not fit here: it derives the control file from the engine's name, while this
    // engine has one control file per site, named after the site.
    const tt::RunResult r = tt::run_program(tt::engine_path("TSB_WCD"), {control}, folder);
    ASSERT_EQ(r.exit_code, 0) << r.output;
  }
  EXPECT_TRUE(CaseResultsExist(c, project, kCheckWindClasses));

  // The annual maxima summarized, GaleWsr run on the summaries and its result
  // read back and written again.
  std::vector<YmaxSummary> summaries;
  std::vector<YmaxResult> results;
  // Takes the root of the cases, not the case folder, and finds the folder through the case.
  // Besides filling summaries it leaves a _result_ymxV_S.txt and a .log for each site, which are
  // read below.
  ASSERT_TRUE(SummarizeYmaxResults(dir / "Project/EtV", summaries, results, c));
  ASSERT_EQ(summaries.size(), 3u);
  // The beginning of each log line, in file order; an empty entry stands for a blank line. The
  // simulation length is the one value fixed here, as the other numbers depend on the run.
  const char* logKeys[] = {"&ymxV_Parameters",
                           "Simulation_length = 300,",
                           "Recurrence_period = ",
                           "Moving_Avarage_Range = ",
                           "N_real = ",
                           "Sigma_N_real = ",
                           "N_flat = ",
                           "Sigma_N_flat = ",
                           "F = ",
                           "EtV = ",
                           "EtV0 = ",
                           "Theta_d = ",
                           "",
                           "Data_index_0 = ",
                           "F_0 = ",
                           "u_real_0 = ",
                           "u_flat_0 = ",
                           "theta_real_0 = ",
                           "theta_flat_0 = ",
                           "",
                           "Data_index_1 = ",
                           "F_1 = ",
                           "u_real_1 = ",
                           "u_flat_1 = ",
                           "theta_real_1 = ",
                           "theta_flat_1 = ",
                           "/"};
  for (std::size_t i = 0; i < 3; ++i) {
    const std::string stem = folder + c.Sites[i].SiteName + "_result_ymxV_S";
    SCOPED_TRACE(stem);
    EXPECT_EQ(summaries[i].SiteName, c.Sites[i].SiteName);
    const std::vector<std::string> rows = tg::split_lines(tt::read_file(stem + ".txt"));
    // One header line and one row for each of the 300 simulated years.
    ASSERT_EQ(rows.size(), 301u);
    // Holds the last value seen in each speed column, indexed by column number, so it needs 13
    // places although the odd ones stay unused. Starting at 0 also demands that the first speeds
    // are not negative.
    std::vector<double> previous(13, 0.0);
    for (std::size_t r = 1; r < rows.size(); ++r) {
      std::vector<std::string> f;
      SplitValueList(f, rows[r], ",");
      ASSERT_EQ(f.size(), 16u) << rows[r];
      for (std::size_t col : {0, 2, 4, 6, 8, 10, 12}) {  // every speed column ascends
        // A field that is no number becomes -1, which lies below any previous value, so unreadable
        // text fails the ascending check instead of slipping through.
        const double v = ParseLeadingReal(f[col]).value_or(-1.0);
        EXPECT_GE(v, previous[col]) << "row " << r << " column " << col;
        previous[col] = v;
      }
      // N = i, F = i / (L + 1), Y = -ln(-ln F).
      const double F = static_cast<double>(r) / 301.0;
      // The row number serves as the rank because the speeds are sorted upwards. For r = 300, F is
      // 300/301 = 0.99667774 and Y about 5.7054. Dividing by L + 1 rather than L keeps F below 1,
      // where Y would be infinite.
      EXPECT_EQ(f[13], std::to_string(r));
      EXPECT_EQ(f[14], fmt::format("{:.8f}", F));
      EXPECT_EQ(f[15], fmt::format("{:.8f}", -std::log(-std::log(F))));
    }
    const std::vector<std::string> log = tg::split_lines(tt::read_file(stem + ".log"));
    // Ends the test on a different line count, because the loop uses the log's index on logKeys.
    ASSERT_EQ(log.size(), std::size(logKeys));
    for (std::size_t k = 0; k < log.size(); ++k) {
      // Blank lines need a comparison of their own: an empty prefix matches any line, so the
      // prefix test would accept text there.
      if (logKeys[k][0] == '\0')
        EXPECT_EQ(log[k], "");
      else
        EXPECT_EQ(log[k].rfind(logKeys[k], 0), 0u) << log[k];
    }
  }

  // GaleWsr reads the site values from this control file, so the summaries must have been filled
  // before it is written.
  ASSERT_TRUE(WriteGaleWsrControl(WsrParametersOf(c), folder + kGaleWsrControlName, summaries));
  const tt::RunResult wsr = RunEngine("GaleWsr", folder);
  ASSERT_EQ(wsr.exit_code, 0) << wsr.output;
  const std::string resultPath = folder + kWsrResultName;
  RecurrenceSettings settings;
  ASSERT_TRUE(ReadWsrResult(resultPath, settings));
  ASSERT_EQ(settings.rows.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // The result rows come in the order of the summaries, so one index serves both. Component 0
    // belongs to the "real" values and component 1 to the "flat" ones.
    const WsrResult& row = settings.rows[i];
    const YmaxQuantile& q = summaries[i].Data_index_0.front();
    // The engine computes in single precision.
    EXPECT_EQ(static_cast<float>(row.components[0].U), static_cast<float>(q.u_real));
    EXPECT_EQ(static_cast<float>(row.components[1].U), static_cast<float>(q.u_flat));
    EXPECT_EQ(row.components[0].N, summaries[i].N_real);
    EXPECT_EQ(row.components[1].N, summaries[i].N_flat);
    // EtV0 is the ratio of the two U_hat values, real over flat. EXPECT_DOUBLE_EQ leaves room for
    // rounding in the last digits of the division.
    EXPECT_DOUBLE_EQ(row.EtV0, row.components[0].U_hat / row.components[1].U_hat);
  }
  // The GUI's writer gives the engine's rows byte for byte.
  ASSERT_TRUE(WriteWsrUncertaintyTable(dir / "rewritten.dat", settings));
  // Keeps the data rows and drops blank lines and those starting with "!", so the headers of the
  // two files may differ.
  auto dataRows = [](const std::string& path) {
    std::vector<std::string> kept;
    for (const std::string& line : tg::split_lines(tt::read_file(path)))
      if (!line.empty() && line[0] != '!') kept.push_back(line);
    return kept;
  };
  const std::vector<std::string> engineRows = dataRows(resultPath);
  // Checked first, since two empty lists would also compare as equal.
  EXPECT_EQ(engineRows.size(), 3u);
  EXPECT_EQ(dataRows(dir / "rewritten.dat"), engineRows);
}

// The worked example of the recurrence engine: R 50, 1961-2007, sigma_p on,
// a site with N 47, Sigma_N 5, u 40 gives sigma_U 2.4553511, sigma_P
// 1.2408826, sigma_T 3.6962337 and U 43.6962357.
TEST(ChainOnEngines, GaleWsrOnAHandFilledSummary) {
  tt::TempDir dir;
  // The return period 50 and the years 1961-2007 of the worked example are not set here; they are
  // the defaults of the record.
  CalucWsrParameters p;
  p.is_Consider_SigmaP = true;
  YmaxSummary s;
  s.SiteName = "Site A";
  s.N_real = 47;
  s.Sigma_N_real = 5.0;
  // A new summary already has a first entry in Data_index_0, so it can be filled without adding
  // one.
  s.Data_index_0[0].u_real = 40.0;
  s.Data_index_0[0].theta = 135.0;
  ASSERT_TRUE(WriteGaleWsrControl(p, dir / "GaleWsr.tvi", {s}));
  const tt::RunResult r = RunEngine("GaleWsr", dir.path());
  ASSERT_EQ(r.exit_code, 0) << r.output;
  const std::vector<std::string> lines = tg::split_lines(tt::read_file(dir / "GaleWsr_result.dat"));
  ASSERT_FALSE(lines.empty());
  // The one site's row stands last, after the header lines.
  const std::string& row = lines.back();
  // 2.4553511 + 1.2408826 = 3.6962337, and with u = 40 that makes 43.6962337. The engine prints
  // 43.6962357 because single-precision numbers near 43 lie about 0.0000038 apart.
  for (const char* value : {"43.6962357", "40.0000000", "2.4553511", "1.2408826", "3.6962337"})
    EXPECT_NE(row.find(value), std::string::npos) << value << " in " << row;
}

// The bounds of &Part3_Parameters through the desktop check and through
// Gale3's reader and check: one verdict for each value. A lower limit of 0
// (what the option dialog saves for an empty entry) sets no limit.
TEST(ChainOnEngines, Gale3BoundsOneVerdict) {
  // Each ordinary comparison with NaN is false, so a check that merely asks whether a value is too
  // small or too large would let it pass. Both sides have to refuse it.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Values on either side of each bound: dp_min takes 99999 and refuses 1e5, ds_min takes 20000
  // and refuses 20001. Unlike the other three keys, ds_min does not accept 0.
  const struct {
    const char* key;
    double value;
    bool accepted;
  } cases[] = {
      {"dp_min", 0.0, true},     {"dp_min", 1e-5, true},    {"dp_min", 28.0, true},
      {"dp_min", 99999.0, true}, {"dp_min", 1e5, false},    {"dp_min", -1.0, false},
      {"dp_min", nan, false},    {"dp_min", 1e30, false},   {"rm_min", 0.0, true},
      {"rm_min", -8.3, false},   {"cc_min", 0.0, true},     {"cc_min", 3.6, true},
      {"cc_min", 1e6, false},    {"ds_min", 500.0, true},   {"ds_min", 20000.0, true},
      {"ds_min", 0.0, false},    {"ds_min", -500.0, false}, {"ds_min", 20001.0, false},
  };
  // The folder is shared by all rows, so after a refused value Gale3.tvi may still be that of an
  // earlier row. For this reason the file is read back only when the writer reported success.
  tt::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(fmt::format("{} = {}", c.key, c.value));
    CaseData k = testing::SampleChainCase(dir.path(), dir / "db/");
    // A std::string, so that == compares text and not pointers. The chain below yields the member
    // itself, which is then assigned. A key it does not know ends at ds_min, so a new key in the
    // table needs its own branch.
    const std::string key = c.key;
    (key == "dp_min"   ? k.dp_min
     : key == "rm_min" ? k.rm_min
     : key == "cc_min" ? k.cc_min
                       : k.ds_min) = c.value;
    std::optional<tg::Error> error;
    const bool written = WriteGale3Control(dir / "Gale3.tvi", k, ProjectData(), &error);
    EXPECT_EQ(written, c.accepted);
    if (!written) {
      ASSERT_TRUE(error.has_value());
      EXPECT_EQ(error->code(), tg::kErrorRead);
      EXPECT_NE(std::string(error->what()).find(c.key), std::string::npos) << error->what();
    }
    // Gale3 on the value as a control file gives it.
    tg::gale3::Part3Parameters p3;
    tg::LineReader reader;
    // The text is built here and not taken from the desktop writer, because the refused values
    // would never get into a file that way. fmt prints them as "nan" or "1e+30", and the
    // parameters not named keep the defaults of the record.
    reader.set_text(fmt::format("&Part3_Parameters\nSimu_year = 10\n{} = {}\n/\n", c.key, c.value),
                    "Gale3.tvi");
    // The engine can turn a value down in the reader or in the check after it. Either counts as a
    // refusal, so the test does not depend on which of the two notices it.
    bool engine = tg::read_control_group(reader, tg::gale3::part3_group_spec(p3),
                                         tg::GroupSearch::from_start) == 0;
    if (engine) {
      try {
        tg::gale3::check_part3_values(p3, "Gale3.tvi");
      } catch (const tg::Error&) {
        engine = false;
      }
    }
    EXPECT_EQ(engine, c.accepted);
    // What the desktop writes, Gale3 takes.
    if (written) {
      tg::gale3::Part3Parameters q;
      // Unlike the short text above, this is the complete group that the desktop wrote, so its
      // other values have to pass Gale3's check too.
      ReadGroup(dir / "Gale3.tvi", tg::gale3::part3_group_spec(q));
      EXPECT_NO_THROW(tg::gale3::check_part3_values(q, dir / "Gale3.tvi"));
    }
  }
}

// The site summaries through the desktop writer of GaleWsr.tvi and through
// GaleWsr: what the writer writes runs, and what GaleWsr would refuse is
// not written.
TEST(ChainOnEngines, GaleWsrControlOneVerdict) {
  // Each row alters one thing in the accepted worked example, so a refusal is due to that change.
  // Sample sizes end at 99999. With R = 2147483647, 1 - 1/R rounds to 1 in single precision, and
  // -ln(-ln(1 - 1/R)) is then no longer finite.
  const struct {
    const char* name;
    std::function<void(YmaxSummary&, CalucWsrParameters&)> set;
    bool accepted;
  } cases[] = {
      {"worked example", [](YmaxSummary&, CalucWsrParameters&) {}, true},
      {"one annual maximum", [](YmaxSummary& s, CalucWsrParameters&) { s.N_real = 1; }, true},
      {"no estimate in either component", [](YmaxSummary& s, CalucWsrParameters&) { s.N_real = 0; },
       true},
      {"longest sample", [](YmaxSummary& s, CalucWsrParameters&) { s.N_flat = 99999; }, true},
      {"sample beyond any simulation",
       [](YmaxSummary& s, CalucWsrParameters&) { s.N_real = 100000; }, false},
      {"negative sample size", [](YmaxSummary& s, CalucWsrParameters&) { s.N_real = -1; }, false},
      {"negative Sigma_N", [](YmaxSummary& s, CalucWsrParameters&) { s.Sigma_N_real = -5; }, false},
      {"negative u", [](YmaxSummary& s, CalucWsrParameters&) { s.Data_index_0[0].u_real = -50; },
       false},
      {"u beyond its field",
       [](YmaxSummary& s, CalucWsrParameters&) { s.Data_index_0[0].u_real = 1e300; }, false},
      {"direction beyond a turn",
       [](YmaxSummary& s, CalucWsrParameters&) { s.Data_index_0[0].theta = 400; }, false},
      {"return period without a finite variate",
       [](YmaxSummary&, CalucWsrParameters& p) { p.Recurrence_period = 2147483647; }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each row: the check on the file's existence would be misled by a
    // GaleWsr.tvi from an accepted row before.
    tt::TempDir dir;
    CalucWsrParameters p;
    p.is_Consider_SigmaP = true;
    YmaxSummary s;
    s.SiteName = "Site A";
    s.N_real = 47;
    s.Sigma_N_real = 5.0;
    s.Data_index_0[0].u_real = 40.0;
    s.Data_index_0[0].theta = 135.0;
    // Has to come after the assignments above, which would otherwise overwrite the change.
    c.set(s, p);
    std::optional<tg::Error> error;
    const bool written = WriteGaleWsrControl(p, dir / "GaleWsr.tvi", {s}, &error);
    EXPECT_EQ(written, c.accepted) << (error ? error->what() : "");
    // A refusal must leave no file at all, not a partly written one that GaleWsr could be started
    // on.
    EXPECT_EQ(tt::exists(dir / "GaleWsr.tvi"), written);
    if (written) {
      const tt::RunResult r = RunEngine("GaleWsr", dir.path());
      EXPECT_EQ(r.exit_code, 0) << r.output;
    } else {
      ASSERT_TRUE(error.has_value());
      EXPECT_EQ(error->code(), tg::kErrorRead);
    }
  }
  // No site: the header lines only.
  tt::TempDir dir;
  // An empty list of sites is not an error for the writer, and GaleWsr ends normally on it.
  ASSERT_TRUE(WriteGaleWsrControl(CalucWsrParameters(), dir / "GaleWsr.tvi", {}));
  EXPECT_EQ(RunEngine("GaleWsr", dir.path()).exit_code, 0);
  // The result then consists of its 7 header lines, with no data row after them.
  EXPECT_EQ(tg::split_lines(tt::read_file(dir / "GaleWsr_result.dat")).size(), 7u);
}

}  // namespace
}  // namespace tg::gui
