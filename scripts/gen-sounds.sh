#!/usr/bin/env bash
# Generates the sixteen alert clips of the page (frontend/public/sounds/
# AlertSound_1.mp3 … AlertSound_16.mp3): short tones and chirps that differ in
# pitch, timbre and rhythm so that a player can tell them apart in the game.
# Needs sox and lame (Debian: apt-get install -y sox lame). Output is
# deterministic, so the committed clips only change when this script does.
set -euo pipefail
cd "$(dirname "$0")/.."
out=frontend/public/sounds
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"

# One clip: a list of segments "seconds:wave:frequency" played one after the
# other (frequency may be a sweep "f1-f2"; wave "rest" is silence), each with
# a short fade so that no segment clicks.
clip() {
  local n=$1; shift
  local parts=() i=0 seg dur wave freq
  for seg in "$@"; do
    IFS=: read -r dur wave freq <<<"$seg"
    local f="$tmp/$n-$i.wav"
    if [[ $wave == rest ]]; then
      sox -R -n -r 44100 -c 1 -b 16 "$f" trim 0 "$dur"
    else
      sox -R -n -r 44100 -c 1 -b 16 "$f" synth "$dur" "$wave" "$freq" fade q 0.004 "$dur" 0.04
    fi
    parts+=("$f"); i=$((i + 1))
  done
  sox -R "${parts[@]}" "$tmp/$n.wav" gain -n -4
  lame --quiet --noreplaygain -m m -b 64 "$tmp/$n.wav" "$out/AlertSound_$n.mp3"
}

clip 1  0.22:sine:880
clip 2  0.12:sine:660 0.16:sine:990
clip 3  0.12:sine:990 0.16:sine:660
clip 4  0.35:sine:500-1500
clip 5  0.35:sine:1500-500
clip 6  0.07:square:1200 0.05:rest:0 0.07:square:1200 0.05:rest:0 0.07:square:1200
clip 7  0.30:triangle:440
clip 8  0.10:triangle:523 0.10:triangle:659 0.18:triangle:784
clip 9  0.10:sine:1568 0.08:rest:0 0.10:sine:1568
clip 10 0.45:sawtooth:220-180
clip 11 0.08:sine:2093 0.08:sine:1760 0.08:sine:2093 0.12:sine:2637
clip 12 0.25:square:330
clip 13 0.15:sine:700-1400 0.15:sine:1400-700
clip 14 0.12:triangle:784 0.12:triangle:659 0.12:triangle:523 0.20:triangle:392
clip 15 0.50:sine:1046
clip 16 0.06:sawtooth:880 0.04:rest:0 0.06:sawtooth:1175 0.04:rest:0 0.14:sawtooth:1760
