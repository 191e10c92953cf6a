#!/bin/sh
# dvtool view nav: view changes by name with their log lines and stacks; a
# reload over a definition where a view of the stack was renamed falls back
# to the root view; a definition without "tvnview" does not load.
# usage: view_nav.sh DVTOOL
set -u
dvtool=$(realpath "$1")
. "$(dirname "$0")/../check.sh"
root=$(cd "$(dirname "$0")/../../.." && pwd)
fixtures="$root/tests/fixtures/view"

# Every line of $2 must be in the output $1, in that order.
in_order() {
  printf '%s\n' "$1" | awk -v want="$2" '
    BEGIN { n = split(want, lines, "\n"); i = 1 }
    i <= n && index($0, lines[i]) { i++ }
    END { exit i <= n }' || fail "missing in order: $2"
}

out=$("$dvtool" view nav "$fixtures/nav.xml" --do 'push:a1,change:b,pop' 2>&1)
expect "nav exit" 0 "$?"
in_order "$out" 'load true
Execute Service::pushView("a1")
stack tvnview/a1
Execute Service::changeView("b")
stack tvnview/b
Execute Service::popView()
stack tvnview'

out=$("$dvtool" view nav "$fixtures/nav.xml" --do 'push:a1' --reload "$fixtures/nav_renamed.xml" 2>&1)
expect "reload exit" 0 "$?"
in_order "$out" 'stack tvnview/a1
[tvnview] ビュー "a1" が見つかりません。
[tvnview] 選択中のビューを復元できませんでした。
stack tvnview'

out=$("$dvtool" view nav "$fixtures/nav_rootless.xml" 2>&1)
expect "rootless exit" 1 "$?"
in_order "$out" '[tvnview] ルートの View "tvnview" が見つかりませんでした。
load false'

"$dvtool" view nav "$fixtures/nav.xml" --do 'jump:b' >/dev/null 2>&1
expect "unknown step exit" 2 "$?"

[ "$failures" -eq 0 ]
