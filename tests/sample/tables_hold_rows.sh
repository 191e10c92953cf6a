#!/usr/bin/env bash
# Usage: tables_hold_rows.sh DVTOOL SAMPLE
# The sample's tables hold the rows its frames read, so that they run on
# sample data rather than on their built-in fallbacks: the settings
# defaults (text, sound, autosave), both endings' music timings, the story
# frame's resident resource list (naming a picture the loader finds), a
# sound effect the story plays, a library entry, the first and last patron
# the companions name and a picture the story shows.
set -u
dvtool=$1
sample=$2
. "$(dirname "$0")/../tools/check.sh"

# TABLE KIND KEY
while read -r table kind key; do
  "$dvtool" table --data "$sample" "$table" "$kind" "$key" >"$work/row.txt" 2>"$work/row.log" ||
    fail "$table: no row with $kind $key"
done <<'END'
uiconst label cnf_nml_textspeed
uiconst label cnf_snd_soundmaster
uiconst label cnf_autosave
uiconst label end_bgm_starttime_kestle
uiconst label end_prev_bgm_endtime_kestle
uiconst label end_prev_bgm_fadetime_kestle
uiconst label end_bgm_starttime_yunn_g
uiconst label end_prev_bgm_endtime_yunn_g
uiconst label end_prev_bgm_fadetime_yunn_g
se_data label se083
library_data number 1
patron_data number 1
patron_data number 9
picture_flag label bg_street
END

if "$dvtool" table --data "$sample" uiconst label string_resident_res_list_000 >"$work/row.txt" 2>"$work/row.log"; then
  list=$(sed -n 's/^string_value=//p' "$work/row.txt")
  "$dvtool" load --data "$sample" --flags 1 "$list" >"$work/load.txt" 2>"$work/load.log" ||
    fail "the resident resource list '$list' is not a resource of the sample"
else
  fail "uiconst: no resident resource list"
fi

[ "$failures" -eq 0 ]
