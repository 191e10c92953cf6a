#!/usr/bin/env bash
# Usage: menu_tour.sh run BOOT_PROBE SAMPLE STEPS GOLDENS OUT [PROBE_ARG...]
#        menu_tour.sh check OUT LINE...
# run: a tour, one player run over every screen: the menu tour (menu_tour/,
# from the title) or the story tour (story_tour/, with the PROBE_ARGs that
# start the story; the shrine tour, shrine_tour.txt, with the one that
# enters the shrine scene). The steps files of STEPS, a folder (one a
# screen), are joined in name order, or STEPS is one steps file; they are
# played by one boot_probe run in the desktop window at
# 480 x 270 on a fresh copy of SAMPLE, with any PROBE_ARGs added (a later
# --window WxH draws it at that size: the menu tour's 1920 x 1080). Each
# "shot:tour_NAME.ppm" is compared with GOLDENS/tour_NAME.ppm within 4, or
# each "shot:tour_NAME.png" with GOLDENS/tour_NAME.png (a tour's shots are
# of one kind: full-size ones PNG). OUT (a folder of the build tree) gets the
# shots, the probe's output (output.txt), its log (run.log) and the lines
# the checks read (lines.txt): "NAME golden match" (or "NAME golden
# mismatch ..."), "exit code N", "error lines N", "gl errors N", "local
# discovery answers N" (patch environments the OBB step built), "loads
# after the quick-load dialog N" (scripts loaded from the first quick-load
# question on), "load screens opened N", "title idle movies opened N" (the title's idle movie
# opened), "picture loads seen 0|1" and "thumbnails kept 0|1" (the picture
# gallery's loads, and no release before its viewer opened), "views not
# found N" (views asked for that the view definition lacks), "movie page
# given back 0|1" (the gallery's whole movie ended and its page's view
# popped),
# "switchAutoPlay M logged N" (the story's auto play switched
# on, M 1, or off, M 0), "backlog trims keeping rows N" (the history's
# jumps back that kept rows), "texts outside their box N" and "empty button
# labels N" (the GUI's draw audit), and
# "traced N: LINE" for every distinct line of the output but the golden
# results, N being how often it came. Fails only when the steps cannot be
# joined; what the run did is for the checks to judge.
# check: expects each LINE among OUT/lines.txt, so that one check per screen
# reads the one run.
# To rewrite the goldens from the current player, with DISPLAY set:
#   DRAVEL_UPDATE_GOLDEN=1 ctest --test-dir build/test -R '^SampleGame\.(Menu|Story|Shrine)Tour$'
# which copies each tour_NAME shot over its golden (binary P6 for a PPM)
# instead of comparing; look at them before keeping them.
set -euo pipefail

