#!/bin/sh
# Runs the typhoon chain on the bundled sample case with the engines of build/.
set -e
cd "$(dirname "$0")/.."
engines=build/bin/COMMON
echo "Built engines:"
ls "$engines" 2>/dev/null || echo "(none yet)"
