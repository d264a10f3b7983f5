#include "site_results.h"

#include "fixed_format.h"
#include "row_format.h"
#include "wind_model.h"

namespace tg::gale5 {

char* put_step_row(char* p, int32_t year, int32_t number, const SiteStep& s) {
  p = put_i<5>(p, year);
  *p++ = ',';
  p = put_i<5>(p, number);
  *p++ = ',';
  const double wide[13] = {s.ug,     s.g,     s.ug,     s.g,      s.us,        s.usdir, s.usn,
                           s.usdirn, s.convUs, s.convDir, s.convUn, s.conveDirn, s.Up};
  for (double v : wide) {
    p = put_f<12, 6>(p, v);
    *p++ = ',';
  }
  const double narrow[5] = {s.hiII, s.z, s.varsigma, s.ranN, s.alpha};
  for (double v : narrow) {
    p = put_f<7, 3>(p, v);
    *p++ = ',';
  }
  *p++ = '\n';
  return p;
}

char* put_sg_row(char* p, int32_t year, const SiteStep& s) {
  p = put_i<5>(p, year);
  *p++ = ',';
  p = put_f<12, 6>(p, s.ug);
  *p++ = ',';
  p = put_f<7, 3>(p, s.varsigma);
  *p++ = ',';
  *p++ = '\n';
  return p;
}

double gradient_compass(double g) { return compass_from_math(g * 180.0 / kPi); }

void append_maxima(std::string& out, const Maxima& m) {
  for (std::size_t k = 0; k < m.v.size(); ++k) {
    if (k > 0) out += ',';
    append_f(out, m.v[k], 10, 2);
  }
}

std::string annual_maxima_text(const std::vector<Maxima>& years) {
  std::string out = kAnnualHeader;
  out += '\n';
  for (const Maxima& m : years) {
    append_maxima(out, m);
    out += '\n';
  }
  return out;
}

std::string typhoon_maxima_text(const std::vector<int32_t>& counts, const std::vector<int64_t>& first_slot,
                                const std::vector<Maxima>& typhoons) {
  std::string out;
  bool header = false;
  for (std::size_t y = 0; y < counts.size(); ++y) {
    for (int32_t k = 1; k <= counts[y]; ++k) {
      if (!header) {
        out += kTyphoonHeader;
        out += '\n';
        header = true;
      }
      append_i(out, static_cast<int64_t>(y) + 1, 5);
      out += ',';
      append_i(out, k, 5);
      out += ',';
      append_maxima(out, typhoons[static_cast<std::size_t>(first_slot[y] + k - 1)]);
      out += '\n';
    }
  }
  return out;
}

}  // namespace tg::gale5
