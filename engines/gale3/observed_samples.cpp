// The observed-sample step: closest-approach rows to log-scaled samples,
// and all rows to annual counts and the occurrence rate.
#include "gale3/observed_samples.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>

#include "common/console.h"
#include "common/error_stop.h"
#include "common/fixed_format.h"
#include "common/free_format.h"
#include "common/general.h"
#include "common/text.h"
#include "gale3/step_files.h"
#include "gale3/steps.h"

namespace tg::gale3 {

namespace {

// One kept typhoon.
struct Sample {
  int32_t id = 0;
  float pc = 0, ldp = 0, lrm = 0, lcc = 0, dirx = 0, dx = 0;
};

// Common logarithm rounded to single precision.
float log10_r4(float x) { return static_cast<float>(std::log10(static_cast<double>(x))); }

// "%11.9f<TAB>%11.9f<TAB>%11.9f<TAB>%7.2f<TAB>%7.2f"
std::string correl_row(const Sample& s) {
  std::string row;
  append_f(row, s.ldp, 11, 9);
  row += '\t';
  append_f(row, s.lrm, 11, 9);
  row += '\t';
  append_f(row, s.lcc, 11, 9);
  row += '\t';
  append_f(row, s.dirx, 7, 2);
  row += '\t';
  append_f(row, s.dx, 7, 2);
  return row;
}

std::string scaled_row(const Sample& s) {
  const float values[] = {s.ldp, s.lrm, s.lcc, s.dirx / 100.0f, s.dx / 400.0f};
  std::string row;
  for (std::size_t k = 0; k < 5; ++k) {
    if (k > 0) row += '\t';
    append_f(row, values[k], 13, 9);
  }
  return row;
}

// Counts of kept typhoons per year. Slot 1 is the first kept typhoon's year;
// later years advance the slot by their distance, and a year smaller than
// the one before (the two-digit year wrapped) counts as the next year. A
// slot beyond the years of the period means the list holds typhoons of more
// years than the period has: the rate would be divided by too few years.
class YearSlots {
 public:
  YearSlots(const LineReader& list, int32_t years)
      : list_(list), years_(years), count_(kYearSlots + 1, 0), year_(kYearSlots + 1, 0) {}

  void add(int32_t id) {
    const int32_t year = id / 100;
    if (first_) {
      old_year_ = year;
      console(FreeLine() << "ID_old" << year);
      first_ = false;
    }
    console(FreeLine() << "ID_new" << year);
    if (year == old_year_) {
      ++running_;
    } else {
      store();
      running_ = 1;
      if (year > old_year_) {
        console(FreeLine() << "yearindex, id_new, id_old" << slot_ << year << old_year_);
        slot_ += int64_t(year) - old_year_;
      } else {
        slot_ += 1;
      }
      if (slot_ > years_) {
        error_stop(kErrorRead, 0,
                   list_.name() +
                       ": typhoons of more years than DB_PERIOD_BEGIN to DB_PERIOD_END (" +
                       std::to_string(years_) + " years)",
                   int64_t(list_.line_number()));
      }
      console(FreeLine() << "yearindex=" << static_cast<int32_t>(slot_));
    }
    old_year_ = year;
  }

  void store() {
    count_[std::size_t(slot_)] = running_;
    year_[std::size_t(slot_)] = old_year_;
  }

  int32_t count(int32_t slot) const { return count_[std::size_t(slot)]; }
  int32_t year(int32_t slot) const { return year_[std::size_t(slot)]; }

