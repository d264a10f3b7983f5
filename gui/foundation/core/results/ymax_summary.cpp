#include "gui/foundation/core/results/ymax_summary.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "common/fixed_fields.h"
#include "common/fixed_format.h"
#include "common/paths.h"
#include "common/run_threads.h"
#include "common/table_text.h"
#include "common/text.h"
#include "gui/foundation/core/kit/file_writer.h"
#include "gui/foundation/core/kit/namelist.h"
#include "gui/foundation/core/kit/statistics.h"

namespace tg::gui {
namespace {

constexpr const char* kYmaxHeader =
    "      ymxg,   ymxgdir,   ymxgAve, ymxgAve_d,       ymx,    ymxdir,    ymxAve, ymxAvedir,"
    "   con_ymx, conymxdir, conymxAve, conymxA_d,      Peak,         N,           F,           Y";

// Sites summarized at once; more would only queue for the disk.
constexpr std::size_t kMaxSummaryThreads = 8;

// The six speed/direction pairs of a table in column order.
std::array<std::vector<SpeedDirection>*, 6> PairLists(YmaxResult& r) {
  return {&r.ymxg, &r.ymxgAve, &r.ymx, &r.ymxAve, &r.con_ymx, &r.conymxAve};
}
std::array<const std::vector<SpeedDirection>*, 6> PairLists(const YmaxResult& r) {
  return {&r.ymxg, &r.ymxgAve, &r.ymx, &r.ymxAve, &r.con_ymx, &r.conymxAve};
}

// A cell of a table that must hold one finite number and nothing else
// (blanks around it allowed); empty otherwise.
std::optional<double> StrictCellValue(std::string_view t) {
  const auto white = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!t.empty() && white(t.front())) t.remove_prefix(1);
  while (!t.empty() && white(t.back())) t.remove_suffix(1);
  // A sign '+' is a number's own; from_chars takes only '-'.
  if (t.size() > 1 && t.front() == '+' && t[1] != '-') t.remove_prefix(1);
  if (t.empty()) return std::nullopt;
  double v = 0.0;
  // The plain decimal forms the engines write, then every other form
  // std::from_chars takes (and refuses).
  if (tg::read_decimal_double(t, v)) {
    if (!std::isfinite(v)) return std::nullopt;
    return v;
  }
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

bool IsBlank(std::string_view line) {
  return line.find_first_not_of(" \t\r") == std::string_view::npos;
}

double ReducedVariate(double f) { return -std::log(-std::log(f)); }

// The pieces of a row as SplitValueList cuts it at commas (trimmed, empty
// pieces dropped), for a row without double quotes or bytes beyond ASCII,
// which need its further rules; without the copies it makes. The first
// pieces.size() pieces are stored; returns the count of all, or -1 when the
// row needs SplitValueList.
int SplitPlainRow(std::string_view line, std::array<std::string_view, 16>& pieces, bool plainText) {
  if (!plainText)
    for (const char c : line)
      if (c == '"' || static_cast<unsigned char>(c) >= 0x80) return -1;
  auto isWhite = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  int count = 0;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = line.find(',', start);
    const std::size_t end = comma == std::string_view::npos ? line.size() : comma;
    std::size_t b = start, e = end;
    while (b < e && isWhite(line[b])) ++b;
    while (e > b && isWhite(line[e - 1])) --e;
    if (e > b) {
      if (static_cast<std::size_t>(count) < pieces.size()) pieces[count] = line.substr(b, e - b);
      ++count;
    }
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return count;
}

// "{:W.Df}" as {fmt} writes it, through the engines' fast fixed writer.
// That writer fills a field too narrow for the value with asterisks, where
// {fmt} widens the field, and aligns "inf" and "nan" right, where {fmt}
// aligns them left: such values are handed to {fmt}. (Its other rule, a
// dropped leading zero, needs a field one column narrower than "0." and the
// decimals, which the widths here never are.)
template <int W, int D>
void AppendFixed(std::string& out, double value) {
  char field[W];
  tg::put_f<W, D>(field, value);
  if (std::isfinite(value) && field[0] != '*')
    out.append(field, W);
  else
    fmt::format_to(std::back_inserter(out), "{:{}.{}f}", value, W, D);
}

// The memory of StableSortByValue, kept from list to list.
template <typename T>
struct SortScratch {
  std::vector<std::pair<uint64_t, T>> a, b;
  std::vector<uint32_t> counts;
};

// The elements of `items` in ascending order of value_of(item), equal values
// in their order before (as std::stable_sort orders them; -0.0 and 0.0 are
// equal), by a least-significant-digit radix sort (passes of 11 bits, those
// skipped whose digit all keys share). The keys: when every value is a
// whole number of hundredths (the tables' "%10.2f" values read back), that
// number less the smallest, which orders the values as they compare (a
// correctly rounded n / 100 with |n| < 10^15 is one double for each n, and
// they grow with n) in two or three passes; else the bits of the values,
// made to order as the values do, in six. The values are finite: the reader
// refuses anything else.
template <typename T, typename ValueOf>
void StableSortByValue(std::vector<T>& items, const ValueOf& value_of, SortScratch<T>& scratch) {
  constexpr int kBits = 11, kBuckets = 1 << kBits;
  const std::size_t n = items.size();
  if (n < 2) return;
  auto& a = scratch.a;
  auto& b = scratch.b;
  if (a.size() < n) {
    a.resize(n);
    b.resize(n);
  }
  // Hundredths first; the first value that is not one ends the attempt.
  bool hundredths = true;
  int64_t low = std::numeric_limits<int64_t>::max(), high = std::numeric_limits<int64_t>::min();
  for (std::size_t i = 0; i < n && hundredths; ++i) {
    const double v = value_of(items[i]);
    const double scaled = v * 100.0;
    hundredths = std::fabs(scaled) < 1e15;
    const auto whole = hundredths ? static_cast<int64_t>(scaled + (scaled < 0.0 ? -0.5 : 0.5)) : 0;
    hundredths = hundredths && static_cast<double>(whole) / 100.0 == v;
    low = std::min(low, whole);
    high = std::max(high, whole);
    a[i].first = static_cast<uint64_t>(whole);
  }
  int bits = 64;
  if (hundredths) {
    for (std::size_t i = 0; i < n; ++i) a[i] = {a[i].first - static_cast<uint64_t>(low), items[i]};
    bits = std::bit_width(static_cast<uint64_t>(high) - static_cast<uint64_t>(low));
  } else {
    // Order-preserving bits: adding 0.0 makes -0.0 the key of 0.0; a
    // negative value has all its bits inverted, a positive one its sign bit
    // set.
    for (std::size_t i = 0; i < n; ++i) {
      const double v = value_of(items[i]) + 0.0;
      uint64_t u;
      std::memcpy(&u, &v, sizeof u);
      a[i] = {(u >> 63) != 0 ? ~u : u | (uint64_t(1) << 63), items[i]};
    }
  }
  const int passes = (bits + kBits - 1) / kBits;
  scratch.counts.assign(std::size_t(passes) * kBuckets, 0);
  uint32_t* const counts = scratch.counts.data();
  const auto digit = [](uint64_t key, int pass) {
    return static_cast<std::size_t>((key >> (kBits * pass)) & (kBuckets - 1));
  };
  for (std::size_t i = 0; i < n; ++i)
    for (int d = 0; d < passes; ++d) ++counts[std::size_t(d) * kBuckets + digit(a[i].first, d)];
  for (int d = 0; d < passes; ++d) {
    uint32_t* c = counts + std::size_t(d) * kBuckets;
    if (c[digit(a[0].first, d)] == n) continue;  // one digit for all
    uint32_t sum = 0;
    for (int k = 0; k < kBuckets; ++k) sum += std::exchange(c[k], sum);
    for (std::size_t i = 0; i < n; ++i) b[c[digit(a[i].first, d)]++] = a[i];
    a.swap(b);
  }
  for (std::size_t i = 0; i < n; ++i) items[i] = a[i].second;
}

// The memory one thread reuses from table to table: fresh megabytes for
// every table would be faulted in (and zero-filled) and trimmed away again
// each time.
struct TableBuffers {
  std::string text, out;
  SortScratch<SpeedDirection> pairs;
  SortScratch<double> peaks;
};

// The field and a comma at p, p moved past them: false when the value needs
// AppendFixed's {fmt} path.
template <int W, int D>
bool PutFixed(char*& p, double value) {
  tg::put_f<W, D>(p, value);
  const bool plain = std::isfinite(value) && *p != '*';
  p += W;
  *p++ = ',';
  return plain;
}

// Appends the thirteen value columns of a row, `values`.
void AppendRow(YmaxResult& result, const double* values) {
  auto lists = PairLists(result);
  for (std::size_t p = 0; p < lists.size(); ++p)
    lists[p]->push_back(SpeedDirection{values[2 * p], values[2 * p + 1]});
  result.Peak.push_back(values[12]);
}

struct Quantile {
  double F_R = 0.0;
  int32_t k = 0;
};

// The recurrence quantile of R years, set into `result`; empty when R is
// outside its own range (kRecurrencePeriodLimits: F_R = 0 at R = 1 gives an
// infinite reduced variate) or the data index is out of range. A table
// shorter than R gives its last row, as the views show it.
std::optional<Quantile> ComputeQuantile(YmaxResult& result, int32_t R, double W) {
  if (!kRecurrencePeriodLimits.Holds(R)) return std::nullopt;
  const auto n = static_cast<int64_t>(result.F.size());
  const double F_R = 1.0 - 1.0 / R;
  int64_t k = n - 1;
  for (int64_t r = 1; r < n; ++r)
    if (result.F[r] > F_R) {
      k = r - 1;
      break;
    }
  if (k < 0 || k >= n || k >= static_cast<int64_t>(result.ymxAve.size()) ||
      k >= static_cast<int64_t>(result.conymxAve.size()))
    return std::nullopt;
  result.RecurrenceF = F_R;
  result.RecurrenceY = ReducedVariate(F_R);
  result.YearIndex = static_cast<int32_t>(k);

  const double a = result.ymxAve[k].value;
  const double b = result.conymxAve[k].value;
  if (a != 0.0) result.EtV0 = b / a;
  result.EtV = result.EtV0 > 1.0 ? result.EtV0 : 1.0;
  result.Theta_d = result.conymxAve[k].direction;
  result.u_real = b;
  result.u_flat = a;

  if (W > 0.0) {
    const double half = W * 0.5;
    const double pi = std::acos(-1.0);
    const auto& real = result.conymxAve;
    double sumCos = 0.0, sumSin = 0.0;
    int64_t inWindow = 0;
    auto add = [&](int64_t r) {
      const double rad = real[r].direction * pi / 180.0;
      sumCos += std::cos(rad);
      sumSin += std::sin(rad);
      ++inWindow;
    };
    for (int64_t r = k - 1; r >= 0 && real[r].value >= b - half; --r) add(r);
    for (int64_t r = k + 1; r < static_cast<int64_t>(real.size()) && real[r].value <= b + half; ++r)
      add(r);
    // An empty window has no mean direction: row k's own direction stands.
    if (inWindow > 0) {
      const double deg = std::atan2(sumSin, sumCos) * 180.0 / pi;
      result.Theta_d = std::fmod(deg + 360.0, 360.0);
    }
  }
  return Quantile{F_R, static_cast<int32_t>(k)};
}

// Count and population standard deviation of the positive speeds.
void PositiveSpread(const std::vector<SpeedDirection>& list, int32_t L, int32_t& n, double& sigma) {
  std::vector<double> x;
  for (int32_t i = 0; i < L && i < static_cast<int32_t>(list.size()); ++i)
    if (list[i].value > 0.0) x.push_back(list[i].value);
  n = static_cast<int32_t>(x.size());
  sigma = 0.0;
  if (x.empty()) return;
  double mean = 0.0;
  for (double v : x) mean += v;
  mean /= static_cast<double>(x.size());
  double ss = 0.0;
  for (double v : x) ss += (v - mean) * (v - mean);
  sigma = std::sqrt(ss / static_cast<double>(x.size()));
}

YmaxQuantile RowEntry(const YmaxResult& result, int32_t row) {
  YmaxQuantile q;
  q.index = row;
  q.F = result.F[row];
  q.u_real = result.conymxAve[row].value;
  q.theta = result.conymxAve[row].direction;
  q.u_flat = result.ymxAve[row].value;
  q.theta_flat = result.ymxAve[row].direction;
  return q;
}

void WriteRowBlock(std::string& out, const YmaxQuantile& q, int which) {
  WriteNamelistInteger(out, fmt::format("Data_index_{}", which), q.index);
  out += fmt::format("F_{} = {:f}\n", which, q.F);
  WriteNamelistReal(out, fmt::format("u_real_{}", which), q.u_real);
  WriteNamelistReal(out, fmt::format("u_flat_{}", which), q.u_flat);
  WriteNamelistReal(out, fmt::format("theta_real_{}", which), q.theta);
  WriteNamelistReal(out, fmt::format("theta_flat_{}", which), q.theta_flat);
}

// "<folder>/" for a folder text that may or may not end in a separator.
std::string WithSeparator(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

namespace {

// The first value of a row's thirteen that leaves its physical range: the
// speeds (even columns and Peak) 0 to below kMaxAnnualMaximumSpeed m/s, the
// directions 0 to 360 degrees. Empty when all hold.
std::optional<std::string> OutOfRange(const std::array<double, 13>& values) {
  for (std::size_t c = 0; c < values.size(); ++c) {
    const double v = values[c];
    if (v == kNoDataValue) continue;  // a missing value: the views break their curve there
    const bool speed = c % 2 == 0;
    if (speed && (v < 0.0 || v >= kMaxAnnualMaximumSpeed))
      return fmt::format("field {} = {} is not a wind speed of 0 to below {} m/s", c + 1, v,
                         kMaxAnnualMaximumSpeed);
    if (!speed && (v < 0.0 || v > 360.0))
      return fmt::format("field {} = {} is not a direction of 0 to 360 degrees", c + 1, v);
  }
  return std::nullopt;
}

// ReadYmaxResult through `buffers`, whose memory a caller that reads many
// tables passes again and again.
bool ReadYmaxResultInto(YmaxResult& result, const std::string& path, int32_t L, int32_t R, double W,
                        ErrorSlot error, TableBuffers& buffers) {
  if (L < 1) return Fail(error, tg::kErrorRead, fmt::format("{}: simulation length {}", path, L));
  if (L > kMaxSimulationLength)
    return Fail(
        error, tg::kErrorAllocation,
        fmt::format("{}: simulation length {} (at most {})", path, L, kMaxSimulationLength));
  // Decoded as LineReader decodes, but cut into views: a table of 10,000 rows
  // is read without a string per row.
  std::string& text = buffers.text;
  if (!tg::read_file_bytes(path, text)) return FailOpen(error, path);
  // A text of ASCII without double quotes (what the engines write) is UTF-8
  // and every row of it a plain one: checked once for the whole file.
  uint64_t high = 0;  // the bytes' high bits, eight bytes at a time
  std::size_t at = 0;
  for (; at + 8 <= text.size(); at += 8) {
    uint64_t word;
    std::memcpy(&word, text.data() + at, sizeof word);
    high |= word;
  }
  for (; at < text.size(); ++at) high |= static_cast<unsigned char>(text[at]);
  const bool plainText = (high & 0x8080808080808080ULL) == 0 && text.find('"') == std::string::npos;
  if (!plainText && !tg::is_valid_utf8(text)) text = tg::decode_text(text);
  tg::LineScanner reader(text);
  // Whether the line last returned ended in a line end: every line but a
  // last one the file breaks off.
  const auto ended = [&] { return !reader.at_end() || text.back() == '\n'; };
  std::string_view line;
  if (!reader.next(line) || IsBlank(line))
    return Fail(error, tg::kErrorRead, fmt::format("{}: no header", path), 1);
  std::vector<std::string> parts;
  SplitValueList(parts, line, ",");
  const bool fixedWidth = parts.size() < 2;
  const bool sorted = parts.size() >= 16;

  // Room for the rows, filled as they are read (no zero-filling first).
  const auto size = static_cast<std::size_t>(L);
  for (auto* list : PairLists(result)) {
    list->clear();
    list->reserve(size);
  }
  for (auto* list : {&result.Peak, &result.F, &result.Y}) {
    list->clear();
    list->reserve(size);
  }

  std::array<double, 13> values{};
  std::array<std::string_view, 16> pieces;
  int64_t lineNumber = 1;
  // A row that is not whole: the file and line named.
  const auto badRow = [&](std::string_view why) {
    return Fail(error, tg::kErrorRead, fmt::format("{}: {}", path, why), lineNumber);
  };
  const std::size_t columns = sorted ? 16 : 13;
  // The last speed of each column that is not missing (sorted tables ascend).
  std::array<double, 7> lastSpeed;
  lastSpeed.fill(-std::numeric_limits<double>::infinity());
  std::size_t r = 0;
  while (reader.next(line)) {
    ++lineNumber;
    const std::string_view row = line;
    std::array<double, 16> cells{};
    // The rows the engines write are read in one pass; any other row (a
    // blank one too) takes the general rules below, which give its verdict.
    const bool quick = plainText && !fixedWidth &&
                       tg::read_decimal_row(row, ',', cells.data(), static_cast<int>(columns));
    if (!quick && IsBlank(row)) continue;
    if (r >= size) return badRow(fmt::format("more rows than the {} simulated years", L));
    // The engines end every row: a last row without a line end was cut.
    if (!ended()) return badRow("the last row has no line end: the file is cut");
    if (fixedWidth) {
      if (row.size() < values.size() * 10)
        return badRow(fmt::format("a row of {} characters (13 fields of 10)", row.size()));
      for (std::size_t c = 0; c < values.size(); ++c) {
        const std::optional<double> v = StrictCellValue(row.substr(c * 10, 10));
        if (!v) return badRow(fmt::format("field {} is not a finite number", c + 1));
        values[c] = *v;
      }
      if (const auto why = OutOfRange(values)) return badRow(*why);
      AppendRow(result, values.data());
      ++r;
      continue;
    }
    if (!quick) {
      int count = SplitPlainRow(row, pieces, plainText);
      if (count < 0) {
        parts.clear();  // the splitter appends
        SplitValueList(parts, row, ",");
        count = static_cast<int>(parts.size());
        for (std::size_t c = 0; c < parts.size() && c < pieces.size(); ++c) pieces[c] = parts[c];
      }
      if (static_cast<std::size_t>(count) < columns)
        return badRow(fmt::format("a row of {} fields ({} needed)", count, columns));
      for (std::size_t c = 0; c < columns; ++c) {
        const std::optional<double> v = StrictCellValue(pieces[c]);
        if (!v) return badRow(fmt::format("field {} is not a finite number", c + 1));
        cells[c] = *v;
      }
    }
    std::copy_n(cells.begin(), values.size(), values.begin());
    if (const auto why = OutOfRange(values)) return badRow(*why);
    if (sorted) {
      // Every speed column of the sorted table ascends on its own; F is a
      // probability that grows from row to row.
      if (cells[14] <= 0.0 || cells[14] >= 1.0)
        return badRow(fmt::format("F = {} is not a probability between 0 and 1", cells[14]));
      if (r > 0) {
        if (cells[14] <= result.F[r - 1])
          return badRow(fmt::format("F = {} does not grow from the row before ({})", cells[14],
                                    result.F[r - 1]));
        // The speeds; each direction stays with its speed. A missing value
        // is not compared.
        for (std::size_t c = 0; c < values.size(); c += 2) {
          const double before = lastSpeed[c / 2];
          if (values[c] != kNoDataValue && values[c] < before)
            return badRow(
                fmt::format("field {} = {} falls below the row before ({}): the table "
                            "is not sorted",
                            c + 1, values[c], before));
        }
      }
    }
    AppendRow(result, values.data());
    for (std::size_t c = 0; c < values.size(); c += 2)
      if (values[c] != kNoDataValue) lastSpeed[c / 2] = values[c];
    if (sorted) {
      result.F.push_back(cells[14]);
      result.Y.push_back(cells[15]);
    }
    ++r;
  }
  if (r < size)
    return Fail(error, tg::kErrorRead,
                fmt::format("{}: {} rows of annual maxima for {} simulated years", path, r, L),
                lineNumber + 1);

  if (!sorted) {
    for (auto* list : PairLists(result))
      StableSortByValue(
          *list, [](const SpeedDirection& e) { return e.value; }, buffers.pairs);
    StableSortByValue(
        result.Peak, [](double v) { return v; }, buffers.peaks);
    for (std::size_t i = 0; i < size; ++i) {
      result.F.push_back(static_cast<double>(i + 1) / (static_cast<double>(L) + 1.0));
      result.Y.push_back(ReducedVariate(result.F[i]));
    }
  }
  if (!ComputeQuantile(result, R, W))
    return Fail(error, tg::kErrorRead,
                fmt::format("{}: no recurrence quantile for {} years of {}", path, R, L));
  return true;
}

// The text of WriteYmaxTable in the first bytes of `out`, their count
// returned: the memory `out` holds is written over as it is (from table to
// table it is not zero-filled again) and grown when a table needs more.
// Empty when L < 0 or a list holds fewer than L entries.
std::optional<std::size_t> FormatYmaxTable(int32_t L, const YmaxResult& result, std::string& out) {
  if (L < 0) return std::nullopt;
  const auto size = static_cast<std::size_t>(L);
  for (const auto* list : PairLists(result))
    if (list->size() < size) return std::nullopt;
  if (result.Peak.size() < size || result.F.size() < size || result.Y.size() < size)
    return std::nullopt;

  // A row: thirteen fields of 10, the rank in 10, F and Y in 12, 15 commas
  // and the line end.
  constexpr std::size_t kRowBytes = 13 * 10 + 10 + 2 * 12 + 16;
  const std::string_view header = kYmaxHeader;
  std::size_t used = 0;
  const auto room = [&](std::size_t bytes) {
    if (out.size() < used + bytes) out.resize(std::max(used + bytes, out.size() + out.size() / 2));
  };
  room(header.size() + 1 + size * kRowBytes);
  std::memcpy(out.data(), header.data(), header.size());
  used = header.size();
  out[used++] = '\n';
  const auto lists = PairLists(result);
  std::string slow;
  // A row is written in place through the fast writer; a row with a value
  // it cannot write as {fmt} does is written again field by field.
  for (std::size_t r = 0; r < size; ++r) {
    room(kRowBytes);
    char* p = out.data() + used;
    bool plain = true;
    for (const auto* list : lists) {
      plain &= PutFixed<10, 2>(p, (*list)[r].value);
      plain &= PutFixed<10, 2>(p, (*list)[r].direction);
    }
    plain &= PutFixed<10, 2>(p, result.Peak[r]);
    tg::put_i<10>(p, static_cast<int64_t>(r + 1));  // r < L <= kMaxSimulationLength: fits
    p += 10;
    *p++ = ',';
    plain &= PutFixed<12, 8>(p, result.F[r]);
    plain &= PutFixed<12, 8>(p, result.Y[r]);
    p[-1] = '\n';
    if (plain) {
      used += kRowBytes;
      continue;
    }
    slow.clear();
    for (const auto* list : lists) {
      AppendFixed<10, 2>(slow, (*list)[r].value);
      slow += ',';
      AppendFixed<10, 2>(slow, (*list)[r].direction);
      slow += ',';
    }
    AppendFixed<10, 2>(slow, result.Peak[r]);
    slow += ',';
    char rank[10];
    tg::put_i<10>(rank, static_cast<int64_t>(r + 1));
    slow.append(rank, sizeof rank);
    slow += ',';
    AppendFixed<12, 8>(slow, result.F[r]);
    slow += ',';
    AppendFixed<12, 8>(slow, result.Y[r]);
    slow += '\n';
    room(slow.size());
    std::memcpy(out.data() + used, slow.data(), slow.size());
    used += slow.size();
  }
  return used;
}

// The &ymxV_Parameters text of WriteYmaxParameters, `summary` filled; empty
// (`summary` untouched) when there is no recurrence quantile.
std::optional<std::string> YmaxParametersText(YmaxResult& result, int32_t L, int32_t R,
                                              YmaxSummary& summary, double W) {
  const std::optional<Quantile> q = ComputeQuantile(result, R, W);
  if (!q) return std::nullopt;
  const int32_t k = q->k;
  const int32_t k1 = k + 1 < static_cast<int32_t>(result.F.size()) &&
                             k + 1 < static_cast<int32_t>(result.ymxAve.size()) &&
                             k + 1 < static_cast<int32_t>(result.conymxAve.size())
                         ? k + 1
                         : k;

  summary.Simulation_length = L;
  summary.Recurrence_period = R;
  PositiveSpread(result.conymxAve, L, summary.N_real, summary.Sigma_N_real);
  PositiveSpread(result.ymxAve, L, summary.N_flat, summary.Sigma_N_flat);
  YmaxQuantile quantile;
  quantile.F = q->F_R;
  quantile.EtV = result.EtV;
  quantile.EtV0 = result.EtV0;
  quantile.theta = result.Theta_d;
  summary.Quantile = {quantile};
  summary.Data_index_0 = {RowEntry(result, k)};
  summary.Data_index_1 = {RowEntry(result, k1)};

  std::string out;
  WriteNamelistGroup(out, "ymxV_Parameters");
  WriteNamelistInteger(out, "Simulation_length", L);
  WriteNamelistInteger(out, "Recurrence_period", R);
  WriteNamelistReal(out, "Moving_Avarage_Range", W);
  WriteNamelistInteger(out, "N_real", summary.N_real);
  WriteNamelistReal(out, "Sigma_N_real", summary.Sigma_N_real);
  WriteNamelistInteger(out, "N_flat", summary.N_flat);
  WriteNamelistReal(out, "Sigma_N_flat", summary.Sigma_N_flat);
  out += fmt::format("F = {:f}\n", q->F_R);
  WriteNamelistReal(out, "EtV", result.EtV, "max( EtV0, 1.0 )");
  WriteNamelistReal(out, "EtV0", result.EtV0);
  WriteNamelistReal(out, "Theta_d", result.Theta_d, "(used \"Moving_Avarage_Range\")");
  out += '\n';
  WriteRowBlock(out, summary.Data_index_0.front(), 0);
  out += '\n';
  WriteRowBlock(out, summary.Data_index_1.front(), 1);
  out += "/\n";
  return out;
}

}  // namespace

bool ReadYmaxResult(YmaxResult& result, const std::string& path, int32_t L, int32_t R, double W,
                    ErrorSlot error) {
  TableBuffers buffers;
  return ReadYmaxResultInto(result, path, L, R, W, error, buffers);
}

bool WriteYmaxTable(const std::string& path, int32_t L, const YmaxResult& result) {
  std::string out;
  const std::optional<std::size_t> used = FormatYmaxTable(L, result, out);
  return used && WriteWholeFile(path, std::string_view(out.data(), *used));
}

bool WriteYmaxParameters(const std::string& path, YmaxResult& result, int32_t L, int32_t R,
                         YmaxSummary& summary, double W) {
  const std::optional<std::string> text = YmaxParametersText(result, L, R, summary, W);
  if (!text) return false;
  WriteWholeFile(path, *text);  // a file that cannot be written is skipped
  return true;
}

namespace {

// Runs `work(i, buffers)` for every site on up to kMaxSummaryThreads threads.
template <typename Buffers, typename Work>
void ForEachSite(std::size_t n, const Work& work) {
  tg::for_each_index<Buffers>(
      n, std::min<std::size_t>(kMaxSummaryThreads, static_cast<std::size_t>(tg::run_threads())),
      work);
}

}  // namespace

bool SummarizeYmaxResults(const std::string& typhoonCaseRoot, std::vector<YmaxSummary>& summaries,
                          std::vector<YmaxResult>& results, const CaseData& c, ErrorSlot error) {
  summaries.assign(c.Sites.size(), YmaxSummary());
  results.assign(c.Sites.size(), YmaxResult());
  if (!tg::is_safe_name_part(c.CaseName))
    return Fail(error, tg::kErrorRead,
                fmt::format("case '{}': the name cannot name a case folder", c.CaseName));
  const std::string folder = WithSeparator(typhoonCaseRoot) + c.CaseName + "/";
  // The settings every table is read with, checked once.
  // R in its own range: a period beyond L (a short run asked for a long
  // period) takes the table's last row.
  if (!CheckSimulationLength(c, folder, error)) return false;
  if (!kRecurrencePeriodLimits.Holds(c.Recurrence_period))
    return Fail(error, tg::kErrorRead,
                fmt::format("{}: recurrence period {} years (above 1 needed)", folder,
                            c.Recurrence_period));
  for (const DesignSite& site : c.Sites)
    // The name becomes part of three file names in the case folder.
    if (!tg::is_safe_name_part(site.SiteName))
      return Fail(
          error, tg::kErrorRead,
          fmt::format("{}: the design site '{}' cannot name a file", folder, site.SiteName));

  const auto stem = [&](std::size_t i) { return folder + c.Sites[i].SiteName + "_result_ymxV"; };
  // Every table is read before anything is written: one that is cut,
  // damaged or missing stops the summary with every file as it was. Each
  // site reads its own file and fills its own entries, so the sites run on
  // several threads.
  std::vector<std::optional<tg::Error>> failures(c.Sites.size());
  ForEachSite<TableBuffers>(c.Sites.size(), [&](std::size_t i, TableBuffers& buffers) {
    summaries[i].SiteName = c.Sites[i].SiteName;
    ReadYmaxResultInto(results[i], stem(i) + ".txt", c.L, c.Recurrence_period, c.MovingAvarageRange,
                       &failures[i], buffers);
  });
  for (std::optional<tg::Error>& failure : failures)
    if (failure) {
      if (error != nullptr) *error = std::move(failure);
      return false;
    }
  // The sorted tables and their parameter files, written as one group (see
  // FileWriteGroup for what that guarantees): each as soon as it is made,
  // all put in place at the end, in site order. A file that cannot be
  // written is skipped.
  FileWriteGroup files;
  ForEachSite<std::string>(c.Sites.size(), [&](std::size_t i, std::string& out) {
    const auto order = static_cast<int64_t>(2 * i);
    if (const std::optional<std::size_t> used = FormatYmaxTable(c.L, results[i], out))
      files.Write(order, stem(i) + "_S.txt", std::string_view(out.data(), *used));
    if (const std::optional<std::string> text = YmaxParametersText(
            results[i], c.L, c.Recurrence_period, summaries[i], c.MovingAvarageRange))
      files.Write(order + 1, stem(i) + "_S.log", *text);
  });
  files.Commit();
  return true;
}

bool ReadAnnualMaxima(const std::string& path, std::vector<AnnualMaxPoint>& points,
                      ErrorSlot error) {
  LineReader reader;
  if (!reader.open(path)) return FailOpen(error, path);
  const auto fail = [&](std::string_view why, std::size_t line) {
    return Fail(error, tg::kErrorRead, fmt::format("{}: {}", path, why),
                static_cast<int64_t>(line));
  };
  // The year (4), five blanks and five fields of 12.
  constexpr std::size_t kYearWidth = 4, kFirstField = 9, kFieldWidth = 12, kFields = 5;
  constexpr std::size_t kRowWidth = kFirstField + kFields * kFieldWidth;
  std::string line;
  if (!reader.next(line) || !reader.next(line))
    return fail("the file ends before its two header lines: it is cut",
                std::max<std::size_t>(reader.lines().size(), 1));
  std::vector<AnnualMaxPoint> read;
  std::size_t number = 2;
  while (reader.next(line)) {
    ++number;
    if (IsBlank(line)) continue;
    if (line.size() < kRowWidth)
      return fail(fmt::format("a row of {} characters ({} needed)", line.size(), kRowWidth),
                  number);
    const std::optional<double> year =
        StrictCellValue(std::string_view(line).substr(0, kYearWidth));
    if (!year || *year != std::trunc(*year) || *year < 0 || *year > 9999)
      return fail(fmt::format("the year {} is not a whole number", line.substr(0, kYearWidth)),
                  number);
    std::array<double, kFields> fields{};
    for (std::size_t f = 0; f < kFields; ++f) {
      const std::optional<double> v = StrictCellValue(
          std::string_view(line).substr(kFirstField + f * kFieldWidth, kFieldWidth));
      if (!v) return fail(fmt::format("field {} is not a finite number", f + 2), number);
      fields[f] = *v;
    }
    auto y = static_cast<int32_t>(*year);
    if (y >= 0 && y <= 40)
      y += 2000;
    else if (y >= 41 && y <= 99)
      y += 1900;
    AnnualMaxPoint p;
    p.YYYYMM = y * 100 + 1;
    p.Grad = fields[0];
    read.push_back(p);
  }
  std::stable_sort(read.begin(), read.end(), [](const AnnualMaxPoint& a, const AnnualMaxPoint& b) {
    return a.Grad < b.Grad;
  });
  const double n = static_cast<double>(read.size());
  for (std::size_t i = 0; i < read.size(); ++i) {
    read[i].F = static_cast<double>(i + 1) / (n + 1.0);
    read[i].Y = ReducedVariate(read[i].F);
  }
  points = std::move(read);
  return true;
}

}  // namespace tg::gui
