// tgcase: reads a case file, a design-site list or writes a roughness file
// through the GUI core, for scripts and checks.
//
//   tgcase case-file IN OUT [--table INI] [--offshore]
//   tgcase site-list IN OUT [--table INI]
//   tgcase roughness-file OUT Z0
//   tgcase write-controls CASEFOLDER [--requests MASK] [--table INI]
//   tgcase write-controls PROJECT.tgp [--case NAME] [--years N] [--requests MASK] [--table INI]
//   tgcase results-exist CASEFOLDER MASK [--table INI]
//   tgcase open-save PROJECT.tgp [--table INI]
//   tgcase wsr-control PROJECT.tgp [--case NAME] [--period R] [--years N] [--table INI]
//   tgcase convert PROJECT.tgp [--case NAME] [--period R] [--years N] [--table INI]
//   tgcase delete-results PROJECT.tgp [--case NAME] [--table INI]
//   tgcase drawdata KIND IN... OUT (see tgcase_drawdata.cpp)
//
// A case folder loads as a project open loads each case: the case file, what
// it names, then the control files in the folder. write-controls on a project
// opens it and writes the control files of every typhoon case (or of the one
// named), the simulation length set to N years first. open-save opens a
// project and saves it in place. wsr-control summarizes the annual maxima of
// every design site of each typhoon case (or of the one named) and writes the
// case's GaleWsr control file, R replacing the case's recurrence period and N
// its simulation length (as write-controls --years, which does not save the
// case file, wrote it into Gale5.tvi). convert, with the same options, turns
// the results of each typhoon case (or of the one named) into its drawing
// data, as a run does after the engines and GaleWsr. delete-results removes
// the results of each typhoon case (or of the one named) as the program's Run
// command does before the engines start (Gale2's outputs stay). MASK is decimal or
// 0x-hexadecimal (write-controls: 0x1f by default). Exit 0 on success; 1 after printing the coded
// error (or the usage). results-exist exits 0 when every check passes, 1 when one fails, 2 when the
// case cannot be read or the arguments are wrong.
#include <charconv>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "common/error.h"
#include "common/paths.h"
#include "common/text.h"
#include "gui/foundation/core/chain/chain_control_files.h"
#include "gui/foundation/core/drawdata/result_conversion.h"
#include "gui/foundation/core/kit/paths.h"
#include "gui/foundation/core/kit/ui_service.h"
#include "gui/foundation/core/model/case_checks.h"
#include "gui/foundation/core/model/roughness_table.h"
#include "gui/foundation/core/project/case_file.h"
#include "gui/foundation/core/project/case_folder_loading.h"
#include "gui/foundation/core/project/case_folders.h"
#include "gui/foundation/core/project/case_results_cleanup.h"
#include "gui/foundation/core/project/design_site_list.h"
#include "gui/foundation/core/project/project_file.h"
#include "gui/foundation/core/results/wsr_result_file.h"
#include "gui/foundation/core/results/ymax_summary.h"
#include "gui/foundation/tools/tgcase_drawdata.h"

namespace {

constexpr const char* kUsage =
    "usage: tgcase case-file IN OUT [--table INI] [--offshore]\n"
    "       tgcase site-list IN OUT [--table INI]\n"
    "       tgcase roughness-file OUT Z0\n"
    "       tgcase write-controls CASEFOLDER [--requests MASK] [--table INI]\n"
    "       tgcase write-controls PROJECT.tgp [--case NAME] [--years N] [--requests MASK]"
    " [--table INI]\n"
    "       tgcase results-exist CASEFOLDER MASK [--table INI]\n"
    "       tgcase open-save PROJECT.tgp [--table INI]\n"
    "       tgcase wsr-control PROJECT.tgp [--case NAME] [--period R] [--years N]"
    " [--table INI]\n"
    "       tgcase convert PROJECT.tgp [--case NAME] [--period R] [--years N]"
    " [--table INI]\n"
    "       tgcase delete-results PROJECT.tgp [--case NAME] [--table INI]\n"
    "       tgcase drawdata KIND IN... OUT\n";

int Usage() {
  fmt::print(stderr, "{}", kUsage);
  return 1;
}

int Report(const std::optional<tg::Error>& error) {
  fmt::print(stderr, "{}\n", error ? error->what() : "error!!");
  return 1;
}

struct Options {
  std::vector<std::string> positional;
  std::string table;
  bool offshore = false;
  bool valid = true;
};

Options ParseOptions(int argc, char** argv, bool allowOffshore) {
  Options o;
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--table" && i + 1 < argc) {
      o.table = argv[++i];
    } else if (a == "--offshore" && allowOffshore) {
      o.offshore = true;
    } else if (a.rfind("--", 0) == 0) {
      o.valid = false;
    } else {
      o.positional.push_back(a);
    }
  }
  if (o.positional.size() != 2) o.valid = false;
  return o;
}

