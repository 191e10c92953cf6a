#!/bin/sh
# dvtool view cmd: command texts split into a type and parameters, a kind
# without a value logged and left out, an unknown name refused with its three
# lines, and a run of 100 000 blanks split without a crash.
# usage: view_cmd.sh DVTOOL
set -u
dvtool=$(realpath "$1")
. "$(dirname "$0")/../check.sh"

# The output of one text without the allocator's closing line.
run() {
  "$dvtool" view cmd "$1" 2>&1 | grep -v '^<OlMemoryProvider>'
}

expect "change view" "type 1 view=title loop=1" "$(run 'ChangeView : view = title , loop=1')"
expect "click" "type 7 component=ok button=2 0=extra" "$(run 'Click: component = ok, button = 2, extra')"
expect "push without value" '[tvnview] パラメータ "view" のロードに失敗しました。 
type 4' "$(run 'PushView: view')"
expect "unknown name" 'CommandType Foo は未定義です。
[tvnview] コマンド "Foo" は未定義です。
[tvnview] コマンド "Foo" のロードに失敗しました。
refused' "$(run 'Foo')"
"$dvtool" view cmd 'Foo' >/dev/null 2>&1
expect "refused exit" 1 "$?"
expect "empty" "type 0" "$(run '')"

blanks=$(printf '%100000s' '')
# One argument holds at most 128 KiB.
expect "blank run" "type 4 view=x" "$(run "PushView: view =${blanks}x")"

[ "$failures" -eq 0 ]
