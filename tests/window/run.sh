#!/usr/bin/env bash
# Opens the program's real window under Xvfb and checks that it shows the
# page: a screenshot of the screen must hold more than a handful of colours.
# Usage: tests/window/run.sh BUILD_DIR
set -uo pipefail
BUILD_DIR=$(realpath "${1:-build}")
HERE=$(cd "$(dirname "$0")" && pwd)
OUT="$BUILD_DIR/test-results"
mkdir -p "$OUT"
WORK=$(mktemp -d)
FB=$(mktemp -d)
trap 'kill $APP $XVFB 2>/dev/null; wait 2>/dev/null; rm -rf "$WORK" "$FB"' EXIT

DISPLAY_NUM=$((90 + RANDOM % 100))
while [[ -e /tmp/.X11-unix/X$DISPLAY_NUM ]]; do DISPLAY_NUM=$((DISPLAY_NUM + 1)); done
Xvfb ":$DISPLAY_NUM" -screen 0 1024x768x24 -fbdir "$FB" -nolisten tcp >/dev/null 2>&1 &
XVFB=$!
sleep 1

DISPLAY=":$DISPLAY_NUM" "$BUILD_DIR/src/lootsmith" --workdir "$WORK" >"$OUT/window.log" 2>&1 &
APP=$!

colours=0
for _ in $(seq 1 30); do
  sleep 1
  colours=$(python3 "$HERE/xwd_to_png.py" "$FB/Xvfb_screen0" "$OUT/window.png" 900 650 2>/dev/null || echo 0)
  if ((colours > 10)); then break; fi
done
if ((colours > 10)); then
  echo "window: the page is shown ($colours colours; screenshot $OUT/window.png)"
  echo "window: 1 passed, 0 failed"
  exit 0
fi
echo "window: the window stayed blank ($colours colours); log:"
cat "$OUT/window.log"
echo "window: 0 passed, 1 failed"
exit 1
