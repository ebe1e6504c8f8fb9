#!/usr/bin/env bash
# Runs the Windows test programs of build-win/ (or $BUILD_DIR) under Wine;
# fails when any of them fails. Build them first: scripts/build-windows.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build-win}
WINE=${WINE:-/usr/lib/wine/wine64}
# Wine's windows and clipboard need an X display (the clipboard watch test):
# one private Xvfb serves the whole run, the prefix's making included.
source scripts/xvfb-lib.sh
XVFB=""
trap 'kill $XVFB 2>/dev/null; wait $XVFB 2>/dev/null' EXIT
start_xvfb || exit 1

# A prefix of our own beside the build, made once (about 13 s).
export WINEPREFIX="$PWD/$BUILD_DIR/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [[ ! -f $WINEPREFIX/system.reg ]]; then
  "$WINE" wineboot --init >/dev/null 2>&1
fi

# Tests left out under Wine, each with its reason (GoogleTest filter syntax).
declare -A EXCLUDE=(
)

failed=()
for exe in "$BUILD_DIR"/tests/test_*.exe; do
  name=$(basename "$exe" .exe)
  filter=${EXCLUDE[$name]:-}
  args=()
  [[ -n $filter ]] && args+=("--gtest_filter=-$filter")
  echo "== $name"
  start=$(date +%s)
  # The whole output goes to a log, so that a program that hangs or fails
  # shows the test it was in; the summary and failures are printed here.
  log="$BUILD_DIR/test-logs/$name.log"
  mkdir -p "$(dirname "$log")"
  # A hung program fails instead of holding the run.
  if timeout 900 "$WINE" "$exe" "${args[@]}" >"$log" 2>&1; then
    grep -E '^\[  (PASSED|SKIPPED) |^\[==========\] .* ran' "$log" | sed 's/^/   /' || true
    echo "   passed in $(( $(date +%s) - start )) s"
  else
    failed+=("$name")
    grep -E '^\[  FAILED  \]' "$log" | sed 's/^/   /' || true
    echo "   last lines of $log:"
    tail -n 40 "$log" | sed 's/^/   | /'
    echo "   FAILED after $(( $(date +%s) - start )) s"
  fi
done
# The download: its exe needs no DLL of the compiler beside it, and starts
# from an unpacked copy, printing its usage. scripts/build-windows.sh makes it.
echo "== dist/lootsmith-windows-x64.zip"
zip_ok=1
unpacked=$(mktemp -d)
if [[ ! -f dist/lootsmith-windows-x64.zip ]]; then
  echo "   not made: run scripts/build-windows.sh"; zip_ok=0
elif ! unzip -q dist/lootsmith-windows-x64.zip -d "$unpacked"; then
  zip_ok=0
elif [[ ! -f "$unpacked/使用说明.txt" ]]; then
  echo "   the guide is missing"; zip_ok=0
else
  own_dlls=$(x86_64-w64-mingw32-objdump -p "$unpacked/lootsmith.exe" | sed -n 's/.*DLL Name: //p' | grep -i '^lib' || true)
  [[ -z $own_dlls ]] || { echo "   needs DLLs of its own: $own_dlls"; zip_ok=0; }
  if usage=$(timeout 120 "$WINE" "$unpacked/lootsmith.exe" --help) && [[ $usage == "Usage: lootsmith"* ]]; then
    echo "   --help printed the usage"
  else
    echo "   --help failed or printed something else: ${usage:0:200}"; zip_ok=0
  fi
fi
rm -rf "$unpacked"
((zip_ok)) || failed+=("lootsmith-windows-x64.zip")

"$(dirname "$WINE")/wineserver" -k 2>/dev/null || true  # the prefix's server, not any other
if ((${#failed[@]})); then
  echo "failed under Wine: ${failed[*]}" >&2
  exit 1
fi
