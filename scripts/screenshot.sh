#!/usr/bin/env bash
# Takes the README's picture from the program itself: runs the simulation road test offscreen
# (a matrix patch set up on the pages, run, shown on every result page) and keeps its picture
# of the main window on the blood-concentration page as docs/screenshot.png.
# Needs a configured build (scripts/permsim.sh test makes one); PERMSIM_BUILD_DIR names another.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${PERMSIM_BUILD_DIR:-$root/build}
cmake --build "$build" --target e2e_tests
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
PERMSIM_SHOT_DIR=$shots QT_QPA_PLATFORM=offscreen \
  "$build/bin/e2e_tests" --gtest_filter='RoadTest.Simulation*'
mkdir -p "$root/docs"
cp "$shots/road_sim_blood.png" "$root/docs/screenshot.png"
echo "docs/screenshot.png"
