#!/usr/bin/env bash
# Usage: kag_trans_tags.sh PYTHON MKKAGDATA MKFILEINFO DVTOOL KAG_FIXTURES
# Plays the trans case with `dvtool kag run`: bg.ks must run "bg" with the
# text window hidden around its "fadein" expansion in one span; presets.ks
# must show the cover, hold and reveal that "i2i" inserts with the rule
# picture of the configuration, and the crossfade to black and unskippable
# 1700 ms hold of "pasttime_long". 50 ms frames; each script ends well
# within them.
set -euo pipefail
python=$1
mkkagdata=$2
mkfileinfo=$3
dvtool=$4
sources=$5
. "$(dirname "$0")/../check.sh"

play() {  # play OPTION SCRIPT: output in $work/SCRIPT.OPTION, log in $work/SCRIPT.OPTION.log
  local option=$1 script=$2
  "$dvtool" kag run --data "$work/trans" --frames 600 --dt 0.05 "$option" "$script" \
    >"$work/$script$option" 2>"$work/$script$option.log" ||
    fail "$script $option: dvtool exited $? ($(tail -n 3 "$work/$script$option.log"))"
}

has_line() {  # has_line FILE LINE: LINE is one whole line of FILE
  grep -qFx -- "$2" "$1" || fail "$(basename "$1"): no line '$2' in: $(tr '\n' '|' <"$1")"
}

"$python" "$mkkagdata" --mkfileinfo "$mkfileinfo" "$sources/trans" "$work/trans" || fail "trans: mkkagdata exited $?"

play --trace bg.ks
has_line "$work/bg.ks--trace" "0 bg textoff fadein cl_notrans imageex transex_w texton"

play --attrs presets.ks
for line in "fadein file=black rule=rule_lr time=1000 vague=128" \
            "wait canskip=0 elapreset=true time=1000" \
            "bg rule=rule_lr storage=bg_blue time=1000 vague=128" \
            "blackout file=black method=crossfade time=1200 vague=128" \
            "wait canskip=0 elapreset=true time=1700"; do
  has_line "$work/presets.ks--attrs" "$line"
done

[ "$failures" -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "kag trans tags: all checks passed"