// Messages go to the standard error; no dialog is ever answered.
class ConsoleUiService : public tg::gui::UiService {
 public:
  tg::gui::MessageAnswer ShowMessage(const std::string& text, tg::gui::MessageButtons,
                                     tg::gui::MessageIcon) override {
    fmt::print(stderr, "{}\n", text);
    return tg::gui::MessageAnswer::Ok;
  }
  std::optional<std::string> ShowFileDialog(const tg::gui::FileDialogRequest&) override {
    return std::nullopt;
  }
  std::optional<std::string> BrowseForFolder(const std::string&, const std::string&) override {
    return std::nullopt;
  }
  void SetClipboardText(const std::string&) override {}
  std::string ClipboardText() override { return {}; }
  void BeginWaitCursor() override {}
  void EndWaitCursor() override {}
  std::string DocumentsFolder() override { return {}; }
};

// What the readers noted (which source a setting was kept from, a value read
// leniently), one line each on standard error.
void PrintNotes(const tg::gui::ReadNotes& notes) {
  for (const std::string& note : notes) fmt::print(stderr, "{}\n", note);
}

// Prints what loading a case told (LoadNotes) and, for a case that could not
// be read, its error; false for such a case.
bool CheckLoadedCase(const tg::gui::CaseData& c) {
  PrintNotes(c.LoadNotes);
  if (tg::gui::IsCaseReadable(c)) return true;
  Report(c.ReadError);
  return false;
}

// False, after printing the error of the first case that could not be read.
bool CheckLoadedProject(const tg::gui::ProjectData& project) {
  for (const auto* cases : {&project.TyphoonCases, &project.OffshoreCases})
    for (const tg::gui::CaseData& c : *cases)
      if (!CheckLoadedCase(c)) return false;
  return true;
}

// A bit mask, decimal or with "0x" hexadecimal.
std::optional<int> ParseMask(const std::string& text) {
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const char* first = text.data() + (hex ? 2 : 0);
  const char* last = text.data() + text.size();
  int mask = 0;
  const auto [end, ec] = std::from_chars(first, last, mask, hex ? 16 : 10);
  if (ec != std::errc() || end != last || first == last || mask < 0) return std::nullopt;
  return mask;
}

// The case of a case folder, loaded as a project open loads it.
bool LoadCase(const std::string& folder, const std::vector<tg::gui::RoughnessClass>& table,
              tg::gui::CaseData& c, std::optional<tg::Error>& error) {
  if (!tg::file_exists(folder + tg::gui::kCaseFileName)) {
    tg::gui::FailOpen(&error, folder + tg::gui::kCaseFileName);
    return false;
  }
  c.CaseName = tg::file_name_of(folder.substr(0, folder.size() - 1));
  // What the control files keep is among the case's load notes.
  tg::gui::ReadCaseFolder(folder, c, tg::gui::kTyphoonCaseKind, table);
  for (const std::string& note : c.LoadNotes) fmt::print(stderr, "{}\n", note);
  if (!tg::gui::IsCaseReadable(c)) {
    error = c.ReadError;
    return false;
  }
  return true;
}

// A whole number from an option.
std::optional<int> ParseCount(const std::string& text) {
  int n = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return n;
}

