# Sourced by the command-line checks: a scratch folder ($work) removed at exit,
# and failures counted so that one run reports every check that failed; a
# check ends with [ "$failures" -eq 0 ].
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

expect() {  # expect DESCRIPTION EXPECTED ACTUAL
  [ "$2" = "$3" ] || fail "$1: expected '$2', got '$3'"
}
