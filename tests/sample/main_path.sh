#!/usr/bin/env bash
# Usage: main_path.sh play BOOT_PROBE SAMPLE STEPS GOLDENS OUT
#        main_path.sh check OUT LINE...
# play: the sample's main path in the desktop window at 960 x 540, played by
# the steps of STEPS (main_path.txt) in a fresh copy of the sample: New game
# from the title, the prologue's date title, its first page, the kestle
# route's first choice, a quick save and a quick load on the gate road, and
# the staff roll of ending 1 back to the title. The shots date_title,
# first_page, choice and roll_end are compared with GOLDENS/sample_NAME.ppm
# within 4 (the title's picture is the menu tour's). OUT (a folder of the
# build tree) gets the probe's output (trace.txt), its log (run.log), the
# shots and the lines the checks read (lines.txt): "NAME golden match" (or
# "NAME golden mismatch ..."), "exit code N", "exit report clean" (or "exit
# report not clean: ..."), "quick saves N", "quick save loaded back" (the
# log's "Load Script(<file>, <page>, " of the quick save, or "quick save not
# loaded back"), "first text within B frames of New game" (the frames from
# the New game press to the first glyph of the prologue: the press and
# release, the waits for the date title's tag and for the text, and the
# frames to the date title's shot between them; else "... after F frames"
# or "first text not seen"), "first page completed" (its bounded wait held),
# "memory back at the title within its margin" (the probe's memory lines,
# ProbeMemory.h, of the first title frame and of the return after the roll:
# the counting allocator's live bytes at most 2 MiB more, the KAG renderer's
# GL objects of each kind and their texture bytes no more, the engine's
# textures at most 4 more and 2 MiB more; else "... over its margin: ..."
# naming what grew), "error lines N", "warning lines N" (but the scenario
# history's) and "scenario history warnings N" of the player's log, and
# "traced N: LINE" for every distinct line of the probe's output but the
# golden results and the waits, N being how often it came. What the run did
# is for the checks to judge.
# check: expects each LINE among OUT/lines.txt, so that several checks read
# the one run.
# With DRAVEL_UPDATE_GOLDEN=1 the shots are written as the goldens instead
# of compared (look at them before keeping them).
set -euo pipefail

# memory_margin TRACE: the title's first memory line against its last.
memory_margin() {
  awk '
    /^memory at title [0-9]+: / {
      n++
      if (n == 1) { for (i = 1; i <= NF; i++) first[i] = $i }
      for (i = 1; i <= NF; i++) last[i] = $i
    }
    function grew(name, field, margin) {
      if (last[field] - first[field] > margin) over = over " " name " " first[field] "->" last[field]
    }
    END {
      if (n < 2) { print "memory back at the title not seen (" n " memory lines)"; exit }
      mib = 1048576
      grew("heap bytes", 9, 2 * mib)
      grew("gl textures", 15, 0); grew("gl texture bytes", 16, 0); grew("gl buffers", 19, 0)
      grew("gl framebuffers", 21, 0); grew("gl programs", 23, 0)
      grew("engine textures", 26, 4); grew("engine texture bytes", 27, 2 * mib)
      if (over == "") print "memory back at the title within its margin"
      else print "memory back at the title over its margin:" over
    }' "$1"
}

