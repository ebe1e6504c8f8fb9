#!/usr/bin/env bash
# Installs what is missing, builds, and starts Lootsmith. Without a display
# the program serves its page and prints the address to open in a browser.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
# Only the program: the tests, fake services and benchmarks are for
# scripts/test.sh and would triple a first build.
BUILD_TARGET=lootsmith scripts/build.sh
exec build/src/lootsmith "$@"
