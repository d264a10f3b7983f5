#!/bin/sh
# Fails when the program links a routine that ends the process (exit, abort
# and their kin) or the engines' error stop: the text kit and the numerical
# routines must leave ending the process to a program's main.
#   check_layer_symbols.sh <program>
set -eu
program=$1
# The program must be there and hold the libraries' code.
nm -C "$program" | grep -q 'tg::r276' || { echo "no numerical routines in $program"; exit 1; }
undefined=$(nm -D --undefined-only "$program" 2>/dev/null || true)
found=$(printf '%s\n' "$undefined" | grep -E ' U (exit|_exit|_Exit|quick_exit|abort|std::terminate)(@|$)' || true)
defined=$(nm -C "$program" | grep -E '\berror_stop\b|\bengine_exit\b' || true)
if [ -n "$found$defined" ]; then
  echo "the layer can end the process:"
  printf '%s\n%s\n' "$found" "$defined"
  exit 1
fi
echo "no exit, abort or error_stop in $(basename "$program")"
