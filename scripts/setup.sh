#!/bin/sh
# Installs what the build and the tests need on a Debian 12 machine (as root)
# and builds the programs of the release tree in build/: the engines, tgcase
# and the desktop programs (target talven_programs). scripts/test.sh builds
# the tests and benchmarks. lld, where installed, is the link step's linker
# (CMakeLists.txt takes it only when it is there).
set -e
cd "$(dirname "$0")/.."
if [ "$(id -u)" = 0 ]; then SUDO=""; else SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
need=""
for p in build-essential cmake ninja-build lld libfmt-dev libgtest-dev libgmock-dev libbenchmark-dev python3 \
         qt6-base-dev qt6-svg-dev fonts-ipafont-gothic xvfb xauth poppler-utils; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need="$need $p"
done
if [ -n "$need" ]; then
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends $need
fi
jobs=$(nproc)
# A new build folder gets Ninja (less work per target than make); an existing
# one keeps the generator it was made with.
generator=""
[ -f build/CMakeCache.txt ] || ! command -v ninja >/dev/null || generator="-G Ninja"
cmake -S . -B build $generator -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$jobs" --target talven_programs
