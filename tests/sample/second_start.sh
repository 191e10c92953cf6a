#!/usr/bin/env bash
# Usage: second_start.sh play BOOT_PROBE SAMPLE STEPS_DIR GOLDEN OUT
#        second_start.sh check OUT LINE...
# play: the player started three times on one copy of the sample, as a
# reader who comes back would. The first start plays New game on the fresh
# copy: its first page is quick-saved and quick-loaded, its stage shot
# before the save and after the load (both shots compared with GOLDEN), and
# the first day is played to its end (STEPS_DIR/second_start_first.txt). The
# second and the third start play New game again on the folder that now
# holds the saves and the read first day, each with a quick save and a
# quick load of the first page (STEPS_DIR/second_start_again.txt). The
# folder and the runs' traces, logs and shots stay in the folder OUT;
# OUT/lines.txt sums them up for the checks: "<run> exit code N", "<run>
# ended yes" once all its steps ran, "first golden matches N", "second
# golden matches N" (the second start's skip question against
# sample_skip_question.ppm beside GOLDEN), "<run> quick
# saves N", "<run> quick loads N" and "<run> loads N" (the "Load Script("
# lines of its log). Fails only when no run could start.
# With DRAVEL_UPDATE_GOLDEN=1 the first shot is written as GOLDEN, and the
# skip question as its golden, instead of compared (look at them before
# keeping them).
# check: expects each LINE among the lines of OUT/lines.txt, so that several
# checks share the runs.
set -euo pipefail

if [ "${1:-}" = play ] && [ $# = 6 ]; then
  probe=$2
  sample=$3
  steps=$4
  golden=$5
  out=$6
  : "${DISPLAY:?the player checks need an X display}"
  export ALSOFT_DRIVERS=null
  # As for the other player checks: leak checking is off for the player runs.
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
  rm -rf "$out"
  mkdir -p "$out"
  cp -r "$sample" "$out/data"

  # run NAME STEPS [PROBE ARGUMENT...]: one start of the player on the
  # folder. The frame bound ends a run whose steps stall.
  run() {
    local name=$1 file=$2 status=0 ended=yes
    shift 2
    (cd "$out" && timeout 900 "$probe" --gl --data "$out/data" --window 960x540 \
      --set dravel.disp_debug_string=false --trace saves,story --log-level debug --frames 4000 \
      --steps "$file" "$@" >"$out/$name.txt" 2>"$out/$name.log") || status=$?
    grep -q '^steps unfinished' "$out/$name.txt" && ended=no
    echo "$name exit code $status" >>"$out/lines.txt"
    echo "$name ended $ended" >>"$out/lines.txt"
    echo "$name quick saves $(grep -c '^quick save ' "$out/$name.txt" || true)" >>"$out/lines.txt"
    echo "$name quick loads $(grep -c '^quick load$' "$out/$name.txt" || true)" >>"$out/lines.txt"
    echo "$name loads $(grep -c 'Load Script(' "$out/$name.log" || true)" >>"$out/lines.txt"
  }

  compare=(--golden "$golden" --golden "$golden" --tolerance 4)
  [ "${DRAVEL_UPDATE_GOLDEN:-}" = 1 ] && compare=()
  : >"$out/lines.txt"
  run first "$steps/second_start_first.txt" "${compare[@]}"
  echo "first golden matches $(grep -c '^golden match$' "$out/first.txt" || true)" >>"$out/lines.txt"
  if [ "${DRAVEL_UPDATE_GOLDEN:-}" = 1 ]; then
    cp "$out/before_save.ppm" "$golden"
  fi
  # The second start's skip question (its one shot) against its golden
  # beside GOLDEN; the third start takes the same shot, not compared.
  skip_golden="$(dirname "$golden")/sample_skip_question.ppm"
  compare=(--golden "$skip_golden" --tolerance 4)
  [ "${DRAVEL_UPDATE_GOLDEN:-}" = 1 ] && compare=()
  run second "$steps/second_start_again.txt" "${compare[@]}"
  echo "second golden matches $(grep -c '^golden match$' "$out/second.txt" || true)" >>"$out/lines.txt"
  if [ "${DRAVEL_UPDATE_GOLDEN:-}" = 1 ]; then
    cp "$out/skip_question.ppm" "$skip_golden"
  fi
  run third "$steps/second_start_again.txt"
  cat "$out/lines.txt"
  grep -q '^first exit code ' "$out/lines.txt" || { echo "no run started" >&2; exit 1; }
  exit 0
fi

if [ "${1:-}" = check ] && [ $# -ge 3 ]; then
  . "$(dirname "$0")/fixture_lines.sh"
  out=$2
  shift 2
  check_fixture_lines second_start "$out/lines.txt" "$@"
fi

echo "usage: second_start.sh play BOOT_PROBE SAMPLE STEPS_DIR GOLDEN OUT | check OUT LINE..." >&2
exit 2
