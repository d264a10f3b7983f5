#!/bin/sh
# Runs the typhoon chain on the bundled sample case with the engines of
# build/, writing into samples/out/ and printing the recurrence wind speeds.
set -e
cd "$(dirname "$0")/.."
exec python3 samples/run_chain.py build/bin/COMMON samples/out "$@"
