#!/bin/sh
# Builds the whole release tree (tests and benchmarks with the programs that
# scripts/setup.sh built) and runs the whole test suite twice: in the release
# build, then in a build with AddressSanitizer and UndefinedBehaviorSanitizer,
# so that memory errors and undefined behaviour fail the run.
set -e
cd "$(dirname "$0")/.."
jobs=$(nproc)
# New build folders get Ninja where it is installed; existing ones keep their
# generator.
generator() { [ -f "$1/CMakeCache.txt" ] || ! command -v ninja >/dev/null || echo "-G Ninja"; }
cmake -S . -B build $(generator build) -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"
cmake -S . -B build-asan $(generator build-asan) -DCMAKE_BUILD_TYPE=Release -DTALVEN_SANITIZE=ON -DTALVEN_BENCHMARKS=OFF >/dev/null
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir build-asan --output-on-failure -j"$jobs"
