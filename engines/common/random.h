// Uniform deviates in (0, 1) for the simulating engines, from one of two
// generators: the engines' own combined congruential generator r276, whose
// state starts from the GENERAL key UNI_SEED, and the platform generator.
// Both are process-wide, as the simulation's one stream of deviates.
#pragma once

#include <cstdint>

namespace tg {

// Seeds the platform generator (std::minstd_rand, its start state a fixed
// mix of the seed) from uni_seed; -1 seeds it from the clock. When
// is_uni_seed_random is true the seed is taken from the clock instead: a value
// in -2147483647..-2, stored into uni_seed and printed as
// " IS_UNI_SEED_RANDOM: UNI_SEED = <n>", so that giving that UNI_SEED with
// IS_UNI_SEED_RANDOM false repeats the run. r276's state starts from uni_seed
// (a value <= 0 makes its first draw initialise the table).
void init_random(bool is_uni_seed_random, int32_t& uni_seed);

// The platform generator's next deviate, single precision, strictly in (0, 1).
void uniform_rand(float& u);
inline float uniform_rand() {
  float u;
  uniform_rand(u);
  return u;
}

// The generator the simulations draw their uniform deviates from: 0 (the
// GENERAL key UNI_SEED_TYPE) selects r276, anything else the platform
// generator. r276 until chosen otherwise.
void select_simulation_generator(int32_t uni_seed_type);
// The next uniform deviate of the selected generator.
float simulation_uniform();

// The next deviate of r276 on the process's r276 state (r276_seed()).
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

// The state uniform_r276 draws on: set by init_random, and set to 0 or below
// by an engine that restarts the sequence. It is r276's first state, which
// starts as UNI_SEED.
int32_t& r276_seed();

// Restores r276's process-wide table, second state and last output to their
// values at process start (for tests that need a fresh process state).
void reset_r276();

namespace detail {
// Maps one output of the platform engine (1 .. 2^31 - 2) to a deviate: its top
// 23 bits k give (2k + 1) / 2^24, exact in single precision and never 0 or 1.
float platform_deviate(uint32_t raw);
}  // namespace detail

}  // namespace tg
