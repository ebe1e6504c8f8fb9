#!/usr/bin/env bash
# Regenerates the page's TypeScript view of the backend from a built program:
# the call wrappers (frontend/src/generated/backend.ts, from the binding
# table), the record interfaces (frontend/src/generated/types.ts, from the
# record descriptions) and the typed event subscription
# (frontend/src/generated/events.ts, from the event table). Run it after
# changing any of them, then rebuild; the backend tests fail while the files
# are stale.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
program="$BUILD_DIR/src/lootsmith"
[[ -x $program ]] || { echo "build the program first: scripts/build.sh" >&2; exit 1; }
"$program" --print-ts-bridge >frontend/src/generated/backend.ts
"$program" --print-ts-types >frontend/src/generated/types.ts
"$program" --print-ts-events >frontend/src/generated/events.ts
