#!/usr/bin/env bash
# Writes the malformed inputs of the GUI file, UTF-8 text and rich text
# harnesses (tests/fixtures/malformed/gui_file/, .../utf8_text/ and
# .../rich_text/) with printf; the input formats are described atop
# fuzz/gui_file_fuzz.cpp, fuzz/utf8_text_fuzz.cpp and fuzz/rich_text_fuzz.cpp.
# Usage: make_malformed_fixtures.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
files="$root/tests/fixtures/malformed/gui_file"
texts="$root/tests/fixtures/malformed/utf8_text"
rich="$root/tests/fixtures/malformed/rich_text"
mkdir -p "$files" "$texts" "$rich"

# gui_file: byte 0 the file length, the file, then the program. Seek origins
# are written as origin + 1 (\001 start, \002 current, \003 end).
# Seeks to 200 and to -1 (refused), then a read of four bytes and a seek to
# the end, where reads and getc find nothing.
printf '\010ABCDEFGH\001\000\001\310\000\001\000\001\377\377\002\000\004\001\001\000\003\000\000\002\000\004\001\003\000' \
  >"$files/seek_past_end"
# Four-byte elements with six bytes left: one element, then none (-5), then
# the two bytes one by one and the end.
printf '\006abcdef\002\000\004\003\002\000\004\001\003\000\003\000\003\000' >"$files/read_whole_elements"
# Origins -1 and 3.
printf '\004abcd\001\000\000\001\000\001\000\004\001\000\003\000' >"$files/bad_origins"
# An empty file opens nothing; the program has no handle to act on.
printf '\000\000\001\002\000\004\004\003\000' >"$files/empty_file"
# One font opened under two folders shares its bytes; the first handle is
# closed while the other reads on.
printf '\005fonts\000\001\000\002\004\001\002\000\002\002\003\001' >"$files/font_shared"
# The file length byte promises more bytes than follow.
printf '\377ab' >"$files/length_past_input"
# The largest element size and count on a short file.
printf '\003xyz\002\000\377\377\002\000\001\377' >"$files/huge_counts"

# utf8_text: first, count, chunk size, quote start, delimiter length, text.
printf '\001\002\004\000\000abc\360' >"$texts/four_byte_lead_last"
printf '\000\377\001\000\001\200\200abc' >"$texts/lone_continuation"
printf '\000\377\002\000\002\376\377ab\377' >"$texts/fe_ff"
# A cut U+300E: its first two bytes end the text.
printf '\000\377\001\002\000a"\343\200' >"$texts/cut_quote_mark"
# The old five-byte form, which only the substring reads.
printf '\000\001\001\000\000\370\200\200\200\200a' >"$texts/five_byte_form"
# A 25-character word with two hyphens, and chunk size 0.
printf '\002\377\000\000\001-abcdefgh-ijklmnop-qrstuv' >"$texts/long_word_chunk_zero"
# Kana ending in a honorific prefix cut after its first byte.
printf '\000\377\004\000\000\343\201\212\343\201\224\343' >"$texts/cut_honorific"
# A honorific prefix whose middle byte is no continuation byte (read as one
# all the same), then a cut lead.
printf '\373\376\004\377\370\343\201\210\343\001\224\343' >"$texts/honorific_unchecked_continuation"

# rich_text: the text itself. A ruby reading whose quotation mark never
# closes (U+304B U+3093, then U+6F22).
printf '<tvnruby "\343\201\213\343\202\223\346\274\242' >"$rich/unclosed_ruby_quote"
# A scale tag without its ">".
printf 'ab<tvnfscale=1.5' >"$rich/scale_without_close"
# Values far longer than the creator keeps, for scale and spacing.
printf '<tvnfscale=12345678901234567890>A</tvnfscale><tvnblank=99999999999999999999>B</tvnblank>' \
  >"$rich/twenty_digit_scale"
# A scale code and a spacing code that never close: their numbers run to the
# end of the text.
printf 'ab\004cd\025ef' >"$rich/lone_scale_and_spacing_codes"
# U+3042, then its first two bytes again at the end.
printf 'A\343\201\202\343\201' >"$rich/cut_three_byte_character"
# A ruby block (reading U+304B U+306A, base U+6F22 U+5B57) without its end code.
printf '\021\343\201\213\343\201\252\021\346\274\242\345\255\227' >"$rich/ruby_block_never_closed"
# Spacing factors as large as seven characters and an exponent can write:
# the pen sums and the image size must stay bounded.
printf '<tvnblank=9999999>AAAAAAAA</tvnblank>' >"$rich/spacing_seven_nines"
printf '<tvnblank=1e30>AB</tvnblank><tvnblank=-1e30>CD' >"$rich/spacing_exponent"
