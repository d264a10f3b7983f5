// One verdict for a case value wherever it enters: the case edit form (with
// the check Save runs before it writes), the project open reading the case
// folder, the control writers, tgcase, the annual-maximum summary and the
// engine that reads the value from its control file. Each row gives one
// field at a bound or just past it; every entry point that carries the field
// must accept it or refuse it as the row says.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "common/control_group.h"
#include "common/error.h"
#include "common/testkit/testkit.h"
#include "gale3/driver.h"
#include "gale3/part3_parameters.h"
#include "gale5/input_checks.h"
#include "gale5/part5_parameters.h"
#include "galeground/vground_parameters.h"
#include "galewsr/wsr_control_group.h"
#include "galewsr/recurrence_uncertainty.h"
#include "gui/foundation/core/chain/chain_control_files.h"
#include "gui/foundation/core/chain/tests/sample_chain_case.h"
#include "gui/foundation/core/kit/scripted_ui_service.h"
#include "gui/foundation/core/model/case_checks.h"
#include "gui/foundation/core/project/case_file.h"
#include "gui/foundation/core/project/case_folder_loading.h"
#include "gui/foundation/core/project/case_folders.h"
#include "gui/foundation/core/project/design_site_list.h"
#include "gui/foundation/core/results/ymax_summary.h"
#include "gui/talvengale/cases/core/case_edit.h"

