#!/bin/sh
# Runs the browser tests of the page against the real program:
#   tests/run.sh <build-dir>
# <build-dir>/src/lootsmith embeds the page it was built with; the outside
# services it talks to are <build-dir>/tests/lootsmith_fake_services, one
# instance per test that needs them. A relative build folder is taken from
# the current directory.
set -eu
if [ "$#" -ne 1 ]; then
  echo "usage: $0 <build-dir>   (the folder scripts/build.sh built, e.g. build)" >&2
  exit 2
fi
build_dir=$(cd "$1" && pwd)
LOOTSMITH_BIN="$build_dir/src/lootsmith"
LOOTSMITH_FAKE_SERVICES="$build_dir/tests/lootsmith_fake_services"
for program in "$LOOTSMITH_BIN" "$LOOTSMITH_FAKE_SERVICES"; do
  [ -x "$program" ] || { echo "no program at $program (build it with scripts/build.sh)" >&2; exit 1; }
done
export LOOTSMITH_BIN LOOTSMITH_FAKE_SERVICES
cd "$(dirname "$0")/.."
[ -d node_modules ] || npm ci --no-audit --no-fund --loglevel=error
exec node --test --test-concurrency=1 tests/*.test.mjs