bool IsProjectFile(const std::string& path) {
  const std::string name = tg::file_name_of(path);
  return name.size() > 4 &&
         tg::iequals(name.substr(name.size() - 4), tg::gui::kProjectFileExtension);
}

// write-controls on a project: every typhoon case, or the one named.
int WriteProjectControls(const std::string& path, const std::string& caseName,
                         std::optional<int> years, int mask,
                         const std::vector<tg::gui::RoughnessClass>& table) {
  std::optional<tg::Error> error;
  tg::gui::ProjectData project;
  tg::gui::ProjectSettings settings;
  // Each case's load notes (CheckLoadedCase) say what its control files kept.
  if (!tg::gui::OpenProject(path, project, settings, table, &error)) return Report(error);
  bool found = caseName.empty();
  ConsoleUiService ui;
  for (tg::gui::CaseData& c : project.TyphoonCases) {
    if (!caseName.empty() && c.CaseName != caseName) continue;
    found = true;
    if (!CheckLoadedCase(c)) return 1;
    if (years) c.L = *years;
    // The case as it will be written keeps the case's rule.
    if (!tg::gui::CheckCase(c, path, &error)) return Report(error);
    if (!tg::gui::CreateCaseFolders(c, project, mask, ui)) return 1;
  }
  if (!found) {
    fmt::print(stderr, "{}\n",
               tg::error_stop_message(tg::kErrorNotFound, 0,
                                      path + ": no typhoon case named '" + caseName + "'"));
    return 1;
  }
  return 0;
}

// write-controls and results-exist.
int CaseFolderCommand(const std::string& command, int argc, char** argv) {
  const bool write = command == "write-controls";
  const int usageExit = write ? 1 : 2;
  std::vector<std::string> positional;
  std::string table;
  std::optional<int> mask =
      write ? std::optional<int>(tg::gui::kCreateChainControls) : std::nullopt;
  std::string caseName;
  std::optional<int> years;
  bool projectOptions = false;
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--table" && i + 1 < argc) {
      table = argv[++i];
    } else if (write && a == "--case" && i + 1 < argc) {
      caseName = argv[++i];
      projectOptions = true;
    } else if (write && a == "--years" && i + 1 < argc) {
      years = ParseCount(argv[++i]);
      projectOptions = true;
      if (!years || !tg::gui::kSimulationLengthLimits.Holds(*years)) {
        Usage();
        return usageExit;
      }
    } else if (write && a == "--requests" && i + 1 < argc) {
      if (!(mask = ParseMask(argv[++i]))) {
        Usage();
        return usageExit;
      }
    } else if (a.rfind("--", 0) == 0) {
      Usage();
      return usageExit;
    } else {
      positional.push_back(a);
    }
  }
  if (!write && positional.size() == 2) mask = ParseMask(positional[1]);
  if (positional.size() != (write ? 1u : 2u) || !mask) {
    Usage();
    return usageExit;
  }

  std::optional<tg::Error> error;
  std::vector<tg::gui::RoughnessClass> classes;
  if (!table.empty() && !tg::gui::ReadRoughnessTable(table, classes, &error)) {
    Report(error);
    return usageExit;
  }
  if (write && IsProjectFile(positional[0]))
    return WriteProjectControls(positional[0], caseName, years, *mask, classes);
  if (projectOptions) {
    Usage();
    return usageExit;
  }
  // "." and "./" (a run in the case folder) name the folder itself.
  const std::string folder = tg::with_trailing_slash(tg::gui::GetShortFullPath(positional[0]));
  tg::gui::CaseData c;
  if (!LoadCase(folder, classes, c, error)) {
    Report(error);
    return usageExit;
  }
  if (write) {
    ConsoleUiService ui;
    const tg::gui::ProjectData project;
    return tg::gui::CreateCaseFoldersIn(folder, c, project, *mask, ui) ? 0 : 1;
  }
  return tg::gui::CaseResultsExistIn(folder, c, *mask) ? 0 : 1;
}

