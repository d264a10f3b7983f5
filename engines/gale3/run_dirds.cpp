// Direction and distance statistics of the observed sample: the mean and the
// variance of the approach direction, the coefficient aDs of the quadratic
// quantile model of the signed closest distance, and the occurrence rate, in
// <sid>DirDs.txt; with a worksheet <sid>DirDs.csv for people.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "common/console.h"
#include "gale3/ds_quantile_model.h"
#include "common/error_stop.h"
#include "common/fixed_format.h"
#include "common/free_format.h"
#include "common/paths.h"
#include "gale3/sample_rows.h"
#include "common/special_functions.h"
#include "gale3/statistics.h"
#include "gale3/step_files.h"
#include "gale3/steps.h"
#include "common/text.h"

namespace tg::gale3 {

namespace {

// Reads the occurrence rate from line 2 of Oc<sid>.txt: one numeric field of
// the first 15 characters, blanks ignored (an all-blank field is 0).
double read_oc(const std::string& path) {
  LineReader file;
  open_input(file, path);
  std::string line;
  if (!file.next(line) || !file.next(line)) read_error_stop(file, kReadEnd);
  std::string field;
  int columns = 0;
  for (char ch : line) {
    if (columns >= 15) break;
    ++columns;
    if (ch != ' ' && ch != '\t' && ch != '\r') field.push_back(ch);
  }
  double oc = 0;
  if (!field.empty() && !parse_double(field, oc)) read_error_stop(file, kReadBadValue);
  // A negative rate would give every simulated year 0 typhoons.
  if (oc < 0) read_error_stop(file, kReadBadValue);
  return oc;
}

// The labels of the thirteen statistics, in the order of their numbers.
constexpr const char* kStatLabels[13] = {
    "平均", "標準誤差", "中央値(ﾒｼﾞｱﾝ)", "最頻値(ﾓｰﾄﾞ)", "標準偏差", "分散", "尖度",
    "歪度", "範囲",     "最小",           "最大",         "合計",     "標本数"};

void dirds_stats(const std::string& sid, const std::string& step5, const std::string& dirds, float ds_min) {
  const double oc = read_oc(step5 + "Oc" + sid + ".txt");
  console(FreeLine() << "年発生数");
  console(FreeLine() << oc);

  const std::string correl_path = step5 + "correl" + sid + ".txt";
  console(FreeLine() << "path=" << correl_path);
  LineReader correl;
  open_input(correl, correl_path);
  const int32_t n = line_count(correl) - 1;
  console(FreeLine() << "行数＝" << n);
  // Without a typhoon the statistics are not defined (and the site model
  // would be built from the file of an earlier run).
  if (n < 1) error_stop(kErrorRead, 0, correl_path + ": no typhoon in the observed sample");

  int32_t station = 0;
  if (!parse_int32(trim(sid), station)) error_stop(kErrorRead, kReadBadValue, sid);

  FreeReader reader(correl);
  correl.rewind();
  reader.skip_line();
  const std::vector<Row5> sample = read_rows5(reader, n);

  const std::size_t count = sample.size();
  std::vector<double> p(count);
  for (std::size_t i = 0; i < count; ++i) p[i] = static_cast<double>(i + 1) / static_cast<double>(n + 1);

  // Distance: the coefficient that puts the quantile model through each
  // sorted distance at its plotting position, averaged over the sample.
  const std::vector<double> dx = sorted_column(sample, 4);
  std::vector<double> a(count);
  double a_sum = 0;
  for (std::size_t i = 0; i < count; ++i) {
    a[i] = ds_coefficient(dx[i], p[i], ds_min);
    a_sum += a[i];
  }
  // A header-only sample has no mean: 0 stands for the 0/0 of the design.
  const double aDs = n > 0 ? a_sum / n : 0.0;

  // Direction, sorted, with the normal variate of each plotting position.
  const std::vector<double> dir = sorted_column(sample, 3);
  std::vector<double> z(count);
  for (std::size_t i = 0; i < count; ++i) {
    const float pf = static_cast<float>(i + 1) / static_cast<float>(n + 1);
    z[i] = static_cast<double>(inverse_normal(pf));
  }

  double stat[14] = {};  // by label number 1..13
  double sum = 0;
  for (double v : dir) sum += v;
  stat[12] = sum;
  stat[13] = n;
  stat[1] = n > 0 ? sum / n : 0.0;
  stat[3] = median_sorted(dir);
  stat[4] = mode_value(dir);
  stat[5] = std_dev(dir);
  stat[2] = n > 0 ? stat[5] / std::sqrt(static_cast<double>(n)) : 0.0;
  stat[6] = sample_variance(dir);
  stat[7] = kurtosis(dir);
  stat[8] = skewness(dir);
  double lo = DBL_MAX;
  double hi = -DBL_MAX;
  for (double v : dir) {
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  stat[10] = lo;
  stat[11] = hi;
  stat[9] = hi - lo;
  const double aDir = stat[1];
  const double bDir = stat[6];

  const std::string csv_path = dirds + sid + "DirDs.csv";
  console(FreeLine() << "path=" << csv_path);
  {
    TextOut csv(csv_path);
    csv.line(fmt_i(13, 5));
    for (int k = 1; k <= 13; ++k) {
      // The label field is 20 columns wide: display columns, so that a
      // full-width character takes the two bytes it took in code page 932.
      csv.line(pad_columns(kStatLabels[k - 1], 20) + "," + fmt_e15_9(stat[k]));
    }
    csv.line(fmt_i(n, 5));
    csv.line("dp,rm,cc,dir,dx_min,No.,,dx_min,,dir,,\"N(0,1)\",並び替え");
    std::string row;
    for (std::size_t i = 0; i < count; ++i) {
      row.clear();
      for (double v : sample[i]) {
        append_e(row, v, 15, 9);
        row += ',';
      }
      append_i(row, static_cast<int64_t>(i + 1), 5);
      for (double v : {p[i], dx[i], a[i], dir[i], dir[i], z[i], dir[i]}) {
        row += ',';
        append_e(row, v, 15, 9);
      }
      csv.line(row);
    }
    csv.line(",,,,,,,," + fmt_e15_9(aDs));
  }

  TextOut table(dirds + sid + "DirDs.txt");
  table.line("\tDs\tDir\tDir\t発生頻度\t\t\t");
  table.line("\ta\ta\tb\tOc\t\t\t");
  std::string row = fmt_i(station, 5);
  for (double v : {aDs, aDir, bDir, oc, 0.0, 0.0, 0.0}) {
    row += '\t';
    append_e(row, v, 15, 9);
  }
  table.line(row);
}

}  // namespace

void run_dirds(const Gale3Run& run) {
  const std::string step5 = step_folder(run, kStep5Folder);
  const std::string dirds = step_folder(run, kDirDsFolder);
  dirds_stats(run.sid, step5, dirds, run.p.DS_MIN);
}

}  // namespace tg::gale3
