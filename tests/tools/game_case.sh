# Sourced by the checks on a case of game data, once they have set $python,
# $mkgamedata and $bin: check.sh's scratch folder and failure count, the
# null audio device, game_case and player_runs.
. "$(dirname "${BASH_SOURCE[0]}")/check.sh"
export ALSOFT_DRIVERS=null

# game_case SOURCE DIR [WHAT]: mkgamedata writes the case folder SOURCE into DIR.
game_case() {
  "$python" "$mkgamedata" --bin "$bin" "$1" "$2" || fail "mkgamedata exited $?${3:+ ($3)}"
}

# As for the boot checks: leak checking is off for the player runs.
player_runs() {
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
}
