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
