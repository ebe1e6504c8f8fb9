#!/usr/bin/env bash
# Runs a command with DISPLAY set to a private Xvfb server, so that the tests
# that need an X display (the clipboard watch) run rather than skip.
# Usage: scripts/with-xvfb.sh COMMAND [ARGS...]
set -uo pipefail
source "$(dirname "$0")/xvfb-lib.sh"
XVFB=""
trap 'kill $XVFB 2>/dev/null; wait $XVFB 2>/dev/null' EXIT
start_xvfb || exit 1
"$@"
