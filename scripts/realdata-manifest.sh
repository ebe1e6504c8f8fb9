#!/usr/bin/env bash
# The real data the tests and benchmarks read lies beside the repository
# (../shared/realdata), not in it; tests/realdata.sha256 pins it: the name of
# every file, relative to the folder, with its SHA-256.
#   scripts/realdata-manifest.sh [DIR]          writes the manifest from the folder
#   scripts/realdata-manifest.sh --check [DIR]  fails, naming each file, when the
#                                               folder differs from the manifest
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
manifest=$root/tests/realdata.sha256
check=0
if [[ ${1:-} == --check ]]; then
  check=1
  shift
fi
dir=${1:-$root/../shared/realdata}
if [[ ! -d $dir ]]; then
  echo "real data folder not found at $(realpath -m "$dir"); place the shared folder beside the repository" >&2
  exit 1
fi

# "<sha256>  <name>" a file, sorted by name byte for byte.
listing() {
  (cd "$dir" && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 -r sha256sum | sed 's|^\(\\\?[0-9a-f]*\)  \./|\1  |')
}

if ((!check)); then
  listing >"$manifest"
  echo "wrote $manifest: $(wc -l <"$manifest") files"
  exit 0
fi

[[ -f $manifest ]] || { echo "no manifest at $manifest: run scripts/realdata-manifest.sh" >&2; exit 1; }
problems=$(listing | awk '
  NR == FNR { pinned[substr($0, 67)] = $1; next }
  {
    name = substr($0, 67)
    if (!(name in pinned)) print "not in the manifest: " name
    else if (pinned[name] != $1) print "changed: " name
    delete pinned[name]
  }
  END { for (name in pinned) print "missing: " name }
' "$manifest" - | LC_ALL=C sort)
if [[ -n $problems ]]; then
  echo "the real data at $(realpath "$dir") differs from $manifest:" >&2
  echo "$problems" >&2
  echo "(get the shared folder the manifest pins, or after a deliberate change run scripts/realdata-manifest.sh)" >&2
  exit 1
fi
echo "real data matches the manifest ($(wc -l <"$manifest") files)"
