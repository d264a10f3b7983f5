// Uniform deviates in (0, 1) for the simulating engines, from one of two
// generators: the engines' own combined congruential generator r276, whose
// state is the GENERAL key UNI_SEED, and the platform generator.
#pragma once

#include <cstdint>

namespace tg {

// Seeds the platform generator (std::minstd_rand, its start state a fixed
// mix of the seed) from uni_seed; -1 seeds it from the clock. When
// is_uni_seed_random is true the seed is taken from the clock instead: a value
// in -2147483647..-2, stored into uni_seed (so r276 also starts from it and
// initialises its table) and printed as " IS_UNI_SEED_RANDOM: UNI_SEED = <n>",
// so that giving that UNI_SEED with IS_UNI_SEED_RANDOM false repeats the run.
void init_random(bool is_uni_seed_random, int32_t& uni_seed);

// The platform generator's next deviate, single precision, strictly in (0, 1).
void uniform_rand(float& u);
inline float uniform_rand() {
  float u;
  uniform_rand(u);
  return u;
}

// The next deviate of r276 on general().UNI_SEED, which is updated. With
// IS_UNI_SEED_RANDOM true that is the clock seed init_random stored there.
void uniform_r276(float& u);
inline float uniform_r276() {
  float u;
  uniform_r276(u);
  return u;
}

// L'Ecuyer's combined multiplicative congruential generator with a
// Bays-Durham shuffle of 32 entries. `state` is the first generator's state:
// a state <= 0 restarts the table from max(-state, 1); a positive state draws
// on the table as it stands. Returns a deviate in (0, 1 - 2^-23].
float r276(int32_t& state);

// Restores r276's process-wide table, second state and last output to their
// values at process start (for tests that need a fresh process state).
void reset_r276();

namespace detail {
// Maps one output of the platform engine (1 .. 2^31 - 2) to a deviate: its top
// 23 bits k give (2k + 1) / 2^24, exact in single precision and never 0 or 1.
float platform_deviate(uint32_t raw);
}  // namespace detail

}  // namespace tg
