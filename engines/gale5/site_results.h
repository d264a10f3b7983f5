// What a site run writes: a row per step to the site's OUTPUT_FILE and to
// Sg_log.txt, and at the end its annual and per-typhoon maxima.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/fixed_fields.h"
#include "gale5/surface_wind.h"

namespace tg::gale5 {

inline constexpr const char* kStepHeader =
    "iyy,iid,ug,ugdir,ugn,ugdir,us,usdir,usn,usdirn,convUs,convDir,convUn,conveDirn,Up,hiII,"
    "newheight,"
    "varsigma,ranN,zg,alphau";
inline constexpr const char* kAnnualHeader =
    "      ymxg,   ymxgdir,   ymxgAve, ymxgAve_d,       ymx,    ymxdir,    ymxAve, ymxAvedir,   "
    "con_ymx, "
    "conymxdir, conymxAve, conymxA_d,      Peak";
inline constexpr const char* kTyphoonHeader =
    " year, tyID,     tymxg,  tymxgdir,  tymxgAve, tymxgAv_d,      tymx,   tymxdir,   tymxAve, "
    "tymxAve_d,   "
    "contymx, contymx_d, contmxAve, contmxA_d,      Peak";

// Bytes of one step row and of one Sg_log row, line end included.
inline constexpr std::size_t kStepRowBytes = 2 * 6 + 13 * 13 + 5 * 8 + 1;
inline constexpr std::size_t kSgRowBytes = 6 + 13 + 8 + 1;

// The step rows of one site: year and typhoon number (I5), ug, g, ug, g, us,
// usdir, usn, usdirn, convUs, convDir, convUn, conveDirn, Up (F12.6), hiII,
// z, varsigma, ranN, alpha (F7.3), each followed by ','. A value that stands
// twice in a row, or repeats from the row before (the site's height, its
// exponent over uniform roughness), is formatted once.
class StepRowWriter {
 public:
  // Writes one row at p (kStepRowBytes), returns its end. `gradient`, when
  // given, is the text of the step's ug and g fields with their commas
  // (kGradientTextBytes, as put_gradient_text writes it), the same for
  // every site; `deviate`, when given, the text of its ranN field with its
  // comma (kDeviateTextBytes, put_deviate_text), the same for every site
  // that draws the same deviates.
  char* put(char* p, int32_t year, int32_t number, const SiteStep& s,
            const char* gradient = nullptr, const char* deviate = nullptr);

 private:
  int64_t key_ = -1;  // year and number of ints_
  char ints_[12] = {};
  RepeatedField<7, 3> hiII_, z_, varsigma_, alpha_;
};
// The Sg_log row: year (I5), ug (F12.6), varsigma (F7.3), each followed by
// ','. `gradient` as for StepRowWriter::put.
char* put_sg_row(char* p, int32_t year, const SiteStep& s, const char* gradient = nullptr);

// The ug and g fields of a step row with their commas: F12.6 ',' twice.
inline constexpr std::size_t kGradientTextBytes = 26;
// Where fields stand in the step row: ug and g after year and number;
// varsigma after them, their repetition, nine F12.6 fields, hiII and z.
inline constexpr std::size_t kStepRowGradientAt = 12;
inline constexpr std::size_t kStepRowVarsigmaAt =
    kStepRowGradientAt + 2 * kGradientTextBytes + 9 * 13 + 2 * 8;

// The Sg_log row of a step from the step row at `row` (as StepRowWriter::put
// wrote it), whose year, ug and varsigma fields it repeats.
char* put_sg_row_from_step_row(char* p, const char* row);
char* put_gradient_text(char* p, double ug, double g);

// The ranN field of a step row with its comma: F7.3 ','.
inline constexpr std::size_t kDeviateTextBytes = 8;
char* put_deviate_text(char* p, float ranN);

// The maxima of a year or of a typhoon, in the column order of the result
// files: six speed/direction pairs (gradient, gradient again, surface,
// surface with variation, both corrected by the speed-up ratio), then Peak.
struct Maxima {
  std::array<double, 13> v{};
};

// The compass direction (degrees) stored with the gradient maxima, from the
// wrapped gradient direction g in radians.
double gradient_compass(double g);

// Each speed maximum takes the larger of itself and the step's value; a
// direction follows its speed whenever the maximum equals the step's value,
// so of equal maxima the later step's direction stays.
inline void update_maxima(Maxima& m, const SiteStep& s, double gdir) {
  const double speed[7] = {s.ug, s.ug, s.us, s.usn, s.convUs, s.convUn, s.Up};
  const double dir[6] = {gdir, gdir, s.usdir, s.usdirn, s.convDir, s.conveDirn};
  for (int k = 0; k < 6; ++k) {
    double& max = m.v[2 * k];
    if (speed[k] > max) max = speed[k];
    if (max == speed[k]) m.v[2 * k + 1] = dir[k];
  }
  if (speed[6] > m.v[12]) m.v[12] = speed[6];
}

// The thirteen maxima as F10.2 separated by ',' (none at the end).
void append_maxima(std::string& out, const Maxima& m);

// The text of the annual-maximum file: the header, then a row per year.
std::string annual_maxima_text(const std::vector<Maxima>& years);
// The text of the per-typhoon file: for each year and each typhoon 1..count
// of the year, year and number (I5 ',') and the maxima; the header stands
// before the first row, so a run without typhoons gives an empty file.
// `first_slot[y]` is the row of typhoon 1 of year y+1 in `typhoons`.
std::string typhoon_maxima_text(const std::vector<int32_t>& counts,
                                const std::vector<int64_t>& first_slot,
                                const std::vector<Maxima>& typhoons);

}  // namespace tg::gale5