// The work of a project command on one typhoon case in `root`; false after
// setting `error`.
using CaseAction = std::function<bool(const tg::gui::CaseData& c, const std::string& root,
                                      std::optional<tg::Error>& error)>;

// wsr-control and convert: `action` on every typhoon case of a project, or on
// the one named, R and N replacing the case's recurrence period and
// simulation length.
int ProjectCasesCommand(int argc, char** argv, const CaseAction& action) {
  std::string path, caseName, table;
  std::optional<int> period, years;
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--table" && i + 1 < argc) {
      table = argv[++i];
    } else if (a == "--case" && i + 1 < argc) {
      caseName = argv[++i];
    } else if (a == "--period" && i + 1 < argc) {
      period = ParseCount(argv[++i]);
      // R = 1 has no finite quantile. R may pass N: the summary then takes
      // the table's last row, as for a short test run.
      if (!period || !tg::gui::kRecurrencePeriodLimits.Holds(*period)) return Usage();
    } else if (a == "--years" && i + 1 < argc) {
      years = ParseCount(argv[++i]);
      if (!years || !tg::gui::kSimulationLengthLimits.Holds(*years)) return Usage();
    } else if (a.rfind("--", 0) == 0 || !path.empty()) {
      return Usage();
    } else {
      path = a;
    }
  }
  if (path.empty()) return Usage();
  std::optional<tg::Error> error;
  std::vector<tg::gui::RoughnessClass> classes;
  if (!table.empty() && !tg::gui::ReadRoughnessTable(table, classes, &error)) return Report(error);
  tg::gui::ProjectData project;
  tg::gui::ProjectSettings settings;
  tg::gui::ReadNotes notes;
  if (!tg::gui::OpenProject(path, project, settings, classes, &error, &notes)) return Report(error);
  PrintNotes(notes);
  const std::string root = tg::gui::GetTyphoonCaseRoot(&project);
  bool found = caseName.empty();
  for (tg::gui::CaseData& c : project.TyphoonCases) {
    if (!caseName.empty() && c.CaseName != caseName) continue;
    found = true;
    if (!CheckLoadedCase(c)) return 1;
    if (!tg::is_safe_name_part(c.CaseName)) {
      fmt::print(stderr, "{}\n",
                 tg::error_stop_message(tg::kErrorNotFound, 0,
                                        "case '" + c.CaseName + "' cannot name a folder"));
      return 1;
    }
    if (period) c.Recurrence_period = *period;
    if (years) c.L = *years;
    if (!action(c, root, error)) return Report(error);
  }
  if (!found) {
    fmt::print(stderr, "{}\n",
               tg::error_stop_message(tg::kErrorNotFound, 0,
                                      path + ": no typhoon case named '" + caseName + "'"));
    return 1;
  }
  return 0;
}

// wsr-control: the site summaries and the case's GaleWsr.tvi.
bool WriteWsrControl(const tg::gui::CaseData& c, const std::string& root,
                     std::optional<tg::Error>& error) {
  std::vector<tg::gui::YmaxSummary> summaries;
  std::vector<tg::gui::YmaxResult> results;
  // A table that cannot be summarised leaves the earlier GaleWsr.tvi as it was.
  if (!tg::gui::SummarizeYmaxResults(root, summaries, results, c, &error)) return false;
  const tg::gui::CalucWsrParameters p = tg::gui::WsrParametersOf(c);
  const std::string out =
      tg::with_trailing_slash(root) + c.CaseName + "/" + tg::gui::kGaleWsrControlName;
  return tg::gui::WriteGaleWsrControl(p, out, summaries, &error);
}

