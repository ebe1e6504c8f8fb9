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
  # These pick real filters and output files by "/"-separated path text, and
  # std::filesystem hands out "\\"-separated paths on Windows: the test code
  # needs porting, not the editor.
  [test_editor]="States.AwayAndBackKeepsWhatEveryRuleMatches:States.StrictnessReproducesTheSetsOwnLevels:States.AColourSetAndSetBackWritesTheFileAsRead:States.UndoAndRedoAreExact:RealStructure.EveryEditFollowedByItsUndoGivesBackTheFile:RealStructure.AConditionEditChangesThatOneLineOfTheFile:RealStructure.EveryRulesSourceReadsBackAsTheSameRule:RealStructure.ARuleEmptiedOfItsBaseTypesIsCommentedOutInPlace"
)

failed=()
for exe in "$BUILD_DIR"/tests/test_*.exe; do
  name=$(basename "$exe" .exe)
  filter=${EXCLUDE[$name]:-}
  args=(--gtest_brief=1)
  [[ -n $filter ]] && args+=("--gtest_filter=-$filter")
  echo "== $name"
  start=$(date +%s)
  # A hung program fails instead of holding the run.
  if timeout 900 "$WINE" "$exe" "${args[@]}"; then
    echo "   passed in $(( $(date +%s) - start )) s"
  else
    failed+=("$name")
    echo "   FAILED after $(( $(date +%s) - start )) s"
  fi
done
"$(dirname "$WINE")/wineserver" -k 2>/dev/null || true  # the prefix's server, not any other
if ((${#failed[@]})); then
  echo "failed under Wine: ${failed[*]}" >&2
  exit 1
fi
