#!/bin/sh
# Wrapping, hyphenation and line-breaking pieces from the command line.
# usage: text_wrap.sh DVTOOL
set -u
dvtool=$(realpath "$1")
. "$(dirname "$0")/../check.sh"

expect "hyphenate" "Table 01000
tables 052200
associates 0101000000
hyphenation 03002542000
computer 04502300
tables, 0522000
don't 02000
Present 0000000
it. 000" "$("$dvtool" text hyphenate Table tables associates hyphenation computer "tables," "don't" Present it. 2>/dev/null)"
# Japanese at 20 px a character on a 100 px line: four to a line; a full stop hangs.
expect "wrap" "あいうえ
おかきく
けこさし" "$("$dvtool" text wrap --width 100 --lang 0 あいうえおかきくけこさし 2>/dev/null)"
expect "wrap full stop" "あいうえ。
かきくけ
こさし" "$("$dvtool" text wrap --width 100 --lang 0 あいうえ。かきくけこさし 2>/dev/null)"
"$dvtool" text wrap --lang 0 text 2>/dev/null
expect "wrap without width exit" 2 "$?"
# The pieces a text node's line breaker keeps whole, one line a text.
expect "breaks default language" "お|茶
こんにちは。！" "$("$dvtool" text breaks 'お茶' 'こんにちは。！' 2>/dev/null)"
expect "breaks language 0" "漢字の|お茶
あいうえ|おかきく|けこさし|すせそた|ち" \
    "$("$dvtool" text breaks --lang 0 '漢字のお茶' 'あいうえおかきくけこさしすせそたち' 2>/dev/null)"
expect "breaks language 2" "Hello |world/|foo
あいうえおかきくけこさしすせそたち" \
    "$("$dvtool" text breaks --lang 2 'Hello world/foo' 'あいうえおかきくけこさしすせそたち' 2>/dev/null)"
expect "breaks forced break" 'a|\n|。|b' "$("$dvtool" text breaks --lang 0 "$(printf 'a\n。b')" 2>/dev/null)"
"$dvtool" text breaks --lang 2 >/dev/null 2>&1
expect "breaks without text exit" 2 "$?"
[ "$failures" -eq 0 ]