// convert: the case's drawing data, as a run leaves it after GaleWsr.
bool ConvertResults(const tg::gui::CaseData& c, const std::string& root,
                    std::optional<tg::Error>& error) {
  std::vector<tg::gui::YmaxSummary> summaries;
  std::vector<tg::gui::YmaxResult> results;
  // Every input is read before anything is written: a damaged recurrence
  // result stops the conversion here, as the engines' files do below.
  tg::gui::RecurrenceSettings wsr;
  std::optional<tg::Error> refused;
  const std::string wsrPath = tg::with_trailing_slash(root) + c.CaseName + "/" +
                              tg::gui::kWsrResultName;
  if (tg::gui::PassOnDamage(tg::gui::ReadWsrResult(tg::find_path(wsrPath), wsr, &refused), refused,
                            &error))
    return false;
  if (!tg::gui::ConvertCaseResults(root, c, summaries, results, &error)) return false;
  return tg::gui::ConvertWsrResults(c, root, results, &error);
}

// delete-results: the clean-up of the Run command; a site whose label cannot
// name a file keeps its results, and is named.
bool DeleteResults(const tg::gui::CaseData& c, const std::string& root, std::optional<tg::Error>&) {
  const std::string folder = tg::with_trailing_slash(root) + c.CaseName + "/";
  for (const std::string& label : tg::gui::DeleteCaseResults(folder, c))
    fmt::print(stderr,
               "case '{}': the results of site '{}' were kept: the label cannot name a file\n",
               c.CaseName, label);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  std::optional<tg::Error> error;

  if (command == "roughness-file") {
    if (argc != 4) return Usage();
    const std::string text = argv[3];
    double z0 = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), z0);
    if (ec != std::errc() || end != text.data() + text.size()) {
      fmt::print(stderr, "{}\n",
                 tg::error_stop_message(tg::kErrorRead, 0, "Z0 '" + text + "' is not a number"));
      return 1;
    }
    return tg::gui::WriteUniformRoughnessFile(argv[2], z0, &error) ? 0 : Report(error);
  }

  if (command == "write-controls" || command == "results-exist")
    return CaseFolderCommand(command, argc, argv);
  if (command == "wsr-control") return ProjectCasesCommand(argc, argv, WriteWsrControl);
  if (command == "convert") return ProjectCasesCommand(argc, argv, ConvertResults);
  if (command == "delete-results") return ProjectCasesCommand(argc, argv, DeleteResults);
  if (command == "drawdata") return DrawDataCommand(argc, argv);
  if (command == "open-save") {
    Options o = ParseOptions(argc, argv, false);
    if (o.positional.size() != 1 || argc != 3 + (o.table.empty() ? 0 : 2)) return Usage();
    std::vector<tg::gui::RoughnessClass> table;
    if (!o.table.empty() && !tg::gui::ReadRoughnessTable(o.table, table, &error))
      return Report(error);
    tg::gui::ProjectData project;
    tg::gui::ProjectSettings settings;
    tg::gui::ReadNotes notes;
    if (!tg::gui::OpenProject(o.positional[0], project, settings, table, &error, &notes))
      return Report(error);
    PrintNotes(notes);
    // Nothing is written while a case could not be read.
    if (!CheckLoadedProject(project)) return 1;
    return tg::gui::SaveProject(project, o.positional[0], settings, &error) ? 0 : Report(error);
  }
  if (command != "case-file" && command != "site-list") return Usage();
  const Options o = ParseOptions(argc, argv, command == "case-file");
  if (!o.valid) return Usage();
  if (OutputNamedLikeInput({o.positional[0], o.table}, o.positional[1])) return 1;
  std::vector<tg::gui::RoughnessClass> table;
  if (!o.table.empty() && !tg::gui::ReadRoughnessTable(o.table, table, &error))
    return Report(error);

  tg::gui::CaseData c;
  if (command == "case-file") {
    if (!tg::gui::ReadCaseFile(o.positional[0], c, table, &error)) return Report(error);
    PrintNotes(c.LoadNotes);
    const int kind = o.offshore ? tg::gui::kOffshoreCase : 0;
    return tg::gui::WriteCaseFile(o.positional[1], c, kind, &error) ? 0 : Report(error);
  }
  if (!tg::gui::ReadDesignSiteList(o.positional[0], table, c, &error)) return Report(error);
  PrintNotes(c.LoadNotes);
  return tg::gui::WriteDesignSiteList(o.positional[1], c, &error) ? 0 : Report(error);
}
