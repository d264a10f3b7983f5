/*
 * Reads the typhoon chain's text results into the records behind the graphs. The two short Gale3
 * files go through the free-format reader, with FreeReadFailure turning its status into a coded
 * error at the current line. Sample files are scanned as views of one text, then sorted and given
 * plotting positions, for which BracketedNormalQuantile supplies the normal quantiles. The yearly
 * counts are tallied first and their frequencies derived from them. The parameter, rate and sample
 * readers fill a local value and hand it over on success, whereas ReadYearTyphoonIds works
 * directly in the caller's record.
 */
#include "gui/foundation/core/results/tc_result_readers.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <span>

#include <fmt/format.h>

#include "common/free_format.h"
#include "gui/foundation/core/kit/namelist.h"
#include "gui/foundation/core/kit/statistics.h"

namespace tg::gui {
namespace {

// The last bracket, j = 72, runs from 3.6 to 3.7.
constexpr int kQuantileBrackets = 73;

}  // namespace

namespace {

// A coded error for status `status` of the free reader on the line it stands
// at (the last line when the file ended first).
bool FreeReadFailure(ErrorSlot error, const std::string& path, const tg::LineReader& file,
                     int status) {
  const auto line = static_cast<int64_t>(std::max<std::size_t>(file.line_number(), 1));
  const char* why = status == tg::kReadEnd        ? "the file ends early: it is cut"
                    : status == tg::kReadShortRow ? "a row with too few values"
                                                  : "a value that is not a number";
  return Fail(error, tg::kErrorRead, fmt::format("{}: {}", path, why), line);
}

bool AllFinite(std::span<const double> values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

}  // namespace

bool ReadNonOdmParameters(const std::string& path, OdmParameters& p, ErrorSlot error) {
  tg::LineReader file;
  if (!file.open(path)) return FailOpen(error, path);
  tg::FreeReader reader(file);
  if (const int status = reader.skip_line(); status != tg::kReadOk)
    return FreeReadFailure(error, path, file, status);
  OdmParameters read;
  // The order of this list is the order of the rows in the file; changing it would assign the
  // parameters to the wrong quantity.
  for (OdmParameterGroup* g : {&read.Dp, &read.Rm, &read.Cc, &read.Th}) {
    std::array<double, 5> v{};
    if (const int status = reader.read_row(v[0], v[1], v[2], v[3], v[4]); status != tg::kReadOk)
      return FreeReadFailure(error, path, file, status);
    // Infinities and NaN are reported like text that does not parse, so they do not reach the
    // caller's parameters.
    if (!AllFinite(v)) return FreeReadFailure(error, path, file, tg::kReadBadValue);
    // Stored crosswise: Sigma, Mu, K, C, A.
    g->Sigma = v[0];
    g->Mu = v[1];
    g->K = v[2];
    g->C = v[3];
    g->A = v[4];
  }
  if (const int status = reader.read_row(read.Dmin_z); status != tg::kReadOk)
    return FreeReadFailure(error, path, file, status);
  if (!std::isfinite(read.Dmin_z)) return FreeReadFailure(error, path, file, tg::kReadBadValue);
  p = read;
  return true;
}

bool ReadOccurrenceRate(const std::string& path, double& rate, ErrorSlot error) {
  tg::LineReader file;
  if (!file.open(path)) return FailOpen(error, path);
  tg::FreeReader reader(file);
  double read = 0.0;
  if (const int status = reader.skip_line(); status != tg::kReadOk)
    return FreeReadFailure(error, path, file, status);
  if (const int status = reader.read_row(read); status != tg::kReadOk)
    return FreeReadFailure(error, path, file, status);
  if (!std::isfinite(read) || read < 0.0)
    return Fail(error, tg::kErrorRead, fmt::format("{}: the rate {} is not a rate", path, read),
                static_cast<int64_t>(file.line_number()));
  rate = read;
  return true;
}

std::optional<double> BracketedNormalQuantile(double p, int& first) {
  for (int j = std::max(first, 0); j < kQuantileBrackets; ++j) {
    const std::optional<double> z = NormalQuantile(p, -3.6 + 0.1 * j, -3.5 + 0.1 * j);
    // A z at or below this bound counts as not found, just like an empty result, and the search
    // goes on to the next bracket.
    if (z && *z > -99999999.989999) {
      // Set on success alone: a failed search leaves the caller's starting bracket as it was.
      first = j;
      return z;
    }
  }
  return std::nullopt;
}

bool ReadCorrelationSamples(const std::string& path, CorrelationSamples& samples, bool observed,
                            ErrorSlot error) {
  // Simulated files run to hundreds of thousands of rows: the lines are read
  // as views of the one decoded text, and the numbers straight from them.
  std::string text;
  if (!tg::read_file_bytes(path, text)) return FailOpen(error, path);
  if (!tg::is_valid_utf8(text)) text = tg::decode_text(text);
  // An upper bound on the samples, since header and blank lines count too; the extra one is for a
  // last line without its line end. Reserving it spares the raw lists repeated growth.
  const std::size_t lineCount =
      static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;

  CorrelationSamples s;
  for (auto* raw : {&s.dp_raw, &s.rm_raw, &s.cc_raw, &s.theta_raw, &s.dmin_raw})
    raw->reserve(lineCount);
  std::string_view rest = text;
  int64_t lineNumber = 0;
  // Hands out views into `text`, which must stay unchanged while lines are in use. Cuts at LF,
  // drops a CR before it, and also returns a last line that has no line end.
  auto nextLine = [&](std::string_view& line) {
    if (rest.empty()) return false;
    const std::size_t nl = rest.find('\n');
    line = rest.substr(0, nl);
    rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ++lineNumber;
    return true;
  };
  std::string_view line;
  // The first line is a header unless it begins with a digit.
  const std::string_view whole = rest;
  if (nextLine(line)) {
    const std::string first = tg::trim(line);
    // A first line that begins with a digit is already a sample, so the scan goes back to the
    // start. The line number goes back with it, or later errors would name a line too far.
    if (!first.empty() && std::isdigit(static_cast<unsigned char>(first[0]))) {
      rest = whole;
      lineNumber = 0;
    }
  }
  while (nextLine(line)) {
    std::array<double, 5> v{};
    std::size_t found = 0;
    // Pieces separated by blanks or tabs; the first five are the values.
    for (std::size_t i = 0; i < line.size() && found < v.size();) {
      if (line[i] == ' ' || line[i] == '\t') {
        ++i;
        continue;
      }
      std::size_t j = i;
      while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
      double x = 0.0;
      // Pieces after the fifth are not parsed, so text there does not refuse the line.
      if (!tg::parse_double(line.substr(i, j - i), x) || !std::isfinite(x))
        return Fail(error, tg::kErrorRead,
                    fmt::format("{}: value {} is not a finite number", path, found + 1),
                    lineNumber);
      v[found++] = x;
      i = j;
    }
    // A blank line is no sample (it would read as five zeros).
    if (found == 0) continue;
    if (found < v.size())
      return Fail(error, tg::kErrorRead,
                  fmt::format("{}: five numbers dp, rm, cc, theta, dmin expected", path),
                  lineNumber);
    // Scaling comes before storing, so the raw lists, sorted lists, minima and maxima share one
    // unit: a simulated theta of 0.5 becomes 50 and a dmin of 0.25 becomes 100.
    if (!observed) {
      v[3] *= 100.0;
      v[4] *= 400.0;
    }
    s.dp_raw.push_back(v[0]);
    s.rm_raw.push_back(v[1]);
    s.cc_raw.push_back(v[2]);
    s.theta_raw.push_back(v[3]);
    s.dmin_raw.push_back(v[4]);
  }
  const std::array<std::pair<std::vector<double>*, const std::vector<double>*>, 5> sorted = {{
      {&s.dp, &s.dp_raw},
      {&s.rm, &s.rm_raw},
      {&s.cc, &s.cc_raw},
      {&s.theta, &s.theta_raw},
      {&s.dmin, &s.dmin_raw},
  }};
  // Each list is sorted on its own, so index k no longer joins the values of one sample; the raw
  // lists keep that pairing.
  for (const auto& [list, raw] : sorted) {
    *list = *raw;
    std::sort(list->begin(), list->end());
  }
  // The five lists grow together, so the length of one serves for all. Without samples the minima
  // and maxima keep their defaults and the read still succeeds.
  const std::size_t n = s.dp.size();
  if (n > 0) {
    s.dp_min = s.dp.front();
    s.rm_min = s.rm.front();
    s.cc_min = s.cc.front();
    s.theta_min = s.theta.front();
    s.dmin_min = s.dmin.front();
    s.dp_max = s.dp.back();
    s.rm_max = s.rm.back();
    s.cc_max = s.cc.back();
    s.theta_max = s.theta.back();
    s.dmin_max = s.dmin.back();
    for (auto* list : {&s.dp_x, &s.rm_x, &s.cc_x, &s.theta_x, &s.dmin_x, &s.F, &s.Y})
      list->assign(n, 0.0);
    int bracket = 0;  // F ascends, so each search starts where the last one ended
    for (std::size_t k = 0; k < n; ++k) {
      // Dividing by n + 1 keeps F strictly between 0 and 1, where both logarithms are finite.
      // Three samples give 0.25, 0.5 and 0.75, and F = 0.5 gives G = ln(0.693) = -0.367.
      const double F = static_cast<double>(k + 1) / static_cast<double>(n + 1);
      const double G = std::log(-std::log(1.0 - F));
      s.F[k] = s.dmin_x[k] = F;
      s.Y[k] = s.dp_x[k] = s.rm_x[k] = s.cc_x[k] = G;
      if (const std::optional<double> z = BracketedNormalQuantile(F, bracket)) s.theta_x[k] = *z;
    }
  }
  samples = std::move(s);
  return true;
}

CorrelationSamples& AssignCorrelationSamples(CorrelationSamples& destination,
                                             const CorrelationSamples& source) {
  return destination = source;
}

bool ReadYearTyphoonIds(const std::string& path, int32_t first, int32_t last, IncidenceData& data,
                        ErrorSlot error) {
  tg::LineReader file;
  if (!file.open(path)) return FailOpen(error, path);
  data = IncidenceData();
  data.YearBegin = first;
  data.YearEnd = last;
  // Checked in 64 bits: the period comes from a user's file.
  const int64_t years = static_cast<int64_t>(last) - first + 1;
  if (years < 1 || years > kMaxIncidenceYears)
    return Fail(error, tg::kErrorRead,
                fmt::format("{}: period {}-{} is not 1 to {} years", path, first, last,
                            kMaxIncidenceYears));

  // One entry per year without gaps, so year - first is the index used for counting below.
  for (int32_t y = first; y <= last; ++y) data.YearCounts.push_back({y, 0});
  data.Frequencies.resize(10);
  for (int32_t k = 0; k < 10; ++k) data.Frequencies[k].Count = k;

  std::string line;
  std::vector<std::string> pieces;
  while (file.next(line)) {
    pieces.clear();
    // The split comes first: a line without pieces must be skipped before pieces[0] is looked at.
    if (SplitValueList(pieces, line, ",") == 0 || tg::iequals(pieces[0], "yyid")) continue;
    int32_t number = 0;
    if (!tg::parse_int32(pieces[0], number) || number < 0) {
      data = IncidenceData();
      return Fail(error, tg::kErrorRead,
                  fmt::format("{}: the typhoon number {} is not a whole number", path, pieces[0]),
                  static_cast<int64_t>(file.line_number()));
    }
    // Padding restores the leading zeros lost in parsing: 412 becomes "0412", whose first two
    // digits give 2004, while 5112 gives 1951.
    const std::string id = fmt::format("{:04d}", number);
    const int32_t yy = ParseLeadingInt(id.substr(0, 2)).value_or(0);
    const int64_t year = yy <= 40 ? 2000 + yy : 1900 + yy;
    if (year >= first && year <= last)
      ++data.YearCounts[static_cast<std::size_t>(year - first)].Number;
  }
  // Years with ten or more typhoons enter no frequency, so the Incidence values can add up to less
  // than 1.
  for (const YearCount& c : data.YearCounts)
    if (c.Number >= 0 && c.Number < 10)
      ++data.Frequencies[static_cast<std::size_t>(c.Number)].Number;
  // The running product relies on Count ascending from 0. It ends at 9! = 362880, well within 32
  // bits. Three years out of 47 give an Incidence of about 0.064.
  int32_t factorial = 1;
  for (FrequencyEntry& f : data.Frequencies) {
    if (f.Count > 0) factorial *= f.Count;
    f.Factorial = factorial;
    f.Incidence = static_cast<double>(f.Number) / static_cast<double>(years);
  }
  return true;
}

}  // namespace tg::gui
