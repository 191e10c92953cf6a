# Sourced by the checks that run the boot probe as the player (after
# check.sh, which gives $work): a development build's executable folder
# ($exe, the probe as "player" with the fixture's dep.dat and ver.dat and a
# "dev" inf.dat) and a data root ($data) whose dravel.config shows the debug
# text and names run.log, with the language fixed to "jp".
# Usage: make_probe_data MKINF BOOT_PROBE FIXTURES
export ALSOFT_DRIVERS=null
# Leak checking is off for these runs (the other sanitizer checks stay on):
# one check of a clean exit (Player.CleanExitReportsNoLeak) covers it.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

make_probe_data() {
  exe=$work/exe
  data=$work/data-root
  mkdir -p "$exe" "$data/data"
  cp "$2" "$exe/player"
  cp "$3/dep.dat" "$3/ver.dat" "$exe/"
  "$1" dev "$exe/inf.dat"
  cat >"$data/data/dravel.config" <<'CONFIG'
dravel {
    disp_debug_string: true
    disp_debug_menu: false
    log_filename: run.log
}
zym2 {
    # Not a first boot: the title stays on its menu instead of starting the
    # story, whose scripts this data root does not hold.
    no_check_1stboot: true
}
CONFIG
  # The language the debug line names, whatever the locale of the test run.
  printf 'jp' >"$data/data/.locale"
}
