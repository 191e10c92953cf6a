#!/usr/bin/env bash
# Usage: game_rootframe.sh PYTHON MKGAMEDATA BIN MKINF BOOT_PROBE FIXTURES
# BIN holds mkguiroot, mkepk, mkfileinfo and mkfcd.
# 1. mkgamedata writes the data folder of case rootframe: its configuration,
#    sealed tables, GUI root, KAG data and view definition in place.
# 2. The player on that folder for 120 frames at debug level (a run setting
#    moving the log file): "*** GET OBB PATH <" once, "default view:
#    unknownview" exactly once and no "default view:" line for a name the
#    view factory knows; exit code 0 after every shutdown step.
# 3. With DISPLAY set, the desktop window (--gl) closed once the game frame
#    has started ends the same way.
set -euo pipefail
python=$1
mkgamedata=$2
bin=$3
mkinf=$4
probe=$5
fixtures=$6
. "$(dirname "$0")/../game_case.sh"
# As for the boot checks: Mesa's debug-context state is unloaded before the
# leak report, so leak checking is off for the player runs.
player_runs

# The names the game's view factory creates a view for.
factory_names="story storymenu history play title config f_config f_config2 gallery picture picture_sabun movie
music talvek f_talvek talvek_info f_talvek_info weapon f_weapon endinglist library loadgame f_loadgame f_loadgame2
savegame f_savegame f_savegame2 keygude f_keyguide flowchart f_flowchart dialog_save dialog_load dialog_ok
dialog_ok_cancel dialog_yes_no dialog_quickload select_yn select_02 select_03 select_04 select_05 special"

# --- 1. the data folder ------------------------------------------------------
data=$work/rootframe
game_case "$fixtures/game/rootframe" "$data"
resident=$data/data/root/data/tolvan/release/root/resident
for file in data/dravel.config data/.locale data/root/data/epk/uistring.epk \
  data/root/data/tolvan/release/root/resident/tvnview.xml \
  data/root/data/tolvan/release/root/resident/KAGConfig.json \
  data/root/data/tolvan/release/root/resident/gui/frame/sysmessage.xml \
  data/root/data/tolvan/release/root/resident/gui/layers_cm/sysmessage.gut; do
  [ -f "$data/$file" ] || fail "mkgamedata wrote no $file"
done
expect "layouts in the GUI root" "commenubg dialog sysmessage title" \
  "$(ls "$resident/gui/frame" | sed 's/\.xml$//' | paste -sd' ')"
head -c 8 "$data/data/root/data/epk/uistring.epk" | grep -q "id=qid" && fail "uistring.epk was copied, not sealed"
"$python" "$mkgamedata" --bin "$bin" "$work/no_such_case" "$work/none" 2>/dev/null &&
  fail "mkgamedata accepted a missing source folder"

# The player: a development build's executable folder.
exe=$work/exe
mkdir -p "$exe"
cp "$probe" "$exe/player"
cp "$fixtures/rootframe/dep.dat" "$fixtures/rootframe/ver.dat" "$exe/"
"$mkinf" dev "$exe/inf.dat"

shutdown_steps() { # LOG: the engine's shutdown steps that ended, in order
  sed -n 's/^<[0-9]*> <MainFrame::onTerminate> step \([0-9]*\) done$/\1/p' "$1" | paste -sd' '
}
all_steps="0 1 2 3 5 7 8 9 10 11 12 13"

# --- 2. 120 frames on the host without a window ---------------------------------
status=0
timeout 120 "$exe/player" --data "$data" --frames 120 --log-level debug --set dravel.log_filename=probe.log \
  >/dev/null 2>"$work/run.log" || status=$?
expect "exit code" 0 "$status"
expect "shutdown steps" "$all_steps" "$(shutdown_steps "$work/run.log")"
expect "'*** GET OBB PATH <' lines" 1 "$(grep -cF '*** GET OBB PATH <' "$work/run.log" || true)"
expect "'default view: unknownview' lines" 1 "$(grep -cE 'default view: unknownview$' "$work/run.log" || true)"
for name in $factory_names; do
  grep -qE "default view: $name\$" "$work/run.log" && fail "the factory name $name logged 'default view:'"
done
# The run setting replaced the log file's name; the folder's file kept its own.
[ -f "$data/data/probe.log" ] || fail "--set dravel.log_filename gave no probe.log"
[ -f "$data/data/run.log" ] && fail "the configured run.log was written despite --set"
grep -qF "log_filename: run.log" "$data/data/dravel.config" || fail "--set changed the data folder's dravel.config"

# --- 3. the desktop window ------------------------------------------------------
if [ -n "${DISPLAY:-}" ]; then
  status=0
  timeout 120 "$exe/player" --data "$data" --gl --until ready --close-after 60 >/dev/null 2>"$work/gl.log" ||
    status=$?
  expect "window run exit code" 0 "$status"
  expect "window run shutdown steps" "$all_steps" "$(shutdown_steps "$work/gl.log")"
else
  echo "game_rootframe: no DISPLAY, the window run is skipped"
fi

[ "$failures" = 0 ] && echo "game_rootframe: all checks passed"
exit "$failures"
