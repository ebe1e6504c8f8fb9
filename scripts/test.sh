#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the unit and
# integration tests, the same tests under AddressSanitizer+UBSan and under
# ThreadSanitizer, and the window and browser tests.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh

echo "== layering =="
scripts/check-layering.sh

echo "== build and test =="
scripts/build.sh
scripts/with-xvfb.sh ctest --test-dir build --output-on-failure -j "$(nproc)"

echo "== AddressSanitizer + UBSan =="
BUILD_DIR=build-asan BUILD_TYPE=Debug scripts/build.sh -DLS_SANITIZE=address -DLS_BUILD_PROGRAM=OFF -DLS_BUILD_BENCHMARKS=OFF
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  scripts/with-xvfb.sh ctest --test-dir build-asan --output-on-failure -j "$(nproc)"

echo "== ThreadSanitizer =="
BUILD_DIR=build-tsan scripts/build.sh -DLS_SANITIZE=thread -DLS_BUILD_PROGRAM=OFF -DLS_BUILD_BENCHMARKS=OFF
TSAN_OPTIONS=halt_on_error=1 scripts/with-xvfb.sh ctest --test-dir build-tsan --output-on-failure -j "$(nproc)"

echo "== Windows build, tests under Wine =="
win_start=$(date +%s)
scripts/build-windows.sh
win_built=$(date +%s)
scripts/test-windows.sh
echo "Windows: build $(( win_built - win_start )) s, Wine tests $(( $(date +%s) - win_built )) s"

echo "== browser tests against the Windows program under Wine =="
wine_start=$(date +%s)
frontend/tests/run-wine.sh build-win build
echo "Windows browser tests: $(( $(date +%s) - wine_start )) s"

echo "== window test =="
tests/window/run.sh build
tests/window/editor.sh build
tests/window/startup.sh build

if [[ -x frontend/tests/run.sh ]]; then
  echo "== browser tests =="
  frontend/tests/run.sh build
fi