namespace tg::cases {
namespace {

namespace fs = std::filesystem;
namespace tt = tg::testing;
using tg::gui::CaseData;

constexpr const char* kSiteList = "sites.txt";

// One key of one file of the case folder set to the row's text.
struct Patch {
  const char* file;
  const char* key;
  std::string text;
};

// The engine that reads the field, on the control file as patched.
enum class Engine { None, Gale3, Gale5, GaleGround, GaleWsr };

struct Row {
  std::string what;
  std::function<void(CaseData&)> set;
  std::vector<Patch> patches;
  Engine engine;
  bool summary;  // the summary reads the field (L, Recurrence_period)
  bool accepted;
};

// Sets `key = ...` (to the end of its value, before a tab comment) in `path`.
void PatchFile(const std::string& path, const std::string& key, const std::string& text) {
  std::string body = tt::read_file(path);
  const std::regex line("(^|\\n)(" + std::regex_replace(key, std::regex(R"([().])"), R"(\$&)") +
                        R"() = [^\t\n]*)");
  ASSERT_TRUE(std::regex_search(body, line)) << key << " in " << path;
  body = std::regex_replace(body, line, "$1" + key + " = " + text,
                            std::regex_constants::format_first_only);
  tt::write_file(path, body);
}

// A control group read as the engine reads it, then the engine's own check.
template <typename Check>
bool EngineTakes(const std::string& path, const tg::GroupSpec& spec, Check check) {
  tg::LineReader reader;
  if (!reader.open(path)) return false;
  if (tg::read_control_group(reader, spec, tg::GroupSearch::from_start) != 0) return false;
  try {
    check();
  } catch (const tg::Error&) {
    return false;
  }
  return true;
}

bool EngineVerdict(Engine engine, const std::string& folder, const CaseData& c) {
  switch (engine) {
    case Engine::Gale3: {
      tg::gale3::Part3Parameters p;
      const std::string path = folder + "Gale3.tvi";
      return EngineTakes(path, tg::gale3::part3_group_spec(p),
                         [&] { tg::gale3::check_part3_values(p, path); });
    }
    case Engine::Gale5: {
      tg::gale5::Gale5Run run;
      run.control_file = folder + "Gale5.tvi";
      return EngineTakes(run.control_file, tg::gale5::part5_group_spec(run.p),
                         [&] { tg::gale5::check_driver_values(run); });
    }
    case Engine::GaleGround: {
      tg::galeground::VgroundParameters p;
      const std::string path = folder + "GaleGround.tvi";
      return EngineTakes(path, tg::galeground::vground_group_spec(p),
                         [&] { tg::galeground::check_vground_parameters(p, path); });
    }
    case Engine::GaleWsr: {
      // The case's settings with one site, as GaleWsr.tvi carries them.
      const std::string path = folder + "GaleWsr.tvi";
      tt::write_file(path, fmt::format("&CalucWSR_Parameters\nResultPath = './'\n"
                                       "TDB_period = 47\nRecurrence_period = {}\n"
                                       "is_Consider_SigmaP = .true.\nGammaE = 0.5772156649\n"
                                       "tu_site_num = 1\ntu_site(1).label = 'SiteA'\n"
                                       "tu_site(1).component(1).N = 47\n"
                                       "tu_site(1).component(1).Sigma_N = 5.0\n"
                                       "tu_site(1).component(1).u = 40.0\n"
                                       "tu_site(1).component(1).theta_d = 135.0\n/\n",
                                       c.Recurrence_period));
      auto p = std::make_unique<tg::galewsr::CalucwsrParameters>();
      return EngineTakes(path, tg::galewsr::calucwsr_group_spec(*p),
                         [&] { tg::galewsr::result_text(*p, path); });
    }
    case Engine::None:
      break;
  }
  return false;
}

// The rows: each field at its bounds and just past them. The sample case
// runs 10000 years with a recurrence period of 50.
std::vector<Row> Rows() {
  std::vector<Row> rows;
  const auto add = [&](std::string what, std::function<void(CaseData&)> set,
                       std::vector<Patch> patches, Engine engine, bool summary, bool accepted) {
    rows.push_back(
        {std::move(what), std::move(set), std::move(patches), engine, summary, accepted});
  };
  // L: R must fit in it, so the shortest case runs 2 years with R = 2.
  for (const auto& [l, r, ok] :
       {std::tuple{2, 2, true}, {0, 50, false}, {99999, 50, true}, {100000, 50, false}}) {
    add(
        fmt::format("L = {} (R = {})", l, r),
        [l = l, r = r](CaseData& c) {
          c.L = l;
          c.Recurrence_period = r;
        },
        {{"Gale3.tvi", "Simu_year", std::to_string(l)},
         {"CaseData.tvi", "Recurrence_period", std::to_string(r)}},
        Engine::Gale3, true, ok);
  }
  // R: one year has no quantile; a case keeps R <= L. GaleWsr and the
  // summary are given R and a run's output, not the case's L: they carry
  // no verdict on the last row.
  for (const auto& [r, withL, ok] : {std::tuple{2, false, true},
                                     {1, false, false},
                                     {10000, false, true},
                                     {10001, true, false}}) {
    add(
        fmt::format("Recurrence_period = {}", r), [r = r](CaseData& c) { c.Recurrence_period = r; },
        {{"CaseData.tvi", "Recurrence_period", std::to_string(r)}},
        withL ? Engine::None : Engine::GaleWsr, !withL, ok);
  }
  for (const auto& [h, ok] : {std::pair{0.0, true}, {999.99, true}, {1000.0, false}}) {
    add(
        fmt::format("Height = {}", h), [h = h](CaseData& c) { c.Height = h; },
        {{"CaseData.tvi", "Height", fmt::format("{}", h)},
         {"GaleGround.tvi", "oz", fmt::format("{}", h)}},
        Engine::GaleGround, false, ok);
  }
  for (const auto& [z, ok] :
       {std::pair{0.0001, true}, {0.0, false}, {99.99, true}, {100.0, false}}) {
    add(
        fmt::format("Z0 = {}", z), [z = z](CaseData& c) { c.Z0 = z; },
        {{"CaseData.tvi", "Z0", fmt::format("{}", z)},
         {"Gale5.tvi", "Site(1).z0", fmt::format("{}", z)}},
        Engine::Gale5, false, ok);
  }
  for (const auto& [h, ok] :
       {std::pair{0.001, true}, {0.0, false}, {999.999, true}, {1000.0, false}}) {
    add(
        fmt::format("design site height = {}", h), [h = h](CaseData& c) { c.Sites[0].Height = h; },
        {{kSiteList, "Site(1).Height", fmt::format("{}", h)},
         {"Gale5.tvi", "Site(1).height", fmt::format("{}", h)}},
        Engine::Gale5, false, ok);
  }
  for (const auto& [r, ok] :
       {std::pair{0.01, true}, {0.0, false}, {20000.0, true}, {20000.5, false}}) {
    add(
        fmt::format("rsim = {}", r), [r = r](CaseData& c) { c.rsim = r; },
        {{"Gale2.tvi", "rsim", fmt::format("{}", r)}, {"Gale5.tvi", "dsmax", fmt::format("{}", r)}},
        Engine::Gale5, false, ok);
  }
  for (const auto& [s, ok] :
       {std::pair{0.0, true}, {-0.01, false}, {99.99, true}, {100.0, false}}) {
    add(
        fmt::format("sigma_speed = {}", s), [s = s](CaseData& c) { c.sigma_speed = s; },
        {{"Gale5.tvi", "Site(1).sigma_speed", fmt::format("{}", s)}}, Engine::Gale5, false, ok);
  }
  for (const auto& [s, ok] : {std::pair{1.0, true}, {1.01, false}, {-0.01, false}}) {
    add(
        fmt::format("sigma_ratio = {}", s), [s = s](CaseData& c) { c.sigma_ratio = s; },
        {{"Gale5.tvi", "Site(1).sigma_ratio", fmt::format("{}", s)}}, Engine::Gale5, false, ok);
  }
  for (const auto& [d, ok] : {std::pair{20000.0, true}, {20001.0, false}, {0.0, false}}) {
    add(
        fmt::format("ds_min = {}", d), [d = d](CaseData& c) { c.ds_min = d; },
        {{"Gale3.tvi", "ds_min", fmt::format("{}", d)}}, Engine::Gale3, false, ok);
  }
  for (const auto& [d, ok] :
       {std::pair{0.0, true}, {-1.0, false}, {99999.0, true}, {100000.0, false}}) {
    add(
        fmt::format("dp_min = {}", d), [d = d](CaseData& c) { c.dp_min = d; },
        {{"Gale3.tvi", "dp_min", fmt::format("{}", d)}}, Engine::Gale3, false, ok);
  }
  // The base point goes to the station file, which no engine checks alone.
  for (const auto& [deg, min, ok] : {std::tuple{90.0, 0.0, true}, {90.0, 30.0, false}}) {
    add(
        fmt::format("base latitude = {} {}", deg, min),
        [deg = deg, min = min](CaseData& c) {
          c.BaseSite.LatDeg = deg;
          c.BaseSite.LatMin = min;
          c.BaseSite.LatSec = 0.0;
          tg::gui::DeriveBasePoint(c.BaseSite);
        },
        {{"CaseData.tvi", "Base_Latitude", fmt::format("{} {} 0", deg, min)}}, Engine::None, false,
        ok);
  }
  return rows;
}

// The case as the dialog's controls show it.
CaseEditForm FormOf(const CaseData& c) {
  CaseEditForm form;
  form.name = c.CaseName;
  const std::vector<std::string> position = PositionFieldTexts(c.BaseSite);
  for (std::size_t i = 0; i < 6; ++i) form.position[i] = position[i];
  form.simulationLength = std::to_string(c.L);
  form.recurrence = std::to_string(c.Recurrence_period);
  form.correlation = c.Generation_that_considers_correlating;
  form.modify = c.Modify;
  form.averaging = c.Averaging_time_modification;
  return form;
}

TEST(CaseVerdicts, EveryEntryPointGivesOneVerdict) {
  tt::TempDir dir;
  const std::string db = dir / "db/";
  fs::create_directories(db);
  tt::write_file(dir / "db.info", "");
  tg::gui::ProjectData project;
  project.Folder = dir.path();
  // The writers' refusals are shown; the verdict is their answer.
  tg::gui::ScriptedUiService ui;
  ui.SetUnexpectedCallHandler([](const std::string&) {});
  int index = 0;
  for (const Row& row : Rows()) {
    SCOPED_TRACE(row.what);
    const std::string folder = dir / fmt::format("r{}/case/", index++);
    fs::create_directories(folder);
    const CaseData base = tg::gui::testing::SampleChainCase(folder, db);
    CaseData c = base;
    row.set(c);

    // The form, then the check Save runs before it writes.
    {
      CaseData edited = c;
      edited.DB_information_file = dir / "db.info";
      edited.DesignSite_list_file = dir / "db.info";
      // Save takes the sigmas from the averaging switch; the form keeps them.
      const bool form = !CheckCaseForm(FormOf(edited), edited, {}, true).has_value();
      edited.sigma_speed = c.sigma_speed;
      edited.sigma_ratio = c.sigma_ratio;
      EXPECT_EQ(form && tg::gui::CheckCase(edited, folder, nullptr), row.accepted) << "form";
    }

    // The control writers, on a folder of their own.
    const std::string written = dir / fmt::format("w{}/case/", index);
    fs::create_directories(written);
    EXPECT_EQ(tg::gui::CreateCaseFoldersIn(written, c, project, tg::gui::kCreateChainControls, ui),
              row.accepted)
        << "control writer";

    // The case folder of the sample case, then the row's values in its files.
    CaseData stored = base;
    stored.DesignSite_list_file = folder + kSiteList;
    ASSERT_TRUE(tg::gui::WriteDesignSiteList(stored.DesignSite_list_file, stored));
    ASSERT_TRUE(tg::gui::WriteCaseFile(folder + tg::gui::kCaseFileName, stored, 0));
    ASSERT_TRUE(
        tg::gui::CreateCaseFoldersIn(folder, stored, project, tg::gui::kCreateChainControls, ui));
    for (const Patch& p : row.patches) PatchFile(folder + p.file, p.key, p.text);

    if (row.engine != Engine::None)
      EXPECT_EQ(EngineVerdict(row.engine, folder, c), row.accepted) << "engine";

    CaseData read;
    read.CaseName = "case";
    tg::gui::ReadCaseFolder(folder, read, tg::gui::kTyphoonCaseKind, {});
    EXPECT_EQ(tg::gui::IsCaseReadable(read), row.accepted)
        << "case reader: " << (read.ReadError ? read.ReadError->what() : "");

    const tt::RunResult tool = tt::run_program(TGCASE_PATH, {"write-controls", folder}, folder);
    EXPECT_EQ(tool.exit_code == 0, row.accepted) << "tgcase: " << tool.output;

    if (row.summary) {
      CaseData noSites = c;
      noSites.Sites.clear();
      std::vector<tg::gui::YmaxSummary> summaries;
      std::vector<tg::gui::YmaxResult> results;
      fs::create_directories(dir / "EtV/case");
      EXPECT_EQ(tg::gui::SummarizeYmaxResults(dir / "EtV", summaries, results, noSites),
                row.accepted)
          << "summary";
    }
  }
}

}  // namespace
}  // namespace tg::cases
