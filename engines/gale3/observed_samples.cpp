// The observed-sample step: closest-approach rows to log-scaled samples,
// and all rows to annual counts and the occurrence rate.
#include "gale3/observed_samples.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "common/console.h"
#include "common/error_stop.h"
#include "common/fixed_format.h"
#include "common/free_format.h"
#include "common/general.h"
#include "gale3/step_files.h"
#include "gale3/steps.h"
#include "common/text.h"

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
// the one before (the two-digit year wrapped) counts as the next year.
class YearSlots {
 public:
  explicit YearSlots(const std::string& list_path) : list_path_(list_path), count_(kYearSlots + 1, 0), year_(kYearSlots + 1, 0) {}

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
      if (slot_ > kYearSlots) error_stop(kErrorRead, 0, list_path_);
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
  std::string list_path_;
  std::vector<int32_t> count_, year_;  // indexed 1..kYearSlots
  int64_t slot_ = 1;
  int32_t running_ = 0;
  int32_t old_year_ = 0;
  bool first_ = true;
};

}  // namespace

void MakefileX1X2Main(const std::string& sid, const std::string& y2out_folder,
                      const std::string& step5_folder, const std::string& xck_folder,
                      const std::string& work_folder, int32_t period_begin, int32_t period_end) {
  const int64_t ny64 = int64_t(period_end) - period_begin + 1;
  TextOut trace(work_folder + "trace_MakefileX1X2Main.txt");
  const std::string list_path = y2out_folder + "y2out" + sid;
  trace.line(FreeLine() << list_path);
  console(FreeLine() << "path=[" << list_path << "]");
  LineReader list;
  open_input(list, list_path);
  // The period sizes the count files and divides the rate.
  if (ny64 < 1 || ny64 > kYearSlots) error_stop(kErrorRead, 0, list_path);
  const int32_t ny = static_cast<int32_t>(ny64);

  const auto n_lines = static_cast<int32_t>(list.lines().size());
  console(FreeLine() << "行数＝" << n_lines);

  std::vector<Sample> samples;
  samples.reserve(list.lines().size());
  int32_t icnt = 0;
  YearSlots slots(list_path);

  std::string header;
  if (list.next(header)) {
    if (header.size() > 200) header.resize(200);
    trace.line(FreeLine() << trim_right(header));
    trace.line(FreeLine() << "icnt, pc, dp, rm, cc, dir, dx_min");
    TextOut ids(xck_folder + "Typh_Y_ID_" + sid + ".txt");
    FreeReader rows(list);
    for (;;) {
      int32_t yyid = 0;
      float mm, dd, hh, cn, ce, pc, dp, rm, cc, dir, dx_min, ddp, drm, dcc, seq;
      if (rows.read(yyid, mm, dd, hh, cn, ce, pc, dp, rm, cc, dir, dx_min, ddp, drm, dcc, seq) != kReadOk) break;
      console(FreeLine() << dp << rm << cc << dir);
      ++icnt;
      // A translation speed that is not positive has no logarithm.
      if (!(dp > 0 && rm > 0 && cc > 0)) continue;
      Sample s;
      s.id = yyid;
      s.pc = pc;
      s.ldp = log10_r4(dp);
      s.lrm = log10_r4(rm);
      s.lcc = log10_r4(cc);
      s.dirx = dir >= -90.0f ? dir + 90.0f : dir + 450.0f;
      s.dx = dx_min;
      samples.push_back(s);
      trace.line(FreeLine() << static_cast<int32_t>(samples.size()) << s.pc << s.ldp << s.lrm << s.lcc << s.dirx << s.dx);
      ids.line(FreeLine() << s.id);
      slots.add(s.id);
    }
    ids.close();
  }
  slots.store();

  TextOut correl(step5_folder + "correl" + sid + ".txt");
  TextOut x(xck_folder + sid + "x.txt");
  TextOut nx(xck_folder + sid + "nx.txt");
  TextOut afobs(xck_folder + "drc-afobs" + sid + ".txt");
  TextOut counts(xck_folder + "TyphoonNumberObs" + sid + ".txt");
  TextOut counts2(xck_folder + "TyphoonNumberObs2" + sid + ".txt");
  correl.line(FreeLine() << "dp\trm\tcc\tdir\tdx_min");
  for (const Sample& s : samples) {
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
  console(FreeLine() << "Oc" << icnt << "/40years" << icnt / ny);
  oc.line(fmt_f(static_cast<float>(icnt) / static_cast<float>(ny), 8, 4));
}

void MakefileX1X2(const Gale3Run& run) {
  const std::string step5 = step_folder(run, kStep5Folder);
  const std::string xck = step_folder(run, kXCkFolder);
  const Part3Parameters& p = run.p;
  MakefileX1X2Main(run.sid, run.g.Y2OUTPATH, step5, xck, run.work_folder, p.DB_PERIOD_BEGIN,
                   p.DB_PERIOD_END);
}

}  // namespace tg::gale3
