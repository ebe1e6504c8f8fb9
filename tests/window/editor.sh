#!/usr/bin/env bash
# The editor in the program's real window under Xvfb, driven by real X
# pointer and key events (xdotool): open the editor on a real filter, pick a
# category, drag one item chip into another tier, save with Ctrl+S, then read
# the saved file back. Where to click comes from the same steps in Chromium
# at the window's size (frontend/tests/support/window-coords.mjs).
# Usage: tests/window/editor.sh BUILD_DIR
set -uo pipefail
BUILD_DIR=$(realpath "${1:-build}")
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
REALDATA=${LOOTSMITH_REALDATA:-$(realpath "$ROOT/../shared/realdata")}
FILE="Quellmark's filter - 3-STRICT.filter"
OUT="$BUILD_DIR/test-results"
mkdir -p "$OUT"
TMP=$(mktemp -d)
WORK="$TMP/work"
FB="$TMP/fb"
mkdir -p "$WORK/output/poe1" "$FB" "$TMP/home"
cp "$REALDATA/poe1/$FILE" "$WORK/output/poe1/"
APP=""
XVFB=""
trap 'kill $APP $XVFB 2>/dev/null; wait 2>/dev/null; rm -rf "$TMP"' EXIT

fail() {
  echo "window editor: $*"
  python3 "$HERE/xwd_to_png.py" "$FB/Xvfb_screen0" "$OUT/window-editor.png" 900 650 >/dev/null 2>&1
  echo "window editor: screenshot $OUT/window-editor.png; log:"
  cat "$OUT/window-editor.log"
  echo "window editor: 0 passed, 1 failed"
  exit 1
}

coords=$(cd "$ROOT/frontend" && LOOTSMITH_BIN="$BUILD_DIR/src/lootsmith" LOOTSMITH_REALDATA="$REALDATA" \
  node tests/support/window-coords.mjs) || fail "could not measure the page in Chromium"
get() { python3 -c 'import json,sys; v=json.loads(sys.argv[1])[sys.argv[2]]; print(v if isinstance(v,str) else " ".join(map(str,v)))' "$coords" "$1"; }
NAME=$(get name)

source "$ROOT/scripts/xvfb-lib.sh"
start_xvfb "$FB" || fail "Xvfb did not start"
# Its own home: no stored pane width or other page state from earlier runs.
HOME="$TMP/home" "$BUILD_DIR/src/lootsmith" --workdir "$WORK" >"$OUT/window-editor.log" 2>&1 &
APP=$!

screen_sum() { md5sum "$FB/Xvfb_screen0" | cut -d' ' -f1; }
# Waits until the screen differs from $1 and then holds still (up to 15 s).
settle_after() {
  local before=$1 last="" now
  for _ in $(seq 1 60); do
    sleep 0.25
    now=$(screen_sum)
    if [[ $now != "$before" && $now == "$last" ]]; then return 0; fi
    last=$now
  done
  return 1
}

colours=0
for _ in $(seq 1 30); do
  sleep 1
  colours=$(python3 "$HERE/xwd_to_png.py" "$FB/Xvfb_screen0" "$OUT/window-editor.png" 900 650 2>/dev/null || echo 0)
  ((colours > 10)) && break
done
((colours > 10)) || fail "the window stayed blank"
sleep 1

click_at() {
  local before
  before=$(screen_sum)
  xdotool mousemove $1 $2 sleep 0.2 click 1
  settle_after "$before" || fail "nothing changed after the click at $1,$2 ($3)"
}
click_at $(get card) "editor card"
click_at $(get row) "category row"
click_at $(get collapse) "collapse the first tier"

read -r cx cy <<<"$(get chip)"
read -r tx ty <<<"$(get target)"
before=$(screen_sum)
xdotool mousemove "$cx" "$cy" sleep 0.2 mousedown 1
for i in $(seq 1 12); do
  xdotool mousemove $((cx + (tx - cx) * i / 12)) $((cy + (ty - cy) * i / 12)) sleep 0.05
done
sleep 0.3
xdotool mouseup 1
settle_after "$before" || fail "the drop changed nothing"
sleep 0.5

saved="$WORK/output/poe1/$FILE"
original_sum=$(md5sum "$saved" | cut -d' ' -f1)
xdotool key ctrl+s
for _ in $(seq 1 40); do
  sleep 0.25
  [[ $(md5sum "$saved" | cut -d' ' -f1) != "$original_sum" ]] && break
done
python3 "$HERE/xwd_to_png.py" "$FB/Xvfb_screen0" "$OUT/window-editor.png" 900 650 >/dev/null 2>&1

# The chip's name left the second tier's rule and joined the first's.
python3 - "$REALDATA/poe1/$FILE" "$saved" "$NAME" <<'PY' || fail "the saved file does not show the move"
import re, sys
original = open(sys.argv[1], encoding="utf-8").read()
saved = open(sys.argv[2], encoding="utf-8").read()
name = sys.argv[3]

def base_types(text, tier):
    blocks = re.split(r"\n(?=#?\s*(?:Show|Hide|Minimal)\b)", text)
    found = [b for b in blocks if b.strip() and re.search(r"\$type->currency \$tier->%s(\s|$)" % tier, b.splitlines()[0])]
    assert len(found) == 1, (tier, len(found))
    line = next(l for l in found[0].splitlines() if l.strip().startswith("BaseType"))
    return re.findall(r'"([^"]*)"', line)

assert name in base_types(original, "t2divine") and name not in base_types(original, "t1exalted")
assert name not in base_types(saved, "t2divine"), "still in the second tier"
assert name in base_types(saved, "t1exalted"), "not in the first tier"
assert sorted(base_types(saved, "t1exalted") + base_types(saved, "t2divine")) == sorted(base_types(original, "t1exalted") + base_types(original, "t2divine"))
print("window editor: moved %r from T2 to T1 and saved" % name)
PY
echo "window editor: 1 passed, 0 failed (screenshot $OUT/window-editor.png)"
exit 0
