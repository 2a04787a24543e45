#!/usr/bin/env bash
# The play bot's flight of stage 1, from a new save, as an animated PNG:
# the flight's frames, written by the engine's PNG writer (every second
# frame of 40 ms), joined by apngasm, which this script alone installs, at
# 80 ms a picture, so that it plays at the game's speed. The pictures are
# removed once joined.
# Usage: scripts/flight.sh [preset]
set -euo pipefail

preset=${1:-default}
build=build/$preset
out=$build/flight

bash scripts/setup.sh apngasm

rm -rf "$out"
mkdir -p "$out/frames"
VX_FLIGHT_DIR="$PWD/$out/frames" SDL_VIDEODRIVER=dummy "$build/tests/vx_tests_game" \
  --gtest_also_run_disabled_tests --gtest_filter='BotFlight.DISABLED_StageOnePictures'
# apngasm takes the first picture and finds the others by their numbers.
pictures=$(ls "$out/frames" | wc -l)
apngasm "$out/stage1.png" "$out/frames/frame-00001.png" 2 25 -z0 >/dev/null
rm -rf "$out/frames"
echo "flight: $out/stage1.png ($pictures pictures)"
