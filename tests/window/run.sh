#!/usr/bin/env bash
# Opens the program's real window under Xvfb and checks that it shows the
# page (a screenshot of the screen must hold more than a handful of
# colours), then, with a window manager, that an item copied to the
# clipboard brings the minimised window back and keeps it above others.
# Usage: tests/window/run.sh BUILD_DIR
set -uo pipefail
BUILD_DIR=$(realpath "${1:-build}")
HERE=$(cd "$(dirname "$0")" && pwd)
REALDATA=$(realpath "$HERE/../../../shared/realdata" 2>/dev/null || true)
REALDATA=${LS_REALDATA_DIR:-$REALDATA}
OUT="$BUILD_DIR/test-results"
mkdir -p "$OUT"
WORK=$(mktemp -d)
FB=$(mktemp -d)
APP="" WM="" XVFB=""
trap 'kill $APP $WM $XVFB 2>/dev/null; wait 2>/dev/null; rm -rf "$WORK" "$FB"' EXIT
passed=0 failed=0
pass() { echo "window: $1"; passed=$((passed + 1)); }
fail() { echo "window: FAILED: $1"; failed=$((failed + 1)); }

source "$HERE/../../scripts/xvfb-lib.sh"
start_xvfb "$FB" || exit 1

# A real filter in the output folder: the lookup loads it for its rules.
FILTER="Quellmark's filter - 3-STRICT.filter"
mkdir -p "$WORK/output/poe1"
cp "$REALDATA/poe1/$FILTER" "$WORK/output/poe1/"

"$BUILD_DIR/src/lootsmith" --workdir "$WORK" --overlay >"$OUT/window.log" 2>&1 &
APP=$!

colours=0
for _ in $(seq 1 30); do
  sleep 1
  colours=$(python3 "$HERE/xwd_to_png.py" "$FB/Xvfb_screen0" "$OUT/window.png" 900 650 2>/dev/null || echo 0)
  if ((colours > 10)); then break; fi
done
if ((colours > 10)); then
  pass "the page is shown ($colours colours; screenshot $OUT/window.png)"
else
  fail "the window stayed blank ($colours colours); log:"
  cat "$OUT/window.log"
fi

# Window states (minimised, kept above) are the window manager's to keep; it
# starts after the screenshot so that its frame does not count as the page.
openbox >/dev/null 2>&1 &
WM=$!
sleep 1

# The program's top-level window: the one the window manager manages.
win=$(xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -o '0x[0-9a-f]*' | head -1)
state() { xprop -id "$win" _NET_WM_STATE 2>/dev/null; }
if [[ -z $win ]]; then
  fail "no window of the program found"
else
  xdotool windowminimize --sync "$win" 2>/dev/null
  before=$(state)
  # A copy in the game: xclip ends once the program has read the text.
  timeout 10 xclip -quiet -loops 1 -selection clipboard -i "$REALDATA/item-text/poe1_en_rare_gloves.txt" >/dev/null 2>&1
  read_rc=$?
  after="" shown=""
  for _ in $(seq 1 50); do
    after=$(state)
    shown=$(xwininfo -id "$win" 2>/dev/null | grep -c "IsViewable")
    [[ $after == *_NET_WM_STATE_ABOVE* && $after != *_NET_WM_STATE_HIDDEN* && $shown == 1 ]] && break
    sleep 0.1
  done
  if [[ $before != *_NET_WM_STATE_HIDDEN* || $before == *_NET_WM_STATE_ABOVE* ]]; then
    fail "before the copy the window should be minimised and not kept above: $before"
  elif ((read_rc != 0)); then
    fail "the copied item text was not read from the clipboard (xclip: $read_rc)"
  elif [[ $after == *_NET_WM_STATE_ABOVE* && $after != *_NET_WM_STATE_HIDDEN* && $shown == 1 ]]; then
    pass "a copied item brought the window back and keeps it above ($after)"
  else
    fail "after the copy: $after; viewable: $shown"
  fi
fi

echo "window: $passed passed, $failed failed"
((failed == 0))
