/*
 * Builds fixed-width name texts from positions and directions. Numbers are first formatted into
 * set columns, then single characters are replaced or picked by place, so changing a field width
 * also shifts the indices used afterwards.
 */
#include "ctpd/name_texts.h"

#include <cmath>

#include "common/fixed_format.h"

namespace tg::ctpd {

namespace {
// Letter and whole degrees, minutes, seconds of the absolute angle.
void split_angle(const dms& v, char positive, char negative, char& letter, int32_t& d, int32_t& m,
                 float& s) {
  double seconds = 0;
  dms_to_seconds(v, seconds);
  letter = seconds >= 0 ? positive : negative;
  seconds_to_dms(std::fabs(seconds), d, m, s);
}
}  // namespace

std::string format_latlon_dms(const dms& latitude, const dms& longitude) {
  char lat_letter = 'N', lon_letter = 'E';
  int32_t lat_d = 0, lat_m = 0, lon_d = 0, lon_m = 0;
  float lat_s = 0, lon_s = 0;
  split_angle(latitude, 'N', 'S', lat_letter, lat_d, lat_m, lat_s);
  split_angle(longitude, 'E', 'W', lon_letter, lon_d, lon_m, lon_s);
  std::string text;
  text += lat_letter;
  text += fmt_i(lat_d, 2) + "d" + fmt_i(lat_m, 2) + "m" + fmt_f(lat_s, 5, 2) + "s_";
  text += lon_letter;
  text += fmt_i(lon_d, 3) + "d" + fmt_i(lon_m, 2) + "m" + fmt_f(lon_s, 5, 2) + "s";
  // Places 9 and 24 hold the decimal points of the two seconds fields, as in
  // N35d12m30.50s_E139d45m05.25s.
  text[9] = '_';
  text[24] = '_';
  for (char& ch : text)
    if (ch == ' ') ch = '0';
  return text;
}

std::string direction_tag(float value) {
  // The 0.01 lifts values that single precision leaves just under a half; 22.5 gives 225, then
  // 0225 and 022_5.
  const long n = std::lround(value * 10.0f + 0.01f);
  const std::string digits = fmt_i(n, 4, 4);
  return digits.substr(0, 3) + "_" + digits.substr(3, 1);
}

std::string format_tenths_zero_padded(float value) {
  std::string text = fmt_f(value, 6, 1);
  for (std::size_t i = 0; i < 3 && i < text.size(); ++i)
    if (text[i] == ' ') text[i] = '0';
  return text;
}

}  // namespace tg::ctpd
