#!/usr/bin/env bash
# Usage: kag_sound_tags.sh PYTHON MKKAGDATA MKFCD DVTOOL KAG_FIXTURES
# Plays sound.ks of the sound case with `dvtool kag run --fake-sound
# --sound-log`: bgm01 fades in over 1 s, se01 plays at 40 %, kestle's voice
# v_k_0001 plays, "vabc" has no voice key, bgm02 takes over in a 2 s
# cross-fade and the 2.5 s wait lets the sweep stop bgm01 once its fade is
# over. The calls must come in this order among the others.
set -euo pipefail
python=$1
mkkagdata=$2
mkfcd=$3
dvtool=$4
sources=$5
. "$(dirname "$0")/../check.sh"

# in_order FILE LINE...: each LINE occurs in FILE after the one before it; a
# missing line is reported and the next is looked for from the same place.
in_order() {
  local file=$1 at=0 found
  shift
  for line in "$@"; do
    found=$(tail -n +"$((at + 1))" "$file" | grep -n -x -F -m 1 -- "$line" | cut -d: -f1 || true)
    if [ -z "$found" ]; then
      fail "'$line' missing after line $at of: $(tr '\n' '|' <"$file")"
      continue
    fi
    at=$((at + found))
  done
}

"$python" "$mkkagdata" --mkfcd "$mkfcd" "$sources/sound" "$work/sound" || fail "sound: mkkagdata exited $?"
for name in bgm01 bgm02 se01 v_k_0001 v_x_0001; do
  [ -s "$work/sound/data/root/data/tolvan/release/root/resident/sound/$name.fcd" ] || fail "sound: no $name.fcd"
done

"$dvtool" kag run --data "$work/sound" --dt 0.05 --frames 200 --fake-sound --sound-log sound.ks \
  >"$work/calls" 2>"$work/log" || fail "sound.ks: dvtool exited $? ($(tail -n 3 "$work/log"))"

in_order "$work/calls" \
  "create bgm01.fcd 4" "volume bgm01.fcd 0 0" "play bgm01.fcd 0x2" "volume bgm01.fcd 0.5 1" \
  "create se01.fcd 6" "volume se01.fcd 0.2 0" "play se01.fcd 0x2" \
  "create v_k_0001.fcd 5" "play v_k_0001.fcd 0x42" \
  "volume bgm01.fcd 0 2" "play bgm02.fcd 0x2" "stop bgm01.fcd 0"
expect "voice warnings" 1 "$(grep -c -F "warning: voice data not found in @say - tag" "$work/log" || true)"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "kag sound tags: all checks passed"
