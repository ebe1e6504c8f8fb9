#!/usr/bin/env bash
# Times the largest page answer, every rule of the largest real filter
# (EditorGetRules("", "", 0, "", 0) on POE1 0-SOFT), as the page receives it:
# over HTTP from `lootsmith --serve`, one curl (one connection) per call.
# Prints the median and the fastest of N calls (default 50) as curl saw them,
# the server's processor time per call and the answer's size.
#
#   bench/page_call_http.sh [build-dir] [calls]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
CALLS=${2:-50}
FILTER="../shared/realdata/poe1/Quellmark's filter - 0-SOFT.filter"

work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work/output/poe1"
cp "$FILTER" "$work/output/poe1/"

"$BUILD/src/lootsmith" --serve --port 0 --workdir "$work" >"$work/address" &
pid=$!
for _ in $(seq 100); do [[ -s "$work/address" ]] && break; sleep 0.05; done
address=$(head -1 "$work/address")
base=${address%%/\?token=*}
token=${address##*token=}

post() {  # method, JSON body, curl options…
  local method=$1 body=$2
  shift 2
  curl -sS -X POST -H "X-Lootsmith-Token: $token" -H 'Content-Type: application/json' \
    --data-binary "$body" "$@" "$base/api/$method"
}

name=$(basename "$FILTER" .filter)
loaded=$(post EditorLoadFilter "[\"$name\"]")
[[ $loaded == '{"result":null}' ]] || { echo "loading $name: $loaded" >&2; exit 1; }
size=$(post EditorGetRules '["","",0,"",0]' -o /dev/null -w '%{size_download}')
# The server's own processor time, which other load on the machine disturbs
# less than the wall-clock time the client sees.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
ticks_before=$(cpu_ticks)
for _ in $(seq "$CALLS"); do
  post EditorGetRules '["","",0,"",0]' -o /dev/null -w '%{time_total}\n'
done | sort -n >"$work/times"
ticks=$(($(cpu_ticks) - ticks_before))
awk -v size="$size" -v ticks="$ticks" -v hz="$(getconf CLK_TCK)" '
  { t[NR] = $1 * 1000 }
  END { printf "EditorGetRules every rule over HTTP: median %.2f ms, fastest %.2f ms (curl), server CPU %.2f ms per call, %d bytes, %d calls\n",
               t[int((NR + 1) / 2)], t[1], ticks * 1000 / hz / NR, size, NR }' "$work/times"
