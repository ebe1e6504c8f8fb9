#!/bin/sh
# Runs the browser tests of the page.
#   tests/run.sh <build-dir>   against the real program, <build-dir>/src/lootsmith,
#                              which embeds the page it was built with
#   tests/run.sh               against the fake backend (tests/fake-backend.mjs),
#                              which serves dist/, built here first
# A relative build folder is taken from the current directory.
set -eu
if [ "$#" -gt 0 ]; then
  build_dir=$(cd "$1" && pwd)
  LOOTSMITH_BIN="$build_dir/src/lootsmith"
  [ -x "$LOOTSMITH_BIN" ] || { echo "no program at $LOOTSMITH_BIN" >&2; exit 1; }
  export LOOTSMITH_BIN
fi
cd "$(dirname "$0")/.."
[ -d node_modules ] || npm ci --no-audit --no-fund --loglevel=error
[ -n "${LOOTSMITH_BIN:-}" ] || npm run --silent build
exec node --test --test-concurrency=1 tests/*.test.mjs
