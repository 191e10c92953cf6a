#!/usr/bin/env bash
# A file with one badly laid-out line fails the format check, which names the
# file and the line; a file in shape passes. The files sit below the build
# folder so that clang-format finds the repository's .clang-format.
set -u
check=$1
dir=$2
. "$(dirname "$0")/../tools/check.sh"
mkdir -p "$dir"
printf 'int f()\n{\n    return 1;\n}\n' >"$dir/good.cpp"
printf 'int f()\n{\n    return 1;\n}\n\nint  g( ) {return 2;}\n' >"$dir/bad.cpp"

"$check" "$dir/good.cpp" >"$work/good.out" 2>&1
expect "a file in shape passes" 0 $?

"$check" "$dir/good.cpp" "$dir/bad.cpp" >"$work/both.out" 2>&1
expect "a drifting file fails the check" 1 $?
grep -q "bad.cpp:6:" "$work/both.out" || fail "the drifting line is not named: $(cat "$work/both.out")"
grep -q "good.cpp" "$work/both.out" && fail "the file in shape is named: $(cat "$work/both.out")"
[ "$failures" -eq 0 ]
