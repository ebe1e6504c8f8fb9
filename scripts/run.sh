#!/usr/bin/env bash
# Installs what is missing, builds, and starts Lootsmith. Without a display
# the program serves its page and prints the address to open in a browser.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
exec build/src/lootsmith "$@"
