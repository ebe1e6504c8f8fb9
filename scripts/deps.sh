#!/usr/bin/env bash
# Installs what building, running and testing Lootsmith needs on Debian 12,
# skipping whatever is already there.
set -euo pipefail
cd "$(dirname "$0")/.."

APT_PACKAGES=(
  build-essential cmake pkg-config ccache
  nlohmann-json3-dev libre2-dev libcurl4-openssl-dev libcpp-httplib-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libgtk-3-dev libwebkit2gtk-4.1-dev libx11-dev libxfixes-dev
  xvfb xauth xclip unzip xdotool openbox x11-utils chromium python3 fonts-wqy-microhei
  g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine64 googletest zip
)

missing=()
# Node.js may come from elsewhere with its own npm; Debian's packages only when absent.
command -v node >/dev/null && command -v npm >/dev/null || missing+=(nodejs npm)
for p in "${APT_PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""
  [[ $(id -u) -eq 0 ]] || SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [[ -f frontend/package.json ]]; then
  if [[ ! -d frontend/node_modules ]] || [[ frontend/package-lock.json -nt frontend/node_modules/.package-lock.json ]]; then
    (cd frontend && npm ci --no-audit --no-fund --loglevel=error)
  fi
fi