if [ "${1:-}" = play ] && [ $# = 6 ]; then
  probe=$(realpath "$2")
  sample=$3
  steps=$4
  goldens=$5
  out=$6
  : "${DISPLAY:?the player checks need an X display}"
  . "$(dirname "$0")/fixture_lines.sh"
  export ALSOFT_DRIVERS=null
  # As for the other player checks: leak checking is off for the player runs.
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

  # The bound of the New game check, and the fixed frames it adds to the
  # waits: the key step's press and release, and the frames from the date
  # title's tag to its shot (main_path.txt), while the card is fully shown.
  bound=300
  key_frames=2
  shot_frames=98

  shots=(date_title first_page choice roll_end)
  compare=()
  for shot in "${shots[@]}"; do
    compare+=(--golden "$goldens/sample_$shot.ppm")
  done
  compare+=(--tolerance 4)
  [ "${DRAVEL_UPDATE_GOLDEN:-}" = 1 ] && compare=()

  rm -rf "$out"
  mkdir -p "$out"
  cp -r "$sample" "$out/data"
  status=0
  # The steps name their shots relative to the folder the probe runs in. The
  # title's opening and the scenario's tags are seen at the debug level.
  (cd "$out" && timeout 840 "$probe" --gl --data "$out/data" --window 960x540 \
    --set dravel.disp_debug_string=false --trace saves,achievements,endings,memory --log-level debug \
    --steps "$steps" "${compare[@]}" >"$out/trace.txt" 2>"$out/run.log") || status=$?

  golden_result='^golden (match|mismatch|written)'
  {
    golden_lines "$out/trace.txt" "$out/%s.ppm" "$goldens/sample_%s.ppm" "${shots[@]}"
    echo "exit code $status"
    report=$(grep -F "<OlMemoryProvider> peak:" "$out/run.log" || true)
    case "$report" in
      *"/ leak: 0 blocks (0 bytes)") echo "exit report clean" ;;
      *) echo "exit report not clean: '$report'" ;;
    esac
    saves=$(grep '^quick save ' "$out/trace.txt" || true)
    echo "quick saves $(printf '%s' "$saves" | grep -c '^quick save ' || true)"
    saved=${saves#quick save }
    if [ -n "$saves" ] && grep -qF "Load Script(${saved% *}, ${saved##* }, " "$out/run.log"; then
      echo "quick save loaded back"
    else
      echo "quick save not loaded back"
    fi
    # The bounded waits in the order of the steps: the date title's tag, the
    # first text, the first page's end.
    mapfile -t waits < <(sed -n 's/^until held after \([0-9]*\) of .*/\1/p' "$out/trace.txt")
    if [ "${#waits[@]}" -ge 2 ]; then
      frames=$((key_frames + waits[0] + shot_frames + waits[1]))
      if [ "$frames" -le "$bound" ]; then
        echo "first text within $bound frames of New game"
      else
        echo "first text after $frames frames of New game"
      fi
    else
      echo "first text not seen"
    fi
    [ "${#waits[@]}" -ge 3 ] && echo "first page completed"
    memory_margin "$out/trace.txt"
    # What a reader's terminal shows of the run: error lines (the game's, the achievements library's, the
    # sanitizers'), and warnings but the scenario history's, which its rules log on a switch from a
    # scenario without a route key to one it has not met (the sample's prologue-00.ks leads into each day).
    echo "error lines $(grep -cE '\]\[error\]|\*ERROR\*|runtime error|Sanitizer' "$out/run.log" || true)"
    echo "warning lines $(grep -E '\]\[warn\]|\*WARNING\*|だと正常に動作できません' "$out/run.log" |
      grep -cvF '[ScenarioFlowFlagLogger.cpp:' || true)"
    echo "scenario history warnings $(grep -cF '[ScenarioFlowFlagLogger.cpp:' "$out/run.log" || true)"
    grep -vE "$golden_result|^until held after |^memory at title " "$out/trace.txt" | LC_ALL=C sort | uniq -c |
      sed 's/^ *\([0-9]*\) /traced \1: /' || true
  } >"$out/lines.txt"
  cat "$out/lines.txt"
  if [ "$status" -ne 0 ]; then
    # Where the run stopped, for a failure seen only once.
    echo "--- the probe's last lines:"
    tail -n 8 "$out/trace.txt"
    echo "--- the log's last error lines:"
    grep -E '\]\[error\]|runtime error|did not hold' "$out/run.log" | tail -n 8 || true
  fi
  exit 0
fi

if [ "${1:-}" = check ] && [ $# -ge 3 ]; then
  . "$(dirname "$0")/fixture_lines.sh"
  out=$2
  shift 2
  check_fixture_lines main_path "$out/lines.txt" "$@"
fi

echo "usage: main_path.sh play BOOT_PROBE SAMPLE STEPS GOLDENS OUT | check OUT LINE..." >&2
exit 2
