// tgcase drawdata KIND IN... OUT
//
//   samples-obs CORREL OUT            observed samples -> Correl_E layout
//   samples-sim SAMPLES OUT           simulated samples (theta x 100, dmin x 400)
//   incidence Y2OUT FIRST LAST OUT    typhoons per year of the period
//   odm NONODMPARA OC OUT             non-ODM parameters and occurrence rate
//   anmax ANMAX OUT                   historical annual maxima
//
// Input names are looked up without regard to case, as the engines spell
// their folders two ways. Exit 0 on success; 1 after printing the coded
// error or the usage.
#include "gui/foundation/tools/tgcase_drawdata.h"

#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "common/error.h"
#include "common/file_identity.h"
#include "common/paths.h"
#include "gui/foundation/core/drawdata/typhoon_drawdata.h"
#include "gui/foundation/core/drawdata/wind_speed_drawdata.h"
#include "gui/foundation/core/results/tc_result_readers.h"
#include "gui/foundation/core/results/ymax_summary.h"

namespace {

constexpr const char* kDrawdataUsage =
    "usage: tgcase drawdata samples-obs CORREL OUT\n"
    "       tgcase drawdata samples-sim SAMPLES OUT\n"
    "       tgcase drawdata incidence Y2OUT FIRST LAST OUT\n"
    "       tgcase drawdata odm NONODMPARA OC OUT\n"
    "       tgcase drawdata anmax ANMAX OUT\n";

int DrawdataUsage() {
  fmt::print(stderr, "{}", kDrawdataUsage);
  return 1;
}

int Fail(int32_t code, const std::string& detail) {
  fmt::print(stderr, "{}\n", tg::error_stop_message(code, 0, detail));
  return 1;
}

int WriteFailed(const std::string& path) {
  return Fail(tg::kErrorInternal, "cannot write " + path);
}

std::optional<int32_t> ParseYear(const std::string& text) {
  int32_t v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return v;
}

int Refused(const std::optional<tg::Error>& error) {
  fmt::print(stderr, "{}\n", error ? error->what() : "error!!");
  return 1;
}

}  // namespace

bool OutputNamedLikeInput(std::initializer_list<std::string> inputs, const std::string& output) {
  const std::string target = tg::file_identity(output);
  for (const std::string& input : inputs) {
    if (input.empty() || tg::file_identity(input) != target) continue;
    Fail(tg::kErrorRead,
         fmt::format("the output {} is the input {}: nothing is written", output, input));
    return true;
  }
  return false;
}

int DrawDataCommand(int argc, char** argv) {
  if (argc < 3) return DrawdataUsage();
  const std::string kind = argv[2];
  std::vector<std::string> args(argv + 3, argv + argc);
  // Every argument but the output is an engine file or a number.
  auto in = [&](std::size_t i) { return tg::find_path(args[i]); };
  std::optional<tg::Error> error;

  if (kind == "samples-obs" || kind == "samples-sim") {
    if (args.size() != 2) return DrawdataUsage();
    if (OutputNamedLikeInput({args[0]}, args[1])) return 1;
    tg::gui::CorrelationSamples s;
    if (!tg::gui::ReadCorrelationSamples(in(0), s, kind == "samples-obs", &error)) {
      return Refused(error);
    }
    return tg::gui::WriteCorrelExpectDrawData(args[1], s) ? 0 : WriteFailed(args[1]);
  }
  if (kind == "incidence") {
    if (args.size() != 4) return DrawdataUsage();
    const std::optional<int32_t> first = ParseYear(args[1]), last = ParseYear(args[2]);
    if (!first || !last) return DrawdataUsage();
    if (OutputNamedLikeInput({args[0]}, args[3])) return 1;
    tg::gui::IncidenceData d;
    if (!tg::gui::ReadYearTyphoonIds(in(0), *first, *last, d, &error)) {
      return Refused(error);
    }
    return tg::gui::WriteIncidenceDrawData(args[3], d) ? 0 : WriteFailed(args[3]);
  }
  if (kind == "odm") {
    if (args.size() != 3) return DrawdataUsage();
    if (OutputNamedLikeInput({args[0], args[1]}, args[2])) return 1;
    tg::gui::OdmParameters p;
    if (!tg::gui::ReadNonOdmParameters(in(0), p, &error) ||
        !tg::gui::ReadOccurrenceRate(in(1), p.Rambda_m, &error)) {
      return Refused(error);
    }
    return tg::gui::WriteOdmDrawData(args[2], p) ? 0 : WriteFailed(args[2]);
  }
  if (kind == "anmax") {
    if (args.size() != 2) return DrawdataUsage();
    if (OutputNamedLikeInput({args[0]}, args[1])) return 1;
    std::vector<tg::gui::AnnualMaxPoint> points;
    if (!tg::gui::ReadAnnualMaxima(in(0), points, &error)) {
      return Refused(error);
    }
    return tg::gui::WriteAnnualMaxDrawData(args[1], points) ? 0 : WriteFailed(args[1]);
  }
  return DrawdataUsage();
}
