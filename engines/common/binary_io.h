// Little-endian reads of the binary track form.
#pragma once

#include <cstdint>
#include <cstring>

namespace tg {

// Shifting the bytes together gives the same value on any host byte order and needs no alignment
// of p: 2C 01 00 00 reads as 300.
inline int32_t load_le_i32(const unsigned char* p) {
  const uint32_t u =
      uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
  int32_t v;
  std::memcpy(&v, &u, 4);
  return v;
}

// memcpy carries the bit pattern over unchanged, where a cast would convert the number.
inline float load_le_f32(const unsigned char* p) {
  const uint32_t u =
      uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
  float v;
  std::memcpy(&v, &u, 4);
  return v;
}

inline void store_le_i32(unsigned char* p, int32_t v) {
  uint32_t u;
  std::memcpy(&u, &v, 4);
  // The narrowing cast keeps the low 8 bits of each shift, lowest byte first.
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(u >> (8 * i));
}

inline void store_le_f32(unsigned char* p, float v) {
  uint32_t u;
  std::memcpy(&u, &v, 4);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(u >> (8 * i));
}

}  // namespace tg