 private:
  const LineReader& list_;
  int32_t years_;
  std::vector<int32_t> count_, year_;  // indexed 1..kYearSlots
  int64_t slot_ = 1;
  int32_t running_ = 0;
  int32_t old_year_ = 0;
  bool first_ = true;
};

// What the list gives: the kept samples, the rows read, and the lines of the
// trace and of Typh_Y_ID_<sid>.txt, held until the whole list has been read.
struct ObservedList {
  std::vector<Sample> samples;
  int32_t icnt = 0;
  std::vector<std::string> trace;
  std::vector<std::string> ids;
};

// Reads every row of the list. A row that does not hold 16 numbers, or holds
// a value that is not a finite number, is error stop 2 naming the file and
// the line: the models are never fitted on part of the list.
ObservedList read_closest_approach_list(LineReader& list, YearSlots& slots) {
  ObservedList out;
  std::string header;
  if (!list.next(header)) return out;
  if (header.size() > 200) header.resize(200);
  out.trace.push_back((FreeLine() << trim_right(header)).str());
  out.trace.push_back((FreeLine() << "icnt, pc, dp, rm, cc, dir, dx_min").str());
  FreeReader rows(list);
  // Each typhoon stands once in the list: a row repeated word for word
  // would count it twice (row text -> its first line).
  std::unordered_map<std::string, std::size_t> seen;
  for (;;) {
    // A field left empty or cut by '/' keeps its mark and is refused below.
    constexpr float kUnset = std::numeric_limits<float>::quiet_NaN();
    constexpr int32_t kUnsetId = std::numeric_limits<int32_t>::min();
    int32_t yyid = kUnsetId;
    float mm = kUnset, dd = kUnset, hh = kUnset, cn = kUnset, ce = kUnset, pc = kUnset, dp = kUnset,
          rm = kUnset, cc = kUnset, dir = kUnset, dx_min = kUnset, ddp = kUnset, drm = kUnset,
          dcc = kUnset, seq = kUnset;
    const int status =
        rows.read_row(yyid, mm, dd, hh, cn, ce, pc, dp, rm, cc, dir, dx_min, ddp, drm, dcc, seq);
    if (status == kReadEnd) break;
    if (status != kReadOk) read_error_stop(list, status);
    if (yyid == kUnsetId) read_error_stop(list, kReadBadValue);
    const std::size_t line = list.line_number();
    if (const auto [it, added] = seen.try_emplace(trim(list.lines()[line - 1]), line); !added) {
      error_stop(kErrorRead, 0,
                 fmt::format("{}: the same record as line {}", list.name(), it->second),
                 int64_t(line));
    }
    for (const float v : {pc, dp, rm, cc, dir, dx_min}) {
      if (!std::isfinite(v)) read_error_stop(list, kReadBadValue);
    }
    console(FreeLine() << dp << rm << cc << dir);
    ++out.icnt;
    // A translation speed that is not positive has no logarithm.
    if (!(dp > 0 && rm > 0 && cc > 0)) {
      // Counted for the rate as the design counts it, but said: a typhoon
      // without a depth and a radius is most likely a gap in the database.
      if (dp == 0 && rm == 0)
        console_line(
            fmt::format("warning: {} line {}: dp 0 and rm 0: not a sample, counted for "
                        "the occurrence rate",
                        list.name(), line));
      continue;
    }
    Sample s;
    s.id = yyid;
    s.pc = pc;
    s.ldp = log10_r4(dp);
    s.lrm = log10_r4(rm);
    s.lcc = log10_r4(cc);
    s.dirx = dir >= -90.0f ? dir + 90.0f : dir + 450.0f;
    s.dx = dx_min;
    // A value too wide for its field in the sample files would be written as
    // asterisks, which the fitting steps cannot read back.
    if (correl_row(s).find('*') != std::string::npos) read_error_stop(list, kReadBadValue);
    out.samples.push_back(s);
    out.trace.push_back((FreeLine() << static_cast<int32_t>(out.samples.size()) << s.pc << s.ldp
                                    << s.lrm << s.lcc << s.dirx << s.dx)
                            .str());
    out.ids.push_back((FreeLine() << s.id).str());
    slots.add(s.id);
  }
  return out;
}

}  // namespace

void MakefileX1X2Main(const std::string& sid, const std::string& y2out_folder,
                      const std::string& step5_folder, const std::string& xck_folder,
                      const std::string& work_folder, int32_t period_begin, int32_t period_end,
                      bool models_follow) {
  const int64_t ny64 = int64_t(period_end) - period_begin + 1;
  const std::string list_path = y2out_folder + "y2out" + sid;
  console(FreeLine() << "path=[" << list_path << "]");
  LineReader list;
  open_input(list, list_path);
  // The period sizes the count files and divides the rate.
  if (ny64 < 1 || ny64 > kYearSlots) {
    error_stop(kErrorRead, 0,
               fmt::format("{}: the period {} to {} is not 1 to {} years", list_path, period_begin,
                           period_end, kYearSlots));
  }
  const int32_t ny = static_cast<int32_t>(ny64);

  const auto n_lines = static_cast<int32_t>(list.lines().size());
  console(FreeLine() << "行数＝" << n_lines);

  // The whole list is read and checked before any result of an earlier run
  // is replaced.
  YearSlots slots(list, ny);
  const ObservedList observed = read_closest_approach_list(list, slots);
  if (observed.icnt == 0) error_stop(kErrorRead, 0, list_path + ": no typhoon was selected");
  if (observed.samples.empty()) {
    error_stop(kErrorRead, 0, list_path + ": no typhoon with dp, rm and cc above 0");
  }
  slots.store();
  // A model of dp, rm or cc needs a spread: one typhoon, or one value for
  // every typhoon, leaves the fitting steps without a root to find. Refused
  // here, before any result of an earlier run is replaced.
  const char* const names[] = {"dp", "rm", "cc"};
  for (std::size_t k = 0; k < 3 && models_follow; ++k) {
    auto value = [&](const Sample& x) { return k == 0 ? x.ldp : k == 1 ? x.lrm : x.lcc; };
    bool spread = false;
    for (const Sample& x : observed.samples)
      spread = spread || value(x) != value(observed.samples[0]);
    if (!spread) {
      error_stop(kErrorRead, 0,
                 fmt::format("{}: {} is the same for every typhoon kept ({} of them): its model "
                             "cannot be fitted",
                             list_path, names[k], observed.samples.size()));
    }
  }

  TextOut trace(work_folder + "trace_MakefileX1X2Main.txt");
  trace.line(FreeLine() << list_path);
  for (const std::string& line : observed.trace) trace.line(line);
  TextOut ids(xck_folder + "Typh_Y_ID_" + sid + ".txt");
  for (const std::string& line : observed.ids) ids.line(line);
  ids.close();

  TextOut correl(step5_folder + "correl" + sid + ".txt");
  TextOut x(xck_folder + sid + "x.txt");
  TextOut nx(xck_folder + sid + "nx.txt");
  TextOut afobs(xck_folder + "drc-afobs" + sid + ".txt");
  TextOut counts(xck_folder + "TyphoonNumberObs" + sid + ".txt");
  TextOut counts2(xck_folder + "TyphoonNumberObs2" + sid + ".txt");
  correl.line(FreeLine() << "dp\trm\tcc\tdir\tdx_min");
  for (const Sample& s : observed.samples) {
    const std::string row = correl_row(s);
    correl.line(row);
    x.line(row);
    nx.line(fmt_i(s.id, 4) + " " + row);
    afobs.line(scaled_row(s));
  }

  float total = 0;
  for (int32_t i = 1; i <= ny; ++i) {
    counts.line(FreeLine() << slots.count(i));
    counts2.line(FreeLine() << slots.year(i) << slots.count(i));
    total += static_cast<float>(slots.count(i));
  }
  console(FreeLine() << total);

  const std::string oc_path = step5_folder + "Oc" + sid + ".txt";
  console(FreeLine() << "path for Oc***.txt" << oc_path);
  TextOut oc(oc_path);
  oc.line(FreeLine() << "Oc");
  const int32_t icnt = observed.icnt;
  console(FreeLine() << "Oc" << icnt << "/40years" << icnt / ny);
  oc.line(fmt_f(static_cast<float>(icnt) / static_cast<float>(ny), 8, 4));
}

void MakefileX1X2(const Gale3Run& run) {
  const std::string step5 = step_folder(run, kStep5Folder);
  const std::string xck = step_folder(run, kXCkFolder);
  const Part3Parameters& p = run.p;
  const bool models_follow = !p.USE_ODM || p.IS_EIGENV;
  MakefileX1X2Main(run.sid, run.g.Y2OUTPATH, step5, xck, run.work_folder, p.DB_PERIOD_BEGIN,
                   p.DB_PERIOD_END, models_follow);
}

}  // namespace tg::gale3
