/*
 * Turns a site's steps and maxima into fixed-width text: rows go into the caller's buffer, the
 * maxima files into a string. The row functions write at p without a bounds check and return the
 * end, so the caller reserves the whole row first. Text already formatted is copied as bytes where
 * it can be, from the same row or from text shared between sites, which relies on fields of fixed
 * width. A Sg_log row can likewise be cut from a finished step row.
 */
#include "gale5/site_results.h"

#include "common/fixed_fields.h"
#include "common/fixed_format.h"
#include "gale5/wind_model.h"

namespace tg::gale5 {

namespace {

// Field of 12 columns and its comma.
inline char* wide(char* p, double v) {
  p = put_f<12, 6>(p, v);
  *p = ',';
  return p + 1;
}
// The field written at `from` again when v is the number written there.
inline char* wide_again(char* p, float v, float written, const char* from) {
  // Compares the bits, not the values: 0.0 and -0.0 count as different, and a NaN matches an
  // identical NaN.
  if (std::memcmp(&v, &written, sizeof v) != 0) return wide(p, v);
  std::memcpy(p, from, 13);
  return p + 13;
}
template <class F>
inline char* narrow(char* p, F& field, double v) {
  p = field.put(p, v);
  *p = ',';
  return p + 1;
}

}  // namespace

char* put_gradient_text(char* p, double ug, double g) { return wide(wide(p, ug), g); }

char* put_deviate_text(char* p, float ranN) {
  p = put_f<7, 3>(p, ranN);
  *p = ',';
  return p + 1;
}

char* StepRowWriter::put(char* p, int32_t year, int32_t number, const SiteStep& s,
                         const char* gradient, const char* deviate) {
  // Year in the upper half, number in the lower; the unsigned cast keeps a negative number from
  // spreading its sign into the year. The starting key -1 matches no year from 1 on, so the first
  // row fills ints_.
  const int64_t key = (static_cast<int64_t>(year) << 32) | static_cast<uint32_t>(number);
  if (key != key_) {
    char* q = put_i<5>(ints_, year);
    *q++ = ',';
    q = put_i<5>(q, number);
    *q = ',';
    key_ = key;
  }
  std::memcpy(p, ints_, kStepRowGradientAt);
  p += kStepRowGradientAt;
  if (gradient != nullptr) {
    std::memcpy(p, gradient, kGradientTextBytes);
    p += kGradientTextBytes;
  } else {
    p = put_gradient_text(p, s.ug, s.g);
  }
  // The source is the 26 bytes just written, whichever branch put them there.
  std::memcpy(p, p - kGradientTextBytes, kGradientTextBytes);  // ug and g again
  p += kGradientTextBytes;
  p = wide(p, s.us);
  char* const usdir_at = p;
  p = wide(p, s.usdir);
  p = wide(p, s.usn);
  p = wide_again(p, s.usdirn, s.usdir, usdir_at);
  p = wide(p, s.convUs);
  char* const convdir_at = p;
  // Without deflection (a site without ratio file) convDir is usdir.
  p = wide_again(p, s.convDir, s.usdir, usdir_at);
  p = wide(p, s.convUn);
  // The text at convdir_at may itself be a copy of usdir, so one formatting can serve all four
  // directions.
  p = wide_again(p, s.conveDirn, s.convDir, convdir_at);
  p = wide(p, s.Up);
  p = narrow(p, hiII_, s.hiII);
  p = narrow(p, z_, s.z);
  p = narrow(p, varsigma_, s.varsigma);
  if (deviate != nullptr) {
    std::memcpy(p, deviate, kDeviateTextBytes);
    p += kDeviateTextBytes;
  } else {
    p = put_deviate_text(p, s.ranN);
  }
  p = narrow(p, alpha_, s.alpha);
  *p++ = '\n';
  return p;
}

char* put_sg_row_from_step_row(char* p, const char* row) {
  std::memcpy(p, row, 6);  // year and its comma
  std::memcpy(p + 6, row + kStepRowGradientAt, 13);
  // Offset 12 + 52 + 117 + 16 = 197; the 8 bytes are F7.3 and its comma.
  std::memcpy(p + 19, row + kStepRowVarsigmaAt, 8);
  p[27] = '\n';
  return p + kSgRowBytes;
}

char* put_sg_row(char* p, int32_t year, const SiteStep& s, const char* gradient) {
  p = put_i<5>(p, year);
  *p++ = ',';
  if (gradient != nullptr) {
    std::memcpy(p, gradient, 13);
    p += 13;
  } else {
    p = wide(p, s.ug);
  }
  p = put_f<7, 3>(p, s.varsigma);
  *p++ = ',';
  *p++ = '\n';
  return p;
}

double gradient_compass(double g) { return compass_from_math(g * 180.0 / kPi); }

void append_maxima(std::string& out, const Maxima& m) {
  const std::size_t at = out.size();
  // Thirteen fields of 10 and twelve commas: 11 * 13 - 1 = 142 bytes.
  out.resize(at + 11 * m.v.size() - 1);
  char* p = out.data() + at;
  for (std::size_t k = 0; k < m.v.size(); ++k) {
    if (k > 0) *p++ = ',';
    p = put_f<10, 2>(p, m.v[k]);
  }
}

std::string annual_maxima_text(const std::vector<Maxima>& years) {
  std::string out = kAnnualHeader;
  out += '\n';
  // 142 bytes of maxima and the line end.
  out.reserve(out.size() + years.size() * 143);
  for (const Maxima& m : years) {
    append_maxima(out, m);
    out += '\n';
  }
  return out;
}

std::string typhoon_maxima_text(const std::vector<int32_t>& counts,
                                const std::vector<int64_t>& first_slot,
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
      const std::size_t at = out.size();
      out.resize(at + 12);
      char* p = put_i<5>(out.data() + at, static_cast<int64_t>(y) + 1);
      *p++ = ',';
      p = put_i<5>(p, k);
      *p = ',';
      // Typhoons count from 1, slots from 0: with first_slot[y] = 3, typhoon 2 is at index 4. The
      // append may move the string's storage, so p is not used after it.
      append_maxima(out, typhoons[static_cast<std::size_t>(first_slot[y] + k - 1)]);
      out += '\n';
    }
  }
  return out;
}

}  // namespace tg::gale5
