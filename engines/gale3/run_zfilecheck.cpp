// Sample distribution check: for dp, rm and cc a normal line of the log10
// values and a Weibull line from the moments of the values, both on log10
// probability paper, and the weight of their mixture that fits the sorted
// sample best; with the direction and distance models of <sid>DirDs.txt, in
// one row of <sid>zfilecheck.txt. No other step reads it.
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "common/console.h"
#include "common/error_stop.h"
#include "common/fixed_format.h"
#include "common/free_format.h"
#include "common/general.h"
#include "gale3/mixed_model_fit.h"
#include "common/paths.h"
#include "gale3/sample_rows.h"
#include "common/special_functions.h"
#include "gale3/statistics.h"
#include "gale3/step_files.h"
#include "gale3/steps.h"

namespace tg::gale3 {

namespace {

// Line 3 of <sid>DirDs.txt: station number, aDs, aDir, bDir, Oc.
struct SiteValues {
  double station = 0;
  double aDs = 0;
  double aDir = 0;
  double bDir = 0;
  double oc = 0;
};

// A missing file, or a line 3 that cannot be read in full, leaves the values
// not read at 0: the check goes on without the direction model.
SiteValues read_site_values(const std::string& path) {
  SiteValues site;
  LineReader file;
  if (!file.open(find_path(path))) return site;
  FreeReader reader(file);
  std::string ignored;
  file.next(ignored);
  file.next(ignored);
  // One record of five values; a failed read keeps the values read before it.
  double v[5] = {0, 0, 0, 0, 0};
  reader.read_array(std::span<double>(v));
  site = {v[0], v[1], v[2], v[3], v[4]};
  console(FreeLine() << site.station << site.aDs << site.aDir << site.bDir << site.oc);
  return site;
}

struct CheckRow {
  double an = 0, bn = 0, aw = 0, bw = 0, mix = 0;
};

void zfilecheck(const std::string& sid, const std::string& xck, const std::string& zck, const SiteValues& site,
                bool option_mixed) {
  const std::string path = xck + sid + "x.txt";
  std::vector<double> x[5];
  const std::vector<Row5> rows = read_x_sample(path, x);
  const int32_t n = static_cast<int32_t>(rows.size());
  console(FreeLine() << "sample of data");
  console(FreeLine() << "index dp  rm  cc  dir  ds");

  const std::size_t count = rows.size();
  std::vector<double> u(count);
  std::vector<double> v(count);
  for (std::size_t k = 0; k < count; ++k) {
    const float pf = static_cast<float>(k + 1) / static_cast<float>(n + 1);
    u[k] = static_cast<double>(inverse_normal(pf));
    const double p = static_cast<double>(k + 1) / static_cast<double>(n + 1);
    v[k] = std::log(-std::log(1.0 - p));
  }

  CheckRow row[5];
  const double log10_e = static_cast<double>(0.43429446f);
  for (int j = 0; j < 3; ++j) {
    CheckRow& r = row[j];
    const std::vector<double>& xj = x[j];
    const double m1 = mean_x(xj);
    const double m2 = mean_x2(xj);
    r.bn = m1;
    r.an = sd_from_variance(m2 - m1 * m1);
    console(FreeLine() << "intercept" << r.bn);
    console(FreeLine() << "slope" << r.an);

    std::vector<double> y(count);
    for (std::size_t i = 0; i < count; ++i) y[i] = std::pow(10.0, rows[i][static_cast<std::size_t>(j)]);
    const double big_m1 = mean_x(y);
    const double big_m2 = mean_x2(y);
    console(FreeLine() << "mean x2" << big_m2);
    console(FreeLine() << "mean x" << big_m1);
    const auto gamma_value = static_cast<float>(big_m2 / (big_m1 * big_m1));
    console(FreeLine() << "gamma_value" << gamma_value);
    const auto shape = static_cast<double>(weibull_shape_k(gamma_value));
    console(FreeLine() << "weibull_k" << shape);
    // Scale from the Weibull mean c·Γ(1 + 1/k).
    const auto arg = static_cast<float>(1.0 + 1.0 / shape);
    const double scale = big_m1 / static_cast<double>(std::tgamma(arg));
    console(FreeLine() << "weibull_c" << scale);
    // The Weibull line x = aw·v + bw on the log10 scale.
    r.aw = log10_e / shape;
    r.bw = log10_e * std::log(scale);
  }

  for (int j = 0; j < 3; ++j) {
    CheckRow& r = row[j];
    const std::vector<double>& xj = x[j];
    std::vector<double> line_n(count);
    std::vector<double> line_w(count);
    for (std::size_t k = 0; k < count; ++k) {
      line_n[k] = r.an * u[k] + r.bn;
      line_w[k] = r.aw * v[k] + r.bw;
    }
    int best = 0;
    double best_misfit = 0;
    for (int step = 0; step <= 1000; ++step) {
      const double w = step / 1000.0;
      double s = 0;
      for (std::size_t k = 0; k < count; ++k) {
        const double d = w * line_n[k] + (1.0 - w) * line_w[k] - xj[k];
        s += d * d;
      }
      if (step == 0 || s < best_misfit) {
        best = step;
        best_misfit = s;
      }
    }
    r.mix = best / 1000.0;
    console(FreeLine() << "mixparameter for X" << int32_t{j + 1} << "=" << r.mix);
  }

  row[3] = {sd_from_variance(site.bDir), site.aDir, 0, 0, 1};
  console(FreeLine() << "aDis" << site.aDs);

  console(FreeLine() << "MPDF for Dp, Rm, c, dir, ds");
  console(FreeLine() << "an, bn, aw, bw, mix-parameter");
  for (int i = 0; i < 5; ++i) {
    console(FreeLine() << int32_t{i + 1});
    std::string line;
    for (double value : {row[i].an, row[i].bn, row[i].aw, row[i].bw, row[i].mix}) append_f(line, value, 15, 9);
    console_line(line);
  }

  const std::string out_path = zck + sid + "zfilecheck.txt";
  console(FreeLine() << "path=" << out_path);
  TextOut out(out_path);
  if (!option_mixed) {
    for (CheckRow& r : row) r.mix = 1.0;
  }
  out.line("\tx1\t\t\t\t\tx2\t\t\t\t\tx3\t\t\t\t\tx4\t\t\t\t\tx5\t\t\t\t\tDs");
  // A blank stands before the third 係数 in every file of this kind.
  out.line("Place\tan\tbn\taw\tbw\t係数\tan\tbn\taw\tbw\t係数\tan\tbn\taw\tbw\t 係数"
           "\tan\tbn\taw\tbw\t係数\tan\tbn\taw\tbw\t係数\ta");
  std::string file_line = sid;
  std::string console_text = sid;
  for (const CheckRow& r : row) {
    for (double value : {r.an, r.bn, r.aw, r.bw, r.mix}) {
      file_line += ' ';
      append_f(file_line, value, 16, 9);
      console_text += ' ';
      append_f(console_text, value, 16, 8);
    }
  }
  file_line += ' ';
  append_f(file_line, site.aDs, 16, 9);
  console_text += ' ';
  append_f(console_text, site.aDs, 16, 8);
  out.line(file_line);
  console_line(console_text);
}

}  // namespace

void run_zfilecheck(const Gale3Run& run) {
  const std::string xck = step_folder(run, kXCkFolder);
  const std::string zck = step_folder(run, kZCkFolder);
  const std::string dirds = step_folder(run, kDirDsFolder);
  console(FreeLine() << "行数1＝" << int32_t{1});
  console(FreeLine() << run.g.STATION_ID);
  console(FreeLine() << run.sid);
  const std::string path = dirds + run.sid + "DirDs.txt";
  console(FreeLine() << "path=" << path);
  console(FreeLine() << "path3=" << dirds);
  const SiteValues site = read_site_values(path);
  zfilecheck(run.sid, xck, zck, site, run.p.OPTION_MIXED);
}

}  // namespace tg::gale3
