#!/bin/sh
# Runs the browser tests of the page. With a build folder they run against the
# real program (<build-dir>/src/lootsmith); without one, against the fake
# backend in tests/fake-backend.mjs. The page is built first.
set -eu
cd "$(dirname "$0")/.."
if [ "$#" -gt 0 ]; then
  build_dir=$(cd "$1" && pwd)
  LOOTSMITH_BIN="$build_dir/src/lootsmith"
  [ -x "$LOOTSMITH_BIN" ] || { echo "no program at $LOOTSMITH_BIN" >&2; exit 1; }
  export LOOTSMITH_BIN
fi
[ -d node_modules ] || npm ci --no-audit --no-fund --loglevel=error
npm run --silent build
exec node --test --test-concurrency=1 tests/*.test.mjs
