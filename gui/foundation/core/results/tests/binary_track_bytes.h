// Bytes of a binary best track, for the tests of the track readers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/binary_io.h"

namespace tg::gui::track_tests {

// The marker "BIN\0", nine header integers with `declared` points, then
// `points` points of (month, day) and eight floats (the latitude of point k is
// `latitude` + k degrees), of which only `bytesOfLast` bytes of the last point
// are written.
inline std::string BinaryTrack(int declared, int points, std::size_t bytesOfLast = 40,
                               float latitude = 30.0f) {
  std::string b("BIN", 3);
  b += '\0';
  const auto i32 = [&](int32_t v) {
    unsigned char q[4];
    tg::store_le_i32(q, v);
    b.append(reinterpret_cast<char*>(q), 4);
  };
  const auto f32 = [&](float v) {
    unsigned char q[4];
    tg::store_le_f32(q, v);
    b.append(reinterpret_cast<char*>(q), 4);
  };
  for (int32_t v : {4, 12, declared, 9, 1, 6, 9, 8, 18}) i32(v);
  for (int k = 0; k < points; ++k) {
    const std::size_t start = b.size();
    i32(9);
    i32(2 + k);
    for (float v : {12.5f, latitude + k, 130.0f, 950.0f, 60.0f, 40.0f, 30.0f, 15.0f}) f32(v);
    if (k == points - 1) b.resize(start + bytesOfLast);
  }
  return b;
}

}  // namespace tg::gui::track_tests
