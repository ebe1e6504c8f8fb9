#!/usr/bin/env bash
# Runs a command with DISPLAY set to a private Xvfb server, so that the tests
# that need an X display (the clipboard watch) run rather than skip.
# Usage: scripts/with-xvfb.sh COMMAND [ARGS...]
set -uo pipefail
num=$((120 + RANDOM % 100))
while [[ -e /tmp/.X11-unix/X$num || -e /tmp/.X$num-lock ]]; do num=$((num + 1)); done
Xvfb ":$num" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null' EXIT
for _ in $(seq 1 50); do
  [[ -e /tmp/.X11-unix/X$num ]] && break
  sleep 0.1
done
if [[ ! -e /tmp/.X11-unix/X$num ]]; then
  echo "with-xvfb: Xvfb did not start on :$num" >&2
  exit 1
fi
DISPLAY=":$num" "$@"
