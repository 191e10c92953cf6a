#!/usr/bin/env bash
# Usage: moviefile.sh DVTOOL
# The opening movie's file: the size variant by memory ("h" from 2049 MB,
# none from 1025 MB, "s" below), thumbnail names unchanged, and a name
# without a known opening keeping only the suffix.
set -euo pipefail
tool=$1
. "$(dirname "$0")/../check.sh"

expect "op02 at 4096 MB" "op02h.ogv" "$("$tool" moviefile --memory-mb 4096 op02)"
expect "op02 at 1536 MB" "op02.ogv" "$("$tool" moviefile --memory-mb 1536 op02)"
expect "op02 at 1024 MB" "op02s.ogv" "$("$tool" moviefile --memory-mb 1024 op02)"
expect "thumbnail name" "x_thumb" "$("$tool" moviefile --memory-mb 4096 x_thumb)"
expect "no known opening" "h.ogv" "$("$tool" moviefile --memory-mb 4096 zzz)"

rc=0
"$tool" moviefile --memory-mb many op02 >/dev/null 2>"$work/err" || rc=$?
expect "memory not a number: exit code" 2 "$rc"
rc=0
"$tool" moviefile op02 >/dev/null 2>"$work/err" || rc=$?
expect "no memory option: exit code" 2 "$rc"
[ "$failures" -eq 0 ]