if [ "${1:-}" = run ] && [ $# -ge 6 ]; then
  probe=$(realpath "$2")
  sample=$3
  steps_dir=$4
  goldens=$5
  out=$6
  shift 6
  probe_args=("$@")
  : "${DISPLAY:?the player checks need an X display}"
  . "$(dirname "$0")/../tools/check.sh"
  . "$(dirname "$0")/fixture_lines.sh"
  export ALSOFT_DRIVERS=null
  # As for the other player checks: leak checking is off for the player runs.
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

  if [ -f "$steps_dir" ]; then
    # A tour of one screen: its steps file alone.
    screens=("$(basename "$steps_dir")")
    cp "$steps_dir" "$work/tour.txt"
  else
    # Name order as the C locale sorts it, whatever the caller's locale.
    mapfile -t screens < <(cd "$steps_dir" && LC_ALL=C ls -- *.txt 2>/dev/null)
    [ "${#screens[@]}" -gt 0 ] || { echo "no steps files in $steps_dir" >&2; exit 1; }
    for screen in "${screens[@]}"; do
      echo "# $screen"
      cat "$steps_dir/$screen"
    done >"$work/tour.txt"
  fi

  # One kind of picture a tour: PNG for a full-size tour, PPM for a small
  # one, as its first shot names it.
  names=()
  ext=
  while read -r shot; do
    [ -n "$ext" ] || ext=${shot##*.}
    name=${shot#tour_}
    name=${name%."$ext"}
    if [ "tour_$name.$ext" != "$shot" ] || [ -z "$name" ] || [[ $name == */* ]] ||
      { [ "$ext" != ppm ] && [ "$ext" != png ]; }; then
      echo "a tour shot is named tour_NAME.ppm or tour_NAME.png, one kind a tour, not '$shot'" >&2
      exit 1
    fi
    names+=("$name")
  done < <(sed -n 's/^[[:space:]]*shot:[[:space:]]*\(.*[^[:space:]]\)[[:space:]]*$/\1/p' "$work/tour.txt")

  updating=0
  [ "${DRAVEL_UPDATE_GOLDEN:-}" = 1 ] && updating=1
  compare=()
  if [ "$updating" = 0 ] && [ "${#names[@]}" -gt 0 ]; then
    for name in "${names[@]}"; do
      compare+=(--golden "$goldens/tour_$name.$ext")
    done
    compare+=(--tolerance 4)
  fi

  rm -rf "$out"
  mkdir -p "$out"
  cp -r "$sample" "$work/data"
  # A screen that stalls ends the run at the frame cap (about a minute of
  # game time a screen) instead of at the time-out, which stays inside the
  # check's so that the lines are still written. The shots land in OUT,
  # where the probe runs.
  frames=$((3600 * ${#screens[@]}))
  status=0
  # The wall clock starts at one time and follows the stepped clock, read as
  # UTC, so a screen that shows a save's time shows the same on every run.
  (cd "$out" && TZ=UTC timeout 840 "$probe" --utc 2027-04-01T09:30:00 --gl --data "$work/data" --window 480x270 --frames "$frames" \
    --set dravel.disp_debug_string=false --trace sounds,messages,saves,achievements,texts --log-level debug \
    "${probe_args[@]}" --steps "$work/tour.txt" "${compare[@]}" >"$out/output.txt" 2>"$out/run.log") || status=$?

  golden_result='^golden (match|mismatch|written)'
  {
    golden_lines "$out/output.txt" "$out/tour_%s.$ext" "$goldens/tour_%s.$ext" "${names[@]}"
    echo "exit code $status"
    echo "error lines $(grep -cE '\]\[error\]|runtime error|Sanitizer' "$out/run.log" || true)"
    echo "gl errors $(grep -cF 'glDebugMessage(ERROR)' "$out/run.log" || true)"
    # The boot's road: the standby ran before the title showed, logging each
    # change of its step once, and the boot reached the application.
    standby_at=$(grep -n -m1 -F 'standby step 0' "$out/run.log" | cut -d: -f1 || true)
    title_at=$(grep -n -m1 -F 'Execute Service::changeView("title")' "$out/run.log" | cut -d: -f1 || true)
    if [ -n "$standby_at" ] && [ -n "$title_at" ] && [ "$standby_at" -lt "$title_at" ]; then
      echo "standby before title"
    else
      echo "standby not before title"
    fi
    echo "standby steps repeated $(grep -oE 'standby step [0-9]+' "$out/run.log" | uniq -d | wc -l)"
    if grep -qF '** state [DEBUG-APPLICATION]' "$out/run.log"; then
      echo "boot reached DEBUG-APPLICATION"
    else
      echo "boot did not reach DEBUG-APPLICATION"
    fi
    echo "local discovery answers $(grep -cF 'purchase::createConfigFile done' "$out/run.log" || true)"
    # What the quick-load question let through: saves loaded after it opened.
    echo "loads after the quick-load dialog $(sed -n '/Execute Service::changeView("dialog_quickload")/,$p' "$out/run.log" |
      grep -cF 'Load Script(' || true)"
    # The load screens opened (the first-run title's Load opens none).
    echo "load screens opened $(grep -cF 'onOpenMenu : loadgame' "$out/run.log" || true)"
    # The idle movies the title opened.
    echo "title idle movies opened $(grep -cF 'title idle movie open' "$out/run.log" || true)"
    # The picture gallery's thumbnails came through the loader, and none was
    # released while the page showed them, before the viewer opened.
    echo "picture loads seen $(grep -qF 'load picture: ldhandle=' "$out/run.log" && echo 1 || echo 0)"
    echo "thumbnails kept $(sed -n '/onOpenedMenu : picture/,/changeView("picture_full1")/p' "$out/run.log" |
      grep -qF 'unload picture finish' && echo 0 || echo 1)"
    # Views a screen asked for that the game's view definition lacks.
    echo "views not found $(grep -cE 'ビュー "?[^ ]*"? が見つかりません|遷移先のビュー .* が見つからない' "$out/run.log" || true)"
    # The gallery's whole movie gave the movie page back: its view popped
    # after the movie opened.
    echo "movie page given back $(awk '/gallery movie open /{m=1} m && /Execute Service::popView\(\)/{f=1} END{print f+0}' "$out/run.log")"
    # The story's auto play switched on and off, as the log has it.
    for mode in 1 0; do
      echo "switchAutoPlay $mode logged $(grep -cF "switchAutoPlay $mode" "$out/run.log" || true)"
    done
    # The GUI's draw audit (--trace texts): text nodes whose glyphs left their box, buttons drawn with an
    # empty label slot.
    echo "texts outside their box $(grep -cF 'text outside its box ' "$out/output.txt" || true)"
    echo "empty button labels $(grep -cF 'empty button label ' "$out/output.txt" || true)"
    # The history's jumps back that kept the rows up to their target.
    echo "backlog trims keeping rows $(grep -cE 'Backlog\([1-9][0-9]*\) log clear\.' "$out/run.log" || true)"
    grep -vE "$golden_result" "$out/output.txt" | LC_ALL=C sort | uniq -c | sed 's/^ *\([0-9]*\) /traced \1: /' || true
  } >"$out/lines.txt"
  cat "$out/lines.txt"
  exit 0
fi

if [ "${1:-}" = check ] && [ $# -ge 3 ]; then
  . "$(dirname "$0")/fixture_lines.sh"
  out=$2
  shift 2
  check_fixture_lines "$(basename "$out")" "$out/lines.txt" "$@"
fi

echo "usage: menu_tour.sh run BOOT_PROBE SAMPLE STEPS GOLDENS OUT [PROBE_ARG...] | check OUT LINE..." >&2
exit 2
