#!/usr/bin/env bash
# Checks that includes between the source folders point one way: common at
# the bottom, then filter and the workspace rules, then the features in
# their own order, then app/ (the composition root) on top. A folder may
# include from itself and from the folders listed for it, nothing else.
# Exits 1 and names every offending line when one does.
set -euo pipefail
cd "$(dirname "$0")/.."

layer_ok=1
check_layer() {  # folder, the other folders it may include from
  local bad allowed="$1${2:+|$2}"
  [[ -d src/$1 ]] || return 0
  bad=$(grep -rnoE '#include "[a-z_]+/' "src/$1" | grep -vE "#include \"($allowed)/" || true)
  if [[ -n $bad ]]; then
    echo "src/$1 may include only from $allowed:" >&2
    echo "$bad" >&2
    layer_ok=0
  fi
}
check_layer common ''
check_layer filter 'common'
check_layer workspace 'common'
# Features: translate and acquire stand alone, the editor uses translation,
# and price and clipboard build on the editor.
check_layer translate 'common|filter|workspace'
check_layer acquire 'common|filter|workspace'
check_layer editor 'common|filter|workspace|translate'
check_layer price 'common|filter|workspace|translate|editor'
check_layer clipboard 'common|filter|workspace|translate|editor'

((layer_ok)) || exit 1
echo "layering ok"
