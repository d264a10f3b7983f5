#include "common/random.h"

#include <chrono>
#include <limits>
#include <random>

#include "common/console.h"
#include "common/free_format.h"

namespace tg {

namespace {

// ---- r276 ------------------------------------------------------------------
constexpr int32_t kM1 = 2147483563, kA1 = 40014, kQ1 = 53668, kR1 = 12211;
constexpr int32_t kM2 = 2147483399, kA2 = 40692, kQ2 = 52774, kR2 = 3791;
constexpr int32_t kTableSize = 32;
constexpr int32_t kWarmUp = 8;
constexpr int32_t kSlotDivisor = 1 + (kM1 - 1) / kTableSize;  // 67108862
constexpr float kScale = 4.656613428188905e-10f;              // next float above 2^-31
constexpr float kLargest = 0.9999998807907104f;               // 1 - 2^-23

struct R276State {
  int32_t second = 123456789;
  int32_t table[kTableSize] = {};
  int32_t last = 0;
};
R276State r276_state;

// One step of a multiplicative congruential generator by Schrage's method.
int32_t schrage(int32_t s, int32_t a, int32_t q, int32_t r, int32_t m) {
  const int32_t k = s / q;
  s = a * (s - k * q) - k * r;
  if (s < 0) s += m;
  return s;
}

// ---- platform generator ------------------------------------------------------
std::minstd_rand platform_engine;

// A clock value folded into -2147483647 .. -2: never -1 (which would ask for
// another clock seed) and never the most negative integer.
int32_t clock_seed() {
  const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
  const uint64_t folded = static_cast<uint64_t>(ticks) ^ (static_cast<uint64_t>(ticks) >> 31);
  return -2 - static_cast<int32_t>(folded % 2147483646u);
}

// The engine's start state for a seed. The seed's bits are mixed first
// (the splitmix64 finaliser): the engine's first outputs grow with its state,
// so nearby small seeds such as 0, 1, 2 would otherwise start with nearly
// equal, tiny deviates.
std::minstd_rand::result_type platform_start_state(int32_t seed) {
  uint64_t z = static_cast<uint32_t>(seed);
  z += 0x9e3779b97f4a7c15u;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
  z ^= z >> 31;
  return static_cast<std::minstd_rand::result_type>(1 + z % (std::minstd_rand::modulus - 1));
}

void seed_platform(int32_t seed) {
  if (seed == -1) {
    platform_engine.seed(static_cast<std::minstd_rand::result_type>(
        std::chrono::steady_clock::now().time_since_epoch().count()));
    return;
  }
  platform_engine.seed(platform_start_state(seed));
}

}  // namespace

float r276(int32_t& state) {
  R276State& st = r276_state;
  if (state <= 0) {
    // -INT32_MIN wraps to INT32_MIN in two's complement, and max(that, 1) is 1.
    const int32_t negated = state == std::numeric_limits<int32_t>::min() ? state : -state;
    state = negated > 1 ? negated : 1;
    st.second = state;
    for (int32_t k = kTableSize + kWarmUp; k >= 1; --k) {
      state = schrage(state, kA1, kQ1, kR1, kM1);
      if (k <= kTableSize) st.table[k - 1] = state;
    }
    st.last = st.table[0];
  }
  state = schrage(state, kA1, kQ1, kR1, kM1);
  st.second = schrage(st.second, kA2, kQ2, kR2, kM2);
  const int32_t j = st.last / kSlotDivisor;  // slot 0..31
  st.last = st.table[j] - st.second;
  st.table[j] = state;
  if (st.last <= 0) st.last += kM1 - 1;
  const float u = static_cast<float>(st.last) * kScale;
  return u < kLargest ? u : kLargest;
}

void reset_r276() { r276_state = R276State{}; }

int32_t& r276_seed() {
  static int32_t state = 0;
  return state;
}

void uniform_r276(float& u) { u = r276(r276_seed()); }

namespace {
bool simulation_uses_r276 = true;
}  // namespace

void select_simulation_generator(int32_t uni_seed_type) {
  simulation_uses_r276 = uni_seed_type == 0;
}

float simulation_uniform() { return simulation_uses_r276 ? uniform_r276() : uniform_rand(); }

float detail::platform_deviate(uint32_t raw) {
  const uint32_t k = raw >> 8;  // 0 .. 2^23 - 1
  return static_cast<float>(2 * k + 1) * 0x1p-24f;
}

void uniform_rand(float& u) {
  u = detail::platform_deviate(static_cast<uint32_t>(platform_engine()));
}

void init_random(bool is_uni_seed_random, int32_t& uni_seed) {
  if (is_uni_seed_random) {
    uni_seed = clock_seed();
    console(FreeLine() << "IS_UNI_SEED_RANDOM: UNI_SEED =" << uni_seed);
  }
  // Seeding replaces the engine's whole state, so no restart is needed first.
  seed_platform(uni_seed);
  r276_seed() = uni_seed;
}

}  // namespace tg
