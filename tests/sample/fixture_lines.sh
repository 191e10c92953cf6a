# Sourced by the sample checks that run once as a CTest fixture and are read
# by several named checks. check_fixture_lines NAME FILE LINE...: every LINE
# stands whole in FILE, the fixture's output; exits 0 when all do, else 1
# after naming each missing line and showing FILE.
check_fixture_lines() {
  local name=$1 file=$2 wanted failures=0
  shift 2
  for wanted in "$@"; do
    grep -qxF -- "$wanted" "$file" || { echo "FAIL: no line '$wanted'" >&2; failures=$((failures + 1)); }
  done
  if [ "$failures" != 0 ]; then
    echo "the lines of $file:" >&2
    cat "$file" >&2
    exit 1
  fi
  echo "$name: all checks passed"
  exit 0
}

# golden_lines OUTPUT SHOT GOLDEN NAME...: a line a shot for the checks, in
# the order of the shots: "NAME golden match" (or the probe's mismatch, or
# "NAME golden not compared") from the probe's OUTPUT; with
# DRAVEL_UPDATE_GOLDEN=1, "NAME golden written" (or "not written") once the
# shot SHOT is copied over the golden GOLDEN, both paths with %s for NAME.
golden_lines() {
  local output=$1 shot=$2 golden=$3 name from to i results
  shift 3
  if [ "${DRAVEL_UPDATE_GOLDEN:-}" = 1 ]; then
    for name in "$@"; do
      # shellcheck disable=SC2059 # the paths are the patterns
      printf -v from "$shot" "$name"
      # shellcheck disable=SC2059
      printf -v to "$golden" "$name"
      if cp "$from" "$to" 2>/dev/null; then
        echo "$name golden written"
      else
        echo "$name golden not written"
      fi
    done
    return 0
  fi
  # The probe prints one result a golden, in the order of the shots.
  mapfile -t results < <(grep -E '^golden (match|mismatch)' "$output" || true)
  i=0
  for name in "$@"; do
    echo "$name ${results[$i]:-golden not compared}"
    i=$((i + 1))
  done
}
