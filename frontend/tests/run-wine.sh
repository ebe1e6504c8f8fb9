#!/usr/bin/env bash
# Runs some of the browser tests against the Windows program under Wine:
#   tests/run-wine.sh <windows-build-dir> <linux-build-dir>
# <windows-build-dir>/src/lootsmith.exe (scripts/build-windows.sh) serves the
# page under wine64; the outside services are the Linux build's fakes, which
# the Windows program reaches on 127.0.0.1 through Wine. The tests chosen
# cover what goes through the Windows code: the main page, the one-click run
# (WinHTTP, files, the export into Documents), the editor's edits saved and
# read back from disk, and the price panel; about three minutes in all.
set -euo pipefail
if [[ $# -ne 2 ]]; then
  echo "usage: $0 <windows-build-dir> <linux-build-dir>   (e.g. build-win build)" >&2
  exit 2
fi
win_dir=$(cd "$1" && pwd)
linux_dir=$(cd "$2" && pwd)
LOOTSMITH_BIN="$win_dir/src/lootsmith.exe"
LOOTSMITH_FAKE_SERVICES="$linux_dir/tests/lootsmith_fake_services"
LOOTSMITH_WINE=${WINE:-/usr/lib/wine/wine64}
for program in "$LOOTSMITH_BIN" "$LOOTSMITH_FAKE_SERVICES" "$LOOTSMITH_WINE"; do
  [[ -x $program ]] || { echo "no program at $program (build it with scripts/build.sh and scripts/build-windows.sh)" >&2; exit 1; }
done
export LOOTSMITH_BIN LOOTSMITH_FAKE_SERVICES LOOTSMITH_WINE
cd "$(dirname "$0")/.."
source ../scripts/xvfb-lib.sh

# File and, where only some of its tests apply, a pattern of their names.
TESTS=(
  "main-page.test.mjs"
  "one-click-pipeline.test.mjs"
  "editor-page.test.mjs|^POE(1: move|2: item menu)"
  "inspector.test.mjs|the saved file holds exactly those edits"
  "price-panel.test.mjs"
)
# ONLY=<entry> runs that one instead, e.g. ONLY="main-page.test.mjs".
[[ -z ${ONLY:-} ]] || TESTS=("$ONLY")

# A prefix of its own, made once (about 20 s) from an empty home, so that
# none of the real home's folders is linked into it; support/backend.mjs
# points its Documents at each test's home.
export WINEPREFIX="$win_dir/wineprefix-browser" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wineserver="$(dirname "$LOOTSMITH_WINE")/wineserver"
XVFB=""
trap '"$wineserver" -k 2>/dev/null || true; kill $XVFB 2>/dev/null; wait $XVFB 2>/dev/null' EXIT
start_xvfb || exit 1
# One server for the whole run instead of one started per program; a
# server still up from an earlier run serves as well.
mkdir -p "$WINEPREFIX" "$WINEPREFIX-home"
"$wineserver" -p 2>/dev/null || true
# Also the prefix's own services, started here on no output of the tests':
# started by a test's first program, they would hold its output pipes open
# after it, and node would wait for them.
if [[ ! -f $WINEPREFIX/system.reg ]]; then
  HOME="$WINEPREFIX-home" "$LOOTSMITH_WINE" wineboot --init </dev/null >/dev/null 2>&1
else
  "$LOOTSMITH_WINE" wineboot </dev/null >/dev/null 2>&1
fi

[[ -d node_modules ]] || npm ci --no-audit --no-fund --loglevel=error
failed=()
for entry in "${TESTS[@]}"; do
  file=${entry%%|*}
  args=(--test --test-concurrency=1)
  [[ $entry == *"|"* ]] && args+=("--test-name-pattern=${entry#*|}")
  echo "== $file (Windows program under Wine)"
  node "${args[@]}" "tests/$file" || failed+=("$file")
done
if ((${#failed[@]})); then
  echo "failed against the Windows program: ${failed[*]}" >&2
  exit 1
fi
