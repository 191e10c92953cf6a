#!/usr/bin/env bash
# Usage: migrate.sh DVTOOL
# 1. A nested tree in the account's older folder R/user/store/<hashed>/ is
#    copied below R/user/store/42/ and ".migrated" reads "COPIED".
# 2. A second run copies nothing new, even when the older folder has grown.
# 3. Without an older folder ".migrated" reads "NOTFOUND".
set -euo pipefail
dvtool=$1
. "$(dirname "$0")/../check.sh"

marker() { # WHAT EXPECTED FILE: the marker's bytes, with no line end
  printf '%s' "$2" | cmp -s - "$3" || fail "$1: marker holds '$(cat "$3" 2>/dev/null)'"
}

root="$work/R"
legacy=$("$dvtool" userpath --data "$root" --kind store --number 1 --text 42 --hashed)
mkdir -p "$legacy/sub/deeper"
printf 'top' >"$legacy/a.txt"
printf 'middle' >"$legacy/sub/b.txt"
printf '\x00\x01\x02bottom' >"$legacy/sub/deeper/c.bin"

expect "user folder" "$root/user/store/42" \
  "$("$dvtool" migrate --root "$root" --platform store --player 42 2>"$work/first.log")"
for file in a.txt sub/b.txt sub/deeper/c.bin; do
  cmp -s "$legacy/$file" "$root/user/store/42/$file" || fail "$file not copied"
done
marker "after the copy" COPIED "$root/user/store/42/.migrated"
expect "copy lines" 3 "$(grep -c '^copy: ' "$work/first.log")"

printf 'late' >"$legacy/later.txt"
expect "second run: user folder" "$root/user/store/42" \
  "$("$dvtool" migrate --root "$root" --platform store --player 42 2>"$work/second.log")"
[ ! -e "$root/user/store/42/later.txt" ] || fail "second run copied a new file"
grep -q '^copy: ' "$work/second.log" && fail "second run copied: $(cat "$work/second.log")"
marker "after the second run" COPIED "$root/user/store/42/.migrated"

expect "no older folder: user folder" "$root/user/store/7" \
  "$("$dvtool" migrate --root "$root" --platform store --player 7 2>/dev/null)"
marker "without an older folder" NOTFOUND "$root/user/store/7/.migrated"

[ "$failures" -eq 0 ] && echo "migrate: all checks passed"
exit "$failures"
