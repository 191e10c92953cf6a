#!/usr/bin/env bash
# Usage: menu_gallery.sh PYTHON MKGAMEDATA BIN DVTOOL FIXTURES SAMPLE
# 1. On case title (fresh progress, no switch) the gallery top shows the
#    five buttons that are always open, closed up; the library's switch set
#    on the command line adds it in the sixth slot.
# 2. Stamps: a picture a ten, rewards at 10, 20, 30, the final at 40.
# 3. Endings: the cleared ones show their list pictures.
# 4. The viewer's crop: margins of 60 dropped by crop type, none from a side
#    of 120 pixels or less, and whether the rest is 16:9.
# 5. Library titles: ids up to 53 in the first atlas, from 54 in the second.
# 6. Weapons on the sample: all seventeen bits list them all and ask for the
#    achievement; two bits list two (the play's word with --in-play); the
#    switch opens the closed ones.
# 7. The companion encyclopedia: the gauge levels of ranks; on the sample
#    with the switch off, fresh progress lists table positions 0 to 6, the
#    companion of slot 7 once met joins them, and in play replaces id 1.
# 8. Malformed arguments are usage errors.
set -euo pipefail
python=$1
mkgamedata=$2
bin=$3
dvtool=$4
fixtures=$5
sample=$6
. "$(dirname "$0")/../game_case.sh"

data=$work/title
game_case "$fixtures/game/title" "$data"
run() { # ARGS..: the output lines joined by '|'
  "$dvtool" menu gallery "$@" 2>>"$work/run.log" | paste -sd'|'
}

# --- 1. the gallery top -------------------------------------------------------------
expect "fresh progress" "0 btn_picture|1 btn_movie|2 btn_music|3 btn_flowchart|4 btn_ending" \
  "$(run top --data "$data")"
expect "the library switch" "0 btn_picture|1 btn_movie|2 btn_music|3 btn_flowchart|4 btn_ending|5 btn_library" \
  "$(run top --data "$data" --set zym2.debug_open_gallery_library=true)"

# --- 2. stamps ------------------------------------------------------------------------
expect "9 stamps" "picture 30_brummel_00a rewards 0 final 0" "$(run stamps --owned 9)"
expect "10 stamps" "picture 30_brummel_01a rewards 1 final 0" "$(run stamps --owned 10)"
expect "40 stamps" "picture 30_brummel_04a rewards 3 final 1" "$(run stamps --owned 40)"

# --- 3. endings -----------------------------------------------------------------------
expect "endings 0 and 2" "30_edlist_01a 30_edlist_00a 30_edlist_03a 30_edlist_00a 30_edlist_00a" \
  "$(run endings --clear 0b00101)"

# --- 4. the viewer's crop --------------------------------------------------------------
expect "crop type 1" "1920x1080 wide 1" "$(run crop 1920x1200 1)"
expect "crop type 3" "1800x1080 wide 0" "$(run crop 1920x1200 3)"
expect "a small picture" "100x100 wide 0" "$(run crop 100x100 3)"

# --- 5. library titles -----------------------------------------------------------------
expect "ids 53 and 54" "libtxt01 52 libtxt02 0" "$(run library title 53 54)"

# --- 6. weapons ---------------------------------------------------------------------------
off=zym2.debug_open_gallery_weapon=false
expect "all seventeen" "listed 17|achievement achievement_0024" \
  "$(run weapon --data "$sample" --weapons 0x1ffff --set $off)"
expect "two of them" "listed 2" "$(run weapon --data "$sample" --weapons 0x5 --set $off)"
expect "the play's word" "listed 2" "$(run weapon --data "$sample" --in-play --weapons 0x5 --set $off)"
expect "the switch" "listed 17|achievement achievement_0024" \
  "$(run weapon --data "$sample" --weapons 0 --set zym2.debug_open_gallery_weapon=true)"

# --- 7. companions -------------------------------------------------------------------------
expect "rank levels" "5 none 7 6" "$(run talvek rank A++ B+ EX ??)"
closed=zym2.debug_open_gallery_talvek=false
expect "fresh progress" "listed 7" "$(run talvek --data "$sample" --set $closed list)"
expect "slot 7 met" "listed 8" "$(run talvek --data "$sample" --set $closed --status-open 7 list)"
expect "slot 7 met in play" "listed 7" "$(run talvek --data "$sample" --set $closed --in-play --status-open 7 list)"

# --- 8. the music page's times ------------------------------------------------------
expect "times" "02:05 00:59 00:00" "$(run formattime 125.9 59.999 -3)"

# --- 9. usage errors ------------------------------------------------------------------
for args in "top" "top --data $data --set nodot" "top --data $data --set zym2.key" "stamps --owned 65" \
  "stamps" "endings --clear 0b2" "endings --clear" "crop 1920 1" "crop 0x10 1" "crop 10x10" \
  "picture --data $data" "picture --data $data rows" "library title 0" "library" \
  "weapon --data $sample" "weapon --data $sample --weapons -1" "talvek rank" "talvek --data $sample" \
  "talvek --data $sample --status-open 10 list" "talvek --data $sample list more" "formattime" "formattime 1x" "fly"; do
  status=0
  # shellcheck disable=SC2086 # the words are the command line
  "$dvtool" menu gallery $args >/dev/null 2>&1 || status=$?
  expect "usage error for '$args'" 2 "$status"
done

[ "$failures" -eq 0 ]
