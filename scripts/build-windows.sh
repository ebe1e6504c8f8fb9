#!/usr/bin/env bash
# Cross-builds lootsmith.exe, the Windows libraries and test programs into
# build-win/ (or $BUILD_DIR) with MinGW-w64, and packs the program into
# dist/lootsmith-windows-x64.zip.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build-win}
# Let ccache reuse objects across clones of the repository on one machine.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
JOBS=${JOBS:-$(nproc)}
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# The program embeds the page: build it when it is missing or older than
# its sources (scripts/build.sh, run before, leaves a fresh one).
if [[ -f frontend/package.json ]] &&
   [[ ! -f frontend/dist/index.html || -n $(find frontend/src frontend/public frontend/package.json frontend/build.mjs \
        -newer frontend/dist/index.html -print -quit) ]]; then
  (cd frontend && npm run --silent build)
fi
# -O1: this build exists for the tests under Wine, and the cores are shared.
cmake -S . -B "$BUILD_DIR" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-Release} -DCMAKE_CXX_FLAGS_RELEASE="-O1 -DNDEBUG" \
  -DLS_BUILD_PROGRAM=ON -DLS_HTTPLIB_DIR="$(scripts/fetch-httplib-source.sh)" "${launcher[@]}" "$@" >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS"

exe="$BUILD_DIR/src/lootsmith.exe"
# The download: the program and a short guide in Chinese, with Windows line
# ends and a byte-order mark so that any Notepad reads it as UTF-8. Names are
# stored as UTF-8 with the zip's UTF-8 flag, which Explorer honours.
mkdir -p dist
python3 - "$exe" packaging/windows/使用说明.txt dist/lootsmith-windows-x64.zip <<'PY'
import os, sys, zipfile
exe, guide, out = sys.argv[1:]
tmp = out + ".tmp"
with zipfile.ZipFile(tmp, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
    z.write(exe, "lootsmith.exe")
    text = open(guide, encoding="utf-8").read().replace("\n", "\r\n")
    z.writestr(os.path.basename(guide), ("\ufeff" + text).encode("utf-8"))
os.replace(tmp, out)
PY
echo "dist/lootsmith-windows-x64.zip: $(du -k dist/lootsmith-windows-x64.zip | cut -f1) KB"
