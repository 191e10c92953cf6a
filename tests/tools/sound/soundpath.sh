#!/usr/bin/env bash
# Usage: soundpath.sh DVTOOL
# The hashed sound path of a name: its last "/" piece, cut at the first ".",
# lower-cased, MD5 in four 3-digit groups.
set -euo pipefail
tool=$1
. "$(dirname "$0")/../check.sh"

expect "se/ABC.ogg" "R/sound/tr/900/150/983/cd2/abc.fcd" "$("$tool" soundpath R se/ABC.ogg)"
expect "BGM/Title.Main.ogg" "R/sound/tr/d5d/3db/176/528/title.fcd" "$("$tool" soundpath R BGM/Title.Main.ogg)"
expect "a/" "R/sound/tr/d41/d8c/d98/f00/.fcd" "$("$tool" soundpath R a/)"

rc=0
"$tool" soundpath R >/dev/null 2>"$work/err" || rc=$?
expect "missing name: exit code" 2 "$rc"
[ "$failures" -eq 0 ]
