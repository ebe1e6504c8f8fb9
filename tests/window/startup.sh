#!/usr/bin/env bash
# How long the program's real window (GTK/WebKitGTK under Xvfb) takes from
# the spawn to the page's first paint, over five starts, printed beside its
# target (under a second). The page reports its first paint to the program,
# which prints it on its output; the time is taken when that line shows up.
# The figure is printed, not asserted; the script fails only when the page
# never reports.
# Usage: tests/window/startup.sh BUILD_DIR
set -uo pipefail
BUILD_DIR=$(realpath "${1:-build}")
HERE=$(cd "$(dirname "$0")" && pwd)
RUNS=5
TMP=$(mktemp -d)
APP="" XVFB=""
trap 'kill $APP $XVFB 2>/dev/null; wait 2>/dev/null; rm -rf "$TMP"' EXIT

source "$HERE/../../scripts/xvfb-lib.sh"
start_xvfb || exit 1
# Its socket can exist before it takes clients; on a busy machine the first
# start would then find no display and serve instead.
for _ in $(seq 1 50); do
  xdpyinfo >/dev/null 2>&1 && break
  sleep 0.1
done

LINE='^page first painted ([0-9]+) ms into its load, ([0-9]+) ms after the program started'
seen=() own=()
for run in $(seq 1 $RUNS); do
  mkdir -p "$TMP/work$run" "$TMP/home$run"
  log="$TMP/window$run.log"
  start=$(date +%s%N)
  HOME="$TMP/home$run" "$BUILD_DIR/src/lootsmith" --workdir "$TMP/work$run" >"$log" 2>&1 &
  APP=$!
  ms=""
  # Polled every 10 ms for at most 30 s: the line's arrival is what is timed.
  for _ in $(seq 1 3000); do
    if grep -Eq "$LINE" "$log"; then
      ms=$((($(date +%s%N) - start) / 1000000))
      break
    fi
    kill -0 $APP 2>/dev/null || break
    sleep 0.01
  done
  kill $APP 2>/dev/null
  wait $APP 2>/dev/null
  APP=""
  if [[ -z $ms ]]; then
    echo "window start-up: FAILED: run $run: the page never reported its first paint; log:"
    cat "$log"
    exit 1
  fi
  seen+=("$ms")
  own+=("$(sed -nE "s/$LINE.*/\\2/p" "$log" | head -1)")
done

spread() { printf '%s\n' "$@" | sort -n | awk '{v[NR]=$1} END {printf "min %d / median %d / max %d ms", v[1], v[int((NR+1)/2)], v[NR]}'; }
echo "window start-up, Xvfb, $RUNS runs: spawn → first paint $(spread "${seen[@]}") (target < 1000 ms); program start → page's report $(spread "${own[@]}")"
