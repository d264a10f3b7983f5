/*
 * Fallbacks that format into a temporary string with the common writers, then copy it into the row
 * buffer.
 */
#include "common/fixed_fields.h"

namespace tg::field_detail {

void put_f_slow(char* p, double value, int width, int decimals) {
  std::string s;
  append_f(s, value, width, decimals);
  // The writer pads or stars to exactly width characters, so no terminator is copied.
  std::memcpy(p, s.data(), static_cast<std::size_t>(width));
}

void put_e_slow(char* p, double value, int width, int decimals) {
  std::string s;
  append_e(s, value, width, decimals);
  std::memcpy(p, s.data(), static_cast<std::size_t>(width));
}

void put_i_slow(char* p, int64_t value, int width) {
  std::string s;
  append_i(s, value, width);
  std::memcpy(p, s.data(), static_cast<std::size_t>(width));
}

}  // namespace tg::field_detail
