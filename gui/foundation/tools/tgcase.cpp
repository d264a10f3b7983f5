// tgcase: reads a case file, a design-site list or writes a roughness file
// through the GUI core, for scripts and checks.
//
//   tgcase case-file IN OUT [--table INI] [--offshore]
//   tgcase site-list IN OUT [--table INI]
//   tgcase roughness-file OUT Z0
//
// Exit 0 on success; 1 after printing the coded error (or the usage).
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "common/error.h"
#include "gui/foundation/core/case_file.h"
#include "gui/foundation/core/design_site_list.h"
#include "gui/foundation/core/roughness_table.h"

namespace {

constexpr const char* kUsage =
    "usage: tgcase case-file IN OUT [--table INI] [--offshore]\n"
    "       tgcase site-list IN OUT [--table INI]\n"
    "       tgcase roughness-file OUT Z0\n";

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

  if (command != "case-file" && command != "site-list") return Usage();
  const Options o = ParseOptions(argc, argv, command == "case-file");
  if (!o.valid) return Usage();
  std::vector<tg::gui::RoughnessClass> table;
  if (!o.table.empty() && !tg::gui::ReadRoughnessTable(o.table, table, &error))
    return Report(error);

  tg::gui::CaseData c;
  if (command == "case-file") {
    if (!tg::gui::ReadCaseFile(o.positional[0], c, table, &error)) return Report(error);
    const int kind = o.offshore ? tg::gui::kOffshoreCase : 0;
    return tg::gui::WriteCaseFile(o.positional[1], c, kind, &error) ? 0 : Report(error);
  }
  if (!tg::gui::ReadDesignSiteList(o.positional[0], table, c, &error)) return Report(error);
  return tg::gui::WriteDesignSiteList(o.positional[1], c, &error) ? 0 : Report(error);
}
