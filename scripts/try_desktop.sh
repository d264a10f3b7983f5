#!/bin/sh
# Builds TalvenGale, makes a project in build/try-desktop/ through the
# program's own dialogs (talvengale_sample: a project, the sample typhoon
# database, a case on the sample's design sites and a copy of it, both run
# on the engines) and opens it in TalvenGale: in a window when there is a
# display, else as a screenshot taken under xvfb-run.
set -e
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target TalvenGale talvengale_sample talven_screenshots
out=build/try-desktop
rm -rf "$out"
QT_QPA_PLATFORM=offscreen build/tests/talvengale_sample "$out"
project="$PWD/$out/Sample/Sample.tgp"
if [ -n "$DISPLAY" ] || [ -n "$WAYLAND_DISPLAY" ]; then
  exec build/bin/TalvenGale "$project"
fi
TALVEN_SCREENSHOT_PROJECT="$project" QT_QPA_PLATFORM=xcb \
  xvfb-run -a build/tests/talven_screenshots "$out" talvengale_finished_project
echo "No display: the opened project is in $out/talvengale_finished_project.png"
